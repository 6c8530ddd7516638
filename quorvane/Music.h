#ifndef QV_MUSIC_H
#define QV_MUSIC_H

#include <optional>
#include <string>

#include <SFML/Audio.hpp>

namespace qv {

/// A piece of music streamed from its file while it plays. Without a sound
/// device the file is only checked to open and the label kept; it then
/// never plays.
class Music {
public:
    Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;

    /// Opens the file to stream from; false when it cannot.
    bool openFromFile(const std::string& filename);
    /// Plays from the start, looping by default.
    void play(bool loop = true);
    /// Stops the music.
    void stop();
    /// Holds it where it is if it plays; true when it did.
    bool pause();
    /// Plays on from where a pause held it; nothing when it is not paused.
    void resume();
    /// True while it plays.
    bool isPlaying() const;
    /// The label the music is found under.
    ///@{
    std::string getLabel() const { return label; }
    void setLabel(std::string value);
    ///@}

    /// SFML's music, made only when the file was opened while there was a
    /// device; the getter is for such music alone.
    ///@{
    bool hasSfmlMusic() const { return music.has_value(); }
    sf::Music& getMusic() { return *music; }
    ///@}

private:
    // Whether SFML may be asked to play, pause or stop it.
    bool live() const;

    std::optional<sf::Music> music;
    std::string label;
};

}  // namespace qv

#endif
