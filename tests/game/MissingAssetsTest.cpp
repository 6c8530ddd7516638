// The program's flow with art and sound missing or broken: every case plays
// from the title through the story into the building, walks, waits for the
// ghost, gives up with Q and quits, and the log tells which entry was lost.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <quorvane/GameManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/WorldManager.h>
#include "game/LevelLayout.h"
#include "game/Player.h"
#include "game/Program.h"
#include "game/ResourceCatalogue.h"
#include "game/ScreenFlow.h"
#include "game/StartingScreen.h"
#include "game/StoryScreen.h"
#include "support/FrameHarness.h"

namespace {

namespace fs = std::filesystem;
using qv::KeyCode;

constexpr const char* LOADED = "Loaded sprite successfully";
constexpr const char* NOT_FOUND = "File not found";
constexpr const char* NOT_LOADED = "Unable to load from file";
// What the sprite reader says about a file it cannot read to the end.
constexpr const char* FORMAT_MESSAGES[] = {"Did not find tag", "Error reading header in file", "Error reading frame",
                                           "Error at line"};
// Truncation points are drawn from this, so every run cuts the same bytes.
constexpr std::uint32_t CUT_SEED = 20240611u;

enum class Damage { RemoveEntry, RemoveFolder, TruncateSprite };

struct AssetCase {
    Damage damage;
    int entry;           // catalogue index, for RemoveEntry and TruncateSprite
    const char* folder;  // for RemoveFolder
};

std::vector<AssetCase> allCases() {
    std::vector<AssetCase> cases;
    for (int i = 0; i < static_cast<int>(CATALOGUE_SIZE); ++i) {
        cases.push_back({Damage::RemoveEntry, i, nullptr});
    }
    cases.push_back({Damage::RemoveFolder, -1, "sprites"});
    cases.push_back({Damage::RemoveFolder, -1, "sounds"});
    for (int i = 0; i < static_cast<int>(CATALOGUE_SIZE); ++i) {
        if (RESOURCE_CATALOGUE[i].kind == ResourceKind::Sprite) {
            cases.push_back({Damage::TruncateSprite, i, nullptr});
        }
    }
    return cases;
}

std::string caseName(const ::testing::TestParamInfo<AssetCase>& info) {
    const AssetCase& c = info.param;
    switch (c.damage) {
        case Damage::RemoveEntry: return std::string("Remove_") + RESOURCE_CATALOGUE[c.entry].label;
        case Damage::RemoveFolder: return std::string("NoFolder_") + c.folder;
        case Damage::TruncateSprite: return std::string("Truncate_") + RESOURCE_CATALOGUE[c.entry].label;
    }
    return "Unknown";
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

bool isFormatMessage(const std::string& message) {
    for (const char* prefix : FORMAT_MESSAGES) {
        if (startsWith(message, prefix)) {
            return true;
        }
    }
    return false;
}

std::string readBytes(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// A cut that keeps the bytes before it and always breaks the sprite: at most
// up to "en" of the last frame's closing "end" (the reader needs nothing
// after that line, so a later cut would leave a readable sprite).
std::size_t cutPoint(const std::string& bytes, int entry) {
    std::size_t lastEnd = 0;
    std::size_t lineStart = 0;
    while (lineStart < bytes.size()) {
        std::size_t lineEnd = bytes.find('\n', lineStart);
        if (lineEnd == std::string::npos) {
            lineEnd = bytes.size();
        }
        std::string line = bytes.substr(lineStart, lineEnd - lineStart);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (line == "end") {
            lastEnd = lineStart;
        }
        lineStart = lineEnd + 1;
    }
    std::mt19937 random(CUT_SEED + static_cast<std::uint32_t>(entry));
    return random() % (lastEnd + 3);
}

// The game's data folders, rebuilt from the repository's files with one of
// them damaged.
class MissingAssetsTest : public qvtest::FrameHarness, public ::testing::WithParamInterface<AssetCase> {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        const AssetCase& c = GetParam();
        switch (c.damage) {
            case Damage::RemoveEntry:
                rebuild(RESOURCE_CATALOGUE[c.entry].file, false);
                break;
            case Damage::RemoveFolder:
                ASSERT_TRUE(fs::is_symlink(c.folder)) << "the test main links " << c.folder;
                fs::remove(c.folder);
                break;
            case Damage::TruncateSprite:
                rebuild(RESOURCE_CATALOGUE[c.entry].file, true);
                break;
        }
    }

    void TearDown() override {
        ScreenFlow::setStartScreenOpener(nullptr);
        ScreenFlow::setGameOverScreenOpener(nullptr);
        ScreenFlow::setWinningScreenOpener(nullptr);
        FrameHarness::TearDown();
    }

    // Replaces the link to the damaged file's folder by a folder of links to
    // each file of the repository's, that file left out or cut short.
    void rebuild(const fs::path& damaged, bool truncate) {
        const fs::path top = *damaged.begin();
        ASSERT_TRUE(fs::is_symlink(top)) << "the test main links " << top;
        fs::remove(top);
        const fs::path source = fs::path(QV_SOURCE_DIR) / top;
        fs::create_directory(top);
        bool found = false;
        for (const fs::directory_entry& each : fs::recursive_directory_iterator(source)) {
            const fs::path relative = top / fs::relative(each.path(), source);
            if (each.is_directory()) {
                fs::create_directory(relative);
            } else if (relative != damaged) {
                fs::create_symlink(each.path(), relative);
            } else {
                found = true;
                if (truncate) {
                    // A file of our own: the link's target is the repository's.
                    const std::string bytes = readBytes(each.path());
                    cut = cutPoint(bytes, GetParam().entry);
                    std::ofstream(relative, std::ios::binary) << bytes.substr(0, cut);
                }
            }
        }
        ASSERT_TRUE(found) << damaged << " is not in the repository";
    }

    bool entryLost(int index) const {
        const AssetCase& c = GetParam();
        switch (c.damage) {
            case Damage::RemoveEntry:
            case Damage::TruncateSprite:
                return index == c.entry;
            case Damage::RemoveFolder:
                return startsWith(RESOURCE_CATALOGUE[index].file, c.folder) &&
                       RESOURCE_CATALOGUE[index].file[std::string(c.folder).size()] == '/';
        }
        return false;
    }

    // The loaders' lines, walked in catalogue order: a sprite that loads says
    // so, a lost one says why in its place; sounds and music speak only when
    // they fail.
    void expectLoadLog(const std::vector<std::string>& lines) const {
        std::size_t at = 0;
        for (int i = 0; i < static_cast<int>(CATALOGUE_SIZE); ++i) {
            const CatalogueEntry& entry = RESOURCE_CATALOGUE[i];
            SCOPED_TRACE(std::string("entry ") + entry.label + " at log line " + std::to_string(at));
            const bool lost = entryLost(i);
            const bool sprite = entry.kind == ResourceKind::Sprite;
            if (!lost) {
                if (sprite) {
                    ASSERT_LT(at, lines.size());
                    EXPECT_EQ(lines[at], LOADED);
                    ++at;
                }
                continue;
            }
            ASSERT_LT(at, lines.size()) << "nothing logged for the lost entry";
            if (!sprite) {
                EXPECT_EQ(lines[at], NOT_LOADED);
                ++at;
            } else if (GetParam().damage != Damage::TruncateSprite) {
                EXPECT_EQ(lines[at], NOT_FOUND);
                ++at;
            } else {
                const std::size_t first = at;
                while (at < lines.size() && lines[at] != LOADED) {
                    EXPECT_TRUE(isFormatMessage(lines[at])) << lines[at];
                    ++at;
                }
                EXPECT_GT(at, first) << "the broken sprite was not reported";
            }
        }
        EXPECT_EQ(at, lines.size()) << "unexpected line: " << (at < lines.size() ? lines[at] : "");
    }

    static bool found(const CatalogueEntry& entry) {
        qv::ResourceManager& resources = qv::ResourceManager::instance();
        switch (entry.kind) {
            case ResourceKind::Sprite: return resources.findSprite(entry.label) != nullptr;
            case ResourceKind::Sound: return resources.findSound(entry.label) != nullptr;
            case ResourceKind::Music: return resources.findMusic(entry.label) != nullptr;
        }
        return false;
    }

    template <typename Screen>
    static bool screenActive() {
        const qv::ObjectArray& active = qv::WorldManager::instance().activeObjects();
        for (int i = 0; i < active.getCount(); ++i) {
            if (dynamic_cast<Screen*>(active[i]) != nullptr) {
                return true;
            }
        }
        return false;
    }

    void walk(KeyCode key, int frames) {
        press(key);
        frame(frames);
        release(key);
        frame();
    }

    std::size_t cut = 0;
};

TEST_P(MissingAssetsTest, PlaysFromTheTitleToQuitAndTheLogTellsWhatWasLost) {
    SCOPED_TRACE(GetParam().damage == Damage::TruncateSprite ? "kept the first " + std::to_string(cut) + " bytes"
                                                              : std::string("whole files"));
    const std::size_t before = logMessages().size();
    loadResources();
    const std::vector<std::string> all = logMessages();
    expectLoadLog(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()));
    for (int i = 0; i < static_cast<int>(CATALOGUE_SIZE); ++i) {
        EXPECT_EQ(found(RESOURCE_CATALOGUE[i]), !entryLost(i)) << RESOURCE_CATALOGUE[i].label;
    }

    connectScreens();
    populateWorld();
    frame(5);
    ASSERT_TRUE(screenActive<StartingScreen>());

    tap(KeyCode::Return);
    frame();
    ASSERT_TRUE(screenActive<StoryScreen>());
    tap(KeyCode::Return);
    frame();
    ASSERT_NE(Player::findActive(), nullptr) << "the level was not built";
    EXPECT_EQ(qv::WorldManager::instance().getCurrentRoom(), START_ROOM);

    // Every key of play once: walking swaps the player's sprites, SPACE
    // reaches keys and doors, C the charging stations, H the hiding places.
    walk(KeyCode::D, 20);
    walk(KeyCode::S, 10);
    walk(KeyCode::A, 10);
    walk(KeyCode::W, 10);
    for (KeyCode key : {KeyCode::Space, KeyCode::K, KeyCode::H, KeyCode::H}) {
        tap(key);
        frame();
    }
    walk(KeyCode::C, 10);

    // The ghost comes out at step 150 and chases for a while.
    qv::GameManager& game = qv::GameManager::instance();
    while (game.getStepCount() < 175) {
        frame();
    }
    EXPECT_EQ(qv::WorldManager::instance().objectsOfType("Spirit").getCount(), 1) << "the ghost is not out";
    ASSERT_FALSE(qv::WorldManager::instance().objectsOfType("Player").isEmpty()) << "play ended early";

    tap(KeyCode::Q);
    frame();
    EXPECT_TRUE(qv::WorldManager::instance().objectsOfType("Player").isEmpty());
    ASSERT_TRUE(screenActive<StartingScreen>());
    frame(5);
    EXPECT_FALSE(game.getGameOver());
    tap(KeyCode::Q);
    frame();
    EXPECT_TRUE(game.getGameOver());
}

INSTANTIATE_TEST_SUITE_P(Damaged, MissingAssetsTest, ::testing::ValuesIn(allCases()), caseName);

}  // namespace
