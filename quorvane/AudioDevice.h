#ifndef QV_AUDIO_DEVICE_H
#define QV_AUDIO_DEVICE_H

namespace qv {

namespace platform {
class Clock;
}

/// Whether there is a sound device to play into. SFML 2.5.1 without one
/// floods stderr from its streaming thread and keeps a core busy, and merely
/// making one of its audio objects makes it try to open a device: so the
/// sound and music records ask here before they make or touch any, and a run
/// without a device, or one that lost it, never calls into OpenAL again.
class AudioDevice {
public:
    /// What is asked of OpenAL; tests put answers of their own in its place.
    struct Checks {
        /// Whether the default device opens (it is closed again at once).
        bool (*opens)();
        /// Whether the device SFML plays into is still there.
        bool (*connected)();
    };

    /// How often, at most, the device is looked for again.
    static constexpr long long POLL_INTERVAL_MS = 1000;

    /// Looks for the device on the first call; without one it says so, once,
    /// on stderr and in the log. Later calls answer what the first found.
    static bool probe();
    /// Probes first when nobody has yet.
    static bool available();

    /// The engine's own mute: it holds with or without a device, and the
    /// listener follows it while there is one.
    static void setMuted(bool muted);
    /// True while the player has muted the sound.
    static bool isMuted();
    /// The master volume, in percent of each sound's and music's own: 0 to
    /// 100 (beyond is clamped), 100 at start. It holds with or without a
    /// device, and under the mute: unmuted, the sound comes back at it.
    static void setMasterVolume(float percent);
    /// The master volume in percent.
    static float getMasterVolume();

    /// Cheap enough for every frame: asks at most once a POLL_INTERVAL_MS
    /// whether the device is still there. One that is gone is said once, as
    /// at the probe, every sound and piece of music stops, and from then on
    /// the run is one without a device.
    static void poll();

    /// Tests: their own checks and clock (null: OpenAL's, the system's).
    /// Forgets the device, unmutes and sets the volume to 100, as at program
    /// start.
    static void useChecks(const Checks* checks, platform::Clock* clock = nullptr);
};

}  // namespace qv

#endif
