// The real program in room_hills1 from a new game's state: walking right
// meets Rasco and starts the battle; a strike, then running left escapes
// it while Rasco stays; walking back once he has rejoined starts it again
// with the HP he kept.
#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

using testing_support::TempDir;

nlohmann::json run(const TempDir& dir, const std::string& script, int frames) {
  return testing_support::run_program(dir, "room_hills1", script, frames);
}

TEST(Hills1Run, BattleEscapeAndTheSameRascoAgain) {
  TempDir dir;
  // Right into his range, wait for him, one strike, run left, stand; after
  // he has been away 500 frames walk back right.
  const std::string script =
      "5 press Right\n50 release Right\n140 tap X 2\n165 press Left\n285 release Left\n800 press Right\n"
      "900 release Right\n";
  const auto fight = run(dir, script, 200);
  EXPECT_EQ(fight["room"], "room_hills1");
  EXPECT_EQ(fight["globals"]["battle"], 1);
  EXPECT_EQ(fight["globals"]["mnfight"], 2);
  EXPECT_EQ(fight["instances"]["obj_battlecontroller"], 1);
  EXPECT_EQ(fight["instances"]["obj_rasco_enemy"], 1);
  EXPECT_EQ(fight["globals"]["enemyhp"][0], 42) << "one strike of 8";

  const auto away = run(dir, script, 700);
  EXPECT_EQ(away["room"], "room_hills1");
  EXPECT_EQ(away["globals"]["battle"], 0);
  EXPECT_EQ(away["globals"]["enemy"][0], 0);
  EXPECT_EQ(away["instances"]["obj_rasco_enemy"], 1) << "still in the room";
  EXPECT_FALSE(away["instances"].contains("obj_battlecontroller"));

  const auto again = run(dir, script, 910);
  EXPECT_EQ(again["room"], "room_hills1");
  EXPECT_EQ(again["globals"]["battle"], 1);
  EXPECT_EQ(again["instances"]["obj_battlecontroller"], 1);
  EXPECT_EQ(again["instances"]["obj_rasco_enemy"], 1);
  EXPECT_EQ(again["globals"]["enemyhp"][0], 42) << "the HP he kept";
}

}  // namespace
