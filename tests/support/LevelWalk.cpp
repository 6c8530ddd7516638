/*
 * Builds a graph of the spots a Player can reach and answers questions about it. explore()
 * searches outward from the start, testing ordinary moves against copied boxes and handing moves
 * off the edge to the real world, so the Player's own transition picks the landing. Each new spot
 * gets an index through add(), and the edges hold such indices, BLOCKED or ESCAPE. distancesTo()
 * then searches those edges backwards, while roomMap() draws the live world's objects with the
 * spots laid over them. Exploring moves the real Player and changes the world's room, so both are
 * put back at the end.
 */
#include "support/LevelWalk.h"

#include <cmath>
#include <deque>
#include <map>

#include <quorvane/Geometry.h>
#include <quorvane/Object.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Sprite.h>
#include <quorvane/WorldManager.h>
#include "game/Door.h"
#include "game/Player.h"
#include "game/ScreenFlow.h"

namespace qvtest {

namespace {

constexpr float WORLD_WIDTH = 80.0f;
constexpr float WORLD_HEIGHT = 30.0f;
// The world asks itself about one move in this many, as a check on the model.
constexpr int CROSS_CHECK_EVERY = 41;

bool outsideWorld(qv::Vec2 p) { return p.x < 0.0f || p.x > WORLD_WIDTH || p.y < 0.0f || p.y > WORLD_HEIGHT; }

// The Hard objects of the current room that stop a Hard mover.
std::vector<qv::Box> blockersFor(const qv::Object& mover) {
    std::vector<qv::Box> boxes;
    const qv::ObjectArray& active = qv::WorldManager::instance().activeObjects();
    for (int i = 0; i < active.getCount(); ++i) {
        const qv::Object* other = active[i];
        // The mover's own box is left out, or a Hard mover would be blocked by the place it
        // already stands in.
        if (other->getId() != mover.getId() && other->getSolidMode() == qv::SolidMode::Hard) {
            boxes.push_back(other->getWorldBox());
        }
    }
    return boxes;
}

bool overlapsAny(const qv::Box& box, const std::vector<qv::Box>& blockers) {
    for (const qv::Box& other : blockers) {
        if (qv::boxesOverlap(box, other)) {
            return true;
        }
    }
    return false;
}

void keepEveryObject() {
    qv::WorldManager& world = qv::WorldManager::instance();
    for (const qv::ObjectArray* array : {&world.activeObjects(), &world.inactiveObjects()}) {
        for (int i = 0; i < array->getCount(); ++i) {
            world.cancelDelete((*array)[i]);
        }
    }
}

// Sets the Player's room and the world's together. Call it before blockersFor, which reads the
// world's active objects.
void enterRoom(Player& player, int room) {
    player.setRoomNumber(room);
    qv::WorldManager::instance().setRoom(room);
}

}  // namespace

Spot Spot::at(int room, qv::Vec2 position) {
    // Rounding to the nearest quarter absorbs float error, so equal places compare equal: x = 9.25
    // becomes 37.
    return Spot{room, static_cast<int>(std::lround(position.x * 4.0f)), static_cast<int>(std::lround(position.y * 4.0f))};
}

std::size_t LevelWalk::SpotHash::operator()(const Spot& spot) const {
    // The offsets keep small negative values from wrapping, and 4099 exceeds the range of each
    // shifted coordinate, so nearby spots do not share a value. Room 0, qx 40, qy 20 gives (2 *
    // 4099 + 2088) * 4099 + 2068 = 42164382.
    return (static_cast<std::size_t>(spot.room + 2) * 4099u + static_cast<std::size_t>(spot.qx + 2048)) * 4099u +
           static_cast<std::size_t>(spot.qy + 2048);
}

int LevelWalk::find(const Spot& spot) const {
    const auto found = index.find(spot);
    return found == index.end() ? -1 : found->second;
}

int LevelWalk::add(const Spot& spot) {
    const auto found = index.find(spot);
    if (found != index.end()) {
        return found->second;
    }
    // Taken before the push, since count() is the size of spots. The vectors spots, edges and
    // stuck must grow together, because one index serves all three.
    const int id = count();
    spots.push_back(spot);
    edges.push_back({});
    // Moves start as BLOCKED, so explore() can skip a blocked move without writing anything.
    edges.back().fill(BLOCKED);
    stuck.push_back(false);
    index.emplace(spot, id);
    return id;
}

LevelWalk LevelWalk::explore(Player& player, Spot start) {
    qv::WorldManager& world = qv::WorldManager::instance();
    LevelWalk walk;
    bool escaped = false;
    ScreenFlow::setWinningScreenOpener([&escaped] { escaped = true; });

    // One queue per room, so the world changes room once per batch.
    std::map<int, std::deque<int>> pending;
    // The start is spot 0, as it is the first one added.
    pending[start.room].push_back(walk.add(start));
    int moveCount = 0;
    while (!pending.empty()) {
        const int room = pending.begin()->first;
        std::deque<int> queue = std::move(pending.begin()->second);
        pending.erase(pending.begin());
        enterRoom(player, room);
        // Gathered once for the batch, which holds only while the room's Hard objects stay put. A
        // room can get a later batch when another room leads to new spots in it, and the boxes are
        // then gathered again.
        const std::vector<qv::Box> blockers = blockersFor(player);

        while (!queue.empty()) {
            const int from = queue.front();
            queue.pop_front();
            const qv::Vec2 here = walk.spots[from].position();
            // Recorded but not treated as a dead end: moves out of an overlapping spot are still
            // tried.
            walk.stuck[from] = overlapsAny(player.getWorldBox(here), blockers);
            for (int m = 0; m < static_cast<int>(MOVES.size()); ++m) {
                // From (10, 15) the move (-1, -1) leads to (9.25, 14.5), which is qx 37 and qy 58.
                const qv::Vec2 there(here.x + 0.75f * static_cast<float>(MOVES[m].dx),
                                     here.y + 0.5f * static_cast<float>(MOVES[m].dy));
                const bool blocked = overlapsAny(player.getWorldBox(there), blockers);
                // The count rises for every move, even those not checked. As 41 and 8 share no
                // factor, the checks go through all eight directions in turn: move 41 has m = 0,
                // move 82 has m = 1. Moves off the edge are left out because they would set off a
                // room change here.
                if (++moveCount % CROSS_CHECK_EVERY == 0 && !outsideWorld(there)) {
                    // The model never moves the Player, so it may still stand where an earlier
                    // check or crossing left it.
                    player.setPosition(here);
                    const bool worldBlocked = world.moveObject(&player, there) != 0;
                    ++walk.checked;
                    walk.disagreed += worldBlocked != blocked ? 1 : 0;
                }
                if (blocked) {
                    continue;
                }
                Spot landing = Spot::at(room, there);
                if (outsideWorld(there)) {
                    // Off the edge: the Player decides where it lands.
                    player.setPosition(here);
                    // Cleared for each crossing, so the flag tells about this move alone.
                    escaped = false;
                    world.moveObject(&player, there);
                    const int toRoom = player.getRoomNumber();
                    walk.edgeCrossings.push_back(Crossing{walk.spots[from], there, toRoom, escaped});
                    if (escaped) {
                        walk.edges[from][m] = ESCAPE;
                        // Escaping queued the whole level for deletion:
                        // the walk goes on in it.
                        keepEveryObject();
                    }
                    landing = Spot::at(toRoom, player.getPosition());
                    // The rest of the batch relies on this room's blockers, so a crossing into
                    // another room is undone at once. The landing was read first and keeps the new
                    // room.
                    if (toRoom != room) {
                        enterRoom(player, room);
                    }
                    // The edge already holds ESCAPE; going on would overwrite it with an ordinary
                    // landing.
                    if (escaped) {
                        continue;
                    }
                }
                // Must be asked before add(), after which every landing would be found. Only new
                // spots are queued, so each is expanded once and the search ends.
                const bool known = walk.find(landing) >= 0;
                const int to = walk.add(landing);
                walk.edges[from][m] = to;
                if (!known) {
                    if (landing.room == room) {
                        queue.push_back(to);
                    } else {
                        pending[landing.room].push_back(to);
                    }
                }
            }
        }
    }

    // The opener holds a reference to the local escaped, so it must not outlive this call.
    ScreenFlow::setWinningScreenOpener(nullptr);
    enterRoom(player, start.room);
    player.setPosition(start.position());
    return walk;
}

std::vector<int> LevelWalk::distancesTo(const std::function<bool(const Spot&)>& goal) const {
    // Edges may lead one way only, so they are reversed here and the search runs from the goals
    // back to the spots that lead to them.
    std::vector<std::vector<int>> from(spots.size());
    std::vector<int> distance(spots.size(), -1);
    std::deque<int> queue;
    for (int i = 0; i < count(); ++i) {
        for (int m = 0; m < static_cast<int>(MOVES.size()); ++m) {
            const int to = edges[i][m];
            if (to >= 0) {
                from[to].push_back(i);
            } else if (to == ESCAPE && !goal && distance[i] < 0) {
                // The escaping move itself costs a frame, so its spot starts at 1 and a spot one
                // move before it gets 2; a spot that meets a goal starts at 0. The test for a
                // negative distance stops a spot with several escaping moves from being queued
                // twice.
                distance[i] = 1;
                queue.push_back(i);
            }
        }
        if (goal && goal(spots[i])) {
            distance[i] = 0;
            queue.push_back(i);
        }
    }
    // With all goals queued at the start and each move costing one frame, the first distance a
    // spot gets is its shortest.
    while (!queue.empty()) {
        const int here = queue.front();
        queue.pop_front();
        for (int before : from[here]) {
            if (distance[before] < 0) {
                distance[before] = distance[here] + 1;
                queue.push_back(before);
            }
        }
    }
    return distance;
}

std::string LevelWalk::roomMap(int room) const {
    constexpr int columns = 80;
    constexpr int rows = 30;
    std::vector<std::string> grid(rows, std::string(columns, ' '));
    auto mark = [&](const qv::Object& object) {
        const qv::Sprite* sprite = object.getSprite();
        const int width = sprite != nullptr ? sprite->getWidth() : 1;
        const int height = sprite != nullptr ? sprite->getHeight() : 1;
        const qv::Vec2 p = object.getPosition();
        char symbol = object.getSolidMode() == qv::SolidMode::Hard ? '#' : 's';
        if (object.getType() == "Door") {
            symbol = static_cast<const Door&>(object).isLocked() ? 'D' : 'd';
        } else if (object.getType() == "Key") {
            symbol = 'k';
        } else if (object.getType() == "HidingPlace") {
            symbol = 'H';
        } else if (object.getType() == "Charging") {
            symbol = 'C';
        }
        // Drawn as the graphics draw a centred frame.
        const int left = static_cast<int>(p.x) - width / 2;
        const int top = static_cast<int>(p.y) - height / 2;
        for (int y = top; y < top + height; ++y) {
            for (int x = left; x < left + width; ++x) {
                if (y >= 0 && y < rows && x >= 0 && x < columns) {
                    grid[y][x] = symbol;
                }
            }
        }
    };
    const qv::WorldManager& world = qv::WorldManager::instance();
    for (const qv::ObjectArray* array : {&world.activeObjects(), &world.inactiveObjects()}) {
        for (int i = 0; i < array->getCount(); ++i) {
            const qv::Object& object = *(*array)[i];
            if (object.getRoomNumber() == room && object.getType() != "Player") {
                mark(object);
            }
        }
    }
    for (const Spot& spot : spots) {
        const qv::Vec2 p = spot.position();
        const int x = static_cast<int>(std::floor(p.x));
        const int y = static_cast<int>(std::floor(p.y));
        // Only blank cells get a dot, so objects stay visible where a spot shares their cell.
        // Spots at x = 10.25 and 10.75 both fall in column 10.
        if (spot.room == room && y >= 0 && y < rows && x >= 0 && x < columns && grid[y][x] == ' ') {
            grid[y][x] = '.';
        }
    }
    std::string text = "room " + std::to_string(room) + "\n";
    for (const std::string& line : grid) {
        text += line + "\n";
    }
    return text;
}

}  // namespace qvtest
