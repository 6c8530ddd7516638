/*
 * Tests the random number generator alone and as the engine's shared source. Seeds are fixed, so
 * even the statistical checks give the same result on every run. Drawing moves a generator on, and
 * comparisons therefore rewind, reseed or construct one to return to a known place. The last test
 * ties this to GameManager, whose start() has to rewind the shared source.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <map>
#include <vector>

#include <quorvane/GameManager.h>
#include <quorvane/Random.h>

namespace {

// Takes the source by reference, so the numbers drawn here are used up for the caller as well.
std::vector<std::uint32_t> draws(qv::Random& source, int count) {
    std::vector<std::uint32_t> drawn;
    for (int i = 0; i < count; ++i) {
        drawn.push_back(source.next());
    }
    return drawn;
}

// The numbers of a seed are part of every recording made with it: a change
// of generator would replay old recordings differently.
TEST(Random, ASeedDrawsTheSameNumbersEverywhere) {
    qv::Random source(42);
    // Literal values catch a changed algorithm, which two generators compared with each other
    // would both follow unnoticed.
    EXPECT_EQ(draws(source, 4), (std::vector<std::uint32_t>{3270867926u, 1795671209u, 1924641435u, 1143034755u}));
    qv::Random defaultSeed;
    EXPECT_EQ(defaultSeed.getSeed(), qv::Random::DEFAULT_SEED);
    qv::Random again(qv::Random::DEFAULT_SEED);
    EXPECT_EQ(draws(defaultSeed, 100), draws(again, 100));
    qv::Random other(43);
    // Four numbers are already drawn; rewinding makes both sides compare their first four.
    source.rewind();
    EXPECT_NE(draws(source, 4), draws(other, 4));
    source.seed(7);
    const std::vector<std::uint32_t> first = draws(source, 10);
    source.rewind();
    EXPECT_EQ(draws(source, 10), first);
    EXPECT_EQ(source.getSeed(), 7u);
}

TEST(Random, BetweenStaysInItsBoundsAndReachesEach) {
    const struct {
        int low;
        int high;
    } ranges[] = {{0, 0}, {1, 6}, {-3, 3}, {INT_MAX - 1, INT_MAX}, {INT_MIN, INT_MIN + 2}, {0, 1}};
    qv::Random source(1);
    for (const auto& range : ranges) {
        std::map<int, int> seen;
        for (int i = 0; i < 3000; ++i) {
            const int value = source.between(range.low, range.high);
            ASSERT_GE(value, range.low);
            ASSERT_LE(value, range.high);
            ++seen[value];
        }
        // Both ends count: -3..3 has 3 + 3 + 1 = 7 values. For 1..6 each value is expected 500
        // times, give or take 100. The wider type keeps the subtraction from overflowing an int.
        const long long values = static_cast<long long>(range.high) - range.low + 1;
        EXPECT_EQ(static_cast<long long>(seen.size()), values) << range.low << ".." << range.high;
        // Each about equally often: 3000 / values, give or take a fifth.
        for (const auto& [value, count] : seen) {
            EXPECT_NEAR(count, 3000.0 / static_cast<double>(values), 600.0 / static_cast<double>(values)) << value;
        }
    }
    EXPECT_EQ(source.between(5, 1), 5);  // an empty range gives its low end
    int negative = 0;
    for (int i = 0; i < 200; ++i) {
        // The full range has 2^32 values, one more than a 32-bit unsigned number can hold. About
        // half are negative, so some 100 of 200 are expected.
        negative += source.between(INT_MIN, INT_MAX) < 0 ? 1 : 0;
    }
    EXPECT_GT(negative, 50);
    EXPECT_LT(negative, 150);
}

TEST(Random, UnitAndChance) {
    qv::Random source(9);
    float lowest = 1.0f;
    float highest = 0.0f;
    int always = 0;
    int never = 0;
    int half = 0;
    for (int i = 0; i < 4000; ++i) {
        const float value = source.unit();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        lowest = std::min(lowest, value);
        highest = std::max(highest, value);
        // The result of unit() stays below 1, and the two extreme chances must be certain: 4000
        // hits out of 4000 and none at all.
        always += source.chance(1.0f) ? 1 : 0;
        never += source.chance(0.0f) ? 1 : 0;
        half += source.chance(0.5f) ? 1 : 0;
    }
    EXPECT_LT(lowest, 0.01f);
    EXPECT_GT(highest, 0.99f);
    EXPECT_EQ(always, 4000);
    EXPECT_EQ(never, 0);
    EXPECT_NEAR(half, 2000, 200);
}

// The engine's source: what the game seeded holds, and each start draws
// from the first number of that seed again.
TEST(Random, TheEnginesSourceStartsOverAtEachStart) {
    qv::Random& engine = qv::Random::instance();
    qv::GameManager& game = qv::GameManager::instance();
    ASSERT_EQ(game.start(), 0);
    EXPECT_EQ(engine.getSeed(), qv::Random::DEFAULT_SEED);
    qv::Random fresh;
    EXPECT_EQ(draws(engine, 5), draws(fresh, 5));
    game.stop();

    engine.seed(1234);
    // Moves the source off its first number, so that a start() without a rewind would show in the
    // comparison below.
    engine.next();
    ASSERT_EQ(game.start(), 0);
    qv::Random seeded(1234);
    EXPECT_EQ(draws(engine, 5), draws(seeded, 5));
    game.stop();
    // The shared source keeps its seed beyond this test, and the first half relies on finding the
    // default one.
    engine.seed(qv::Random::DEFAULT_SEED);
}

}  // namespace
