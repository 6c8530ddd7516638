/*
 * Keeps the last character and colour drawn into each cell, and counts the draws that miss the
 * grid. Writing and reading share the same bounds, and the text lookups read through at, so they
 * accept rows outside too.
 */
#include <quorvane/CellGrid.h>

namespace qv {

CellGrid::CellGrid() { clear(); }

void CellGrid::clear() {
    for (auto& row : cells) {
        for (Cell& cell : row) {
            cell = Cell();
        }
    }
    outside = 0;
}

void CellGrid::record(int column, int row, char ch, Color color) {
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) {
        ++outside;
        return;
    }
    cells[row][column] = Cell{ch, color, true};
}

CellGrid::Cell CellGrid::at(int column, int row) const {
    if (column < 0 || column >= COLUMNS || row < 0 || row >= ROWS) {
        return Cell();
    }
    return cells[row][column];
}

std::string CellGrid::rowText(int row) const {
    std::string text(COLUMNS, ' ');
    for (int column = 0; column < COLUMNS; ++column) {
        // A row outside the grid comes out as 80 blanks.
        const Cell cell = at(column, row);
        if (cell.drawn) {
            text[column] = cell.ch;
        }
    }
    return text;
}

int CellGrid::find(int row, const std::string& text) const {
    // An empty text is found at column 0.
    const std::string::size_type at = rowText(row).find(text);
    return at == std::string::npos ? -1 : static_cast<int>(at);
}

int CellGrid::drawnCount() const {
    int count = 0;
    for (const auto& row : cells) {
        for (const Cell& cell : row) {
            // A cell drawn into twice still counts once.
            count += cell.drawn ? 1 : 0;
        }
    }
    return count;
}

}  // namespace qv
