#include <quorvane/GameManager.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <SFML/Graphics/Font.hpp>

#include <quorvane/AudioDevice.h>
#include <quorvane/Display.h>
#include <quorvane/EventStep.h>
#include <quorvane/FrameTrace.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputManager.h>
#include <quorvane/InputStack.h>
#include <quorvane/LogManager.h>
#include <quorvane/Random.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/StopSignals.h>
#include <quorvane/WorldManager.h>
#include <quorvane/SystemClock.h>
#include <quorvane/Timers.h>

namespace qv {

namespace {

platform::Clock& systemClock() {
    static platform::SystemClock clock;
    return clock;
}

// A start that cannot go on says why in the log and on stderr: a program
// started from a terminal or a desktop entry may have either.
int refuseToStart(const std::string& why) {
    LogManager::instance().write("%s", why.c_str());
    std::fprintf(stderr, "%s\n", why.c_str());
    return -1;
}

std::string workingFolder() {
    std::error_code unknown;
    return std::filesystem::current_path(unknown).string();
}

}  // namespace

GameManager& GameManager::instance() {
    static GameManager manager;
    return manager;
}

GameManager::GameManager() : clock(&systemClock()) { setType("GameManager"); }

GameManager::~GameManager() = default;

void GameManager::setClock(platform::Clock* newClock) {
    clock = newClock != nullptr ? newClock : &systemClock();
    // The window's repaints keep the loop's time, paced or not.
    GraphicsManager::instance().setClock(clock);
}

int GameManager::start() {
    // A game without a log runs on: the log manager keeps its own reason,
    // for the program to read.
    LogManager::instance().start();
    // SFML aborts the process when it cannot open a display; a window
    // without glyphs shows only blank cells. Neither opens.
    if (!platform::displayAvailable()) {
        return refuseToStart("Quorvane: cannot start: no display to open the window on (is DISPLAY set?)");
    }
    const std::string fontFile = GraphicsManager::instance().getFontFile();
    if (fontFile.empty()) {
        return refuseToStart("Quorvane: cannot start: no font file named (SystemFont::path() is empty without "
                             "the package fonts-dejavu-core)");
    }
    if (!sf::Font().loadFromFile(fontFile)) {
        return refuseToStart("Quorvane: cannot start: unable to load the font " + fontFile + " from the folder " +
                             workingFolder());
    }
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
    // Every run of the engine draws the numbers of its seed from the first.
    Random::instance().rewind();

    const Box screen(Vec2(0.0f, 0.0f), static_cast<float>(graphics.getColumns()),
                     static_cast<float>(graphics.getRows()));
    world.setBoundary(screen);
    world.setView(screen);
    // Without a window and a font nothing the game draws can be read: the
    // start fails (the graphics manager has logged why) and no frame runs.
    if (graphicsResult != 0) {
        Manager::stop();
        return refuseToStart("Quorvane: cannot start: the window could not be opened");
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
    Timers::instance().cancelAll();
    // A replay's seeds end with it.
    Random::instance().replaySeeds({});
    // A game started again reads a stack of its own: nothing held, no
    // recording, its bindings set anew.
    inputStack.reset();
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
        Timers::instance().step();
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

InputStack& GameManager::input() {
    if (!inputStack) {
        inputStack = std::make_unique<InputStack>(inputBottom);
    }
    return *inputStack;
}

void GameManager::run() { run(input().top()); }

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
