// A screen full of bullets as a player sees them, with the game's own
// pictures: 200 regular bullets of the enemies' types (stones, seeds, web
// balls, bombs and their fire) in flight over the forest's ground.
#include <cstdlib>

#include "battle/obj_bulletregular.h"
#include "core/global.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/actor.h"
#include "overworld/field.h"
#include "tests/support/golden.h"

namespace {

TEST(BulletsPicture, TwoHundredInFlight) {
  eng::Engine engine;
  std::string error;
  ASSERT_TRUE(testing_support::use_game_pictures(engine, error)) << error;
  scr_initgame();
  engine.room_width = 320;
  engine.room_height = 240;
  for (int k = 0; k < 16; ++k) engine.create<obj_tile>(20 * k, 220)->sprite_index = field::sprite("spr_ground");
  const double types[] = {0, 7, 4, 5, 6};
  for (int n = 0; n < 200; ++n) {
    const double type = types[n % 5];
    auto& r = engine.random();
    auto* b = engine.create<obj_bulletregular>(r.random_range(12, 308), r.random_range(70, 200));
    b->type = type;
    if (type == 0) {
      b->sprite_index = field::sprite("spr_falter_bullet");
      b->image_speed = 0.16;
    } else if (type == 4) {
      b->sprite_index = field::sprite("spr_web_bullet");
      b->xpoint = b->x;
      b->y -= 60;
    } else if (type == 5) {
      b->t = 1000;
      b->y -= 60;
    } else if (type == 6) {
      b->sprite_index = field::sprite("spr_fire_bullet");
      b->image_speed = 0.2;
      b->motion_set(n * 7.0, 4);
      b->x = 160, b->y = 110;
      b->x += eng::lengthdir_x(n % 60, n * 7.0);
      b->y += eng::lengthdir_y(n % 60, n * 7.0);
    }
  }
  for (int f = 0; f < 8; ++f) engine.step();
  EXPECT_EQ(engine.count(eng::kind_of<obj_bulletregular>()), 200) << "none left the screen or landed yet";
  const eng::Image& pic = engine.graphics().picture();
  if (const char* out = std::getenv("QM_PICTURE_OUT")) eng::save_png(out, pic, error);
  // Each kind's own colours show: the stones' gold, the seeds' green, the
  // web's white, the bombs' fuse red and the fire's orange.
  EXPECT_GT(testing_support::count_near(pic, 0, 0, 639, 439, 230, 200, 80, 25), 200);
  EXPECT_GT(testing_support::count_near(pic, 0, 0, 639, 439, 90, 160, 60, 25), 100);
  EXPECT_GT(testing_support::count_near(pic, 0, 0, 639, 439, 230, 230, 240, 12), 200);
  EXPECT_GT(testing_support::count_near(pic, 0, 0, 639, 439, 255, 80, 40, 30), 50);
  EXPECT_GT(testing_support::count_near(pic, 0, 0, 639, 439, 255, 120, 30, 30), 200);
}

}  // namespace
