/*
 * Puts a queue of made-up events ahead of an inner source: pollEvent() empties the queue first,
 * then offers inner events to take(), and lets drained() add more at the inner source's end.
 */
#include <quorvane/FilteringInputSource.h>

namespace qv {

FilteringInputSource::FilteringInputSource(InputSource& source) : inner(source) {}

void FilteringInputSource::give(const sf::Event& event) {
    const bool key = event.type == sf::Event::KeyPressed || event.type == sf::Event::KeyReleased;
    give(event, key ? InputSource::positionOf(event) : KeyCode::UndefinedKey);
}

// A made-up event is answered from lastPosition whatever event is passed in, so ask before the
// next pollEvent().
KeyCode FilteringInputSource::positionOf(const sf::Event& given) {
    return lastMadeUp ? lastPosition : inner.positionOf(given);
}

bool FilteringInputSource::pollEvent(sf::Event& event) {
    for (;;) {
        lastMadeUp = !madeUp.empty();
        if (lastMadeUp) {
            event = madeUp.front().first;
            lastPosition = madeUp.front().second;
            madeUp.pop_front();
            return true;
        }
        if (!inner.pollEvent(event)) {
            drained();
            if (madeUp.empty()) {
                return false;
            }
            // Once these events are out, drained() is called again; it must then give nothing for
            // the pass to end.
            continue;
        }
        if (!take(event)) {
            return true;
        }
    }
}

}  // namespace qv
