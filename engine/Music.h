#ifndef QV_MUSIC_H
#define QV_MUSIC_H

#include <string>

#include <SFML/Audio.hpp>

namespace qv {

// A piece of music streamed from its file while it plays.
class Music {
public:
    Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    bool openFromFile(const std::string& filename);
    void play(bool loop = true);
    void stop();
    std::string getLabel() const { return label; }
    void setLabel(std::string value);
    sf::Music& getMusic() { return music; }

private:
    sf::Music music;
    std::string label;
};

}  // namespace qv

#endif
