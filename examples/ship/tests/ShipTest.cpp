#include <gtest/gtest.h>

#include <quorvane/GraphicsManager.h>
#include <quorvane/ResourceManager.h>
#include <quorvane/SystemFont.h>
#include <quorvane/testing/FrameDriver.h>
#include <quorvane/testing/PrivateDisplay.h>

#include "Ship.h"

TEST(Ship, MovesAColumnEachFrameTheArrowIsHeld) {
    qv::GraphicsManager::instance().setFontFile(qv::SystemFont::path());
    qv::testing::FrameDriver driver;  // the engine, its frames run back to back
    ASSERT_EQ(driver.start(), 0);
    ASSERT_EQ(qv::ResourceManager::instance().loadSprite("ship.txt", "ship"), 0);
    new Ship();
    driver.run();
    EXPECT_EQ(driver.screen().find("/^\\").column, 39);  // centred on column 40
    driver.input().press(qv::KeyCode::ArrowRight);
    driver.run(3);
    EXPECT_EQ(driver.screen().find("/^\\").column, 42) << driver.screen().text();
}

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    qv::testing::PrivateDisplay display;  // an X server of the tests' own, before any window
    return RUN_ALL_TESTS();
}
