// Act II: the faint's interlude, Kofcy taking Melphis in the forest, and the
// rules of room_hills34 and room_forest11, on the real game.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/save.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/draw.h"
#include "battle/obj_wevr_enemy.h"
#include "overworld/actor.h"
#include "overworld/examine.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "story/obj_faintcutscene.h"
#include "story/obj_kofcy_cutscene1.h"
#include "tests/story/act2_fixture.h"

namespace {

using act2_test::count;
using act2_test::Party;
using act2_test::party;
using act2_test::prepare_party;
using act2_test::temp_save_plot;
using story_test::Game;

template <class T>
T* first(Game& run) {
  return run.engine->first<T>();
}

// Pages through whatever box is open, as fast as the writer allows.
void page(Game& run) {
  run.tap(SDLK_x);
  run.tap(SDLK_z);
}

// ---------------------------------------------------------------- the faint

void murderer_after_the_walk() {
  global.plot = 14;
  global.flag[44] = 1;
}

TEST(Faint, RaisesTheCounterAtOnceThenTypesSevenLinesAndGoesOnToTheHills) {
  Game run("room_faintcutscene", murderer_after_the_walk);
  EXPECT_EQ(global.plot, 15);
  ASSERT_NE(first<obj_faintcutscene>(run), nullptr);
  run.step(179);
  EXPECT_EQ(first<obj_writer>(run), nullptr);
  run.step(2);
  auto* w = first<obj_writer>(run);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->dialoguer, 0);  // no box: the lines follow each other by themselves
  EXPECT_EQ(d_ex(), 0);
  double last_msg = 0;
  ASSERT_TRUE(run.step_until([&] {
    if (auto* now = first<obj_writer>(run)) last_msg = now->msgno;
    return first<obj_writer>(run) == nullptr;
  }, 4000));
  EXPECT_EQ(last_msg, 6);
  ASSERT_TRUE(run.step_until([&] { return run.engine->room_name() == "room_hills34"; }, 600));
  EXPECT_EQ(global.plot, 15);
}

TEST(Faint, TheBlurredCopiesLieOnTheTypedLetters) {
  Game run("room_faintcutscene", murderer_after_the_walk);
  auto* scene = first<obj_faintcutscene>(run);
  ASSERT_NE(scene, nullptr);
  // Check while the lines type, the first line and a later one with a line break.
  int checked = 0;
  double previous_msg = -1;
  ASSERT_TRUE(run.step_until([&] {
    auto* w = first<obj_writer>(run);
    // The frame in which a line gives way to the next drew the old one.
    const bool same_line = w && w->msgno == previous_msg;
    previous_msg = w ? w->msgno : -1;
    if (!w || !same_line || w->letters.size() < 12) return false;
    const double dx = std::cos(scene->blur_angle) * scene->blur_radius;
    const double dy = std::sin(scene->blur_angle) * scene->blur_radius;
    const auto copy = faint_copy(*w, dx, dy);
    // The writer draws after the scene in the same frame, one letter on at most.
    EXPECT_GE(w->letters.size(), copy.size());
    EXPECT_LE(w->letters.size(), copy.size() + 1);
    for (size_t i = 0; i < copy.size() && i < w->letters.size(); ++i) {
      EXPECT_EQ(copy[i].c, w->letters[i].c) << i;
      EXPECT_NEAR(copy[i].x - dx, w->letters[i].x, 0.01) << "msg " << w->msgno << " letter " << i;
      EXPECT_NEAR(copy[i].y - dy, w->letters[i].y, 0.01) << "msg " << w->msgno << " letter " << i;
    }
    ++checked;
    return w->msgno >= 2 && checked > 40;
  }, 4000));
  // The copies start at the writer's own line start: the scene's x + 50.
  auto* w = first<obj_writer>(run);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->writingx, scene->x + 50);
  EXPECT_EQ(w->writingx, run.engine->view.x + 29);
}

// ---------------------------------------------------------------- the taking

TEST(KofcyTakesMelphis, MelphisLeavesAndAveryStaysIfHeCame) {
  const struct {
    double c1, c2;
    double after1;
    size_t followers;
  } cases[] = {
      {2, 4, 2, 1},  // Avery and Melphis: Avery walks on as slot 1
      {4, 0, 0, 0},  // Melphis alone: the leader alone
      {4, 2, 2, 1},  // Melphis first, Avery second
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.c1) + " " + std::to_string(c.c2));
    party = {16, c.c1, c.c2};
    Game run("room_forest3", prepare_party);
    auto* scene = first<obj_kofcy_cutscene1>(run);
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(global.interact, 1);
    bool carried = false;
    ASSERT_TRUE(run.step_until([&] {
      if (auto* s = first<obj_kofcy_cutscene1>(run))
        carried = carried || s->sprite_index == eng::sprite_find("spr_kofcy_flying_melphis");
      page(run);
      return first<obj_kofcy_cutscene1>(run) == nullptr;
    }, 3000));
    EXPECT_TRUE(carried);
    EXPECT_EQ(global.plot, 17);
    EXPECT_EQ(global.interact, 0);
    EXPECT_EQ(global.char_[1], c.after1);
    EXPECT_EQ(global.char_[2], 0);
    EXPECT_EQ(count<obj_caterpillarchar>(run), c.followers);
    EXPECT_EQ(count<obj_marker>(run), 0u);
    if (c.followers == 1) {
      auto* f = first<obj_caterpillarchar>(run);
      EXPECT_EQ(f->myself, 1);
      EXPECT_EQ(f->char_, "Avery");
      EXPECT_TRUE(f->visible);
      EXPECT_EQ(global.cinstance[1], f->id);
    }
    // The leader walks on.
    run.hold(SDLK_RIGHT);
    const double x0 = first<obj_mainchar>(run)->x;
    run.step(30);
    run.release(SDLK_RIGHT);
    EXPECT_GT(first<obj_mainchar>(run)->x, x0 + 30);
  }
}

TEST(KofcyTakesMelphis, TheSpidersHangWhileHeTalksThenDropAndWalkingOnStartsTheirBattle) {
  party = {16, 2, 4};
  Game run("room_forest3", prepare_party);
  run.step(1);
  // The room's spawner makes two; where it does not yet, the test hangs two up.
  const bool spawned = count<obj_wevr_enemy>(run) > 0;
  if (!spawned)
    for (double x : {260, 290}) run.engine->create<obj_wevr_enemy>(x, 118);
  run.step(2);
  const auto spiders = run.engine->all(eng::kind_of<obj_wevr_enemy>());
  ASSERT_EQ(spiders.size(), 2u);
  run.step(100);
  for (eng::Instance* s : spiders) {
    EXPECT_EQ(static_cast<obj_wevr_enemy*>(s)->cutscene, 1);
    EXPECT_EQ(s->y, -50);
  }
  ASSERT_TRUE(run.step_until([&] {
    page(run);
    return first<obj_kofcy_cutscene1>(run) == nullptr;
  }, 3000));
  for (eng::Instance* s : run.engine->all(eng::kind_of<obj_wevr_enemy>())) {
    const auto* w = static_cast<obj_wevr_enemy*>(s);
    EXPECT_EQ(w->cutscene, 0);
    EXPECT_EQ(w->web, 0);
    EXPECT_EQ(w->grounded, 1);
  }
  EXPECT_EQ(global.battle, 0);
  if (!spawned) return;
  // They landed behind him (the spawner stands left of the scene): walking back to them starts it.
  run.hold(SDLK_LEFT);
  EXPECT_TRUE(run.step_until([] { return global.battle == 1; }, 600));
}

// The taking goes on however the spiders come down: landed while Kofcy is
// still in view, or none in the room at all.
TEST(KofcyTakesMelphis, GoesOnWhenTheSpidersLandEarlyOrThereAreNone) {
  for (const bool none : {false, true}) {
    SCOPED_TRACE(none ? "no spider" : "landed early");
    party = {16, 2, 4};
    Game run("room_forest3", prepare_party);
    run.step(1);
    if (count<obj_wevr_enemy>(run) == 0)
      for (double x : {260, 290}) run.engine->create<obj_wevr_enemy>(x, 118);
    if (none)
      for (eng::Instance* s : run.engine->all(eng::kind_of<obj_wevr_enemy>())) run.engine->destroy(*s);
    bool dropped = false, landed_in_view = false;
    ASSERT_TRUE(run.step_until([&] {
      auto* scene = first<obj_kofcy_cutscene1>(run);
      if (!scene) return true;
      if (scene->con == 2 && !none && !dropped) {
        for (eng::Instance* s : run.engine->all(eng::kind_of<obj_wevr_enemy>())) s->y = 180;
        dropped = true;
      }
      if (scene->con == 3 && !scr_offscreen(scene->x, scene->y, 70)) landed_in_view = true;
      page(run);
      return false;
    }, 3000));
    if (!none) EXPECT_TRUE(landed_in_view);
    EXPECT_EQ(global.plot, 17);
    EXPECT_EQ(global.interact, 0);
  }
}

TEST(KofcyTakesMelphis, TheGuardsLeaveTheControlsAlone) {
  const Party cases[] = {
      {17, 2, 4},        // already taken
      {16, 2, 4, 0, 1},  // the murderer route
      {16, 4, 0, 2},     // distrust
      {16, 2, 0},        // without Melphis nobody is taken
      {0, 0, 0},         // a new game's state
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.plot) + " " + std::to_string(c.c1) + std::to_string(c.c2));
    party = c;
    Game run("room_forest3", prepare_party);
    EXPECT_EQ(first<obj_kofcy_cutscene1>(run), nullptr);
    run.step(5);
    EXPECT_EQ(global.interact, 0);
    EXPECT_EQ(global.plot, c.plot);
  }
}

TEST(KofcyTakesMelphis, MelphisReachesKofcyWhenTheTalkIsPagedThroughEarly) {
  party = {16, 2, 4};
  Game run("room_forest3", prepare_party);
  // Page as fast as possible from the first message to the last.
  ASSERT_TRUE(run.step_until([&] {
    if (d_ex() != 0) {
      auto* w = first<obj_writer>(run);
      if (w) w->pos = w->length + 1;
      page(run);
    }
    return first<obj_kofcy_cutscene1>(run) == nullptr;
  }, 3000));
  EXPECT_EQ(global.plot, 17);
  EXPECT_EQ(global.char_[2], 0);
}

// ---------------------------------------------------------------- room_hills34

TEST(Hills34, MelphisShowsTheCityOnceAndTheSavePointComesBack) {
  const Party cases[] = {
      {15, 2, 4},        // with Avery: five lines
      {15, 4, 0},        // Melphis alone: two lines
      {15, 2, 4, 0, 1},  // the murderer, found here after the faint
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.c1) + std::to_string(c.c2) + " kills " + std::to_string(c.kills));
    party = c;
    Game run("room_hills34", prepare_party);
    run.step(2);
    EXPECT_EQ(count<obj_savepoint>(run), 0u);  // away while the scene plays
    run.hold(SDLK_RIGHT);
    bool held = false;
    ASSERT_TRUE(run.step_until([&] {
      held = held || global.interact == 1;
      if (d_ex() != 0) {
        run.release(SDLK_RIGHT);
        page(run);
      }
      return global.plot == 16 && global.interact == 0;
    }, 3000));
    run.release(SDLK_RIGHT);
    EXPECT_TRUE(held);
    EXPECT_EQ(temp_save_plot(run), 16);
    ASSERT_EQ(count<obj_savepoint>(run), 1u);
    EXPECT_EQ(first<obj_savepoint>(run)->x, 600);
    EXPECT_EQ(count<obj_marker>(run), 0u);
    EXPECT_TRUE(first<obj_mainchar>(run)->visible);
    for (eng::Instance* f : run.engine->all(eng::kind_of<obj_caterpillarchar>())) EXPECT_TRUE(f->visible);
    // Once only: walking on past the trigger plays nothing.
    run.hold(SDLK_LEFT);
    run.step(20);
    run.release(SDLK_LEFT);
    run.hold(SDLK_RIGHT);
    run.step(40);
    EXPECT_EQ(global.interact, 0);
    EXPECT_EQ(global.plot, 16);
  }
}

TEST(Hills34, NothingWithoutMelphisOrOnceItPlayed) {
  for (const Party& c : {Party{15, 2, 0}, Party{16, 2, 4}}) {
    party = c;
    Game run("room_hills34", prepare_party);
    run.hold(SDLK_RIGHT);
    run.step(200);
    EXPECT_EQ(global.interact, 0);
    EXPECT_EQ(global.plot, c.plot);
    EXPECT_EQ(count<obj_savepoint>(run), 1u);
  }
}

// ---------------------------------------------------------------- the hint

struct Hint {
  double lvl, given, c1, c2;
  bool plays;
};
Hint hint;
void prepare_hint() {
  global.plot = 17;
  global.lvl = hint.lvl;
  global.flag[25] = hint.given;
  global.char_[1] = hint.c1;
  global.char_[2] = hint.c2;
}

TEST(SkillHint, OnlyAtLevelTwoAndOnlyOnce) {
  const Hint cases[] = {
      {2, 0, 2, 4, true},   // Avery's idea, Melphis walks in and out
      {2, 0, 4, 0, true},   // Melphis's explanation alone
      {1, 0, 2, 4, false},  // too early
      {3, 0, 2, 4, false},
      {2, 1, 2, 4, false},  // given, or a skill chosen already
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.lvl) + " " + std::to_string(c.given) + " " + std::to_string(c.c1));
    hint = c;
    Game run("room_forest11", prepare_hint);
    run.hold(SDLK_RIGHT);
    bool opened = false, marker = false;
    run.step_until([&] {
      if (d_ex() != 0) {
        opened = true;
        run.release(SDLK_RIGHT);
        marker = marker || count<obj_marker>(run) > 0;
        page(run);
      }
      return opened && d_ex() == 0 && global.interact == 0;
    }, 700);
    EXPECT_EQ(opened, c.plays);
    EXPECT_EQ(marker, c.plays && c.c1 == 2);
    EXPECT_EQ(global.interact, 0);
    if (c.plays) {
      EXPECT_EQ(global.flag[25], 1);
      EXPECT_EQ(global.msc, 52);
    }
  }
}

}  // namespace
