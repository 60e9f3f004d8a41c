// Scripted walks through the real game, headless: the room-start log shows
// every room the leader passes through.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "engine/runtime/room.h"
#include "tests/support/temp_dir.h"

namespace {

struct Walk {
  std::vector<std::string> rooms;  // in the order of their room starts
  std::string log;
};

// Runs the game from `room` with the input script and gives the rooms its
// room-start log names.
// A story past its scenes, for walks along the roads: the turn-backs are
// done, the rune gates open, and the encounters cleared (their enemies walk
// about harmless), since the spiders' battles cannot be outrun and the
// stones and seeds of the others' would wear a walker down on a long road.
const std::string past_the_story =
    " --set plot=18 --set flag[4]=1 --set flag[200]=1 --set flag[201]=1 --set flag[202]=1"
    " --set flag[601]=1 --set flag[602]=1 --set flag[603]=1 --set flag[605]=1 --set flag[607]=1"
    " --set flag[609]=1 --set flag[610]=1 --set flag[611]=1 --set flag[612]=1";

// Past the opening, Avery's first meeting and his run through woods9.
const std::string past_act_one_in_the_woods = " --set flag[0]=1 --set flag[2]=1 --set plot=2";

// The town on day 2, its turn-backs done, before the bus comes (plot 10).
const std::string town_day_two = " --set plot=6 --set flag[4]=1";

Walk walk(const std::string& room, const std::string& script, int frames, const std::string& story = "") {
  testing_support::TempDir dir;
  const std::string input = dir.write("walk.txt", script);
  const std::string log_file = dir.file("log.txt");
  const std::string cmd = std::string(QM_GAME_EXE) + " --headless --seed 1 --savedir " + dir.path().string() +
                          " --room " + room + " --input " + input + " --frames " + std::to_string(frames) + story + " 2> " +
                          log_file;
  Walk w;
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  w.log = testing_support::read_file(log_file);
  std::vector<std::string> order;
  std::string error;
  EXPECT_TRUE(eng::load_room_order(std::string(QM_SOURCE_DIR) + "/rooms/order.txt", order, error)) << error;
  std::istringstream lines(w.log);
  std::string line;
  while (std::getline(lines, line)) {
    if (line.empty() || line.find_first_not_of("0123456789") != std::string::npos) continue;
    const size_t index = std::stoul(line);
    if (index < order.size()) w.rooms.push_back(order[index]);
  }
  return w;
}

std::string joined(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += s + " ";
  return out;
}

TEST(Walk, FromTheFirstWoodsIntoTown) {
  // Right held from the new game's spot: every woods room on the way, then town.
  const Walk w = walk("room_woods1", "10 press Right\n", 3000, past_act_one_in_the_woods);
  const std::vector<std::string> expected = {"room_woods1", "room_woods2", "room_woods3", "room_woods4",
                                             "room_woods5B", "room_woods6A", "room_woods7", "room_woods8",
                                             "room_woods9", "room_town0"};
  ASSERT_GE(w.rooms.size(), expected.size()) << w.log;
  EXPECT_EQ(joined({w.rooms.begin(), w.rooms.begin() + static_cast<long>(expected.size())}), joined(expected));
}

TEST(Walk, TheTownsMainStreetEndToEnd) {
  const Walk right = walk("room_town0", "10 press Right\n", 5000, town_day_two);
  const std::vector<std::string> street = {"room_town0",  "room_town1",  "room_town2",  "room_town3",
                                           "room_town4A", "room_town5",  "room_town6",  "room_town7",
                                           "room_town8",  "room_town9",  "room_town10", "room_town11",
                                           "room_town13", "room_town14", "room_town16"};
  EXPECT_EQ(joined(right.rooms), joined(street)) << right.log;
  // And back from the far end to the way out of town.
  const Walk left = walk("room_town16", "10 press Left\n", 5000, town_day_two);
  std::vector<std::string> back(street.rbegin(), street.rend());
  back.push_back("room_woods9");
  ASSERT_GE(left.rooms.size(), back.size()) << left.log;
  EXPECT_EQ(joined({left.rooms.begin(), left.rooms.begin() + static_cast<long>(back.size())}), joined(back));
}

TEST(Walk, TheRoadsOfTheHillsAndTheForest) {
  // Right held along each road: its ramps are walked without a jump, and the
  // side ways (openings above the path) are passed by.
  const struct {
    const char* from;
    std::vector<std::string> rooms;
  } roads[] = {
      {"room_hills1",
       {"room_hills1", "room_hills2", "room_hills3", "room_hills4", "room_hills7", "room_hills8", "room_hills9",
        "room_hills10", "room_hills11", "room_hills12", "room_hills13", "room_hills22", "room_hills23",
        "room_hills24", "room_hills25", "room_hills26"}},
      {"room_hills29",
       {"room_hills29", "room_hills16", "room_hills17", "room_hills18", "room_hills19", "room_hills20A",
        "room_hills20B_miniboss", "room_transition_hills2"}},
      {"room_hills31", {"room_hills31", "room_hills32", "room_hills33", "room_hills34", "room_forest1"}},
      {"room_forest1",
       {"room_forest1", "room_forest3", "room_forest4", "room_forest7", "room_forest9", "room_forest11",
        "room_forest12", "room_forest13", "room_forest_smallhouse", "room_forest14", "room_forest16",
        "room_forest21", "room_forest22", "room_forest24", "room_forest27", "room_forest28", "room_forest44"}},
  };
  for (const auto& road : roads) {
    const Walk w = walk(road.from, "10 press Right\n", 9000, past_the_story);
    ASSERT_GE(w.rooms.size(), road.rooms.size()) << road.from << "\n" << w.log;
    EXPECT_EQ(joined({w.rooms.begin(), w.rooms.begin() + static_cast<long>(road.rooms.size())}), joined(road.rooms));
  }
}

TEST(Walk, ASideWayIsTakenByAJump) {
  // The overgrown path of woods6A opens above the path at x 560: walking
  // under it keeps to the road, jumping into it leads to woods0.
  const Walk w = walk("room_woods6A", "10 press Right\n134 release Right\n123 tap Z 30\n", 300);
  EXPECT_EQ(joined(w.rooms), joined({"room_woods6A", "room_woods0"})) << w.log;
}

TEST(Walk, ThePitsShaftFallsOutIntoTheForest) {
  // Back in the pit, the leader falls in from the top, down the shaft and
  // out below the floor into forest12.
  const Walk w = walk("room_forest23b", "", 300);
  EXPECT_EQ(joined(w.rooms), joined({"room_forest23b", "room_forest12"})) << w.log;
}

}  // namespace
