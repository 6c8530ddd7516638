#include "engine/Sound.h"

#include <utility>

namespace qv {

Sound::Sound() = default;

// The sound lets go of the buffer before either is destroyed.
Sound::~Sound() { sound.resetBuffer(); }

bool Sound::loadFromFile(const std::string& filename) {
    if (!buffer.loadFromFile(filename)) {
        return false;
    }
    sound.setBuffer(buffer);
    return true;
}

void Sound::play(bool loop) {
    sound.play();
    sound.setLoop(loop);
}

void Sound::stop() { sound.stop(); }

void Sound::setLabel(std::string value) { label = std::move(value); }

}  // namespace qv
