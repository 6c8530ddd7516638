/*
 * Ties each label the game asks for to a file and a kind of loader, and loads the whole table in
 * one pass. loadResources() goes through it from top to bottom, builds each path from the given
 * folder and hands it to the engine's resource manager under its label. Objects look their art up
 * by label, the Player in its constructor and only once for its first sprite, so the table has to
 * be loaded before they are made. A label changed here must change where it is asked for too, as
 * with foot1 to foot4 in Player.cpp.
 */
#include "game/ResourceCatalogue.h"

#include <quorvane/ResourceManager.h>

// Sounds and music interleave: the loading order is the table's.
const CatalogueEntry RESOURCE_CATALOGUE[CATALOGUE_SIZE] = {
    {ResourceKind::Sprite, "gamestart", "sprites/gamestart-spr.txt"},
    {ResourceKind::Sprite, "gameend", "sprites/ending.txt"},
    {ResourceKind::Sprite, "enter", "sprites/enter.txt"},
    {ResourceKind::Sprite, "credits", "sprites/credits.txt"},
    {ResourceKind::Sprite, "pooltable", "sprites/pooltable2-spr.txt"},
    {ResourceKind::Sprite, "pooltablehid", "sprites/pooltable2hid-spr.txt"},
    {ResourceKind::Sprite, "mailboxes", "sprites/mailboxes-spr.txt"},
    {ResourceKind::Sprite, "key", "sprites/key-spr.txt"},
    {ResourceKind::Sprite, "table_chair1", "sprites/tablechair-spr.txt"},
    {ResourceKind::Sprite, "table_chair2", "sprites/tablechair2-spr.txt"},
    {ResourceKind::Sprite, "foodcourt1", "sprites/foodcourt1-spr.txt"},
    {ResourceKind::Sprite, "foodcourt2", "sprites/foodcourt2-spr.txt"},
    {ResourceKind::Sprite, "charging_station", "sprites/chargingstation-spr.txt"},
    {ResourceKind::Sprite, "dunkin", "sprites/dunkin-spr.txt"},
    {ResourceKind::Sprite, "stairs", "sprites/stairs-spr.txt"},
    {ResourceKind::Sprite, "ghost", "sprites/ghost-spr.txt"},
    {ResourceKind::Sprite, "win_tolvak", "sprites/real_tolvak.txt"},
    {ResourceKind::Sprite, "tolvak", "sprites/tolvak-spr.txt"},
    {ResourceKind::Sprite, "tolvak_left", "sprites/tolvakleft-spr.txt"},
    {ResourceKind::Sprite, "tolvak_right", "sprites/tolvakright-spr.txt"},
    {ResourceKind::Sprite, "tolvak_back", "sprites/tolvakback-spr.txt"},
    {ResourceKind::Sprite, "player_right", "sprites/personright-spr.txt"},
    {ResourceKind::Sprite, "player_left", "sprites/personleft-spr.txt"},
    {ResourceKind::Sprite, "player_back", "sprites/personback-spr.txt"},
    {ResourceKind::Sprite, "player", "sprites/person-spr.txt"},
    {ResourceKind::Sprite, "door_vert", "sprites/door_vertical-spr.txt"},
    {ResourceKind::Sprite, "door_vert_green", "sprites/door_vertical_green-spr.txt"},
    {ResourceKind::Sprite, "door_horiz", "sprites/door_horizontal-spr.txt"},
    {ResourceKind::Sprite, "door_horiz_green", "sprites/door_horizontal_green-spr.txt"},
    {ResourceKind::Sprite, "door_horiz_double", "sprites/door_horizontal_double-spr.txt"},
    {ResourceKind::Sprite, "door_horiz_double_green", "sprites/door_horizontal_double_green-spr.txt"},
    {ResourceKind::Sprite, "stair_wall_horiz", "sprites/Stairs Walls/stair_wall_horizontal-spr.txt"},
    {ResourceKind::Sprite, "stair_wall_vertical", "sprites/Stairs Walls/stair_wall_vertical-spr.txt"},
    {ResourceKind::Sprite, "stair_wall_vertical_quad", "sprites/Stairs Walls/stair_wall_vertical_quad-spr.txt"},
    {ResourceKind::Sprite, "BA_wall_vert", "sprites/Basement A Walls/BA_wall_vertical-spr.txt"},
    {ResourceKind::Sprite, "BA_wall_vert_6", "sprites/Basement A Walls/BA_wall_vertical_6-spr.txt"},
    {ResourceKind::Sprite, "BA_wall_vert_single", "sprites/Basement A Walls/BA_wall_vertical_single-spr.txt"},
    {ResourceKind::Sprite, "BA_wall_horiz", "sprites/Basement A Walls/BA_wall_horizontal-spr.txt"},
    {ResourceKind::Sprite, "BA_wall_horiz_23", "sprites/Basement A Walls/BA_wall_horizontal_23-spr.txt"},
    {ResourceKind::Sprite, "BB_wall_vert", "sprites/Basement B Walls/BB_wall_vertical-spr.txt"},
    {ResourceKind::Sprite, "BB_wall_vert_3", "sprites/Basement B Walls/BB_wall_vertical_3-spr.txt"},
    {ResourceKind::Sprite, "BB_wall_vert_6", "sprites/Basement B Walls/BB_wall_vertical_6-spr.txt"},
    {ResourceKind::Sprite, "BB_wall_vert_9", "sprites/Basement B Walls/BB_wall_vertical_9-spr.txt"},
    {ResourceKind::Sprite, "BB_wall_horiz", "sprites/Basement B Walls/BB_wall_horizontal-spr.txt"},
    {ResourceKind::Sprite, "BB_wall_horiz_56", "sprites/Basement B Walls/BB_wall_horizontal_56-spr.txt"},
    {ResourceKind::Sprite, "BB_wall_horiz_13", "sprites/Basement B Walls/BB_wall_horizontal_13-spr.txt"},
    {ResourceKind::Sprite, "BB_wall_horiz_14", "sprites/Basement B Walls/BB_wall_horizontal_14-spr.txt"},
    {ResourceKind::Sprite, "BB_wall_horiz_10", "sprites/Basement B Walls/BB_wall_horizontal_10-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_horiz_46", "sprites/First Floor A Walls/FFA_wall_horizontal_46-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_horiz_14", "sprites/First Floor A Walls/FFA_wall_horizontal_14-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_horiz_42", "sprites/First Floor A Walls/FFA_wall_horizontal_42-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_horiz_40", "sprites/First Floor A Walls/FFA_wall_horizontal_40-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_horiz_22", "sprites/First Floor A Walls/FFA_wall_horizontal_22-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_horiz_7", "sprites/First Floor A Walls/FFA_wall_horizontal_7.txt"},
    {ResourceKind::Sprite, "FFA_wall_horiz", "sprites/First Floor A Walls/FFA_wall_horizontal-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_vert", "sprites/First Floor A Walls/FFA_wall_vertical-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_vert_single", "sprites/First Floor A Walls/FFA_wall_vertical_single-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_vert_15", "sprites/First Floor A Walls/FFA_wall_vertical_15-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_vert_6", "sprites/First Floor A Walls/FFA_wall_vertical_6-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_vert_4", "sprites/First Floor A Walls/FFA_wall_vertical_4-spr.txt"},
    {ResourceKind::Sprite, "FFA_wall_vert_3", "sprites/First Floor A Walls/FFA_wall_vertical_3-spr.txt"},
    {ResourceKind::Sprite, "FFB_wall_horiz", "sprites/First Floor B Walls/FFB_wall_horizontal-spr.txt"},
    {ResourceKind::Sprite, "FFB_wall_vert", "sprites/First Floor B Walls/FFB_wall_vertical-spr.txt"},
    {ResourceKind::Sprite, "FFB_wall_vert_15", "sprites/First Floor B Walls/FFB_wall_vertical_15-spr.txt"},
    {ResourceKind::Sprite, "FFB_wall_vert_3", "sprites/First Floor B Walls/FFB_wall_vertical_3-spr.txt"},
    {ResourceKind::Sprite, "FFB_wall_horiz_30", "sprites/First Floor B Walls/FFB_wall_horizontal_30-spr.txt"},
    {ResourceKind::Sprite, "FFB_wall_vert_11", "sprites/First Floor B Walls/FFB_wall_vertical_11-spr.txt"},
    {ResourceKind::Sound, "spawn1", "sounds/ghost_spawned_l4d_1.wav"},
    {ResourceKind::Sound, "spawn2", "sounds/ghost_spawned_l4d_2.wav"},
    {ResourceKind::Sound, "spawn3", "sounds/ghost_spawned_l4d_3.wav"},
    {ResourceKind::Sound, "gameover", "sounds/gameover.wav"},
    {ResourceKind::Music, "bgmusic", "sounds/background.ogg"},
    {ResourceKind::Sound, "foot1", "sounds/tile1.wav"},
    {ResourceKind::Sound, "foot2", "sounds/tile2.wav"},
    {ResourceKind::Sound, "foot3", "sounds/tile3.wav"},
    {ResourceKind::Sound, "foot4", "sounds/tile4.wav"},
    {ResourceKind::Sound, "scream", "sounds/scream.ogg"},
    {ResourceKind::Sound, "door", "sounds/door.wav"},
    {ResourceKind::Music, "endsong", "sounds/endsong.ogg"},
};

// Relies on the table filling its array: CATALOGUE_SIZE is 79, for 67 sprites, 10 sounds and 2
// pieces of music. One row too many does not compile, but one too few does: the array then ends in
// an entry whose label and file are null, and making a std::string from a null pointer is
// undefined behaviour. A row added or removed therefore needs CATALOGUE_SIZE in the header changed
// with it.
void loadResources(const std::string& folder) {
    qv::ResourceManager& resources = qv::ResourceManager::instance();
    // Nothing a loader returns is looked at, so the loop goes on to the next entry whatever became
    // of this one. Nor is it noted that the table has been loaded: a second call would hand the
    // same labels to the loaders again.
    for (const CatalogueEntry& entry : RESOURCE_CATALOGUE) {
        // The slash is added here, so folder is given without one at its end: "data" and
        // "sounds/door.wav" make "data/sounds/door.wav". An empty folder needs its own case, since
        // "/sounds/door.wav" would start at the root of the file system instead of the working
        // directory.
        const std::string file = folder.empty() ? std::string(entry.file) : folder + "/" + entry.file;
        // The kind written in the table decides, not the file's ending: "scream" is an .ogg file
        // like the two pieces of music, yet it is loaded as a sound. There is no default, so a
        // kind added to the enum loads nothing until it gets a case here.
        switch (entry.kind) {
            case ResourceKind::Sprite:
                // The loaders take the file first and the label second, the reverse of the order
                // in the table's rows.
                resources.loadSprite(file, entry.label);
                break;
            case ResourceKind::Sound:
                // The footsteps that Player::step() plays by label through qv::playSound() come in
                // this way, so they are listed as Sound.
                resources.loadSound(file, entry.label);
                break;
            case ResourceKind::Music:
                // Reached by two entries, "bgmusic" and "endsong".
                resources.loadMusic(file, entry.label);
                break;
        }
    }
}
