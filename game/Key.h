#ifndef TOLVAK_KEY_H
#define TOLVAK_KEY_H

#include <string>

#include <quorvane/Object.h>

// A key lying on the floor, named after the door it opens. The Player picks
// it up with SPACE; it never blocks anyone.
class Key : public qv::Object {
public:
    Key();
    ~Key() override;

    const std::string& getName() const { return name; }
    void setName(std::string newName);

    // A taken key stays in the world until the next update; the flag keeps a
    // second SPACE of the same input pass from taking it again.
    bool isTaken() const { return taken; }
    void markTaken() { taken = true; }

private:
    std::string name;
    bool taken = false;
};

#endif
