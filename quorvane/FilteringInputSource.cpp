#include <quorvane/FilteringInputSource.h>

namespace qv {

FilteringInputSource::FilteringInputSource(InputSource& source) : inner(source) {}

bool FilteringInputSource::pollEvent(sf::Event& event) {
    for (;;) {
        if (!madeUp.empty()) {
            event = madeUp.front();
            madeUp.pop_front();
            return true;
        }
        if (!inner.pollEvent(event)) {
            drained();
            if (madeUp.empty()) {
                return false;
            }
            continue;
        }
        if (!take(event)) {
            return true;
        }
    }
}

}  // namespace qv
