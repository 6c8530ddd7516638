#ifndef SNAKE_SNAKE_H
#define SNAKE_SNAKE_H

#include <deque>

#include <quorvane/InputCodes.h>
#include <quorvane/Object.h>
#include <quorvane/Vec2.h>

class ScoreView;

// One game: the snake, the apple and the walled field. The snake moves a
// cell every few steps; an apple makes it a cell longer and scores a point;
// a wall or its own body ends the game on the game-over screen.
class Snake : public qv::Object {
public:
    Snake();

    int handleEvent(const qv::Event& event) override;
    void draw() override;

private:
    struct Cell {
        int x;
        int y;
        bool operator==(const Cell& other) const { return x == other.x && y == other.y; }
    };

    void steer(qv::KeyCode key);
    void advance();
    void placeApple();
    bool onBody(Cell cell) const;
    void crash();

    std::deque<Cell> body;  // head first
    Cell heading{1, 0};
    // The heading of the last move: a turn back onto the neck is refused
    // against it, not against a turn asked for this move.
    Cell moved{1, 0};
    Cell apple{0, 0};
    int growth = 0;
    ScoreView* score;
};

#endif
