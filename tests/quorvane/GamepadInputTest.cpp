/*
 * Feeds scripted joystick, keyboard, focus and window events to qv::GamepadInput and checks which
 * key events come out and which keys read as held. A case is a list of steps played in order on
 * one pad. The Give closures of a step fill a ScriptedInput, the test drains pollEvent, told turns
 * the events into short words, and then the key codes are asked one by one for their held state.
 * State carries over from step to step, so an expected result depends on the steps before it,
 * while each case starts with a fresh script and pad.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include <quorvane/GamepadInput.h>
#include <quorvane/InputManager.h>
#include "support/ScriptedInput.h"

namespace {

using qv::GamepadControl;
using qv::KeyCode;
using sf::Joystick;

// A pad of the test's own: the stick and the hat walk, four buttons act,
// button 7 gives two keys.
const std::vector<qv::GamepadBinding> TABLE = {
    {GamepadControl::axisNegative(Joystick::Y), KeyCode::W},
    {GamepadControl::axisNegative(Joystick::X), KeyCode::A},
    {GamepadControl::axisPositive(Joystick::Y), KeyCode::S},
    {GamepadControl::axisPositive(Joystick::X), KeyCode::D},
    {GamepadControl::axisNegative(Joystick::PovY), KeyCode::W},
    {GamepadControl::axisNegative(Joystick::PovX), KeyCode::A},
    {GamepadControl::axisPositive(Joystick::PovY), KeyCode::S},
    {GamepadControl::axisPositive(Joystick::PovX), KeyCode::D},
    {GamepadControl::button(0), KeyCode::Space},
    {GamepadControl::button(2), KeyCode::K},
    {GamepadControl::button(7), KeyCode::Pause},
    {GamepadControl::button(7), KeyCode::Return},
};
// The limit itself does not count: the cases expect 50.0 and -50.0 to press nothing, but 50.1 to
// press D and -50.1 to press A. Coming back from 100.0 to exactly 50.0 releases D.
constexpr float DEAD_ZONE = 50.0f;

using Give = std::function<void(qvtest::ScriptedInput&)>;

// The closure runs later, in the test's loop, so it copies its arguments; captured by reference,
// they would be gone by then.
Give button(unsigned int pad, unsigned int number, bool down) {
    return [=](qvtest::ScriptedInput& script) { script.queueJoystickButton(pad, number, down); };
}

// Positions are on SFML's scale of -100 to 100. On Y the negative half is up, so -100.0f matches
// the table's axisNegative row for W.
Give axis(unsigned int pad, Joystick::Axis which, float position) {
    return [=](qvtest::ScriptedInput& script) { script.queueJoystickAxis(pad, which, position); };
}

Give plugged(unsigned int pad, bool in) {
    return [=](qvtest::ScriptedInput& script) {
        in ? script.queueJoystickConnected(pad) : script.queueJoystickDisconnected(pad);
    };
}

Give focus(bool gained) {
    return [=](qvtest::ScriptedInput& script) { script.queueFocus(gained); };
}

// The keyboard's key event and its held state together, as a player gives them.
Give key(sf::Keyboard::Key which, bool down) {
    // Both calls are needed, one for the list of heard events and one for what isKeyPressed reads.
    // When X goes down and up within one step, the step hears +X and -X but ends with X not held.
    return [=](qvtest::ScriptedInput& script) {
        script.queueKey(down ? sf::Event::KeyPressed : sf::Event::KeyReleased, which);
        script.setHeld(which, down);
    };
}

Give closed() {
    return [](qvtest::ScriptedInput& script) { script.queueClosed(); };
}

// "+Space" / "-Space" for key events; anything else by its kind.
std::string told(const sf::Event& event) {
    // Key codes go through InputManager::toKeyCode first, so the words compare the engine's keys,
    // the same kind of code the table binds.
    switch (event.type) {
        case sf::Event::KeyPressed:
        case sf::Event::KeyReleased:
            return (event.type == sf::Event::KeyPressed ? "+" : "-") +
                   std::string(qv::keyName(qv::InputManager::toKeyCode(event.key.code)));
        case sf::Event::LostFocus:
            return "focus lost";
        case sf::Event::GainedFocus:
            return "focus gained";
        case sf::Event::Closed:
            return "closed";
        default:
            // A raw joystick event would end up here. No case expects such a word, so a pad event
            // passed on instead of being turned into keys fails its step and shows its type
            // number.
            return "event of type " + std::to_string(static_cast<int>(event.type));
    }
}

// CASES fills this by position, so the order of the fields matters: input first, then the words
// heard, then the keys held.
struct Step {
    std::vector<Give> give;
    std::vector<std::string> heard;  // passed on, in order
    // Has to be listed by rising KeyCode value, not in the order of pressing, because the test
    // collects the keys by counting codes upwards. Button 7 is heard as Pause then Return, yet
    // read back as Return, Pause.
    std::vector<KeyCode> held;       // read as held afterwards
};

struct Case {
    // Ends up in the name of the gtest test, so it must be unique among the cases and made of
    // letters, digits or underscores, without spaces.
    const char* name;
    std::vector<Step> steps;
};

// A failing case is named, not dumped as bytes.
void PrintTo(const Case& c, std::ostream* out) { *out << c.name; }

class GamepadInputTest : public ::testing::TestWithParam<Case> {};

TEST_P(GamepadInputTest, GivesTheKeysOfWhatIsDown) {
    // Declared before the pad, which goes on reading from it after construction. Locals are
    // destroyed in reverse order, so the script outlives the pad.
    qvtest::ScriptedInput script;
    qv::GamepadInput pad(script, TABLE, DEAD_ZONE);
    int number = 0;
    for (const Step& step : GetParam().steps) {
        ++number;
        // All input of a step is queued before the first poll. X at 49.9 and then 50.0 in one step
        // is therefore two events waiting together, and both must stay silent.
        for (const Give& give : step.give) {
            give(script);
        }
        std::vector<std::string> heard;
        sf::Event event{};
        // Polls until nothing is left, because one input can give several key events: a stick
        // flicked from -50.1 to 100 gives -A and then +D. Anything left over would be heard in the
        // next step and blamed on it.
        while (pad.pollEvent(event)) {
            heard.push_back(told(event));
        }
        // EXPECT lets the later steps run after a mismatch, but since they build on this one, the
        // first failing step is the one to look at.
        EXPECT_EQ(heard, step.heard) << "step " << number;
        std::vector<KeyCode> held;
        // Asks for every code and not just the expected ones, so a key wrongly left down shows up
        // too. It comes after the drain because the held list describes the state once the step's
        // events are handled.
        for (int code = 0; code < qv::KEY_CODE_COUNT; ++code) {
            if (pad.isKeyPressed(qv::InputManager::toSfmlKey(static_cast<KeyCode>(code)))) {
                held.push_back(static_cast<KeyCode>(code));
            }
        }
        EXPECT_EQ(held, step.held) << "step " << number;
    }
}

// Within one input, keys change in the table's order; separate inputs keep the order they were
// queued in. Pulling pad 1 while it holds buttons 2 and 7 gives -K, -Pause, -Return, and only then
// does connecting pad 0 again give -Space. A shared key counts its holders: with W down from both
// stick and hat, centring the stick is silent, and the hat's jump from -100 to 100 drops the last
// holder, giving -W and then +S.
const Case CASES[] = {
    {"AButtonGivesItsKeyWhileDown",
     {
         {{button(0, 0, true)}, {"+Space"}, {KeyCode::Space}},
         {{button(0, 0, true)}, {}, {KeyCode::Space}},  // told twice: still one press
         {{button(0, 0, false)}, {"-Space"}, {}},
         {{button(0, 0, false)}, {}, {}},
     }},
    {"OneControlGivesItsKeysInTheTablesOrder",
     {
         {{button(0, 7, true)}, {"+Pause", "+Return"}, {KeyCode::Return, KeyCode::Pause}},
         {{button(0, 7, false)}, {"-Pause", "-Return"}, {}},
     }},
    {"UnboundButtonsAndAxesGiveNothing",
     {
         {{button(0, 4, true), axis(0, Joystick::Z, -100.0f), axis(0, Joystick::R, 100.0f)}, {}, {}},
         {{button(0, 4, false), axis(0, Joystick::Z, 0.0f)}, {}, {}},
     }},
    {"TheStickCountsOnlyBeyondTheDeadZone",
     {
         {{axis(0, Joystick::X, 49.9f), axis(0, Joystick::X, 50.0f)}, {}, {}},
         {{axis(0, Joystick::X, 50.1f)}, {"+D"}, {KeyCode::D}},
         {{axis(0, Joystick::X, 100.0f)}, {}, {KeyCode::D}},
         {{axis(0, Joystick::X, 50.0f)}, {"-D"}, {}},
         {{axis(0, Joystick::X, -50.0f)}, {}, {}},
         {{axis(0, Joystick::X, -50.1f)}, {"+A"}, {KeyCode::A}},
         // Flicked across in one move: up one way, then down the other.
         {{axis(0, Joystick::X, 100.0f)}, {"-A", "+D"}, {KeyCode::D}},
         {{axis(0, Joystick::Y, -70.0f)}, {"+W"}, {KeyCode::D, KeyCode::W}},
         {{axis(0, Joystick::X, 0.0f), axis(0, Joystick::Y, 0.0f)}, {"-D", "-W"}, {}},
     }},
    {"TwoControlsOfOneKeyGoDownOnceAndUpWithTheLast",
     {
         {{axis(0, Joystick::Y, -100.0f)}, {"+W"}, {KeyCode::W}},
         {{axis(0, Joystick::PovY, -100.0f)}, {}, {KeyCode::W}},
         {{axis(0, Joystick::Y, 0.0f)}, {}, {KeyCode::W}},
         {{axis(0, Joystick::PovY, 100.0f)}, {"-W", "+S"}, {KeyCode::S}},
         {{axis(0, Joystick::PovY, 0.0f)}, {"-S"}, {}},
     }},
    {"TwoPadsOnOneKeyGoDownOnceAndUpWithTheLast",
     {
         {{button(0, 0, true)}, {"+Space"}, {KeyCode::Space}},
         {{button(1, 0, true)}, {}, {KeyCode::Space}},
         {{button(0, 0, false)}, {}, {KeyCode::Space}},
         {{button(1, 0, false)}, {"-Space"}, {}},
     }},
    {"APadPulledOutLetsGoOfWhatItHeldAndOnlyThat",
     {
         {{plugged(0, true), plugged(1, true)}, {}, {}},
         {{button(0, 0, true), axis(0, Joystick::X, 100.0f), button(1, 7, true), button(1, 2, true),
           button(0, 2, true)},
          {"+Space", "+D", "+Pause", "+Return", "+K"},
          {KeyCode::Space, KeyCode::Return, KeyCode::Pause, KeyCode::D, KeyCode::K}},
         // K is still held by pad 1.
         {{plugged(0, false)}, {"-Space", "-D"}, {KeyCode::Return, KeyCode::Pause, KeyCode::K}},
         // A release the pulled pad never sent, come late, changes nothing.
         {{button(0, 0, false)}, {}, {KeyCode::Return, KeyCode::Pause, KeyCode::K}},
         {{plugged(0, true), button(0, 0, true)},
          {"+Space"},
          {KeyCode::Space, KeyCode::Return, KeyCode::Pause, KeyCode::K}},
         // Plugged in again with no pull heard: a new pad holds nothing.
         {{plugged(1, false), plugged(0, true)}, {"-K", "-Pause", "-Return", "-Space"}, {}},
     }},
    {"LosingTheFocusLetsGoUntilEachControlIsPressedAgain",
     {
         {{button(0, 0, true), axis(0, Joystick::X, 100.0f), axis(0, Joystick::PovX, 100.0f)},
          {"+Space", "+D"},
          {KeyCode::Space, KeyCode::D}},
         // The keys go up first, in the table's order, then the loss is passed on.
         {{focus(false)}, {"-D", "-Space", "focus lost"}, {}},
         // Out of focus the pad counts for nothing.
         {{button(0, 2, true), axis(0, Joystick::Y, -100.0f)}, {}, {}},
         {{focus(true)}, {"focus gained"}, {}},
         // What was held across stays up, and its release is not heard.
         {{axis(0, Joystick::X, 80.0f), button(0, 0, false), axis(0, Joystick::PovX, 0.0f)}, {}, {}},
         {{button(0, 0, true)}, {"+Space"}, {KeyCode::Space}},
         {{axis(0, Joystick::X, 0.0f), axis(0, Joystick::X, 100.0f)}, {"+D"}, {KeyCode::Space, KeyCode::D}},
         {{button(0, 2, false), button(0, 2, true)}, {"+K"}, {KeyCode::Space, KeyCode::D, KeyCode::K}},
         {{axis(0, Joystick::Y, 0.0f), axis(0, Joystick::Y, -100.0f)},
          {"+W"},
          {KeyCode::Space, KeyCode::D, KeyCode::K, KeyCode::W}},
     }},
    {"EverythingElsePassesThroughInItsOrder",
     {
         {{key(sf::Keyboard::X, true), button(0, 0, true), key(sf::Keyboard::W, true), plugged(0, false),
           key(sf::Keyboard::X, false)},
          {"+X", "+Space", "+W", "-Space", "-X"},
          {KeyCode::W}},
         // The keyboard's W and the pad's stick are two holders the pad does not merge.
         {{axis(0, Joystick::Y, -100.0f)}, {"+W"}, {KeyCode::W}},
         {{axis(0, Joystick::Y, 0.0f)}, {"-W"}, {KeyCode::W}},
         {{key(sf::Keyboard::W, false), closed()}, {"-W", "closed"}, {}},
     }},
    {"WithoutAPadItIsTheKeyboardAlone",
     {
         {{key(sf::Keyboard::Space, true), key(sf::Keyboard::Pause, true)},
          {"+Space", "+Pause"},
          {KeyCode::Space, KeyCode::Pause}},
         {{focus(false), key(sf::Keyboard::Space, false)}, {"focus lost", "-Space"}, {KeyCode::Pause}},
         {{plugged(2, true), plugged(2, false)}, {}, {KeyCode::Pause}},
     }},
};

// Names each test after its case instead of its index, so a single case can be picked with a gtest
// filter.
INSTANTIATE_TEST_SUITE_P(Cases, GamepadInputTest, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
