#include "game/StartingScreen.h"

#include <cstdlib>
#include <string>
#include <vector>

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
#include "game/KeyBindings.h"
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
    std::string text;
};

// The leading blanks line the follow-on lines up under their item. The
// play keys by their names on the player's keyboard, read anew each frame:
// the layout may change while the screen is up.
std::vector<TextLine> instructions() {
    const KeyBindings& keys = KeyBindings::inForce();
    const auto first = [&keys](PlayAction action) { return keys.keysOf(action).front().label(); };
    // Off a US keyboard's W A S D the arrows are named too.
    const std::string walking = keys.walksAsOnAUsKeyboard() ? "WASD Movement"
                                                            : keys.walkingLabels("") + " or arrow keys: Movement";
    // Where give up's key walks in play (Q on French AZERTY), it gives up from the pause box.
    const BoundKey giveUp = keys.keysOf(PlayAction::GiveUp).front();
    const std::string returning =
        (keys.walksInPlay(giveUp) ? first(PlayAction::Pause) + " then " : std::string()) + giveUp.label();
    return {
        {12, Color::White, "Your goal: Collect the keys to escape"},
        {13, Color::White, "1. " + walking},
        {14, Color::Magenta, "2. Hold " + first(PlayAction::Charge) + ": Charge your phone. Charging stations are magenta"},
        {15, Color::White, "3. " + first(PlayAction::Take) + ": Pick up a key or attempt to unlock a red door."},
        {16, Color::White, "   Unlocked doors will turn green"},
        {17, Color::Yellow, "4. " + first(PlayAction::Hide) + ": Hide. Hiding places are yellow."},
        {18, Color::Yellow, "   When you're hiding, the ghost cannot find you"},
        {19, Color::White, "5. " + first(PlayAction::SwitchKey) + ": Cycle through your keys"},
        {20, Color::White, "6. " + returning + ": Return to Main Menu"},
        {23, Color::White, "   I: Turn off instructions"},
        {24, Color::White, "   ENTER to start game"},
    };
}

const TextLine MENU[] = {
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
        drawLines(INSTRUCTIONS_X, instructions());
    } else {
        drawLines(MENU_X, MENU);
    }
}
