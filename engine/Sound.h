#ifndef QV_SOUND_H
#define QV_SOUND_H

#include <string>

#include <SFML/Audio.hpp>

namespace qv {

// A sound decoded into memory, with the label it is found by.
class Sound {
public:
    Sound();
    ~Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    bool loadFromFile(const std::string& filename);
    void play(bool loop = false);
    void stop();
    std::string getLabel() const { return label; }
    void setLabel(std::string value);
    sf::Sound& getSound() { return sound; }
    const sf::SoundBuffer& getBuffer() const { return buffer; }

private:
    sf::Sound sound;
    sf::SoundBuffer buffer;
    std::string label;
};

}  // namespace qv

#endif
