#include <quorvane/InputStack.h>

#include <deque>
#include <utility>

#include <quorvane/Random.h>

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
    // The numbers the recorded game drew: its seed at the start, then each
    // it chose in place of the one the game now asks for (the clock's).
    Random& random = Random::instance();
    if (replayed.startSeed()) {
        random.seed(*replayed.startSeed());
    }
    std::deque<std::uint64_t> later;
    for (const RecordedSeed& seed : replayed.seeds()) {
        later.push_back(seed.seed);
    }
    random.replaySeeds(std::move(later));
    replaying = std::make_unique<ReplayInputSource>(controls, replayed);
}

}  // namespace qv
