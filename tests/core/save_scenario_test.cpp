// Saving and continuing in the running game: the real start-up and rooms,
// a changed game state saved to a slot and loaded back.
#include <gtest/gtest.h>

#include "core/global.h"
#include "core/items.h"
#include "core/obj_time.h"
#include "core/save.h"
#include "engine/io/files.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "tests/core/game_fixture.h"

namespace {

using core_test::Game;

TEST(SaveScenario, SavedGameContinuesInItsRoomWithTheSameState) {
  Game g;
  g.boot();
  g.steps(5);  // start-up has run: the settings, the frame driver, the defaults

  // A game some way in.
  const int woods = g.engine->room_index("room_woods1");
  ASSERT_GE(woods, 0);
  global.currentroom = woods;
  global.char_ = {1, 2, 0};
  global.charname[1] = "Mira";
  global.xp = 130;
  global.lvl = 2;
  global.gild = 45;
  global.plot = 6;
  global.flag[6147] = 61.25;
  global.flag[11] = 0.5;
  global.time = 12345;
  scr_itemget(4);
  global.chararmor[2] = 1;
  refresh_equipment_bonuses();
  global.filechoice = 1;
  ASSERT_TRUE(scr_save());
  const nlohmann::json saved = dump_globals();

  // A new game played on a little, then the file continued.
  scr_initgame();
  global.plot = 1;
  global.filechoice = 1;
  eng::log_capture_begin();
  ASSERT_TRUE(scr_load());
  EXPECT_EQ(dump_globals(), saved);
  EXPECT_EQ(*eng::read_lines("file_ch1_9"), *eng::read_lines("file_ch1_1"));
  g.step();
  const std::string log = eng::log_capture_end();
  EXPECT_EQ(g.engine->room_name(), "room_woods1");
  EXPECT_NE(log.find("room " + std::to_string(woods)), std::string::npos) << log;

  // The border fades in again after the load; the state is the saved one.
  // The border fades in again after the load.
  ASSERT_NE(g.engine->first<obj_time>(), nullptr);
  EXPECT_GT(global.border_alpha, 0);
  EXPECT_EQ(global.plot, 6);
}

}  // namespace
