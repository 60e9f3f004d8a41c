// The real program in room_hills4 from a new game's state: walking left
// meets the two Falters and starts the battle; standing still, every stone
// that lands takes the Falter's attack; Talk, then Convince in the command
// phase spares the first Falter; walking to and fro through the next enemy
// phase, the stones miss; a second Convince ends the battle with both spared.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "tests/support/program_run.h"

namespace {

using testing_support::TempDir;

nlohmann::json run(const TempDir& dir, const std::string& script, int frames) {
  return testing_support::run_program(dir, "room_hills4", script, frames);
}

// Convince on the first Falter listed: Special (Talk), the target, then UP
// from Flatter in the ACT list; X finishes the answer's typing, Z closes it.
std::string convince(int at) {
  std::string s;
  for (const auto& [dt, key] : std::initializer_list<std::pair<int, const char*>>{
           {0, "Space"}, {70, "Down"}, {80, "Z"}, {90, "Z"}, {100, "Up"}, {110, "Z"}, {190, "X"}, {210, "Z"}})
    s += std::to_string(at + dt) + " tap " + key + "\n";
  return s;
}

TEST(Hills4Run, TwoFaltersHitThenAreConvincedOneByOne) {
  TempDir dir;
  std::string script = "5 press Left\n40 release Left\n" + convince(470);
  // The next enemy phase: long strides to and fro, so the stones fly where the leader was.
  for (int f = 790, k = 0; f < 1150; f += 81, ++k) {
    const char* key = k % 2 == 0 ? "Right" : "Left";
    script += std::to_string(f) + " press " + key + "\n" + std::to_string(std::min(f + 80, 1150)) + " release " + key + "\n";
  }
  script += convince(1170);

  const auto hit = run(dir, script, 460);
  EXPECT_EQ(hit["globals"]["battle"], 1);
  EXPECT_EQ(hit["instances"]["obj_falter_enemy"], 2);
  EXPECT_EQ(hit["globals"]["enemyatk"][0], 3);
  const double hp = hit["globals"]["hp"][1];
  EXPECT_LT(hp, 30) << "stones landed on the leader standing still";
  EXPECT_DOUBLE_EQ(std::fmod(30 - hp, 3), 0) << "3 each";

  const auto one = run(dir, script, 760);
  EXPECT_EQ(one["globals"]["battle"], 1);
  EXPECT_EQ(one["globals"]["flag"][51], 2) << "the first Falter spared";
  EXPECT_EQ(one["globals"]["flag"][41], 1);
  EXPECT_EQ(one["instances"]["obj_falter_enemy"], 1);

  const auto dodged = run(dir, script, 1160);
  EXPECT_EQ(dodged["globals"]["battle"], 1);
  EXPECT_EQ(dodged["globals"]["hp"][1], one["globals"]["hp"][1]) << "the strides kept the stones off";

  const auto both = run(dir, script, 1500);
  EXPECT_EQ(both["globals"]["battle"], 0);
  EXPECT_EQ(both["globals"]["flag"][41], 2);
  EXPECT_EQ(both["globals"]["flag"][50], 2) << "the battle ended in mercy";
  EXPECT_EQ(both["globals"]["flag"][52], 2);
  EXPECT_FALSE(both["instances"].contains("obj_falter_enemy"));
  EXPECT_FALSE(both["instances"].contains("obj_battlecontroller"));
}

}  // namespace
