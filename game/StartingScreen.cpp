#include "game/StartingScreen.h"

#include <cstdlib>

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/Justification.h>
#include <quorvane/Music.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sprite.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/StoryScreen.h"

namespace {

using qv::Color;

constexpr int MAIN_MENU_ROOM = 6;
constexpr const char* ART = "gamestart";
constexpr const char* MUSIC = "bgmusic";
// The winning screen may have left it playing.
constexpr const char* WINNING_MUSIC = "endsong";

// eyesOpen is drawn from 0 to EYES_OPEN_CHOICES - 1; 0 keeps the eyes shut.
constexpr int EYES_OPEN_CHOICES_AT_START = 3;
constexpr int EYES_OPEN_CHOICES = 5;
constexpr int BLINK_PERIOD = 35;

constexpr float INSTRUCTIONS_X = 10.0f;
constexpr float MENU_X = 27.0f;

struct TextLine {
    int row;
    Color colour;
    const char* text;
};

// The leading blanks line the follow-on lines up under their item.
constexpr TextLine INSTRUCTIONS[] = {
    {12, Color::White, "Your goal: Collect the keys to escape"},
    {13, Color::White, "1. WASD Movement"},
    {14, Color::Magenta, "2. Hold C: Charge your phone. Charging stations are magenta"},
    {15, Color::White, "3. SPACE: Pick up a key or attempt to unlock a red door."},
    {16, Color::White, "   Unlocked doors will turn green"},
    {17, Color::Yellow, "4. H: Hide. Hiding places are yellow."},
    {18, Color::Yellow, "   When you're hiding, the ghost cannot find you"},
    {19, Color::White, "5. K: Cycle through your keys"},
    {20, Color::White, "6. Q: Return to Main Menu"},
    {23, Color::White, "   I: Turn off instructions"},
    {24, Color::White, "   ENTER to start game"},
};

constexpr TextLine MENU[] = {
    {15, Color::White, "Press I to see instructions"},
    {16, Color::White, "Press ENTER to start game"},
    {17, Color::White, "Press Q to quit"},
};

template <typename Lines>
void drawLines(float x, const Lines& lines) {
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    for (const TextLine& line : lines) {
        graphics.drawString(qv::Justification::Left, line.colour, qv::Vec2(x, static_cast<float>(line.row)),
                            line.text);
    }
}

}  // namespace

StartingScreen::StartingScreen() {
    setSprite(qv::ResourceManager::instance().findSprite(ART), true);
    uncenter();
    eyesOpen = std::rand() % EYES_OPEN_CHOICES_AT_START;
    setRoomNumber(MAIN_MENU_ROOM);
    qv::WorldManager::instance().setRoom(MAIN_MENU_ROOM);
    if (qv::Music* music = qv::ResourceManager::instance().findMusic(WINNING_MUSIC)) {
        music->stop();
    }
}

void StartingScreen::step(int stepCount) {
    switch (intro.advance(getSprite())) {
        case ScreenIntro::Cue::Begin:
            if (qv::Music* music = qv::ResourceManager::instance().findMusic(MUSIC)) {
                music->play(true);
            }
            break;
        case ScreenIntro::Cue::EyesUp:
            eyesShown = true;
            break;
        case ScreenIntro::Cue::Reveal:
            menuShown = true;
            break;
        case ScreenIntro::Cue::Nothing:
            break;
    }
    // The eyes stand still until the menu is there.
    if (!menuShown) {
        return;
    }
    intro.twitchEyes(stepCount);
    if (stepCount % BLINK_PERIOD == 0) {
        eyesOpen = std::rand() % EYES_OPEN_CHOICES;
    }
}

void StartingScreen::keyPressed(qv::KeyCode key) {
    switch (key) {
        case qv::KeyCode::Q:
            qv::GameManager::instance().setGameOver(true);
            break;
        case qv::KeyCode::I:
            instructionsShown = !instructionsShown;
            break;
        case qv::KeyCode::Return:
            startStory();
            break;
        default:
            break;
    }
}

void StartingScreen::startStory() {
    // The screen stays behind, asleep in its room, until the level ends; it
    // starts over should it ever wake.
    eyesShown = false;
    menuShown = false;
    instructionsShown = false;
    intro.restart();
    eyesOpen = std::rand() % EYES_OPEN_CHOICES_AT_START;
    // The art is shared: the next start screen fades in from black.
    if (qv::Sprite* art = getSprite()) {
        art->setColor(Color::Black);
    }
    new StoryScreen();
}

void StartingScreen::draw() {
    qv::Object::draw();
    if (eyesShown && eyesOpen > 0) {
        intro.drawEyes();
    }
    if (menuShown) {
        drawMenu();
    }
}

void StartingScreen::drawMenu() const {
    if (instructionsShown) {
        drawLines(INSTRUCTIONS_X, INSTRUCTIONS);
    } else {
        drawLines(MENU_X, MENU);
    }
}
