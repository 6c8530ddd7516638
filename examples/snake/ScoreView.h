#ifndef SNAKE_SCORE_VIEW_H
#define SNAKE_SCORE_VIEW_H

#include <quorvane/ViewObject.h>

// The score at the top of the screen: one point for each apple eaten.
class ScoreView : public qv::ViewObject {
public:
    ScoreView();

    void addPoint() { setValue(getValue() + 1); }
};

#endif
