// The popups and banners that the party rules make, run frame by frame.
#include <gtest/gtest.h>

#include "tests/support/golden.h"

#include <cstdlib>

#include "battle/obj_battle_msg.h"
#include "battle/obj_dmgwriter.h"
#include "core/global.h"
#include "engine/gfx/draw.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "engine/runtime/engine.h"
#include "tests/support/temp_dir.h"

namespace {

// The popup is gone before the test ends, so the loop looks it up by id in every frame instead of
// using the created pointer. The limit of 100 keeps a popup that stays from hanging the test.
TEST(PartyPopups, PopupBouncesOnItsFloorUnfoldsAndFades) {
  eng::Engine engine;
  auto* p = engine.create<obj_dmgwriter>(50, 100);
  const eng::InstanceId id = p->id;
  // y grows downwards, so the lowest point on the screen is the largest y. Both values start at
  // the creation height of 100, the floor the popup must not pass.
  double lowest = 100, highest = 100;
  int frames = 0;
  while (engine.find(id) && frames < 100) {
    engine.step();
    ++frames;
    if (auto* q = engine.find<obj_dmgwriter>(id)) {
      lowest = std::max(lowest, double(q->y));
      highest = std::min(highest, double(q->y));
      // The unfolding is over by frame 10, and frame 30 still has full opacity. A loss of 0.1 a
      // frame from frame 31 on reaches 0 at frame 40, which fits the expected lifetime of 40 to
      // 42.
      if (frames == 10) {
        EXPECT_DOUBLE_EQ(q->image_yscale, 1);
      } else if (frames == 30) {
        EXPECT_DOUBLE_EQ(q->image_alpha, 1);
        EXPECT_NEAR(q->hspeed, 0, 1e-9);
      } else if (frames == 31) {
        EXPECT_NEAR(q->image_alpha, 0.9, 1e-9);
      }
    }
  }
  EXPECT_EQ(lowest, 100);  // never below the floor line
  EXPECT_LT(highest, 90);  // it jumped
  EXPECT_GE(frames, 40);
  EXPECT_LE(frames, 42);
}

TEST(PartyPopups, PopupTypesShow) {
  eng::Engine engine;
  auto* p = engine.create<obj_dmgwriter>(0, 0);
  struct Case {
    double type;
    eng::Value dmg;
    std::string text;
    int frame;
  } cases[] = {{-1, 18.0, "18", -1}, {0, std::string("A"), "A", -1},
               {3, 5.0, "5", -1},    {4, 3.0, "", 0},
               {5, 0.0, "", 1},      {6, 25.0, "+25%", -1},
               {7, 0.0, "", 2},      {8, 0.0, "", 3},
               {9, 40.0, "0", -1},   {10, 30.0, "30", -1}};
  // look() answers from the current type and dmg with no step between, so one object serves all
  // rows. The rows with a label frame have empty text, the others have -1, and type 9 shows 0
  // although dmg is 40.
  for (const Case& c : cases) {
    p->type = c.type;
    p->dmg = c.dmg;
    EXPECT_EQ(p->look().text, c.text) << c.type;
    EXPECT_EQ(p->look().label_frame, c.frame) << c.type;
  }
}

TEST(PartyPopups, BannerShowsItsTextAndLeavesAfter250Frames) {
  scr_initgame();
  // A table of one entry makes the expected text independent of the shipped one: ~1 takes the name
  // of character char_skill and ~2 takes skill_name.
  global.lang_map = {{"misc_skillget", "~1 learned ~2!"}};
  global.charname[1] = "Bo";
  eng::Engine engine;
  auto* b = engine.create<obj_battle_msg>(0, 0);
  const eng::InstanceId id = b->id;
  b->n = 2;
  b->char_skill = 1;
  b->skill_name = "Grim Grin";
  EXPECT_EQ(b->current_text(), "Bo learned Grim Grin!");
  for (int f = 0; f < 249; ++f) engine.step();
  EXPECT_TRUE(engine.exists(id));
  engine.step();
  EXPECT_FALSE(engine.exists(id));
  global.lang_map.clear();
}

TEST(PartyPopups, WarningTurnsToItsSecondLineInTheMinibossRoom) {
  testing_support::TempDir dir;
  // An empty list of layers is enough, because the test needs the room entered, not its contents.
  dir.write("room_hills20B_miniboss.tmj", R"({"layers": []})");
  eng::Engine engine;
  engine.set_room_order({"room_hills20B_miniboss"}, dir.path().string());
  ASSERT_TRUE(engine.enter_room(0));
  auto* b = engine.create<obj_battle_msg>(0, 0);
  for (int f = 0; f < 124; ++f) engine.step();
  EXPECT_EQ(b->n, 0);
  engine.step();
  EXPECT_EQ(b->n, 1);
}

}  // namespace

namespace {

TEST(PartyPopups, PopupsAndBannersAsAPlayerSeesThem) {
  eng::Engine engine;
  std::string error;
  ASSERT_TRUE(testing_support::use_game_pictures(engine, error)) << error;
  scr_initgame();
  global.lang = "en";
  global.lang_map = {{"misc_skillget", "~1 learned ~2!"}};
  global.charname[1] = "Bo";
  global.damagefont = eng::font_add_sprite(276, "0123456789+-%GA!", true, 0);

  auto popup = [&](double x, double type, eng::Value dmg) {
    auto* p = engine.create<obj_dmgwriter>(x, 200);
    p->type = type;
    p->dmg = dmg;
  };
  popup(40, -1, 18.0);
  popup(100, 4, 0.0);
  popup(160, 8, 0.0);
  popup(220, 6, 25.0);
  popup(280, 10, 30.0);
  for (double yy2 : {0.0, 14.0}) {
    auto* b = engine.create<obj_battle_msg>(0, 0);
    b->n = 2;
    b->char_skill = 1;
    b->skill_name = yy2 == 0 ? "Grim Grin" : "Support";
    b->yy2 = yy2;
  }
  // After 14 frames the popups are unfolded (done by frame 10) and have not begun to fade (frame
  // 31).
  for (int f = 0; f < 14; ++f) engine.step();
  const eng::Image& pic = engine.graphics().picture();
  // Setting QM_PICTURE_OUT to a path saves the picture there for a look by eye; the checks below
  // do not need it.
  if (const char* out = std::getenv("QM_PICTURE_OUT")) eng::save_png(out, pic, error);

  // The picture is the view at twice its size.
  EXPECT_GT(testing_support::count_near(pic, 80, 340, 140, 420, 255, 0, 0, 40), 20);     // the red number
  // The bounds follow from the popup's place: x 280 and floor 200 in the view lie at 560 and 400
  // in the picture.
  EXPECT_GT(testing_support::count_near(pic, 540, 340, 620, 420, 34, 177, 76, 40), 20);  // the green number
  EXPECT_GT(testing_support::count_near(pic, 440, 340, 520, 420, 0, 255, 255, 40), 20);  // the mercy text
  EXPECT_GT(testing_support::count_near(pic, 60, 76, 580, 108, 72, 71, 125, 40), 200);   // the first window's colour
  EXPECT_GT(testing_support::count_near(pic, 60, 132, 580, 164, 72, 71, 125, 40), 200);  // the second, 28 lower
  EXPECT_GT(testing_support::count_near(pic, 40, 80, 400, 100, 255, 255, 255, 40), 30);  // its white text
}

}  // namespace
