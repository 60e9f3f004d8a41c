// The real program in room_hills20B_miniboss: the story's trigger by plot
// (11 he speaks first, 12 the battle at once, 13 nothing); and from plot 12
// with Avery and Melphis five Convince turns through the menus fill
// Andriano's mercy, a Falter pleads, Avery spares him, and the story counter
// and the spare count rise.
#include <cstdlib>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Runs the game as a separate process with its input, save, log and state dump all inside dir,
// then returns the dump as JSON. The options follow the fixed settings on the command line.
nlohmann::json run(const TempDir& dir, const std::string& options, const std::string& script, int frames) {
  const std::string input = dir.write("input.txt", script);
  const std::string dump = dir.file("trigger.json");
  const std::string cmd = std::string(QM_GAME_EXE) + " --headless --room room_hills20B_miniboss --seed 1" +
                          " --renderer null --set char[1]=2 " + options + " --savedir " + dir.file("save") +
                          " --input " + input + " --frames " + std::to_string(frames) + " --dump-state " + dump +
                          " 2>" + dir.file("log.txt");
  // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that returns a
  // value. After a failed run the parse below still happens, and it throws if the dump is not
  // JSON.
  EXPECT_EQ(std::system(cmd.c_str()), 0) << testing_support::read_file(dir.file("log.txt"));
  return nlohmann::json::parse(testing_support::read_file(dump));
}

TEST(MinibossRun, TheTriggerByPlot) {
  // From x 200 the leader walks to x 650 by frame 170, then pages every box.
  std::string script = "5 press Right\n155 release Right\n";
  for (int f = 200; f < 1500; f += 30) script += std::to_string(f) + " tap Z 2\n";
  struct Case {
    double plot;
    int frames;
    double battle, plot_after;
    bool box;
  };
  // Frame 180 falls before the first Z at 200, so with plot 11 his box is still open and there is
  // no battle. The same run continued to 1500 has paged the boxes, started the battle and raised
  // plot to 12.
  for (const Case& c : {Case{11, 180, 0, 11, true}, Case{11, 1500, 1, 12, false}, Case{12, 180, 1, 12, false},
                        Case{13, 400, 0, 13, false}}) {
    // A new directory for each case, so that no save or dump carries over from the one before.
    TempDir dir;
    // The cast makes the option read plot=11; std::to_string on the double would give 11.000000.
    const auto state = run(dir, "--set plot=" + std::to_string(static_cast<int>(c.plot)), script, c.frames);
    const auto& g = state["globals"];
    const std::string what = "plot " + std::to_string(c.plot) + " at frame " + std::to_string(c.frames);
    EXPECT_EQ(g["battle"], c.battle) << what;
    EXPECT_EQ(g["plot"], c.plot_after) << what;
    EXPECT_EQ(state["instances"].contains("obj_dialoguer"), c.box) << what;
    EXPECT_EQ(state["instances"].contains("obj_andriano_miniboss"), c.battle == 1) << what << ": one miniboss";
    if (c.battle == 1) EXPECT_EQ(g["specialbattle"], 1) << what;
    if (c.plot == 13) EXPECT_FALSE(state["instances"].contains("obj_room_event")) << "the trigger removed itself";
  }
}

TEST(MinibossRun, TheScriptedSpareThroughTheMenus) {
  TempDir dir;
  const std::string dump = dir.file("state.json");
  // Keys are bound to frame numbers, so a change in the length of a phase, a text or a menu's
  // debounce can make the script press on the wrong page.
  const std::string cmd = std::string(QM_GAME_EXE) +
                          " --headless --room room_hills20B_miniboss --seed 1 --renderer null"
                          " --set plot=12 --set char[1]=2 --set char[2]=4 --set hp[1]=999 --set max_hp[1]=999"
                          " --savedir " + dir.file("save") + " --input " + QM_TEST_DIR +
                          "/battle/miniboss_spare.input --frames 5200 --dump-state " + dump + " 2>" +
                          dir.file("log.txt");
  // Fatal here, since without a finished run there is no state to check.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << testing_support::read_file(dir.file("log.txt"));
  const auto state = nlohmann::json::parse(testing_support::read_file(dump));
  const auto& g = state["globals"];
  EXPECT_EQ(g["battle"], 0);
  EXPECT_EQ(g["interact"], 0);
  // The run starts at 12, so a second raise would show as 14.
  EXPECT_EQ(g["plot"], 13) << "raised once, by his removal";
  EXPECT_EQ(g["flag"][41], 1) << "one spare";
  EXPECT_EQ(g["flag"][51], 2) << "his outcome: spared";
  EXPECT_EQ(g["flag"][182], 0) << "Avery stays";
  EXPECT_EQ(g["char"], nlohmann::json::array({1, 2, 4}));
  EXPECT_FALSE(state["instances"].contains("obj_andriano_miniboss"));
  // The spare must also have reached the save file, not only the flags in memory.
  const std::string ini = testing_support::read_file(dir.file("save/game.ini"));
  EXPECT_NE(ini.find("Spares=1"), std::string::npos) << ini;
}

}  // namespace
