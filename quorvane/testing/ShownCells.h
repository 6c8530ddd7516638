#ifndef QV_TESTING_SHOWN_CELLS_H
#define QV_TESTING_SHOWN_CELLS_H

#include <string>

#include <quorvane/CellGrid.h>
#include <quorvane/Color.h>

namespace qv::testing {

/// The cells of the frame last shown, read as text: what the player sees,
/// without reading pixels. Columns 0 to 79, rows 0 to 30 of the view.
class ShownCells {
public:
    /// A cell of the grid; column -1 when nothing was found.
    struct Place {
        int column = -1;  ///< 0 to 79; -1 for none
        int row = -1;  ///< 0 to 30; -1 for none
        /// True for a place that was found.
        bool found() const { return column >= 0; }
    };

    /// The frame last shown by the graphics manager.
    ShownCells();
    /// Another grid (one kept from an earlier frame).
    explicit ShownCells(const CellGrid& grid) : grid(grid) {}

    /// The characters of the row, cells nothing was drawn into as blanks.
    std::string rowText(int row) const;
    /// Every row, one line each, for a failure message.
    std::string text() const;
    /// The first place, row by row from the top, where the row holds text.
    Place find(const std::string& text) const;
    /// True when some row holds text.
    bool shows(const std::string& text) const { return find(text).found(); }
    /// The character and colour at a cell (a blank never drawn reads ' ').
    ///@{
    char charAt(int column, int row) const { return grid.charAt(column, row); }
    Color colorAt(int column, int row) const { return grid.at(column, row).color; }
    ///@}
    /// The grid itself.
    const CellGrid& cells() const { return grid; }

private:
    CellGrid grid;
};

}  // namespace qv::testing

#endif
