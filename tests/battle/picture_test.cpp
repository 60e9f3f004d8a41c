// The battle as a player sees it, with the game's own sprites: the mana bar
// slid in at the top right with its MP fill and the enemy phase's timer.
#include <cstdlib>

#include "battle/effects.h"
#include "engine/gfx/draw.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/golden.h"

namespace {

TEST(BattlePicture, ManaBarAndSpark) {
  eng::Engine engine;
  std::string error;
  ASSERT_TRUE(testing_support::use_game_pictures(engine, error)) << error;
  scr_initgame();
  global.border_enabled = 1;
  global.mana = 25;
  for (int k = 0; k < 40; ++k) engine.create<obj_tile>(-200 + 20 * k, 200)->sprite_index = 900;
  auto* leader = engine.create<obj_mainchar>(160, 152);
  engine.create<obj_ovcontroller>(0, 0);
  auto* e = engine.create<obj_enemy_parent>(220, 164);
  e->sprite_index = 170;
  global.enemy[0] = 1;
  global.einstance[0] = e->id;
  engine.step();
  scr_battle_start(0, 0);
  for (int f = 0; f < 40; ++f) engine.step();
  engine.create<obj_battackeffect>(leader->x + 30, leader->y + 20);
  engine.step();
  engine.step();
  const eng::Image& pic = engine.graphics().picture();
  if (const char* out = std::getenv("QM_PICTURE_OUT")) eng::save_png(out, pic, error);
  // The MP fill (halfway between purple and magenta) lies left of the bar's right end, 31 px down.
  EXPECT_GT(testing_support::count_near(pic, 2 * (320 - 94), 2 * 34, 2 * 320, 2 * 44, 191, 0, 191), 40);
}

}  // namespace
