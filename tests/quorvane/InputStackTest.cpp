#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <quorvane/EngineConstants.h>
#include <quorvane/EventFocus.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/GameManager.h>
#include <quorvane/InputStack.h>
#include "support/FrameHarness.h"
#include "support/RecordingObject.h"

namespace {

using qv::GamepadControl;
using qv::KeyCode;
using Seen = std::vector<std::string>;

std::string told(const qv::EventKeyboard& event) {
    const char* action = event.getKeyboardAction() == qv::KeyboardAction::KeyPressed    ? "+"
                         : event.getKeyboardAction() == qv::KeyboardAction::KeyReleased ? "-"
                                                                                         : "held ";
    return action + std::string(qv::keyName(event.getKey()));
}

// The whole stack over the test's script, run frame by frame as the game
// loop runs it; what the world heard of the keys and of the focus.
class InputStackTest : public qvtest::FrameHarness {
protected:
    void SetUp() override {
        FrameHarness::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        stack.gamepad().setBindings({{GamepadControl::axisPositive(sf::Joystick::X), KeyCode::D},
                                     {GamepadControl::button(0), KeyCode::Space}},
                                    50.0f);
        qvtest::listenFor(qv::KEYBOARD_EVENT, [this](const qv::Event& event) {
            heard.push_back(told(static_cast<const qv::EventKeyboard&>(event)));
        });
        qvtest::listenFor(qv::FOCUS_EVENT, [this](const qv::Event& event) {
            heard.push_back(static_cast<const qv::EventFocus&>(event).isGained() ? "focus gained" : "focus lost");
        });
    }

    Seen step() {
        heard.clear();
        qv::GameManager::instance().runFrame(stack.top());
        return heard;
    }
    void focus(bool gained) { input.queueFocus(gained); }

    qv::InputStack stack{&input};
    Seen heard;
};

TEST_F(InputStackTest, APadAndAKeyHeldAcrossABlipStayHeldAndARealLossReachesEveryLayerOnce) {
    // The window starts focused: a "gained" with no loss before it is not told.
    focus(true);
    input.queueJoystickAxis(0, sf::Joystick::X, 100.0f);
    input.queueKey(sf::Event::KeyPressed, sf::Keyboard::W);
    input.setHeld(sf::Keyboard::W, true);
    EXPECT_EQ(step(), (Seen{"+D", "+W", "held D", "held W"}));

    // Lost and back within one pass (a window made anew): no loss for any layer.
    focus(false);
    focus(true);
    EXPECT_EQ(step(), (Seen{"held D", "held W"}));
    focus(false);
    focus(true);
    focus(false);
    focus(true);
    EXPECT_EQ(step(), (Seen{"held D", "held W"})) << "two blips in a pass are no loss either";

    // A real loss: the pad's key and the keyboard's go up, then the one loss.
    focus(false);
    EXPECT_EQ(step(), (Seen{"-D", "-W", "focus lost"}));
    // Lost again and back in one pass while out: still one loss, now over.
    focus(true);
    focus(false);
    EXPECT_EQ(step(), Seen{});
    focus(true);
    EXPECT_EQ(step(), Seen{"focus gained"});
    EXPECT_EQ(step(), Seen{}) << "held across the loss: up until pressed anew";

    // Let go and pressed anew in focus: both count again.
    input.queueJoystickAxis(0, sf::Joystick::X, 0.0f);
    input.queueKey(sf::Event::KeyReleased, sf::Keyboard::W);
    input.setHeld(sf::Keyboard::W, false);
    EXPECT_EQ(step(), Seen{});
    input.queueJoystickAxis(0, sf::Joystick::X, 100.0f);
    EXPECT_EQ(step(), (Seen{"+D", "held D"}));
}

TEST_F(InputStackTest, WithoutTheFocusPauseALossStillLetsGoButNeitherItNorItsEndIsHeard) {
    stack.desktop().setFocusPause(false);
    input.queueJoystickButton(0, 0, true);
    EXPECT_EQ(step(), (Seen{"+Space", "held Space"}));
    focus(false);
    EXPECT_EQ(step(), Seen{"-Space"});
    focus(true);
    EXPECT_EQ(step(), Seen{});
    stack.desktop().setFocusPause(true);
    focus(false);
    EXPECT_EQ(step(), Seen{"focus lost"});
    focus(true);
    EXPECT_EQ(step(), Seen{"focus gained"});
}

}  // namespace
