#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/GameManager.h"
#include "engine/InputCodes.h"
#include "engine/LogManager.h"
#include "engine/WorldManager.h"
#include "game/ResourceCatalogue.h"
#include "game/ScreenFlow.h"
#include "game/StoryScreen.h"
#include "support/Autopilot.h"

namespace {

class AutopilotTest : public qvtest::Autopilot {
protected:
    void SetUp() override {
        // The game never seeds its generator: every run starts from this.
        std::srand(1);
        Autopilot::SetUp();
        connectOpeners();
    }

    // Planning explores the escape too: the openers go in after it.
    void connectOpeners() {
        ScreenFlow::setWinningScreenOpener([this] { ++won; });
        ScreenFlow::setGameOverScreenOpener([this] { ++caught; });
    }

    void TearDown() override {
        ScreenFlow::setWinningScreenOpener(nullptr);
        ScreenFlow::setGameOverScreenOpener(nullptr);
        Autopilot::TearDown();
    }

    void startFromStory() {
        new StoryScreen();
        tapKey(qv::KeyCode::Return);
        advance();
    }

    std::vector<std::string> keyLines() const {
        std::vector<std::string> lines;
        for (const std::string& message : logMessages()) {
            if (message.rfind("Key: ", 0) == 0) {
                lines.push_back(message);
            }
        }
        return lines;
    }

    int won = 0;
    int caught = 0;
};

TEST_F(AutopilotTest, WinsWithTheKeyboardAloneAndTheSameKeysPlayTheSameGame) {
    planRoute();
    connectOpeners();
    std::srand(1);
    startFromStory();
    std::string why;
    ASSERT_TRUE(playToWin(30000, why)) << why;
    EXPECT_EQ(won, 1);
    EXPECT_EQ(caught, 0);
    std::vector<std::string> wanted;
    for (const std::string& name : chain()) {
        wanted.push_back("Key: " + name);
    }
    EXPECT_EQ(keyLines(), wanted);
    EXPECT_EQ(logCount("3"), 8) << "one unlock per door";

    // Again from a fresh engine, the same keys at the same frames.
    const std::vector<std::string> firstGame = logMessages();
    const auto inputs = recording;
    qv::GameManager& game = qv::GameManager::instance();
    game.stop();
    ASSERT_EQ(game.start(), 0);
    qv::LogManager::instance().setFlushEachLine(true);
    loadResources();
    std::srand(1);
    won = 0;
    input = qvtest::ScriptedInput();
    new StoryScreen();
    replay(inputs);
    EXPECT_EQ(won, 1);
    const std::vector<std::string> secondGame = logMessages();
    std::size_t same = 0;
    while (same < firstGame.size() && same < secondGame.size() && firstGame[same] == secondGame[same]) {
        ++same;
    }
    EXPECT_EQ(same, firstGame.size()) << "first difference at line " << same << ": \""
                                      << (same < firstGame.size() ? firstGame[same] : "(end)") << "\" / \""
                                      << (same < secondGame.size() ? secondGame[same] : "(end)") << "\"";
    EXPECT_EQ(secondGame.size(), firstGame.size());
}

TEST_F(AutopilotTest, StandingStillInTheFirstRoomTheGhostCatchesThePlayer) {
    startFromStory();
    for (int i = 0; i < 3000 && caught == 0; ++i) {
        advance();
    }
    EXPECT_EQ(caught, 1);
    EXPECT_EQ(won, 0);
    EXPECT_TRUE(qv::WorldManager::instance().objectsOfType("Player").isEmpty());
    EXPECT_EQ(logCount("Key: Mail Room"), 0);
}

}  // namespace
