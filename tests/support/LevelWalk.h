#ifndef QV_TEST_LEVEL_WALK_H
#define QV_TEST_LEVEL_WALK_H

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <quorvane/Box.h>
#include <quorvane/Vec2.h>

class Player;

namespace qvtest {

// Where the Player's centre can be: a room and a position in quarter cells.
// Walking moves 0.75 or 0.5 cells a frame and every way into a room lands on
// whole cells, so each reachable position is a whole number of quarters.
struct Spot {
    int room = 0;
    int qx = 0;
    int qy = 0;

    qv::Vec2 position() const { return qv::Vec2(static_cast<float>(qx) / 4.0f, static_cast<float>(qy) / 4.0f); }
    static Spot at(int room, qv::Vec2 position);
    bool operator==(const Spot& other) const { return room == other.room && qx == other.qx && qy == other.qy; }
};

// One frame with these keys held: -1 for A or W, 1 for D or S, 0 for none.
struct Move {
    int dx;
    int dy;
};
inline constexpr std::array<Move, 8> MOVES = {{{-1, -1}, {0, -1}, {1, -1}, {-1, 0}, {1, 0}, {-1, 1}, {0, 1}, {1, 1}}};

// A walk off the edge of a room, as the Player's own transition handled it.
struct Crossing {
    Spot from;
    qv::Vec2 over;  // the position outside the world that raised it
    int toRoom;     // the room afterwards (the same room for a jump)
    bool escape;
};

// The level's walkable graph: every spot the Player reaches from a start
// with one-frame moves in the eight key directions, blocked as the world
// blocks a Hard mover (its box against every active Hard object's, with the
// engine's overlap test), and carried across room edges by the Player
// itself. Built on the world as it stands: doors stay as they are.
class LevelWalk {
public:
    static constexpr int BLOCKED = -1;
    static constexpr int ESCAPE = -2;

    // Switches the world's room while it explores; leaves the Player at the
    // start in the start's room and the winning screen's opener unset. Every so many moves it asks the world itself
    // and counts where the two disagree.
    static LevelWalk explore(Player& player, Spot start);

    int count() const { return static_cast<int>(spots.size()); }
    const Spot& spot(int index) const { return spots[index]; }
    // Index of a spot, or -1 when it cannot be reached.
    int find(const Spot& spot) const;
    // Where a move from a spot leads: an index, BLOCKED or ESCAPE.
    int next(int index, int move) const { return edges[index][move]; }
    // Overlapping a Hard object where it stands (only a way in can do that).
    bool insideWall(int index) const { return stuck[index]; }
    const std::vector<Crossing>& crossings() const { return edgeCrossings; }
    int checkedMoves() const { return checked; }
    int disagreements() const { return disagreed; }

    // Frames from each spot to the nearest one that goal accepts (or to the
    // escape, when goal is empty); -1 where none can be reached.
    std::vector<int> distancesTo(const std::function<bool(const Spot&)>& goal) const;

    // The room as text: walls and furniture '#', doors 'D' (locked) or 'd',
    // keys 'k', hiding places 'H', the charging station 'C', soft pieces
    // 's', and '.' where the Player's centre can stand.
    std::string roomMap(int room) const;

private:
    struct SpotHash {
        std::size_t operator()(const Spot& spot) const;
    };

    int add(const Spot& spot);

    std::vector<Spot> spots;
    std::vector<std::array<int, 8>> edges;
    std::vector<bool> stuck;
    std::unordered_map<Spot, int, SpotHash> index;
    std::vector<Crossing> edgeCrossings;
    int checked = 0;
    int disagreed = 0;
};

}  // namespace qvtest

#endif
