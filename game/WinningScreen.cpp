#include "game/WinningScreen.h"

#include <quorvane/Color.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/Event.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/Justification.h>
#include <quorvane/Music.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/SolidMode.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/StartingScreen.h"

namespace {

using qv::Vec2;

constexpr int OUTSIDE_ROOM = 5;

constexpr const char* FIGURE_ART = "win_tolvak";
constexpr const char* PLAYER_ART = "player";
constexpr const char* CREDITS_ART = "credits";
constexpr const char* PLAY_MUSIC = "bgmusic";
constexpr const char* WINNING_MUSIC = "endsong";

// Tolvak enters from the right edge and stops once left of STOP_X.
const Vec2 FIGURE_START(80.0f, 19.0f);
const Vec2 WALK_IN(-0.3f, 0.0f);
constexpr int WALK_IN_FRAME_TIME = 6;
constexpr float STOP_X = 32.0f;
// It sets off back on its 61st step standing: once the count passes this.
constexpr int PAUSE_FRAMES = 60;
const Vec2 WALK_OUT(0.15f, 0.0f);
constexpr int WALK_OUT_FRAME_TIME = 14;

const Vec2 PLAYER_AT(20.0f, 20.0f);

// Below the window until the figure leaves, then rising through it.
const Vec2 CREDITS_START(40.0f, 65.0f);
const Vec2 CREDITS_RISE(0.0f, -0.1f);
constexpr float LAST_LINE_ABOVE = -20.0f;
constexpr float END_ABOVE = -30.0f;

const Vec2 FORGIVENESS_AT(30.0f, 15.0f);
constexpr const char* FORGIVENESS = "You have proven yourself worthy of my forgiveness";
const Vec2 LAST_LINE_AT(28.0f, 15.0f);
constexpr const char* LAST_LINE = "I hope I get an A for this...";

qv::Object* makeFigure(const char* art, Vec2 where) {
    auto* object = new qv::Object();
    object->setSprite(qv::ResourceManager::instance().findSprite(art), true);
    object->setPosition(where);
    return object;
}

void say(Vec2 where, const char* text) {
    // From the step, so the frame's objects are drawn over it.
    qv::GraphicsManager::instance().drawString(qv::Justification::Center, qv::Color::White, where, text);
}

}  // namespace

WinningScreen::WinningScreen() {
    qv::WorldManager::instance().setRoom(OUTSIDE_ROOM);

    // Both Hard: their art must leave the figure room to stop clear of the
    // player, or the walk would be blocked for good.
    figure = makeFigure(FIGURE_ART, FIGURE_START);
    figure->setAnimationDelay(WALK_IN_FRAME_TIME);
    figure->setVelocity(WALK_IN);
    figure->setRoomNumber(OUTSIDE_ROOM);

    playerFigure = makeFigure(PLAYER_ART, PLAYER_AT);

    credits = makeFigure(CREDITS_ART, CREDITS_START);
    credits->setSolidMode(qv::SolidMode::Passable);
    credits->setLayer(0);

    qv::ResourceManager& resources = qv::ResourceManager::instance();
    if (qv::Music* music = resources.findMusic(PLAY_MUSIC)) {
        music->stop();
    }
    if (qv::Music* music = resources.findMusic(WINNING_MUSIC)) {
        music->play(true);
    }
}

int WinningScreen::handleEvent(const qv::Event& event) {
    if (event.getType() != qv::STEP_EVENT) {
        return 0;
    }
    sceneStep();
    return 1;
}

void WinningScreen::sceneStep() {
    // Read before the world moves the objects in this frame's update.
    if (figure->getPosition().x < STOP_X) {
        pauseFigure();
    }
    const float creditsY = credits->getPosition().y;
    if (creditsY < LAST_LINE_ABOVE) {
        say(LAST_LINE_AT, LAST_LINE);
        if (creditsY < END_ABOVE) {
            finish();
        }
    }
}

void WinningScreen::pauseFigure() {
    ++pauseCount;
    figure->setVelocity(Vec2(0.0f, 0.0f));
    figure->setAnimationDelay(0);
    say(FORGIVENESS_AT, FORGIVENESS);
    if (pauseCount <= PAUSE_FRAMES) {
        return;
    }
    // One move takes it past STOP_X, so it pauses only once.
    figure->setVelocity(WALK_OUT);
    figure->setAnimationDelay(WALK_OUT_FRAME_TIME);
    credits->setVelocity(CREDITS_RISE);
    pauseCount = 0;
}

void WinningScreen::finish() {
    // This screen and its three objects go too; the start screen stops the
    // winning music.
    qv::WorldManager::instance().queueDeleteAll();
    new StartingScreen();
}
