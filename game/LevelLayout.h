#ifndef TOLVAK_LEVEL_LAYOUT_H
#define TOLVAK_LEVEL_LAYOUT_H

#include <cstddef>

// The one building of the game: every piece after the player, the ghost's
// spawner and the darkness, in creation order. The order is binding: it
// fixes the objects' ids and the order they hear events, collide and draw.
enum class PieceKind {
    Wall,             // a plain object typed "Wall"
    Plain,            // a plain object: furniture, or a wall piece left untyped
    Stairs,           // a plain object that reports collisions but never blocks
    Door,             // locked; name is the key that opens it
    Key,              // name is the key's own
    HidingPlace,
    ChargingStation,
};

struct LevelPiece {
    PieceKind kind;
    const char* sprite;  // empty: the object keeps the sprite it makes itself
    int x;
    int y;
    int room;
    const char* name;  // doors and keys only
};

// Where the player starts.
inline constexpr int START_ROOM = 0;
inline constexpr float START_X = 10.0f;
inline constexpr float START_Y = 10.0f;

inline constexpr std::size_t LEVEL_PIECE_COUNT = 98;
extern const LevelPiece LEVEL_PIECES[LEVEL_PIECE_COUNT];

// Creates one piece in the world, set up as the table says.
void placePiece(const LevelPiece& piece);

#endif
