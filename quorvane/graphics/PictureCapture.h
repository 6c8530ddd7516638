#ifndef QV_GRAPHICS_PICTURE_CAPTURE_H
#define QV_GRAPHICS_PICTURE_CAPTURE_H

#include <functional>

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RenderWindow.hpp>

namespace qv {
namespace graphics {

/// Reading the picture back from the window, now or for the next frame
/// shown.
class PictureCapture {
public:
    using Handler = std::function<void(const sf::Image&)>;

    /// What the window holds in the picture's rectangle, without the bars:
    /// what was drawn into it so far. Empty when it cannot be read.
    static sf::Image read(const sf::RenderWindow& window);

    /// The handler the next frame's picture goes to; null drops a request.
    void request(Handler handler) { pending = std::move(handler); }
    bool requested() const { return static_cast<bool>(pending); }
    /// The handler waiting, which then no longer waits: it may ask for the
    /// next frame.
    Handler take();

private:
    Handler pending;
};

}  // namespace graphics
}  // namespace qv

#endif
