// Wevr in battle as a player sees her, with the game's own pictures: her
// attack marks 50 px over her (up after an ACT raised it, down after
// Charisma), with her HP bar and mercy number.
#include <cstdlib>

#include "battle/obj_wevr_enemy.h"
#include "core/global.h"
#include "engine/gfx/draw.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "engine/runtime/engine.h"
#include "overworld/actor.h"
#include "tests/support/golden.h"

namespace {

// Pixels of the picture in a box (picture pixels) that are not the room's black.
int drawn(const eng::Image& pic, int x1, int y1, int x2, int y2) {
  int n = 0;
  for (int y = y1; y <= y2; ++y)
    for (int x = x1; x <= x2; ++x) n += (pic.at(x, y) & 0xFFFFFF) != 0;
  return n;
}

TEST(WevrPicture, HerMarksFiftyPixelsUp) {
  eng::Engine engine;
  std::string error;
  ASSERT_TRUE(testing_support::use_game_pictures(engine, error)) << error;
  scr_initgame();
  global.border_enabled = 1;
  global.hpfont = eng::font_add_sprite(279, "0123456789+-", false, 2);
  for (int k = 0; k < 40; ++k) engine.create<obj_tile>(-200 + 20 * k, 200)->sprite_index = 600;
  const double xs[2] = {110, 210}, marks[2] = {2, 1};
  for (int k = 0; k < 2; ++k) {
    auto* w = engine.create<obj_wevr_enemy>(xs[k], 172);
    w->web = 0;  // on the ground
    w->myself = k;
    global.enemy[k] = 1;
    global.einstance[k] = w->id;
    global.enemyhp[k] = 70;
    global.enemymaxhp[k] = 100;
    global.mercymod[k] = 25;
    global.mercymax[k] = 100;
    w->curhp = 70;
    w->damaged = w->talked = 1;
    w->at = marks[k];
  }
  global.battle = 1;
  for (int f = 0; f < 30; ++f) engine.step();
  const eng::Image& pic = engine.graphics().picture();
  if (const char* out = std::getenv("QM_PICTURE_OUT")) eng::save_png(out, pic, error);
  for (int k = 0; k < 2; ++k) {
    const int x = static_cast<int>(2 * xs[k]), y = 2 * (172 - 50);
    EXPECT_GT(drawn(pic, x - 20, y, x + 30, y + 30), 40) << "the mark over spider " << k;
    EXPECT_EQ(drawn(pic, x - 20, 2 * (172 - 30), x + 30, 2 * (172 - 30) + 8), 0)
        << "nothing where other enemies' marks go, below hers and above her bar";
  }
}

}  // namespace
