/*
 * Drives the on-screen controls with made-up finger positions and reads the result through the
 * same control functions the game uses. The overlay computes its zones in its first frame and lays
 * them out again when the border mode changes, so positions are asked from it after a step instead
 * of being fixed in the tests. Fingers stay down until the next call of `touch`.
 */
#include <gtest/gtest.h>

#include "core/input.h"
#include "frontend/obj_mobile_controller.h"
#include "tests/core/game_fixture.h"

namespace {

using core_test::Game;

class TouchOverlay : public ::testing::Test {
 protected:
  void SetUp() override {
    game.boot();
    game.step();  // laid out in its first frame
    overlay = game.engine->first<obj_mobile_controller>();
    ASSERT_NE(overlay, nullptr);
  }
  void touch(std::initializer_list<touch_rules::Point> points) {
    // Clears every finger first, so an empty list lifts them all and the given points replace the
    // earlier ones.
    game.devices.touches = {};
    size_t i = 0;
    for (auto p : points) game.devices.touches[i++] = eng::TouchPoint{true, p.x, p.y};
  }
  touch_rules::Point zone(int n) const { return overlay->zones()[static_cast<size_t>(n)]; }

  Game game{1280, 960, true};
  obj_mobile_controller* overlay = nullptr;
};

TEST_F(TouchOverlay, LayoutAndCaptions) {
  EXPECT_EQ(overlay->sc, 2.5);
  EXPECT_EQ(overlay->radius(), 62.5);
  // At scale 2.5 the centre is 162.5 in from the right edge, at x 1117.5, and 112.5 up from the
  // bottom, at y 847.5.
  EXPECT_EQ(zone(JUMP).x, 1280 - 65 * 2.5);
  EXPECT_EQ(zone(JUMP).y, 960 - 45 * 2.5);
  EXPECT_EQ(zone(MENU).y, 14 + 20 * 2.5);
  EXPECT_EQ(zone(touch_rules::opacity_zone).y, 14);
  const std::pair<double, std::string> captions[] = {{32, " || "}, {67, "X"}, {88, "A"}, {68, "Y"}, {90, "B"}, {13, "Enter"}};
  for (const auto& [code, text] : captions) EXPECT_EQ(key_caption(code), text) << code;
}

// The zone counts as one button: a second finger adds no second press, and holding gives a press
// only in the first frame.
TEST_F(TouchOverlay, TwoFingersInOneZoneGiveOnePress) {
  const auto j = zone(JUMP);
  touch({{j.x - 20, j.y}, {j.x + 20, j.y + 10}});
  game.step();
  EXPECT_EQ(control_pressed(JUMP), 1);
  EXPECT_EQ(control_held(JUMP), 1);
  game.step();
  EXPECT_EQ(control_pressed(JUMP), 0);
  EXPECT_EQ(control_held(JUMP), 1);
  EXPECT_EQ(overlay->b_light, 1);  // from the held inputs of the frame before
  touch({});
  game.step();
  EXPECT_EQ(control_released(JUMP), 1);
  EXPECT_EQ(control_held(JUMP), 0);
}

TEST_F(TouchOverlay, OutsideEveryZoneNothing) {
  touch({{900, 500}, {1279, 959}, {640, 0}});
  game.step();
  for (int n = 0; n < input_count; ++n) EXPECT_EQ(control_held(n), 0) << n;
  // The edge of the radius does not count.
  const auto r = zone(RIGHT);
  // Exactly 62.5 from the centre is already outside.
  touch({{r.x + overlay->radius(), r.y}});
  game.step();
  EXPECT_EQ(control_held(RIGHT), 0);
}

TEST_F(TouchOverlay, ReplacesKeyboardAndPad) {
  // Both keys are held down, yet only the touched direction may register.
  game.devices.keys = {SDLK_z, SDLK_DOWN};
  const auto l = zone(LEFT);
  touch({{l.x, l.y}});
  game.step();
  EXPECT_EQ(control_held(JUMP), 0);
  EXPECT_EQ(control_held(DOWN), 0);
  EXPECT_EQ(control_held(LEFT), 1);
  game.step();
  EXPECT_EQ(overlay->dpad_light, (Numbers<4>{0, 1, 0, 0}));
}

TEST_F(TouchOverlay, OpacityCycle) {
  const auto t = zone(touch_rules::opacity_zone);
  std::vector<double> seen;
  for (int tap = 0; tap < 5; ++tap) {
    touch({{t.x, t.y}});
    game.step();
    touch({});
    game.step();
    seen.push_back(overlay->alpha);
  }
  // The cycle has five values from 0 to 1 in steps of 0.25; starting at 0.5, five taps come back
  // to it. The finger is lifted between taps because only a new touch counts.
  EXPECT_EQ(seen, (std::vector<double>{0.75, 1, 0, 0.25, 0.5}));
  // A finger resting on the toggle does not keep cycling it.
  touch({{t.x, t.y}});
  game.steps(4);
  EXPECT_EQ(overlay->alpha, 0.75);
}

TEST_F(TouchOverlay, RelaidOutWhenTheBorderModeChanges) {
  game.platform->display_w = 1600;
  game.step();
  // A wider display alone moves nothing; the new width is used once the border mode changes,
  // giving 1600 - 162.5 = 1437.5.
  EXPECT_EQ(zone(JUMP).x, 1280 - 65 * 2.5);
  global.border_enabled = 2;
  game.step();
  EXPECT_EQ(zone(JUMP).x, 1600 - 65 * 2.5);
}

}  // namespace
