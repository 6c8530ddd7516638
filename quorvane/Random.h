#ifndef QV_RANDOM_H
#define QV_RANDOM_H

#include <cstdint>
#include <deque>
#include <functional>

namespace qv {

/// The engine's random numbers: the same seed draws the same numbers on
/// every machine and build (a permuted congruential generator, PCG32, and
/// draws of our own rather than the standard library's distributions, whose
/// results differ between libraries). The seed is fixed (DEFAULT_SEED) until
/// the game chooses one; GameManager::start rewinds to it, and a recording
/// keeps every seed the game chose so that a replay draws the same numbers,
/// even of a game seeded from the clock.
class Random {
public:
    /// The seed of an engine whose game seeded nothing.
    static constexpr std::uint64_t DEFAULT_SEED = 0x5eed;

    /// The engine's one random source.
    static Random& instance();
    /// A source of its own (a test, a level generator kept apart).
    explicit Random(std::uint64_t initialSeed = DEFAULT_SEED);

    /// Starts the sequence of that seed; during a replay, of the seed the
    /// recorded game chose at this call instead.
    void seed(std::uint64_t newSeed);
    /// The seed the sequence started from.
    std::uint64_t getSeed() const { return seedValue; }
    /// Starts the sequence of the current seed again.
    void rewind();

    /// The next 32 random bits.
    std::uint32_t next();
    /// A whole number from low to high, both included, every one equally
    /// likely; low when high < low.
    int between(int low, int high);
    /// A number in [0, 1).
    float unit();
    /// True with that probability (0 never, 1 always).
    bool chance(float probability);

    /// Told of each seed taken from now on (a recorder writes it down);
    /// null for none.
    void setSeedListener(std::function<void(std::uint64_t)> listener) { onSeed = std::move(listener); }
    /// A replay: the seeds the recorded game chose, in order; each seed()
    /// takes the next one instead of the one it is given, until none is left.
    void replaySeeds(std::deque<std::uint64_t> seeds) { replayed = std::move(seeds); }

private:
    std::uint64_t seedValue = DEFAULT_SEED;
    std::uint64_t state = 0;
    std::function<void(std::uint64_t)> onSeed;
    std::deque<std::uint64_t> replayed;
};

}  // namespace qv

#endif
