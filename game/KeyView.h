#ifndef TOLVAK_KEY_VIEW_H
#define TOLVAK_KEY_VIEW_H

#include <quorvane/ViewObject.h>

// Top middle of the screen: the key the player has selected with K. The
// Player writes the key's name into the caption.
class KeyView : public qv::ViewObject {
public:
    KeyView();
};

#endif
