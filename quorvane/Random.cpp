#include <quorvane/Random.h>

namespace qv {

namespace {

constexpr std::uint64_t MULTIPLIER = 6364136223846793005ULL;
// Any odd increment gives a full-period sequence.
constexpr std::uint64_t INCREMENT = 1442695040888963407ULL;

}  // namespace

Random& Random::instance() {
    static Random source;
    return source;
}

Random::Random(std::uint64_t initialSeed) { seed(initialSeed); }

void Random::rewind() {
    // The same sequence again, which no recording needs to know of.
    state = 0;
    next();
    state += seedValue;
    next();
}

void Random::seed(std::uint64_t asked) {
    std::uint64_t newSeed = asked;
    if (!replayed.empty()) {
        newSeed = replayed.front();
        replayed.pop_front();
    }
    if (onSeed) {
        onSeed(newSeed);
    }
    seedValue = newSeed;
    rewind();
}

std::uint32_t Random::next() {
    const std::uint64_t old = state;
    state = old * MULTIPLIER + INCREMENT;
    const auto xorShifted = static_cast<std::uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rotation = static_cast<std::uint32_t>(old >> 59u);
    return (xorShifted >> rotation) | (xorShifted << ((32u - rotation) & 31u));
}

int Random::between(int low, int high) {
    if (high <= low) {
        return low;
    }
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(high) - low) + 1;
    if (span > 0xffffffffULL) {
        // The whole range of int: every 32-bit draw is one of its values.
        return static_cast<int>(static_cast<std::int64_t>(low) + next());
    }
    // Draws in the ragged top of the 32-bit range would favour the low
    // values: they are drawn again.
    const std::uint64_t limit = (0x100000000ULL / span) * span;
    std::uint64_t draw = next();
    while (draw >= limit) {
        draw = next();
    }
    return static_cast<int>(static_cast<std::int64_t>(low) + static_cast<std::int64_t>(draw % span));
}

float Random::unit() {
    // 24 bits: every value is exact in a float and below 1.
    return static_cast<float>(next() >> 8u) * (1.0f / 16777216.0f);
}

bool Random::chance(float probability) { return unit() < probability; }

}  // namespace qv
