// Kofcy's arrival in room_hills33 on the real game: the trigger, the
// descent, the boss battle (played on with nobody acting until he flies off),
// the regrouping, Avery's angry walk and the end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <functional>
#include <vector>

#include "battle/battle.h"
#include "battle/obj_battlecontroller.h"
#include "battle/obj_kofcy_boss.h"
#include "core/global.h"
#include "core/save.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "engine/audio/audio.h"
#include "overworld/actor.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/scenery.h"
#include "story/obj_kofcy_firstmeeting.h"
#include "tests/story/act2_fixture.h"

namespace {

using story_test::Game;

using act2_test::count;
using act2_test::temp_save_plot;
using Start = act2_test::Party;
Start& start = act2_test::party;
void (*const prepare)() = act2_test::prepare_party;
obj_kofcy_firstmeeting* scene(Game& run) { return run.engine->first<obj_kofcy_firstmeeting>(); }

// What a run saw.
struct Seen {
  std::vector<double> sets;  // message sets opened, in order
  std::vector<double> states;
  bool story = false;        // the light-power story existed
  bool shaker = false;
  double min_pitch = 1;
  int frames = 0, battle_frames = 0;
};

// Walks right into the arrival and plays it to its end: every box paged as
// fast as the writer allows, the boss battle played on to his departure.
// `each` runs every frame with the scene (if any).
Seen play(Game& run, const std::function<void(obj_kofcy_firstmeeting&)>& each = {}) {
  Seen seen;
  const int tiles = static_cast<int>(count<obj_tile>(run));
  bool paging = false;
  run.hold(SDLK_RIGHT);
  run.step_until([&] {
    ++seen.frames;
    auto* s = scene(run);
    if (!s) return true;
    if (s->con >= 1) run.release(SDLK_RIGHT);
    if (seen.states.empty() || seen.states.back() != s->con) seen.states.push_back(s->con);
    if (d_ex() != 0 && (seen.sets.empty() || seen.sets.back() != global.msc)) seen.sets.push_back(global.msc);
    seen.story = seen.story || field::exists("obj_lightpower_story");
    seen.shaker = seen.shaker || count<obj_shaker>(run) > 0;
    if (s->con == 5 && eng::audio().is_playing(22)) seen.min_pitch = std::min(seen.min_pitch, eng::audio().pitch(22));
    if (each) each(*s);
    if (s->con == 10 && battle_controller()) {
      // The boss battle played on: nobody acts, the enemy phases run out,
      // his lines are paged, until he flies off.
      ++seen.battle_frames;
      if (paging) {
        run.release(SDLK_SPACE);
        run.release(SDLK_z);
        paging = false;
      } else if (global.mnfight == 2 && global.turntimer >= global.turntimer_max) {
        run.hold(SDLK_SPACE);
        paging = true;
      } else if (global.mnfight == 0 && global.myfight == 0) {
        scr_endturn();
      } else if (run.engine->first<obj_writer>() && seen.battle_frames % 15 == 0) {
        run.hold(SDLK_z);
        paging = true;
      }
      return false;
    }
    // One frame a call: a confirm pressed every other frame, each message
    // typed out at once; the story skipped with two presses of Escape.
    if (paging) {
      run.release(SDLK_z);
      run.release(SDLK_ESCAPE);
      run.release(SDLK_SPACE);
      paging = false;
    } else if (field::exists("obj_lightpower_story")) {
      run.hold(SDLK_ESCAPE);
      paging = true;
    } else if (d_ex() != 0) {
      if (auto* w = run.engine->first<obj_writer>()) w->pos = w->length + 1;
      run.hold(SDLK_z);
      paging = true;
    }
    return false;
  }, 20000);
  run.release(SDLK_RIGHT);
  EXPECT_EQ(static_cast<int>(count<obj_tile>(run)), tiles) << "the walls stay";
  return seen;
}

void expect_party_restored(Game& run, size_t followers) {
  EXPECT_EQ(global.interact, 0);
  EXPECT_EQ(count<obj_marker>(run), 0u);
  auto* l = run.engine->first<obj_mainchar>();
  ASSERT_NE(l, nullptr);
  EXPECT_TRUE(l->visible);
  EXPECT_EQ(l->cutscene, 0);
  EXPECT_EQ(count<obj_caterpillarchar>(run), followers);
  for (eng::Instance* f : run.engine->all(eng::kind_of<obj_caterpillarchar>())) EXPECT_TRUE(f->visible);
}

TEST(KofcyArrival, WithAveryAndMelphisTheStoryAndTheStompFollowTheBattle) {
  start = {};
  Game run("room_hills33", prepare);
  const double spares = global.flag[41];
  const Seen seen = play(run);
  EXPECT_GT(seen.battle_frames, 300);
  EXPECT_EQ(global.flag[41], spares + 1) << "he flew off: a spare";
  EXPECT_EQ(scene(run), nullptr);
  EXPECT_EQ(global.plot, 15);
  EXPECT_EQ(seen.sets, (std::vector<double>{0, 48, 49, 50, 51})) << "0: the first line without a set";
  for (double st : {4.0, 5.0, 10.0, 14.0, 15.0, 16.0, 17.0, 18.0, 19.0})
    EXPECT_NE(std::find(seen.states.begin(), seen.states.end(), st), seen.states.end()) << "state " << st;
  EXPECT_TRUE(seen.shaker);
  EXPECT_TRUE(seen.story);  // skipped, as a player may
  EXPECT_EQ(global.border_alpha, 1);
  EXPECT_EQ(global.char_[1], 2);
  EXPECT_EQ(global.char_[2], 4);
  expect_party_restored(run, 2);
  EXPECT_EQ(temp_save_plot(run), 15);
}

TEST(KofcyArrival, WithMelphisAloneNoStoryAndStraightToTheWalkBack) {
  start = {14, 4, 0};
  Game run("room_hills33", prepare);
  const Seen seen = play(run);
  EXPECT_EQ(global.plot, 15);
  EXPECT_FALSE(seen.story);
  EXPECT_EQ(seen.sets, (std::vector<double>{0, 48, 49, 50}));
  EXPECT_EQ(std::find(seen.states.begin(), seen.states.end(), 13.0), seen.states.end());
  EXPECT_NE(std::find(seen.states.begin(), seen.states.end(), 19.0), seen.states.end());
  expect_party_restored(run, 1);
}

TEST(KofcyArrival, WithoutMelphisTheControlsComeBackAtTheTrigger) {
  for (const Start& s : {Start{14, 2, 0}, Start{14, 0, 0}}) {
    start = s;
    Game run("room_hills33", prepare);
    ASSERT_NE(scene(run), nullptr);
    const size_t tiles = count<obj_tile>(run);
    run.hold(SDLK_RIGHT);
    ASSERT_TRUE(run.step_until([&] { return run.engine->first<obj_mainchar>()->x >= 440; }, 600));
    run.step(3);
    EXPECT_EQ(scene(run), nullptr);
    EXPECT_EQ(global.interact, 0);
    EXPECT_EQ(count<obj_tile>(run), tiles);
    const double x = run.engine->first<obj_mainchar>()->x;
    run.step(10);
    EXPECT_GT(run.engine->first<obj_mainchar>()->x, x + 10);
    EXPECT_EQ(global.plot, 14);
  }
}

TEST(KofcyArrival, FromFifteenOnItIsGoneAndNoWallStands) {
  for (double plot : {15.0, 16.0}) {
    start = {plot};
    Game run("room_hills33", prepare);
    EXPECT_EQ(scene(run), nullptr);
    const size_t tiles = count<obj_tile>(run);
    run.hold(SDLK_RIGHT);
    run.step(200);
    EXPECT_EQ(count<obj_tile>(run), tiles);
    EXPECT_EQ(global.interact, 0);
  }
}

// Melphis's place beside the leader is reached from the right as well.
TEST(KofcyArrival, MelphisComesBackToHisPlaceFromTheRight) {
  start = {14, 4, 0};
  Game run("room_hills33", prepare);
  bool moved = false;
  const Seen seen = play(run, [&](obj_kofcy_firstmeeting& s) {
    if (s.con == 12 && !moved) {
      auto* m = run.engine->find<obj_marker>(s.m);
      auto* b = run.engine->find<obj_marker>(s.b);
      ASSERT_TRUE(m && b);
      m->x = b->x + 120;
      moved = true;
    }
  });
  EXPECT_TRUE(moved);
  EXPECT_EQ(global.plot, 15);
}

// After the battle the companions' actors are made on their followers even
// when one never lands (a follower the battle left in the air).
TEST(KofcyArrival, AFollowerThatNeverLandsDoesNotHoldTheScene) {
  start = {14, 4, 0};
  Game run("room_hills33", prepare);
  const Seen seen = play(run, [&](obj_kofcy_firstmeeting& s) {
    if (s.con == 10 || s.con == 11)
      if (auto* f = run.engine->find<obj_caterpillarchar>(global.cinstance[1])) {
        f->y = 40;  // held up in the air each frame
        f->velY = 0;
      }
  });
  EXPECT_NE(std::find(seen.states.begin(), seen.states.end(), 12.0), seen.states.end());
  EXPECT_EQ(global.plot, 15);
  EXPECT_EQ(global.interact, 0);
}

// Avery's angry walk: 0.35 px a moving frame at text speed 1, 1.05 at 3; he
// walks on after the set was paged through (play pages at once).
TEST(KofcyArrival, AverysAngryWalkGoesByTheTextSpeed) {
  struct Case {
    double speed, step;
  };
  int frames[2] = {0, 0};
  int i = 0;
  for (const Case c : {Case{1, 0.35}, Case{3, 1.05}}) {
    SCOPED_TRACE(c.speed);
    start = {14, 2, 4, 0, 0, c.speed};
    Game run("room_hills33", prepare);
    double last = -1, largest = 0;
    int walking = 0;
    bool after_the_box = false;
    play(run, [&](obj_kofcy_firstmeeting& s) {
      auto* a = run.engine->find<obj_marker>(s.a);
      if (s.con == 15 && a) {
        if (last >= 0) largest = std::max(largest, a->x - last);
        if (last >= 0 && a->x > last && d_ex() == 0) after_the_box = true;
        last = a->x;
        ++walking;
      }
    });
    EXPECT_NEAR(largest, c.step, 1e-6);
    EXPECT_TRUE(after_the_box);  // the set was paged through before he got there
    EXPECT_EQ(global.plot, 15);
    frames[i++] = walking;
  }
  EXPECT_GT(frames[0], 2 * frames[1]);
}

TEST(KofcyArrival, TheDronesPitchNeverReachesZero) {
  for (double y : {-84.0, 0.0, 70.0, 120.0, 169.0, 170.0, 171.0}) {
    EXPECT_GT(kofcy_drone_pitch(y), 0) << y;
    if (y <= 165) {
      EXPECT_DOUBLE_EQ(kofcy_drone_pitch(y), (170 - y) / 100) << y;
    }
  }
  start = {14, 4, 0};
  Game run("room_hills33", prepare);
  const Seen seen = play(run);
  EXPECT_GT(seen.min_pitch, 0);
  EXPECT_LT(seen.min_pitch, 0.2);  // it did come down
}

// The pan is drawn from the view's top: with the view 30 px down the room
// the captured picture still covers the view exactly when the pan starts.
TEST(KofcyArrival, TheSkyPanIsPlacedFromTheViewsTop) {
  for (double view_y : {0.0, 30.0}) {
    const eng::View v{100, view_y, 320, 240};
    const SkyPanPlace start_at = sky_pan_place(v, 0, 300);
    EXPECT_EQ(start_at.capture_x, 100);
    EXPECT_EQ(start_at.capture_y, view_y);
    EXPECT_EQ(start_at.craft_x, 260);
    EXPECT_EQ(start_at.craft_y, view_y - 300);
    const SkyPanPlace up = sky_pan_place(v, 600, 300);
    EXPECT_EQ(up.capture_y, view_y + 600);  // the room sinks below as the view climbs
    EXPECT_EQ(up.craft_y, view_y + 300);
  }
}

}  // namespace
