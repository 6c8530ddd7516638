/*
 * Keeps an sf::Music only when a file was opened while a sound device was available. Playback
 * calls go through live(), so without a device they do nothing and isPlaying answers false.
 */
#include <quorvane/Music.h>

#include <utility>

#include <quorvane/AudioDevice.h>

namespace qv {

Music::Music() = default;

bool Music::openFromFile(const std::string& filename) {
    // Dropped before anything can fail, so a failed open leaves no earlier music behind.
    music.reset();
    if (!AudioDevice::available()) {
        // sf::Music::openFromFile refuses only what this refuses.
        sf::InputSoundFile file;
        return file.openFromFile(filename);
    }
    music.emplace();
    if (!music->openFromFile(filename)) {
        music.reset();
        return false;
    }
    return true;
}

bool Music::live() const { return music.has_value() && AudioDevice::available(); }

void Music::play(bool loop) {
    if (live()) {
        music->play();
        music->setLoop(loop);
    }
}

void Music::stop() {
    if (live()) {
        music->stop();
    }
}

bool Music::pause() {
    if (!isPlaying()) {
        return false;
    }
    music->pause();
    return true;
}

void Music::resume() {
    // On stopped music play() would begin from the start, so only paused music passes.
    if (live() && music->getStatus() == sf::Music::Paused) {
        music->play();
    }
}

bool Music::isPlaying() const { return live() && music->getStatus() == sf::Music::Playing; }

void Music::setLabel(std::string value) { label = std::move(value); }

}  // namespace qv
