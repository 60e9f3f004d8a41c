// The real program in room_hills20B_miniboss from plot 12 with Avery and
// Melphis: the battle starts at x 640, five Convince turns through the
// menus fill Andriano's mercy, a Falter pleads, Avery spares him, and the
// story counter and the spare count rise.
#include <cstdlib>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(MinibossRun, TheScriptedSpareThroughTheMenus) {
  TempDir dir;
  const std::string dump = dir.file("state.json");
  const std::string cmd = std::string(QM_GAME_EXE) +
                          " --headless --room room_hills20B_miniboss --seed 1 --renderer null"
                          " --set plot=12 --set char[1]=2 --set char[2]=4 --set hp[1]=999 --set max_hp[1]=999"
                          " --savedir " + dir.file("save") + " --input " + QM_TEST_DIR +
                          "/battle/miniboss_spare.input --frames 5200 --dump-state " + dump + " 2>" +
                          dir.file("log.txt");
  ASSERT_EQ(std::system(cmd.c_str()), 0) << testing_support::read_file(dir.file("log.txt"));
  const auto state = nlohmann::json::parse(testing_support::read_file(dump));
  const auto& g = state["globals"];
  EXPECT_EQ(g["battle"], 0);
  EXPECT_EQ(g["interact"], 0);
  EXPECT_EQ(g["plot"], 13) << "raised once, by his removal";
  EXPECT_EQ(g["flag"][41], 1) << "one spare";
  EXPECT_EQ(g["flag"][51], 2) << "his outcome: spared";
  EXPECT_EQ(g["flag"][182], 0) << "Avery stays";
  EXPECT_EQ(g["char"], nlohmann::json::array({1, 2, 4}));
  EXPECT_FALSE(state["instances"].contains("obj_andriano_miniboss"));
  const std::string ini = testing_support::read_file(dir.file("save/game.ini"));
  EXPECT_NE(ini.find("Spares=1"), std::string::npos) << ini;
}

}  // namespace
