// The game's own first rooms, played headless: walking right through
// room_woods1's door into the next room of the room order.
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "core/input.h"
#include "engine/gfx/graphics.h"
#include "overworld/doors.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "tests/overworld/field_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(WoodsRun, TheProgramWalksFromWoods1IntoWoods2) {
  TempDir dir;
  // No later line of the script lets Right go, so this one press has to carry the leader all the
  // way to the door.
  const std::string script = dir.write("walk.txt", "# walk right from the start\n10 press Right\n");
  const std::string dump = dir.file("state.json");
  // Setting flag[0] to 1 starts the run past the opening, as the in-process test below does by
  // hand. Everything the run writes goes under the temporary folder.
  const std::string cmd = std::string(QM_GAME_EXE) + " --headless --room room_woods1 --set flag[0]=1 --seed 7 --savedir " +
                          dir.file("save") + " --input " + script + " --frames 240 --dump-state " + dump +
                          " 2>" + dir.file("log.txt");
  // Stops here on a nonzero exit, since the dump may then be absent or cut short; the program's
  // stderr becomes the failure message.
  ASSERT_EQ(std::system(cmd.c_str()), 0) << testing_support::read_file(dir.file("log.txt"));
  const auto state = nlohmann::json::parse(testing_support::read_file(dump));
  EXPECT_EQ(state["room"], "room_woods2");
  EXPECT_EQ(state["globals"]["entrance"], 1);
  // Zero means the door has given the controls back by the last frame.
  EXPECT_EQ(state["globals"]["interact"], 0);
  EXPECT_EQ(state["instances"]["obj_mainchar"], 1);
}

// The same walk in process, with Avery in the party: she arrives with the leader.
TEST(WoodsRun, TheFollowerArrivesWithTheLeader) {
  fixture::Stage s;
  std::string error;
  const std::string root = QM_SOURCE_DIR;
  ASSERT_TRUE(s.engine.load_room_order(root + "/rooms/order.txt", root + "/rooms", error)) << error;
  // Without a sprites.json this step is skipped and the walk still runs.
  if (const std::string f = eng::find_data_file("sprites.json"); !f.empty()) {
    eng::SpriteLibrary lib;
    ASSERT_TRUE(lib.load(f, error)) << error;
    for (const eng::SpriteInfo& info : lib.all()) s.engine.sprites().add(info);  // the game's own geometry wins
  }
  // Leader in slot 0, Avery (2) in slot 1, and 0 leaves the third slot empty.
  global.char_ = {1, 2, 0};
  global.flag[0] = 1;  // past the opening
  s.enter("room_woods1");
  const int woods2 = s.engine.room_index("room_woods2");
  ASSERT_EQ(woods2, s.engine.room_index("room_woods1") + 1);
  s.step(10);
  s.hold(RIGHT);
  // The 600 bounds a walk that never arrives; the check below is stricter, so 200 frames or more
  // already fails.
  const int frames = s.step_until([&] { return s.engine.room() == woods2; }, 600);
  EXPECT_LT(frames, 200);
  s.step();
  auto* leader = s.engine.first<obj_mainchar>();
  auto* marker = s.engine.first<obj_marker_a>();
  ASSERT_TRUE(leader && marker);
  auto* avery = s.engine.first<obj_caterpillarchar>();
  ASSERT_NE(avery, nullptr);
  EXPECT_EQ(avery->char_, "Avery");
  // Measured against the room's marker, not the leader: with a marker at x 100, 96 to 104 passes.
  EXPECT_NEAR(avery->x, marker->x, 4) << "on the arrived leader";
  EXPECT_DOUBLE_EQ(global.interact, 0);
}

}  // namespace
