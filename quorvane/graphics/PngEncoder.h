#ifndef QV_GRAPHICS_PNG_ENCODER_H
#define QV_GRAPHICS_PNG_ENCODER_H

#include <string>

#include <SFML/Graphics/Image.hpp>

namespace qv {

// The picture as the bytes of an 8-bit RGB PNG, without its alpha: a screen
// is opaque. SFML writes a PNG only through a stream whose failures it never
// checks (a full disk leaves an empty file and "saved"), so the picture is
// encoded here, in memory, for a write whose every call is checked.
std::string encodePng(const sf::Image& picture);

}  // namespace qv

#endif
