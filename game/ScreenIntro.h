#ifndef TOLVAK_SCREEN_INTRO_H
#define TOLVAK_SCREEN_INTRO_H

#include <optional>

#include <quorvane/Color.h>

namespace qv {
class Sprite;
}  // namespace qv

// The opening the start and game-over screens share: a step counter that
// fades their art in through the translucent whites, dims it again when the
// screen's own content appears, and the two red eyes that twitch from then on.
class ScreenIntro {
public:
    // What the screen adds at the marked steps of the timeline.
    enum class Cue {
        Nothing,
        Begin,   // first step: the screen's sound or music
        EyesUp,  // the art is fully lit
        Reveal,  // the screen's own content shows
    };

    static constexpr int REVEAL_STEP = 130;
    static constexpr int LEFT_EYE_X = 36;
    static constexpr int RIGHT_EYE_X = 46;
    static constexpr int EYE_ROW = 10;
    static constexpr int EYE_MOVE_PERIOD = 60;

    // openingColour, when given, tints the art at the first step already.
    explicit ScreenIntro(std::optional<qv::Color> openingColour = std::nullopt);

    // Counts one step and tints art (when there is any) as the timeline says.
    // Nothing once past the reveal: the count stops one above it.
    Cue advance(qv::Sprite* art);
    // Back to before the first step, eyes in place.
    void restart();

    // On every EYE_MOVE_PERIOD-th step the eyes shift 0 or 1 cell left, then
    // 0 or 1 cell up.
    void twitchEyes(int stepCount);
    void drawEyes() const;

    int getStep() const { return step; }
    int getEyeOffsetX() const { return eyeOffsetX; }
    int getEyeOffsetY() const { return eyeOffsetY; }

private:
    std::optional<qv::Color> openingColour;
    int step = 0;
    int eyeOffsetX = 0;
    int eyeOffsetY = 0;
};

#endif
