/*
 * Reads the window back through a texture and cuts out the view's rectangle, and hands a waiting
 * handler over once.
 */
#include <quorvane/graphics/PictureCapture.h>

#include <utility>

#include <SFML/Graphics/Texture.hpp>

#include <quorvane/GraphicsManager.h>

namespace qv {
namespace graphics {

sf::Image PictureCapture::read(const sf::RenderWindow& window) {
    sf::Image picture;
    const sf::Vector2u size = window.getSize();
    sf::Texture texture;
    // A window of no size, or one larger than a texture can be, gives the empty picture.
    if (!texture.create(size.x, size.y)) {
        return picture;
    }
    texture.update(window);
    const sf::Image whole = texture.copyToImage();
    // The viewport in window pixels, rounded as SFML rounds it for drawing.
    const sf::IntRect area = window.getViewport(window.getView());
    picture.create(static_cast<unsigned>(area.width), static_cast<unsigned>(area.height), WINDOW_BACKGROUND_COLOR);
    picture.copy(whole, 0, 0, area);
    return picture;
}

PictureCapture::Handler PictureCapture::take() {
    Handler handler = std::move(pending);
    // A moved-from std::function may still hold something; clearing it makes requested() false.
    pending = nullptr;
    return handler;
}

}  // namespace graphics
}  // namespace qv
