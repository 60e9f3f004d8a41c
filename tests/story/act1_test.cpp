// Act I on the real game: the opening, Avery's first meeting in both of its
// branches, Avery's actor room by room, and the narrated stories.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "core/global.h"
#include "core/audio_functions.h"
#include "core/save.h"
#include "frontend/device_namer_ingame.h"
#include "overworld/actor.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "overworld/mainchar.h"
#include "dialogue/obj_writer.h"
#include "story/obj_avery_npc.h"
#include "story/opening.h"
#include "story/stories.h"
#include "tests/story/story_fixture.h"
#include "tests/support/golden.h"

namespace {

using story_test::Game;

// Plays through boxes and naming screens: Z for a waiting box, and on a
// naming screen the way to DONE that keeps the preset name.
struct PlayAlong {
  int namer_frames = 0;
  void step(Game& run, int frame) {
    static constexpr SDL_Keycode done[] = {SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_z};
    run.release(SDLK_z);
    for (SDL_Keycode k : done) run.release(k);
    if (run.engine->exists_kind(eng::kind_of<device_namer_ingame>())) {
      ++namer_frames;
      if (namer_frames % 10 == 0 && namer_frames / 10 >= 2 && namer_frames / 10 <= 5) run.hold(done[namer_frames / 10 - 2]);
      return;
    }
    namer_frames = 0;
    if (frame % 10 == 0) run.hold(SDLK_z);
  }
};

template <class F>
bool play_until(Game& run, F&& done, int limit) {
  PlayAlong player;
  for (int f = 0; f < limit; ++f) {
    if (done()) return true;
    player.step(run, f);
    run.step();
  }
  return done();
}

obj_bon_wakeup* wakeup(Game& run) { return run.engine->first<obj_bon_wakeup>(); }

void wide() { global.border_enabled = 2; }

TEST(Opening, ZoomsOutFromTheRoomsTopAndEndsWithTheControlsBack) {
  struct Case {
    const char* what;
    void (*prepare)();
    double x0, w0, x1, w1;
  };
  const Case cases[] = {{"narrow", nullptr, 80, 160, 0, 320}, {"wide", wide, 53, 213, -53, 427}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Game run("room_woods1", c.prepare);
    ASSERT_NE(wakeup(run), nullptr);
    EXPECT_EQ(global.interact, 1);
    EXPECT_FALSE(run.engine->first<obj_mainchar>()->visible);
    const eng::View start = run.engine->view;
    EXPECT_EQ(start.x, c.x0);
    EXPECT_EQ(start.w, c.w0);
    EXPECT_EQ(start.y, 0);
    EXPECT_EQ(start.h, 120);
    // The sky first: down to the ground in 240 frames.
    run.step(240);
    EXPECT_EQ(run.engine->view.y, 120);
    ASSERT_TRUE(run.step_until([&] { return wakeup(run)->con == 1; }, 800));
    const eng::View full = run.engine->view;
    EXPECT_EQ(full.x, c.x1);
    EXPECT_EQ(full.w, c.w1);
    EXPECT_EQ(full.y, 0);
    EXPECT_EQ(full.h, 240);
    ASSERT_TRUE(run.step_until([&] { return wakeup(run) == nullptr; }, 3000));
    EXPECT_EQ(global.flag[0], 1);
    EXPECT_EQ(global.interact, 0);
    EXPECT_TRUE(run.engine->first<obj_mainchar>()->visible);
    EXPECT_TRUE(std::filesystem::exists(run.dir.path() / "file_ch1_9"));
  }
}

TEST(Opening, SkipPromptShowsOnlyWhereItsPageCounterRuns) {
  Game run("room_woods1");
  // State 0 has no skip at all.
  run.tap(SDLK_z);
  EXPECT_EQ(wakeup(run)->skip, 0);
  ASSERT_TRUE(run.step_until([&] { return wakeup(run)->con == 1 && wakeup(run)->t == 1; }, 800));
  // The first frames of a state refuse the prompt.
  run.tap(SDLK_z);
  EXPECT_EQ(wakeup(run)->skip, 0);
  run.step(10);
  run.tap(SDLK_z);
  EXPECT_EQ(wakeup(run)->skip, 1);
  // States 4 to 7 never show it.
  ASSERT_TRUE(run.step_until([&] { return wakeup(run)->con == 5; }, 2000));
  run.step(5);
  run.tap(SDLK_z);
  EXPECT_EQ(wakeup(run)->skip, 0);
  // In state 8 a key shows it, and ESCAPE then ends the scene as its end would.
  ASSERT_TRUE(run.step_until([&] { return wakeup(run)->con == 8; }, 2000));
  run.step(5);
  run.tap(SDLK_z);
  EXPECT_EQ(wakeup(run)->skip, 1);
  EXPECT_EQ(global.flag[0], 0);
  run.tap(SDLK_ESCAPE);
  run.step();
  EXPECT_EQ(wakeup(run), nullptr);
  EXPECT_EQ(global.flag[0], 1);
  EXPECT_EQ(global.interact, 0);
  EXPECT_TRUE(std::filesystem::exists(run.dir.path() / "file_ch1_9"));
}

TEST(FirstMeeting, WhatGameIniRemembersOfAvery) {
  const struct {
    double met, kills, knowledge;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 2}, {0, 5, 1}, {1, 5, 2}};
  for (const auto& c : cases) EXPECT_EQ(avery_knowledge(c.met, c.kills), c.knowledge) << c.met << " " << c.kills;
}

obj_avery_firstmeeting* meeting(Game& run) { return run.engine->first<obj_avery_firstmeeting>(); }

TEST(FirstMeeting, TheNormalBranchNamesAveryThenTheProtagonistAndLeadsOn) {
  Game run("room_woods8");
  ASSERT_NE(meeting(run), nullptr);
  double furthest = 0;
  bool named_avery_first = false;
  ASSERT_TRUE(play_until(
      run,
      [&] {
        if (auto* m = meeting(run)) {
          if (auto* b = run.engine->find<obj_marker>(m->b); b && m->con <= 1) furthest = std::max(furthest, static_cast<double>(b->x));
        }
        if (auto* namer = run.engine->first<device_namer_ingame>(); namer && global.charname[1] != "Bon")
          named_avery_first = named_avery_first || namer->char_ == 2;
        return meeting(run) == nullptr;
      },
      12000));
  // The walk-in stops at x 380, however far left it began.
  EXPECT_LE(furthest, 381.8);
  EXPECT_TRUE(named_avery_first);
  EXPECT_EQ(global.charname[1], "Bon");
  EXPECT_EQ(global.charname[2], "Avery");
  EXPECT_EQ(global.plot, 1);
  EXPECT_EQ(global.flag[2], 1);
  EXPECT_EQ(global.flag[3], 0);
  EXPECT_EQ(global.interact, 0);
  EXPECT_EQ(memory_read_number("Avery", "met", 0), 1);
  EXPECT_TRUE(run.engine->first<obj_mainchar>()->visible);
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_marker>()), 0);
}

void met_and_killed() {
  memory_write_number("Avery", "met", 1);
  memory_write_number("Bon", "Kills", 1);
}

TEST(FirstMeeting, TheDistrustBranchRunsOffAndTheMorningComes) {
  Game run("room_woods8", met_and_killed);
  const std::string before = global.charname[1];
  ASSERT_TRUE(field::exists("obj_rain"));
  ASSERT_TRUE(play_until(run, [&] { return meeting(run) == nullptr; }, 6000));
  EXPECT_EQ(global.flag[3], 2);
  EXPECT_EQ(global.flag[2], 1);
  EXPECT_EQ(global.flag[4], 1);
  EXPECT_EQ(global.plot, 1);
  EXPECT_EQ(global.charname[1], before) << "no name is asked";
  EXPECT_EQ(run.engine->backgrounds[0].image, 8);
  EXPECT_FALSE(field::exists("obj_rain"));
  EXPECT_FALSE(field::exists("obj_fog"));
  EXPECT_EQ(global.interact, 0);
}

}  // namespace

namespace {

// The frames (counting the story's first drawn frame as 1) in which a new
// caption appears, and the frame in which the story is gone.
template <class Story>
std::vector<int> caption_frames(Game& run, int& gone, int& empty_frames) {
  run.engine->create<Story>(0, 0);
  std::vector<int> made;
  eng::InstanceId last = eng::noone;
  gone = 0;
  empty_frames = 0;
  for (int frame = 1; frame < 12000; ++frame) {
    run.step();
    auto* story = run.engine->first<Story>();
    if (!story) {
      gone = frame;
      break;
    }
    if (story->w != last && story->w != eng::noone) made.push_back(frame);
    if (story->con >= 0 && story->w == eng::noone && !(story->con == 0 && story->timer_ < 180)) ++empty_frames;
    last = story->w;
  }
  return made;
}

TEST(Stories, TheHouseStorysTimetable) {
  Game run("room_woods2");
  int gone = 0, empty = 0;
  const std::vector<int> made = caption_frames<obj_story>(run, gone, empty);
  ASSERT_EQ(made.size(), 20u);
  EXPECT_EQ(made[0], 459);
  EXPECT_EQ(made[1], 799);
  EXPECT_EQ(gone, 9341);
  // Only the frame between pages 6 and 7 has no caption, and page 19's first 120.
  EXPECT_EQ(empty, 1 + 120);
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_writer>()), 0);
}

TEST(Stories, TheLightPowerStorysTimetableAndEnd) {
  Game run("room_woods2");
  global.border_alpha = 0;
  int gone = 0, empty = 0;
  const std::vector<int> made = caption_frames<obj_lightpower_story>(run, gone, empty);
  ASSERT_EQ(made.size(), 13u);
  EXPECT_EQ(made[0], 109);
  EXPECT_EQ(made[1], 579);
  EXPECT_EQ(gone, 6078);
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_writer>()), 0);
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_eclipse_bg>()), 0);
  EXPECT_EQ(global.border_alpha, 1);
}

TEST(Stories, ASkipNeedsBothPressesInOnePage) {
  Game run("room_woods2");
  auto* story = run.engine->create<obj_story>(0, 0);
  (void)story;
  auto live = [&] { return run.engine->first<obj_story>(); };
  ASSERT_TRUE(run.step_until([&] { return live()->con == 1 && live()->timer_ == 300; }, 2000));
  // A prompt in page 1 goes when page 2 begins; the next press only shows it again.
  run.tap(SDLK_z);
  EXPECT_EQ(live()->skip, 1);
  ASSERT_TRUE(run.step_until([&] { return live()->con == 2; }, 100));
  run.step();
  EXPECT_EQ(live()->skip, 0);
  run.tap(SDLK_ESCAPE);
  ASSERT_NE(live(), nullptr);
  EXPECT_EQ(live()->skip, 1);
  // Jump and action never skip; menu or escape does, in that frame.
  run.tap(SDLK_z);
  run.tap(SDLK_x);
  ASSERT_NE(live(), nullptr);
  run.hold(SDLK_SPACE);
  run.step();
  EXPECT_EQ(live(), nullptr);
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_writer>()), 0);
  EXPECT_FALSE(field::exists("obj_ct_fallobj"));
}

}  // namespace

namespace {

// The light-power story over its eclipse, as a player sees it: the eclipse's
// light brightens the black screen in the middle and its panels stand in
// front. QM_STORY_PICTURES=DIR keeps the pictures for looking at.
TEST(Stories, TheEclipseLightsTheScreenBehindThePanels) {
  Game run("room_woods2");
  std::string error;
  ASSERT_TRUE(testing_support::use_game_pictures(*run.engine, error)) << error;
  run.step();  // the view on the leader, where the eclipse stands
  run.engine->create<obj_lightpower_story>(0, 0);
  run.step(180);  // the room hidden by the eclipse's cover
  const eng::Image& pic = run.engine->graphics().picture();
  // The middle of the screen is lit, the corners nearly black.
  auto brightness = [&](int x1, int y1, int x2, int y2) {
    long sum = 0, n = 0;
    for (int y = y1; y <= y2; ++y)
      for (int x = x1; x <= x2; ++x) {
        const uint32_t p = pic.at(x, y);
        sum += ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
        ++n;
      }
    return sum / n;
  };
  EXPECT_GT(brightness(0, 200, 120, 280), 3 * brightness(0, 0, 40, 40) + 20) << "the eclipse's light at the side";
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_eclipse_bg>()), 1);
  if (const char* dir = std::getenv("QM_STORY_PICTURES")) {
    eng::save_png(std::string(dir) + "/lightpower_page0.png", pic, error);
    run.step(1000);
    eng::save_png(std::string(dir) + "/lightpower_page2.png", run.engine->graphics().picture(), error);
  }
}

}  // namespace

namespace {

obj_avery_npc* avery(Game& run) { return run.engine->first<obj_avery_npc>(); }

// Each woods, town and house room Avery stands in moves the story counter on
// by one: when he walks into a remover, or when the player leaves first.
TEST(AveryActor, EachRoomOfHisRunRaisesTheCounterOnce) {
  struct Case {
    const char* room;
    double plot;
    bool to_remover;  // else the player leaves at once
  };
  const Case cases[] = {
      {"room_woods9", 1, true},  {"room_woods9", 1, false},  {"room_town0", 2, true},
      {"room_town0", 2, false},  {"room_town2", 3, false},   {"room_town_averyhouse0", 4, true},
      {"room_town_averyhouse0", 4, false},
  };
  static double start_plot = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.room) + (c.to_remover ? " to the remover" : " left early"));
    start_plot = c.plot;
    Game run(c.room, [] { global.plot = start_plot; });
    ASSERT_NE(avery(run), nullptr);
    if (c.to_remover) {
      ASSERT_TRUE(play_until(run, [&] { return avery(run) == nullptr; }, 4000));
      EXPECT_EQ(global.plot, c.plot + 1) << "at the remover";
      EXPECT_EQ(global.interact, 0);
    } else {
      run.step(5);
    }
    run.engine->goto_room("room_woods2");
    run.step(2);
    EXPECT_EQ(global.plot, c.plot + 1);
  }
}

TEST(AveryActor, GoneWhereHisStepIsDoneAndOnTheDistrustRoute) {
  const struct {
    const char* room;
    double plot, knowledge;
    bool there;
  } cases[] = {
      {"room_woods9", 1, 0, true},         {"room_woods9", 2, 0, false},        {"room_town0", 2, 0, true},
      {"room_town0", 3, 0, false},          {"room_town2", 4, 0, false},         {"room_town_averyhouse0", 5, 0, false},
      {"room_town_averyhouse1", 7, 0, true}, {"room_town_averyhouse1", 8, 0, false}, {"room_town_averyhouse2", 7, 0, false},
      {"room_woods9", 1, 2, false},         {"room_town_averyhouse1", 5, 2, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(avery_npc_stays(c.room, c.plot, c.knowledge, false), c.there) << c.room << " plot " << c.plot;
  }
  EXPECT_FALSE(avery_npc_stays("room_forest_smallhouse2", 17, 0, false));
  EXPECT_TRUE(avery_npc_stays("room_forest_smallhouse2", 17, 0, true));
}

void avery_follows() {
  global.char_[1] = 2;
  global.plot = 17;
}

TEST(AveryActor, SeatedInTheSmallHouseTheChillZoneStaysSilent) {
  Game run("room_forest_smallhouse2", avery_follows);
  run.step();
  ASSERT_NE(avery(run), nullptr);
  EXPECT_FALSE(field::exists("obj_musicler_chill")) << "the zone removes itself while he is there";
  EXPECT_EQ(snd_is_playing(global.currentsong[1]), 0);
  const int readables = run.engine->count(field::kind_named("obj_readable"));
  ASSERT_TRUE(run.step_until(
      [&] { return avery(run)->sprite_index == eng::sprite_find("spr_avery_sitting_front"); }, 300));
  EXPECT_EQ(run.engine->count(field::kind_named("obj_readable")), readables + 1) << "he can be examined";
  for (eng::Instance* f : run.engine->all(eng::kind_of<obj_caterpillarchar>())) EXPECT_FALSE(f->visible);
}

}  // namespace

namespace {

TEST(AveryActor, HopsAtTheTownsJumpPointsOnHisWayToTheStair) {
  Game run("room_town0", [] { global.plot = 2; });
  int hops = 0;
  double last_vy = 0;
  ASSERT_TRUE(run.step_until(
      [&] {
        auto* a = avery(run);
        if (!a) return true;
        if (a->velY < 0 && last_vy >= 0) ++hops;
        last_vy = a->velY;
        return false;
      },
      2000));
  EXPECT_GE(hops, 2) << "one hop at least at each of the two jump points";
  EXPECT_EQ(global.plot, 3);
}

}  // namespace

namespace {

// After the pit Avery walks back to the grounded leader and follows him again.
TEST(AveryActor, BackFromThePitHeBecomesTheFirstFollowerOnTheSpot) {
  Game run("room_forest23b", [] { global.flag[26] = 2; });
  auto* leader = run.engine->first<obj_mainchar>();
  ASSERT_NE(leader, nullptr);
  leader->x = 420;
  leader->y = 232;
  run.engine->collision().moved(*leader);
  run.engine->with<obj_caterpillarchar>([&](obj_caterpillarchar& c) { run.engine->destroy(c); });
  global.char_[1] = 2;
  global.cinstance[1] = eng::noone;
  run.engine->create<obj_avery_npc>(500, 231);
  run.step(2);
  ASSERT_NE(avery(run), nullptr);
  ASSERT_TRUE(run.step_until([&] { return avery(run) == nullptr; }, 300));
  auto* follower = run.engine->find<obj_caterpillarchar>(global.cinstance[1]);
  ASSERT_NE(follower, nullptr);
  EXPECT_EQ(follower->char_, "Avery");
  EXPECT_EQ(follower->myself, 1);
  EXPECT_EQ(follower->target, 12);
  EXPECT_NEAR(follower->x, leader->x, 3);
}

}  // namespace

namespace {

TEST(AveryActor, APausedGameFreezesHisRun) {
  Game run("room_town0", [] { global.plot = 2; });
  run.step(30);
  const double x = avery(run)->x;
  EXPECT_GT(x, 100) << "he runs";
  global.interact = 5;  // the pause menu
  run.step(30);
  EXPECT_EQ(avery(run)->x, x);
  global.interact = 0;
  run.step(10);
  EXPECT_GT(avery(run)->x, x);
}

}  // namespace
