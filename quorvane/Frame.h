#ifndef QV_FRAME_H
#define QV_FRAME_H

#include <string>

namespace qv {

/// One picture of a sprite: width x height characters, row after row.
/// The default frame (0 x 0, no text) means "no frame".
class Frame {
public:
    Frame() = default;
    /// A frame of that size; text holds its characters row after row.
    Frame(int width, int height, std::string text);

    /// The frame's size in characters, and a copy of its characters.
    ///@{
    int getWidth() const { return width; }
    int getHeight() const { return height; }
    std::string getString() const { return textChars; }
    ///@}
    /// The characters without a copy, for drawing.
    const std::string& text() const { return textChars; }
    /// True for the default frame, the one meaning "no frame".
    bool isEmpty() const;

private:
    int width = 0;
    int height = 0;
    std::string textChars;
};

}  // namespace qv

#endif
