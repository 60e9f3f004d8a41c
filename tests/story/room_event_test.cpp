// The per-room triggers: the companion comment and the turn-backs.
#include <gtest/gtest.h>

#include "core/global.h"
#include "core/lang.h"
#include "core/party.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "overworld/mainchar.h"
#include "story/obj_room_event.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Game;

// The order of the returned list matters: a test below reads the two placed triggers at indexes 0
// and 1 and the one made by a victory at index 2, so it must stay the engine's own order.
std::vector<obj_room_event*> triggers(Game& run) {
  std::vector<obj_room_event*> out;
  for (eng::Instance* i : run.engine->all(eng::kind_of<obj_room_event>())) out.push_back(static_cast<obj_room_event*>(i));
  return out;
}

// Confirms until the box is gone.
void close_box(Game& run) {
  // The cap of 400 rounds keeps a box that never closes from hanging the test; the check at the
  // end then reports it.
  for (int i = 0; i < 400 && d_ex() != 0; ++i) {
    run.tap(SDLK_x);
    run.tap(SDLK_z);
  }
  // One more frame after the box is gone, because callers look at global.interact and at the
  // remaining triggers straight after this returns.
  run.step();
  EXPECT_EQ(d_ex(), 0);
}

TEST(CompanionComment, StageTable) {
  const struct {
    double stage;
    bool avery, melphis;
    int face;
    size_t lines;
    double next;
  } cases[] = {
      {0, true, false, 1, 7, 1},   // Avery's first comment
      {1, true, false, 1, 2, 2},   // his second
      {0, false, true, 3, 2, 2},   // Melphis alone
      {0, true, true, 3, 2, 2},    // both: Melphis speaks
      {1, false, true, 3, 2, 2},   // a first stage with Melphis alone: his comment ends the stages
      {1, true, true, 1, 2, 2},    // Avery's second with both
      {1, false, false, 0, 0, 0},  // nobody: nothing is said
      {2, true, true, 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.stage) + " " + std::to_string(c.avery) + std::to_string(c.melphis));
    const CompanionComment say = companion_comment(c.stage, c.avery, c.melphis);
    EXPECT_EQ(say.face, c.face);
    EXPECT_EQ(say.keys.size(), c.lines);
    // A face of 0 means nobody speaks, so the next stage is compared only for rows with a speaker;
    // the 0 in the last column of the silent rows is a filler.
    if (c.face != 0) {
      EXPECT_EQ(say.next_stage, c.next);
    }
  }
}

// Slot 1 holding 2 is Avery, and flag[180] at 1 marks a violent battle whose comment is still due.
void after_a_violent_battle_with_avery() {
  global.char_[1] = 2;
  global.flag[180] = 1;
}

TEST(CompanionComment, AVictoryMakesItsOwnObjectAndPlacedTriggersKeepTheirRules) {
  Game run("room_town2", after_a_violent_battle_with_avery);
  ASSERT_EQ(triggers(run).size(), 2u);
  scr_winrewards();
  const auto all = triggers(run);
  ASSERT_EQ(all.size(), 3u);
  // Spec 0 is what the two triggers placed in the room carry; the victory adds a third with spec 1
  // and must leave theirs untouched.
  EXPECT_EQ(all[0]->spec, 0);
  EXPECT_EQ(all[1]->spec, 0);
  EXPECT_EQ(all[2]->spec, 1);
}

TEST(CompanionComment, WaitsForTheGroundAndAnOpenBoxThenSpeaksOnce) {
  Game run("room_town3", after_a_violent_battle_with_avery);
  // Time for the leader to come to rest, since the comment also waits for the ground and the first
  // wait below must be down to the open box alone.
  run.step(30);
  auto* leader = run.engine->first<obj_mainchar>();
  ASSERT_EQ(leader->grounded, 1);
  // A conversation is open: the comment waits for it.
  global.msg[0] = "Hello./%";
  global.interact = 1;
  run.engine->create<obj_dialoguer>(0, 0);
  run.engine->create<obj_room_event>(0, 0)->spec = 1;
  run.step(5);
  // Both flags unchanged means the comment is still pending: flag[13] is the stage reached, and
  // flag[180] is cleared only once the comment is spoken.
  EXPECT_EQ(global.flag[13], 0);
  EXPECT_EQ(global.flag[180], 1);
  // The box goes (its owner gives the controls back) with the leader in the air: it waits too.
  run.engine->with<obj_dialoguer>([&](obj_dialoguer& d) { run.engine->destroy(d); });
  run.engine->with<obj_writer>([&](obj_writer& w) { run.engine->destroy(w); });
  global.interact = 0;
  // Lifted 80 px, the leader is still falling after the single step that follows, so only the
  // missing ground holds the comment back there.
  leader->y -= 80;
  run.step();
  EXPECT_EQ(global.flag[13], 0);
  // The result is not checked here; if the wait runs out, flag[13] is still 0 and the next
  // expectation fails.
  run.step_until([] { return global.flag[13] != 0; }, 200);
  EXPECT_EQ(global.flag[13], 1);
  EXPECT_EQ(global.flag[180], 0);
  EXPECT_EQ(global.interact, 1);
  EXPECT_EQ(global.msg[1], scr_lang_get_string("battle_win_comment1_avery0_0"));
  close_box(run);
  EXPECT_EQ(global.interact, 0);
  EXPECT_TRUE(triggers(run).empty());
  // The next violent battle brings the second comment and the last stage.
  global.flag[180] = 1;
  scr_winrewards();
  run.step_until([] { return d_ex() != 0; }, 100);
  EXPECT_EQ(global.flag[13], 2);
  EXPECT_EQ(global.msg[1], scr_lang_get_string("battle_win_comment1_avery1_0"));
  close_box(run);
  EXPECT_EQ(global.interact, 0);
  // With flag[13] at 2 the stages are used up, so even a violent victory makes no trigger, in line
  // with the last row of the stage table.
  global.flag[180] = 1;
  scr_winrewards();
  EXPECT_TRUE(triggers(run).empty());
}

// ---- turn-backs

struct TurnBackCase {
  const char* what;
  const char* room;
  void (*prepare)();
  SDL_Keycode walk;
  // The exact x where the leader must stand once the box is open.
  double back_x;
  std::string first, second;  // msg[0], msg[1]
};

std::string line(const char* key) { return scr_lang_get_string(key); }
// Clears slot 0 first so that only what scr_aveface writes is returned. This overwrites
// global.msg[0], so it must not be called while a message under test is there.
std::string avery_face(int e) {
  global.msg[0].clear();
  scr_aveface(0, e);
  return global.msg[0];
}
std::string melphis_face(int e) {
  global.msg[0].clear();
  scr_melface(0, e);
  return global.msg[0];
}

void nothing() {}
void named() { global.charname[1] = "Bon"; }
// At Avery's door after he went in (plot 5): the room's turn-back alone.
void named_at_5() {
  named();
  global.plot = 5;
}
void melphis_at_13() {
  global.plot = 13;
  global.char_[1] = 4;
}
void avery_at_14() {
  global.plot = 14;
  global.char_[1] = 2;
}
void alone_at_14() { global.plot = 14; }

TEST(TurnBack, RoomTable) {
  const TurnBackCase cases[] = {
      {"town2 from the right", "room_town2", named, SDLK_LEFT, 242, "", ""},
      {"town2 from the left", "room_town2", named, SDLK_RIGHT, 938, "", ""},
      {"town4B before day 2", "room_town4B", nothing, SDLK_LEFT, 122, "", ""},
      {"Avery's house", "room_town_averyhouse0", named_at_5, SDLK_RIGHT, 243, "", ""},
      {"hills2 with Melphis", "room_hills2", melphis_at_13, SDLK_LEFT, 30, "", ""},
      {"hills31 with Avery", "room_hills31", avery_at_14, SDLK_LEFT, 30, "", ""},
      {"hills31 alone", "room_hills31", alone_at_14, SDLK_LEFT, 30, "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Game run(c.room, c.prepare);
    // The expected texts are built before the walk, because the face helpers write to
    // global.msg[0], the slot the turn-back fills later.
    std::string first, second;
    const std::string room = c.room;
    if (room == "room_town2" || room == "room_town_averyhouse0") {
      first = avery_face(1);
      // "Bon" matches the name that named() puts in charname[1].
      second = scr_get_subst_string(line("obj_room_event0"), std::string("Bon"));
    } else if (room == "room_town4B" || c.prepare == alone_at_14) {
      first = line("obj_room_event5");
    } else if (c.prepare == avery_at_14) {
      first = avery_face(5);
      second = line("obj_room_event13");
    } else {
      first = melphis_face(0);
      second = line("obj_room_event13");
    }
    // Twice: the rule is ready again once its box has closed.
    for (int round = 0; round < 2; ++round) {
      SCOPED_TRACE(round);
      run.hold(c.walk);
      ASSERT_TRUE(run.step_until([] { return d_ex() != 0; }, 600));
      // Released before the box is closed; a key still held would walk the leader back into the
      // trigger and take the controls again.
      run.release(c.walk);
      EXPECT_EQ(run.engine->first<obj_mainchar>()->x, c.back_x);
      EXPECT_EQ(global.msg[0], first);
      // An empty second text marks the turn-backs without a face, where the line itself is in slot
      // 0.
      if (!second.empty()) EXPECT_EQ(global.msg[1], second);
      EXPECT_EQ(global.interact, 1);
      close_box(run);
      EXPECT_EQ(global.interact, 0);
      EXPECT_EQ(run.engine->room_name(), c.room);
    }
  }
}

void distrust() { global.flag[3] = 2; }

TEST(TurnBack, TheDistrustRouteWalksThroughTheTown) {
  // No wall and no line: that route never raises plot, so the town stays open.
  Game run("room_town2", distrust);
  // The same walk that is turned back at x 242 in the room table.
  run.hold(SDLK_LEFT);
  EXPECT_TRUE(run.step_until([&] { return run.engine->room_name() != "room_town2"; }, 900));
  EXPECT_EQ(d_ex(), 0);
  EXPECT_EQ(run.engine->room_name(), "room_town1");
}

void at_plot_4() { global.plot = 4; }

TEST(TurnBack, DoneOnceItsStepIsDone) {
  Game run("room_town2", at_plot_4);
  // With plot at 4 the walk that otherwise ends at x 938 runs through to the next room.
  run.hold(SDLK_RIGHT);
  EXPECT_TRUE(run.step_until([&] { return run.engine->room_name() != "room_town2"; }, 900));
  EXPECT_EQ(run.engine->room_name(), "room_town3");
}

}  // namespace
