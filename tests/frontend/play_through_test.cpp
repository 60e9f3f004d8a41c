// The way into play on the real program: a new game from an empty save
// directory, a save through the save dialog, and Continue of that slot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "core/global.h"
#include "core/save.h"
#include "frontend/obj_savemenu.h"
#include "tests/frontend/screens_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

nlohmann::json run_program(const TempDir& dir, const std::string& script, int frames) {
  const std::string input = dir.write("input.txt", script);
  const std::string cmd = std::string(QM_GAME_EXE) + " --headless --renderer null --seed 7 --frames " +
                          std::to_string(frames) + " --savedir " + dir.path().string() + " --input " + input +
                          " --dump-state " + dir.file("dump.json") + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir.file("dump.json"));
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(PlayThrough, NewGameThenSaveThenContinue) {
  TempDir dir;
  // 1. The whole intro and logo untouched, then NEW GAME, OK! and the act card.
  auto first = run_program(dir,
                           "# new game\n"
                           "1200 tap Z\n"
                           "1240 tap Return\n",
                           1700);
  ASSERT_FALSE(first.is_discarded());
  EXPECT_EQ(first["room"], "room_woods1");
  const double roll = first["globals"]["flag"][6147];
  EXPECT_GE(roll, 0);
  EXPECT_LT(roll, 100);

  // 2. A game in room_woods3 saved to FILE 2 through the dialog.
  {
    screens_test::Game g(dir.path().string());
    g.start_in("room_woods3");
    g.step();
    global.gild = 55;
    global.charname[1] = "Skully";
    auto* s = g.engine->create<obj_savemenu>(0, 0);
    g.steps(3);
    g.tap(screens_test::key_down);
    g.tap(screens_test::key_confirm);
    g.steps(3);
    g.tap(screens_test::key_confirm);
    ASSERT_EQ(s->coord, obj_savemenu::saved);
    g.steps(3);
    g.tap(screens_test::key_confirm);
    EXPECT_EQ(global.interact, 0);
  }

  // 3. Skip the splash and the logo, FILE 2, Continue.
  auto third = run_program(dir,
                           "20 tap Z\n"
                           "80 tap Z\n"
                           "140 tap Down\n"
                           "150 tap Down\n"
                           "160 tap Z\n"
                           "180 tap Z\n",
                           300);
  ASSERT_FALSE(third.is_discarded());
  EXPECT_EQ(third["room"], "room_woods3");
  EXPECT_EQ(third["globals"]["gild"], 55);
  EXPECT_EQ(third["globals"]["charname"][1], "Skully");
  EXPECT_EQ(third["globals"]["filechoice"], 1);
}

// Taps of no length (pressed and let go between two frames) count as presses.
TEST(PlayThrough, QuickTapsStartANewGame) {
  TempDir dir;
  auto dump = run_program(dir, "1200 tap Z 0\n1240 tap Return 0\n", 1700);
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["room"], "room_woods1");
}

}  // namespace
