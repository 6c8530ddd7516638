/*
 * Drives the engine's singletons for a test one frame at a time and reads back what came of it.
 * SetUp starts the game manager and TearDown stops it; between them a test queues keys in the
 * script and calls frame() to have them consumed. Results come from the shown cells, the log file
 * on disk, the world's object arrays and the state of loaded sounds.
 */
#include "support/FrameHarness.h"

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <SFML/Audio.hpp>

#include <quorvane/EngineConstants.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/InputManager.h>
#include <quorvane/LogManager.h>
#include <quorvane/Object.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/WorldManager.h>

namespace qvtest {

void FrameHarness::SetUp() {
    ASSERT_EQ(qv::GameManager::instance().start(), 0);
    ASSERT_NE(qv::GraphicsManager::instance().getWindow(), nullptr) << "tests need a display (run under xvfb-run)";
    // logText reads the file through its own stream while the log is still being written, so each
    // line must reach the file at once.
    qv::LogManager::instance().setFlushEachLine(true);
}

// GoogleTest calls this even when an assertion in SetUp has failed, so stop() can follow a start
// that did not succeed.
void FrameHarness::TearDown() { qv::GameManager::instance().stop(); }

void FrameHarness::press(qv::KeyCode key) { input.press(key); }

void FrameHarness::release(qv::KeyCode key) { input.release(key); }

void FrameHarness::tap(qv::KeyCode key) { input.tap(key); }

void FrameHarness::pressAndRelease(qv::KeyCode key) {
    press(key);
    frame();
    release(key);
    frame();
}

void FrameHarness::frame(int count) {
    for (int i = 0; i < count; ++i) {
        // The source is looked up again for each frame, so swapping it takes effect from the next
        // frame.
        qv::GameManager::instance().runFrame(source != nullptr ? *source : input);
    }
}

const qv::CellGrid& FrameHarness::screen() const { return qv::GraphicsManager::instance().shownCells(); }

std::string FrameHarness::logText() const {
    std::ifstream file(qv::LOG_FILE_NAME);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

int FrameHarness::logCount(const std::string& line) const {
    int count = 0;
    for (const std::string& message : logMessages()) {
        count += message == line ? 1 : 0;
    }
    return count;
}

std::vector<std::string> FrameHarness::logMessages() const {
    // Lines are "hh:mm:ss: message".
    std::istringstream lines(logText());
    std::vector<std::string> messages;
    std::string line;
    while (std::getline(lines, line)) {
        // The time and its separator take 10 characters: "12:34:56: door" gives "door". Shorter
        // lines are kept whole.
        messages.push_back(line.size() >= 10 ? line.substr(10) : line);
    }
    return messages;
}

std::vector<qv::Object*> everyObject() {
    // Keyed by id, so the result comes out in rising id order and an object met in both arrays is
    // listed once.
    std::map<int, qv::Object*> byId;
    const qv::WorldManager& world = qv::WorldManager::instance();
    for (const qv::ObjectArray* array : {&world.activeObjects(), &world.inactiveObjects()}) {
        for (int i = 0; i < array->getCount(); ++i) {
            byId[(*array)[i]->getId()] = (*array)[i];
        }
    }
    std::vector<qv::Object*> objects;
    for (const auto& entry : byId) {
        objects.push_back(entry.second);
    }
    return objects;
}

void FrameHarness::loadFixtureSprite(const std::string& file, const std::string& label) {
    ASSERT_EQ(qv::ResourceManager::instance().loadSprite(std::string(QV_FIXTURES_DIR) + "/" + file, label), 0)
        << file;
}

void FrameHarness::loadTone(const std::string& label) {
    // 44100 samples a second for 5 seconds makes 220500 mono samples. A step of 0.05 radians gives
    // about 351 Hz, and the peak of 8000 stays well inside 16 bits.
    std::vector<sf::Int16> samples(44100 * 5);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<sf::Int16>(8000.0 * std::sin(static_cast<double>(i) * 0.05));
    }
    sf::SoundBuffer buffer;
    ASSERT_TRUE(buffer.loadFromSamples(samples.data(), samples.size(), 1, 44100));
    ASSERT_TRUE(buffer.saveToFile(label + ".wav"));
    ASSERT_EQ(qv::ResourceManager::instance().loadSound(label + ".wav", label), 0);
}

bool FrameHarness::isPlaying(const std::string& label) {
    qv::Sound* sound = qv::ResourceManager::instance().findSound(label);
    // A label with no sound loaded counts as not playing, as does a paused or stopped sound.
    return sound != nullptr && sound->getSound().getStatus() == sf::Sound::Playing;
}

}  // namespace qvtest
