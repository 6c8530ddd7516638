/*
 * Loads a sound and plays it through SFML or, with no audio device, only decodes the file to see
 * whether it would load. Loading fills buffer and sound together or leaves both empty, and
 * playing, stopping and asking later all check that state first.
 */
#include <quorvane/Sound.h>

#include <algorithm>
#include <array>
#include <utility>

#include <quorvane/AudioDevice.h>

namespace qv {

namespace {

// The channel counts SFML has an OpenAL format for.
bool playableChannels(unsigned int count) {
    switch (count) {
        case 1: case 2: case 4: case 6: case 7: case 8:
            return true;
        default:
            return false;
    }
}

// What sf::SoundBuffer::loadFromFile asks of a file, without the OpenAL
// buffer it fills: it opens, every sample decodes, and it can be played.
bool decodes(const std::string& filename) {
    sf::InputSoundFile file;
    if (!file.openFromFile(filename) || file.getSampleRate() == 0 || !playableChannels(file.getChannelCount())) {
        return false;
    }
    std::array<sf::Int16, 4096> chunk;
    // 10000 samples are read as 4096, 4096 and 1808; a shorter read than asked for fails the file.
    for (sf::Uint64 left = file.getSampleCount(); left > 0;) {
        const sf::Uint64 want = std::min<sf::Uint64>(left, chunk.size());
        if (file.read(chunk.data(), want) != want) {
            return false;
        }
        left -= want;
    }
    return true;
}

}  // namespace

Sound::Sound() = default;

bool Sound::loadFromFile(const std::string& filename) {
    playCount = 0;
    // The sound goes before the buffer it points to. A failed load has already dropped the earlier
    // sound.
    sound.reset();
    buffer.reset();
    if (!AudioDevice::available()) {
        return decodes(filename);
    }
    buffer.emplace();
    if (!buffer->loadFromFile(filename)) {
        buffer.reset();
        return false;
    }
    sound.emplace(*buffer);
    return true;
}

// A sound loaded without a device stays silent until loaded again, even if one appears.
bool Sound::live() const { return sound.has_value() && AudioDevice::available(); }

void Sound::play(bool loop) {
    ++playCount;
    if (live()) {
        sound->play();
        sound->setLoop(loop);
    }
}

void Sound::stop() {
    if (live()) {
        sound->stop();
    }
}

bool Sound::isPlaying() const { return live() && sound->getStatus() == sf::Sound::Playing; }

void Sound::setLabel(std::string value) { label = std::move(value); }

}  // namespace qv
