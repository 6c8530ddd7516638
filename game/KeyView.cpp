/*
 * Sets up the white top-middle caption, with its value display off.
 */
#include "game/KeyView.h"

#include <quorvane/Color.h>
#include <quorvane/ViewLocation.h>

KeyView::KeyView() {
    setLocation(qv::ViewLocation::TopMiddle);
    setCaption("Current Key:");
    setColor(qv::Color::White);
    setShowValue(false);
}
