// Makes the desktop icon from the title screen: the hooded figure and its
// red eyes, drawn by the engine as the start screen draws them once fully lit,
// cropped to a square and scaled down to each size.
//   make-icon OUTPUT-FOLDER SIZE...    (run from the repository root, on a
//                                       display of at least 1024 x 768)
// Writes OUTPUT-FOLDER/SIZExSIZE.png for each size.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <SFML/Graphics.hpp>

#include <quorvane/Box.h>
#include <quorvane/Color.h>
#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/Sprite.h>
#include <quorvane/Vec2.h>
#include <quorvane/WorldManager.h>
#include "game/ScreenIntro.h"

namespace {

const char* const ART_FILE = "sprites/gamestart-spr.txt";

// The view starts this many rows above the art, so that the square around
// the face may reach above the hood's crown.
const float ROWS_ABOVE = 3.0f;
// The square of window pixels around the face, centred between the eyes.
const int CROP_CENTRE_X = 41 * 12 + 6;
const int CROP_CENTRE_Y = 225;
const int CROP_SIDE = 420;

const int MAX_SIZE = 1024;

// The mean colour of the source pixels under each target pixel, each
// weighted by how much of it the target pixel covers: a plain box filter,
// so that the thin strokes of the characters fade rather than vanish.
sf::Image shrink(const sf::Image& source, unsigned size) {
    const double scale = static_cast<double>(source.getSize().x) / static_cast<double>(size);
    sf::Image out;
    out.create(size, size);
    for (unsigned ty = 0; ty < size; ++ty) {
        for (unsigned tx = 0; tx < size; ++tx) {
            const double x0 = tx * scale, x1 = (tx + 1) * scale;
            const double y0 = ty * scale, y1 = (ty + 1) * scale;
            double sum[4] = {0, 0, 0, 0};
            double weight = 0;
            for (unsigned sy = static_cast<unsigned>(y0); sy < static_cast<unsigned>(std::ceil(y1)); ++sy) {
                const double wy = std::min(y1, sy + 1.0) - std::max(y0, static_cast<double>(sy));
                for (unsigned sx = static_cast<unsigned>(x0); sx < static_cast<unsigned>(std::ceil(x1)); ++sx) {
                    const double w = wy * (std::min(x1, sx + 1.0) - std::max(x0, static_cast<double>(sx)));
                    const sf::Color p = source.getPixel(sx, sy);
                    sum[0] += w * p.r;
                    sum[1] += w * p.g;
                    sum[2] += w * p.b;
                    sum[3] += w * p.a;
                    weight += w;
                }
            }
            const auto channel = [&](int i) { return static_cast<sf::Uint8>(std::lround(sum[i] / weight)); };
            out.setPixel(tx, ty, sf::Color(channel(0), channel(1), channel(2), channel(3)));
        }
    }
    return out;
}

// Small sizes average the thin strokes down to a dim grey: stretch the
// brightest grey back to white so that every size is as lit as the title.
// The red of the eyes takes no part: it is at full strength at every size.
void brighten(sf::Image& image) {
    int brightest = 0;
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color p = image.getPixel(x, y);
            brightest = std::max(brightest, static_cast<int>(std::min({p.r, p.g, p.b})));
        }
    }
    if (brightest == 0) {
        return;
    }
    const auto stretch = [brightest](sf::Uint8 value) {
        return static_cast<sf::Uint8>(std::min(255, value * 255 / brightest));
    };
    for (unsigned y = 0; y < image.getSize().y; ++y) {
        for (unsigned x = 0; x < image.getSize().x; ++x) {
            const sf::Color p = image.getPixel(x, y);
            image.setPixel(x, y, sf::Color(stretch(p.r), stretch(p.g), stretch(p.b), p.a));
        }
    }
}

bool parseSize(const char* text, unsigned& size) {
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || value < 1 || value > MAX_SIZE) {
        return false;
    }
    size = static_cast<unsigned>(value);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER SIZE...\n", argv[0]);
        return 2;
    }
    std::vector<unsigned> sizes;
    for (int i = 2; i < argc; ++i) {
        unsigned size = 0;
        if (!parseSize(argv[i], size)) {
            std::fprintf(stderr, "make-icon: bad size %s (1 to %d)\n", argv[i], MAX_SIZE);
            return 2;
        }
        sizes.push_back(size);
    }
    const std::string out = argv[1];

    qv::GameManager& game = qv::GameManager::instance();
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    if (game.start() != 0 || graphics.getWindow() == nullptr) {
        std::fprintf(stderr, "make-icon: no window (is there a display, and qv-font.ttf here?)\n");
        return 1;
    }
    qv::ResourceManager& resources = qv::ResourceManager::instance();
    if (resources.loadSprite(ART_FILE, "gamestart") != 0) {
        std::fprintf(stderr, "make-icon: cannot read %s (see quorvane.log)\n", ART_FILE);
        game.stop();
        return 1;
    }
    qv::WorldManager::instance().setView(qv::Box(qv::Vec2(0.0f, -ROWS_ABOVE), static_cast<float>(graphics.getColumns()),
                                                 static_cast<float>(graphics.getRows())));
    graphics.drawFrame(false, qv::Color::White, qv::Vec2(0.0f, 0.0f),
                       resources.findSprite("gamestart")->frameAt(0));
    ScreenIntro().drawEyes();
    graphics.flushBatch();

    sf::RenderWindow& window = *graphics.getWindow();
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    const sf::Image screen = texture.copyToImage();
    game.stop();

    sf::Image crop;
    crop.create(CROP_SIDE, CROP_SIDE);
    crop.copy(screen, 0, 0,
              sf::IntRect(CROP_CENTRE_X - CROP_SIDE / 2, CROP_CENTRE_Y - CROP_SIDE / 2, CROP_SIDE, CROP_SIDE));
    for (const unsigned size : sizes) {
        const std::string path = out + "/" + std::to_string(size) + "x" + std::to_string(size) + ".png";
        sf::Image icon = shrink(crop, size);
        brighten(icon);
        if (!icon.saveToFile(path)) {
            std::fprintf(stderr, "make-icon: could not write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    return 0;
}
