// The walks between areas on the real game: the topic, the pass-through of
// a walk already played, the wrap, the consequences walk and the faint.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/global.h"
#include "core/save.h"
#include "dialogue/obj_choicer.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "frontend/obj_titlecard.h"
#include "overworld/actor.h"
#include "overworld/doors.h"
#include "overworld/mainchar.h"
#include "story/obj_room_event.h"
#include "story/obj_transition.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Game;

TEST(TransitionWalk, TopicTable) {
  const struct {
    const char* what;
    double knowledge, roll, r1, r2;
    int set;
    bool r1_marked, r2_marked, r3_marked;
  } cases[] = {
      {"a fresh game.ini", 0, 50, 0, 0, 22, true, true, true},
      {"a fresh game.ini, low roll", 0, 5, 0, 0, 22, true, true, true},
      {"both keys, low roll", 0, 5, 1, 1, 21, true, false, true},
      {"both keys, roll 10 counts as 10 or more", 0, 10, 1, 1, 22, false, true, true},
      {"met before, roll in [40, 70)", 1, 55, 0, 0, 29, true, true, false},
      {"met before, roll 40", 1, 40, 1, 1, 29, false, true, false},
      {"met before, roll 70 lies outside", 1, 70, 1, 1, 22, false, true, false},
      {"met before, low roll", 1, 5, 1, 1, 21, true, false, false},
      {"distrust keeps the plain topic", 2, 55, 1, 1, 22, false, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const WalkTopic t = walk_topic(c.knowledge, c.roll, c.r1, c.r2);
    EXPECT_EQ(t.set, c.set);
    EXPECT_EQ(t.mark_r1, c.r1_marked);
    EXPECT_EQ(t.mark_r2, c.r2_marked);
    EXPECT_EQ(t.mark_r3, c.r3_marked);
  }
}

obj_transition* walk_of(Game& run) { return run.engine->first<obj_transition>(); }
eng::Instance* marcher(Game& run, eng::InstanceId id) { return run.engine->find(id); }

// Confirms until the box is gone (the first choice each time).
void close_box(Game& run) {
  for (int i = 0; i < 600 && d_ex() != 0; ++i) {
    run.tap(SDLK_x);
    run.tap(SDLK_z);
  }
}

// Runs the walk to its room change, confirming every box; records each set.
std::vector<double> play_through(Game& run, const std::string& room, int limit = 6000) {
  std::vector<double> sets;
  for (int n = 0; n < limit && run.engine->room_name() == room; ++n) {
    if (d_ex() != 0 && (sets.empty() || sets.back() != global.msc)) sets.push_back(global.msc);
    if (d_ex() != 0) {
      run.tap(SDLK_z);
    } else {
      run.step();
    }
  }
  return sets;
}

void hills_walk_with_avery() {
  global.plot = 10;
  global.char_[1] = 2;
  global.flag[6147] = 50;
  global.entrance = 1;
  global.interact = 3;
}

TEST(TransitionWalk, TheHillsWalkTalksShowsTheCardAndLeadsOn) {
  Game run("room_transition_hills", hills_walk_with_avery);
  obj_transition* w = walk_of(run);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->topic, 22);
  EXPECT_EQ(memory_read_number("Avery", "r1", 0), 1);
  EXPECT_EQ(memory_read_number("Avery", "r2", 0), 1);
  EXPECT_EQ(memory_read_number("Avery", "r3", 0), 1);
  // The real party is out of sight; markers march.
  EXPECT_FALSE(run.engine->first<obj_mainchar>()->visible);
  run.step(119);
  EXPECT_EQ(d_ex(), 0);
  run.step();
  EXPECT_NE(d_ex(), 0);
  EXPECT_EQ(run.engine->first<obj_dialoguer>()->side, 0);
  EXPECT_EQ(global.msc, 22);
  // The box's writer scrolls with the view.
  run.step(40);
  const auto* writer = run.engine->first<obj_writer>();
  ASSERT_NE(writer, nullptr);
  EXPECT_DOUBLE_EQ(writer->writingx, run.engine->view.x + 87);
  close_box(run);
  const std::vector<double> rest = play_through(run, "room_transition_hills");
  EXPECT_TRUE(rest.empty());
  run.step(2);
  EXPECT_EQ(run.engine->room_name(), "room_hills1");
  EXPECT_EQ(global.plot, 11);
  EXPECT_EQ(global.flag[502], 1);
  EXPECT_EQ(global.interact, 0);
  EXPECT_TRUE(run.engine->first<obj_mainchar>()->visible);
}

TEST(TransitionWalk, ACommentDueOnArrivalWaitsForTheNextRoom) {
  Game run("room_transition_hills", [] {
    hills_walk_with_avery();
    global.plot = 11;  // passed through
    global.flag[180] = 1;  // a violent victory not yet commented on
  });
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_room_event>()), 0);
  run.step(2);
  EXPECT_EQ(run.engine->room_name(), "room_hills1");
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_room_event>()), 1);
}

void played_from_the_far_side() {
  global.plot = 11;
  global.char_[1] = 2;
  global.entrance = 2;
  global.interact = 3;
}

TEST(TransitionWalk, AWalkPlayedBeforeIsPassedThroughEitherWay) {
  {
    Game run("room_transition_hills", played_from_the_far_side);
    const double song = global.currentsong[1];
    run.step(2);
    EXPECT_EQ(run.engine->room_name(), "room42");
    EXPECT_EQ(global.plot, 11);
    EXPECT_EQ(global.currentsong[1], song);
    EXPECT_EQ(global.interact, 0);
  }
  {
    // Started directly (no way in): on to the next room, arriving at its marker.
    Game run("room_transition_hills2", [] { global.plot = 14; });
    run.step(2);
    EXPECT_EQ(run.engine->room_name(), "room_hills31");
    EXPECT_EQ(global.plot, 14);
    EXPECT_EQ(global.interact, 0);
    const auto* marker = run.engine->first(arrival_marker_kind(1));
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(run.engine->first<obj_mainchar>()->x, marker->x);
  }
}

TEST(TransitionWalk, AWalkStartedDirectlyPlaysAndGoesOn) {
  // No companion: the card alone, then the next room.
  Game run("room_transition_hills", [] { global.plot = 3; });
  const std::vector<double> sets = play_through(run, "room_transition_hills");
  EXPECT_TRUE(sets.empty());
  EXPECT_EQ(run.engine->room_name(), "room_hills1");
  EXPECT_EQ(global.plot, 4);
}

TEST(TransitionWalk, TheStripWrapsAndKeepsTheSpacingEitherWay) {
  for (double side : {1.0, -1.0}) {
    SCOPED_TRACE(side);
    Game run("room_transition_hills", [] { global.char_[1] = 2; global.plot = 10; });
    global.dir = side;
    run.engine->destroy(*walk_of(run));
    auto* w = run.engine->create<obj_transition>(40, 130);
    double lowest = 1e9, highest = -1e9;
    bool wrapped = false;
    for (int n = 0; n < 900; ++n) {
      const double before = marcher(run, w->char0)->x;
      run.step();
      if (run.engine->room_name() != "room_transition_hills") break;
      const auto* b = marcher(run, w->char0);
      const auto* a = marcher(run, w->char1);
      ASSERT_NE(b, nullptr);
      if (std::fabs(b->x - before) > 100) {
        wrapped = true;
        // Put at the strip's other end, then a frame's march on.
        EXPECT_NEAR(b->x, (side > 0 ? obj_transition::wrap_left : obj_transition::wrap_right) + side * 2, 0.01);
        EXPECT_EQ(a->x, b->x - side * 24);  // Avery behind
      }
      lowest = std::min(lowest, static_cast<double>(b->x));
      highest = std::max(highest, static_cast<double>(b->x));
      ASSERT_LT(b->y, 200) << "the marcher fell off the strip at x " << b->x;
      if (d_ex() != 0) close_box(run);
    }
    EXPECT_TRUE(wrapped);
    EXPECT_GE(lowest, -222);
    EXPECT_LE(highest, 1082);
  }
}

void act_end(double kills) {
  global.plot = 13;
  global.char_[1] = 2;
  global.char_[2] = 4;
  global.flag[40] = 1;
  global.flag[44] = kills;
  global.entrance = 1;
  global.interact = 3;
}

TEST(TransitionWalk, TheConsequencesWalkByRoute) {
  {
    SCOPED_TRACE("with Avery and Melphis");
    Game run("room_transition_hills2", [] { act_end(0); });
    double darkest = 0;
    int melphis_behind = 0, choosing = 0, cursor_off = 0;
    std::vector<double> sets;
    for (int n = 0; n < 12000 && run.engine->room_name() == "room_transition_hills2"; ++n) {
      if (d_ex() != 0 && (sets.empty() || sets.back() != global.msc)) sets.push_back(global.msc);
      if (auto* w = walk_of(run)) {
        darkest = std::max(darkest, w->ft);
        // Melphis leads: he waits ahead during Avery's lines and the party
        // never walks past him, not even between the boxes.
        const auto* b = marcher(run, w->char0);
        const auto* m = marcher(run, w->char2);
        if (b && m && m->x <= b->x) ++melphis_behind;
      }
      // The choice cursor scrolls with the view, beside a portrait or without one.
      if (const auto* c = run.engine->first<obj_choicer>()) {
        ++choosing;
        if (c->x != run.engine->view.x + (global.fc != 0 ? 94 : 32)) ++cursor_off;
      }
      if (d_ex() != 0)
        run.tap(SDLK_z);
      else
        run.step();
    }
    ASSERT_GE(sets.size(), 4u);
    EXPECT_EQ(sets[0], 40);
    EXPECT_EQ(sets[1], 41);
    EXPECT_EQ(sets[2], 42);
    EXPECT_EQ(sets.back(), 48);
    EXPECT_EQ(darkest, 1);  // the act title was shown in full
    EXPECT_EQ(melphis_behind, 0);
    EXPECT_GT(choosing, 0);
    EXPECT_EQ(cursor_off, 0);
    run.step(2);
    EXPECT_EQ(run.engine->room_name(), "room_hills31");
    EXPECT_EQ(global.plot, 14);
  }
  {
    SCOPED_TRACE("a murderer: sets 40 then 41, then the faint");
    Game run("room_transition_hills2", [] { act_end(1); });
    std::vector<double> sets;
    int black_at = -1, frames = 0;
    for (; frames < 12000 && run.engine->room_name() == "room_transition_hills2"; ++frames) {
      if (d_ex() != 0 && (sets.empty() || sets.back() != global.msc)) sets.push_back(global.msc);
      auto* fade = run.engine->first<obj_fadeout>();
      if (black_at < 0 && fade && fade->image_alpha >= 1) black_at = frames;
      if (d_ex() != 0)
        run.tap(SDLK_z);
      else
        run.step();
    }
    EXPECT_EQ(sets, (std::vector<double>{40, 41, 48}));
    EXPECT_EQ(run.engine->room_name(), "room_faintcutscene");
    EXPECT_EQ(global.plot, 15);  // 14 from the walk, 15 as the faint's room begins
    // The fade is black after 125 frames; the faint holds it to its 500th.
    ASSERT_GT(black_at, 0);
    EXPECT_NEAR(frames - black_at, 500 - 125, 3);
  }
}

TEST(TransitionWalk, MelphisAloneTalksByRoute) {
  const struct {
    double kills;
    std::vector<double> sets;
    const char* room;
  } cases[] = {
      {0, {40, 41, 48}, "room_hills31"},  // his talk and his second
      {1, {41, 48}, "room_faintcutscene"},  // a murderer hears only his opening, then faints
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kills);
    static double kills;
    kills = c.kills;
    Game run("room_transition_hills2", [] {
      act_end(kills);
      global.char_[1] = 4;
      global.char_[2] = 0;
    });
    EXPECT_EQ(play_through(run, "room_transition_hills2", 12000), c.sets);
    EXPECT_EQ(run.engine->room_name(), c.room);
  }
}

}  // namespace
