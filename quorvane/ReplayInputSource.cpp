/*
 * Plays a recording back one frame at a time in place of the live devices. The first pollEvent
 * under a new frame count runs startFrame, which turns the recording's entries up to that frame
 * into queued events and a table of held keys. pollEvent gives the live window's own events first
 * and the queued ones after them. The held-key answers come from that table, so they lag until
 * pollEvent has been called in the frame. positionOf speaks of the queued event given last.
 */
#include <quorvane/ReplayInputSource.h>

#include <quorvane/GameManager.h>
#include <quorvane/InputManager.h>

namespace qv {

namespace {

// True for live events that the recording replaces; pollEvent drops them. Other types, such as
// Closed and Resized, fall to the default and reach the game.
bool fromTheDevices(sf::Event::EventType type) {
    switch (type) {
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased:
        case sf::Event::TextEntered:
        case sf::Event::MouseMoved:
        case sf::Event::MouseButtonPressed:
        case sf::Event::MouseButtonReleased:
        case sf::Event::MouseWheelMoved:
        case sf::Event::MouseWheelScrolled:
        case sf::Event::MouseEntered:
        case sf::Event::MouseLeft:
        case sf::Event::JoystickButtonPressed:
        case sf::Event::JoystickButtonReleased:
        case sf::Event::JoystickMoved:
        case sf::Event::TouchBegan:
        case sf::Event::TouchMoved:
        case sf::Event::TouchEnded:
        // The recording has the focus changes the game heard.
        case sf::Event::LostFocus:
        case sf::Event::GainedFocus:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Both are kept as references, so the source and the recording must outlive this object.
ReplayInputSource::ReplayInputSource(InputSource& liveSource, const InputRecording& played)
    : live(liveSource), recording(played) {}

// Expects frame counts that grow: next is not set back. If the count jumps from 5 to 8, the
// entries of 6, 7 and 8 are taken together; their events queue in order, and for a held key the
// latest entry wins.
void ReplayInputSource::startFrame(int frame) {
    currentFrame = frame;
    liveDrained = false;
    const std::vector<RecordedInput>& inputs = recording.inputs();
    // Everything up to this frame, should a frame ever be skipped.
    for (; next < inputs.size() && inputs[next].frame <= frame; ++next) {
        const RecordedInput& input = inputs[next];
        switch (input.action) {
            case RecordedInput::Action::Pressed:
                queued.emplace_back(InputManager::keyEvent(sf::Event::KeyPressed, input.key), input.place());
                break;
            case RecordedInput::Action::Released:
                queued.emplace_back(InputManager::keyEvent(sf::Event::KeyReleased, input.key), input.place());
                break;
            case RecordedInput::Action::Held:
            case RecordedInput::Action::NotHeld:
                // The + 1 gives a code of -1 a place at index 0; the lookups below shift the same
                // way.
                held[static_cast<int>(input.key) + 1] = input.action == RecordedInput::Action::Held;
                heldAt[static_cast<int>(input.key) + 1] = input.place();
                break;
            case RecordedInput::Action::Closed:
            case RecordedInput::Action::FocusLost:
            case RecordedInput::Action::FocusGained: {
                sf::Event window{};
                window.type = input.action == RecordedInput::Action::Closed      ? sf::Event::Closed
                              : input.action == RecordedInput::Action::FocusLost ? sf::Event::LostFocus
                                                                                 : sf::Event::GainedFocus;
                queued.emplace_back(window, KeyCode::UndefinedKey);
                break;
            }
        }
    }
    // With a frame count of 100 the close comes in frame 100, behind events already queued; ended
    // keeps later frames from queuing it again.
    if (frame >= recording.frameCount() && !ended) {
        // The game ran this far when it was recorded, and ends here too.
        ended = true;
        sf::Event closed{};
        closed.type = sf::Event::Closed;
        queued.emplace_back(closed, KeyCode::UndefinedKey);
    }
}

bool ReplayInputSource::pollEvent(sf::Event& event) {
    const int frame = GameManager::instance().getFrameCount();
    if (frame != currentFrame) {
        startFrame(frame);
    }
    // The live queue once per frame: each time it runs dry costs the
    // window a round trip to the X server.
    while (!liveDrained) {
        if (!live.pollEvent(event)) {
            liveDrained = true;
        } else if (!fromTheDevices(event.type)) {
            return true;
        }
    }
    if (queued.empty()) {
        return false;
    }
    event = queued.front().first;
    lastPosition = queued.front().second;
    queued.pop_front();
    return true;
}

KeyCode ReplayInputSource::positionOf(const sf::Event&) { return lastPosition; }

KeyCode ReplayInputSource::heldPositionOf(sf::Keyboard::Key key) {
    return heldAt[static_cast<int>(InputManager::toKeyCode(key)) + 1];
}

bool ReplayInputSource::isKeyPressed(sf::Keyboard::Key key) {
    return held[static_cast<int>(InputManager::toKeyCode(key)) + 1];
}

}  // namespace qv
