// The Tix scene on the real program: the bar's distrust copy hands over the
// stake and the grab, and the controls come back with nobody joining.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(TixScene, TheDistrustRouteInTheBar) {
  TempDir dir;
  std::string script;
  for (int f = 60; f < 2000; f += 9) script += std::to_string(f) + " tap Z 2\n";
  const std::string input = dir.write("input.txt", script);
  const std::string cmd = std::string(QM_GAME_EXE) +
                          " --headless --renderer null --seed 3 --frames 2000 --room room_hills28_bar2"
                          " --set plot=2 --set flag[3]=2 --savedir " +
                          dir.path().string() + " --input " + input + " --dump-state " + dir.file("dump.json") +
                          " >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir.file("dump.json"));
  const auto dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  const auto& g = dump["globals"];
  EXPECT_EQ(dump["room"], "room_hills28_bar2");
  EXPECT_EQ(g["plot"], 3);
  EXPECT_EQ(g["flag"][15], 1);
  EXPECT_EQ(g["interact"], 0);
  EXPECT_EQ(g["char"], nlohmann::json::array({1, 0, 0}));
  EXPECT_EQ(g["skill"][1][1], 2);
  EXPECT_FALSE(dump["instances"].contains("obj_tix_cutscene_and_minigame"));
  EXPECT_FALSE(dump["instances"].contains("obj_marker"));
}

}  // namespace
