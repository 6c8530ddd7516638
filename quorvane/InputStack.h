#ifndef QV_INPUT_STACK_H
#define QV_INPUT_STACK_H

#include <memory>

#include <quorvane/DesktopControls.h>
#include <quorvane/FocusMerge.h>
#include <quorvane/GamepadInput.h>
#include <quorvane/InputRecording.h>
#include <quorvane/RecordingInputSource.h>
#include <quorvane/ReplayInputSource.h>
#include <quorvane/WindowInputSource.h>

namespace qv {

/// The engine's one chain of input sources, bottom to top: the window, its
/// focus changes merged once a pass, the pads turned into keys, the desktop
/// controls (fullscreen, screenshot, mute), then recorded or replaced by a
/// recording. A recording so holds the keys the pads gave and never F11, F12
/// or M. A game sets its pad's bindings and the desktop controls' switches
/// and reads top(); the game manager keeps one for the window.
class InputStack {
public:
    /// A stack over the window, or over bottom (a script in tests), which
    /// must outlive it.
    explicit InputStack(InputSource* bottom = nullptr);
    InputStack(const InputStack&) = delete;
    InputStack& operator=(const InputStack&) = delete;

    /// What the input pass reads: the replay once one is set, else the recorder.
    InputSource& top();
    /// The layers a game sets up.
    ///@{
    GamepadInput& gamepad() { return pads; }
    DesktopControls& desktop() { return controls; }
    /// Records only once opened; passes everything through unchanged.
    RecordingInputSource& recorder() { return recording; }
    ///@}
    /// From now on the keyboard, pads and focus come from the recording;
    /// the window's close and resize still count. The engine's random source
    /// takes the recording's seed now, and each seed the recorded game chose
    /// later in place of the one the game asks for. top() is the replay
    /// then: set it before the game runs.
    void replay(InputRecording recording);

private:
    WindowInputSource window;
    FocusMerge focus;
    GamepadInput pads;
    DesktopControls controls;
    RecordingInputSource recording;
    InputRecording replayed;
    std::unique_ptr<ReplayInputSource> replaying;
};

}  // namespace qv

#endif
