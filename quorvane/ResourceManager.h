#ifndef QV_RESOURCE_MANAGER_H
#define QV_RESOURCE_MANAGER_H

#include <array>
#include <memory>
#include <optional>
#include <string>

// The records play only where AudioDevice found a device; their users ask
// it too (the mute, the poll).
#include <quorvane/AudioDevice.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/Manager.h>
#include <quorvane/Music.h>
#include <quorvane/Sound.h>
#include <quorvane/Sprite.h>

namespace qv {

class Object;

/// Every sprite, sound and piece of music, each under a label, in tables of
/// fixed capacity. Loads return 0 or -1 and log why; lookups return null.
class ResourceManager : public Manager {
public:
    /// The one resource manager.
    static ResourceManager& instance();
    ~ResourceManager() override;

    /// Empties the sprite table for loading.
    int start() override;
    /// Destroys the sprites; sounds and music stay until exit.
    void stop() override;

    /// Load a file under a label, and find it by that label.
    ///@{
    int loadSprite(const std::string& filename, const std::string& label);
    Sprite* findSprite(const std::string& label) const;
    int loadSound(const std::string& filename, const std::string& label);
    Sound* findSound(const std::string& label);
    int loadMusic(const std::string& filename, const std::string& label);
    Music* findMusic(const std::string& label);
    ///@}

    /// Stops every sound and pauses every piece of music that plays; resume
    /// plays again what the pause paused and is still paused (sounds stay
    /// stopped). Without a sound device both do nothing.
    ///@{
    void pauseAudio();
    void resumeAudio();
    ///@}
    /// Stops every sound and piece of music, paused ones too.
    void stopAudio();

    /// How many of each are loaded.
    ///@{
    int getSpriteCount() const { return spriteCount; }
    int getSoundCount() const { return soundCount; }
    int getMusicCount() const { return musicCount; }
    ///@}

private:
    ResourceManager();

    std::array<std::unique_ptr<Sprite>, SPRITE_CAPACITY> sprites;
    int spriteCount = 0;
    // Records come into being only when a file is loaded into them: with a
    // device each holds an audio source, and the device has few.
    std::array<std::optional<Sound>, SOUND_CAPACITY> sounds;
    int soundCount = 0;
    std::array<std::optional<Music>, MUSIC_CAPACITY> music;
    int musicCount = 0;
    // What pauseAudio paused, for resumeAudio.
    std::array<bool, MUSIC_CAPACITY> pausedMusic{};
};

/// Plays the sound of that label once; nothing when there is none.
void playSound(const std::string& label);
/// Gives the object the sprite of that label, its box sized from it; without
/// such a sprite the object keeps the one it shows.
void showSprite(Object& object, const std::string& label);

}  // namespace qv

#endif
