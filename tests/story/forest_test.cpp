// The forest's scenes on the real game: the firecracker in room_forest23a,
// the fall through room_forest23b into room_forest12 without Avery, the
// return in room_forest23b that brings him back, and the road's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "battle/obj_dmgwriter.h"
#include "core/audio_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "engine/runtime/utf8.h"
#include "overworld/actor.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "story/flags.h"
#include "story/obj_firecracker_cutscene.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Game;

// Steps until `done`, confirming every box that is open along the way.
template <class F>
bool confirm_until(Game& run, F&& done, int limit) {
  for (int n = 0; n < limit; ++n) {
    if (done()) return true;
    if (n % 6 == 0 && global.interact == 1) run.tap(SDLK_z);
    else run.step();
  }
  return done();
}

int followers(Game& run) { return run.engine->count(eng::kind_of<obj_caterpillarchar>()); }

void with_avery() {
  global.plot = 18;
  global.char_[1] = 2;
}
void alone() { global.plot = 18; }
void avery_lost() {
  global.plot = 18;
  global.flag[fl::pit] = 1;
}
void avery_lost_ru() {
  avery_lost();
  global.lang = "ru";
  LANG_TEXTDATA_RU();
}
void brought_back() {
  with_avery();
  global.flag[fl::pit] = 2;
}

TEST(Pit, WhereTheSceneStaysAndWhereItGoes) {
  const struct {
    const char* what;
    const char* room;
    void (*prepare)();
    bool stays;
  } cases[] = {
      {"the firecracker with Avery", "room_forest23a", with_avery, true},
      {"no firecracker without Avery", "room_forest23a", alone, false},
      {"no fall without Avery", "room_forest23b", alone, false},
      {"the return while Avery is lost", "room_forest23b", avery_lost, true},
      {"nothing once he is back", "room_forest23b", brought_back, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game run(c.room, c.prepare);
    EXPECT_EQ(run.engine->exists_kind(eng::kind_of<obj_firecracker_cutscene>()), c.stays);
    if (std::string(c.room) == "room_forest23a") {
      // The wall that closes the path stands 34 px left of the scene either way.
      bool wall = false;
      run.engine->with<obj_tile>([&](obj_tile& t) {
        if (t.x == 640 - 34 && t.y == 300 - 80 && t.image_yscale == 4) wall = true;
      });
      EXPECT_TRUE(wall);
    }
  }
}

TEST(Pit, TheFallNeedsAveryAsAFollower) {
  // Avery in the party with no follower (a load, a room entered directly):
  // the fall is not played, the controls stay free.
  Game run("room_forest23b", with_avery);
  run.engine->with<obj_firecracker_cutscene>([&](obj_firecracker_cutscene& s) { run.engine->destroy(s); });
  run.engine->with<obj_caterpillarchar>([&](obj_caterpillarchar& c) { run.engine->destroy(c); });
  global.interact = 0;
  run.engine->create<obj_firecracker_cutscene>(320, 280);
  EXPECT_FALSE(run.engine->exists_kind(eng::kind_of<obj_firecracker_cutscene>()));
  EXPECT_EQ(global.interact, 0);
}

TEST(Pit, TheFirecrackerTheFallAndTheForestBelow) {
  Game run("room_forest23a", with_avery);
  auto* leader = run.engine->first<obj_mainchar>();
  ASSERT_NE(leader, nullptr);
  run.step(10);
  run.hold(SDLK_LEFT);
  ASSERT_TRUE(run.step_until([] { return global.interact == 1; }, 400));
  run.release(SDLK_LEFT);
  EXPECT_LE(leader->x, 640);
  EXPECT_TRUE(leader->visible);  // the leader stays in sight through the firecracker

  // Through the talk to the frozen picture: the view has panned left and come back.
  auto* scene = run.engine->first<obj_firecracker_cutscene>();
  double leftmost = run.engine->view.x;
  ASSERT_TRUE(confirm_until(
      run,
      [&] {
        leftmost = std::min(leftmost, run.engine->view.x);
        return scene->con == 5;
      },
      3000));
  EXPECT_LT(leftmost, scene->xx - 300);  // the view followed the firecracker far to the left
  EXPECT_NEAR(run.engine->view.x, scene->xx - 40, 0.001);
  EXPECT_EQ(scene->shake_timer, 0);  // the rumble ran its 30 steps

  // Into the pit: the popups of the fall come at frame 40 and every 7 frames.
  ASSERT_TRUE(confirm_until(run, [&] { return run.engine->room_name() == "room_forest23b"; }, 1000));
  std::vector<std::pair<uint64_t, std::string>> popups;
  std::set<eng::InstanceId> seen;
  const bool fell = run.step_until(
      [&] {
        for (eng::Instance* i : run.engine->all(eng::kind_of<obj_dmgwriter>()))
          if (seen.insert(i->id).second)
            popups.emplace_back(run.engine->frame(), static_cast<obj_dmgwriter*>(i)->dmg.as_string());
        return run.engine->room_name() == "room_forest12";
      },
      1500);
  ASSERT_TRUE(fell);
  ASSERT_GE(popups.size(), 3u);
  EXPECT_EQ(popups[0].second, "!");
  for (size_t i = 1; i < popups.size(); ++i) {
    EXPECT_EQ(popups[i].second, "A") << i;
    EXPECT_EQ(popups[i].first - popups[i - 1].first, 7u) << i;
  }

  // The leader alone below, the pit state 1, the controls free.
  EXPECT_EQ(global.char_, (Numbers<3>{1, 0, 0}));
  EXPECT_EQ(global.flag[fl::pit], 1);
  EXPECT_EQ(followers(run), 0);
  run.step(60);
  EXPECT_EQ(global.interact, 0);
  ASSERT_NE(run.engine->first<obj_mainchar>(), nullptr);
  EXPECT_TRUE(run.engine->first<obj_mainchar>()->visible);
}

TEST(Pit, TheReturnBringsAveryBackInBothLanguages) {
  for (void (*prepare)() : {avery_lost, avery_lost_ru}) {
    Game run("room_forest23b", prepare);
    SCOPED_TRACE(global.lang);
    std::vector<std::string> shown;
    ASSERT_TRUE(confirm_until(
        run,
        [&] {
          if (auto* w = run.engine->first<obj_writer>())
            if (const std::string now = eng::utf8_encode(w->mystring); shown.empty() || shown.back() != now)
              shown.push_back(now);
          return !run.engine->exists_kind(eng::kind_of<obj_firecracker_cutscene>());
        },
        4000));
    for (const std::string& s : shown) EXPECT_EQ(s.find("missingno"), std::string::npos) << s;
    EXPECT_GE(shown.size(), 13u);  // Avery's three and the answer's three, Kofcy's seven
    EXPECT_EQ(global.flag[fl::pit], 2);
    EXPECT_EQ(global.char_[1], 2);
    EXPECT_EQ(global.interact, 0);
    ASSERT_TRUE(run.step_until([&] { return followers(run) == 1; }, 600));
    run.step(30);
    EXPECT_EQ(followers(run), 1);
    // Later visits find Avery back: the scene is gone on creation.
    run.engine->create<obj_firecracker_cutscene>(320, 280);
    EXPECT_FALSE(run.engine->exists_kind(eng::kind_of<obj_firecracker_cutscene>()));
  }
}

TEST(Pit, KofcyFliesOffHoweverHisTalkEnds) {
  // His box gone before the line that lifts him: he rises all the same, and
  // the return ends.
  Game run("room_forest23b", avery_lost);
  auto* scene = run.engine->first<obj_firecracker_cutscene>();
  ASSERT_TRUE(confirm_until(run, [&] { return scene->con == 2; }, 3000));
  run.engine->with<obj_writer>([&](obj_writer& w) { run.engine->destroy(w); });
  run.engine->with<obj_dialoguer>([&](obj_dialoguer& d) { run.engine->destroy(d); });
  ASSERT_TRUE(run.step_until([&] { return !run.engine->exists_kind(eng::kind_of<obj_firecracker_cutscene>()); }, 300));
  EXPECT_EQ(global.flag[fl::pit], 2);
  EXPECT_EQ(global.interact, 0);
}

TEST(ForestEnd, TheLastDoorFadesTheSongForTheEndScreensOwn) {
  Game run("room_forest44", [] {
    global.plot = 18;
    global.flag[fl::spares] = 1;
  });
  const double fireflies = global.currentsong[0];
  run.hold(SDLK_RIGHT);
  ASSERT_TRUE(run.step_until([&] { return run.engine->room_name() == "room_act_ii_end"; }, 900));
  run.release(SDLK_RIGHT);
  run.step(5);
  EXPECT_NE(global.currentsong[0], fireflies);
  EXPECT_EQ(global.currentsong[0], mus_init("mus_walkingunderthestars.ogg"));
  EXPECT_NE(snd_is_playing(global.currentsong[1]), 0);
}

}  // namespace
