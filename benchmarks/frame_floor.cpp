// The floor under the game's frame cost: a window of the game's size run at
// the game loop's 33 ms pace, doing only
//   frame-floor clear   clear and display
//   frame-floor quad    clear, one full-window textured quad, display
// until it is killed. With QV_FRAME_TRACE naming a file it writes the game's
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

constexpr unsigned WIDTH = 1024;
constexpr unsigned HEIGHT = 768;
constexpr long long FRAME_MS = 33;

// Something to sample: the window filled with characters.
bool fillPicture(sf::RenderTexture& picture) {
    sf::Font font;
    if (!picture.create(WIDTH, HEIGHT) || !font.loadFromFile(QV_SOURCE_DIR "/qv-font.ttf")) {
        return false;
    }
    picture.clear(sf::Color::Black);
    sf::Text text("", font, 24);
    text.setStyle(sf::Text::Bold);
    for (int row = 0; row < 30; ++row) {
        sf::String line;
        for (int column = 0; column < 80; ++column) {
            line += static_cast<char>('!' + (column * 7 + row * 13) % 94);
        }
        text.setString(line);
        text.setFillColor(sf::Color(255, static_cast<sf::Uint8>(128 + row * 4), 255));
        text.setPosition(0.0f, static_cast<float>(row * 25));
        picture.draw(text);
    }
    picture.display();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quad = argc == 2 && std::strcmp(argv[1], "quad") == 0;
    if (argc != 2 || (!quad && std::strcmp(argv[1], "clear") != 0)) {
        std::fprintf(stderr, "usage: %s clear|quad\n", argv[0]);
        return 2;
    }
    sf::RenderWindow window(sf::VideoMode(WIDTH, HEIGHT, 32), "Frame floor", sf::Style::Default);
    window.setVerticalSyncEnabled(true);
    sf::RenderTexture picture;
    if (quad && !fillPicture(picture)) {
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
