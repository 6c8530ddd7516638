/*
 * Swallows the inner source's focus events, keeping the latest state, and gives one event at the
 * end of the pass if that state differs from the one last told.
 */
#include <quorvane/FocusMerge.h>

namespace qv {

FocusMerge::FocusMerge(InputSource& source) : FilteringInputSource(source) {}

bool FocusMerge::take(const sf::Event& event) {
    if (event.type == sf::Event::LostFocus || event.type == sf::Event::GainedFocus) {
        focused = event.type == sf::Event::GainedFocus;
        return true;
    }
    return false;
}

void FocusMerge::drained() {
    if (focused == told) {
        return;
    }
    // Updated before giving, because drained() runs again in the same pass and must then find both
    // flags equal.
    told = focused;
    sf::Event change{};
    change.type = focused ? sf::Event::GainedFocus : sf::Event::LostFocus;
    give(change);
}

}  // namespace qv
