/*
 * Forwards to one SFML music stream and keeps a label beside it; openFromFile must succeed before
 * play is useful.
 */
#include "engine/Music.h"

#include <utility>

namespace qv {

Music::Music() = default;

bool Music::openFromFile(const std::string& filename) { return music.openFromFile(filename); }

void Music::play(bool loop) {
    music.play();
    music.setLoop(loop);
}

void Music::stop() { music.stop(); }

void Music::setLabel(std::string value) { label = std::move(value); }

}  // namespace qv
