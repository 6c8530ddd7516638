/*
 * Shows the story above a prompt sprite and, on ENTER, turns into the level. The constructor makes
 * the story's room current, and draw paints the sprite and the text each frame. The key press
 * leads to buildLevel, which creates the player, the other play objects and the level pieces
 * before it leaves for the first room.
 */
#include "game/StoryScreen.h"

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/EventKeyboard.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputCodes.h>
#include <quorvane/Justification.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/LevelLayout.h"
#include "game/Mask.h"
#include "game/PauseControl.h"
#include "game/Player.h"
#include "game/SpiritSpawner.h"

namespace {

// A room of its own, so that everything else sleeps while the story shows.
constexpr int STORY_ROOM = 8;
// Also the centre column of the story text, so moving the prompt sideways moves the lines with it.
constexpr float PROMPT_X = 43.0f;
constexpr float PROMPT_Y = 27.0f;
constexpr int PROMPT_FRAME_TIME = 20;

struct StoryLine {
    int row;
    const char* text;
};

// Rows go up by three from 3 to 24, which leaves the prompt's row, 27, free for the sprite.
constexpr StoryLine STORY[] = {
    {3, "You stepped on the seal and failed to pet Tolvak's statue for forgiveness"},
    {6, "not knowing your action had unleashed the anger of the Ghost of Tolvak"},
    {9, "Now Tolvak's Ghost has trapped you in the campus center"},
    {12, "Find all the keys to escape, and don't let the Ghost of Tolvak catch you"},
    {15, "Or you'll be trapped forever"},
    {18, "Don't let your phone die, for the darkness will grow stronger"},
    {21, "And be sure to look out for hiding spots where he cannot catch you"},
    {24, "Goodluck"},
};

}  // namespace

StoryScreen::StoryScreen() {
    setRoomNumber(STORY_ROOM);
    qv::WorldManager::instance().setRoom(STORY_ROOM);
    setSprite(qv::ResourceManager::instance().findSprite("enter"), true);
    setPosition(qv::Vec2(PROMPT_X, PROMPT_Y));
    setAnimationDelay(PROMPT_FRAME_TIME);
}

int StoryScreen::handleEvent(const qv::Event& event) {
    if (event.getType() != qv::KEYBOARD_EVENT) {
        return 0;
    }
    const auto& keyboard = static_cast<const qv::EventKeyboard&>(event);
    // Presses only: if repeats of a held key counted, the ENTER that opened this screen could skip
    // the story while still down.
    if (keyboard.getKeyboardAction() == qv::KeyboardAction::KeyPressed && keyboard.getKey() == qv::KeyCode::Return) {
        buildLevel();
    }
    return 0;
}

void StoryScreen::draw() {
    qv::Object::draw();
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    for (const StoryLine& line : STORY) {
        graphics.drawString(qv::Justification::Center, qv::Color::White,
                            qv::Vec2(PROMPT_X, static_cast<float>(line.row)), line.text);
    }
}

void StoryScreen::buildLevel() {
    qv::WorldManager& world = qv::WorldManager::instance();

    // The player first: the ghost, the darkness and the hiding places look
    // it up when they are made.
    auto* player = new Player();
    player->setRoomNumber(START_ROOM);
    player->setPosition(qv::Vec2(START_X, START_Y));
    new SpiritSpawner();
    new Mask();
    new PauseControl();
    for (const LevelPiece& piece : LEVEL_PIECES) {
        placePiece(piece);
    }

    // Queued, not deleted on the spot, because this object's own method is still running.
    world.queueDelete(this);
    world.setRoom(START_ROOM);
}
