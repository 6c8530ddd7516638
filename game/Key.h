#ifndef TOLVAK_KEY_H
#define TOLVAK_KEY_H

#include <string>

#include "engine/Object.h"

// A key lying on the floor, named after the door it opens. The Player picks
// it up with SPACE; it never blocks anyone.
class Key : public qv::Object {
public:
    Key();
    ~Key() override;

    const std::string& getName() const { return name; }
    void setName(std::string newName);

private:
    std::string name;
};

#endif
