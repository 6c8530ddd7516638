/*
 * Takes a copy of the graphics manager's grid, so that what a test reads stays the same while
 * later frames are drawn.
 */
#include <quorvane/testing/ShownCells.h>

#include <quorvane/GraphicsManager.h>

namespace qv::testing {

ShownCells::ShownCells() : grid(GraphicsManager::instance().shownCells()) {}

std::string ShownCells::rowText(int row) const { return grid.rowText(row); }

std::string ShownCells::text() const {
    std::string all;
    for (int row = 0; row < CellGrid::ROWS; ++row) {
        all += grid.rowText(row) + "\n";
    }
    return all;
}

// The topmost row wins; without a match the default Place, column -1, makes found() false.
ShownCells::Place ShownCells::find(const std::string& text) const {
    for (int row = 0; row < CellGrid::ROWS; ++row) {
        const int column = grid.find(row, text);
        if (column >= 0) {
            return Place{column, row};
        }
    }
    return Place{};
}

}  // namespace qv::testing
