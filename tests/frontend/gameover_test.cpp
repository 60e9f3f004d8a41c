// Game over: its timeline in room_gameover, the skip, the song's end, the
// reload of the temporary save, and the way back to the menu without one.
#include <gtest/gtest.h>

#include "core/global.h"
#include "core/party.h"
#include "core/save.h"
#include "engine/audio/audio.h"
#include "engine/gfx/draw.h"
#include "frontend/obj_gameover.h"
#include "overworld/actor.h"
#include "overworld/doors.h"
#include "tests/frontend/screens_fixture.h"

namespace {

using namespace screens_test;

// A game in room_woods3 whose temporary save names room_woods2, falling now.
obj_gameover* fall(Game& g, bool temp_save = true, double leader_y = 100) {
  g.start_in("room_woods3");
  g.step();
  global.filechoice = 2;
  if (temp_save) {
    global.currentroom = g.engine->room_index("room_woods2");
    EXPECT_TRUE(scr_tempsave());
  }
  // leader_y is the leader's height in the view, wherever the room put the view.
  if (auto* leader = g.engine->first(eng::KindRegistry::get().find("obj_mainchar")))
    leader->y = g.engine->view.y + leader_y;
  global.hp = {};
  scr_gameover();
  return g.find<obj_gameover>();
}

TEST(GameOver, Timeline) {
  Game g;
  obj_gameover* go = fall(g);
  ASSERT_NE(go, nullptr);
  scr_gameover();
  EXPECT_EQ(g.engine->count(eng::kind_of<obj_gameover>()), 1);
  EXPECT_EQ(g.run_until_room("room_gameover", 5), 2);
  EXPECT_GE(global.screenshot, 0);
  g.step();  // the markers, and the cover starts
  EXPECT_EQ(go->phase, 1);
  auto* m = g.engine->find<obj_marker>(go->m);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->sprite_index, 82);
  // The cover darkens at 0.005 a frame: opaque after 200 frames.
  const int dark = g.run_until([&] { return go->phase == 2; }, 300);
  EXPECT_NEAR(dark, 200, 2);
  // A key before the song does nothing.
  g.tap(key_confirm);
  EXPECT_EQ(go->skip, 0);
  g.run_until([&] { return m->sprite_index == eng::sprite_find("spr_bon_sitting"); }, 200);
  EXPECT_EQ(go->timer, 90);
  g.run_until([&] { return go->phase == 3; }, 100);
  EXPECT_EQ(go->timer, 120);
  EXPECT_EQ(m->sprite_index, eng::sprite_find("spr_bon_dead"));
  EXPECT_TRUE(eng::audio().is_playing(static_cast<eng::SoundRef>(global.currentsong[1])));
  EXPECT_EQ(g.engine->count(eng::kind_of<obj_fadeout>()), 0);
  // The first press in phase 3 starts the fade-out, even while the picture fades in.
  g.steps(5);
  EXPECT_LT(go->image_alpha, 1);
  g.press(key_shift);
  EXPECT_EQ(go->skip, 1);
  g.steps(40);  // nearly black well before the load
  EXPECT_GT(go->skip_cover_alpha(), 0.95);
  const int out = g.run_until_room("room_woods2", 400);
  EXPECT_NEAR(40 + out, 160, 3);  // the first cover reaches 0.8
  EXPECT_EQ(global.filechoice, 2);  // the slot from before, not 9
  EXPECT_GE(global.hp[1], 1);
  EXPECT_EQ(g.engine->count(eng::kind_of<obj_gameover>()), 0);
  EXPECT_NE(g.find<obj_persistentfadein>(), nullptr);
}

TEST(GameOver, PictureSide) {
  for (double y : {130.0, 131.0}) {
    Game g;
    obj_gameover* go = fall(g, true, y);
    g.steps(3);
    EXPECT_EQ(go->side, y > 130 ? 0 : 1);
  }
}

TEST(GameOver, TheSongsEndStartsTheFadeOut) {
  Game g;
  obj_gameover* go = fall(g);
  g.run_until([&] { return go->phase == 3; }, 500);
  const double song = global.currentsong[1];
  const int ended = g.run_until([&] { return go->skip == 1; }, 3000);
  EXPECT_GT(ended, 100);
  EXPECT_FALSE(eng::audio().is_playing(static_cast<eng::SoundRef>(song)));
  EXPECT_GT(g.run_until_room("room_woods2", 400), 0);
}

TEST(GameOver, NoUsableTemporarySaveGoesBackToTheMenu) {
  for (bool damaged : {false, true}) {
    Game g;
    obj_gameover* go = fall(g, damaged);
    if (damaged) g.dir.write(save_file_name(temp_slot), "1\n2\n");
    g.run_until([&] { return go->phase == 3; }, 500);
    global.battle = 1;  // the lost battle's state
    g.press(key_confirm);
    EXPECT_GT(g.run_until_room("room_menu", 400), 0);
    EXPECT_EQ(g.engine->count(eng::kind_of<obj_gameover>()), 0);
    // Through a restart: a new game from the menu starts on a new game's state.
    EXPECT_EQ(global.battle, 0);
    EXPECT_EQ(global.hp[1], global.max_hp[1]);
  }
}

}  // namespace
