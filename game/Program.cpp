#include "game/Program.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <utility>

#include <quorvane/DesktopControls.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/WorldManager.h>
#include <quorvane/Display.h>
#include <quorvane/UnpacedClock.h>
#include <quorvane/InputRecording.h>
#include <quorvane/InputStack.h>
#include <quorvane/StopSignals.h>
#include "game/CommandLine.h"
#include "game/GameFolders.h"
#include "game/GamepadLayout.h"
#include "game/GameSettings.h"
#include "game/KeyBindings.h"
#include "game/ResourceCatalogue.h"
#include "game/ScreenFlow.h"
#include "game/EndingScreen.h"
#include "game/StartingScreen.h"
#include "game/WinningScreen.h"

void connectScreens() {
    ScreenFlow::setStartScreenOpener([] { new StartingScreen(); });
    ScreenFlow::setGameOverScreenOpener([] { new EndingScreen(); });
    ScreenFlow::setWinningScreenOpener([] { new WinningScreen(); });
}

void populateWorld() {
    new StartingScreen();
    qv::LogManager::instance().write("Populated World!");
}

namespace {

// What the desktop shows in the window's frame and task list.
constexpr const char* WINDOW_TITLE = "Ghost Of Tolvak";

// A start refused before the game manager ran: said on stderr and, when the
// log can be written, in the log too.
int refuseToStart(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    qv::LogManager& log = qv::LogManager::instance();
    if (log.start() == 0) {
        log.write("%s", message.c_str());
        log.stop();
    }
    return 1;
}

// Opening the window first would show a screen of blank cells.
bool fontReadable(const std::string& file) {
    std::error_code unknown;
    return std::filesystem::is_regular_file(file, unknown) && std::ifstream(file, std::ios::binary).is_open();
}

// Where a missing font was looked for, in the words of the folder rules.
std::string fontLookedFor(const GameFolders& folders, const GameFolders::Situation& situation) {
    const std::string folder = folders.dataForMessages(situation);
    if (!situation.dataDirVariable.empty()) {
        return folder + " (the folder QV_DATA_DIR names)";
    }
    return folder + " (the game reads it from the folder it is started in, else from " +
           GameFolders::installedDataFolder() + ", or from the folder QV_DATA_DIR names)";
}

// Said on stderr and in the log alike.
void tell(const std::string& message) {
    std::fprintf(stderr, "ghost-of-tolvak: %s\n", message.c_str());
    qv::LogManager::instance().write("%s", message.c_str());
}

// What the replay of a recording without its end line says, at its start.
std::string cutShortNote(const std::string& file, const qv::InputRecording& recording) {
    return "the recording " + file + " stops before its end line (cut short?): its " +
           std::to_string(recording.frameCount()) + " frames are replayed";
}

// The last words for a lost display read this run's command line: they go
// with it.
struct DisplayLostWords {
    ~DisplayLostWords() { qv::platform::onDisplayLost(nullptr); }
};

// The usage on stderr for a command line that cannot be run.
int refuseArguments(const std::string& why, const std::string& logFile, const std::string& settingsFile) {
    std::fprintf(stderr, "ghost-of-tolvak: %s\n\n%s", why.c_str(), usageText(logFile, settingsFile).c_str());
    return 2;
}

}  // namespace

void setUpGame(const std::string& dataFolder) {
    qv::LogManager::instance().write("Ghost of Tolvak");
    loadResources(dataFolder);
    connectScreens();
    populateWorld();
}

int runProgram(const std::vector<std::string>& arguments) {
    const CommandLine command = CommandLine::parse(arguments);
    const GameFolders::Situation situation = GameFolders::current();
    const GameFolders folders = GameFolders::choose(situation);
    const std::string settingsFile = GameSettings::filePath(situation);
    // The keys in force, --help's too; what is wrong with them is logged once the log runs.
    std::vector<std::string> keyProblems;
    KeyBindings::setInForce(KeyBindings::load(settingsFile, keyProblems));
    switch (command.request) {
        case CommandLine::Request::Help:
            std::fputs(usageText(folders.logForMessages(situation), settingsFile).c_str(), stdout);
            return 0;
        case CommandLine::Request::Version:
            std::fputs(versionText().c_str(), stdout);
            return 0;
        case CommandLine::Request::Refused:
            return refuseArguments(command.error, folders.logForMessages(situation), settingsFile);
        case CommandLine::Request::Play:
            break;
    }

    // A recording that cannot be played is refused before anything opens.
    qv::InputRecording replay;
    bool replayCut = false;
    if (!command.replayFile.empty()) {
        std::string error;
        if (!replay.load(command.replayFile, error)) {
            std::fprintf(stderr, "ghost-of-tolvak: cannot replay %s\n", error.c_str());
            return 1;
        }
        replayCut = replay.cutShort();
        if (replayCut) {
            std::fprintf(stderr, "ghost-of-tolvak: %s\n", cutShortNote(command.replayFile, replay).c_str());
        }
    }

    qv::LogManager& log = qv::LogManager::instance();
    qv::GameManager& game = qv::GameManager::instance();
    std::string logFolderProblem;
    // Without its folder there is no log: the game plays on and says so.
    log.setFileName(folders.makeLogFolder(logFolderProblem) ? folders.logFile : std::string());
    qv::GraphicsManager::instance().setFontFile(folders.dataFile(qv::FONT_FILE_NAME));
    qv::GraphicsManager::instance().setWindowTitle(WINDOW_TITLE);
    const std::string dataFolder = folders.dataForMessages(situation);

    if (!qv::platform::displayAvailable()) {
        return refuseToStart("No display: Ghost of Tolvak needs a graphical desktop (is DISPLAY set?)");
    }
    if (!fontReadable(folders.dataFile(qv::FONT_FILE_NAME))) {
        return refuseToStart(std::string("Cannot start: the font file ") + qv::FONT_FILE_NAME +
                             " was not found in " + fontLookedFor(folders, situation));
    }

    // Read before the window opens, in force once the engine runs.
    std::string settingsProblem;
    GameSettings settings = GameSettings::load(settingsFile, settingsProblem);

    // The engine's input stack, with the game's pad and screenshot name: a
    // recording holds the keys the pad gave, and neither F11, F12 nor M.
    qv::InputStack& input = game.input();
    input.gamepad().setBindings(gamepadBindings(), GAMEPAD_DEAD_ZONE);
    qv::DesktopControls& desktop = input.desktop();
    qv::DesktopControls::setScreenshotPrefix("ghost-of-tolvak");
    // From here on a signal to end is a close of the window.
    qv::StopSignals::install();
    qv::RecordingInputSource& recorder = input.recorder();
    if (!command.recordFile.empty()) {
        std::string error;
        // Neither the log nor the recording could be read if one wrote over the other.
        if (!recorder.open(command.recordFile, error, log.getFileName())) {
            // Said before the log starts: a mistyped path must not cost the last game's log.
            std::fprintf(stderr, "ghost-of-tolvak: cannot record to %s\n", error.c_str());
            return 1;
        }
        recorder.setFailureListener([](const std::string& failure) { tell(failure + "; the game goes on"); });
    }
    // A display server gone takes the window with it; what was recorded is
    // kept with its end line, as far as the game went.
    const DisplayLostWords forgetLastWords;
    qv::platform::onDisplayLost([&recorder, &command, &game] {
        tell("the connection to the display was lost");
        if (!command.recordFile.empty()) {
            std::string error;
            recorder.finish(game.getFrameCount() + 1, error);
        }
    });

    settings.prepareWindow();
    if (game.start() != 0) {
        // The engine has said why, in the log and on stderr: a font that is
        // no font, or a window that would not open.
        game.stop();
        return 1;
    }
    if (!log.isStarted()) {
        const std::string reason = logFolderProblem.empty() ? log.failureReason() : logFolderProblem;
        // A log beside the game is named by the folder it was to be in.
        const bool besideTheGame = !std::filesystem::path(folders.logFile).has_parent_path();
        std::fprintf(stderr, "Warning: %s%s; the game runs without a log\n", reason.c_str(),
                     besideTheGame ? (" (in " + dataFolder + ")").c_str() : "");
    }

    log.setFlushEachLine(true);
    if (log.isStarted() && log.getOpenedFileName() != log.getFileName()) {
        tell(log.getFileName() + " is the log of another game running now; this game's log is " +
             log.getOpenedFileName());
    }
    if (replayCut) {
        log.write("%s", cutShortNote(command.replayFile, replay).c_str());
    }
    if (!settingsProblem.empty()) {
        log.write("%s", settingsProblem.c_str());
    }
    settings.apply(desktop, !command.noFocusPause);
    KeyBindings::inForce().applyTo(desktop);
    for (const std::string& problem : keyProblems) {
        log.write("%s", problem.c_str());
    }
    desktop.setChangeListener([&settings, &settingsFile] { settings.saveAfterChange(settingsFile); });
    setUpGame(folders.data);
    // A replay is the same game at any pace: QV_REPLAY_UNPACED=1 runs its
    // frames back to back, for tests that compare what it did.
    qv::platform::UnpacedClock unpaced;
    if (!command.replayFile.empty()) {
        input.replay(std::move(replay));
        const char* unpacedSetting = std::getenv("QV_REPLAY_UNPACED");
        if (unpacedSetting != nullptr && std::string(unpacedSetting) == "1") {
            game.setClock(&unpaced);
        }
    }
    game.run();
    game.setClock(nullptr);
    settings.saveWindowSize(settingsFile);
    int status = 0;
    std::string error;
    // A failure has been told as it happened.
    if (!command.recordFile.empty() && !recorder.finish(game.getFrameCount(), error)) {
        status = EXIT_RECORDING_INCOMPLETE;
    }
    if (replayCut) {
        status = EXIT_RECORDING_INCOMPLETE;
    }
    if (const int signal = qv::StopSignals::caught()) {
        log.write("Ended by signal %d (%s)", signal, strsignal(signal));
        status = 128 + signal;
    }
    game.stop();
    return status;
}
