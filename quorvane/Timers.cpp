/*
 * Keeps a list of pending actions against a step counter that only step() advances. after() and
 * every() both go through add(), which turns a delay into an absolute due step; step() collects
 * the ids due, then runs them one by one. Ids rather than iterators are kept between actions,
 * because an action may change the list.
 */
#include <quorvane/Timers.h>

#include <algorithm>
#include <utility>

namespace qv {

Timers& Timers::instance() {
    static Timers engineTimers;
    return engineTimers;
}

int Timers::add(int steps, int period, std::function<void()> action, const Object* owner) {
    const int id = ++lastId;
    // At step 10 a delay of 3 gives due 13, reached by the third step() from now.
    timers.push_back(Timer{id, now + std::max(steps, 1), period, owner, std::move(action)});
    return id;
}

int Timers::after(int steps, std::function<void()> action, const Object* owner) {
    return add(steps, 0, std::move(action), owner);
}

int Timers::every(int steps, std::function<void()> action, const Object* owner) {
    const int period = std::max(steps, 1);
    return add(period, period, std::move(action), owner);
}

std::vector<Timers::Timer>::iterator Timers::find(int id) {
    return std::find_if(timers.begin(), timers.end(), [id](const Timer& timer) { return timer.id == id; });
}

bool Timers::cancel(int id) {
    const auto found = find(id);
    if (found == timers.end()) {
        return false;
    }
    timers.erase(found);
    return true;
}

void Timers::cancelOwnedBy(const Object* owner) {
    // Null marks a timer without an owner; matching on it would take away all of those.
    if (owner == nullptr) {
        return;
    }
    timers.erase(std::remove_if(timers.begin(), timers.end(),
                                [owner](const Timer& timer) { return timer.owner == owner; }),
                 timers.end());
}

void Timers::cancelAll() { timers.clear(); }

void Timers::step() {
    ++now;
    // The ids due now, in the order made: an action may add or cancel
    // timers, so each is looked up again before it runs.
    std::vector<int> due;
    for (const Timer& timer : timers) {
        if (timer.due <= now) {
            due.push_back(timer.id);
        }
    }
    for (const int id : due) {
        const auto found = find(id);
        if (found == timers.end()) {
            continue;
        }
        // The action runs from a copy: it may cancel its own timer.
        std::function<void()> action = found->action;
        // Settled before the action runs, since adding or cancelling in it can invalidate found. A
        // one-shot is gone by then, so cancelling itself returns false.
        if (found->period > 0) {
            found->due = now + found->period;
        } else {
            timers.erase(found);
        }
        action();
    }
}

}  // namespace qv
