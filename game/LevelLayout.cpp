/*
 * Holds the building as a table and turns one row at a time into a world object. placePiece()
 * picks the class by the row's kind, gives it its sprite, then lets place() set position and room,
 * and last sets what is special to the kind. Doors and keys are paired only by the text in name:
 * each of the eight door names stands on exactly one key, often in another room. Rows must be
 * placed from first to last, because creation order counts.
 */
#include "game/LevelLayout.h"

#include <quorvane/ResourceManager.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Vec2.h>
#include "game/ChargingStation.h"
#include "game/Door.h"
#include "game/HidingPlace.h"
#include "game/Key.h"

// Rooms in the order 0, 1, 4, 2, 3; the numbers in the comments are the
// objects' places in the whole level (the player, spawner and mask are 1-3).
const LevelPiece LEVEL_PIECES[LEVEL_PIECE_COUNT] = {
    {PieceKind::Wall, "BA_wall_vert", 78, 16, 0, ""},  // 4
    {PieceKind::Wall, "BA_wall_vert_6", 1, 7, 0, ""},  // 5
    {PieceKind::Wall, "BA_wall_vert_6", 1, 25, 0, ""},  // 6
    {PieceKind::Wall, "BA_wall_vert_6", 1, 16, 0, ""},  // 7
    {PieceKind::Wall, "BA_wall_horiz", 40, 3, 0, ""},  // 8
    {PieceKind::Wall, "BA_wall_horiz", 40, 28, 0, ""},  // 9
    {PieceKind::HidingPlace, "pooltable", 64, 23, 0, ""},  // 10
    {PieceKind::HidingPlace, "pooltable", 38, 23, 0, ""},  // 11
    {PieceKind::HidingPlace, "pooltable", 64, 14, 0, ""},  // 12
    {PieceKind::Plain, "BA_wall_vert_single", 55, 4, 0, ""},  // 13
    {PieceKind::Plain, "BA_wall_vert_single", 55, 8, 0, ""},  // 14
    {PieceKind::Wall, "BA_wall_horiz_23", 66, 9, 0, ""},  // 15
    {PieceKind::Key, "", 72, 5, 0, "Dining One"},  // 16
    {PieceKind::Door, "door_vert", 55, 6, 0, "Mail Room"},  // 17
    {PieceKind::Key, "", 31, 5, 0, "Mail Room"},  // 18
    {PieceKind::Plain, "mailboxes", 36, 6, 0, ""},  // 19
    {PieceKind::Plain, "mailboxes", 26, 6, 0, ""},  // 20
    {PieceKind::Plain, "mailboxes", 16, 6, 0, ""},  // 21
    {PieceKind::Plain, "table_chair1", 46, 15, 0, ""},  // 22
    {PieceKind::Plain, "table_chair1", 10, 15, 0, ""},  // 23
    {PieceKind::Plain, "table_chair1", 10, 25, 0, ""},  // 24
    {PieceKind::ChargingStation, "charging_station", 28, 15, 0, ""},  // 25
    {PieceKind::Wall, "BB_wall_vert", 1, 16, 1, ""},  // 26
    {PieceKind::Wall, "BB_wall_vert_6", 78, 7, 1, ""},  // 27
    {PieceKind::Wall, "BB_wall_vert_6", 78, 25, 1, ""},  // 28
    {PieceKind::Wall, "BB_wall_vert_6", 78, 16, 1, ""},  // 29
    {PieceKind::Wall, "BB_wall_horiz", 40, 3, 1, ""},  // 30
    {PieceKind::Wall, "BB_wall_horiz_56", 29, 28, 1, ""},  // 31
    {PieceKind::Wall, "BB_wall_horiz_13", 72, 28, 1, ""},  // 32
    {PieceKind::Plain, "table_chair2", 29, 17, 1, ""},  // 33
    {PieceKind::Plain, "table_chair2", 47, 23, 1, ""},  // 34
    {PieceKind::Plain, "table_chair2", 29, 23, 1, ""},  // 35
    {PieceKind::Plain, "table_chair2", 10, 23, 1, ""},  // 36
    {PieceKind::Plain, "table_chair2", 10, 17, 1, ""},  // 37
    {PieceKind::HidingPlace, "foodcourt1", 20, 10, 1, ""},  // 38
    {PieceKind::Plain, "foodcourt2", 46, 8, 1, ""},  // 39
    {PieceKind::Plain, "table_chair1", 68, 6, 1, ""},  // 40
    {PieceKind::Plain, "BB_wall_horiz_14", 9, 12, 1, ""},  // 41
    {PieceKind::Plain, "BB_wall_horiz_10", 12, 7, 1, ""},  // 42
    {PieceKind::Plain, "BB_wall_vert_9", 56, 8, 1, ""},  // 43
    {PieceKind::Plain, "BB_wall_vert_6", 16, 10, 1, ""},  // 44
    {PieceKind::Door, "door_vert", 16, 5, 1, "Dining One"},  // 45
    {PieceKind::Door, "door_horiz", 4, 7, 1, "Dining Two"},  // 46
    {PieceKind::Key, "", 8, 5, 1, "CC Office"},  // 47
    {PieceKind::Key, "", 8, 10, 1, "B&N Office"},  // 48
    {PieceKind::Plain, "BB_wall_vert_3", 56, 29, 1, ""},  // 49
    {PieceKind::Plain, "BB_wall_vert_3", 65, 29, 1, ""},  // 50
    {PieceKind::Plain, "stair_wall_vertical_quad", 56, 2, 4, ""},  // 51
    {PieceKind::Plain, "stair_wall_vertical", 65, 3, 4, ""},  // 52
    {PieceKind::Plain, "stair_wall_vertical", 47, 3, 4, ""},  // 53
    {PieceKind::Plain, "stair_wall_horiz", 56, 8, 4, ""},  // 54
    {PieceKind::Stairs, "stairs", 52, 2, 4, ""},  // 55
    {PieceKind::Stairs, "stairs", 61, 3, 4, ""},  // 56
    {PieceKind::Plain, "FFA_wall_vert_3", 56, 29, 2, ""},  // 57
    {PieceKind::Plain, "FFA_wall_vert_3", 47, 29, 2, ""},  // 58
    {PieceKind::Plain, "FFA_wall_vert_3", 26, 2, 2, ""},  // 59
    {PieceKind::Plain, "FFA_wall_vert_3", 15, 2, 2, ""},  // 60
    {PieceKind::Wall, "FFA_wall_vert", 78, 16, 2, ""},  // 61
    {PieceKind::Wall, "FFA_wall_vert_15", 1, 11, 2, ""},  // 62
    {PieceKind::Wall, "FFA_wall_vert_3", 1, 26, 2, ""},  // 63
    {PieceKind::Wall, "FFA_wall_horiz_14", 8, 3, 2, ""},  // 64
    {PieceKind::Wall, "FFA_wall_horiz_42", 53, 3, 2, ""},  // 65
    {PieceKind::Wall, "FFA_wall_horiz_46", 24, 28, 2, ""},  // 66
    {PieceKind::Wall, "FFA_wall_horiz_22", 68, 28, 2, ""},  // 67
    {PieceKind::Door, "door_horiz_double", 21, 3, 2, "Outside"},  // 68
    {PieceKind::Wall, "FFA_wall_horiz_7", 74, 21, 2, ""},  // 69
    {PieceKind::Wall, "FFA_wall_horiz_7", 61, 21, 2, ""},  // 70
    {PieceKind::Door, "door_horiz", 67, 21, 2, "CC Office"},  // 71
    {PieceKind::Key, "", 67, 25, 2, "B&N Main"},  // 72
    {PieceKind::Key, "", 65, 5, 2, "Dining Two"},  // 73
    {PieceKind::Wall, "FFA_wall_vert_6", 56, 25, 2, ""},  // 74
    {PieceKind::Wall, "FFA_wall_horiz_40", 58, 15, 2, ""},  // 75
    {PieceKind::Wall, "FFA_wall_vert_4", 37, 13, 2, ""},  // 76
    {PieceKind::Wall, "FFA_wall_vert_4", 37, 6, 2, ""},  // 77
    {PieceKind::Door, "door_vert", 37, 9, 2, "Wedge"},  // 78
    {PieceKind::Plain, "table_chair1", 11, 26, 2, ""},  // 79
    {PieceKind::Plain, "table_chair1", 30, 26, 2, ""},  // 80
    {PieceKind::Plain, "table_chair2", 10, 8, 2, ""},  // 81
    {PieceKind::Plain, "table_chair2", 10, 16, 2, ""},  // 82
    {PieceKind::Plain, "table_chair2", 58, 10, 2, ""},  // 83
    {PieceKind::Wall, "FFB_wall_vert_15", 78, 11, 3, ""},  // 84
    {PieceKind::Wall, "FFB_wall_vert_3", 78, 26, 3, ""},  // 85
    {PieceKind::Wall, "FFB_wall_vert", 1, 16, 3, ""},  // 86
    {PieceKind::Wall, "FFB_wall_horiz", 40, 3, 3, ""},  // 87
    {PieceKind::Wall, "FFB_wall_horiz", 40, 28, 3, ""},  // 88
    {PieceKind::Wall, "FFB_wall_horiz_30", 61, 16, 3, ""},  // 89
    {PieceKind::Wall, "FFB_wall_horiz_30", 18, 16, 3, ""},  // 90
    {PieceKind::Door, "door_horiz_double", 40, 16, 3, "B&N Main"},  // 91
    {PieceKind::Wall, "FFB_wall_vert_11", 15, 8, 3, ""},  // 92
    {PieceKind::Door, "door_vert", 15, 14, 3, "B&N Office"},  // 93
    {PieceKind::Key, "", 62, 5, 3, "Wedge"},  // 94
    {PieceKind::Key, "", 5, 8, 3, "Outside"},  // 95
    {PieceKind::HidingPlace, "dunkin", 19, 21, 3, ""},  // 96
    {PieceKind::Plain, "mailboxes", 25, 6, 3, ""},  // 97
    {PieceKind::Plain, "mailboxes", 35, 6, 3, ""},  // 98
    {PieceKind::Plain, "mailboxes", 45, 6, 3, ""},  // 99
    {PieceKind::Plain, "mailboxes", 55, 6, 3, ""},  // 100
    {PieceKind::Plain, "mailboxes", 65, 6, 3, ""},  // 101
};

namespace {

// Looks the label up in the shared ResourceManager on each call, so the sprites must be loaded
// before the first piece is placed. The label has to match the table's spelling.
qv::Sprite* sprite(const char* label) { return qv::ResourceManager::instance().findSprite(label); }

// Takes the base class, so that one helper serves plain objects, doors, keys, hiding places and
// the charging station alike. The first key row, for example, ends at (72.0, 5.0) in room 0.
void place(qv::Object& object, const LevelPiece& piece) {
    object.setPosition(qv::Vec2(static_cast<float>(piece.x), static_cast<float>(piece.y)));
    object.setRoomNumber(piece.room);
}

}  // namespace

// Creates one object per call and keeps no record of it, so placing the same row twice makes two
// objects. The pointer is neither returned nor stored here; a caller that needs the object later
// has to find it through the engine.
void placePiece(const LevelPiece& piece) {
    // Names every PieceKind and has no default. A kind added to the enum without a case here would
    // compile, perhaps with a warning, and its rows would create nothing.
    switch (piece.kind) {
        case PieceKind::Wall:
        case PieceKind::Plain:
        // These three kinds share the engine's plain Object and differ only in the type or
        // solidity set below.
        case PieceKind::Stairs: {
            auto* object = new qv::Object();
            object->setSprite(sprite(piece.sprite), true);
            place(*object, piece);
            // Only these pieces get the type "Wall". Some rows with a wall sprite, such as the two
            // "BA_wall_vert_single" ones, are Plain and keep the type Object gives itself, so code
            // that goes by type does not take them for walls. Changing a row's kind changes that,
            // even though the picture stays the same.
            if (piece.kind == PieceKind::Wall) {
                object->setType("Wall");
            } else if (piece.kind == PieceKind::Stairs) {
                // Stairs must report being touched without stopping the player. Walls and plain
                // pieces keep the solidity that Object starts with.
                object->setSolidMode(qv::SolidMode::Soft);
            }
            break;
        }
        case PieceKind::Door: {
            // The name is that of the key that opens this door and must match a Key row's name
            // letter for letter. It points to a string literal in the table, so it stays valid for
            // the whole run.
            auto* door = new Door(piece.name);
            door->setSprite(sprite(piece.sprite), true);
            place(*door, piece);
            // Set here for every door, since the table has no column for it: no row can describe a
            // door that starts open.
            door->setLocked(true);
            break;
        }
        case PieceKind::Key: {
            // No sprite is looked up for this kind: its rows leave the label empty and the key
            // keeps the one it makes itself. Filling in a label in the table would therefore
            // change nothing.
            auto* key = new Key();
            // Unlike a door, a key gets its name after construction. This text is what ties it to
            // its door, so renaming one means renaming the other row too.
            key->setName(piece.name);
            place(*key, piece);
            break;
        }
        case PieceKind::HidingPlace: {
            auto* hidingPlace = new HidingPlace();
            hidingPlace->setSprite(sprite(piece.sprite), true);
            place(*hidingPlace, piece);
            // Each hiding place starts empty, whatever its sprite: pool tables and the food court
            // counter go through the same steps.
            hidingPlace->setOccupied(false);
            break;
        }
        case PieceKind::ChargingStation: {
            // Needs nothing beyond sprite and place. The table has a single row of this kind, in
            // room 0 at (28, 15).
            auto* station = new ChargingStation();
            station->setSprite(sprite(piece.sprite), true);
            place(*station, piece);
            break;
        }
    }
}
