/*
 * Shows the end of a lost game in stages. Each step asks intro for its cue: Begin plays the sound,
 * Reveal sets revealed, which stays set; from then on the eyes and jaw move and draw adds brows,
 * mouth and text over the art. Enter queues this screen for deletion and makes a StartingScreen, Q
 * sets the game over, and both keys work before the reveal too.
 */
#include "game/EndingScreen.h"

#include <cstdlib>

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/Justification.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/StartingScreen.h"

namespace {

using qv::Color;

// The same value as ROOM_END_GAME in CurrentRoomView.h, so the two have to change together.
constexpr int END_GAME_ROOM = 7;
constexpr const char* ART = "gameend";
constexpr const char* SOUND = "gameover";
constexpr Color FACE_COLOR = Color::Red;
constexpr int JAW_PERIOD = 45;

// One row above each eye, following it as it twitches.
struct Brow {
    char glyph;
    int x;
};

constexpr Brow BROWS[] = {
    {'\\', ScreenIntro::LEFT_EYE_X},
    {'/', ScreenIntro::RIGHT_EYE_X},
};

struct MouthLine {
    int x;
    int row;
    const char* text;
    bool jaw;  // rises jawOffset rows, over the gap of the line above
};

constexpr MouthLine MOUTH[] = {
    {38, 16, "|)vvvv|)", false},
    {36, 17, "` /     /", false},
    {39, 18, "^^^^^", true},
};

constexpr float TEXT_X = 40.0f;

struct TextLine {
    int row;
    const char* text;
};

constexpr TextLine TEXTS[] = {
    {21, "The Ghost caught you. Now you're captured forever."},
    {22, "Unless you press ENTER to return to the start screen"},
    {23, "Or press Q to give up"},
};

}  // namespace

// The art is faint from the first step on, unlike the start screen's.
EndingScreen::EndingScreen() : intro(Color::WhiteAlpha55) {
    // The screen itself stays in every room: nothing puts it to sleep.
    qv::WorldManager::instance().setRoom(END_GAME_ROOM);
    setSprite(qv::ResourceManager::instance().findSprite(ART), true);
    uncenter();
}

void EndingScreen::step(int stepCount) {
    switch (intro.advance(getSprite())) {
        case ScreenIntro::Cue::Begin:
            qv::playSound(SOUND);
            break;
        case ScreenIntro::Cue::Reveal:
            revealed = true;
            break;
        case ScreenIntro::Cue::EyesUp:
        case ScreenIntro::Cue::Nothing:
            break;
    }
    // Tested after the switch, so the step that brings Reveal already twitches the eyes.
    if (!revealed) {
        return;
    }
    intro.twitchEyes(stepCount);
    // A shut jaw always opens; an open one stays or shuts at even odds.
    if (stepCount % JAW_PERIOD == 0) {
        // From 0 the offset goes to 1; from 1, rand() % 2 gives 0 or 1. It can change on step
        // counts 45, 90, 135 and so on.
        jawOffset = jawOffset == 0 ? 1 : std::rand() % 2;
    }
}

void EndingScreen::keyPressed(qv::KeyCode key) {
    switch (key) {
        case qv::KeyCode::Q:
            qv::GameManager::instance().setGameOver(true);
            break;
        case qv::KeyCode::Return:
            qv::WorldManager::instance().queueDelete(this);
            new StartingScreen();
            break;
        default:
            break;
    }
}

void EndingScreen::draw() {
    qv::Object::draw();
    intro.drawEyes();
    if (revealed) {
        drawFace();
    }
}

void EndingScreen::drawFace() const {
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    // Offsets are subtracted, so a vertical offset of 1 puts the brows two rows above EYE_ROW, and
    // a horizontal one of 1 shifts them a column left.
    const int browRow = ScreenIntro::EYE_ROW - 1 - intro.getEyeOffsetY();
    for (const Brow& brow : BROWS) {
        graphics.drawChar(brow.glyph, FACE_COLOR,
                          qv::Vec2(static_cast<float>(brow.x - intro.getEyeOffsetX()), static_cast<float>(browRow)));
    }
    for (const MouthLine& line : MOUTH) {
        // jawOffset is 0 or 1, putting the jaw line in row 18 or 17. In row 17 its five characters
        // at columns 39 to 43 fill the gap between the strokes at 38 and 44.
        const int row = line.jaw ? line.row - jawOffset : line.row;
        graphics.drawString(qv::Justification::Left, FACE_COLOR,
                            qv::Vec2(static_cast<float>(line.x), static_cast<float>(row)), line.text);
    }
    for (const TextLine& line : TEXTS) {
        graphics.drawString(qv::Justification::Center, Color::White, qv::Vec2(TEXT_X, static_cast<float>(line.row)),
                            line.text);
    }
}
