#ifndef QV_TEST_SHOWN_PICTURE_H
#define QV_TEST_SHOWN_PICTURE_H

#include <cstdint>

#include <SFML/Graphics.hpp>

namespace qvtest {

// What the window shows on the screen now, read from the X server as a
// screenshot tool reads it (opaque RGB): the picture of the last frame shown,
// whatever was drawn since. Empty when the window is not wholly on the screen.
sf::Image shownPicture(sf::RenderWindow& window);

// Paints the area (window pixels) white straight through X, past GL, as a
// window lying over ours leaves it on a desktop without a compositor.
void paintOver(sf::RenderWindow& window, const sf::IntRect& area);

// Resizes the window straight through X, as a window manager may: SFML
// hears of it only when it reads its events.
void resizeThroughX(sf::RenderWindow& window, sf::Vector2u size);

// The pixels of a and b whose colours differ (alpha aside); every pixel when
// their sizes differ.
long differingPixels(const sf::Image& a, const sf::Image& b);

// The pixels that are not black.
long litPixels(const sf::Image& image);

// A digest of the colours (alpha aside), to compare pictures kept apart.
std::uint64_t pictureDigest(const sf::Image& image);

}  // namespace qvtest

#endif
