// The rune gates: presses, judging, opening, and the second gate of hills16.
#include <gtest/gtest.h>

#include "core/global.h"
#include "overworld/actor.h"
#include "overworld/examine.h"
#include "story/runes.h"
#include "tests/story/story_fixture.h"

namespace {

using story_test::Game;

obj_runespuzzle_button* button_at(Game& run, double x) {
  for (eng::Instance* i : run.engine->all(eng::kind_of<obj_runespuzzle_button>()))
    if (i->x == x) return static_cast<obj_runespuzzle_button*>(i);
  ADD_FAILURE() << "no button at x " << x;
  return nullptr;
}

// One image_index per button, in the order the engine lists them; the tests compare every entry
// with the same number, so that order does not matter.
std::vector<double> frames(Game& run) {
  std::vector<double> out;
  for (eng::Instance* i : run.engine->all(eng::kind_of<obj_runespuzzle_button>())) out.push_back(i->image_index);
  return out;
}

int walls(Game& run) {
  const int block = run.engine->sprites().find("spr_wallblock");
  int n = 0;
  for (eng::Instance* i : run.engine->all(eng::kind_of<obj_tile>())) n += i->sprite_index == block;
  return n;
}

int fences(Game& run) {
  int n = 0;
  for (eng::Instance* i : run.engine->all(eng::kind_of<obj_marker>())) n += i->sprite_index == 166;
  return n;
}

// Three frames run after the interaction, so every check that follows a press sees the room once
// those steps are done. With no button at x, button_at has already recorded the failure and only
// the frames pass.
void press(Game& run, double x) {
  if (auto* b = button_at(run, x)) scr_interact(*b);
  run.step(3);
}

TEST(RuneGate, PressTable) {
  const struct {
    const char* room;
    std::vector<double> presses;
    int flag;
    bool opens;
  } cases[] = {
      {"room_hills8", {300, 220, 260, 300}, 200, true},
      {"room_hills16", {280, 240, 320, 200}, 201, true},
      {"room_hills16", {280, 240, 200, 320}, 201, false},  // wrong in the third place
      {"room_hills17", {540, 620, 580}, 202, true},
      {"room_hills17", {540, 580, 620}, 202, false},
      {"room_hills8", {300, 300, 220, 260}, 200, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.room) + " " + std::to_string(c.presses[1]));
    Game run(c.room);
    // Counted before the first press because the rooms differ: hills16 starts with two blocks, so
    // opening its own gate must leave 2 - 1 = 1 rather than none.
    const int shut_walls = walls(run);
    EXPECT_GE(shut_walls, 1);
    EXPECT_GE(fences(run), 1);
    // Stops one short of the end: four presses give i = 0, 1, 2, each of which must leave the flag
    // at 0. The last press is made below, where the gate's verdict is checked.
    for (size_t i = 0; i + 1 < c.presses.size(); ++i) {
      press(run, c.presses[i]);
      // The first press in hills8 shows the first-press frame.
      if (i == 0) EXPECT_EQ(button_at(run, c.presses[0])->image_index, std::string(c.room) == "room_hills8" ? 2 : 1);
      EXPECT_EQ(global.flag[static_cast<size_t>(c.flag)], 0);
    }
    press(run, c.presses.back());
    auto* ctl = run.engine->first<obj_runespuzzle>();
    if (c.opens) {
      EXPECT_EQ(global.flag[static_cast<size_t>(c.flag)], 1);
      EXPECT_EQ(walls(run), shut_walls - 1);  // the second gate of hills16 stays
      EXPECT_EQ(ctl->won, 1);
      for (double f : frames(run)) EXPECT_EQ(f, 1);
    } else {
      // Judged wrong once full: every button unlit at once, the sequence empty.
      EXPECT_EQ(global.flag[static_cast<size_t>(c.flag)], 0);
      EXPECT_EQ(walls(run), shut_walls);
      EXPECT_EQ(ctl->cur_r, 0);
      for (double f : frames(run)) EXPECT_EQ(f, 0);
    }
  }
}

// Handed to Game as its prepare step, which runs before the room is entered, so the room is
// already built with the flag set.
void hills8_open() { global.flag[200] = 1; }

TEST(RuneGate, AnOpenGateStaysOpen) {
  Game run("room_hills8", hills8_open);
  EXPECT_EQ(walls(run), 0);
  EXPECT_EQ(fences(run), 0);
  for (double f : frames(run)) EXPECT_EQ(f, 1);
  // Four presses of one button fill the hills8 sequence with a wrong order (300, 220, 260, 300 is
  // the right one). The buttons go dark, but the flag and the missing wall must not come back.
  for (double x : {220, 220, 220, 220}) press(run, x);
  for (double f : frames(run)) EXPECT_EQ(f, 0);
  EXPECT_EQ(global.flag[200], 1);
  EXPECT_EQ(walls(run), 0);
}

void hills19_pressed() { global.flag[203] = 1; }
void hills16_open() { global.flag[201] = 1; }

// Each block builds its own Game, and its constructor resets the global state. The flag set by the
// press in hills19 is therefore gone by the next block, which sets it again through its prepare
// function.
TEST(RuneGate, TheHills19ButtonTakesTheSecondGateOfHills16) {
  {
    Game run("room_hills16");
    EXPECT_EQ(walls(run), 2);
    EXPECT_EQ(fences(run), 2);
  }
  {
    Game run("room_hills19");
    press(run, 320);
    EXPECT_EQ(global.flag[203], 1);
    EXPECT_EQ(button_at(run, 320)->image_index, 1);
  }
  {
    Game run("room_hills16", hills19_pressed);
    EXPECT_EQ(walls(run), 1);
    EXPECT_EQ(fences(run), 1);
  }
  {
    // With its own gate open, the second is gone whatever the other button did.
    Game run("room_hills16", hills16_open);
    EXPECT_EQ(walls(run), 0);
    EXPECT_EQ(fences(run), 0);
  }
}

}  // namespace
