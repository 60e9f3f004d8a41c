/*
 * Plays the game as a separate process through the shell, waits for it to exit and returns the
 * JSON state it dumped into the test's temporary directory.
 */
#include "tests/support/program_run.h"

#include <cstdlib>

#include <gtest/gtest.h>

namespace testing_support {

nlohmann::json run_program(const TempDir& dir, const std::string& room, const std::string& script, int frames) {
  const std::string input = dir.write("input.txt", script);
  // The frame count keeps the dumps of runs of different length apart; the save folder and the log
  // are shared.
  const std::string dump = dir.file("state" + std::to_string(frames) + ".json");
  const std::string cmd = std::string(QM_GAME_EXE) + " --headless --room " + room + " --seed 7 --renderer null --savedir " +
                          dir.file("save") + " --input " + input + " --frames " + std::to_string(frames) +
                          " --dump-state " + dump + " 2>" + dir.file("log.txt");
  EXPECT_EQ(std::system(cmd.c_str()), 0) << read_file(dir.file("log.txt"));
  return nlohmann::json::parse(read_file(dump));
}

}  // namespace testing_support
