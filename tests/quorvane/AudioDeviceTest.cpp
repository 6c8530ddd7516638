/*
 * Scripts what the sound device answers and checks how the engine behaves when there is one, when
 * there is none and when it is lost. The fixture hands AudioDevice two fake checks and a clock
 * that moves only when told. A test sets the shared answers, calls probe() and then poll() as a
 * game would, and reads the outcome from stderr, the log, the call counts and SFML's listener
 * volume. The answers, AudioDevice's state and the listener outlive a test, so SetUp and TearDown
 * put them back.
 */
#include <gtest/gtest.h>

#include <AL/alc.h>

#include <SFML/Audio/Listener.hpp>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <quorvane/AudioDevice.h>
#include <quorvane/EngineConstants.h>
#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Clock.h>
#include "support/LogLines.h"

namespace {

using Lines = std::vector<std::string>;

// Both lines are matched whole: on stderr with a newline after them, in the log without one.
const std::string NO_DEVICE = "No sound device: the game runs without sound";
const std::string LOST = "Sound device lost: the game runs without sound";

std::string fixture(const std::string& name) { return std::string(QV_FIXTURES_DIR) + "/" + name; }

// What the checks answer, and how often they were asked. The one that
// fails to open says why on stderr, as OpenAL and ALSA do.
struct Answers {
    bool opens = true;
    bool connected = true;
    int opened = 0;
    int asked = 0;
};
Answers answers;

// It writes to stderr whether it succeeds or not, so the tests can tell the two treatments apart:
// the note stays on stderr, while the failure's words move to the log.
bool fakeOpens() {
    ++answers.opened;
    std::fputs(answers.opens ? "a note from the driver\n" : "ALSA lib: cannot find card '0'\n", stderr);
    return answers.opens;
}

bool fakeConnected() {
    ++answers.asked;
    return answers.connected;
}

const qv::AudioDevice::Checks FAKE_CHECKS{fakeOpens, fakeConnected};

// Time stands still between calls, so a test decides to the millisecond whether a poll falls
// inside the interval; a sleep returns at once and only moves the time on.
class FakeClock : public qv::platform::Clock {
public:
    long long nowMs() override { return now; }
    void sleepMs(int milliseconds) override { now += milliseconds; }
    long long now = 5000;
};

class AudioDeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The answers are global, so without this the counts of one test would run on into the
        // next.
        answers = Answers{};
        qv::AudioDevice::useChecks(&FAKE_CHECKS, &clock);
        ASSERT_EQ(qv::LogManager::instance().start(), 0);
        qv::LogManager::instance().setFlushEachLine(true);
        // The listener's volume belongs to the whole process; the mute and volume tests count on
        // starting from 100.
        sf::Listener::setGlobalVolume(100.0f);
    }
    void TearDown() override {
        qv::AudioDevice::useChecks(nullptr);
        sf::Listener::setGlobalVolume(100.0f);
        qv::LogManager::instance().stop();
    }

    // The messages logged since SetUp, without time prefixes.
    static Lines messages() { return qvtest::messagesSinceLogStart(); }

    // What probe() wrote on stderr, and what it answered.
    static std::string probeStderr(bool& found) {
        // The capture spans the probe alone, so nothing written before or after it is mistaken for
        // the driver's words.
        testing::internal::CaptureStderr();
        found = qv::AudioDevice::probe();
        return testing::internal::GetCapturedStderr();
    }

    FakeClock clock;
};

TEST_F(AudioDeviceTest, TheNullDriverIsADeviceThatStaysConnected) {
    // Null checks take the fakes away, so OpenAL itself answers here; the fake clock stays, so the
    // interval can still be skipped.
    qv::AudioDevice::useChecks(nullptr, &clock);
    bool found = false;
    EXPECT_EQ(probeStderr(found), "");
    EXPECT_TRUE(found);
    EXPECT_TRUE(qv::AudioDevice::available());
    // OpenAL's own connection check, before and after a loaded sound has
    // SFML open its device.
    qv::AudioDevice::poll();
    qv::ResourceManager& resources = qv::ResourceManager::instance();
    ASSERT_EQ(resources.loadSound(fixture("sound-tone.wav"), "connected"), 0);
    // Proves that a context is open by now, so the poll below asks about a real device and not
    // about nothing.
    ASSERT_NE(alcGetCurrentContext(), nullptr);
    // Without this step the second poll would fall within the interval of the first and ask
    // nothing.
    clock.now += qv::AudioDevice::POLL_INTERVAL_MS;
    qv::AudioDevice::poll();
    EXPECT_TRUE(qv::AudioDevice::available());
    EXPECT_EQ(messages(), Lines{});
}

TEST_F(AudioDeviceTest, WithoutADeviceOneLineSaysSoAndTheDriversWordsGoToTheLog) {
    answers.opens = false;
    bool found = true;
    // Only the engine's own line may reach the player; the ALSA line must be missing here and turn
    // up in the log, ahead of the engine's, as the last check shows.
    EXPECT_EQ(probeStderr(found), NO_DEVICE + "\n");
    EXPECT_FALSE(found);
    // Asked once: later calls neither look again nor say it again.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(qv::AudioDevice::probe());
    EXPECT_FALSE(qv::AudioDevice::available());
    qv::AudioDevice::poll();
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(answers.opened, 1);
    // With no device found, poll() has no connection to ask about, so the count stays at zero.
    EXPECT_EQ(answers.asked, 0);
    EXPECT_EQ(messages(), (Lines{"ALSA lib: cannot find card '0'", NO_DEVICE}));
}

TEST_F(AudioDeviceTest, WithADeviceWhatTheDriverSaidStaysOnStderr) {
    bool found = false;
    EXPECT_EQ(probeStderr(found), "a note from the driver\n");
    EXPECT_TRUE(found);
    EXPECT_TRUE(qv::AudioDevice::available());
    EXPECT_EQ(answers.opened, 1);
    EXPECT_EQ(messages(), Lines{});
}

TEST_F(AudioDeviceTest, TheMuteHoldsWithOrWithoutADeviceAndOnlyADeviceHearsIt) {
    for (const bool device : {true, false}) {
        // Setting the checks again makes the next probe() look afresh; otherwise the second round
        // would get the first round's answer and never see the missing device.
        qv::AudioDevice::useChecks(&FAKE_CHECKS, &clock);
        answers.opens = device;
        // Muted before the probe: the listener hears of it once there is a device.
        qv::AudioDevice::setMuted(true);
        EXPECT_EQ(sf::Listener::getGlobalVolume(), 100.0f);
        testing::internal::CaptureStderr();
        EXPECT_EQ(qv::AudioDevice::probe(), device);
        testing::internal::GetCapturedStderr();
        EXPECT_TRUE(qv::AudioDevice::isMuted());
        EXPECT_EQ(sf::Listener::getGlobalVolume(), device ? 0.0f : 100.0f) << device;
        qv::AudioDevice::setMuted(false);
        EXPECT_FALSE(qv::AudioDevice::isMuted());
        EXPECT_EQ(sf::Listener::getGlobalVolume(), 100.0f);
        // Set past AudioDevice, to a value it does not know: without a device the mute must leave
        // the 50 alone, which shows that it writes nothing to the listener, not even 100.
        sf::Listener::setGlobalVolume(50.0f);
        qv::AudioDevice::setMuted(true);
        EXPECT_TRUE(qv::AudioDevice::isMuted());
        EXPECT_EQ(sf::Listener::getGlobalVolume(), device ? 0.0f : 50.0f) << device;
        // The next round expects to find 100 before its probe.
        sf::Listener::setGlobalVolume(100.0f);
    }
}

// The master volume is the listener's while unmuted, whenever it was set,
// and comes back after the mute.
TEST_F(AudioDeviceTest, TheMasterVolumeHoldsUnderTheMuteAndIsClamped) {
    answers.opens = true;
    // The 40 is only remembered for now: the listener stays at 100 until the probe finds a device,
    // then takes the 40.
    qv::AudioDevice::setMasterVolume(40.0f);  // before the probe
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 100.0f);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(qv::AudioDevice::probe());
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 40.0f);
    qv::AudioDevice::setMuted(true);
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 0.0f);
    // A volume set under the mute replaces the remembered one without being heard, so unmuting
    // gives 70 and not the earlier 40.
    qv::AudioDevice::setMasterVolume(70.0f);
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 0.0f);
    qv::AudioDevice::setMuted(false);
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 70.0f);

    // Volumes are held within 0 to 100, fractions included. NaN needs its own row: each ordering
    // comparison with it is false, so a clamp made of comparisons alone could let it through; it
    // must become 0.
    const struct {
        float asked;
        float kept;
    } cases[] = {{-5.0f, 0.0f}, {0.0f, 0.0f}, {250.0f, 100.0f}, {std::nanf(""), 0.0f}, {12.5f, 12.5f}};
    for (const auto& c : cases) {
        qv::AudioDevice::setMasterVolume(c.asked);
        EXPECT_EQ(qv::AudioDevice::getMasterVolume(), c.kept) << c.asked;
        EXPECT_EQ(sf::Listener::getGlobalVolume(), c.kept) << c.asked;
    }
}

TEST_F(AudioDeviceTest, PollAsksAtMostOnceASecond) {
    ASSERT_TRUE(qv::AudioDevice::probe());
    // The first poll after a probe asks at once; the interval counts from this one.
    qv::AudioDevice::poll();
    EXPECT_EQ(answers.asked, 1);
    // 30 frames of 33 ms make 990 ms, still too early. The 10 ms added below make exactly 1000,
    // which is already enough, so the limit itself counts as due.
    for (int frame = 0; frame < 30; ++frame) {
        clock.now += 33;
        qv::AudioDevice::poll();
    }
    EXPECT_EQ(answers.asked, 1) << "after 990 ms";
    clock.now += 10;
    qv::AudioDevice::poll();
    EXPECT_EQ(answers.asked, 2) << "after 1000 ms";
    // No time has passed since the last question, so the interval has started anew and the count
    // stays at 2.
    qv::AudioDevice::poll();
    EXPECT_EQ(answers.asked, 2);
    EXPECT_TRUE(qv::AudioDevice::available());
}

TEST_F(AudioDeviceTest, ALostDeviceStopsEverythingOnceAndIsNeverAskedAgain) {
    ASSERT_TRUE(qv::AudioDevice::probe());
    qv::ResourceManager& resources = qv::ResourceManager::instance();
    ASSERT_EQ(resources.loadMusic(fixture("sound-tone.ogg"), "lost-music"), 0);
    ASSERT_EQ(resources.loadSound(fixture("sound-tone.wav"), "lost-sound"), 0);
    qv::Music* music = resources.findMusic("lost-music");
    qv::Sound* sound = resources.findSound("lost-sound");
    music->play(true);
    sound->play(true);
    ASSERT_TRUE(music->isPlaying());
    ASSERT_TRUE(sound->isPlaying());
    // This poll still finds the device connected, so the loss below is a change seen between two
    // polls and the count of questions stands at 1.
    qv::AudioDevice::poll();

    answers.connected = false;
    clock.now += qv::AudioDevice::POLL_INTERVAL_MS;
    testing::internal::CaptureStderr();
    qv::AudioDevice::poll();
    // 100 frames of 33 ms are 3300 ms, long enough for several more questions. The count must
    // still end at 2: one before the loss and the one that found it.
    for (int frame = 0; frame < 100; ++frame) {
        clock.now += 33;
        qv::AudioDevice::poll();
    }
    EXPECT_EQ(testing::internal::GetCapturedStderr(), LOST + "\n");
    EXPECT_EQ(answers.asked, 2);
    EXPECT_FALSE(qv::AudioDevice::available());
    // answers.opens is still true here, so a probe that looked again would find a device; the loss
    // is final until the checks are set anew.
    EXPECT_FALSE(qv::AudioDevice::probe());
    EXPECT_EQ(music->getMusic().getStatus(), sf::Music::Stopped);
    EXPECT_EQ(sound->getSound().getStatus(), sf::Sound::Stopped);
    EXPECT_EQ(messages(), Lines{LOST});

    // Nothing reaches SFML's objects any more.
    music->play(true);
    sound->play(true);
    EXPECT_EQ(music->getMusic().getStatus(), sf::Music::Stopped);
    EXPECT_EQ(sound->getSound().getStatus(), sf::Sound::Stopped);
    EXPECT_FALSE(music->isPlaying());
    qv::AudioDevice::setMuted(true);
    EXPECT_TRUE(qv::AudioDevice::isMuted());
    // After the loss the mute is only remembered, as when there was no device from the start, and
    // the listener keeps its 100.
    EXPECT_EQ(sf::Listener::getGlobalVolume(), 100.0f);
}

}  // namespace
