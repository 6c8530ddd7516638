/*
 * Checks how the engine turns SFML keyboard, mouse and window input into its own events, from the
 * static key and button mappings up to a real window. Most tests queue raw events and held states
 * in a scripted input, run one pass over it, and compare the exact ordered list of strings that a
 * listening object recorded. Two further fixtures build on the frame harness: one maps pointer
 * positions in a resized window, the other types real keys through xdotool. The engine managers
 * are singletons shared by the whole process, so a fixture has to put back the state that the next
 * test starts from.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventFocus.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/EventMouse.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputManager.h>
#include <quorvane/WorldManager.h>
#include "support/FrameHarness.h"
#include "support/PrivateDisplay.h"
#include "support/RecordingObject.h"
#include "support/ScriptedInput.h"

namespace {

using qv::KeyCode;
using sf::Keyboard;

// The returned text is half of the strings that the tests compare, so it must match the action
// names that they pass to key() letter for letter.
const char* keyboardActionName(qv::KeyboardAction action) {
    switch (action) {
        case qv::KeyboardAction::KeyPressed:
            return "KeyPressed";
        case qv::KeyboardAction::KeyReleased:
            return "KeyReleased";
        case qv::KeyboardAction::KeyDown:
            return "KeyDown";
        default:
            return "UndefinedKeyboardAction";
    }
}

// Spelled exactly as the tests pass it to mouse(). An action outside the three cases gets a name
// of its own, so it shows up in a failed comparison.
const char* mouseActionName(qv::MouseAction action) {
    switch (action) {
        case qv::MouseAction::Clicked:
            return "Clicked";
        case qv::MouseAction::ButtonDown:
            return "ButtonDown";
        case qv::MouseAction::Moved:
            return "Moved";
        default:
            return "UndefinedMouseAction";
    }
}

// "KeyPressed 31" or "Clicked 1 (10,20)": what an object was told, in order.
std::string describe(const qv::Event& event) {
    // The type string decides which downcast is valid, so it has to be tested before the event is
    // read as a keyboard, mouse or focus event.
    if (event.getType() == qv::KEYBOARD_EVENT) {
        const auto& key = static_cast<const qv::EventKeyboard&>(event);
        return std::string(keyboardActionName(key.getKeyboardAction())) + " " +
               std::to_string(static_cast<int>(key.getKey()));
    }
    if (event.getType() == qv::MOUSE_EVENT) {
        const auto& mouse = static_cast<const qv::EventMouse&>(event);
        // The position is printed by std::to_string, just as mouse() prints the expected one, so
        // the two texts agree only if the coordinates are exactly equal.
        const qv::Vec2 at = mouse.getMousePosition();
        return std::string(mouseActionName(mouse.getMouseAction())) + " " +
               std::to_string(static_cast<int>(mouse.getMouseButton())) + " (" + std::to_string(at.getX()) + "," +
               std::to_string(at.getY()) + ")";
    }
    if (event.getType() == qv::FOCUS_EVENT) {
        return static_cast<const qv::EventFocus&>(event).isGained() ? "focus gained" : "focus lost";
    }
    // An event of another kind is recorded under its type name. It therefore breaks an exact
    // comparison instead of passing unnoticed.
    return event.getType();
}

// Builds the expected text for a keyboard event in the format of describe(). For example,
// "KeyDown" with KeyCode::W gives "KeyDown 53", because the table puts A at 31 and W 22 letters
// later.
std::string key(const char* action, KeyCode code) {
    return std::string(action) + " " + std::to_string(static_cast<int>(code));
}

// The expected counterpart of the mouse branch in describe(). The coordinates are floats, so
// std::to_string writes six decimals: 5 becomes "5.000000". Changing the format here means
// changing it there too.
std::string mouse(const char* action, qv::MouseButton button, float x, float y) {
    return std::string(action) + " " + std::to_string(static_cast<int>(button)) + " (" + std::to_string(x) + "," +
           std::to_string(y) + ")";
}

using Seen = std::vector<std::string>;

// The engine's key table: SFML key, its number, and the code it becomes.
struct KeyRow {
    Keyboard::Key sfml;
    // Written out as a plain number so that a change in SFML's own numbering is caught separately
    // from a mistake in the engine's mapping.
    int sfmlNumber;
    int code;
};

// Builds the 67 rows: 20 written out, 12 function keys, 26 letters and 9 digits. Together the
// codes cover 0 to 66 without a gap, which the tests looping over codes below 67 depend on.
std::vector<KeyRow> keyTable() {
    std::vector<KeyRow> rows = {
        {Keyboard::Space, 57, 0},     {Keyboard::Enter, 58, 1},     {Keyboard::Escape, 36, 2},
        {Keyboard::Tab, 60, 3},       {Keyboard::Left, 71, 4},      {Keyboard::Right, 72, 5},
        {Keyboard::Up, 73, 6},        {Keyboard::Down, 74, 7},      {Keyboard::Pause, 100, 8},
        {Keyboard::Subtract, 68, 9},  {Keyboard::Add, 67, 10},      {Keyboard::Tilde, 54, 11},
        {Keyboard::Period, 50, 12},   {Keyboard::Comma, 49, 13},    {Keyboard::Slash, 52, 14},
        {Keyboard::LControl, 37, 15}, {Keyboard::RControl, 41, 16}, {Keyboard::LShift, 38, 17},
        {Keyboard::RShift, 42, 18},   {Keyboard::Num0, 26, 66},
    };
    // Relies on SFML numbering F1 to F12 consecutively. With i = 11 the row is F12, number 96,
    // code 30, directly before the code of A.
    for (int i = 0; i < 12; ++i) {
        rows.push_back({static_cast<Keyboard::Key>(Keyboard::F1 + i), 85 + i, 19 + i});
    }
    for (int i = 0; i < 26; ++i) {
        rows.push_back({static_cast<Keyboard::Key>(Keyboard::A + i), i, 31 + i});
    }
    // Only 1 to 9 run in step on both sides. SFML places 0 before 1 (26 against 27), while the
    // engine's code for 0 comes after 9 (66 against 65), so Num0 has its own row above.
    for (int i = 0; i < 9; ++i) {
        rows.push_back({static_cast<Keyboard::Key>(Keyboard::Num1 + i), 27 + i, 57 + i});
    }
    return rows;
}

TEST(InputKeyMapping, EveryKeyOfTheTableMapsBothWays) {
    const std::vector<KeyRow> rows = keyTable();
    // Guards the loop below: a table that lost rows would otherwise still pass, with fewer keys
    // checked.
    ASSERT_EQ(rows.size(), 67u);
    for (const KeyRow& row : rows) {
        SCOPED_TRACE("code " + std::to_string(row.code));
        EXPECT_EQ(static_cast<int>(row.sfml), row.sfmlNumber);
        EXPECT_EQ(static_cast<int>(qv::InputManager::toKeyCode(row.sfml)), row.code);
        EXPECT_EQ(qv::InputManager::toSfmlKey(static_cast<KeyCode>(row.code)), row.sfml);
    }
    // The two ends of the digit range are repeated as literals, independent of the table, because
    // 0 is the digit whose place differs between the numberings.
    EXPECT_EQ(static_cast<int>(qv::InputManager::toKeyCode(Keyboard::Num1)), 57);
    EXPECT_EQ(static_cast<int>(qv::InputManager::toKeyCode(Keyboard::Num0)), 66);
}

TEST(InputKeyMapping, EveryOtherSfmlKeyIsUndefined) {
    std::vector<bool> listed(Keyboard::KeyCount, false);
    for (const KeyRow& row : keyTable()) {
        listed[row.sfml] = true;
    }
    int undefined = 0;
    // Starts at Keyboard::Unknown, which is -1, so the loop visits KeyCount + 1 numbers. The test
    // for number >= 0 has to come first, since -1 must not index the vector.
    for (int number = Keyboard::Unknown; number < Keyboard::KeyCount; ++number) {
        if (number >= 0 && listed[number]) {
            continue;
        }
        SCOPED_TRACE("SFML key " + std::to_string(number));
        EXPECT_EQ(qv::InputManager::toKeyCode(static_cast<Keyboard::Key>(number)), KeyCode::UndefinedKey);
        ++undefined;
    }
    // Confirms that exactly the 67 table keys were skipped. Duplicate SFML keys in the table would
    // mark fewer entries and make this count too high.
    EXPECT_EQ(undefined, Keyboard::KeyCount + 1 - 67);
    EXPECT_EQ(qv::InputManager::toSfmlKey(KeyCode::UndefinedKey), Keyboard::Unknown);
    // 67 is the first number past the last code, 66, so this checks the upper edge of the reverse
    // mapping.
    EXPECT_EQ(qv::InputManager::toSfmlKey(static_cast<KeyCode>(67)), Keyboard::Unknown);
}

TEST(InputKeyMapping, MouseButtons) {
    EXPECT_EQ(qv::InputManager::toMouseButton(sf::Mouse::Left), qv::MouseButton::Left);
    EXPECT_EQ(qv::InputManager::toMouseButton(sf::Mouse::Right), qv::MouseButton::Right);
    EXPECT_EQ(qv::InputManager::toMouseButton(sf::Mouse::Middle), qv::MouseButton::Middle);
    // The side buttons have no engine counterpart and share one undefined value, so a listener
    // cannot tell them apart.
    EXPECT_EQ(qv::InputManager::toMouseButton(sf::Mouse::XButton1), qv::MouseButton::UndefinedMouseButton);
    EXPECT_EQ(qv::InputManager::toMouseButton(sf::Mouse::XButton2), qv::MouseButton::UndefinedMouseButton);
}

// The input pass over a script, seen by one object in the world (and by a
// second, inactive one that must hear nothing).
class InputPass : public ::testing::Test {
protected:
    void SetUp() override {
        auto* listener = new qvtest::RecordingObject;
        listener->onEvent = [this](const qv::Event& event) { seen.push_back(describe(event)); };
        auto* asleep = new qvtest::RecordingObject;
        // Toggled once to become the inactive object. Its callback records into a separate list
        // that TearDown requires to be empty, whatever the test did.
        qv::WorldManager::instance().toggleActive(asleep);
        asleep->onEvent = [this](const qv::Event& event) { seenAsleep.push_back(describe(event)); };
        // The flag lives in a singleton and TearDown leaves it true, so it must be lowered here
        // for tests that check whether the input itself raised it.
        qv::GameManager::instance().setGameOver(false);
    }
    void TearDown() override {
        EXPECT_TRUE(seenAsleep.empty());
        qv::GameManager::instance().setGameOver(true);
        // The recording objects hold callbacks that capture this fixture, so the world is stopped
        // while the fixture still exists.
        qv::WorldManager::instance().stop();
    }

    // One input pass; returns what it delivered.
    Seen pass() {
        // Cleared first so that the result covers this pass alone. The scripted input is not
        // reset, so held keys and unread events carry over into the next call.
        seen.clear();
        qv::InputManager::instance().pollInput(input);
        return seen;
    }
    // A real key press shows up twice: as a queued event, which yields KeyPressed, and as device
    // state, which yields KeyDown in each pass while held. Tests that need only one of the two
    // call the input directly.
    void press(Keyboard::Key sfml) {
        input.queueKey(sf::Event::KeyPressed, sfml);
        input.setHeld(sfml, true);
    }
    void release(Keyboard::Key sfml) {
        input.queueKey(sf::Event::KeyReleased, sfml);
        input.setHeld(sfml, false);
    }
    void queueMouse(sf::Event::EventType type, sf::Mouse::Button button, int x, int y) {
        // sf::Event holds a union, so the member filled in must be the one that belongs to the
        // type: mouseButton for button events, mouseMove for moves.
        sf::Event event{};
        event.type = type;
        event.mouseButton.button = button;
        event.mouseButton.x = x;
        event.mouseButton.y = y;
        input.queue(event);
    }
    void queueMoved(int x, int y) {
        sf::Event event{};
        event.type = sf::Event::MouseMoved;
        event.mouseMove.x = x;
        event.mouseMove.y = y;
        input.queue(event);
    }

    qvtest::ScriptedInput input;
    Seen seen;
    Seen seenAsleep;
};

TEST_F(InputPass, HeldKeyIsPressedThenDownEachFrameThenReleased) {
    press(Keyboard::W);
    // The pass that delivers the press already reports the key as down, because held keys are
    // polled after the queue is read. The release pass below has no KeyDown for the same reason:
    // the held state is already off.
    EXPECT_EQ(pass(), (Seen{key("KeyPressed", KeyCode::W), key("KeyDown", KeyCode::W)}));
    EXPECT_EQ(pass(), (Seen{key("KeyDown", KeyCode::W)}));
    EXPECT_EQ(pass(), (Seen{key("KeyDown", KeyCode::W)}));
    release(Keyboard::W);
    EXPECT_EQ(pass(), (Seen{key("KeyReleased", KeyCode::W)}));
    EXPECT_EQ(pass(), Seen{});
}

TEST_F(InputPass, KeyTappedBetweenFramesIsNeverDown) {
    // Queued without setHeld, so by the time held keys are polled the key is up again. Both events
    // are still delivered and the tap is not lost.
    input.queueKey(sf::Event::KeyPressed, Keyboard::Space);
    input.queueKey(sf::Event::KeyReleased, Keyboard::Space);
    EXPECT_EQ(pass(), (Seen{key("KeyPressed", KeyCode::Space), key("KeyReleased", KeyCode::Space)}));
}

TEST_F(InputPass, WindowEventsInArrivalOrderThenHeldKeysAscendingThenHeldButtons) {
    // Pressed in descending code order; held keys still come out ascending.
    press(Keyboard::W);
    queueMoved(5, 6);
    press(Keyboard::A);
    queueMouse(sf::Event::MouseButtonPressed, sf::Mouse::Right, 300, 200);
    press(Keyboard::Space);
    // Q was not pressed before, yet its release is delivered: queued events are passed on without
    // being checked against the held state.
    release(Keyboard::Q);
    // Held with no queued press, so Num0 appears only as KeyDown. Its code, 66, puts it last among
    // the held keys, after Space (0), A (31) and W (53).
    input.setHeld(Keyboard::Num0, true);
    // Middle is set before Left, yet the expected list has Left first: the order of held buttons
    // does not follow the order in which they went down.
    input.setHeld(sf::Mouse::Middle, true);
    input.setHeld(sf::Mouse::Left, true);
    input.setMousePosition({640, 512});

    EXPECT_EQ(pass(), (Seen{
                          key("KeyPressed", KeyCode::W),
                          mouse("Moved", qv::MouseButton::UndefinedMouseButton, 5, 6),
                          key("KeyPressed", KeyCode::A),
                          mouse("Clicked", qv::MouseButton::Right, 300, 200),
                          key("KeyPressed", KeyCode::Space),
                          key("KeyReleased", KeyCode::Q),
                          key("KeyDown", KeyCode::Space),
                          key("KeyDown", KeyCode::A),
                          key("KeyDown", KeyCode::W),
                          key("KeyDown", KeyCode::Num0),
                          mouse("ButtonDown", qv::MouseButton::Left, 640, 512),
                          mouse("ButtonDown", qv::MouseButton::Middle, 640, 512),
                      }));
}

TEST_F(InputPass, EveryKeyOfTheTableThroughThePass) {
    const std::vector<KeyRow> rows = keyTable();
    // Pressing in reverse table order separates the two orders under test: the presses must come
    // out reversed, as queued, and the held keys ascending from 0 to 66.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        press(row->sfml);
    }
    Seen expected;
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        expected.push_back(key("KeyPressed", static_cast<KeyCode>(row->code)));
    }
    for (int code = 0; code < 67; ++code) {
        expected.push_back(key("KeyDown", static_cast<KeyCode>(code)));
    }
    EXPECT_EQ(pass(), expected);
}

TEST_F(InputPass, KeysWithoutACodeAreDeliveredUndefinedAndNeverHeld) {
    for (Keyboard::Key sfml : {Keyboard::Backspace, Keyboard::Numpad5, Keyboard::LAlt, Keyboard::F13,
                               Keyboard::Hyphen, Keyboard::Unknown}) {
        SCOPED_TRACE("SFML key " + std::to_string(sfml));
        // Marks the key as held as well, yet no pass reports a KeyDown. Polling goes by engine
        // codes, and these keys have none.
        press(sfml);
        EXPECT_EQ(pass(), (Seen{key("KeyPressed", KeyCode::UndefinedKey)}));
        EXPECT_EQ(pass(), Seen{});
        release(sfml);
        EXPECT_EQ(pass(), (Seen{key("KeyReleased", KeyCode::UndefinedKey)}));
    }
}

TEST_F(InputPass, MouseEventsCarryWindowPixelsAndHeldButtonsDesktopPixels) {
    queueMoved(1023, 767);
    queueMouse(sf::Event::MouseButtonPressed, sf::Mouse::Left, 12, 25);
    queueMouse(sf::Event::MouseButtonPressed, sf::Mouse::Middle, 0, 0);
    queueMouse(sf::Event::MouseButtonPressed, sf::Mouse::XButton1, 40, 50);
    // Coordinates outside the window, even negative ones, are expected to arrive unchanged rather
    // than clamped.
    queueMouse(sf::Event::MouseButtonPressed, sf::Mouse::XButton2, -3, 900);
    // Both side buttons are held but missing from the expected list. They can produce a Clicked
    // event with an undefined button, but no ButtonDown.
    input.setHeld(sf::Mouse::XButton1, true);
    input.setHeld(sf::Mouse::XButton2, true);
    input.setHeld(sf::Mouse::Right, true);
    input.setMousePosition({1250, 1000});
    EXPECT_EQ(pass(), (Seen{
                          mouse("Moved", qv::MouseButton::UndefinedMouseButton, 1023, 767),
                          mouse("Clicked", qv::MouseButton::Left, 12, 25),
                          mouse("Clicked", qv::MouseButton::Middle, 0, 0),
                          mouse("Clicked", qv::MouseButton::UndefinedMouseButton, 40, 50),
                          mouse("Clicked", qv::MouseButton::UndefinedMouseButton, -3, 900),
                          mouse("ButtonDown", qv::MouseButton::Right, 1250, 1000),
                      }));
}

TEST_F(InputPass, OtherWindowEventsAreDrainedAndIgnored) {
    for (sf::Event::EventType type :
         {sf::Event::Resized, sf::Event::TextEntered,
          sf::Event::MouseWheelScrolled, sf::Event::MouseButtonReleased, sf::Event::MouseEntered,
          sf::Event::MouseLeft, sf::Event::JoystickButtonPressed}) {
        sf::Event event{};
        event.type = type;
        input.queue(event);
    }
    EXPECT_EQ(pass(), Seen{});
    // An empty result alone could also mean that the pass stopped early. An empty queue shows that
    // the ignored events were taken off it.
    EXPECT_TRUE(input.empty());
    EXPECT_FALSE(qv::GameManager::instance().getGameOver());
}

TEST_F(InputPass, FocusChangesReachTheWorldInArrivalOrderAmongTheKeys) {
    for (sf::Event::EventType type : {sf::Event::LostFocus, sf::Event::GainedFocus}) {
        sf::Event event{};
        event.type = type;
        input.queue(event);
        // P is queued after each focus change without being held, so the two identical presses
        // mark positions in the sequence and add no KeyDown.
        input.queueKey(sf::Event::KeyPressed, Keyboard::P);
    }
    EXPECT_EQ(pass(), (Seen{"focus lost", key("KeyPressed", KeyCode::P), "focus gained", key("KeyPressed", KeyCode::P)}));
}

TEST_F(InputPass, ClosedEndsTheGameAndThePassAtOnce) {
    press(Keyboard::W);
    input.queueClosed();
    press(Keyboard::A);
    input.setHeld(sf::Mouse::Left, true);

    // W is held and so is the left button, but neither is reported as down: the close event ends
    // the pass before polling starts.
    EXPECT_EQ(pass(), (Seen{key("KeyPressed", KeyCode::W)}));
    EXPECT_TRUE(qv::GameManager::instance().getGameOver());
    // Of the three queued events, the press of W and the close event were consumed. The press of A
    // is the one left.
    EXPECT_EQ(input.pending(), 1u);

    // What was left waits for the next pass.
    EXPECT_EQ(pass(), (Seen{
                          key("KeyPressed", KeyCode::A),
                          key("KeyDown", KeyCode::A),
                          key("KeyDown", KeyCode::W),
                          mouse("ButtonDown", qv::MouseButton::Left, 0, 0),
                      }));
}

TEST_F(InputPass, ClosingTheWindowInTheGameLoopStopsItAfterTheFrame) {
    int steps = 0;
    auto* counter = new qvtest::RecordingObject;
    counter->onEvent = [&steps](const qv::Event& event) { steps += event.getType() == qv::STEP_EVENT; };
    input.queueClosed();
    qv::GameManager& game = qv::GameManager::instance();
    // The close event raises the game-over flag inside this frame, and the step count of 1 below
    // shows that the frame still sends its step event.
    game.runFrame(input);
    EXPECT_TRUE(game.getGameOver());
    EXPECT_EQ(steps, 1);
}

// The engine as the game runs it, its window resized to 1600 x 900: the
// picture is 1200 x 900 from x = 200, each picture pixel 75/64 window pixels.
class ResizedWindowInput : public qvtest::FrameHarness {
protected:
    // Keeps the raw values instead of text, because mapped coordinates are compared with a
    // tolerance, which exact strings would not allow.
    struct Heard {
        qv::MouseAction action;
        qv::MouseButton button;
        qv::Vec2 at;
    };

    void SetUp() override {
        FrameHarness::SetUp();
        // A failed ASSERT inside the base SetUp returns only from that function. Without this
        // check the code below would go on to use a window that may not exist.
        if (HasFatalFailure()) {
            return;
        }
        qvtest::listenFor(qv::MOUSE_EVENT, [this](const qv::Event& event) {
            const auto& mouse = static_cast<const qv::EventMouse&>(event);
            heard.push_back({mouse.getMouseAction(), mouse.getMouseButton(), mouse.getMousePosition()});
        });
        qv::GraphicsManager::instance().getWindow()->setSize(sf::Vector2u(1600, 900));
        // The frames read scripted input, so the resize is queued by hand to go with setSize. One
        // frame is run here so that it has been handled before the test body starts.
        sf::Event resized{};
        resized.type = sf::Event::Resized;
        resized.size.width = 1600;
        resized.size.height = 900;
        input.queue(resized);
        frame();
    }
    std::vector<Heard> heard;
};

TEST_F(ResizedWindowInput, MovesAndClicksLandOnThePicturePixelUnderThemHeldButtonsStayOnTheDesktop) {
    struct Case {
        sf::Vector2i window;
        qv::Vec2 picture;
    };
    const Case cases[] = {
        // Drawn at the window's size, the 1200 x 900 picture is unscaled.
        {{200, 0}, {0, 0}},          // the picture's top left corner
        {{800, 450}, {600, 450}},    // its centre
        {{1400, 900}, {1200, 900}},  // its far corner
        {{875, 300}, {675, 300}},    // cell (45, 10) of 15 x 30 pixels
        {{0, 450}, {-200, 450}},     // on the left bar
        {{1599, 899}, {1399, 899}},  // the right bar's last pixel
    };
    const qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    // The expected pixels hold only for this layout: 200 / 1600 = 0.125 for the left bar and 1200
    // / 1600 = 0.75 for the picture's width. If it differs, the test stops here.
    ASSERT_EQ(graphics.getWindow()->getView().getViewport(), sf::FloatRect(0.125f, 0.0f, 0.75f, 1.0f));
    // Queues a move and a click at the same spot for each case, so the results arrive in pairs at
    // indexes 2i and 2i + 1. The mapping subtracts the bar: window x 875 becomes 675, and 0 on the
    // left bar becomes -200, unclamped.
    for (const Case& c : cases) {
        sf::Event moved{};
        moved.type = sf::Event::MouseMoved;
        moved.mouseMove.x = c.window.x;
        moved.mouseMove.y = c.window.y;
        input.queue(moved);
        sf::Event clicked{};
        clicked.type = sf::Event::MouseButtonPressed;
        clicked.mouseButton.button = sf::Mouse::Left;
        clicked.mouseButton.x = c.window.x;
        clicked.mouseButton.y = c.window.y;
        input.queue(clicked);
    }
    input.setHeld(sf::Mouse::Right, true);
    // y = 1000 lies below the 900-pixel window, and mapping would turn x = 1250 into 1050, so a
    // held button that was wrongly mapped would be noticed.
    input.setMousePosition({1250, 1000});
    heard.clear();
    frame();

    const std::size_t count = std::size(cases);
    // Six cases give twelve events, plus one for the held button. This has to stop the test on a
    // mismatch, because the loop below indexes heard by pairs.
    ASSERT_EQ(heard.size(), 2 * count + 1);
    for (std::size_t i = 0; i < count; ++i) {
        SCOPED_TRACE("window pixel " + std::to_string(cases[i].window.x) + "," + std::to_string(cases[i].window.y));
        for (const Heard& each : {heard[2 * i], heard[2 * i + 1]}) {
            EXPECT_NEAR(each.at.getX(), cases[i].picture.getX(), 0.01);
            EXPECT_NEAR(each.at.getY(), cases[i].picture.getY(), 0.01);
        }
        EXPECT_EQ(heard[2 * i].action, qv::MouseAction::Moved);
        EXPECT_EQ(heard[2 * i + 1].action, qv::MouseAction::Clicked);
        EXPECT_EQ(heard[2 * i + 1].button, qv::MouseButton::Left);
    }
    // Held buttons tell where the pointer is on the desktop, as before.
    EXPECT_EQ(heard.back().action, qv::MouseAction::ButtonDown);
    EXPECT_EQ(heard.back().button, qv::MouseButton::Right);
    EXPECT_EQ(heard.back().at, qv::Vec2(1250, 1000));
}

TEST(InputManagerStart, RefusedWithoutGraphicsAndNoWindowMeansNoInput) {
    qv::InputManager& input = qv::InputManager::instance();
    // The refusal can only be observed while the graphics singleton is down, so an earlier test
    // that left it running stops this one here.
    ASSERT_FALSE(qv::GraphicsManager::instance().isStarted());
    EXPECT_EQ(input.start(), -1);
    EXPECT_FALSE(input.isStarted());

    int heard = 0;
    auto* listener = new qvtest::RecordingObject;
    listener->onEvent = [&heard](const qv::Event&) { ++heard; };
    // Called without a scripted source, so it would read the real window. With none open it must
    // return having sent nothing to the listener.
    input.pollInput();
    EXPECT_EQ(heard, 0);
    qv::WorldManager::instance().stop();
}

// Real X server, real window, keys typed with xdotool (XTEST), as a player
// would.
class RealKeyboard : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        // Checked before the harness starts, so that a machine without the tool reports a skipped
        // test and not a failed one.
        if (std::system("command -v xdotool >/dev/null 2>&1") != 0) {
            GTEST_SKIP() << "xdotool is not installed";
        }
        FrameHarness::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_TRUE(qv::InputManager::instance().isStarted());
        qvtest::listenFor(qv::KEYBOARD_EVENT, [this](const qv::Event& event) { seen.push_back(describe(event)); });
    }

    // Must return void, since gtest's ASSERT macros leave the function with a plain return. The
    // arguments go through the shell, so they follow its quoting rules.
    static void xdotool(const std::string& arguments) {
        ASSERT_EQ(std::system(("xdotool " + arguments).c_str()), 0) << arguments;
    }
    // On X11 the system handle is the window's numeric id, which xdotool accepts as a window
    // argument in decimal.
    static std::string id(const sf::Window& window) { return std::to_string(window.getSystemHandle()); }

    // Input passes of the real window for about the given time.
    void pump(int milliseconds) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            qv::InputManager::instance().pollInput();
            std::this_thread::sleep_for(std::chrono::milliseconds(33));
        }
    }
    int count(const std::string& what) const {
        int n = 0;
        for (const std::string& each : seen) {
            n += each == what;
        }
        return n;
    }

    // Built before the harness opens its window, gone after it closes it.
    qvtest::PrivateDisplay display;
    Seen seen;
};

TEST_F(RealKeyboard, HeldKeyReachesTheFocusedWindowOnlyOnceAndIsPolledWhileHeld) {
    sf::RenderWindow& window = *qv::GraphicsManager::instance().getWindow();
    xdotool("windowfocus --sync " + id(window));
    // Lets events caused by the focus change arrive and be read, so that clearing the list leaves
    // only what the key causes.
    pump(100);
    seen.clear();

    // Longer than the X server's repeat delay: repeats would show as presses.
    xdotool("keydown w");
    pump(1200);
    xdotool("keyup w");
    pump(200);

    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), key("KeyPressed", KeyCode::W));
    EXPECT_EQ(seen.back(), key("KeyReleased", KeyCode::W));
    EXPECT_EQ(count(key("KeyPressed", KeyCode::W)), 1);
    EXPECT_EQ(count(key("KeyReleased", KeyCode::W)), 1);
    // About 36 passes fit into the 1200 ms, so 20 leaves room for a slow machine while still
    // showing that the key is polled throughout.
    EXPECT_GE(count(key("KeyDown", KeyCode::W)), 20);
    // One press, one release and the downs must account for the whole list, which rules out other
    // keyboard events in between.
    EXPECT_EQ(static_cast<int>(seen.size()), 2 + count(key("KeyDown", KeyCode::W)));
}

TEST_F(RealKeyboard, KeysHeldInAnotherWindowAreNotOurs) {
    sf::Window other(sf::VideoMode(200, 100), "Another Program");
    xdotool("windowfocus --sync " + id(other));
    // The rest of the test means something only if the engine's window really lost the focus.
    ASSERT_FALSE(qv::GraphicsManager::instance().getWindow()->hasFocus());
    pump(100);
    seen.clear();

    xdotool("keydown w");
    // The device itself reads as held: without the focus check it would count.
    const bool deviceHeld = Keyboard::isKeyPressed(Keyboard::W);
    pump(300);
    xdotool("keyup w");
    pump(100);

    EXPECT_TRUE(deviceHeld);
    EXPECT_EQ(seen, Seen{});

    // Focus back: the same key is ours again.
    xdotool("windowfocus --sync " + id(*qv::GraphicsManager::instance().getWindow()));
    xdotool("keydown w");
    pump(200);
    xdotool("keyup w");
    pump(100);
    EXPECT_EQ(count(key("KeyPressed", KeyCode::W)), 1);
    EXPECT_GE(count(key("KeyDown", KeyCode::W)), 1);
    EXPECT_EQ(count(key("KeyReleased", KeyCode::W)), 1);
}

}  // namespace
