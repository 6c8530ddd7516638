#ifndef TOLVAK_CURRENT_ROOM_VIEW_H
#define TOLVAK_CURRENT_ROOM_VIEW_H

#include <quorvane/ViewObject.h>

// The rooms of the building, and the rooms each screen takes for itself so
// that switching to it puts everything else to sleep.
inline constexpr int ROOM_EVERY = -1;
inline constexpr int ROOM_POOL_TABLES = 0;
inline constexpr int ROOM_FOOD_COURT = 1;
inline constexpr int ROOM_FRONT_DESK = 2;
inline constexpr int ROOM_DUNKIN_DONUTS = 3;
inline constexpr int ROOM_STAIRS = 4;
inline constexpr int ROOM_OUTSIDE = 5;
inline constexpr int ROOM_MAIN_MENU = 6;
inline constexpr int ROOM_END_GAME = 7;
inline constexpr int ROOM_STORY = 8;

// The display name of a room, or null for a room without one.
const char* roomName(int room);

// Top left of the screen: the name of the player's room, rewritten by the
// Player every step.
class CurrentRoomView : public qv::ViewObject {
public:
    CurrentRoomView();

    int handleEvent(const qv::Event& event) override;
};

#endif
