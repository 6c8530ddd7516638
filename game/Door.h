#ifndef TOLVAK_DOOR_H
#define TOLVAK_DOOR_H

#include <string>

#include <quorvane/Object.h>

// A door that opens for the key of its name: red and blocking while locked,
// green and walkable once SPACE is pressed near it with that key held.
class Door : public qv::Object {
public:
    explicit Door(std::string keyName);

    int handleEvent(const qv::Event& event) override;
    void draw() override;

    void setLocked(bool lock);
    bool isLocked() const { return locked; }
    const std::string& getKeyName() const { return keyName; }

private:
    void tryUnlock();

    bool locked = false;
    std::string keyName;
};

#endif
