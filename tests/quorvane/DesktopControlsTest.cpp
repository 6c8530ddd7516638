/*
 * Runs the engine frame by frame with the desktop's keys (fullscreen, screenshot, mute) placed
 * between a scripted keyboard and the game, and checks what each side gets. A test queues key
 * events, calls step() for one frame and compares the keyboard events the game heard, in order,
 * with the expected list; log lines, window size and listener volume show what the controls did.
 * The later tests need no game loop: they check a screenshot's name, its folder and its saving
 * directly. Files go into the current working folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <SFML/Audio.hpp>
#include <SFML/Graphics.hpp>

#include <quorvane/AudioDevice.h>
#include <quorvane/DesktopControls.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventFocus.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventStep.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include "support/FileSizeLimit.h"
#include "support/FrameHarness.h"
#include "support/RecordingObject.h"

namespace {

namespace fs = std::filesystem;
using Keyboard = sf::Keyboard;
using Seen = std::vector<std::string>;

// Expected and heard events are both spelled by this function, so they compare as plain strings
// and a failed check prints the whole list.
std::string key(const char* action, qv::KeyCode code) {
    return std::string(action) + " " + std::to_string(static_cast<int>(code));
}

// An action that is none of the three comes out as "Undefined", which matches no expected entry,
// so it fails the comparison instead of passing unseen.
std::string describe(const qv::EventKeyboard& event) {
    const char* action = "Undefined";
    switch (event.getKeyboardAction()) {
        case qv::KeyboardAction::KeyPressed: action = "KeyPressed"; break;
        case qv::KeyboardAction::KeyReleased: action = "KeyReleased"; break;
        case qv::KeyboardAction::KeyDown: action = "KeyDown"; break;
        default: break;
    }
    return key(action, event.getKey());
}

// For comparing lists whose order does not matter; duplicates stay, so a release told twice still
// fails.
Seen sorted(Seen seen) {
    std::sort(seen.begin(), seen.end());
    return seen;
}

// An environment variable set for a test and put back after it.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name(name) {
        if (const char* old = std::getenv(name)) {
            // Copied into a string at once, because the pointer getenv returns may not survive the
            // setenv that follows.
            saved = old;
        }
        set(value);
    }
    // A variable that was not set is removed again and not left behind empty; the optional keeps
    // those two apart.
    ~ScopedEnv() { set(saved ? saved->c_str() : nullptr); }
    // A copy would put the old value back a second time, perhaps in the middle of another test.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    void set(const char* value) {
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    // Only the pointer is kept, and the destructor still needs it; the callers pass string
    // literals, which live long enough.
    const char* name;
    std::optional<std::string> saved;
};

// The engine as the game runs it, its input going through the desktop
// controls over the test's script; the game hears the keyboard events.
class Desktop : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        // A fatal failure in the base's SetUp returns from that function only, so it has to be
        // asked about before going on.
        if (HasFatalFailure()) {
            return;
        }
        // The cast holds as long as events of this type are EventKeyboard objects.
        qvtest::listenFor(qv::KEYBOARD_EVENT, [this](const qv::Event& event) {
            heard.push_back(describe(static_cast<const qv::EventKeyboard&>(event)));
        });
    }
    // The mute and the screenshot prefix are static and would carry over into the next test. They
    // are put back before the base class takes down what it set up.
    void TearDown() override {
        qv::AudioDevice::setMuted(false);
        qv::DesktopControls::setScreenshotPrefix("quorvane");
        FrameHarness::TearDown();
    }

    // One frame of the game loop; what the game heard of the keyboard.
    Seen step() {
        // Emptied first, so the result is this frame's events alone, in the order they were told.
        heard.clear();
        qv::GameManager::instance().runFrame(controls);
        return heard;
    }
    // A press has two sides: the queued event, which gives one KeyPressed, and the held state,
    // which gives a KeyDown in each frame until up(). The alt flag travels in the event itself and
    // does not depend on Left Alt being held.
    void down(Keyboard::Key sfml, bool alt = false) {
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = sfml;
        event.key.alt = alt;
        input.queue(event);
        input.setHeld(sfml, true);
    }
    void up(Keyboard::Key sfml) {
        input.queueKey(sf::Event::KeyReleased, sfml);
        input.setHeld(sfml, false);
    }

    qv::DesktopControls controls{input};
    Seen heard;
};

TEST_F(Desktop, ASwitchReleasesTheKeysHeldOnceAndHidesThemUntilPressedAgain) {
    struct Switch {
        const char* name;
        Keyboard::Key key;
        bool alt;
    };
    // The rounds build on each other: F11 goes fullscreen and Alt+Enter comes back, so the log
    // holds one line for each direction at the end.
    const Switch switches[] = {{"F11", Keyboard::F11, false}, {"Alt+Enter", Keyboard::Enter, true}};
    const qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.name);
        const bool wasFullscreen = graphics.isFullscreen();
        if (s.alt) {
            down(Keyboard::LAlt);
        }
        down(Keyboard::W);
        down(Keyboard::Space);
        // Presses come in the order they were queued, but the KeyDown events do not: Space comes
        // before W. Alt later adds a press at the front and no KeyDown.
        Seen pressed{key("KeyPressed", qv::KeyCode::W), key("KeyPressed", qv::KeyCode::Space),
                     key("KeyDown", qv::KeyCode::Space), key("KeyDown", qv::KeyCode::W)};
        if (s.alt) {
            // Alt has no engine code.
            pressed.insert(pressed.begin(), key("KeyPressed", qv::KeyCode::UndefinedKey));
        }
        EXPECT_EQ(step(), pressed);

        // The switching key itself must not show up, neither as a press nor as a KeyDown; the
        // frame holds nothing but the releases of the other keys.
        down(s.key, s.alt);
        Seen released{key("KeyReleased", qv::KeyCode::W), key("KeyReleased", qv::KeyCode::Space)};
        if (s.alt) {
            released.push_back(key("KeyReleased", qv::KeyCode::UndefinedKey));
        }
        // Each held key must be released exactly once, in whatever order.
        EXPECT_EQ(sorted(step()), sorted(released));
        EXPECT_NE(graphics.isFullscreen(), wasFullscreen);
        // The window changes size both ways: to the desktop's size on the way in, back to 1024 x
        // 768 on the way out.
        EXPECT_EQ(graphics.getWindow()->getSize(), wasFullscreen ? sf::Vector2u(1024, 768)
                                                                 : sf::Vector2u(desktop.width, desktop.height));
        // Still held, all of them: nothing is down for the game.
        EXPECT_EQ(step(), Seen{});
        EXPECT_EQ(step(), Seen{});

        // Their real releases were told already.
        up(Keyboard::W);
        up(s.key);
        if (s.alt) {
            up(Keyboard::LAlt);
        }
        EXPECT_EQ(step(), Seen{});
        // Pressed again, a key is the game's again; Space, still held, is not.
        down(Keyboard::W);
        EXPECT_EQ(step(), (Seen{key("KeyPressed", qv::KeyCode::W), key("KeyDown", qv::KeyCode::W)}));
        up(Keyboard::W);
        EXPECT_EQ(step(), (Seen{key("KeyReleased", qv::KeyCode::W)}));
        // Space has been held since before the switch. Its release ends the hiding without a word,
        // so the next press counts as new.
        up(Keyboard::Space);
        EXPECT_EQ(step(), Seen{});
        // Press and release fall into one frame: both are told, but no KeyDown, since the key is
        // no longer held when the held keys are looked at.
        down(Keyboard::Space);
        up(Keyboard::Space);
        EXPECT_EQ(step(), (Seen{key("KeyPressed", qv::KeyCode::Space), key("KeyReleased", qv::KeyCode::Space)}));
    }
    // Both rounds are over, one on and one off, so the window is back.
    EXPECT_FALSE(graphics.isFullscreen());
    EXPECT_EQ(logCount("Fullscreen on"), 1);
    EXPECT_EQ(logCount("Fullscreen off"), 1);
}

TEST_F(Desktop, EnterWithoutAltIsTheGames) {
    struct Modifiers {
        const char* name;
        bool shift, control;
    };
    for (const Modifiers& m : {Modifiers{"plain", false, false}, Modifiers{"Shift", true, false},
                               Modifiers{"Control", false, true}}) {
        SCOPED_TRACE(m.name);
        // Built by hand because down() can set only the Alt flag.
        sf::Event event{};
        event.type = sf::Event::KeyPressed;
        event.key.code = Keyboard::Enter;
        event.key.shift = m.shift;
        event.key.control = m.control;
        input.queue(event);
        input.setHeld(Keyboard::Enter, true);
        EXPECT_EQ(step(), (Seen{key("KeyPressed", qv::KeyCode::Return), key("KeyDown", qv::KeyCode::Return)}));
        // A second frame without a new event: only the held state speaks, so KeyDown comes without
        // another KeyPressed.
        EXPECT_EQ(step(), (Seen{key("KeyDown", qv::KeyCode::Return)}));
        up(Keyboard::Enter);
        EXPECT_EQ(step(), (Seen{key("KeyReleased", qv::KeyCode::Return)}));
    }
    EXPECT_FALSE(qv::GraphicsManager::instance().isFullscreen());
}

TEST_F(Desktop, TheControlsKeysNeverReachTheGame) {
    const fs::path pictures = fs::current_path() / "pictures";
    // The folder has to exist before the key is pressed; a missing one is passed over in favour of
    // the home folder, as the ScreenshotFolder cases show.
    fs::create_directory(pictures);
    ScopedEnv xdg("XDG_PICTURES_DIR", pictures.c_str());
    struct Control {
        Keyboard::Key key;
        const char* logged;  // the first time, then the second
        const char* loggedAgain;
    };
    const Control controlKeys[] = {
        {Keyboard::F11, "Fullscreen on", "Fullscreen off"},
        {Keyboard::F12, "Screenshot saved to", "Screenshot saved to"},
        {Keyboard::M, "Sound off", "Sound on"},
    };
    for (const Control& c : controlKeys) {
        SCOPED_TRACE("SFML key " + std::to_string(c.key));
        // Each key is used twice, so the two that switch something end where they began: in the
        // window, with the sound on.
        for (const char* logged : {c.logged, c.loggedAgain}) {
            down(c.key);
            EXPECT_EQ(step(), Seen{});
            // The key is still held in this frame; a KeyDown that slipped through would show here.
            EXPECT_EQ(step(), Seen{});
            up(c.key);
            EXPECT_EQ(step(), Seen{});
            const std::vector<std::string> messages = logMessages();
            ASSERT_FALSE(messages.empty());
            // rfind from position 0 asks whether the message starts with the text; a screenshot's
            // message goes on with its path.
            EXPECT_EQ(messages.back().rfind(logged, 0), 0u) << messages.back();
        }
    }
    // Held without a press seen (held when the game started): still not the game's.
    input.setHeld(Keyboard::M, true);
    // No event was queued, so filtering events alone would not be enough: the held state has to be
    // filtered as well.
    input.setHeld(Keyboard::F11, true);
    EXPECT_EQ(step(), Seen{});
}

TEST_F(Desktop, LosingTheFocusReleasesTheHeldKeysAndIsHeardOnlyWithTheFocusPause) {
    int focusLosses = 0;
    // Writes into the same list as the keyboard listener, so the list also shows which came first,
    // the key's release or the loss of focus.
    qvtest::listenFor(qv::FOCUS_EVENT, [this, &focusLosses](const qv::Event& event) {
        if (!static_cast<const qv::EventFocus&>(event).isGained()) {
            ++focusLosses;
            heard.push_back("focus lost");
        }
    });
    // The setting decides only whether the game is told of the loss. The held keys are released
    // either way.
    for (const bool focusPause : {true, false}) {
        SCOPED_TRACE(focusPause ? "focus pause on" : "focus pause off");
        controls.setFocusPause(focusPause);
        focusLosses = 0;
        down(Keyboard::D);
        EXPECT_EQ(step(), (Seen{key("KeyPressed", qv::KeyCode::D), key("KeyDown", qv::KeyCode::D)}));
        sf::Event lost{};
        lost.type = sf::Event::LostFocus;
        input.queue(lost);
        // The keys go up first, as if let go before the player looked away.
        Seen released{key("KeyReleased", qv::KeyCode::D)};
        if (focusPause) {
            released.push_back("focus lost");
        }
        // With the pause on, the release of D and then the loss; with it off, the release alone.
        EXPECT_EQ(step(), released);
        EXPECT_EQ(focusLosses, focusPause ? 1 : 0);
        // Still held when the focus is back: not down until pressed again.
        sf::Event gained{};
        gained.type = sf::Event::GainedFocus;
        input.queue(gained);
        // D is still marked as held, so it would come back as a KeyDown here if the controls did
        // not hide it.
        EXPECT_EQ(step(), Seen{});
        up(Keyboard::D);
        EXPECT_EQ(step(), Seen{}) << "its real release was told already";
    }
}

TEST_F(Desktop, AGameMayKeepEachDesktopKeyForItself) {
    struct Case {
        const char* name;
        // A pointer to the setter lets one loop turn each of the three keys off and on again.
        void (qv::DesktopControls::*turn)(bool);
        Keyboard::Key key;
        qv::KeyCode code;
    };
    const Case cases[] = {
        {"fullscreen", &qv::DesktopControls::setFullscreenKeys, Keyboard::F11, qv::KeyCode::F11},
        {"screenshot", &qv::DesktopControls::setScreenshotKey, Keyboard::F12, qv::KeyCode::F12},
        {"mute", &qv::DesktopControls::setMuteKey, Keyboard::M, qv::KeyCode::M},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        (controls.*c.turn)(false);
        // With its control off, the key is an ordinary one: press, KeyDown and release all reach
        // the game.
        down(c.key);
        EXPECT_EQ(step(), (Seen{key("KeyPressed", c.code), key("KeyDown", c.code)}));
        up(c.key);
        EXPECT_EQ(step(), (Seen{key("KeyReleased", c.code)}));
        (controls.*c.turn)(true);
        down(c.key);
        EXPECT_EQ(step(), Seen{}) << "on again, the key is the controls'";
        up(c.key);
        step();
        // Fullscreen and mute were switched once and need a second press to go back; a screenshot
        // leaves nothing to undo.
        if (c.key != Keyboard::F12) {
            // The switch went on: back to the window, the sound on.
            down(c.key);
            step();
            up(c.key);
            step();
        }
    }
    // Alt+Enter, with the fullscreen keys off, is the game's Enter.
    controls.setFullscreenKeys(false);
    // Only the event's Alt flag is set and Left Alt is not held, so the list contains nothing but
    // Enter.
    down(Keyboard::Enter, true);
    EXPECT_EQ(step(), (Seen{key("KeyPressed", qv::KeyCode::Return), key("KeyDown", qv::KeyCode::Return)}));
    up(Keyboard::Enter);
    step();
    EXPECT_FALSE(qv::GraphicsManager::instance().isFullscreen());
    EXPECT_FALSE(qv::AudioDevice::isMuted());
    // One line each, all from the presses made while the keys were on; a press made while they
    // were off would raise a count.
    EXPECT_EQ(logCount("Fullscreen on"), 1);
    EXPECT_EQ(logCount("Sound off"), 1);
    EXPECT_EQ(logCount("Sound on"), 1);
}

TEST_F(Desktop, TheListenerHearsEachSwitchOfTheFullscreenAndTheSoundNotAScreenshot) {
    int changes = 0;
    controls.setChangeListener([&changes] { ++changes; });
    struct Case {
        Keyboard::Key key;
        bool alt;
        int changes;
    };
    // The rows run on from each other: fullscreen on, then off, then sound off, then on. Every
    // switch counts, in either direction.
    const Case cases[] = {{Keyboard::F11, false, 1}, {Keyboard::Enter, true, 1}, {Keyboard::M, false, 1},
                          {Keyboard::M, false, 1}, {Keyboard::F12, false, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("SFML key " + std::to_string(c.key));
        // Counted per row over the press and the release, so a listener called for both would give
        // 2 and fail.
        changes = 0;
        down(c.key, c.alt);
        step();
        up(c.key);
        step();
        EXPECT_EQ(changes, c.changes);
    }
    EXPECT_FALSE(qv::GraphicsManager::instance().isFullscreen());
}

TEST_F(Desktop, F12SavesThePictureOfThatVeryFrameInThePicturesFolder) {
    const fs::path pictures = fs::current_path() / "pictures";
    fs::create_directory(pictures);
    ScopedEnv xdg("XDG_PICTURES_DIR", pictures.c_str());
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    int frameNumber = 0;
    // The frame's number is part of the picture, so a capture taken one frame early or late would
    // differ in its pixels.
    const auto paint = [&] {
        graphics.drawString(qv::Justification::Left, qv::Color::Yellow, qv::Vec2(10, 5),
                            "frame " + std::to_string(frameNumber));
        graphics.drawChar('#', qv::Color::Red, qv::Vec2(79, 29));
    };
    bool askedInItsStep = false;
    // Runs inside each frame: it draws the frame's content and notes whether a capture was already
    // pending while the frame was being drawn.
    qvtest::listenFor(qv::STEP_EVENT, [&](const qv::Event&) {
        paint();
        askedInItsStep = graphics.captureRequested();
    });

    struct Case {
        const char* name;
        bool fullscreen;
        const char* prefix;  // null: the engine's own
    };
    for (const Case& c : {Case{"in the window", false, nullptr}, Case{"fullscreen", true, "ghost-of-tolvak"}}) {
        SCOPED_TRACE(c.name);
        // Starts each round with an empty folder, so that exactly one file is expected in it
        // afterwards.
        fs::remove_all(pictures);
        fs::create_directory(pictures);
        ASSERT_EQ(graphics.setFullscreen(c.fullscreen), 0);
        // The first round leaves the prefix untouched to see the default; the second one's own
        // prefix lasts until TearDown.
        if (c.prefix != nullptr) {
            qv::DesktopControls::setScreenshotPrefix(c.prefix);
        }
        const std::string prefix = qv::DesktopControls::getScreenshotPrefix();
        EXPECT_EQ(prefix, c.prefix != nullptr ? c.prefix : "quorvane");

        // A frame without the key, to show that nothing is pending before F12 is pressed.
        frameNumber = 1;
        step();
        EXPECT_FALSE(askedInItsStep);
        frameNumber = 2;
        down(Keyboard::F12);
        // The name holds the time to the second, and the frame may run across the end of one. The
        // times on both sides of it bound the seconds the name may carry.
        const std::time_t before = std::time(nullptr);
        step();
        const std::time_t after = std::time(nullptr);
        // Asked for in the frame's input pass, answered as it was shown.
        EXPECT_TRUE(askedInItsStep);
        // The request is used up within its frame; left pending, it would save a second picture on
        // the next one.
        EXPECT_FALSE(graphics.captureRequested());
        up(Keyboard::F12);
        // The picture the file must hold: frame 2 drawn again.
        paint();
        const sf::Image expected = graphics.capturePicture();
        graphics.presentFrame();
        // One more frame without a press: the folder must still hold a single file, and that file
        // must show frame 2, not frame 3.
        frameNumber = 3;
        step();

        std::vector<fs::path> saved;
        for (const fs::directory_entry& entry : fs::directory_iterator(pictures)) {
            saved.push_back(entry.path());
        }
        ASSERT_EQ(saved.size(), 1u);
        bool namedForItsTime = false;
        // Tries every second from before to after. If the frame began at :07 and ended at :08,
        // either name is right.
        for (std::time_t t = before; t <= after; ++t) {
            std::tm local{};
            localtime_r(&t, &local);
            namedForItsTime = namedForItsTime || saved[0].filename() == qv::screenshotFileName(prefix, local);
        }
        EXPECT_TRUE(namedForItsTime) << saved[0];
        sf::Image file;
        ASSERT_TRUE(file.loadFromFile(saved[0].string()));
        // The picture without the bars: 1024 x 768 in the window, the
        // letterboxed area fullscreen.
        const sf::IntRect area = graphics.getWindow()->getViewport(graphics.getWindow()->getView());
        EXPECT_EQ(file.getSize(), sf::Vector2u(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height)));
        if (!c.fullscreen) {
            EXPECT_EQ(file.getSize(), sf::Vector2u(1024, 768));
        }
        // Must stop the test on a mismatch: the comparison below reads as many bytes from the
        // expected picture as the file has.
        ASSERT_EQ(file.getSize(), expected.getSize());
        // Four bytes a pixel, as sf::Image keeps red, green, blue and alpha.
        const std::size_t bytes = static_cast<std::size_t>(file.getSize().x) * file.getSize().y * 4;
        EXPECT_TRUE(std::equal(file.getPixelsPtr(), file.getPixelsPtr() + bytes, expected.getPixelsPtr()));
        EXPECT_EQ(logCount("Screenshot saved to " + saved[0].string()), 1);
    }
    graphics.setFullscreen(false);
}

TEST_F(Desktop, AScreenshotThatCannotBeSavedIsLoggedAndTheGameGoesOn) {
    // Nowhere but a working folder that is gone: no one can write there,
    // not even root.
    const fs::path home = fs::current_path();
    const fs::path gone = home / "gone";
    fs::create_directory(gone);
    // With no pictures folder and a home that does not exist, the working folder is the last
    // choice left, and that one is removed below.
    ScopedEnv xdg("XDG_PICTURES_DIR", nullptr);
    ScopedEnv noHome("HOME", (home / "no-such-home").c_str());
    // Entered first and removed second: on Linux a process may stay in a removed folder, but no
    // new file can be made there. The old path was read before, since a removed folder has no path
    // to ask for.
    fs::current_path(gone);
    fs::remove(gone);

    down(Keyboard::F12);
    step();
    up(Keyboard::F12);
    down(Keyboard::W);
    // Kept for later instead of checked here, because the working folder has to be put back before
    // any check can end the test.
    const Seen next = step();
    fs::current_path(home);

    EXPECT_EQ(next, (Seen{key("KeyPressed", qv::KeyCode::W), key("KeyDown", qv::KeyCode::W)}));
    EXPECT_FALSE(qv::GameManager::instance().getGameOver());
    std::vector<std::string> failures;
    for (const std::string& message : logMessages()) {
        if (message.rfind("Screenshot", 0) == 0) {
            failures.push_back(message);
        }
    }
    // One failed picture gives one line: the failure is neither repeated nor tried again in the
    // next frame.
    ASSERT_EQ(failures.size(), 1u);
    // The name has the time in it, so only the text before and after that is compared.
    EXPECT_EQ(failures[0].rfind("Screenshot could not be saved to ./quorvane-", 0), 0u) << failures[0];
    EXPECT_NE(failures[0].find(".png: No such file or directory"), std::string::npos) << failures[0];
}

TEST_F(Desktop, MuteSilencesTheMixWithoutStoppingOrStartingAnything) {
    loadTone("tune");
    loadTone("beep");
    qv::ResourceManager& resources = qv::ResourceManager::instance();
    ASSERT_EQ(resources.loadMusic("tune.wav", "tune"), 0);
    sf::Music& music = resources.findMusic("tune")->getMusic();
    // Looped, so that a slow machine's waits never reach the tune's end.
    music.setLoop(true);
    music.play();
    // Playing music moves on; stopped or paused music stands still. The
    // limit only ends a wait for music that never moves.
    const auto goesOn = [&music] {
        const sf::Time from = music.getPlayingOffset();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            if (music.getPlayingOffset() != from) {
                return true;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    };
    // Checked before the mute, so that standing still later on can be blamed on the mute and not
    // on the machine.
    ASSERT_TRUE(goesOn()) << "the music does not play (is ALSOFT_DRIVERS=null set?)";

    down(Keyboard::M);
    step();
    up(Keyboard::M);
    step();
    // The mute lies in the listener's volume alone: the music's status stays Playing and its
    // position still moves.
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 0.0f);
    EXPECT_EQ(logCount("Sound off"), 1);
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);
    EXPECT_TRUE(goesOn());
    // Loaded but not started yet; the mute must not start it either.
    EXPECT_FALSE(isPlaying("beep"));

    // The game's own stopping and starting go on as ever while muted.
    music.stop();
    EXPECT_EQ(music.getStatus(), sf::Music::Stopped);
    // A sound started under the mute counts as playing though nobody hears it, and it is still
    // playing once the sound is back on.
    qv::playSound("beep");
    EXPECT_TRUE(isPlaying("beep"));
    music.play();

    down(Keyboard::M);
    step();
    up(Keyboard::M);
    step();
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 100.0f);
    EXPECT_EQ(logCount("Sound on"), 1);
    EXPECT_EQ(music.getStatus(), sf::Music::Playing);
    EXPECT_TRUE(goesOn());
    EXPECT_TRUE(isPlaying("beep"));
    music.stop();
}

TEST(ScreenshotName, PrefixThenTheLocalDateAndTime) {
    struct Case {
        int year, month, day, hour, minute, second;
        const char* prefix;
        const char* name;
    };
    // Single digits are padded with zeros: the second row's 1, 2 and 3, 4, 5 become 0102 and
    // 030405. This keeps names of one prefix in order of time when sorted.
    const Case cases[] = {
        {2026, 12, 31, 23, 59, 7, "quorvane", "quorvane-20261231-235907.png"},
        {2027, 1, 2, 3, 4, 5, "ghost-of-tolvak", "ghost-of-tolvak-20270102-030405.png"},
        {1999, 10, 9, 0, 0, 0, "x", "x-19991009-000000.png"},
        {2024, 2, 29, 12, 30, 59, "quorvane", "quorvane-20240229-123059.png"},
    };
    for (const Case& c : cases) {
        std::tm time{};
        // std::tm counts years from 1900 and months from 0, so 2026 and 12 are stored as 126 and
        // 11.
        time.tm_year = c.year - 1900;
        time.tm_mon = c.month - 1;
        time.tm_mday = c.day;
        time.tm_hour = c.hour;
        time.tm_min = c.minute;
        time.tm_sec = c.second;
        EXPECT_EQ(qv::screenshotFileName(c.prefix, time), c.name);
    }
}

TEST(ScreenshotName, ATakenNameGetsTheFirstFreeCounter) {
    struct Case {
        const char* name;
        std::vector<std::string> files;  // already there; "dir:" a folder, "link:" a dangling link
        const char* expected;
    };
    // The counter starts at 2 and the lowest free one wins: with a.png and a-3.png there, the gap
    // a-2.png is taken. Without a.png no counter is used, whatever else is there.
    const Case cases[] = {
        {"nothing there", {}, "a.png"},
        {"taken once", {"a.png"}, "a-2.png"},
        {"taken twice", {"a.png", "a-2.png"}, "a-3.png"},
        {"a gap", {"a.png", "a-3.png"}, "a-2.png"},
        {"only a later one", {"a-2.png"}, "a.png"},
        {"a folder of that name", {"dir:a.png"}, "a-2.png"},
        {"a dangling link", {"link:a.png", "a-2.png"}, "a-3.png"},
    };
    int row = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a folder of its own, names-0, names-1 and so on, so the files of one do
        // not count as taken in the next.
        const fs::path folder = fs::current_path() / ("names-" + std::to_string(row++));
        fs::create_directory(folder);
        for (const std::string& file : c.files) {
            if (file.rfind("dir:", 0) == 0) {
                fs::create_directory(folder / file.substr(4));
            } else if (file.rfind("link:", 0) == 0) {
                // The link's target does not exist. A check that follows links would call the name
                // free, so the link itself has to count as taken.
                fs::create_symlink(folder / "nowhere", folder / file.substr(5));
            } else {
                std::ofstream(folder / file) << "taken";
            }
        }
        EXPECT_EQ(qv::unusedScreenshotPath(folder, "a.png"), folder / c.expected);
    }
}

TEST(ScreenshotFolder, PicturesFolderFromTheEnvironmentElseHomeElseWorking) {
    const fs::path root = fs::current_path() / "folders";
    fs::create_directories(root / "xdg");
    fs::create_directories(root / "home" / "Pictures");
    fs::create_directories(root / "bare-home");
    fs::create_directories(root / "odd-home");
    // Here "Pictures" exists but is a plain file: being there is not enough, it has to be a
    // folder.
    std::ofstream(root / "odd-home" / "Pictures") << "a file";
    std::ofstream(root / "a-file") << "a file";
    // Never created: as the last choice the working folder is handed back as given, without a
    // check that it exists.
    const fs::path working = root / "work";
    // The strings need names of their own, because the cases keep only pointers into them.
    const std::string xdg = (root / "xdg").string();
    const std::string missing = (root / "missing").string();
    const std::string file = (root / "a-file").string();
    const std::string home = (root / "home").string();
    const std::string bare = (root / "bare-home").string();
    const std::string odd = (root / "odd-home").string();

    struct Case {
        const char* name;
        const char* xdgPictures;  // null: not set
        const char* home;
        fs::path expected;
    };
    // The order is the XDG folder, then "Pictures" in the home folder, then the working folder. A
    // choice that is missing or is not a folder is passed over without an error.
    const Case cases[] = {
        {"XDG folder", xdg.c_str(), home.c_str(), root / "xdg"},
        {"XDG folder, no HOME", xdg.c_str(), nullptr, root / "xdg"},
        {"XDG folder missing", missing.c_str(), home.c_str(), root / "home" / "Pictures"},
        {"XDG set empty", "", home.c_str(), root / "home" / "Pictures"},
        {"XDG a file", file.c_str(), home.c_str(), root / "home" / "Pictures"},
        {"no XDG", nullptr, home.c_str(), root / "home" / "Pictures"},
        {"no XDG, home without Pictures", nullptr, bare.c_str(), working},
        {"no XDG, home's Pictures a file", nullptr, odd.c_str(), working},
        {"XDG missing, no HOME", missing.c_str(), nullptr, working},
        {"neither", nullptr, nullptr, working},
        {"HOME set empty", nullptr, "", working},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(qv::screenshotFolder(c.xdgPictures, c.home, working), c.expected) << c.name;
    }
}

// The log alone, in the test's own folder.
class ScreenshotSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(qv::LogManager::instance().start(), 0);
        // lastLogMessage() reads the log file while the log is still open, so each line has to be
        // written out at once.
        qv::LogManager::instance().setFlushEachLine(true);
        picture.create(4, 3, sf::Color(10, 200, 30));
        // One odd pixel away from the middle of a 4 x 3 picture: a mirrored or flipped copy would
        // have it elsewhere.
        picture.setPixel(1, 2, sf::Color::Red);
    }
    void TearDown() override { qv::LogManager::instance().stop(); }

    std::string lastLogMessage() const {
        std::ifstream file(qv::LOG_FILE_NAME);
        std::string line, last;
        while (std::getline(file, line)) {
            last = line;
        }
        // Lines are "hh:mm:ss: message".
        return last.size() >= 10 ? last.substr(10) : last;
    }

    sf::Image picture;
};

TEST_F(ScreenshotSave, SavedAsPngAndLogged) {
    const fs::path path = fs::current_path() / "shot.png";
    ASSERT_TRUE(qv::saveScreenshot(picture, path));
    EXPECT_EQ(lastLogMessage(), "Screenshot saved to " + path.string());
    sf::Image read;
    ASSERT_TRUE(read.loadFromFile(path.string()));
    ASSERT_EQ(read.getSize(), sf::Vector2u(4, 3));
    EXPECT_EQ(read.getPixel(1, 2), sf::Color::Red);
    EXPECT_EQ(read.getPixel(3, 0), sf::Color(10, 200, 30));
}

// The encoder's every kind of run: long black, repeats near and far (rows
// of the same cells), and noise that repeats nothing.
TEST_F(ScreenshotSave, AWholeWindowReadsBackPixelForPixel) {
    sf::Image screen;
    screen.create(1024, 768, sf::Color::Black);
    // A fixed start gives the same noise on each run, so a failure can be repeated.
    unsigned seed = 1;
    for (unsigned y = 0; y < 768; ++y) {
        for (unsigned x = 0; x < 1024; ++x) {
            // Cells of 12 x 24 pixels, every third one painted: at y = 100 the cell row is 4, so
            // cell column 2 is painted (2 + 4 = 6) and column 0 is not. The colour depends on x
            // within the cell only, so the pixel rows repeat; its blue reaches at most 11 * 20 =
            // 220 and fits a byte.
            if (y >= 100 && y < 200 && (x / 12 + y / 24) % 3 == 0) {
                screen.setPixel(x, y, sf::Color(255, 255, (x % 12) * 20));
            } else if (y >= 600 && x < 300) {
                // Unsigned arithmetic wraps around by definition, so the overflow here is
                // intended. Each colour channel keeps the low eight bits of its shifted value.
                seed = seed * 1103515245u + 12345u;
                screen.setPixel(x, y, sf::Color(seed >> 24, seed >> 16, seed >> 8));
            }
        }
    }
    const fs::path path = fs::current_path() / "window.png";
    ASSERT_TRUE(qv::saveScreenshot(screen, path));
    sf::Image read;
    ASSERT_TRUE(read.loadFromFile(path.string()));
    ASSERT_EQ(read.getSize(), screen.getSize());
    EXPECT_TRUE(std::equal(read.getPixelsPtr(), read.getPixelsPtr() + 1024 * 768 * 4, screen.getPixelsPtr()));
    // Mostly black, as a screen of cells is: far less than its raw pixels.
    EXPECT_LT(fs::file_size(path), 1024u * 768 * 3 / 4);
}

// Without a log the player still hears why F12 did nothing.
TEST(ScreenshotSaveWithoutALog, AFailureIsToldOnStderr) {
    // The log has to be stopped for the message to go to stderr; it is the same sentence the log
    // would get, with a newline added.
    qv::LogManager::instance().stop();
    const fs::path path = fs::current_path() / "missing" / "shot.png";
    sf::Image picture;
    picture.create(2, 2, sf::Color::Red);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(qv::saveScreenshot(picture, path));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "Screenshot could not be saved to " + path.string() + ": No such file or directory\n");
}

TEST_F(ScreenshotSave, FailuresAreLoggedWithTheirReasonAndLeaveNothingBehind) {
    const fs::path here = fs::current_path();
    std::ofstream(here / "a-file") << "a file";
    // Holds text that no picture would contain, so the end of the test can tell whether it was
    // overwritten.
    std::ofstream(here / "there.png") << "an older picture";
    fs::create_directory(here / "read-only");
    // Reading and entering are allowed, writing is not, so making a file in it fails with
    // "Permission denied".
    fs::permissions(here / "read-only", fs::perms::owner_read | fs::perms::owner_exec);
    struct Case {
        const char* name;
        fs::path path;
        bool empty;
        const char* reason;
    };
    // All but the last reason are the system's own error texts. A name that is already taken is
    // refused and not replaced, even though unusedScreenshotPath() looks for a free one first: a
    // file may appear between that look and the save.
    const Case cases[] = {
        {"folder missing", here / "missing" / "shot.png", false, "No such file or directory"},
        {"a file for a folder", here / "a-file" / "shot.png", false, "Not a directory"},
        {"folder not writable", here / "read-only" / "shot.png", false, "Permission denied"},
        {"name taken meanwhile", here / "there.png", false, "File exists"},
        {"nothing to save", here / "empty.png", true, "the picture is empty"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (std::string(c.name) == "folder not writable" && geteuid() == 0) {
            // Permissions do not stop root.
            continue;
        }
        // Noted beforehand because "there.png" must still exist afterwards, while the other paths
        // must not come into being.
        const bool existed = fs::exists(c.path);
        EXPECT_FALSE(qv::saveScreenshot(c.empty ? sf::Image() : picture, c.path));
        EXPECT_EQ(lastLogMessage(), "Screenshot could not be saved to " + c.path.string() + ": " + c.reason);
        EXPECT_EQ(fs::exists(c.path), existed);
    }
    // The disk filling while it is written: nothing of it stays, and the
    // reason is the failing write's.
    {
        sf::Image noise;
        // Noise hardly compresses: 64 x 64 pixels of three bytes are 12,288 bytes, far over the
        // limit of 2000, so the write fails partway. A plain picture could fit and would show
        // nothing.
        noise.create(64, 64);
        unsigned seed = 7;
        for (unsigned y = 0; y < 64; ++y) {
            for (unsigned x = 0; x < 64; ++x) {
                seed = seed * 1103515245u + 12345u;
                noise.setPixel(x, y, sf::Color(seed >> 24, seed >> 16, seed >> 8));
            }
        }
        const fs::path cut = here / "cut.png";
        const qvtest::FileSizeLimit limit(2000);
        EXPECT_FALSE(qv::saveScreenshot(noise, cut));
        EXPECT_EQ(lastLogMessage(), "Screenshot could not be saved to " + cut.string() + ": File too large");
        // Part of the file had been written by then, so the failed save has to remove what it
        // began.
        EXPECT_FALSE(fs::exists(cut));
    }
    std::ifstream older(here / "there.png");
    std::string text;
    std::getline(older, text);
    EXPECT_EQ(text, "an older picture");
    fs::permissions(here / "read-only", fs::perms::owner_all);
}

}  // namespace
