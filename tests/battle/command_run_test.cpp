// The real program in room_hills1 from a new game's state, three battles
// against Rasco played through the command menus: won by strikes and a menu
// attack, lost by standing still, and spared by Talk, then Flatter.
#include <cstdlib>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

nlohmann::json run(const TempDir& dir, const std::string& script, int frames) {
  const std::string input = dir.write("input.txt", script);
  const std::string dump = dir.file("state" + std::to_string(frames) + ".json");
  const std::string cmd = std::string(QM_GAME_EXE) + " --headless --room room_hills1 --seed 7 --renderer null --savedir " +
                          dir.file("save") + " --input " + input + " --frames " + std::to_string(frames) +
                          " --dump-state " + dump + " 2>" + dir.file("log.txt");
  EXPECT_EQ(std::system(cmd.c_str()), 0) << testing_support::read_file(dir.file("log.txt"));
  return nlohmann::json::parse(testing_support::read_file(dump));
}

// Walks into Rasco's range (the battle starts near frame 46 and its timer is
// full at 466); then the keys given.
std::string script(const std::string& then) { return "5 press Right\n50 release Right\n" + then; }

TEST(CommandRun, WonByStrikesAndAMenuAttack) {
  TempDir dir;
  // Strikes in the enemy phase take him to 18 (not yet below a third); in
  // the command phase Attack on him takes him to 10, and he runs.
  std::string keys;
  for (int f = 120; f <= 290; f += 16) keys += std::to_string(f) + " tap X 2\n";
  keys += "470 tap Space\n480 tap Z\n490 tap Z\n";
  const auto before = run(dir, script(keys), 495);
  EXPECT_EQ(before["globals"]["myfight"], 1) << "the command was committed: the action phase";
  EXPECT_EQ(before["globals"]["charaction"][0], 1);
  EXPECT_EQ(before["globals"]["enemyhp"][0], 18);
  const auto won = run(dir, script(keys), 700);
  const auto& g = won["globals"];
  EXPECT_EQ(won["room"], "room_hills1");
  EXPECT_EQ(g["battle"], 0);
  EXPECT_EQ(g["interact"], 0);
  EXPECT_EQ(g["enemyhp"][0], 10) << "the menu attack's 8";
  EXPECT_FALSE(won["instances"].contains("obj_rasco_enemy"));
  EXPECT_FALSE(won["instances"].contains("obj_battlecontroller"));
  EXPECT_EQ(g["flag"][40], 1) << "a violent defeat";
  EXPECT_EQ(g["flag"][50], 1);
  EXPECT_EQ(g["flag"][51], 1);
  EXPECT_EQ(g["flag"][601], 1) << "the encounter is cleared";
  EXPECT_EQ(g["xp"], 5);
  EXPECT_EQ(g["gild"], 10);
}

TEST(CommandRun, LostByStandingStill) {
  TempDir dir;
  // His swings land every 80 frames or so, and 30 HP last four of them.
  const std::string keys = script("");
  const auto down = run(dir, keys, 600);
  EXPECT_EQ(down["room"], "room_gameover");
  EXPECT_LT(down["globals"]["hp"][1], 0);
  const auto after = run(dir, keys, 3500);
  EXPECT_EQ(after["room"], "room_menu") << "no temporary save: the menu";
}

TEST(CommandRun, SparedByTalkThenFlatter) {
  TempDir dir;
  // Out of his reach and back through the enemy phase; then Special (Talk)
  // → Rasco → Flatter, and the two messages closed.
  std::string keys =
      "60 press Left\n100 release Left\n140 press Right\n150 release Right\n200 press Left\n240 release Left\n"
      "290 press Right\n300 release Right\n340 press Left\n380 release Left\n430 press Right\n440 release Right\n"
      "470 tap Space\n480 tap Down\n490 tap Z\n500 tap Z\n510 tap Z\n";
  for (int f = 570; f < 1000; f += 20) keys += std::to_string(f) + " tap X\n" + std::to_string(f + 10) + " tap Z\n";
  const auto text = run(dir, script(keys), 515);
  EXPECT_EQ(text["globals"]["myfight"], 3) << "the battle text phase";
  EXPECT_EQ(text["globals"]["faceaction"][0], 2);
  EXPECT_EQ(text["globals"]["charaction"][0], 9);
  const auto spared = run(dir, script(keys), 900);
  const auto& g = spared["globals"];
  EXPECT_EQ(g["battle"], 0);
  EXPECT_EQ(g["interact"], 0);
  EXPECT_FALSE(spared["instances"].contains("obj_rasco_enemy"));
  EXPECT_EQ(g["mercymod"][0], 100);
  EXPECT_EQ(g["flag"][41], 1) << "one spare";
  EXPECT_EQ(g["flag"][40], 0);
  EXPECT_EQ(g["flag"][44], 0);
  EXPECT_EQ(g["flag"][50], 2);
  EXPECT_EQ(g["flag"][51], 2);
  EXPECT_EQ(g["flag"][601], 1);
  EXPECT_EQ(g["xp"], 5);
  EXPECT_EQ(g["gild"], 10);
  const std::string ini = testing_support::read_file(dir.file("save/game.ini"));
  EXPECT_NE(ini.find("Spares=1"), std::string::npos) << ini;
}

}  // namespace
