// A long run of random keys through the program's own flow of screens: the
// world must stay bounded, memory flat and every screen and room reached.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include <quorvane/EngineConstants.h>
#include <quorvane/Event.h>
#include <quorvane/GameManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/InputManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/Object.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/SolidMode.h>
#include <quorvane/WorldManager.h>
#include "game/CurrentRoomView.h"
#include "game/EndingScreen.h"
#include "game/Player.h"
#include "game/Program.h"
#include "game/ScreenFlow.h"
#include "game/StartingScreen.h"
#include "game/StoryScreen.h"
#include "game/WinningScreen.h"
#include "support/Autopilot.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool SANITIZED = true;
#else
constexpr bool SANITIZED = false;
#endif
#else
constexpr bool SANITIZED = false;
#endif

// Each frame is mostly the software GL driver drawing the window; the
// sanitizer build's frames take about two and a half times as long, so it
// runs a fifth of the soak.
constexpr int FULL_FRAMES = 100000;
constexpr int SANITIZED_FRAMES = 20000;
constexpr int OBJECT_BOUND = 200;
// Resident memory may grow this much between a fifth of the run and its end.
constexpr long RSS_SLACK_KB = 4096;
constexpr unsigned MONKEY_SEED = 20260101u;
constexpr int PILOT_FRAMES = 20000;

long residentKb() {
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return resident * (sysconf(_SC_PAGESIZE) / 1024);
}

enum class Screen { Start, Instructions, Story, Play, GameOver, Winning, Unknown };

const char* screenName(Screen screen) {
    switch (screen) {
        case Screen::Start: return "start";
        case Screen::Instructions: return "instructions";
        case Screen::Story: return "story";
        case Screen::Play: return "play";
        case Screen::GameOver: return "game over";
        case Screen::Winning: return "winning";
        case Screen::Unknown: break;
    }
    return "unknown";
}

const qv::KeyCode MOVES[] = {qv::KeyCode::W, qv::KeyCode::A, qv::KeyCode::S, qv::KeyCode::D};
const qv::KeyCode ALL_KEYS[] = {qv::KeyCode::W, qv::KeyCode::A,     qv::KeyCode::S, qv::KeyCode::D,
                                qv::KeyCode::Space, qv::KeyCode::C, qv::KeyCode::H, qv::KeyCode::K,
                                qv::KeyCode::Q, qv::KeyCode::I,     qv::KeyCode::Return};
const qv::KeyCode PLAY_TAPS[] = {qv::KeyCode::Space, qv::KeyCode::Space, qv::KeyCode::H, qv::KeyCode::K,
                                 qv::KeyCode::C,     qv::KeyCode::I,     qv::KeyCode::Return};

// Notes the current room and the size of the world at every step; put into
// the level for the autopilot's games, whose frames the test does not run
// itself. It goes with the level.
class RoomWatcher : public qv::Object {
public:
    RoomWatcher(std::set<int>& rooms, int& mostObjects) : rooms(rooms), mostObjects(mostObjects) {
        setType("RoomWatcher");
        setRoomNumber(-1);
        setSolidMode(qv::SolidMode::Passable);
    }

    int handleEvent(const qv::Event& event) override {
        if (event.getType() == qv::STEP_EVENT) {
            const qv::WorldManager& world = qv::WorldManager::instance();
            rooms.insert(world.getCurrentRoom());
            mostObjects = std::max(mostObjects, world.activeObjects().getCount() + world.inactiveObjects().getCount());
        }
        return 0;
    }

private:
    std::set<int>& rooms;
    int& mostObjects;
};

class MonkeySoakTest : public qvtest::Autopilot {
protected:
    void SetUp() override {
        // The game never seeds its generator: every run starts from this.
        std::srand(1);
        Autopilot::SetUp();
    }

    void TearDown() override {
        ScreenFlow::setStartScreenOpener(nullptr);
        ScreenFlow::setGameOverScreenOpener(nullptr);
        ScreenFlow::setWinningScreenOpener(nullptr);
        Autopilot::TearDown();
    }

    int roll(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int oneIn) { return roll(oneIn) == 0; }

    // Where the program is, from the current room, checked against the
    // screen object that room belongs to.
    Screen look() {
        const qv::WorldManager& world = qv::WorldManager::instance();
        const int room = world.getCurrentRoom();
        bool start = false, instructions = false, story = false, ending = false, winning = false, player = false;
        hidden = false;
        const qv::ObjectArray& active = world.activeObjects();
        for (int i = 0; i < active.getCount(); ++i) {
            qv::Object* object = active[i];
            if (const auto* title = dynamic_cast<StartingScreen*>(object)) {
                start = true;
                instructions = title->isMenuShown() && title->isInstructionsShown();
            }
            story = story || dynamic_cast<StoryScreen*>(object) != nullptr;
            ending = ending || dynamic_cast<EndingScreen*>(object) != nullptr;
            winning = winning || dynamic_cast<WinningScreen*>(object) != nullptr;
            player = player || object->getType() == "Player";
        }
        if (room >= ROOM_POOL_TABLES && room <= ROOM_STAIRS && !player) {
            const qv::ObjectArray& inactive = world.inactiveObjects();
            for (int i = 0; i < inactive.getCount(); ++i) {
                if (inactive[i]->getType() == "Player") {
                    hidden = true;
                }
            }
        }
        Screen screen = Screen::Unknown;
        if (room >= ROOM_POOL_TABLES && room <= ROOM_STAIRS && (player || hidden)) {
            screen = Screen::Play;
        } else if (room == ROOM_OUTSIDE && winning) {
            screen = Screen::Winning;
        } else if (room == ROOM_MAIN_MENU && start) {
            screen = instructions ? Screen::Instructions : Screen::Start;
        } else if (room == ROOM_END_GAME && ending) {
            screen = Screen::GameOver;
        } else if (room == ROOM_STORY && story) {
            screen = Screen::Story;
        }
        return screen;
    }

    void pressFor(qv::KeyCode key, int frames) {
        const int k = static_cast<int>(key);
        if (heldUntil.count(k) == 0) {
            press(key);
        }
        heldUntil[k] = std::max(heldUntil[k], steps() + frames);
    }

    void releaseDue() {
        for (auto it = heldUntil.begin(); it != heldUntil.end();) {
            if (it->second <= steps()) {
                release(static_cast<qv::KeyCode>(it->first));
                it = heldUntil.erase(it);
            } else {
                ++it;
            }
        }
    }

    void releaseAll() {
        for (const auto& entry : heldUntil) {
            release(static_cast<qv::KeyCode>(entry.first));
        }
        heldUntil.clear();
    }

    bool walking() const {
        for (qv::KeyCode key : MOVES) {
            if (heldUntil.count(static_cast<int>(key)) != 0) {
                return true;
            }
        }
        return false;
    }

    // The monkey's input for the coming frame, weighted by screen so that
    // games keep starting and ending.
    void monkey(Screen screen) {
        releaseDue();
        if (chance(20000)) {
            input.queueClosed();
            ++closes;
        }
        const qv::KeyCode any = ALL_KEYS[roll(11)];
        switch (screen) {
            case Screen::Play:
                if (!walking() && chance(6)) {
                    pressFor(MOVES[roll(4)], 5 + roll(60));
                } else if (walking() && chance(40)) {
                    pressFor(MOVES[roll(4)], 3 + roll(30));
                }
                if (chance(25)) {
                    tap(PLAY_TAPS[roll(7)]);
                }
                if (chance(250)) {
                    pressFor(qv::KeyCode::C, 10 + roll(90));
                }
                if (chance(1500)) {
                    tap(qv::KeyCode::Q);
                }
                break;
            case Screen::Start:
            case Screen::Instructions:
                if (chance(120)) {
                    tap(qv::KeyCode::Return);
                } else if (chance(50)) {
                    tap(qv::KeyCode::I);
                } else if (chance(400)) {
                    tap(qv::KeyCode::Q);
                } else if (chance(30)) {
                    pressFor(any, 1 + roll(20));
                }
                break;
            case Screen::Story:
                if (chance(45)) {
                    tap(qv::KeyCode::Return);
                } else if (chance(30)) {
                    pressFor(any, 1 + roll(20));
                }
                break;
            case Screen::GameOver:
                if (chance(100)) {
                    tap(qv::KeyCode::Return);
                } else if (chance(300)) {
                    tap(qv::KeyCode::Q);
                } else if (chance(30)) {
                    pressFor(any, 1 + roll(20));
                }
                break;
            case Screen::Winning:
            case Screen::Unknown:
                // Nothing here takes keys: any of them, often.
                if (chance(8)) {
                    pressFor(any, 1 + roll(30));
                } else if (chance(8)) {
                    tap(any);
                }
                break;
        }
    }

    // From the story screen: the autopilot plays this game to the escape.
    void pilotGame(std::set<int>& rooms, int& mostObjects) {
        releaseAll();
        // Its own idea of the movement keys it holds must match the input.
        for (qv::KeyCode key : pilotHeld) {
            press(key);
        }
        // It tells a key taken or a door opened by counting log lines.
        qv::LogManager::instance().stop();
        qv::LogManager::instance().start();
        tapKey(qv::KeyCode::Return);
        advance();
        new RoomWatcher(rooms, mostObjects);
        std::string why;
        if (playToWin(PILOT_FRAMES, why)) {
            ++pilotWins;
        } else {
            pilotFailures.push_back(why.substr(0, why.find('\n')));
        }
        pilotHeld.clear();
        for (qv::KeyCode key : MOVES) {
            if (input.isKeyPressed(qv::InputManager::toSfmlKey(key))) {
                pilotHeld.push_back(key);
                // The monkey lets go of them in its own time.
                heldUntil[static_cast<int>(key)] = steps() + 1 + roll(30);
            }
        }
        recording.clear();
        recording.shrink_to_fit();
    }

    static int steps() { return qv::GameManager::instance().getStepCount(); }

    std::mt19937 rng{MONKEY_SEED};
    std::map<int, int> heldUntil;  // key -> step at which it is let go
    std::vector<qv::KeyCode> pilotHeld;
    bool hidden = false;
    int closes = 0;
    int pilotWins = 0;
    std::vector<std::string> pilotFailures;
};

TEST_F(MonkeySoakTest, RandomKeysThroughEveryScreenAndRoomKeepTheWorldBoundedAndMemoryFlat) {
    int total = SANITIZED ? SANITIZED_FRAMES : FULL_FRAMES;
    // Another length: the quick test pass plays 20,000 frames.
    if (const char* frames = std::getenv("QV_MONKEY_FRAMES")) {
        total = std::max(5000, std::atoi(frames));
    }
    planRoute();
    connectScreens();
    populateWorld();
    qv::GameManager& game = qv::GameManager::instance();
    const qv::WorldManager& world = qv::WorldManager::instance();

    std::map<Screen, int> framesOn;
    std::map<Screen, int> entered;
    std::set<int> monkeyRooms;
    std::set<int> pilotRooms;
    int games = 0;
    int pilotGames = 0;
    int quits = 0;
    int mismatches = 0;
    std::string firstMismatch;
    int mostObjects = 0;
    int mostObjectsAt = -1;
    int hiddenFrames = 0;
    int mostKeys = 0;
    long rssAtFifth = -1;
    const int fifth = total / 5;
    // The autopilot takes a game now and then, so that the escape, the
    // winning screen and every room come up, which random keys never reach.
    int nextPilot = total / 20;
    int pilotFrames = 0;
    int pilotTries = 0;
    int pilotObjects = 0;
    std::map<std::pair<Screen, Screen>, int> changes;  // from, to
    int winningFrames = 0;  // of the scene being shown
    int shortestWin = 1 << 30;
    int longestWin = 0;
    Screen last = Screen::Unknown;
    int lastRoom = -1;

    auto observe = [&](bool byPilot) {
        if (game.getGameOver()) {
            // Q on a start or game-over screen, or a close: noted, undone.
            ++quits;
            game.setGameOver(false);
        }
        const int objects = world.activeObjects().getCount() + world.inactiveObjects().getCount();
        if (objects > mostObjects) {
            mostObjects = objects;
            mostObjectsAt = steps();
        }
        const Screen screen = look();
        const int room = world.getCurrentRoom();
        if (screen == Screen::Unknown && ++mismatches == 1) {
            firstMismatch = "room " + std::to_string(room) + " without its screen at step " + std::to_string(steps());
        }
        ++framesOn[screen];
        if (screen != last) {
            ++entered[screen];
            ++changes[{last, screen}];
            if (last == Screen::Winning) {
                shortestWin = std::min(shortestWin, winningFrames);
                longestWin = std::max(longestWin, winningFrames);
            }
            winningFrames = 0;
        }
        winningFrames += screen == Screen::Winning ? 1 : 0;
        if (screen == Screen::Play) {
            (byPilot ? pilotRooms : monkeyRooms).insert(room);
            if (lastRoom == ROOM_STORY && room == ROOM_POOL_TABLES) {
                ++games;
            }
            hiddenFrames += hidden ? 1 : 0;
            if (const Player* player = Player::findActive()) {
                mostKeys = byPilot ? mostKeys : std::max(mostKeys, player->getKeyCount());
            }
        }
        if (rssAtFifth < 0 && steps() >= fifth) {
            rssAtFifth = residentKb();
        }
        last = screen;
        lastRoom = room;
    };

    while (steps() < total && mostObjects <= OBJECT_BOUND) {
        const Screen screen = look();
        if (screen == Screen::Story && steps() >= nextPilot) {
            ++pilotGames;
            const int before = steps();
            const int wonBefore = pilotWins;
            pilotGame(pilotRooms, pilotObjects);
            pilotFrames += steps() - before;
            // A game lost is tried again at the next story screen, a few
            // times; after an escape the monkey has the game to itself.
            const bool won = pilotWins > wonBefore;
            pilotTries = won ? 0 : pilotTries + 1;
            nextPilot = won ? steps() + total / 3 : pilotTries < 8 ? steps() : steps() + total / 10;
            ++games;
            last = Screen::Play;
            lastRoom = world.getCurrentRoom();
            observe(true);
            EXPECT_GT(steps(), before);
            continue;
        }
        monkey(screen);
        frame();
        observe(false);
    }
    const long rssAtEnd = residentKb();
    releaseAll();

    std::ostringstream report;
    report << "monkey soak: " << steps() << " frames, " << games << " games (" << pilotGames << " by the autopilot, "
           << pilotWins << " won), " << quits << " quit requests (" << closes << " window closes) undone\n";
    for (const auto& entry : framesOn) {
        report << "  " << screenName(entry.first) << ": " << entry.second << " frames, entered " << entered[entry.first]
               << " times\n";
    }
    report << "  rooms by the monkey:";
    for (int room : monkeyRooms) {
        report << " " << room;
    }
    report << "; by the autopilot:";
    for (int room : pilotRooms) {
        report << " " << room;
    }
    report << "; most keys the monkey held " << mostKeys << "; frames hidden " << hiddenFrames << "\n";
    report << "  screen changes:";
    for (const auto& entry : changes) {
        report << " " << screenName(entry.first.first) << "->" << screenName(entry.first.second) << " "
               << entry.second << ",";
    }
    report << "\n  winning scenes lasted " << shortestWin << " to " << longestWin << " frames\n";
    report << "  most objects " << mostObjects << " (step " << mostObjectsAt << "), in the autopilot's " << pilotFrames
           << " frames " << pilotObjects << "\n";
    report << "  resident memory: " << rssAtFifth << " kB at step " << fifth << ", " << rssAtEnd << " kB at step "
           << steps() << "\n";
    for (const std::string& why : pilotFailures) {
        report << "  autopilot: " << why << "\n";
    }
    std::cout << report.str() << std::flush;

    EXPECT_GE(steps(), total);
    EXPECT_LE(mostObjects, OBJECT_BOUND) << "at step " << mostObjectsAt;
    EXPECT_EQ(mismatches, 0) << firstMismatch;
    EXPECT_GE(games, 10);
    EXPECT_GE(pilotWins, 1) << "the winning screen needs an escape";
    for (Screen screen :
         {Screen::Start, Screen::Instructions, Screen::Story, Screen::Play, Screen::GameOver, Screen::Winning}) {
        EXPECT_GT(entered[screen], 0) << screenName(screen) << " never shown";
    }
    std::set<int> rooms = monkeyRooms;
    rooms.insert(pilotRooms.begin(), pilotRooms.end());
    for (int room = ROOM_POOL_TABLES; room <= ROOM_STAIRS; ++room) {
        EXPECT_EQ(rooms.count(room), 1u) << "room " << room << " never visited";
    }
    EXPECT_LE(pilotObjects, OBJECT_BOUND);
    EXPECT_GT(quits, 0) << "no Q on a start or game-over screen";
    // The program's flow and nothing else: I toggles the instructions, ENTER
    // leads on, play ends by Q, the catch or the escape, and the game-over
    // screen and the credits lead back to the title.
    const std::set<std::pair<Screen, Screen>> flow = {
        {Screen::Unknown, Screen::Start},      {Screen::Start, Screen::Instructions},
        {Screen::Instructions, Screen::Start}, {Screen::Start, Screen::Story},
        {Screen::Instructions, Screen::Story}, {Screen::Story, Screen::Play},
        {Screen::Play, Screen::Start},         {Screen::Play, Screen::GameOver},
        {Screen::Play, Screen::Winning},       {Screen::GameOver, Screen::Start},
        {Screen::Winning, Screen::Start}};
    for (const auto& entry : changes) {
        EXPECT_EQ(flow.count(entry.first), 1u) << screenName(entry.first.first) << " -> "
                                               << screenName(entry.first.second) << ", " << entry.second << " times";
    }
    EXPECT_GT((changes[{Screen::Play, Screen::Start}]), 0) << "no game abandoned with Q";
    EXPECT_GT((changes[{Screen::Play, Screen::GameOver}]), 0) << "never caught";
    // Keys pressed all through it, the winning scene still ran its whole
    // length (walk in, pause, credits) before the title came back.
    EXPECT_GT((changes[{Screen::Winning, Screen::Start}]), 0) << "no winning scene ended";
    EXPECT_GE(shortestWin, 1100);
    EXPECT_LE(longestWin, 1250);
    ASSERT_GT(rssAtFifth, 0);
    // The leak checker watches the sanitizer build; its quarantine of freed
    // memory grows the resident size by design.
    if (!SANITIZED) {
        EXPECT_LE(rssAtEnd - rssAtFifth, RSS_SLACK_KB)
            << "resident memory grew from " << rssAtFifth << " kB to " << rssAtEnd << " kB";
    }
}

}  // namespace
