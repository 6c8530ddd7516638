#ifndef TOLVAK_STORY_SCREEN_H
#define TOLVAK_STORY_SCREEN_H

#include <quorvane/Object.h>

// Between the start screen and play: eight lines of story and a blinking
// prompt. ENTER builds the level and hands over to its first room.
class StoryScreen : public qv::Object {
public:
    StoryScreen();

    // 0 for every event, the ENTER it acts on included.
    int handleEvent(const qv::Event& event) override;
    void draw() override;

    // Creates the whole building, queues this screen for deletion and makes
    // the first room current.
    void buildLevel();
};

#endif
