#ifndef QV_TIMERS_H
#define QV_TIMERS_H

#include <functional>
#include <vector>

namespace qv {

class Object;

/// Actions called after a number of the world's steps, once or again and
/// again: a spawn every 30 steps, a message gone after 90. Counted in steps,
/// so they stand still while the game is paused and a replay calls them at
/// the same frames. The game manager ticks them each step, right after the
/// step event; stop() cancels them all.
class Timers {
public:
    /// The engine's timers.
    static Timers& instance();

    /// Calls action once, steps steps from now (the next step for 1 or
    /// less). With an owner, the timer goes when the owner is queued for
    /// deletion. The timer's id (> 0), for cancel.
    int after(int steps, std::function<void()> action, const Object* owner = nullptr);
    /// Calls action every steps steps (every step for 1 or less), the first
    /// time steps steps from now, until cancelled.
    int every(int steps, std::function<void()> action, const Object* owner = nullptr);
    /// Takes the timer away; false when there was none of that id (ended or
    /// cancelled). An action may cancel its own timer, or any other.
    bool cancel(int id);
    /// Takes away every timer of that owner.
    void cancelOwnedBy(const Object* owner);
    /// Takes away every timer.
    void cancelAll();

    /// One step: calls each action due, in the order due, earlier timers
    /// first. A timer made by an action counts from the next step.
    void step();
    /// How many timers wait.
    int pending() const { return static_cast<int>(timers.size()); }

private:
    struct Timer {
        int id;
        long long due;
        int period;  // 0: once
        const Object* owner;
        std::function<void()> action;
    };
    int add(int steps, int period, std::function<void()> action, const Object* owner);
    std::vector<Timer>::iterator find(int id);

    std::vector<Timer> timers;
    long long now = 0;
    int lastId = 0;
};

}  // namespace qv

#endif
