#include <quorvane/GameManager.h>

#include <quorvane/AudioDevice.h>
#include <quorvane/DesktopControls.h>
#include <quorvane/EventStep.h>
#include <quorvane/FrameTrace.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/StopSignals.h>
#include <quorvane/WindowInputSource.h>
#include <quorvane/WorldManager.h>
#include <quorvane/SystemClock.h>

namespace qv {

namespace {

platform::Clock& systemClock() {
    static platform::SystemClock clock;
    return clock;
}

}  // namespace

GameManager& GameManager::instance() {
    static GameManager manager;
    return manager;
}

GameManager::GameManager() : clock(&systemClock()) { setType("GameManager"); }

GameManager::~GameManager() = default;

void GameManager::setClock(platform::Clock* newClock) { clock = newClock != nullptr ? newClock : &systemClock(); }

int GameManager::start() {
    // A game without a log runs on: the log manager keeps its own reason,
    // for the program to read.
    LogManager::instance().start();
    WorldManager& world = WorldManager::instance();
    world.start();
    GraphicsManager& graphics = GraphicsManager::instance();
    const int graphicsResult = graphics.start();
    InputManager::instance().start();
    AudioDevice::probe();
    ResourceManager::instance().start();
    // A restarted engine counts its frames from 0 again, as a new one does,
    // and is not paused.
    stepCount = 0;
    frameCount = 0;
    paused = false;

    const Box screen(Vec2(0.0f, 0.0f), static_cast<float>(graphics.getColumns()),
                     static_cast<float>(graphics.getRows()));
    world.setBoundary(screen);
    world.setView(screen);
    // Without a window and a font nothing the game draws can be read: the
    // start fails (the graphics manager has logged why) and no frame runs.
    if (graphicsResult != 0) {
        Manager::stop();
        return -1;
    }
    gameOver = false;
    return Manager::start();
}

void GameManager::stop() {
    LogManager::instance().stop();
    InputManager::instance().stop();
    WorldManager::instance().stop();
    GraphicsManager::instance().stop();
    ResourceManager::instance().stop();
    gameOver = true;
    paused = false;
    Manager::stop();
}

void GameManager::setPaused(bool on) {
    if (on == paused) {
        return;
    }
    paused = on;
    if (on) {
        ResourceManager::instance().pauseAudio();
    } else {
        ResourceManager::instance().resumeAudio();
    }
    LogManager::instance().write("%s", on ? "Paused" : "Going on");
}

void GameManager::runFrame(InputSource& source) {
    // A sound device pulled out goes silent rather than flooding.
    AudioDevice::poll();
    InputManager::instance().pollInput(source);
    // The input pass may have paused or unpaused the world.
    const bool stepping = !paused;
    if (stepping) {
        const EventStep step(stepCount);
        broadcast(step);
    }
    WorldManager& world = WorldManager::instance();
    world.update();
    world.draw();
    GraphicsManager::instance().presentFrame();
    if (stepping) {
        ++stepCount;
    }
    ++frameCount;
}

void GameManager::run() {
    WindowInputSource window;
    DesktopControls input(window);
    run(input);
}

void GameManager::run(InputSource& input) {
    stepCount = 0;
    frameCount = 0;
    long long adjust = 0;
    while (!gameOver) {
        const long long a = clock->nowMs();
        FrameTrace::instance().frameStarts();
        runFrame(input);
        if (StopSignals::caught() != 0) {
            gameOver = true;
        }
        const long long b = clock->nowMs();
        const long long sleepTime = frameTime - (b - a) - adjust;
        const long long c = clock->nowMs();
        if (sleepTime > 0) {
            clock->sleepMs(static_cast<int>(sleepTime));
        }
        const long long d = clock->nowMs();
        adjust = (d - c) - sleepTime;
    }
}

}  // namespace qv
