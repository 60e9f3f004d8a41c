// The program itself, run headless as a player's first start would run it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

int run(const std::string& args) { return std::system((std::string(QM_GAME_EXE) + " " + args + " 2>/dev/null").c_str()); }

nlohmann::json dump_of(const TempDir& dir) {
  std::ifstream in(dir.file("dump.json"));
  return nlohmann::json::parse(in, nullptr, false);
}

TEST(Program, FirstStartWritesTheSettingsAndReachesTheIntro) {
  TempDir dir;
  const std::string args = "--headless --renderer null --frames 120 --seed 1 --savedir " + dir.path().string() +
                           " --dump-state " + dir.file("dump.json");
  ASSERT_EQ(run(args), 0);
  const std::string config = testing_support::read_file(dir.file("true_config.ini"));
  for (const char* line : {"LANG=", "BORDER=1", "SCALE=0", "FILTER=0"})
    EXPECT_NE(config.find(line), std::string::npos) << config;
  const auto dump = dump_of(dir);
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["room"], "room_intro");
  const auto& g = dump["globals"];
  EXPECT_EQ(g["char"], nlohmann::json::array({1, 0, 0}));
  EXPECT_EQ(g["hp"][1], 30);
  EXPECT_EQ(g["msg"].size(), 100u);
  EXPECT_EQ(g["msg"][99], "%%");
  int nonzero = 0;
  for (const auto& f : g["flag"]) nonzero += f.get<double>() != 0;
  EXPECT_EQ(nonzero, 12);

  // With the intro skipped the next start goes to the menu.
  std::ofstream(dir.file("true_config.ini"), std::ios::app) << "[SKIPINTRO]\nSKIPINTRO=1\n";
  std::ofstream(dir.file("game.ini")) << "";
  ASSERT_EQ(run(args), 0);
  EXPECT_EQ(dump_of(dir)["room"], "room_menu");
}

// --set puts a run at any point of the story: applied on the new game's
// state, before the first room.
TEST(Program, SetGivesGlobalsBeforeTheFirstRoom) {
  TempDir dir;
  const std::string base = "--headless --renderer null --frames 3 --savedir " + dir.path().string() +
                           " --dump-state " + dir.file("dump.json");
  ASSERT_EQ(run(base + " --room room_town2 --set plot=20 --set flag[26]=1 --set 'charname[1]=Kim Lee'"), 0);
  auto g = dump_of(dir)["globals"];
  EXPECT_EQ(g["plot"], 20);
  EXPECT_EQ(g["flag"][26], 1);
  EXPECT_EQ(g["charname"][1], "Kim Lee");
  EXPECT_EQ(g["hp"][1], 30);  // the rest is a new game's

  // Without --room the start-up in the first room applies them.
  ASSERT_EQ(run(base + " --set plot=20"), 0);
  EXPECT_EQ(dump_of(dir)["globals"]["plot"], 20);

  // A wrong one stops the program before it starts, naming the fault.
  const std::string out = dir.file("err.txt");
  EXPECT_NE(std::system((std::string(QM_GAME_EXE) + " " + base + " --set plots=1 2>" + out).c_str()), 0);
  EXPECT_NE(testing_support::read_file(out).find("no global named plots"), std::string::npos);
  EXPECT_NE(run(base + " --set plot"), 0);
}

// A relative save folder holds the settings itself: the second start is not
// a first run again.
TEST(Program, RelativeSaveDirHoldsTheSettings) {
  TempDir dir;
  const std::string cmd = "cd " + dir.path().string() + " && " + QM_GAME_EXE +
                          " --headless --renderer null --frames 3 --savedir saves --dump-state d.json 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() / "saves" / "true_config.ini"));
  EXPECT_FALSE(std::filesystem::exists(dir.path() / "saves" / "saves"));
  std::ofstream(dir.path() / "saves" / "true_config.ini") << "[LANG]\nLANG=ru\n";
  std::ofstream(dir.path() / "saves" / "game.ini") << "";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  std::ifstream in(dir.path() / "d.json");
  EXPECT_EQ(nlohmann::json::parse(in, nullptr, false)["globals"]["lang"], "ru");
}

// What a packager and a first-time player meet: the version, a clear word
// without a display, and an installed copy that finds its data from anywhere.
TEST(Program, VersionNoDisplayAndAnInstalledCopy) {
  TempDir dir;
  const std::string exe = QM_GAME_EXE;
  const std::string out = dir.file("out.txt");
  ASSERT_EQ(std::system((exe + " --version >" + out).c_str()), 0);
  EXPECT_EQ(testing_support::read_file(out).rfind("quellmarsh ", 0), 0u);

  // No display and no --headless: a message and exit code 1, not an unseen run.
  const int rc = std::system(("env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + exe +
                              " --frames 5 2>" + out).c_str());
  EXPECT_TRUE(WIFEXITED(rc) && WEXITSTATUS(rc) == 1) << rc;
  EXPECT_NE(testing_support::read_file(out).find("--headless"), std::string::npos);

  // Installed under a prefix and started from another folder, it reaches the menu.
  const std::string prefix = dir.file("prefix");
  ASSERT_EQ(std::system((std::string(QM_CMAKE) + " --install " + QM_BUILD_DIR + " --prefix " + prefix +
                         " >/dev/null").c_str()),
            0);
  for (const char* f : {"bin/quellmarsh", "share/quellmarsh/rooms/order.txt", "share/quellmarsh/text/en",
                        "share/quellmarsh/assets/sprites.json", "share/quellmarsh/generated/music/mus_menu.ogg",
                        "share/applications/quellmarsh.desktop", "share/icons/hicolor/64x64/apps/quellmarsh.png"})
    EXPECT_TRUE(std::filesystem::exists(prefix + "/" + f)) << f;
  const std::string desktop = testing_support::read_file(prefix + "/share/applications/quellmarsh.desktop");
  EXPECT_NE(desktop.find("Exec=quellmarsh"), std::string::npos);
  EXPECT_NE(desktop.find("Icon=quellmarsh"), std::string::npos);
  std::filesystem::create_directories(dir.file("saves"));
  std::ofstream(dir.file("saves/true_config.ini")) << "[SKIPINTRO]\nSKIPINTRO=1\n";
  std::ofstream(dir.file("saves/game.ini")) << "";
  std::filesystem::create_directories(dir.file("elsewhere"));
  const std::string run_installed = "cd " + dir.file("elsewhere") + " && " + prefix +
                                    "/bin/quellmarsh --headless --frames 120 --savedir ../saves --dump-state d.json "
                                    "2>" + out;
  ASSERT_EQ(std::system(run_installed.c_str()), 0) << testing_support::read_file(out);
  std::ifstream in(dir.file("elsewhere/d.json"));
  const auto dump = nlohmann::json::parse(in, nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["room"], "room_menu");
  EXPECT_EQ(dump["globals"]["lang"], "en");  // the text tables were found
}

}  // namespace
