#ifndef QV_REPLAY_INPUT_SOURCE_H
#define QV_REPLAY_INPUT_SOURCE_H

#include <cstddef>
#include <deque>
#include <utility>

#include <quorvane/InputCodes.h>
#include <quorvane/InputRecording.h>
#include <quorvane/InputSource.h>

namespace qv {

/// Feeds a recording to the input pass in place of the keyboard: each frame
/// (the game manager's frame count) gets the key events, held keys and focus
/// changes that frame had when it was recorded. The live source still counts
/// for the window itself: its close and resize events pass through, its
/// keys, mouse and focus do not. At the recording's last frame it closes the game as the
/// window's close would.
class ReplayInputSource : public InputSource {
public:
    /// Plays the recording back; live gives what the recording does not cover.
    ReplayInputSource(InputSource& live, const InputRecording& recording);

    bool pollEvent(sf::Event& event) override;
    bool isKeyPressed(sf::Keyboard::Key key) override;
    bool isButtonPressed(sf::Mouse::Button) override { return false; }
    sf::Vector2i mousePosition() override { return live.mousePosition(); }
    /// Where the recorded key sat, whatever the layout is now.
    ///@{
    KeyCode positionOf(const sf::Event& given) override;
    KeyCode heldPositionOf(sf::Keyboard::Key key) override;
    ///@}

    /// True once every recorded frame has been given.
    bool finished() const { return ended; }

private:
    void startFrame(int frame);

    InputSource& live;
    const InputRecording& recording;
    std::size_t next = 0;
    int currentFrame = -1;
    bool ended = false;
    bool liveDrained = false;
    // The events to give and where their keys sat.
    std::deque<std::pair<sf::Event, KeyCode>> queued;
    KeyCode lastPosition = KeyCode::UndefinedKey;
    bool held[KEY_CODE_COUNT + 1] = {};
    KeyCode heldAt[KEY_CODE_COUNT + 1] = {};
};

}  // namespace qv

#endif
