// Cost of one frame of a full grid of glyphs (80 x 31 cells, the rows that
// reach into the window): the engine's drawChar + presentFrame against the
// two-draws-per-cell reference, in the same run and the same window.
// Prints the medians, their ratio and the engine's heap allocations per frame
// once warm. Needs a display (xvfb-run).
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <vector>

#include <unistd.h>

#include <quorvane/CellGrid.h>
#include <quorvane/GraphicsManager.h>
#include "support/ReferenceRenderer.h"

namespace {

// Constant-initialized, so an operator new that runs during static initialization, before main,
// can already count here. Relaxed order is enough because the counter is a bare total that
// publishes no other data.
std::atomic<long long> allocations{0};

// Counts the request before trying it, so a failed one counts too. malloc(0) may return null,
// which would look like exhausted memory, so a zero size asks for one byte.
void* allocate(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* block = std::malloc(size == 0 ? 1 : size)) {
        return block;
    }
    throw std::bad_alloc();
}

}  // namespace

// Replacing the global operators makes ordinary new expressions and standard containers show up in
// the count; direct malloc calls do not.
void* operator new(std::size_t size) { return allocate(size); }
void* operator new[](std::size_t size) { return allocate(size); }
// Repeats the counting instead of calling allocate, whose throw would end the program inside a
// noexcept function; failure is reported as null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}
// The replaced new operators take their blocks from malloc, so each delete form must hand them to
// free. The sized forms ignore the size.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }

namespace {

// These frames are drawn but not measured, so glyph loading and buffer growth at first use stay
// out of the results.
constexpr int WARM_UP_FRAMES = 30;
constexpr int BLOCKS = 10;
constexpr int FRAMES_PER_BLOCK = 30;

using Clock = std::chrono::steady_clock;

// Walks the 94 printable characters from '!' (33) to '~' (126). Column 79, row 30 gives 943 % 94 =
// 3, so '$'.
char cellChar(int column, int row) { return static_cast<char>('!' + (column * 7 + row * 13) % 94); }

// Yields 1 to 7, never 0, and neighbouring cells always differ in color: column 79, row 30 gives 1
// + 109 % 7 = 5.
qv::Color cellColor(int column, int row) { return static_cast<qv::Color>(1 + (column + row) % 7); }

// drawChar only collects cells; the drawing itself happens in presentFrame, so the timing must
// include both.
void engineFrame(qv::GraphicsManager& graphics) {
    for (int row = 0; row < qv::CellGrid::ROWS; ++row) {
        for (int column = 0; column < qv::CellGrid::COLUMNS; ++column) {
            graphics.drawChar(cellChar(column, row), cellColor(column, row),
                              qv::Vec2(static_cast<float>(column), static_cast<float>(row)));
        }
    }
    graphics.presentFrame();
}

void referenceFrame(sf::RenderWindow& window, qvtest::ReferenceRenderer& reference) {
    for (int row = 0; row < qv::CellGrid::ROWS; ++row) {
        for (int column = 0; column < qv::CellGrid::COLUMNS; ++column) {
            reference.drawChar(window, cellChar(column, row), cellColor(column, row),
                               qv::Vec2(static_cast<float>(column), static_cast<float>(row)));
        }
    }
    // Showing and then clearing to black matches what presentFrame does, so both sides pay for the
    // same work around their draws.
    window.display();
    window.clear(sf::Color(0, 0, 0, 255));
}

// Takes a copy because sorting reorders it, and needs at least one value. With 300 values it
// averages those at indices 149 and 150.
double median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 == 1 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

// Appends one time per frame and adds to the allocation total, so repeated calls accumulate over
// the blocks.
template <typename Draw>
void timeFrames(int count, std::vector<double>& times, long long& allocated, Draw draw) {
    for (int i = 0; i < count; ++i) {
        const long long before = allocations.load(std::memory_order_relaxed);
        const Clock::time_point start = Clock::now();
        draw();
        const Clock::time_point end = Clock::now();
        // The difference is taken before push_back, so storing the result is charged neither to
        // the frame's time nor to its allocations.
        allocated += allocations.load(std::memory_order_relaxed) - before;
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
}

}  // namespace

int main() {
    // The engine reads its font from the working directory.
    if (chdir(QV_SOURCE_DIR) != 0) {
        std::perror("chdir");
        return 1;
    }
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    if (graphics.start() != 0 || graphics.getWindow() == nullptr) {
        std::fprintf(stderr, "could not open the window or load the font\n");
        return 1;
    }
    // The same grid every frame would be left on the window: this measures
    // drawing it.
    graphics.setRepaintInterval(std::chrono::milliseconds(0));
    sf::RenderWindow& window = *graphics.getWindow();
    // Shares the engine's font and window, so the two sides differ in how they draw and not in
    // what they draw on.
    qvtest::ReferenceRenderer reference(graphics.getFont());

    for (int i = 0; i < WARM_UP_FRAMES; ++i) {
        engineFrame(graphics);
        referenceFrame(window, reference);
    }

    std::vector<double> engineTimes;
    std::vector<double> referenceTimes;
    engineTimes.reserve(BLOCKS * FRAMES_PER_BLOCK);
    referenceTimes.reserve(BLOCKS * FRAMES_PER_BLOCK);
    long long engineAllocated = 0;
    long long referenceAllocated = 0;
    // Alternating blocks, so drift in the machine's load hits both alike.
    for (int block = 0; block < BLOCKS; ++block) {
        timeFrames(FRAMES_PER_BLOCK, engineTimes, engineAllocated, [&] { engineFrame(graphics); });
        timeFrames(FRAMES_PER_BLOCK, referenceTimes, referenceAllocated,
                   [&] { referenceFrame(window, reference); });
    }
    graphics.stop();

    // The divisor for the allocation averages: 10 blocks of 30 make 300 frames per side, so 150
    // allocations in total print as 0.50.
    const double frames = static_cast<double>(BLOCKS * FRAMES_PER_BLOCK);
    const double engineMedian = median(engineTimes);
    const double referenceMedian = median(referenceTimes);
    std::printf("cells per frame: %d x %d, frames: %d each after %d warm-up\n", qv::CellGrid::COLUMNS,
                qv::CellGrid::ROWS, BLOCKS * FRAMES_PER_BLOCK, WARM_UP_FRAMES);
    std::printf("engine batch:    median %.2f ms per frame, %.2f allocations per frame\n", engineMedian,
                static_cast<double>(engineAllocated) / frames);
    std::printf("reference draws: median %.2f ms per frame, %.2f allocations per frame\n", referenceMedian,
                static_cast<double>(referenceAllocated) / frames);
    // Below 1 the engine is faster: 2 ms against 4 ms prints 0.500.
    std::printf("ratio engine / reference: %.3f\n", engineMedian / referenceMedian);
    return 0;
}
