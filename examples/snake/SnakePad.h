#ifndef SNAKE_SNAKE_PAD_H
#define SNAKE_SNAKE_PAD_H

#include <vector>

#include <quorvane/GamepadInput.h>

// A stick or the D-pad counts past half way.
inline constexpr float SNAKE_PAD_DEAD_ZONE = 50.0f;

// Snake on a pad: the stick and the D-pad steer as the arrows, A and Start
// are ENTER, Back is Q.
std::vector<qv::GamepadBinding> snakePadBindings();

#endif
