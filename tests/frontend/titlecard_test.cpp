// The area title card: once per entry into an area, waiting for a box, and
// nothing at all outside the five areas.
#include <gtest/gtest.h>

#include "core/global.h"
#include "dialogue/obj_dialoguer.h"
#include "frontend/obj_titlecard.h"
#include "tests/frontend/screens_fixture.h"

namespace {

using namespace screens_test;

// Enters a room and makes a card there; true when the card stays.
bool card_in(Game& g, const std::string& room) {
  g.engine->goto_room(room);
  g.step();
  EXPECT_EQ(g.room(), room);
  auto* card = g.engine->create<obj_titlecard>(0, 0);
  return g.engine->exists(card->id);
}

TEST(TitleCard, AreasByRoomOrder) {
  Game g;
  g.start_in("room_woods3");
  const struct {
    const char* room;
    int area;
  } cases[] = {{"room_woods0", 0},  {"room_woods9", 0},    {"room_town0", 1},
               {"room_town4C", 1},  {"room_transition_hills", 2}, {"room_hills33", 2},
               {"room_forest1", 3}, {"room_forest27", 3},  {"room_forest28", 4},
               {"room_forest44", 4}, {"room_menu", -1},     {"room_gameover", -1}};
  for (const auto& c : cases) EXPECT_EQ(titlecard_area(g.engine->room_index(c.room)), c.area) << c.room;
}

TEST(TitleCard, OncePerEntryIntoAnArea) {
  Game g;
  g.start_in("room_town1");
  const struct {
    const char* room;
    bool shows;
  } walk[] = {
      {"room_town1", true},    // area 1
      {"room_town2", false},   // still area 1: removed at creation
      {"room_hills1", true},   // into area 2
      {"room_town1", true},    // back into area 1
      {"room_hills1", true},   // and area 2 again
  };
  for (const auto& w : walk) EXPECT_EQ(card_in(g, w.room), w.shows) << w.room;
  EXPECT_EQ(global.flag[501], 0);
  EXPECT_EQ(global.flag[502], 1);
}

TEST(TitleCard, OutsideTheAreasShowsNothingAndTouchesNoMark) {
  Game g;
  g.start_in("room_town1");
  ASSERT_TRUE(card_in(g, "room_town1"));
  const auto marks = global.flag;
  EXPECT_FALSE(card_in(g, "room_gameover"));
  for (int f = 499; f <= 505; ++f) EXPECT_EQ(global.flag[f], marks[f]) << f;
  // The areas keep their cards.
  EXPECT_TRUE(card_in(g, "room_hills1"));
}

TEST(TitleCard, WaitsForTheBoxThenFadesHoldsAndFades) {
  Game g;
  g.start_in("room_hills1");
  global.msg[0] = "Hello./%";
  auto* box = g.engine->create<obj_dialoguer>(0, 0);
  auto* card = g.engine->create<obj_titlecard>(0, 0);
  g.steps(30);
  EXPECT_EQ(card->image_alpha, 0);
  EXPECT_EQ(card->image_index, 2);
  g.engine->destroy(*box);
  for (auto* w : g.engine->all(eng::KindRegistry::get().find("obj_writer"))) g.engine->destroy(*w);
  const int frames = g.run_until([&] { return !g.engine->exists(card->id); }, 600);
  // 40 frames in, 380 held, 40 out (each change takes effect a frame later).
  EXPECT_NEAR(frames, 460, 3);
}

}  // namespace
