// Builds the level and saves a picture of each of its five rooms, with the
// darkness and without it, for looking at the art as a player sees it.
//   shoot-rooms OUTPUT-FOLDER     (run from the repository root)
#include <cstdio>
#include <string>

#include <SFML/Graphics.hpp>

#include <quorvane/GameManager.h>
#include <quorvane/GraphicsManager.h>
#include <quorvane/ObjectArray.h>
#include <quorvane/Vec2.h>
#include <quorvane/WindowInputSource.h>
#include <quorvane/WorldManager.h>
#include "game/Player.h"
#include "game/ResourceCatalogue.h"
#include "game/StoryScreen.h"

namespace {

// Where the Player stands in each room for the lit pictures: a way in.
const qv::Vec2 STANDS[] = {{10.0f, 10.0f}, {70.0f, 20.0f}, {51.0f, 26.0f}, {70.0f, 22.0f}, {52.0f, 6.0f}};

void save(const std::string& path) {
    qv::GraphicsManager& graphics = qv::GraphicsManager::instance();
    graphics.flushBatch();
    sf::RenderWindow& window = *graphics.getWindow();
    sf::Texture texture;
    texture.create(window.getSize().x, window.getSize().y);
    texture.update(window);
    if (!texture.copyToImage().saveToFile(path)) {
        std::fprintf(stderr, "could not write %s\n", path.c_str());
    }
}

// One frame of the game without its step: everything drawn as it stands.
void drawRoom(const std::string& path) {
    qv::WorldManager::instance().draw();
    save(path);
    qv::GraphicsManager::instance().presentFrame();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT-FOLDER\n", argv[0]);
        return 2;
    }
    const std::string out = argv[1];
    qv::GameManager& game = qv::GameManager::instance();
    if (game.start() != 0 || qv::GraphicsManager::instance().getWindow() == nullptr) {
        std::fprintf(stderr, "no window\n");
        return 1;
    }
    loadResources();
    (new StoryScreen())->buildLevel();
    qv::WorldManager& world = qv::WorldManager::instance();
    world.update();  // the story screen goes
    Player* player = Player::findActive();
    qv::Object* mask = world.objectsOfType("Mask")[0];
    // A few frames so the darkness reads the battery and the views their captions.
    qv::WindowInputSource input;
    for (int room = 0; room < 5; ++room) {
        player->setRoomNumber(room);
        world.setRoom(room);
        player->setPosition(STANDS[room]);
        for (int i = 0; i < 2; ++i) {
            game.runFrame(input);
        }
        drawRoom(out + "/room" + std::to_string(room) + "-dark.png");
        world.toggleActive(mask);
        drawRoom(out + "/room" + std::to_string(room) + "-lit.png");
        world.toggleActive(mask);
    }
    game.stop();
    return 0;
}
