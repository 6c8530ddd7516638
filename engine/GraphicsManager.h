#ifndef QV_GRAPHICS_MANAGER_H
#define QV_GRAPHICS_MANAGER_H

#include <memory>
#include <string>

#include <SFML/Graphics.hpp>

#include "engine/CellGrid.h"
#include "engine/Color.h"
#include "engine/Justification.h"
#include "engine/Manager.h"
#include "engine/Vec2.h"

namespace qv {

class Frame;

// The window and its grid of 80 x 30 character cells of 12 x 25 pixels.
// Cells are batched into one vertex array and drawn at presentFrame.
class GraphicsManager : public Manager {
public:
    static GraphicsManager& instance();
    ~GraphicsManager() override;

    int start() override;
    void stop() override;

    // Positions are world cells. 0, or -1 without a window.
    int drawChar(char ch, Color color, Vec2 position);
    int drawString(Justification justification, Color color, Vec2 position, const std::string& text);
    // 0, or -1 for an empty frame.
    int drawFrame(bool centered, Color color, Vec2 position, const Frame& frame);
    Vec2 cellsToPixels(Vec2 cells) const;
    // Shows what was drawn, then clears the window to black.
    void presentFrame();

    int getColumns() const { return columns; }
    int getRows() const { return rows; }
    int getWidthPixels() const { return widthPixels; }
    int getHeightPixels() const { return heightPixels; }
    sf::RenderWindow* getWindow() const { return window.get(); }
    const sf::Font& getFont() const { return font; }

    // The cells drawn so far in the frame being drawn, and those of the
    // frame last shown.
    const CellGrid& drawnCells() const { return drawing; }
    const CellGrid& shownCells() const { return shown; }

private:
    GraphicsManager();

    sf::Font font;
    std::unique_ptr<sf::RenderWindow> window;
    int widthPixels = 1024;
    int heightPixels = 768;
    int columns = 80;
    int rows = 30;
    CellGrid drawing;
    CellGrid shown;
    // Implementation state of the batched renderer lives in the source.
};

}  // namespace qv

#endif
