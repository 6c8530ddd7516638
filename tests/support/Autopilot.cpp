#include "support/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <sstream>

#include "engine/GameManager.h"
#include "engine/LogManager.h"
#include "engine/ObjectArray.h"
#include "engine/Sprite.h"
#include "engine/WorldManager.h"
#include "game/Door.h"
#include "game/Key.h"
#include "game/LevelLayout.h"
#include "game/Player.h"
#include "game/ResourceCatalogue.h"
#include "game/StoryScreen.h"

namespace qvtest {

namespace {

constexpr int LAST_LEG = 16;
// Frames a SPACE may be tried at one spot before the plan counts as wrong.
constexpr int ACTION_TRIES = 3;
// How near the ghost may come, in catch distances (2 columns, 1 row).
constexpr float DANGER_RANGE = 3.0f;
constexpr float DANGER_WEIGHT = 400.0f;
constexpr float HIDE_WHEN = 1.8f;

qv::WorldManager& world() { return qv::WorldManager::instance(); }

int truncated(float a, float b) { return static_cast<int>(std::fabs(a - b)); }

std::vector<qv::Object*> objectsOfKind(const std::string& type) {
    std::map<int, qv::Object*> byId;
    for (const qv::ObjectArray* array : {&world().activeObjects(), &world().inactiveObjects()}) {
        for (int i = 0; i < array->getCount(); ++i) {
            if ((*array)[i]->getType() == type) {
                byId[(*array)[i]->getId()] = (*array)[i];
            }
        }
    }
    std::vector<qv::Object*> objects;
    for (const auto& entry : byId) {
        objects.push_back(entry.second);
    }
    return objects;
}

}  // namespace

const std::vector<std::string>& Autopilot::chain() {
    static const std::vector<std::string> names = {"Mail Room", "Dining One", "CC Office",  "B&N Main",
                                                   "Wedge",     "Dining Two", "B&N Office", "Outside"};
    return names;
}

void Autopilot::SetUp() {
    FrameHarness::SetUp();
    loadResources();
}

void Autopilot::planRoute() {
    auto* story = new StoryScreen();
    story->buildLevel();
    Player* player = Player::findActive();
    ASSERT_NE(player, nullptr);

    std::vector<Door*> doorObjects;
    for (const std::string& name : chain()) {
        for (qv::Object* object : objectsOfKind("Key")) {
            if (static_cast<Key*>(object)->getName() == name) {
                keys.push_back(Target{object->getRoomNumber(), object->getPosition(), {}});
            }
        }
        for (qv::Object* object : objectsOfKind("Door")) {
            if (static_cast<Door*>(object)->getKeyName() == name) {
                doors.push_back(Target{object->getRoomNumber(), object->getPosition(), {}});
                doorObjects.push_back(static_cast<Door*>(object));
            }
        }
    }
    ASSERT_EQ(keys.size(), chain().size());
    ASSERT_EQ(doors.size(), chain().size());
    for (qv::Object* object : objectsOfKind("HidingPlace")) {
        const qv::Sprite* sprite = object->getSprite();
        if (sprite != nullptr) {
            const qv::Vec2 reach(static_cast<float>(sprite->getWidth() / 2 + 4),
                                 static_cast<float>(sprite->getHeight() / 2 + 2));
            hidingPlaces.push_back(Target{object->getRoomNumber(), object->getPosition(), reach});
        }
    }

    const Spot start = Spot::at(START_ROOM, qv::Vec2(START_X, START_Y));
    for (std::size_t open = 0; open <= doorObjects.size(); ++open) {
        walks.push_back(LevelWalk::explore(*player, start));
        if (open < doorObjects.size()) {
            doorObjects[open]->setLocked(false);
        }
    }
    for (std::size_t k = 0; k < chain().size(); ++k) {
        const Target key = keys[k];
        const Target door = doors[k];
        const int stage = static_cast<int>(k);
        legs.push_back(Leg{stage, walks[k].distancesTo([key](const Spot& s) {
                               const qv::Vec2 p = s.position();
                               return s.room == key.room && truncated(p.x, key.position.x) < 6 &&
                                      truncated(p.y, key.position.y) < 3;
                           })});
        legs.push_back(Leg{stage, walks[k].distancesTo([door](const Spot& s) {
                               const qv::Vec2 p = s.position();
                               return s.room == door.room && truncated(p.x, door.position.x) < 10 &&
                                      truncated(p.y, door.position.y) < 10;
                           })});
    }
    legs.push_back(Leg{static_cast<int>(chain().size()), walks.back().distancesTo(nullptr)});

    // A fresh engine for the game itself: nothing of the planning is left.
    qv::GameManager& game = qv::GameManager::instance();
    game.stop();
    ASSERT_EQ(game.start(), 0);
    qv::LogManager::instance().setFlushEachLine(true);
    loadResources();
}

void Autopilot::hold(qv::KeyCode key) {
    pending.push_back(Input{Input::Press, key});
    press(key);
}

void Autopilot::letGo(qv::KeyCode key) {
    pending.push_back(Input{Input::Release, key});
    release(key);
}

void Autopilot::tapKey(qv::KeyCode key) {
    pending.push_back(Input{Input::Tap, key});
    tap(key);
}

void Autopilot::advance(int count) {
    for (int i = 0; i < count; ++i) {
        recording.push_back(pending);
        pending.clear();
        frame();
    }
}

void Autopilot::replay(const std::vector<std::vector<Input>>& frames) {
    for (const std::vector<Input>& inputs : frames) {
        for (const Input& input : inputs) {
            switch (input.kind) {
                case Input::Press:
                    press(input.key);
                    break;
                case Input::Release:
                    release(input.key);
                    break;
                case Input::Tap:
                    tap(input.key);
                    break;
            }
        }
        frame();
    }
}

std::vector<std::string> Autopilot::logMessages() const {
    std::istringstream lines(logText());
    std::vector<std::string> messages;
    std::string line;
    while (std::getline(lines, line)) {
        messages.push_back(line.size() >= 10 ? line.substr(10) : line);
    }
    return messages;
}

void Autopilot::holdOnly(int dx, int dy) {
    static constexpr qv::KeyCode KEYS[4] = {qv::KeyCode::W, qv::KeyCode::A, qv::KeyCode::S, qv::KeyCode::D};
    const bool wanted[4] = {dy < 0, dx < 0, dy > 0, dx > 0};
    // Releases first: a release stops the walk, the presses start it again.
    for (int i = 0; i < 4; ++i) {
        if (held[i] && !wanted[i]) {
            letGo(KEYS[i]);
            held[i] = false;
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (!held[i] && wanted[i]) {
            hold(KEYS[i]);
            held[i] = true;
        }
    }
}

void Autopilot::watchGhost() {
    const qv::ObjectArray spirits = world().objectsOfType("Spirit");
    ghostOut = !spirits.isEmpty();
    if (ghostOut) {
        ghost = spirits[0]->getPosition();
        ghostVelocity = spirits[0]->getVelocity();
    }
}

float Autopilot::danger(qv::Vec2 where) const {
    if (!ghostOut) {
        return 0.0f;
    }
    const qv::Vec2 next = ghost + ghostVelocity;
    // In catch distances: below 1 on both axes is caught.
    const float reach = std::max(std::fabs(where.x - next.x) / 2.0f, std::fabs(where.y - next.y));
    return reach < DANGER_RANGE ? (DANGER_RANGE - reach) * DANGER_WEIGHT : 0.0f;
}

bool Autopilot::canHide(const Spot& spot) const {
    const qv::Vec2 p = spot.position();
    for (const Target& place : hidingPlaces) {
        if (place.room == spot.room && std::fabs(p.x - place.position.x) < place.reach.x &&
            std::fabs(p.y - place.position.y) <= place.reach.y) {
            return true;
        }
    }
    return false;
}

bool Autopilot::steer(const Leg& leg, int here) {
    const LevelWalk& walk = walks[leg.stage];
    const bool leaving = &leg == &legs.back();
    float best = static_cast<float>(leg.distance[here]) + danger(walk.spot(here).position()) + 0.5f;
    Move choice{0, 0};
    bool out = false;
    for (std::size_t m = 0; m < MOVES.size(); ++m) {
        const int to = walk.next(here, static_cast<int>(m));
        float cost = std::numeric_limits<float>::max();
        if (to == LevelWalk::ESCAPE && leaving) {
            cost = 0.0f;
        } else if (to >= 0 && leg.distance[to] >= 0) {
            cost = static_cast<float>(leg.distance[to]) + danger(walk.spot(to).position());
        }
        if (cost < best) {
            best = cost;
            choice = MOVES[m];
            out = to == LevelWalk::ESCAPE;
        }
    }
    holdOnly(choice.dx, choice.dy);
    return out;
}

bool Autopilot::playToWin(int maxFrames, std::string& why) {
    std::size_t leg = 0;
    int tries = 0;
    int unlocks = 0;
    for (int frameNumber = 0; frameNumber < maxFrames; ++frameNumber) {
        watchGhost();
        if (hidden) {
            if (!ghostOut) {
                tapKey(qv::KeyCode::H);
                hidden = false;
            }
            advance();
            continue;
        }
        Player* player = Player::findActive();
        if (player == nullptr) {
            why = "caught by the ghost on leg " + std::to_string(leg) + " at frame " + std::to_string(frameNumber);
            return false;
        }
        const LevelWalk& walk = walks[legs[leg].stage];
        const Spot spot = Spot::at(player->getRoomNumber(), player->getPosition());
        const int here = walk.find(spot);
        if (here < 0) {
            std::ostringstream where;
            where << "the Player stands where the plan never went: room " << spot.room << " at ("
                  << player->getPosition().x << ", " << player->getPosition().y << ") on leg " << leg
                  << " at frame " << frameNumber;
            why = where.str();
            return false;
        }
        if (ghostOut && danger(spot.position()) > (DANGER_RANGE - HIDE_WHEN) * DANGER_WEIGHT && canHide(spot)) {
            holdOnly(0, 0);
            tapKey(qv::KeyCode::H);
            hidden = true;
            advance();
            continue;
        }
        if (leg < LAST_LEG && legs[leg].distance[here] == 0) {
            // In reach: stand still and press SPACE.
            holdOnly(0, 0);
            tapKey(qv::KeyCode::Space);
            advance();
            const std::string& name = chain()[leg / 2];
            const bool done = leg % 2 == 0 ? logCount("Key: " + name) == 1 : logCount("3") == unlocks + 1;
            if (done) {
                unlocks += leg % 2;
                ++leg;
                tries = 0;
            } else if (++tries >= ACTION_TRIES) {
                why = "SPACE did nothing on leg " + std::to_string(leg) + " (\"" + name + "\")";
                return false;
            }
            continue;
        }
        if (legs[leg].distance[here] < 0) {
            why = "no way on from here on leg " + std::to_string(leg);
            return false;
        }
        const bool leaving = steer(legs[leg], here);
        advance();
        if (leaving) {
            return true;
        }
    }
    why = "out of frames on leg " + std::to_string(leg);
    return false;
}

}  // namespace qvtest
