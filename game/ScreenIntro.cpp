/*
 * Advances a fade-in timeline and draws a pair of eyes on request. Each advance moves the counter
 * by one, looks the new count up in a small table, tints the given sprite and returns the matching
 * cue for the calling screen to act on. The eye offsets are separate state, changed by twitchEyes
 * and read by drawEyes.
 */
#include "game/ScreenIntro.h"

#include <cstdlib>

#include <quorvane/GraphicsManager.h>
#include <quorvane/Sprite.h>
#include <quorvane/Vec2.h>

namespace {

using qv::Color;
using Cue = ScreenIntro::Cue;

constexpr char EYE = 'G';
constexpr Color EYE_COLOR = Color::Red;

// Step 1's colour is the screen's own (see openingColour).
struct IntroStep {
    int step;
    std::optional<Color> colour;
    Cue cue;
};

constexpr IntroStep TIMELINE[] = {
    {1, std::nullopt, Cue::Begin},
    {45, Color::WhiteAlpha55, Cue::Nothing},
    {55, Color::WhiteAlpha105, Cue::Nothing},
    {65, Color::WhiteAlpha155, Cue::Nothing},
    {75, Color::WhiteAlpha175, Cue::Nothing},
    {85, Color::White, Cue::EyesUp},
    // Dimmed again so that the text drawn over it stands out.
    {ScreenIntro::REVEAL_STEP, Color::WhiteAlpha175, Cue::Reveal},
};

// An empty colour leaves the sprite as it is, so a screen without an opening colour gets its Begin
// cue with no tint.
void tint(qv::Sprite* art, std::optional<Color> colour) {
    if (art != nullptr && colour) {
        art->setColor(*colour);
    }
}

}  // namespace

ScreenIntro::ScreenIntro(std::optional<qv::Color> colour) : openingColour(colour) {}

ScreenIntro::Cue ScreenIntro::advance(qv::Sprite* art) {
    if (step > REVEAL_STEP) {
        return Cue::Nothing;
    }
    ++step;
    for (const IntroStep& entry : TIMELINE) {
        if (entry.step == step) {
            tint(art, entry.cue == Cue::Begin ? openingColour : entry.colour);
            return entry.cue;
        }
    }
    return Cue::Nothing;
}

void ScreenIntro::restart() {
    step = 0;
    eyeOffsetX = 0;
    eyeOffsetY = 0;
}

void ScreenIntro::twitchEyes(int stepCount) {
    if (stepCount % EYE_MOVE_PERIOD != 0) {
        return;
    }
    // Each offset is drawn afresh, not added to the last, so the eyes stay within one cell of
    // their place.
    eyeOffsetX = std::rand() % 2;
    eyeOffsetY = std::rand() % 2;
}

void ScreenIntro::drawEyes() const {
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    const float row = static_cast<float>(EYE_ROW - eyeOffsetY);
    graphics.drawChar(EYE, EYE_COLOR, qv::Vec2(static_cast<float>(LEFT_EYE_X - eyeOffsetX), row));
    graphics.drawChar(EYE, EYE_COLOR, qv::Vec2(static_cast<float>(RIGHT_EYE_X - eyeOffsetX), row));
}
