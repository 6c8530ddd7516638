#include <quorvane/AudioDevice.h>

#include <AL/alc.h>
#include <AL/alext.h>
#include <unistd.h>

#include <SFML/Audio/Listener.hpp>
#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>

#include <quorvane/LogManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/SystemClock.h>

namespace qv {

namespace {

bool openAlDeviceOpens() {
    ALCdevice* device = alcOpenDevice(nullptr);
    if (device == nullptr) {
        return false;
    }
    alcCloseDevice(device);
    return true;
}

bool openAlDeviceConnected() {
    // No context: SFML has no device open (no sound loaded), so none is lost.
    ALCcontext* context = alcGetCurrentContext();
    ALCdevice* device = context != nullptr ? alcGetContextsDevice(context) : nullptr;
    if (device == nullptr || alcIsExtensionPresent(device, "ALC_EXT_disconnect") == ALC_FALSE) {
        return true;
    }
    ALCint connected = ALC_TRUE;
    alcGetIntegerv(device, ALC_CONNECTED, 1, &connected);
    return connected != ALC_FALSE;
}

const AudioDevice::Checks OPENAL_CHECKS{openAlDeviceOpens, openAlDeviceConnected};

enum class State { Unknown, Present, Absent };

struct Status {
    const AudioDevice::Checks* checks = &OPENAL_CHECKS;
    platform::Clock* clock = nullptr;
    State state = State::Unknown;
    bool muted = false;
    float volume = 100.0f;
    bool polled = false;
    long long lastPollMs = 0;
};

Status& status() {
    static Status current;
    return current;
}

platform::Clock& clock() {
    static platform::SystemClock system;
    return status().clock != nullptr ? *status().clock : system;
}

// Runs what with stderr going to a file of its own; returns what was written.
template <typename What>
std::string withStderrCaught(What what) {
    std::fflush(stderr);
    std::FILE* capture = std::tmpfile();
    const int saved = capture != nullptr ? dup(STDERR_FILENO) : -1;
    if (saved < 0 || dup2(fileno(capture), STDERR_FILENO) < 0) {
        if (saved >= 0) {
            close(saved);
        }
        if (capture != nullptr) {
            std::fclose(capture);
        }
        what();
        return {};
    }
    what();
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    std::string text;
    std::rewind(capture);
    char chunk[4096];
    for (std::size_t got; (got = std::fread(chunk, 1, sizeof chunk, capture)) > 0;) {
        text.append(chunk, got);
    }
    std::fclose(capture);
    return text;
}

void say(const char* message) {
    std::fprintf(stderr, "%s\n", message);
    LogManager::instance().write("%s", message);
}

void applyVolume() { sf::Listener::setGlobalVolume(status().muted ? 0.0f : status().volume); }

}  // namespace

bool AudioDevice::probe() {
    Status& now = status();
    if (now.state != State::Unknown) {
        return now.state == State::Present;
    }
    // A device that does not open is explained by OpenAL and ALSA in ten
    // lines or so on stderr, again at every try. They go to the log, and
    // the one line said here stands for them on stderr.
    bool opened = false;
    const std::string explained = withStderrCaught([&opened, &now] { opened = now.checks->opens(); });
    if (opened) {
        std::fputs(explained.c_str(), stderr);
        now.state = State::Present;
        if (now.muted || now.volume != 100.0f) {
            applyVolume();
        }
        return true;
    }
    std::istringstream lines(explained);
    for (std::string line; std::getline(lines, line);) {
        if (!line.empty()) {
            LogManager::instance().write("%s", line.c_str());
        }
    }
    now.state = State::Absent;
    say("No sound device: the game runs without sound");
    return false;
}

bool AudioDevice::available() { return probe(); }

void AudioDevice::setMuted(bool muted) {
    status().muted = muted;
    if (status().state == State::Present) {
        applyVolume();
    }
}

bool AudioDevice::isMuted() { return status().muted; }

void AudioDevice::setMasterVolume(float percent) {
    // Written so that NaN goes to 0, as not a number of any loudness.
    status().volume = percent > 0.0f ? std::min(percent, 100.0f) : 0.0f;
    if (status().state == State::Present) {
        applyVolume();
    }
}

float AudioDevice::getMasterVolume() { return status().volume; }

void AudioDevice::poll() {
    Status& now = status();
    if (now.state != State::Present) {
        return;
    }
    const long long ms = clock().nowMs();
    if (now.polled && ms - now.lastPollMs < POLL_INTERVAL_MS) {
        return;
    }
    now.polled = true;
    now.lastPollMs = ms;
    if (now.checks->connected()) {
        return;
    }
    // Stopped while the records still reach SFML; nothing does after this.
    ResourceManager::instance().stopAudio();
    now.state = State::Absent;
    say("Sound device lost: the game runs without sound");
}

void AudioDevice::useChecks(const Checks* checks, platform::Clock* newClock) {
    status().volume = 100.0f;
    setMuted(false);
    Status& now = status();
    now = Status{};
    now.checks = checks != nullptr ? checks : &OPENAL_CHECKS;
    now.clock = newClock;
}

}  // namespace qv
