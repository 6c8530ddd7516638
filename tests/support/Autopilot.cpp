/*
 * Plays the whole game through key presses alone. planRoute() must come first: it builds the level
 * once, explores it with the doors opened one after another, and turns that into legs, each a
 * table of distances to one goal; then it restarts the engine. playToWin() goes frame by frame: it
 * notes the ghost, hides or presses SPACE when that is due, and otherwise lets steer() choose the
 * direction from the leg's distances. Its keys go through hold(), letGo() and tapKey(), which note
 * them for each frame, so that replay() can play the same inputs again.
 */
#include "support/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <sstream>

#include <quorvane/GameManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/Sprite.h>
#include <quorvane/WorldManager.h>
#include "game/Door.h"
#include "game/Key.h"
#include "game/LevelLayout.h"
#include "game/Player.h"
#include "game/ResourceCatalogue.h"
#include "game/Spirit.h"
#include "game/StoryScreen.h"

namespace qvtest {

namespace {

// Two legs for each of the eight names in chain(), first the key (0, 2, ...) and then its door (1,
// 3, ...); leg 16 is the way out. The number has to follow the length of chain().
constexpr int LAST_LEG = 16;
// Frames a SPACE may be tried at one spot before the plan counts as wrong.
constexpr int ACTION_TRIES = 3;
// How near the ghost may come before the Player hides, when it can.
constexpr float HIDE_MARGIN = 2.0f;
// Frames looked ahead while the ghost is out, and how much wider than its
// catch (2 columns, 1 row) the Player keeps away from it.
constexpr int LOOK_AHEAD = 150;
constexpr int GHOST_LIFETIME = 180;
// Frames of the goal worth giving up for each frame longer the Player lasts.
constexpr float SURVIVAL_WEIGHT = 3.0f;
constexpr float NEVER = 1.0e6f;
constexpr std::size_t TRACE_FRAMES = 40;
constexpr float GHOST_MARGIN_X = 1.5f;
constexpr float GHOST_MARGIN_Y = 1.0f;

qv::WorldManager& world() { return qv::WorldManager::instance(); }

int truncated(float a, float b) { return static_cast<int>(std::fabs(a - b)); }

// Goes through everyObject() because the world's own objectsOfType() finds active objects only,
// and keys and doors of other rooms can be asleep.
std::vector<qv::Object*> objectsOfKind(const std::string& type) {
    std::vector<qv::Object*> objects;
    for (qv::Object* object : everyObject()) {
        if (object->getType() == type) {
            objects.push_back(object);
        }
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
                // Room and position are copied, not the pointer, because the objects do not
                // outlast the restart of the engine below.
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
    // One key and one door per name. With a missing or double one the index k would no longer mean
    // the same name in keys, doors and doorObjects.
    ASSERT_EQ(keys.size(), chain().size());
    ASSERT_EQ(doors.size(), chain().size());
    for (qv::Object* object : objectsOfKind("HidingPlace")) {
        const qv::Sprite* sprite = object->getSprite();
        if (sprite != nullptr) {
            // Half the sprite plus 4 columns and 2 rows, in whole numbers: a width of 11 gives 5 +
            // 4 = 9.
            const qv::Vec2 reach(static_cast<float>(sprite->getWidth() / 2 + 4),
                                 static_cast<float>(sprite->getHeight() / 2 + 2));
            hidingPlaces.push_back(Target{object->getRoomNumber(), object->getPosition(), reach});
        }
    }

    const Spot start = Spot::at(START_ROOM, qv::Vec2(START_X, START_Y));
    // Runs once more than there are doors: walks[0] is explored before any is unlocked here,
    // walks[k] with the first k unlocked, and the last one with all of them.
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
        // The door leg uses the same walk as its key, walks[k], since door k stays locked until
        // the Player is near it and presses SPACE.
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

// Each frame gets an entry in recording, even an empty one, so that the index is the frame number.
// With a count above 1 the pending inputs go with the first frame.
void Autopilot::advance(int count) {
    for (int i = 0; i < count; ++i) {
        recording.push_back(pending);
        pending.clear();
        frame();
    }
}

// Calls press(), release() and tap() directly, and frame() instead of advance(), so nothing is
// added to recording, which may therefore be passed in itself.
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

// Call it once per frame: ghostFrames counts the calls since the ghost appeared, and steer() works
// out from it how long the ghost will stay. ghost keeps its last position afterwards, so it counts
// only while ghostOut is set.
void Autopilot::watchGhost() {
    const qv::ObjectArray spirits = world().objectsOfType("Spirit");
    ghostOut = !spirits.isEmpty();
    ghostFrames = ghostOut ? ghostFrames + 1 : 0;
    if (ghostOut) {
        ghost = spirits[0]->getPosition();
    }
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

qv::Vec2 Autopilot::ghostStep(qv::Vec2 from, qv::Vec2 toward, int keysHeld) {
    // The ghost's own pursuit: straight at the Player, half as fast upright.
    const float speed = Spirit::speedFor(keysHeld);
    // (0, 0) toward (3, 4) has length 5 and direction (0.6, 0.8); at speed 1 the ghost gets to
    // (0.6, 0.4). At distance 0 the division is skipped and the ghost stays.
    qv::Vec2 d = toward - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length > 0.0f) {
        d = d * (1.0f / length);
    }
    return from + qv::Vec2(d.x * speed, d.y * speed * 0.5f);
}

// Margin 0 is the bare catch, 2 columns by 1 row. Margin 1 widens it to 3.5 by 2, and HIDE_MARGIN,
// 2, to 5 by 3.
bool Autopilot::nearCatch(qv::Vec2 player, qv::Vec2 ghostAt, float margin) {
    return std::fabs(player.x - ghostAt.x) < 2.0f + margin * GHOST_MARGIN_X &&
           std::fabs(player.y - ghostAt.y) < 1.0f + margin * GHOST_MARGIN_Y;
}

float Autopilot::framesToCatch(qv::Vec2 player, qv::Vec2 ghostAt, int keysHeld) {
    // A Player standing still, the ghost coming straight at it.
    const float speed = Spirit::speedFor(keysHeld);
    const float dx = std::fabs(player.x - ghostAt.x);
    const float dy = std::fabs(player.y - ghostAt.y);
    const float length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0f) {
        return 0.0f;
    }
    const float across = speed * dx / length;
    const float upright = speed * 0.5f * dy / length;
    // The catch needs both axes within range, so the slower one decides. With dx = 10, dy = 0 and
    // speed 1, needX is (10 - 2) / 1 = 8 and needY is 0: 8 frames. NEVER is for a ghost that does
    // not move.
    const float needX = dx < 2.0f ? 0.0f : across > 0.0f ? (dx - 2.0f) / across : NEVER;
    const float needY = dy < 1.0f ? 0.0f : upright > 0.0f ? (dy - 1.0f) / upright : NEVER;
    return std::max(needX, needY);
}

// Sets the keys for this frame and returns true only if they take the Player out of the level in
// this very frame. here must be a spot of this leg's walk with a distance of 0 or more.
bool Autopilot::steer(const Leg& leg, int here, int keysHeld) {
    const LevelWalk& walk = walks[leg.stage];
    // Compared by address, so leg has to be the element of legs itself and not a copy.
    const bool leaving = &leg == &legs.back();
    // The ghost goes when its appearance is over.
    const int ghostLeft = std::max(1, GHOST_LIFETIME - ghostFrames);
    // Without a ghost one step is enough, as the distances already point to the goal.
    const int horizon = ghostOut ? std::min(ghostLeft, LOOK_AHEAD) : 1;
    // Each spot within reach is judged by the frames it brings the goal
    // nearer and, while the ghost is out, by whether a Player waiting there
    // outlasts the ghost (a hiding place always does). The ghost chases along
    // each way there; ways that come near it are not taken. The first move of
    // the best way is this frame's. When every way comes near, the same again
    // with the bare catch distance.
    struct Node {
        int spot;
        int frames;
        int firstMove;  // -1: standing still
        qv::Vec2 ghostAt;
    };
    auto judge = [&](const Node& node) {
        const Spot& spot = walk.spot(node.spot);
        float cost = static_cast<float>(node.frames + leg.distance[node.spot]);
        if (ghostOut && !canHide(spot)) {
            // Below zero, the ghost catches a waiting Player before its time is over. Reached
            // after 10 frames, caught 30 later, with 100 left: 10 + 30 - 100 = -60, which adds 180
            // to the cost.
            const float outlasts = static_cast<float>(node.frames) +
                                   framesToCatch(spot.position(), node.ghostAt, keysHeld) -
                                   static_cast<float>(ghostLeft);
            cost += outlasts < 0.0f ? -outlasts * SURVIVAL_WEIGHT : 0.0f;
        }
        return cost;
    };
    for (float margin : {1.0f, 0.0f}) {
        std::vector<Node> queue{{here, 0, -1, ghost}};
        seen.assign(walk.count(), false);
        seen[here] = true;
        float best = std::numeric_limits<float>::max();
        const qv::Vec2 standing = walk.spot(here).position();
        // Waiting costs a frame: at distance d it comes to d + 1, while a step nearer comes to 1 +
        // (d - 1) = d. Without a ghost the Player therefore moves on.
        const Node stay{here, 1, -1, ghostStep(ghost, standing, keysHeld)};
        if (!ghostOut || !nearCatch(standing, stay.ghostAt, margin)) {
            best = judge(stay);
        }
        int bestMove = -1;
        bool out = false;
        for (std::size_t next = 0; next < queue.size(); ++next) {
            // A copy, since push_back() below may move the queue's storage. The queue is worked
            // through in order, so a spot is reached first by the shortest of the ways allowed.
            const Node node = queue[next];
            if (node.frames >= horizon) {
                continue;
            }
            for (int m = 0; m < static_cast<int>(MOVES.size()); ++m) {
                const int to = walk.next(node.spot, m);
                const int first = node.firstMove < 0 ? m : node.firstMove;
                if (to == LevelWalk::ESCAPE && leaving) {
                    if (static_cast<float>(node.frames) < best) {
                        best = static_cast<float>(node.frames);
                        bestMove = first;
                        // Only an escape from the spot the Player stands on happens this frame;
                        // from further off, bestMove is just the first step towards it.
                        out = node.frames == 0;
                    }
                    continue;
                }
                if (to < 0 || seen[to] || leg.distance[to] < 0) {
                    continue;
                }
                // The ghost aims at the spot the Player is leaving, not at the one it is going to.
                const qv::Vec2 ghostThen = ghostOut ? ghostStep(node.ghostAt, walk.spot(node.spot).position(), keysHeld)
                                                    : node.ghostAt;
                if (ghostOut && nearCatch(walk.spot(to).position(), ghostThen, margin)) {
                    continue;
                }
                // Marked only now: a spot refused because the ghost was near may still be reached
                // later by another way.
                seen[to] = true;
                const Node reached{to, node.frames + 1, first, ghostThen};
                const float cost = judge(reached);
                if (cost < best) {
                    best = cost;
                    bestMove = first;
                    out = false;
                }
                queue.push_back(reached);
            }
        }
        if (best < std::numeric_limits<float>::max()) {
            if (bestMove < 0) {
                holdOnly(0, 0);
            } else {
                holdOnly(MOVES[bestMove].dx, MOVES[bestMove].dy);
            }
            return out;
        }
    }
    holdOnly(0, 0);
    return false;
}

// Needs planRoute() first. On failure why tells the reason; on a win it is left alone. Each turn
// of the loop plays one frame unless it returns before that.
bool Autopilot::playToWin(int maxFrames, std::string& why) {
    std::size_t leg = 0;
    int tries = 0;
    int unlocks = 0;
    std::deque<std::string> trace;  // the last frames, for a report
    for (int frameNumber = 0; frameNumber < maxFrames; ++frameNumber) {
        watchGhost();
        // hidden only mirrors the H taps sent so far. The first H hides the Player; the second
        // brings it out once the ghost has gone.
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
            why = "caught by the ghost on leg " + std::to_string(leg) + " at frame " + std::to_string(frameNumber) +
                  "; the last frames:";
            for (const std::string& line : trace) {
                why += "\n" + line;
            }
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
        if (ghostOut && nearCatch(spot.position(), ghost, HIDE_MARGIN) && canHide(spot)) {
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
            // The log tells whether SPACE worked: a key leg needs its name logged once, a door leg
            // one more "3" than the doors opened before.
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
        std::ostringstream line;
        line << "  room " << spot.room << " (" << spot.position().x << ", " << spot.position().y << ")";
        if (ghostOut) {
            line << " ghost (" << ghost.x << ", " << ghost.y << ")";
        }
        trace.push_back(line.str());
        if (trace.size() > TRACE_FRAMES) {
            trace.pop_front();
        }
        // The last argument is the number of keys picked up, on which the ghost's speed depends:
        // leg 0 gives 0, legs 1 and 2 give 1, leg 16 gives 8.
        const bool leaving = steer(legs[leg], here, static_cast<int>(leg + 1) / 2);
        advance();
        if (leaving) {
            return true;
        }
    }
    why = "out of frames on leg " + std::to_string(leg);
    return false;
}

}  // namespace qvtest
