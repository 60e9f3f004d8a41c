// Rasco hurt as a player sees him, with the game's own pictures: facing
// left and right, with his HP bar and mercy number over him; a turn mirrors
// him about his own x, so it never moves him.
#include <cstdlib>

#include "battle/obj_rasco_enemy.h"
#include "engine/gfx/draw.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "engine/runtime/engine.h"
#include "core/global.h"
#include "overworld/actor.h"
#include "tests/support/golden.h"

namespace {

// The columns (in picture pixels) that hold a figure pixel in the rows given.
std::pair<int, int> extent(const eng::Image& pic, int x1, int x2, int y1, int y2) {
  int lo = x2, hi = x1;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x)
      if ((pic.at(x, y) & 0xFFFFFF) != 0) {
        lo = std::min(lo, x);
        hi = std::max(hi, x);
      }
  return {lo, hi};
}

TEST(RascoPicture, HurtFacingBothWaysWithHisBarAndMercy) {
  eng::Engine engine;
  std::string error;
  ASSERT_TRUE(testing_support::use_game_pictures(engine, error)) << error;
  scr_initgame();
  global.border_enabled = 1;
  global.hpfont = eng::font_add_sprite(279, "0123456789+-", false, 2);
  global.interact = 1;  // the hurt countdown holds
  const double xs[2] = {120, 200}, dirs[2] = {-1, 1};
  obj_rasco_enemy* r[2] = {};
  for (int k = 0; k < 2; ++k) {
    auto* e = engine.create<obj_rasco_enemy>(xs[k], 104);
    e->grav = 0;
    e->velX = 0;
    e->wtimer = 1000;
    e->dir = dirs[k];
    e->myself = k;
    global.enemy[k] = 1;
    global.einstance[k] = e->id;
    global.enemyhp[k] = 18;
    global.enemymaxhp[k] = 50;
    global.mercymax[k] = 100;
    e->curhp = 40;  // the loss of the last hits, still draining (0.5 a frame)
    e->damaged = 1;
    e->state = 3;
    e->hurttimer = 10;
    r[k] = e;
  }
  for (int f = 0; f < 40; ++f) engine.step();
  const eng::Image& pic = engine.graphics().picture();
  if (const char* out = std::getenv("QM_PICTURE_OUT")) eng::save_png(out, pic, error);
  for (int k = 0; k < 2; ++k) {
    EXPECT_DOUBLE_EQ(r[k]->state, 3) << "still hurt";
    EXPECT_NEAR(r[k]->curmercy, 40, 1) << "a weak enemy's mercy counts up: he can be spared";
    const int cx = static_cast<int>(2 * xs[k]);
    // The HP bar: green over the white of the draining loss, over him.
    EXPECT_GT(testing_support::count_near(pic, cx - 20, 2 * 98, cx + 20, 2 * 110, 34, 140, 80, 40), 10);
    EXPECT_GT(testing_support::count_near(pic, cx - 20, 2 * 98, cx + 20, 2 * 110, 255, 255, 255, 10), 4);
    // The aqua mercy number left of his middle, the percent sign right of it.
    EXPECT_GT(testing_support::count_near(pic, cx - 24, 2 * 90, cx + 8, 2 * 104, 0, 255, 255, 10), 6);
  }
  // The body below the bar: the two facings are mirror images about x.
  const auto left = extent(pic, 2 * 120 - 32, 2 * 120 + 32, 2 * 120, 2 * 140 - 1);
  const auto right = extent(pic, 2 * 200 - 32, 2 * 200 + 32, 2 * 120, 2 * 140 - 1);
  EXPECT_NEAR(2 * 120 - left.first, right.second - 2 * 200, 2);
  EXPECT_NEAR(left.second - 2 * 120, 2 * 200 - right.first, 2);
}

}  // namespace
