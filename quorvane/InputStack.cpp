#include <quorvane/InputStack.h>

#include <utility>

namespace qv {

InputStack::InputStack(InputSource* bottom)
    : focus(bottom != nullptr ? *bottom : window), pads(focus), controls(pads), recording(controls) {}

InputSource& InputStack::top() {
    if (replaying) {
        return *replaying;
    }
    return recording;
}

void InputStack::replay(InputRecording recorded) {
    replaying.reset();
    replayed = std::move(recorded);
    replaying = std::make_unique<ReplayInputSource>(controls, replayed);
}

}  // namespace qv
