// The Tix scene on the real program: the bar's distrust copy hands over the
// stake and the grab, and the controls come back with nobody joining;
// examining Melphis where he waits starts the normal route.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// The state dump of a headless run with that input script and options.
nlohmann::json run(const std::string& options, const std::string& script) {
  TempDir dir;
  const std::string input = dir.write("input.txt", script);
  const std::string cmd = std::string(QM_GAME_EXE) + " --headless --renderer null --seed 3 " + options +
                          " --savedir " + dir.path().string() + " --input " + input + " --dump-state " +
                          dir.file("dump.json") + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dir.file("dump.json"));
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(TixScene, TheDistrustRouteInTheBar) {
  std::string script;
  for (int f = 60; f < 2000; f += 9) script += std::to_string(f) + " tap Z 2\n";
  const auto dump = run("--frames 2000 --room room_hills28_bar2 --set plot=2 --set flag[3]=2", script);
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

TEST(TixScene, ExaminingMelphisStartsIt) {
  // From the leader's spot (x 480) to x 210, next to Melphis but not past
  // the scene's own trigger (10 px left of x 200): only the examine starts it.
  for (const bool examine : {false, true}) {
    const auto dump = run("--frames 200 --room room_hills26 --set plot=11 --set char[1]=2",
                          std::string("10 press Left\n100 release Left\n") + (examine ? "130 tap X 2\n" : ""));
    ASSERT_FALSE(dump.is_discarded());
    EXPECT_EQ(dump["globals"]["interact"], examine ? 1 : 0) << (examine ? "examined" : "not examined");
    EXPECT_EQ(dump["instances"].contains("obj_dialoguer"), examine);
  }
}

}  // namespace
