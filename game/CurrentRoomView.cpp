/*
 * Maps room numbers to display names and sets up a caption in the top left corner, which
 * handleEvent leaves alone.
 */
#include "game/CurrentRoomView.h"

#include <quorvane/Color.h>
#include <quorvane/ViewLocation.h>

const char* roomName(int room) {
    switch (room) {
        case ROOM_EVERY: return "Undefined";
        case ROOM_POOL_TABLES: return "Pool Tables";
        case ROOM_FOOD_COURT: return "Food Court";
        case ROOM_FRONT_DESK: return "Front Desk";
        case ROOM_DUNKIN_DONUTS: return "Dunkin Donuts";
        case ROOM_STAIRS: return "Stairs";
        case ROOM_OUTSIDE: return "Outside";
        case ROOM_MAIN_MENU: return "Main Menu";
        case ROOM_END_GAME: return "End Game";
        // ROOM_STORY ends up here along with unknown numbers; test for null before making a
        // std::string of the result.
        default: return nullptr;
    }
}

CurrentRoomView::CurrentRoomView() {
    setLocation(qv::ViewLocation::TopLeft);
    setCaption("Current room");
    setColor(qv::Color::White);
    setShowValue(false);
}

// The caption comes from the Player alone; no event changes it.
int CurrentRoomView::handleEvent(const qv::Event&) { return 0; }
