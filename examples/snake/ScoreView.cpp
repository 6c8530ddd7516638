/*
 * Sets up the yellow score display at the top middle, starting from zero.
 */
#include "ScoreView.h"

#include <quorvane/Color.h>
#include <quorvane/ViewLocation.h>

ScoreView::ScoreView() {
    setType("ScoreView");
    setLocation(qv::ViewLocation::TopMiddle);
    setCaption("Score");
    setColor(qv::Color::Yellow);
    setValue(0);
}
