// The floor under the game's frame cost: a window run at the game loop's
// 33 ms pace, doing only
//   frame-floor clear [SIZE]   clear and display
//   frame-floor quad [SIZE]    clear, one full-window textured quad, display
// until it is killed. SIZE is WIDTHxHEIGHT (1024x768 unless given) or
// "fullscreen": a borderless window over the whole screen. With QV_FRAME_TRACE naming a file it writes the game's
// frame trace (every frame painted). tools/bench-frames.sh measures it
// beside the game. Needs a display.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <SFML/Graphics.hpp>

#include <quorvane/SystemClock.h>

namespace {

constexpr long long FRAME_MS = 33;

// Something to sample: the window filled with characters.
bool fillPicture(sf::RenderTexture& picture, sf::Vector2u size) {
    sf::Font font;
    if (!picture.create(size.x, size.y) || !font.loadFromFile(QV_SOURCE_DIR "/qv-font.ttf")) {
        return false;
    }
    picture.clear(sf::Color::Black);
    // The game's cells at this size: 1/80 of the width, 1/30 of the height.
    const unsigned cellHeight = size.y / 30;
    sf::Text text("", font, 2 * (size.x / 80));
    text.setStyle(sf::Text::Bold);
    for (int row = 0; row < 30; ++row) {
        sf::String line;
        for (int column = 0; column < 80; ++column) {
            line += static_cast<char>('!' + (column * 7 + row * 13) % 94);
        }
        text.setString(line);
        text.setFillColor(sf::Color(255, static_cast<sf::Uint8>(128 + row * 4), 255));
        text.setPosition(0.0f, static_cast<float>(row * static_cast<int>(cellHeight)));
        picture.draw(text);
    }
    picture.display();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quad = argc >= 2 && std::strcmp(argv[1], "quad") == 0;
    const bool fullscreen = argc == 3 && std::strcmp(argv[2], "fullscreen") == 0;
    unsigned width = 1024, height = 768;
    char rest = 0;
    if (argc < 2 || argc > 3 || (!quad && std::strcmp(argv[1], "clear") != 0) ||
        (argc == 3 && !fullscreen && (std::sscanf(argv[2], "%ux%u%c", &width, &height, &rest) != 2 || width == 0 ||
                                      height == 0))) {
        std::fprintf(stderr, "usage: %s clear|quad [WIDTHxHEIGHT|fullscreen]\n", argv[0]);
        return 2;
    }
    const sf::VideoMode desktop = sf::VideoMode::getDesktopMode();
    const sf::Vector2u size = fullscreen ? sf::Vector2u(desktop.width, desktop.height) : sf::Vector2u(width, height);
    sf::RenderWindow window(sf::VideoMode(size.x, size.y, 32), "Frame floor",
                            fullscreen ? sf::Style::None : sf::Style::Default);
    if (fullscreen) {
        window.setPosition(sf::Vector2i(0, 0));
    }
    window.setVerticalSyncEnabled(true);
    sf::RenderTexture picture;
    if (quad && !fillPicture(picture, size)) {
        std::fprintf(stderr, "cannot make the picture\n");
        return 1;
    }
    const sf::Sprite sprite(picture.getTexture());
    std::FILE* trace = nullptr;
    if (const char* path = std::getenv("QV_FRAME_TRACE")) {
        trace = std::fopen(path, "w");
    }

    // Paced as the game loop paces itself.
    qv::platform::SystemClock clock;
    long long adjust = 0;
    while (window.isOpen()) {
        const long long a = clock.nowMs();
        if (trace != nullptr) {
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            std::fprintf(trace, "%lld 1\n",
                         static_cast<long long>(std::chrono::duration_cast<std::chrono::microseconds>(now).count()));
            std::fflush(trace);
        }
        sf::Event event;
        while (window.pollEvent(event)) {
            if (event.type == sf::Event::Closed) {
                window.close();
            }
        }
        window.clear(sf::Color::Black);
        if (quad) {
            window.draw(sprite);
        }
        window.display();
        const long long b = clock.nowMs();
        const long long sleepTime = FRAME_MS - (b - a) - adjust;
        const long long c = clock.nowMs();
        if (sleepTime > 0) {
            clock.sleepMs(static_cast<int>(sleepTime));
        }
        const long long d = clock.nowMs();
        adjust = (d - c) - sleepTime;
    }
    if (trace != nullptr) {
        std::fclose(trace);
    }
    return 0;
}
