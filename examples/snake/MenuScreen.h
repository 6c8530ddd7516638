#ifndef SNAKE_MENU_SCREEN_H
#define SNAKE_MENU_SCREEN_H

#include <string>

#include <quorvane/Object.h>

// A screen between games, showing the sprite of that label: ENTER starts a
// game in its place, Q ends the program.
class MenuScreen : public qv::Object {
public:
    explicit MenuScreen(const std::string& spriteLabel);

    int handleEvent(const qv::Event& event) override;
};

#endif
