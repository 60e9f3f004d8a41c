// The pause menu in the real program: headless runs from a new game in the
// first room of the woods, played by input scripts, checked on the state
// dump and the files of the save folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Taps the keys one after another, 7 frames apart, from frame 30.
std::string taps(const std::vector<std::string>& keys) {
  std::string s;
  int t = 30;
  for (const std::string& k : keys) {
    s += std::to_string(t) + " tap " + k + "\n";
    t += 7;
  }
  return s;
}

nlohmann::json play(const TempDir& dir, const std::string& script, int frames) {
  const std::string input = dir.write("input.txt", script);
  const std::string cmd = std::string(QM_GAME_EXE) + " --headless --renderer null --seed 7 --room room_woods1 --set flag[0]=1" +
                          " --frames " + std::to_string(frames) + " --savedir " + dir.path().string() +
                          " --input " + input + " --dump-state " + dir.file("dump.json") + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir.file("dump.json"));
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(PauseMenuRun, EquipTalkAndTextSpeedThenClose) {
  TempDir dir;
  const auto dump = play(dir,
                         taps({"Space", "Z", "Z",            // ITEMS; no usable items: the tab stays shut
                               "Right", "Z", "Right", "Z",   // EQUIP, the armour column, the leader
                               "Z", "X", "X",                // the Bandage on; tab row, top page
                               "Down", "Z", "Z", "Z",        // ABILITIES, the leader, Talk
                               "X", "X", "Down", "Z",        // top page, CONFIG
                               "Down", "Down", "Down", "Down", "Z",  // Text speed
                               "X", "X"}),                   // top page, closed
                         250);
  ASSERT_FALSE(dump.is_discarded());
  const auto& g = dump["globals"];
  EXPECT_EQ(g["chararmor"][1], 1);
  EXPECT_EQ(g["armor"][0], 0);
  EXPECT_EQ(g["itemdef"][1][1], 1);
  EXPECT_EQ(g["battleskill"][1], 1);
  EXPECT_EQ(g["flag"][12], 3) << "Medium to Slow";
  EXPECT_EQ(g["interact"], 0);
}

TEST(PauseMenuRun, ReturnToTitleRestartsIntoTheMenuRoom) {
  TempDir dir;
  const auto dump = play(dir, taps({"Space", "Down", "Down", "Z", "Down", "Down", "Down", "Down", "Down", "Down",
                                    "Down", "Z"}),
                         400);
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["room"], "room_menu");
  const std::string config = testing_support::read_file(dir.file("true_config.ini"));
  EXPECT_NE(config.find("[SKIPINTRO]\nSKIPINTRO=1"), std::string::npos) << config;
}

TEST(PauseMenuRun, ControlsPageSwapsTwoKeysAndDoneWritesTheBindingFile) {
  TempDir dir;
  // JUMP takes ACTION's X; then Z is ACTION, so Done is confirmed with Enter
  const auto dump = play(dir,
                         taps({"Space", "Down", "Down", "Z", "Down", "Z", "Down", "Down", "Down", "Down", "Z", "X",
                               "Down", "Down", "Down", "Down", "Down", "Return"}),
                         200);
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["globals"]["input_k"][4], 88);
  EXPECT_EQ(dump["globals"]["input_k"][5], 90);
  const std::string file = testing_support::read_file(dir.file("config_0.ini"));
  for (int n = 0; n < 12; ++n) {
    const std::string key = "\n" + std::to_string(n) + "=";
    const size_t keyboard = file.find("[KEYBOARD_CONTROLS]"), pad = file.find("[GAMEPAD_CONTROLS]");
    ASSERT_NE(keyboard, std::string::npos);
    ASSERT_NE(pad, std::string::npos);
    EXPECT_NE(file.find(key, keyboard), std::string::npos) << file;
    EXPECT_NE(file.find(key, pad), std::string::npos) << file;
  }
  EXPECT_NE(file.find("\n4=88"), std::string::npos);
  EXPECT_NE(file.find("\n5=90"), std::string::npos);
  EXPECT_NE(file.find("SHOULDERLB_REASSIGN=0"), std::string::npos);
}

}  // namespace
