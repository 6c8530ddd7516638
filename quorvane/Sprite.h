#ifndef QV_SPRITE_H
#define QV_SPRITE_H

#include <istream>
#include <string>
#include <vector>

#include <quorvane/Color.h>
#include <quorvane/Frame.h>

namespace qv {

/// The largest sprite a file may describe. Headers beyond these are refused
/// like a missing header, so no count from a file sizes anything unchecked.
///@{
inline constexpr int MAX_SPRITE_FRAMES = 4096;
inline constexpr int MAX_SPRITE_WIDTH = 4096;
inline constexpr int MAX_SPRITE_HEIGHT = 4096;
///@}

/// An animation of character art with one colour, found by its label.
/// Owned by the resource manager; objects keep plain pointers.
class Sprite {
public:
    /// An empty sprite with room for that many frames.
    explicit Sprite(int maxFrameCount);

    /// The frames' size in cells and their colour.
    ///@{
    int getWidth() const { return width; }
    void setWidth(int value) { width = value; }
    int getHeight() const { return height; }
    void setHeight(int value) { height = value; }
    Color getColor() const { return color; }
    void setColor(Color value) { color = value; }
    ///@}
    /// How many frames it has, and room for.
    ///@{
    int getFrameCount() const { return frameCount; }
    int getMaxFrameCount() const { return maxFrameCount; }
    ///@}
    /// The label the sprite is found under.
    ///@{
    const std::string& getLabel() const { return label; }
    void setLabel(std::string value);
    ///@}

    /// Dropped when the sprite is full.
    void addFrame(const Frame& frame);
    /// A copy of the frame, or the empty frame for an index out of range.
    Frame getFrame(int index) const;
    /// The same without a copy.
    const Frame& frameAt(int index) const;

private:
    int width = 0;
    int height = 0;
    int maxFrameCount;
    int frameCount = 0;
    Color color = Color::White;
    std::vector<Frame> frames;
    std::string label;
};

/// Readers of the sprite file format. lineNumber counts the lines read
/// successfully; failures are logged with it and give -1, "" or the empty frame.
///@{
int readTagInt(std::istream& stream, int& lineNumber, const std::string& tag);
std::string readTagString(std::istream& stream, int& lineNumber, const std::string& tag);
Frame readFrame(std::istream& stream, int& lineNumber, int width, int height);
///@}

}  // namespace qv

#endif
