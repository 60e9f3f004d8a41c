// The forest's scenes on the real game: the firecracker in room_forest23a,
// the fall through room_forest23b into room_forest12 without Avery, the
// return in room_forest23b that brings him back, and the road's end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "battle/obj_dmgwriter.h"
#include "core/audio_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "dialogue/obj_choicer.h"
#include "dialogue/obj_dialoguer.h"
#include "engine/audio/audio.h"
#include "overworld/doors.h"
#include "overworld/examine.h"
#include "dialogue/obj_writer.h"
#include "engine/runtime/utf8.h"
#include "overworld/actor.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/scenery.h"
#include "story/flags.h"
#include "story/obj_firecracker_cutscene.h"
#include "story/obj_forest_rest.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Game;

// A conversation played through: boxes confirmed, and at each question of
// message set S the answer answers[S] (the first by default) chosen.
struct Talk {
  Game& run;
  std::map<double, int> answers;
  eng::InstanceId choicer = eng::noone;
  int frame = 0;
  void step() {
    ++frame;
    auto* c = run.engine->first<obj_choicer>();
    if (c && c->id != choicer) {
      choicer = c->id;
      for (int k = 0; k < answers[global.msc]; ++k) run.tap(SDLK_DOWN);
      return;
    }
    if (frame % 6 == 0 && d_ex() != 0) run.tap(SDLK_z);
    else run.step();
  }
  template <class F>
  bool until(F&& done, int limit = 6000) {
    for (int n = 0; n < limit; ++n) {
      if (done()) return true;
      step();
    }
    return done();
  }
};

// Steps until `done`, confirming every box on the way.
template <class F>
bool confirm_until(Game& run, F&& done, int limit) {
  return Talk{run}.until(done, limit);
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
        if (t.x == 400 - 34 && t.y == 300 - 80 && t.image_yscale == 4) wall = true;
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
  EXPECT_LE(leader->x, 400);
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
  EXPECT_LT(leftmost, 0.15 * scene->xx);  // the view eased far to the left
  // The firecracker lies low on the left, in sight of the view come back.
  const auto* cracker = run.engine->find<obj_firecracker_prop>(scene->f);
  ASSERT_NE(cracker, nullptr);
  EXPECT_LT(cracker->x, 400 - 120);
  EXPECT_GT(cracker->x, run.engine->view.x + 20);
  EXPECT_NEAR(run.engine->view.x, scene->xx - 40, 0.001);
  EXPECT_EQ(scene->shake_timer, 0);  // the rumble ran its 30 steps
  // The rocks on the rumbling layer stay where its steps left them.
  const auto* rocks = run.engine->first<obj_scenery>();
  ASSERT_NE(rocks, nullptr);
  EXPECT_EQ(rocks->depth, 199);
  EXPECT_LE(std::abs(rocks->x - 318), 30);
  EXPECT_LE(std::abs(rocks->y - 220), 30);
  EXPECT_NE(std::abs(rocks->x - 318) + std::abs(rocks->y - 220), 0);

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

namespace {

obj_forest_rest_cutscene* rest_scene(Game& run) { return run.engine->first<obj_forest_rest_cutscene>(); }
bool resting(Game& run) { return rest_scene(run) != nullptr; }

void rest_with_avery() {
  global.plot = 17;
  global.char_[1] = 2;
}
void rest_alone() { global.plot = 17; }
void rest_distrust() {
  global.plot = 17;
  global.flag[fl::avery_knowledge] = 2;
}
// The murderer's story is a step behind: back from the pit with Avery it is still at 17.
void murderer_back_from_the_pit() {
  global.plot = 17;
  global.char_[1] = 2;
  global.flag[26] = 2;
}
void rest_melphis_met() {
  global.plot = 17;
  global.flag[fl::avery_knowledge] = 1;
}

int savepoints_at(Game& run, double x, double y) {
  int n = 0;
  run.engine->with<obj_savepoint>([&](obj_savepoint& s) { n += s.x == x && s.y == y; });
  return n;
}

TEST(Rest, WhoRestsWhere) {
  const struct {
    const char* what;
    const char* room;
    void (*prepare)();
    int setup;  // 0: no rest
  } cases[] = {
      {"Avery in the forest", "room_forest22", rest_with_avery, 1},
      {"Melphis in the small house", "room_forest_smallhouse2", rest_alone, 2},
      {"alone on the distrust route", "room_forest22", rest_distrust, 3},
      {"the forest without Avery and no distrust", "room_forest22", rest_alone, 0},
      {"the small house with Avery", "room_forest_smallhouse2", rest_with_avery, 0},
      {"the small house on the distrust route", "room_forest_smallhouse2", rest_distrust, 0},
      {"rested already", "room_forest22", brought_back, 0},
      {"the murderer back from the pit, rested before it", "room_forest22", murderer_back_from_the_pit, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game run(c.room, c.prepare);
    auto* scene = rest_scene(run);
    EXPECT_EQ(scene ? scene->setup : 0, c.setup);
    if (c.setup == 0) {
      // Nothing was touched: the controls come back at once, the party shows.
      run.step(10);
      EXPECT_EQ(global.interact, 0);
      EXPECT_TRUE(run.engine->first<obj_mainchar>()->visible);
      EXPECT_EQ(run.engine->count(eng::kind_of<obj_marker>()), 0);
    }
  }
}

TEST(Rest, TheHugTheLetGoAndTheLastLine) {
  Game run("room_forest22", rest_with_avery);
  Talk talk{run};
  auto* scene = rest_scene(run);
  ASSERT_NE(scene, nullptr);
  // Up to the hug: the hug track comes in over the song.
  ASSERT_TRUE(talk.until([&] { return scene->con == 5; }));
  EXPECT_EQ(global.flag[fl::hug_accepted], 1);
  EXPECT_GT(eng::audio().gain(scene->hugstrack), eng::audio().gain(global.currentsong[1]));
  ASSERT_TRUE(talk.until([&] { return d_ex() == 0; }));
  // Only ACTION or SHIFT lets go, and not in the first 50 frames.
  for (SDL_Keycode k : {SDLK_x, SDLK_z, SDLK_DOWN, SDLK_SPACE}) run.tap(k);
  run.step(40);
  EXPECT_EQ(scene->con, 5);
  ASSERT_TRUE(run.step_until([&] { return scene->t > 50; }, 100));
  for (SDL_Keycode k : {SDLK_z, SDLK_c, SDLK_DOWN}) run.tap(k);
  EXPECT_EQ(scene->con, 5);
  run.tap(SDLK_x);
  EXPECT_EQ(scene->con, 6);
  // The last line, Avery back at the leader's side, the end.
  ASSERT_TRUE(talk.until([&] { return !resting(run); }));
  EXPECT_EQ(global.plot, 18);
  EXPECT_EQ(global.flag[fl::hug_accepted], 1);
  EXPECT_EQ(global.flag[fl::pit], 0);
  EXPECT_EQ(global.flag[fl::rest_instruments], 0);
  EXPECT_EQ(global.interact, 0);
  EXPECT_EQ(savepoints_at(run, 480, 190), 1);
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_marker>()), 0);
  ASSERT_EQ(followers(run), 1);
  EXPECT_TRUE(run.engine->first<obj_caterpillarchar>()->visible);
  EXPECT_TRUE(run.engine->first<obj_mainchar>()->visible);
}

TEST(Rest, TheLetGoPromptFadesInLate) {
  // Drawn from frame 380 of holding on, visible only from about 505, full
  // from 627 to 787, and again about 565 frames on.
  for (double t : {380.0, 450.0, 504.0}) EXPECT_LE(obj_forest_rest_cutscene::prompt_alpha(t), 0) << t;
  for (double t : {627.0, 700.0, 787.0, 627.0 + 565}) EXPECT_GE(obj_forest_rest_cutscene::prompt_alpha(t), 1) << t;
  EXPECT_GT(obj_forest_rest_cutscene::prompt_alpha(520), 0);
}

TEST(Rest, AnotherAnswerSkipsTheHug) {
  // Waiting for the town: no hug, no crossfade, the last line 90 frames on.
  Game run("room_forest22", rest_with_avery);
  Talk talk{run, {{57, 1}}};
  auto* scene = rest_scene(run);
  ASSERT_TRUE(talk.until([&] { return scene->con == 4 && d_ex() == 0; }));
  const uint64_t closed = run.engine->frame();
  ASSERT_TRUE(run.step_until([&] { return scene->con == 8; }, 200));
  EXPECT_NEAR(static_cast<double>(run.engine->frame() - closed), 91, 2);
  EXPECT_EQ(global.flag[fl::hug_accepted], 0);
  EXPECT_EQ(eng::audio().gain(scene->hugstrack), 0);
  ASSERT_TRUE(talk.until([&] { return !resting(run); }));
  EXPECT_EQ(global.plot, 18);
}

TEST(Rest, TheInstrumentsKeepThePitState) {
  // The third answer of the first question has its own entry: the pit door
  // still leads to the firecracker.
  Game run("room_forest22", rest_with_avery);
  Talk talk{run, {{53, 2}, {57, 1}}};
  ASSERT_TRUE(talk.until([&] { return !resting(run); }));
  EXPECT_EQ(global.flag[fl::rest_instruments], 1);
  EXPECT_EQ(global.flag[fl::pit], 0);
  EXPECT_EQ(door_table("room_forest22", 100, 240).destination, "room_forest23a");
}

TEST(Rest, MelphisTalksInTheSmallHouse) {
  // Set 60 alone once Avery was met before; 60 and 61 otherwise. The leader
  // starts right of his seat (the room's own start) and still stops there.
  for (void (*prepare)() : {rest_melphis_met, rest_alone}) {
    Game run("room_forest_smallhouse2", prepare);
    Talk talk{run};
    std::set<double> sets;
    auto* scene = rest_scene(run);
    ASSERT_NE(scene, nullptr);
    EXPECT_GT(run.engine->find<obj_marker>(scene->b)->x, scene->x + 10);
    ASSERT_TRUE(talk.until([&] {
      if (d_ex() != 0) sets.insert(global.msc);
      return !resting(run);
    }));
    EXPECT_TRUE(sets.count(60));
    EXPECT_EQ(sets.count(61), global.flag[fl::avery_knowledge] == 0 ? 1u : 0u);
    EXPECT_EQ(global.plot, 18);
    EXPECT_EQ(global.interact, 0);
    EXPECT_EQ(run.engine->count(eng::kind_of<obj_marker>()), 0);
  }
}

TEST(Rest, AloneInTheDarkItEndsWithALine) {
  Game run("room_forest22", rest_distrust);
  Talk talk{run};
  std::string line;
  ASSERT_TRUE(talk.until([&] {
    if (auto* w = run.engine->first<obj_writer>()) line = eng::utf8_encode(w->mystring);
    return !resting(run);
  }));
  EXPECT_NE(line.find("forest"), std::string::npos) << line;
  EXPECT_EQ(global.plot, 18);
  EXPECT_EQ(global.interact, 0);
  EXPECT_EQ(savepoints_at(run, 480, 190), 1);
}

TEST(Unfinished, TheRoofEndsWithTheViewOnTheArrowKeys) {
  Game run("room_forest21", with_avery);
  auto* leader = run.engine->first<obj_mainchar>();
  run.step(5);
  auto* roof = static_cast<obj_roof_cutscene*>(run.engine->create("obj_roof_cutscene", leader->x - 40, leader->y));
  ASSERT_NE(roof, nullptr);
  ASSERT_TRUE(run.step_until([&] { return roof->con == 2 && run.engine->exists(roof->b); }, 300));
  EXPECT_NEAR(run.engine->find<obj_marker>(roof->a)->x, leader->x + 36, 1);
  EXPECT_FALSE(leader->visible);
  const double view_x = run.engine->view.x;
  run.hold(SDLK_RIGHT);
  run.step(20);
  run.release(SDLK_RIGHT);
  EXPECT_NEAR(run.engine->view.x, view_x + 10, 0.001);
  run.step(600);
  EXPECT_EQ(global.interact, 1);  // no way on
  // Without Avery it goes at once and leaves its shadow pass behind.
  Game alone_run("room_forest21", rest_alone);
  EXPECT_EQ(alone_run.engine->create("obj_roof_cutscene", 0, 0)->alive, false);
  EXPECT_TRUE(alone_run.engine->exists_kind(eng::kind_of<obj_shadowmaker>()));
}

TEST(Unfinished, MelphissGameHoldsTheControlsBeforeTheRest) {
  for (double plot : {16.0, 17.0}) {
    Game run("room_forest21");
    global.plot = plot;
    run.engine->create("obj_melphis_minigame", 0, 0);
    run.step(100);
    EXPECT_EQ(run.engine->exists_kind(eng::kind_of<obj_melphis_minigame>()), plot < 17) << plot;
    EXPECT_EQ(global.interact, plot < 17 ? 1 : 0) << plot;
  }
}

}  // namespace
