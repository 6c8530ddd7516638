#include <quorvane/Frame.h>

#include <utility>

namespace qv {

Frame::Frame(int width, int height, std::string text)
    : width(width), height(height), textChars(std::move(text)) {}

// A frame of height 0 has no text but is still a frame; only 0 x 0 is "none".
bool Frame::isEmpty() const { return width == 0 && height == 0 && textChars.empty(); }

}  // namespace qv
