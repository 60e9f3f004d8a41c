// The shop counter and the save point on the real program, headless: scripted
// keys, then the dumped state and the save folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/global.h"
#include "overworld/terrain.h"
#include "overworld/townsfolk.h"
#include "tests/support/game_run.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

nlohmann::json run(const TempDir& dir, const std::string& args, const std::string& script, int frames) {
  const std::string input = dir.write("input.txt", script);
  const std::string dump = dir.file("dump.json");
  std::filesystem::remove(dump);
  const std::string cmd = std::string(QM_GAME_EXE) + " --headless --renderer null --seed 3 --frames " +
                          std::to_string(frames) + " --savedir " + dir.file("save") + " --input " + input +
                          " --dump-state " + dump + args + " >/dev/null 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  std::ifstream in(dump);
  return nlohmann::json::parse(in, nullptr, false);
}

// In the minimarket: a step to the register, open it, the buy page, buy the
// Muesli Bar (20) and the Cookies (20); ENTER on the buy page with the cursor
// on the Cookies, then the top page's Back row.
const std::string shopping =
    "20 tap Right 12\n"
    "60 tap X\n"       // the register: top page
    "80 tap Z\n"       // Buy
    "100 tap Z\n"      // Muesli Bar
    "120 tap Down\n"
    "130 tap Z\n"      // Cookies
    "150 tap Return\n" // back to the top page, no purchase
    "170 tap Down\n"
    "180 tap Down\n"
    "190 tap Z\n";     // Back: the shop closes

TEST(ShopRun, TheMinimarketsRegisterSellsForGildAndEnterNeverBuys) {
  struct Case {
    double gild;
    double gild_after;
    double item0, item1, item2;
  } cases[] = {
      {100, 60, 1, 2, 0},  // both wares; ENTER on the Cookies bought nothing more
      {40, 0, 1, 2, 0},    // money equal to the prices leaves nothing
      {10, 10, 0, 0, 0},   // too little money: nothing bought
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gild);
    TempDir dir;
    auto dump = run(dir, " --room room_town_minimarket --set gild=" + std::to_string(static_cast<int>(c.gild)),
                    shopping, 240);
    ASSERT_FALSE(dump.is_discarded());
    const auto& g = dump["globals"];
    EXPECT_EQ(dump["room"], "room_town_minimarket");
    EXPECT_EQ(g["gild"], c.gild_after);
    EXPECT_EQ(g["item"][0], c.item0);
    EXPECT_EQ(g["item"][1], c.item1);
    EXPECT_EQ(g["item"][2], c.item2);
    EXPECT_EQ(g["armor"][1], 0) << "the Bandage was never chosen";
    EXPECT_EQ(g["interact"], 0) << "the Back row gives the controls back";
  }
}

TEST(SavePointRun, ExamineSavesToFileOneHealsAndContinueReturnsThere) {
  TempDir dir;
  // room_town1: walk left to the save point, examine it, FILE 1, Yes, close.
  auto saved = run(dir, " --room room_town1 --set hp[1]=3",
                   "10 press Left\n"
                   "62 release Left\n"
                   "80 tap X\n"
                   "110 tap Z\n"
                   "140 tap Z\n"
                   "170 tap Z\n",
                   220);
  ASSERT_FALSE(saved.is_discarded());
  EXPECT_EQ(saved["room"], "room_town1");
  EXPECT_EQ(saved["globals"]["hp"][1], saved["globals"]["max_hp"][1]);
  EXPECT_EQ(saved["globals"]["interact"], 0);
  EXPECT_TRUE(std::filesystem::exists(dir.file("save/file_ch1_0"))) << "FILE 1";
  EXPECT_TRUE(std::filesystem::exists(dir.file("save/file_ch1_9"))) << "the temporary slot";

  // A new run: skip the splash and the logo, FILE 1, Continue.
  auto continued = run(dir, "", "20 tap Z\n80 tap Z\n140 tap Down\n160 tap Z\n180 tap Z\n", 300);
  ASSERT_FALSE(continued.is_discarded());
  EXPECT_EQ(continued["room"], "room_town1");
  EXPECT_EQ(continued["globals"]["filechoice"], 0);
  EXPECT_EQ(continued["globals"]["hp"][1], continued["globals"]["max_hp"][1]);
}

// The walker remover is an invisible box in every room that places one, also
// where the room file places it shown.
TEST(RoomPlacement, TheWalkerRemoverIsNeverDrawn) {
  int seen = 0;
  for (const std::string& room : testing_support::world_rooms()) {
    const std::string file = testing_support::read_file(std::string(QM_SOURCE_DIR) + "/rooms/" + room + ".tmj");
    if (file.find("\"obj_npc_buster\"") == std::string::npos) continue;
    testing_support::GameRun run(room);
    ASSERT_TRUE(run.started) << room;
    run.engine->with<obj_npc_buster>([&](obj_npc_buster& b) {
      ++seen;
      EXPECT_FALSE(b.visible) << room;
    });
  }
  EXPECT_GT(seen, 0);
}

// In the encounter rooms that place enemy markers, each slot's enemy starts on
// its marker, and the marker is gone.
TEST(RoomPlacement, EnemiesStartOnTheirMarkers) {
  int seen = 0;
  for (const std::string& room : testing_support::world_rooms()) {
    const std::string file = testing_support::read_file(std::string(QM_SOURCE_DIR) + "/rooms/" + room + ".tmj");
    if (file.find("\"obj_enemymarker_") == std::string::npos) continue;
    testing_support::GameRun run(room);
    ASSERT_TRUE(run.started) << room;
    std::vector<std::pair<size_t, double>> spots;
    run.engine->with<obj_enemymarker_a>([&](obj_enemymarker_a& m) {
      spots.emplace_back(static_cast<size_t>(m.myself), m.x);
    });
    ASSERT_FALSE(spots.empty()) << room;
    run.engine->input().advance({});
    run.engine->step();
    EXPECT_EQ(run.engine->first<obj_enemymarker_a>(), nullptr) << room << ": the markers act once and go";
    for (const auto& [slot, x] : spots) {
      ++seen;
      const eng::Instance* e = run.engine->find(global.einstance[slot]);
      ASSERT_NE(e, nullptr) << room << " slot " << slot;
      EXPECT_NEAR(e->x, x, 4) << room << " slot " << slot;
    }
  }
  EXPECT_GT(seen, 0);
}

}  // namespace
