#ifndef QV_CELL_GRID_H
#define QV_CELL_GRID_H

#include <string>

#include <quorvane/Color.h>

namespace qv {

/// What was drawn into each cell of a frame: a text screenshot for tests and
/// tools. Covers the 80 columns and the 31 rows that reach into the window
/// (row 30 is partly visible); anything else is only counted.
class CellGrid {
public:
    /// The grid's size in cells.
    ///@{
    static constexpr int COLUMNS = 80;
    static constexpr int ROWS = 31;
    ///@}

    /// What one cell shows.
    struct Cell {
        /// The character drawn.
        char ch = ' ';
        /// Its colour.
        Color color = Color::Black;
        /// Whether anything was drawn there since the last clear.
        bool drawn = false;
    };

    CellGrid();

    /// Empties every cell and the counts.
    void clear();
    /// column and row are view cells (the floor of the view position).
    void record(int column, int row, char ch, Color color);

    /// A cell outside the grid reads as never drawn.
    Cell at(int column, int row) const;
    /// The character shown at that cell.
    char charAt(int column, int row) const { return at(column, row).ch; }
    /// The characters of one row, undrawn cells as blanks.
    std::string rowText(int row) const;
    /// Column of the first occurrence of text in the row, or -1.
    int find(int row, const std::string& text) const;
    /// How many cells something was drawn into.
    int drawnCount() const;
    /// How many draws fell outside the grid.
    int outsideCount() const { return outside; }

private:
    Cell cells[ROWS][COLUMNS];
    int outside = 0;
};

}  // namespace qv

#endif
