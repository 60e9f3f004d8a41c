// The next day in town on the real game: the five rooms, the naming of
// Melphis, Avery joining, and the checkpoint.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/save.h"
#include "core/lang.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "frontend/device_namer_ingame.h"
#include "overworld/doors.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/townsfolk.h"
#include "story/obj_posters_cutscene.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Game;

// The morning of day 2, the counter as Avery leaves it on his way out of
// his house; the scene starts from a street of its own and takes itself to
// the first of its rooms.
void morning() {
  global.plot = 9;
  global.flag[4] = 1;
  global.flag[2] = 1;
  global.charname[1] = "Bon";
  global.charname[2] = "Avery";
}
void morning_wide() {
  morning();
  global.border_enabled = 2;
}

obj_posters_cutscene* scene(Game& run) { return run.engine->first<obj_posters_cutscene>(); }

// One frame of a patient player: every box confirmed, the name kept as offered.
void play_frame(Game& run) {
  if (run.engine->exists_kind(eng::kind_of<device_namer_ingame>())) {
    for (int i = 0; i < 3; ++i) run.tap(SDLK_DOWN);
    run.tap(SDLK_RIGHT);
    run.tap(SDLK_z);
  } else if (d_ex() != 0) {
    run.tap(SDLK_z);
  } else {
    run.step();
  }
}

TEST(NextDay, TheSequenceRunsToTown6WithMelphisNamedAndAveryInTheParty) {
  Game run("room_town3", morning);
  run.engine->create<obj_posters_cutscene>(0, 0);
  std::string rooms;
  double plot_left_town16 = -1;
  int walkers_in_town11 = -1;
  for (int n = 0; n < 30000 && scene(run); ++n) {
    const std::string before = run.engine->room_name();
    play_frame(run);
    const std::string& now = run.engine->room_name();
    if (now != before) {
      rooms += now + " ";
      if (before == "room_town16") plot_left_town16 = global.plot;
    }
    if (now == "room_town11" && walkers_in_town11 < 0 && scene(run) && scene(run)->con >= 1)
      walkers_in_town11 = run.engine->count(eng::kind_of<obj_walkingnpc>());
  }
  ASSERT_EQ(scene(run), nullptr) << "the scene never ended";
  EXPECT_EQ(rooms, "room_town4A room_town8 room_town11 room_town16 room_town6 ");
  EXPECT_EQ(plot_left_town16, 10);
  EXPECT_EQ(global.plot, 10);
  EXPECT_EQ(walkers_in_town11, 1) << "the street's own walker: none added";
  EXPECT_EQ(global.char_[1], 2);
  EXPECT_EQ(global.charname[4], "Melphis");
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_caterpillarchar>()), 1);
  EXPECT_EQ(global.interact, 0);
  EXPECT_EQ(memory_read_number("Melphis", "met", 0), 1);
  // The checkpoint holds the joined party.
  std::vector<std::string> lines;
  std::istringstream file(testing_support::read_file(run.dir.file(save_file_name(temp_slot))));
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  const SaveRead slot9 = read_save_lines(lines, run.engine->room_count());
  ASSERT_TRUE(slot9.ok) << slot9.why;
  EXPECT_EQ(slot9.state.plot, 10);
  EXPECT_EQ(slot9.state.char_[1], 2);
  EXPECT_EQ(slot9.state.charname[4], "Melphis");
  auto* leader = run.engine->first<obj_mainchar>();
  ASSERT_NE(leader, nullptr);
  EXPECT_TRUE(leader->visible);
  EXPECT_EQ(leader->cutscene, 0);
}

TEST(NextDay, AveryHouseMorningHandsOverWithTheCounterRaisedOnce) {
  // Avery's morning raises the counter as the house is left (8 to 9), the
  // gossip's end raises it again (9 to 10): the whole day ends at 10.
  Game run("room_town_averyhouse1", [] {
    morning();
    global.plot = 7;
  });
  bool began = false;
  double plot_in_town4a = -1;
  for (int n = 0; n < 40000 && !(began && !scene(run)); ++n) {
    play_frame(run);
    if (scene(run)) began = true;
    if (run.engine->room_name() == "room_town4A" && plot_in_town4a < 0) plot_in_town4a = global.plot;
  }
  ASSERT_TRUE(began) << "the morning never handed over to the next day";
  EXPECT_EQ(plot_in_town4a, 9);
  EXPECT_EQ(run.engine->room_name(), "room_town6");
  EXPECT_EQ(global.plot, 10);
  EXPECT_EQ(global.char_[1], 2);
  EXPECT_EQ(global.interact, 0);
}

TEST(NextDay, TheWideModePansAreShorter) {
  Game run("room_town3", morning_wide);
  run.engine->create<obj_posters_cutscene>(0, 0);
  double first4a = -1, last4a = -1, first8 = -1, lowest8 = 1e9;
  for (int n = 0; n < 4000 && scene(run) && run.engine->room_name() != "room_town11"; ++n) {
    run.step();
    const std::string& room = run.engine->room_name();
    const double vx = run.engine->view.x;
    // The view is put at the pan's start and moves on in the same frame.
    if (room == "room_town4A" && scene(run)->con >= 1) {
      if (first4a < 0) first4a = vx - 1;
      last4a = vx;
    }
    if (room == "room_town8" && scene(run)->con >= 1 && !run.engine->first<obj_fadeout>()) {
      if (first8 < 0) first8 = vx + 1;
      lowest8 = std::min(lowest8, vx);
    }
  }
  EXPECT_EQ(first4a, 407);
  EXPECT_EQ(last4a, 533);
  EXPECT_EQ(first8, 587);
  EXPECT_EQ(lowest8, 373);
}

TEST(NextDay, Town11AddsAWalkerOnlyWhereNoneIsAndNoBattleCanStart) {
  Game run("room_town3", morning);
  run.engine->create<obj_posters_cutscene>(0, 0);
  ASSERT_TRUE(run.step_until([&] { return run.engine->room_name() == "room_town11"; }, 4000));
  // Empty the street before the scene's first step there.
  run.engine->with<obj_walkingnpc>([&](obj_walkingnpc& w) { run.engine->destroy(w); });
  run.step();
  ASSERT_EQ(run.engine->count(eng::kind_of<obj_walkingnpc>()), 1);
  const auto* w = run.engine->first<obj_walkingnpc>();
  EXPECT_EQ(w->x, 300);
  EXPECT_EQ(w->velX, 1);
  EXPECT_NEAR(w->wtimer, 170, 1);
  run.step(100);
  EXPECT_GT(w->x, 390) << "it walks right";
  EXPECT_EQ(w->y + 44, 179) << "it stands on the street";
  EXPECT_EQ(run.engine->count(eng::KindRegistry::get().find("obj_chaseenemy")), 0);
  // The time caption stands from frame 30 to 179 of the black screen: one
  // that goes early is put back.
  ASSERT_TRUE(run.step_until([&] { return scene(run)->con == 5 && scene(run)->t == 60; }, 2000));
  ASSERT_TRUE(run.engine->exists_kind(eng::kind_of<obj_writer>()));
  run.engine->with<obj_writer>([&](obj_writer& wr) { run.engine->destroy(wr); });
  run.step();
  EXPECT_TRUE(run.engine->exists_kind(eng::kind_of<obj_writer>()));
  EXPECT_EQ(global.msg[0], scr_lang_get_string("obj_room_event3"));
  run.step(118);
  EXPECT_EQ(run.engine->room_name(), "room_town11");
  run.step(2);
  EXPECT_EQ(run.engine->room_name(), "room_town16");
}

}  // namespace
