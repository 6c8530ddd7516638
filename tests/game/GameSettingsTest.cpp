/*
 * Checks that GameSettings finds, reads, applies and saves its settings file without harming what
 * the player wrote in it. Most tests put a file into a scratch folder, load it, change the sound
 * or the window as the player would, save, and compare the file's text and the log's lines. load()
 * reports trouble through its problem string and falls back to the defaults as a whole. The audio
 * device, the log and the graphics manager are process-wide, so the fixture and the window test
 * put back what they change.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include <quorvane/AudioDevice.h>
#include <quorvane/DesktopControls.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include "game/GameFolders.h"
#include "game/GameSettings.h"
#include "support/ScriptedInput.h"

namespace fs = std::filesystem;

namespace {

// Opened in binary so that line ends compare byte for byte. A file that cannot be opened gives an
// empty string.
std::string contentOf(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Used as EXPECT_TRUE(a == b), because gtest's own templates would not look for an operator in
// this unnamed namespace. A setting left out here could differ without any test noticing.
bool operator==(const GameSettings& a, const GameSettings& b) {
    return a.fullscreen == b.fullscreen && a.mute == b.mute && a.focusPause == b.focusPause && a.volume == b.volume &&
           a.windowWidth == b.windowWidth && a.windowHeight == b.windowHeight;
}

TEST(GameSettingsPath, FollowsXdgConfigHomeWhenAbsoluteElseTheHomeFolder) {
    // An empty path means that there is nowhere to keep settings. A relative XDG_CONFIG_HOME
    // counts as unset, so without HOME it ends in the empty path too.
    const struct {
        const char* name;
        std::string configHome, home, path;
    } cases[] = {
        {"XDG_CONFIG_HOME set", "/etc/xdg-user", "/home/ann", "/etc/xdg-user/ghost-of-tolvak/settings.ini"},
        {"XDG_CONFIG_HOME unset or empty", "", "/home/ann", "/home/ann/.config/ghost-of-tolvak/settings.ini"},
        {"XDG_CONFIG_HOME relative", "config", "/home/ann", "/home/ann/.config/ghost-of-tolvak/settings.ini"},
        {"XDG_CONFIG_HOME without HOME", "/cfg", "", "/cfg/ghost-of-tolvak/settings.ini"},
        {"neither", "", "", ""},
        {"a relative XDG_CONFIG_HOME, no HOME", "config", "", ""},
    };
    for (const auto& c : cases) {
        GameFolders::Situation situation;
        situation.configHome = c.configHome;
        situation.home = c.home;
        EXPECT_EQ(GameSettings::filePath(situation), c.path) << c.name;
    }

    const char* before = std::getenv("XDG_CONFIG_HOME");
    // Copied, because setenv may invalidate the text that getenv points to. Afterwards before is
    // only compared with null, which tells an unset variable from an empty one when the old state
    // is put back.
    const std::string kept = before != nullptr ? before : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(GameFolders::current().configHome, "/somewhere/config") << "this process's situation reads it";
    if (before != nullptr) {
        setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
    } else {
        unsetenv("XDG_CONFIG_HOME");
    }
}

// A settings file in the test's scratch folder, the log beside it.
class GameSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Named after the running test, so that tests do not find each other's files. The parent
        // folder is made here but not the file, as a missing file is one of the cases.
        folder = fs::absolute("config-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        path = (folder / "ghost-of-tolvak" / "settings.ini").string();
        fs::create_directories(fs::path(path).parent_path());
        ASSERT_EQ(qv::LogManager::instance().start(), 0);
        // The tests read the log while it is still open, so each line has to reach the file at
        // once.
        qv::LogManager::instance().setFlushEachLine(true);
    }
    void TearDown() override {
        // Mute and volume belong to the whole process; left as they are, they would carry over
        // into the next test.
        qv::AudioDevice::setMuted(false);
        qv::AudioDevice::setMasterVolume(100.0f);
        qv::LogManager::instance().stop();
    }

    void put(const std::string& content) const { std::ofstream(path, std::ios::binary) << content; }

    static std::vector<std::string> logMessages() {
        std::ifstream file(qv::LOG_FILE_NAME);
        std::vector<std::string> messages;
        std::string line;
        while (std::getline(file, line)) {
            // Lines are "hh:mm:ss: message".
            messages.push_back(line.size() >= 10 ? line.substr(10) : line);
        }
        return messages;
    }

    fs::path folder;
    std::string path;
};

TEST_F(GameSettingsTest, AMissingFileGivesTheDefaultsWithoutAWord) {
    std::string problem;
    const GameSettings settings = GameSettings::load(path, problem);
    EXPECT_FALSE(settings.fullscreen);
    EXPECT_FALSE(settings.mute);
    EXPECT_TRUE(settings.focusPause);
    EXPECT_EQ(problem, "");
    EXPECT_FALSE(fs::exists(path)) << "reading writes nothing";

    // An empty path is what filePath() gives when there is no folder for settings. It is treated
    // like a missing file and not reported.
    EXPECT_TRUE(GameSettings::load("", problem) == GameSettings()) << "no folder for settings";
    EXPECT_EQ(problem, "");
}

TEST_F(GameSettingsTest, ABrokenFileGivesTheDefaultsOneLineNamingItAndIsLeftAlone) {
    const struct {
        const char* name;
        std::string content;
        std::string where;  // after the path
    } cases[] = {
        {"garbage", "fullscreen = true\n%$#@!\n", " line 2: "},
        {"an unknown key", "mute = true\n# the brightness\nbrightness = 7\n", " line 3: unknown key \"brightness\""},
        {"a volume too loud", "mute = true\nvolume = 101\n", " line 2: volume is \"101\"; it takes a whole number"},
        {"a volume not whole", "volume = 50.5\n", " line 1: volume is \"50.5\"; it takes a whole number"},
        {"a volume below 0", "volume = -1\n", " line 1: volume is \"-1\""},
        {"no volume", "volume =\n", " line 1: volume has no value"},
        {"a window without its height", "window = 1280\n", " line 1: window is \"1280\"; it takes the size in pixels"},
        {"a window of no width", "window = 0x768\n", " line 1: window is \"0x768\""},
        {"a window of words", "window = large\n", " line 1: window is \"large\""},
        {"a window larger than any screen", "window = 40000x30000\n", " line 1: window is \"40000x30000\""},
        {"no window", "window =\n", " line 1: window has no value"},
        {"a value out of range", "fullscreen = on\nmute = loud\n", " line 2: mute is \"loud\""},
        {"a key twice", "fullscreen = on\nfullscreen = off\n", " line 2: "},
        {"a folder in its place", "", ": is a folder"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(path);
        // Empty content marks the case with a folder where the file should be. remove_all() above
        // can clear away a folder as well as a file.
        if (c.content.empty()) {
            fs::create_directory(path);
        } else {
            put(c.content);
        }
        std::string problem;
        const GameSettings settings = GameSettings::load(path, problem);
        // Not a half-read file: fullscreen = true before the broken line is not taken either.
        EXPECT_TRUE(settings == GameSettings());
        // rfind() with position 0 can match only at the start, so this asks whether the message
        // begins with the path and the place of the error.
        EXPECT_EQ(problem.rfind("Settings: " + path + c.where, 0), 0u) << problem;
        const std::string ending = "; the defaults are used";
        // The min() keeps the subtraction from wrapping below zero when the message is shorter
        // than the ending; the comparison then fails in the ordinary way instead of substr()
        // throwing.
        EXPECT_EQ(problem.substr(problem.size() - std::min(problem.size(), ending.size())), ending) << problem;
        EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line: " << problem;
        if (!c.content.empty()) {
            EXPECT_EQ(contentOf(path), c.content);
        }
    }
}

TEST_F(GameSettingsTest, SavedSettingsComeBackAndAChangeReplacesABrokenFile) {
    // The values stand in the order fullscreen, mute, focusPause, volume, width, height. Cases
    // that stop after three keep the default volume and no window size.
    const GameSettings cases[] = {
        {false, false, true, 100, 1280, 960}, {true, true, false}, {false, false, true}, {true, false, true}};
    for (const GameSettings& saved : cases) {
        std::string error;
        std::string note;
        // No size kept writes no line: each case into a file of its own.
        fs::remove(path);
        ASSERT_TRUE(saved.save(path, error, note)) << error;
        EXPECT_EQ(note, "");
        std::string problem;
        EXPECT_TRUE(GameSettings::load(path, problem) == saved)
            << saved.fullscreen << saved.mute << saved.focusPause << ":\n" << contentOf(path);
        EXPECT_EQ(problem, "");
    }
    // The file still holds the last case, {true, false, true}, so this pins down the spelling and
    // the order of the keys.
    EXPECT_NE(contentOf(path).find("fullscreen = true\nmute = false\nfocus-pause = true\n"), std::string::npos)
        << contentOf(path);

    // A refused file stays until the player switches something, and then
    // only that changes.
    put("fullscreen = sometimes\n");
    std::string problem;
    GameSettings loaded = GameSettings::load(path, problem);
    EXPECT_EQ(contentOf(path), "fullscreen = sometimes\n");
    // The switch is made on the audio device and not in loaded: saveAfterChange() picks up the
    // sound's present state by itself. The refused fullscreen line stays as it is, and mute, which
    // had no line, is added below it.
    qv::AudioDevice::setMuted(true);
    loaded.saveAfterChange(path);
    EXPECT_EQ(contentOf(path), "fullscreen = sometimes\nmute = true\n");
}

// A player's own file, with their comments, keys the game does not know and
// values of their own, through many switches of the sound.
TEST_F(GameSettingsTest, TheUsersFileSurvivesEverySaveLineForLineButTheValueSwitched) {
    // The trailing blanks, the indented comment, the missing spaces around = and the [keys]
    // section are all there to catch a save that writes the file anew from the parsed values.
    const std::string mine =
        "# Ann's settings, synced with my dotfiles\n"
        "\n"
        "fullscreen = yes   \n"
        "  # too loud at night:\n"
        "mute=off\n"
        "volume = 3\n"
        "brightness = 70\n"
        "\n"
        "[keys]\n"
        "up = pos:W\n";
    put(mine);
    std::string problem;
    GameSettings settings = GameSettings::load(path, problem);
    EXPECT_NE(problem, "") << "the game does not know brightness";
    for (int press = 1; press <= 9; ++press) {
        qv::AudioDevice::setMuted(press % 2 == 1);
        settings.saveAfterChange(path);
        // Built from the original text at each press, so damage that adds up over several saves
        // would show. Only the eight characters of mute=off are replaced, which leaves the user's
        // spacing around the = alone.
        std::string expected = mine;
        expected.replace(expected.find("mute=off"), 8, press % 2 == 1 ? "mute=true" : "mute=false");
        ASSERT_EQ(contentOf(path), expected) << "press " << press;
    }
    for (const std::string& message : logMessages()) {
        EXPECT_EQ(message.find("could not be saved"), std::string::npos) << message;
    }
}

TEST_F(GameSettingsTest, AFileThatIsNoSettingsFileIsMovedAsideAndTheLogSaysWhere) {
    // Control characters make this something other than text. A text file with a bad line is
    // edited in place, but this one is kept whole under .bad and a new settings file takes its
    // name.
    put("\x89PNG\r\n\x1a\n");
    std::string problem;
    GameSettings settings = GameSettings::load(path, problem);
    EXPECT_TRUE(settings == GameSettings());
    qv::AudioDevice::setMuted(true);
    settings.saveAfterChange(path);
    EXPECT_EQ(contentOf(path + ".bad"), "\x89PNG\r\n\x1a\n");
    EXPECT_TRUE(GameSettings::load(path, problem) == (GameSettings{false, true, true})) << contentOf(path);
    EXPECT_EQ(logMessages().back(),
              "Settings: " + path + " line 2: not text (control characters); it was moved to " + path + ".bad");
}

TEST_F(GameSettingsTest, NoFocusPauseHoldsForTheRunAndTheStoredValueIsSaved) {
    qvtest::ScriptedInput input;
    qv::DesktopControls desktop(input);
    // Focus pause is in force only if both the stored value and this run's value allow it. When
    // the stored value is already off, the log says just that, even if the option was given too.
    const struct {
        const char* name;
        bool stored, thisRun, inForce;
        const char* logged;  // null: nothing said
    } cases[] = {
        {"on", true, true, true, nullptr},
        {"--no-focus-pause", true, false, false, "Settings: focus pause off for this run (--no-focus-pause)"},
        {"stored off", false, true, false, "Settings: focus pause off"},
        {"stored off and --no-focus-pause", false, false, false, "Settings: focus pause off"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(path);
        GameSettings stored;
        stored.focusPause = c.stored;
        const std::size_t linesBefore = logMessages().size();
        stored.apply(desktop, c.thisRun);
        EXPECT_EQ(desktop.getFocusPause(), c.inForce);
        const std::vector<std::string> log = logMessages();
        // The log keeps growing from case to case, so only the lines added by this apply() are
        // compared. An empty list stands for a case in which nothing may be said.
        const std::vector<std::string> said(log.begin() + static_cast<long>(linesBefore), log.end());
        EXPECT_EQ(said, c.logged != nullptr ? std::vector<std::string>{c.logged} : std::vector<std::string>{});

        // Saves after the option has had its effect: in the second case focus pause is off on the
        // desktop, yet true has to be read back.
        stored.saveAfterChange(path);
        std::string problem;
        EXPECT_EQ(GameSettings::load(path, problem).focusPause, c.stored) << contentOf(path);
    }
}

TEST_F(GameSettingsTest, AStoredMuteSilencesTheSoundAndSaysSo) {
    qvtest::ScriptedInput input;
    qv::DesktopControls desktop(input);
    GameSettings stored;
    stored.mute = true;
    stored.apply(desktop, true);
    EXPECT_TRUE(qv::AudioDevice::isMuted());
    EXPECT_EQ(logMessages().back(), "Settings: sound off");
}

TEST_F(GameSettingsTest, AStoredVolumeIsTheMasterVolumeAndSaysSo) {
    // Both ends of the allowed range and a value between them. No log line is expected at 100, the
    // volume that TearDown() also restores.
    for (const int volume : {0, 35, 100}) {
        put("volume = " + std::to_string(volume) + "\n");
        std::string problem;
        GameSettings stored = GameSettings::load(path, problem);
        EXPECT_EQ(problem, "");
        EXPECT_EQ(stored.volume, volume);
        qvtest::ScriptedInput input;
        qv::DesktopControls desktop(input);
        stored.apply(desktop, true);
        EXPECT_EQ(qv::AudioDevice::getMasterVolume(), static_cast<float>(volume));
        if (volume != 100) {
            EXPECT_EQ(logMessages().back(), "Settings: volume " + std::to_string(volume) + "%");
        }
    }
    // A switch of the sound leaves the user's volume as written.
    put("volume = 035\n");
    std::string problem;
    GameSettings loaded = GameSettings::load(path, problem);
    EXPECT_EQ(loaded.volume, 35);
    qv::AudioDevice::setMuted(true);
    loaded.saveAfterChange(path);
    EXPECT_EQ(contentOf(path), "volume = 035\nmute = true\n");
}

TEST_F(GameSettingsTest, EachFailedSaveIsLoggedOnceAndTheGameGoesOn) {
    // A plain file in the place of the folder makes the folder impossible to create, so saving to
    // this path fails each time.
    std::ofstream(folder / "a-file") << "x";
    const std::string blocked = (folder / "a-file" / "settings.ini").string();
    GameSettings settings;
    settings.saveAfterChange(blocked);
    // The same failure again: it has to give a second line with the same text, and the empty path
    // then gives a third with its own reason. None of the calls may throw or end the test.
    settings.saveAfterChange(blocked);
    settings.saveAfterChange("");
    std::vector<std::string> failures;
    for (const std::string& message : logMessages()) {
        if (message.rfind("Settings could not be saved: ", 0) == 0) {
            failures.push_back(message);
        }
    }
    ASSERT_EQ(failures.size(), 3u);
    EXPECT_NE(failures[0].find(blocked + ": the folder " + (folder / "a-file").string() + " cannot be made"),
              std::string::npos)
        << failures[0];
    EXPECT_EQ(failures[1], failures[0]);
    EXPECT_EQ(failures[2], "Settings could not be saved: no folder for them (neither XDG_CONFIG_HOME nor HOME is set)");
}

// The window's size through the real graphics manager on the tests' 1280 x
// 1024 screen: kept only once the player resized the window, used next time
// where it fits.
TEST_F(GameSettingsTest, AResizedWindowIsRememberedAndOpensAtThatSizeWhereItFits) {
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    qvtest::ScriptedInput input;
    qv::DesktopControls desktop(input);
    // One run of the game from loading to closing. prepareWindow() comes before start(), since it
    // sets the size the window opens with, and saveWindowSize() comes before stop(), while there
    // is still a window to ask. The returned size is taken before play() changes it, so it tells
    // what the file led to and not what the player did.
    const auto run = [&](const std::function<void(sf::RenderWindow&)>& play) {
        std::string problem;
        GameSettings settings = GameSettings::load(path, problem);
        EXPECT_EQ(problem, "");
        settings.prepareWindow();
        EXPECT_EQ(graphics.start(), 0);
        settings.apply(desktop, true);
        const sf::Vector2u opened = graphics.getWindow()->getSize();
        play(*graphics.getWindow());
        settings.saveWindowSize(path);
        graphics.stop();
        // The start size outlives stop(), so it is cleared; otherwise the next run could open at
        // this run's size without having read it from the file.
        graphics.setStartWindowSize(sf::Vector2u(0, 0));
        return opened;
    };
    const auto leave = [](sf::RenderWindow&) {};

    // The monitor's choice is not remembered.
    EXPECT_EQ(run(leave), sf::Vector2u(1024, 768));
    EXPECT_FALSE(fs::exists(path));
    // A resized window is.
    EXPECT_EQ(run([](sf::RenderWindow& window) { window.setSize(sf::Vector2u(1100, 800)); }), sf::Vector2u(1024, 768));
    EXPECT_NE(contentOf(path).find("\nwindow = 1100x800\n"), std::string::npos) << contentOf(path);
    const std::string saved = contentOf(path);
    EXPECT_EQ(run(leave), sf::Vector2u(1100, 800));
    EXPECT_EQ(logMessages().back(), "Settings: window 1100 x 800");
    EXPECT_EQ(contentOf(path), saved) << "unchanged, so not written";
    // Kept through fullscreen: the size it comes back to.
    EXPECT_EQ(run([&graphics](sf::RenderWindow& window) {
                  window.setSize(sf::Vector2u(1200, 900));
                  graphics.setFullscreen(true);
              }),
              sf::Vector2u(1100, 800));
    EXPECT_NE(contentOf(path).find("\nwindow = 1200x900\n"), std::string::npos) << contentOf(path);

    // Too large for this monitor: its choice, and what the player wrote stays.
    put("window = 1400x1000\n");
    EXPECT_EQ(run(leave), sf::Vector2u(1024, 768));
    EXPECT_EQ(logMessages().back(), "Settings: window 1400 x 1000 does not fit this monitor; 1024 x 768");
    EXPECT_EQ(contentOf(path), "window = 1400x1000\n");
}

}  // namespace
