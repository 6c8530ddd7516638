#include "game/KeyView.h"

#include "engine/Color.h"
#include "engine/ViewLocation.h"

KeyView::KeyView() {
    setLocation(qv::ViewLocation::TopMiddle);
    setCaption("Current Key:");
    setColor(qv::Color::White);
    setShowValue(false);
}
