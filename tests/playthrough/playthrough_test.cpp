// The chapter played on its routes: the route driver plays each from program
// start in its own process; the real program then replays the keys it chose,
// and the keys kept in tests/playthrough/routes/, and must end where the
// driver did. scripts/routes writes the kept keys again after a change.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/route_summary.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// The system language is set alike for every run: the scripts choose the
// route's language on the title menu themselves.
const std::string same_language = "env LANG=C.UTF-8 LC_ALL= LC_MESSAGES= LANGUAGE= ";

nlohmann::json read_json(const std::string& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}

// Replays `script` on the real program, headless, on a fresh save folder.
nlohmann::json replay(const TempDir& dir, const std::string& name, const std::string& script, const nlohmann::json& want) {
  // A route to the chapter's end ends the program itself, through "Exit game":
  // the replay may run on past that frame, and must stop on it.
  const long frames = want["frame"].get<long>() + (want["room"] == "room_act_ii_end" ? 600 : 0);
  std::string pre;
  for (const auto& a : want.value("args", nlohmann::json::array())) pre += " '" + a.get<std::string>() + "'";
  const std::string save = dir.file(name + ".save");
  std::filesystem::create_directories(save);
  // A second run starts on what the first left in "game.ini".
  const std::string ini_before = want.value("game.ini before", "");
  if (!ini_before.empty()) std::ofstream(save + "/game.ini") << ini_before;
  const std::string dump = dir.file(name + ".dump.json");
  const std::string cmd = same_language + QM_GAME_EXE + " --headless --renderer null --seed 1 --savedir " + save +
                          " --input " + script + " --frames " + std::to_string(frames) + " --dump-state " + dump +
                          pre + " 2>/dev/null";
  const auto start = std::chrono::steady_clock::now();
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  // Headless, the chapter replays far faster than it plays (30 frames a second).
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(want["frame"].get<double>() / 30 / seconds, 200) << name << " replayed in " << seconds << " s";
  nlohmann::json s = testing_support::route_summary(read_json(dump), save);
  s["args"] = want.value("args", nlohmann::json::array());
  if (!ini_before.empty()) s["game.ini before"] = ini_before;
  return s;
}

std::vector<std::string> kept_routes() {
  std::vector<std::string> names;
  for (const auto& f : std::filesystem::directory_iterator(std::string(QM_TEST_DIR) + "/playthrough/routes"))
    if (f.path().extension() == ".txt") names.push_back(f.path().stem().string());
  std::sort(names.begin(), names.end());
  return names;
}

class Route : public testing::TestWithParam<std::string> {};

TEST_P(Route, DriverAndProgramEndAlike) {
  const std::string name = GetParam();
  TempDir dir;
  const std::string cmd = same_language + QM_ROUTE_DRIVER + " " + name + " " + dir.path().string() + " >" +
                          dir.file("driver.txt") + " 2>/dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << testing_support::read_file(dir.file("driver.txt"));
  const nlohmann::json driven = read_json(dir.file(name + ".expect.json"));
  ASSERT_FALSE(driven.is_discarded());

  // The program, given the driver's keys, ends in the same state.
  EXPECT_EQ(replay(dir, "fresh", dir.file(name + ".txt"), driven).dump(1), driven.dump(1));

  // The kept keys still play the same route (scripts/routes writes them again).
  const std::string kept = std::string(QM_TEST_DIR) + "/playthrough/routes/" + name;
  const nlohmann::json want = read_json(kept + ".expect.json");
  ASSERT_FALSE(want.is_discarded()) << kept << ".expect.json";
  EXPECT_EQ(replay(dir, "kept", kept + ".txt", want).dump(1), want.dump(1))
      << "the kept route no longer plays as recorded: run scripts/routes and review the change";
}

INSTANTIATE_TEST_SUITE_P(Playthrough, Route, testing::ValuesIn(kept_routes()),
                         [](const testing::TestParamInfo<std::string>& p) {
                           std::string n = p.param;
                           for (char& c : n)
                             if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

}  // namespace
