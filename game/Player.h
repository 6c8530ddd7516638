#ifndef TOLVAK_PLAYER_H
#define TOLVAK_PLAYER_H

#include <string>

#include <quorvane/Object.h>

namespace qv {
class EventKeyboard;
class EventStep;
}  // namespace qv

class BatteryView;
class CurrentRoomView;
class KeyView;

// The one the user steers: walks with the keys where a US keyboard has W, A,
// S, D and with the arrows, picks up keys with SPACE, cycles them with K and
// gives up with Q (KeyBindings: where Q walks, it walks). Holds the state the other play
// objects read: the keys, the current key and whether it is haunted.
class Player : public qv::Object {
public:
    static constexpr int KEY_CAPACITY = 10;

    Player();

    // The first Player among the active objects, or null while it hides
    // (or before the level has made it).
    static Player* findActive();
    // What Q does: play ends and a new start screen opens.
    static void giveUp();

    int handleEvent(const qv::Event& event) override;

    int getKeyCount() const { return keyCount; }
    // A copy of held key i, for 0 <= i < getKeyCount(); empty otherwise.
    std::string getHeldKey(int index) const;
    int getCurrentKey() const { return currentKey; }
    bool isHaunted() const { return haunted; }
    void setHaunted(bool flag) { haunted = flag; }
    BatteryView* getBatteryView() const { return batteryView; }
    KeyView* getKeyView() const { return keyView; }
    CurrentRoomView* getRoomView() const { return roomView; }

private:
    void keyboard(const qv::EventKeyboard& event);
    void step(const qv::EventStep& event);
    void out();
    void pickUpKeys();
    void updateHud();

    bool haunted = false;
    std::string keys[KEY_CAPACITY];
    int currentKey = 0;
    int keyCount = 0;
    BatteryView* batteryView;
    KeyView* keyView;
    CurrentRoomView* roomView;
};

#endif
