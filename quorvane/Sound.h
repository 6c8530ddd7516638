#ifndef QV_SOUND_H
#define QV_SOUND_H

#include <optional>
#include <string>

#include <SFML/Audio.hpp>

namespace qv {

/// A sound decoded into memory, with the label it is found by. Without a
/// sound device it is only checked to decode and keeps its label; it then
/// never plays.
class Sound {
public:
    Sound();
    Sound(const Sound&) = delete;
    Sound& operator=(const Sound&) = delete;

    /// Loads the sound; false when it cannot.
    bool loadFromFile(const std::string& filename);
    /// Plays the sound, once by default.
    void play(bool loop = false);
    /// Stops the sound.
    void stop();
    /// True while it plays.
    bool isPlaying() const;
    /// How often play() was called since it was loaded, with a device or
    /// without: what a test asks rather than whether a short sound still plays.
    int getPlayCount() const { return playCount; }
    /// The label the sound is found under.
    ///@{
    std::string getLabel() const { return label; }
    void setLabel(std::string value);
    ///@}

    /// SFML's sound and buffer, made only when the sound was loaded while
    /// there was a device; the getters are for such a sound alone.
    ///@{
    bool hasSfmlSound() const { return sound.has_value(); }
    sf::Sound& getSound() { return *sound; }
    const sf::SoundBuffer& getBuffer() const { return *buffer; }
    ///@}

private:
    // Whether SFML may be asked to play or stop it.
    bool live() const;

    // The sound comes after its buffer: destroyed first, it lets go of it.
    std::optional<sf::SoundBuffer> buffer;
    std::optional<sf::Sound> sound;
    std::string label;
    int playCount = 0;
};

}  // namespace qv

#endif
