#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include <SFML/Window.hpp>

#include <quorvane/GraphicsManager.h>
#include <quorvane/KeyboardSnapshot.h>
#include <quorvane/WindowInputSource.h>
#include "support/FrameHarness.h"
#include "support/PrivateDisplay.h"

// Last: Xlib's macros (None, Bool, Status...) would reach the headers above.
#include <X11/Xlib.h>
#include <X11/keysym.h>

namespace {

using sf::Keyboard;

bool haveXdotool() { return std::system("command -v xdotool >/dev/null 2>&1") == 0; }

void xdotool(const std::string& arguments) {
    ASSERT_EQ(std::system(("xdotool " + arguments + " 2>/dev/null").c_str()), 0) << arguments;
}

std::string keyName(int key) { return "SFML key " + std::to_string(key); }

// Every SFML key the snapshot calls held, checked against SFML's own answer
// for each key of the enum.
std::vector<int> heldAgreeingWithSfml(const qv::KeyboardSnapshot& snapshot) {
    std::vector<int> held;
    for (int number = Keyboard::Unknown; number < Keyboard::KeyCount; ++number) {
        const auto key = static_cast<Keyboard::Key>(number);
        const bool ours = snapshot.isKeyPressed(key);
        EXPECT_EQ(ours, Keyboard::isKeyPressed(key)) << keyName(number);
        if (ours) {
            held.push_back(number);
        }
    }
    return held;
}

// The connection is opened at the first read of the process, here with no
// display to open.
TEST(KeyboardSnapshotWithoutDisplay, ReadsNothing) {
    const char* value = std::getenv("DISPLAY");
    const std::string saved = value != nullptr ? value : "";
    unsetenv("DISPLAY");
    qv::KeyboardSnapshot snapshot;
    EXPECT_FALSE(snapshot.read());
    EXPECT_FALSE(snapshot.read());
    if (!saved.empty()) {
        setenv("DISPLAY", saved.c_str(), 1);
    }
}

// Keys pressed with xdotool (XTEST) on an X server of the test's own, read
// by a snapshot and by SFML key by key.
class RealKeyboardSnapshot : public ::testing::Test {
protected:
    void SetUp() override {
        if (!haveXdotool()) {
            GTEST_SKIP() << "xdotool is not installed";
        }
        // The server ends with its last client: a connection of the test's
        // own keeps it up between the xdotool calls.
        x = XOpenDisplay(nullptr);
        ASSERT_NE(x, nullptr);
    }
    void TearDown() override {
        if (x != nullptr) {
            XCloseDisplay(x);
        }
    }

    qvtest::PrivateDisplay display;
    Display* x = nullptr;
    qv::KeyboardSnapshot snapshot;
};

// One case for each key of the enum that the server's keyboard has, and a
// few that are no key of the enum.
struct HeldCase {
    std::string keysym;  // as xdotool names it
    std::vector<int> held;
};

std::vector<HeldCase> heldCases() {
    std::vector<HeldCase> cases;
    for (int i = 0; i < 26; ++i) {
        cases.push_back({std::string(1, static_cast<char>('a' + i)), {Keyboard::A + i}});
    }
    for (int i = 0; i < 10; ++i) {
        cases.push_back({std::to_string(i), {Keyboard::Num0 + i}});
    }
    for (int i = 0; i < 12; ++i) {
        cases.push_back({"F" + std::to_string(i + 1), {Keyboard::F1 + i}});
    }
    // The keypad as it reads with Num Lock off, 0 to 9.
    const char* keypad[] = {"KP_Insert", "KP_End",   "KP_Down", "KP_Next", "KP_Left",
                            "KP_Begin",  "KP_Right", "KP_Home", "KP_Up",   "KP_Prior"};
    for (int i = 0; i < 10; ++i) {
        cases.push_back({keypad[i], {Keyboard::Numpad0 + i}});
    }
    const std::vector<HeldCase> others = {
        {"Escape", {Keyboard::Escape}},
        {"Control_L", {Keyboard::LControl}},
        {"Shift_L", {Keyboard::LShift}},
        {"Alt_L", {Keyboard::LAlt}},
        {"Super_L", {Keyboard::LSystem}},
        // xdotool holds the left modifier along with a right one.
        {"Control_R", {Keyboard::LControl, Keyboard::RControl}},
        {"Shift_R", {Keyboard::LShift, Keyboard::RShift}},
        {"Alt_R", {Keyboard::LAlt, Keyboard::RAlt}},
        {"Super_R", {Keyboard::LSystem, Keyboard::RSystem}},
        {"Menu", {Keyboard::Menu}},
        {"bracketleft", {Keyboard::LBracket}},
        {"bracketright", {Keyboard::RBracket}},
        {"semicolon", {Keyboard::Semicolon}},
        {"comma", {Keyboard::Comma}},
        {"period", {Keyboard::Period}},
        {"apostrophe", {Keyboard::Quote}},
        {"slash", {Keyboard::Slash}},
        {"backslash", {Keyboard::Backslash}},
        {"grave", {Keyboard::Tilde}},
        {"equal", {Keyboard::Equal}},
        {"minus", {Keyboard::Hyphen}},
        {"space", {Keyboard::Space}},
        {"Return", {Keyboard::Enter}},
        {"BackSpace", {Keyboard::Backspace}},
        {"Tab", {Keyboard::Tab}},
        {"Prior", {Keyboard::PageUp}},
        {"Next", {Keyboard::PageDown}},
        {"End", {Keyboard::End}},
        {"Home", {Keyboard::Home}},
        {"Insert", {Keyboard::Insert}},
        {"Delete", {Keyboard::Delete}},
        {"KP_Add", {Keyboard::Add}},
        {"KP_Subtract", {Keyboard::Subtract}},
        {"KP_Multiply", {Keyboard::Multiply}},
        {"KP_Divide", {Keyboard::Divide}},
        {"Left", {Keyboard::Left}},
        {"Right", {Keyboard::Right}},
        {"Up", {Keyboard::Up}},
        {"Down", {Keyboard::Down}},
        {"Pause", {Keyboard::Pause}},
        // Not Enter to SFML, nor any other key.
        {"KP_Enter", {}},
        // Not on the keyboard: xdotool maps it to a spare key for the press
        // and back at once, so the key held has no keysym by the read.
        {"F13", {}},
    };
    cases.insert(cases.end(), others.begin(), others.end());
    return cases;
}

TEST_F(RealKeyboardSnapshot, EachKeyHeldReadsAsSfmlReadsIt) {
    const std::vector<HeldCase> cases = heldCases();
    // Every key of the enum is held in some case, but F13 to F15: the
    // server's keyboard has none of them.
    std::vector<bool> covered(Keyboard::KeyCount, false);
    for (const HeldCase& c : cases) {
        for (int key : c.held) {
            covered[key] = true;
        }
    }
    for (int number = 0; number < Keyboard::KeyCount; ++number) {
        EXPECT_EQ(covered[number], number < Keyboard::F13 || number > Keyboard::F15) << keyName(number);
    }

    // Each key is let go as the next is pressed.
    std::string previous;
    for (const HeldCase& c : cases) {
        SCOPED_TRACE(c.keysym);
        xdotool((previous.empty() ? "" : "keyup " + previous + " ") + "keydown " + c.keysym);
        previous = c.keysym;
        ASSERT_TRUE(snapshot.read());
        EXPECT_EQ(heldAgreeingWithSfml(snapshot), c.held);
    }
    xdotool("keyup " + previous);
    ASSERT_TRUE(snapshot.read());
    EXPECT_EQ(heldAgreeingWithSfml(snapshot), std::vector<int>{});
}

TEST_F(RealKeyboardSnapshot, AnswersFromTheLastReadUntilTheNext) {
    ASSERT_TRUE(snapshot.read());
    xdotool("keydown w");
    EXPECT_TRUE(Keyboard::isKeyPressed(Keyboard::W));
    EXPECT_FALSE(snapshot.isKeyPressed(Keyboard::W));
    ASSERT_TRUE(snapshot.read());
    EXPECT_TRUE(snapshot.isKeyPressed(Keyboard::W));

    xdotool("keyup w");
    EXPECT_FALSE(Keyboard::isKeyPressed(Keyboard::W));
    EXPECT_TRUE(snapshot.isKeyPressed(Keyboard::W));
    ASSERT_TRUE(snapshot.read());
    EXPECT_FALSE(snapshot.isKeyPressed(Keyboard::W));
}

TEST_F(RealKeyboardSnapshot, ButtonsAndPointerReadAsSfmlReadsThem) {
    struct Case {
        int xButton;
        sf::Mouse::Button button;  // ButtonCount: none that SFML reads held
    };
    const Case cases[] = {
        {1, sf::Mouse::Left},
        {2, sf::Mouse::Middle},
        {3, sf::Mouse::Right},
        {8, sf::Mouse::ButtonCount},
        {9, sf::Mouse::ButtonCount},
    };
    xdotool("mousemove 321 654");
    for (const Case& c : cases) {
        SCOPED_TRACE("X button " + std::to_string(c.xButton));
        xdotool("mousedown " + std::to_string(c.xButton));
        ASSERT_TRUE(snapshot.read());
        for (int number = 0; number < sf::Mouse::ButtonCount; ++number) {
            const auto button = static_cast<sf::Mouse::Button>(number);
            EXPECT_EQ(snapshot.isButtonPressed(button), sf::Mouse::isButtonPressed(button)) << "button " << number;
            EXPECT_EQ(snapshot.isButtonPressed(button), button == c.button) << "button " << number;
        }
        EXPECT_EQ(snapshot.mousePosition(), sf::Vector2i(321, 654));
        EXPECT_EQ(snapshot.mousePosition(), sf::Mouse::getPosition());
        xdotool("mouseup " + std::to_string(c.xButton));
        ASSERT_TRUE(snapshot.read());
        EXPECT_FALSE(snapshot.isButtonPressed(c.button == sf::Mouse::ButtonCount ? sf::Mouse::Left : c.button));
    }

    // The position is the one at the read too.
    xdotool("mousemove 10 20");
    EXPECT_EQ(snapshot.mousePosition(), sf::Vector2i(321, 654));
    ASSERT_TRUE(snapshot.read());
    EXPECT_EQ(snapshot.mousePosition(), sf::Vector2i(10, 20));
}

// A key the keyboard gains after the first read: the snapshot must follow
// the new mapping as SFML does.
TEST_F(RealKeyboardSnapshot, FollowsAChangeOfTheKeyboardMapping) {
    ASSERT_TRUE(snapshot.read());
    ASSERT_FALSE(snapshot.isKeyPressed(Keyboard::F15));

    int low = 0;
    int high = 0;
    XDisplayKeycodes(x, &low, &high);
    int perKeycode = 0;
    KeySym* map = XGetKeyboardMapping(x, static_cast<KeyCode>(low), high - low + 1, &perKeycode);
    ASSERT_NE(map, nullptr);
    // The highest keycode with no keysym at all.
    int spare = 0;
    for (int keycode = high; keycode > low && spare == 0; --keycode) {
        bool empty = true;
        for (int column = 0; column < perKeycode; ++column) {
            empty = empty && map[(keycode - low) * perKeycode + column] == NoSymbol;
        }
        spare = empty ? keycode : 0;
    }
    XFree(map);
    ASSERT_NE(spare, 0);
    const auto remap = [this, spare](KeySym keysym) {
        XChangeKeyboardMapping(x, spare, 1, &keysym, 1);
        XSync(x, False);
    };
    remap(XK_F15);

    xdotool("keydown F15");
    ASSERT_TRUE(snapshot.read());
    EXPECT_TRUE(Keyboard::isKeyPressed(Keyboard::F15));
    EXPECT_TRUE(snapshot.isKeyPressed(Keyboard::F15));

    // Still held, but no longer F15.
    remap(NoSymbol);
    ASSERT_TRUE(snapshot.read());
    EXPECT_FALSE(Keyboard::isKeyPressed(Keyboard::F15));
    EXPECT_FALSE(snapshot.isKeyPressed(Keyboard::F15));

    remap(XK_F15);
    xdotool("keyup F15");
    remap(NoSymbol);
}

// The window's source: held keys and buttons count from one pass's reading,
// and only while the window has the focus.
class RealKeyboardWindowSource : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        if (!haveXdotool()) {
            GTEST_SKIP() << "xdotool is not installed";
        }
        FrameHarness::SetUp();
    }

    // Takes the events waiting, as the input pass does, up to the reading
    // of the held keys.
    void pass() {
        sf::Event event{};
        while (source.pollEvent(event)) {
        }
    }
    static std::string id(const sf::Window& window) { return std::to_string(window.getSystemHandle()); }

    // Built before the harness opens its window, gone after it closes it.
    qvtest::PrivateDisplay display;
    qv::WindowInputSource source;
};

TEST_F(RealKeyboardWindowSource, HeldKeysAndButtonsChangeOnlyAtAPass) {
    xdotool("windowfocus --sync " + id(*qv::GraphicsManager::instance().getWindow()));
    xdotool("mousemove 40 50");
    pass();
    ASSERT_FALSE(source.isKeyPressed(Keyboard::W));

    for (const bool down : {true, false}) {
        SCOPED_TRACE(down ? "pressed" : "let go");
        xdotool(down ? "keydown w mousedown 3" : "keyup w mouseup 3");
        // Still the last pass's reading.
        EXPECT_EQ(source.isKeyPressed(Keyboard::W), !down);
        EXPECT_EQ(source.isButtonPressed(sf::Mouse::Right), !down);
        pass();
        EXPECT_EQ(source.isKeyPressed(Keyboard::W), down);
        EXPECT_EQ(source.isButtonPressed(sf::Mouse::Right), down);
        EXPECT_FALSE(source.isButtonPressed(sf::Mouse::Left));
        EXPECT_EQ(source.mousePosition(), sf::Vector2i(40, 50));
    }
}

TEST_F(RealKeyboardWindowSource, NothingIsHeldWithoutTheFocus) {
    sf::Window other(sf::VideoMode(200, 100), "Another Program");
    xdotool("windowfocus --sync " + id(other));
    xdotool("keydown w");
    xdotool("mousedown 1");
    pass();
    EXPECT_TRUE(Keyboard::isKeyPressed(Keyboard::W));
    EXPECT_FALSE(source.isKeyPressed(Keyboard::W));
    EXPECT_TRUE(sf::Mouse::isButtonPressed(sf::Mouse::Left));
    EXPECT_FALSE(source.isButtonPressed(sf::Mouse::Left));

    // The focus back, with the key and the button still down.
    xdotool("windowfocus --sync " + id(*qv::GraphicsManager::instance().getWindow()));
    pass();
    EXPECT_TRUE(source.isKeyPressed(Keyboard::W));
    EXPECT_TRUE(source.isButtonPressed(sf::Mouse::Left));
    xdotool("keyup w");
    xdotool("mouseup 1");
}

}  // namespace
