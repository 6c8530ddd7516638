/*
 * Keeps the game's sprites, sounds and music in fixed tables and finds them by label. Each load
 * fills the slot at its table's count and raises the count near its end, so a load that fails
 * leaves nothing for the lookups to find. Lookups scan the counted slots from the start, so of two
 * records with one label the first loaded is found. start and stop touch the sprite table alone.
 * The pause flags run beside the music table, index for index, and tie pauseAudio to resumeAudio.
 */
#include <quorvane/ResourceManager.h>

#include <fstream>
#include <utility>

#include <quorvane/LogManager.h>
#include <quorvane/Object.h>

namespace qv {

namespace {

struct ColorName {
    const char* name;
    Color color;
};

// The color word in a sprite file must match a name exactly, case included; another word leaves
// the color the Sprite was made with.
const ColorName COLOR_NAMES[] = {
    {"black", Color::Black}, {"red", Color::Red},         {"green", Color::Green}, {"yellow", Color::Yellow},
    {"blue", Color::Blue},   {"magenta", Color::Magenta}, {"cyan", Color::Cyan},   {"white", Color::White},
};

// Both ends count as in range, so 0 passes; a negative number does not.
bool inRange(int value, int most) { return value >= 0 && value <= most; }

// The first of the count loaded records with that label.
template <typename Record, std::size_t N>
Record* findRecord(std::array<std::optional<Record>, N>& records, int count, const std::string& label) {
    for (int i = 0; i < count; ++i) {
        std::optional<Record>& record = records[static_cast<std::size_t>(i)];
        if (record->getLabel() == label) {
            return &*record;
        }
    }
    return nullptr;
}

// Calls each on every one of the count loaded records.
template <typename Record, std::size_t N, typename Each>
void forEachRecord(std::array<std::optional<Record>, N>& records, int count, Each each) {
    for (int i = 0; i < count; ++i) {
        each(*records[static_cast<std::size_t>(i)]);
    }
}

}  // namespace

ResourceManager& ResourceManager::instance() {
    static ResourceManager manager;
    return manager;
}

ResourceManager::ResourceManager() { setType("ResourceManager"); }

ResourceManager::~ResourceManager() = default;

// Setting the count to 0 hides sprites still in the table; later loads replace them slot by slot.
int ResourceManager::start() {
    spriteCount = 0;
    return Manager::start();
}

void ResourceManager::stop() {
    for (auto& sprite : sprites) {
        sprite.reset();
    }
    spriteCount = 0;
    Manager::stop();
}

int ResourceManager::loadSprite(const std::string& filename, const std::string& label) {
    LogManager& log = LogManager::instance();
    if (spriteCount >= SPRITE_CAPACITY) {
        log.write("Sprite array full");
        return -1;
    }
    std::ifstream file(filename);
    if (!file.is_open()) {
        log.write("File not found");
        return -1;
    }
    int lineNumber = 0;
    const int frames = readTagInt(file, lineNumber, FRAMES_TAG);
    const int width = readTagInt(file, lineNumber, WIDTH_TAG);
    const int height = readTagInt(file, lineNumber, HEIGHT_TAG);
    const std::string colorName = readTagString(file, lineNumber, COLOR_TAG);
    // A 0 x 0 frame reads as "no frame", which would fail the load without a
    // word; refuse that size here instead.
    const bool noSize = width == 0 && height == 0 && frames > 0;
    // Frames of 0 x 5 pass this test, as does 0 x 0 with no frames at all; 0 x 0 with 1 frame or
    // more is refused.
    if (!inRange(frames, MAX_SPRITE_FRAMES) || !inRange(width, MAX_SPRITE_WIDTH) ||
        !inRange(height, MAX_SPRITE_HEIGHT) || noSize) {
        log.write("Error reading header in file");
        return -1;
    }

    auto sprite = std::make_unique<Sprite>(frames);
    sprite->setWidth(width);
    sprite->setHeight(height);
    for (const ColorName& each : COLOR_NAMES) {
        if (colorName == each.name) {
            sprite->setColor(each.color);
        }
    }
    for (int i = 0; i < frames; ++i) {
        const Frame frame = readFrame(file, lineNumber, width, height);
        // The unfinished sprite is freed with its unique_ptr and spriteCount has not moved, so the
        // next load takes the same slot.
        if (frame.isEmpty()) {
            return -1;
        }
        sprite->addFrame(frame);
    }
    file.close();

    sprite->setLabel(label);
    sprites[static_cast<std::size_t>(spriteCount)] = std::move(sprite);
    log.write("Loaded sprite successfully");
    ++spriteCount;
    return 0;
}

// The manager keeps ownership: the pointer is good until stop(), or until a load after start()
// fills its slot again.
Sprite* ResourceManager::findSprite(const std::string& label) const {
    for (int i = 0; i < spriteCount; ++i) {
        if (sprites[static_cast<std::size_t>(i)]->getLabel() == label) {
            return sprites[static_cast<std::size_t>(i)].get();
        }
    }
    return nullptr;
}

// The record is made in its slot and loaded there. Until soundCount goes up, that slot lies
// outside what findSound and pauseAudio look at.
int ResourceManager::loadSound(const std::string& filename, const std::string& label) {
    if (soundCount >= SOUND_CAPACITY) {
        LogManager::instance().write("Sound array full");
        return -1;
    }
    std::optional<Sound>& record = sounds[static_cast<std::size_t>(soundCount)];
    record.emplace();
    if (!record->loadFromFile(filename)) {
        // The slot is taken again by the next load; free its audio source now.
        record.reset();
        LogManager::instance().write("Unable to load from file");
        return -1;
    }
    record->setLabel(label);
    ++soundCount;
    return 0;
}

// The pointer stays good while the manager lives: records are not moved, and a counted one is not
// reset.
Sound* ResourceManager::findSound(const std::string& label) {
    return findRecord(sounds, soundCount, label);
}

int ResourceManager::loadMusic(const std::string& filename, const std::string& label) {
    if (musicCount >= MUSIC_CAPACITY) {
        LogManager::instance().write("Music array full");
        return -1;
    }
    std::optional<Music>& record = music[static_cast<std::size_t>(musicCount)];
    record.emplace();
    if (!record->openFromFile(filename)) {
        record.reset();
        LogManager::instance().write("Unable to load from file");
        return -1;
    }
    // The file is opened before the label is looked at.
    if (label.empty()) {
        record.reset();
        LogManager::instance().write("Empty label not allowed");
        return -1;
    }
    record->setLabel(label);
    ++musicCount;
    return 0;
}

Music* ResourceManager::findMusic(const std::string& label) {
    return findRecord(music, musicCount, label);
}

// Flags are set here but not cleared, so a second pause before a resume keeps the marks of the
// first.
void ResourceManager::pauseAudio() {
    forEachRecord(sounds, soundCount, [](Sound& sound) { sound.stop(); });
    for (int i = 0; i < musicCount; ++i) {
        // What an earlier pause held stays that pause's to resume.
        if (music[static_cast<std::size_t>(i)]->pause()) {
            pausedMusic[static_cast<std::size_t>(i)] = true;
        }
    }
}

// Flags are cleared as they are used, so a second resume in a row does nothing.
void ResourceManager::resumeAudio() {
    for (int i = 0; i < musicCount; ++i) {
        bool& paused = pausedMusic[static_cast<std::size_t>(i)];
        // Music stopped or started meanwhile is not paused: left as it is.
        if (paused) {
            music[static_cast<std::size_t>(i)]->resume();
        }
        paused = false;
    }
}

// Clearing the flags keeps a later resumeAudio from touching music that was stopped here.
void ResourceManager::stopAudio() {
    forEachRecord(sounds, soundCount, [](Sound& sound) { sound.stop(); });
    forEachRecord(music, musicCount, [](Music& piece) { piece.stop(); });
    pausedMusic.fill(false);
}

void playSound(const std::string& label) {
    if (Sound* sound = ResourceManager::instance().findSound(label)) {
        sound->play(false);
    }
}

// A null from findSprite is handed on as it is, so setSprite has to take it.
void showSprite(Object& object, const std::string& label) {
    object.setSprite(ResourceManager::instance().findSprite(label), true);
}

}  // namespace qv
