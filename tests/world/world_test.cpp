// The game's own rooms: they pass the lint, and wherever the leader arrives
// (every arrival marker of every field room) it lands on ground inside the
// room and stays in the room.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/gfx/graphics.h"
#include "engine/runtime/engine.h"
#include "tools/roomlint/roomlint.h"

namespace {

const std::string room_dir = std::string(QM_SOURCE_DIR) + "/rooms";

TEST(World, RoomsPassTheLint) {
  std::string out;
  for (const auto& f : roomlint::lint(room_dir + "/order.txt", room_dir, roomlint::Options{}))
    out += f.room + ": " + f.text + "\n";
  EXPECT_EQ(out, "");
}

TEST(World, EveryArrivalStandsOnGround) {
  eng::Engine e;
  e.set_graphics(std::make_unique<eng::Graphics>(eng::RenderBackend::null, 640, 480));
  std::string error;
  if (const std::string f = eng::find_data_file("sprites.json"); !f.empty()) {
    ASSERT_TRUE(e.sprites().load(f, error)) << error;
  }
  e.graphics().set_sprites(&e.sprites());
  ASSERT_TRUE(e.load_room_order(room_dir + "/order.txt", room_dir, error)) << error;

  const eng::KindId leader_kind = eng::KindRegistry::get().find("obj_mainchar");
  ASSERT_NE(leader_kind, eng::no_kind);
  int arrivals = 0;
  for (int room = 0; room < e.room_count(); ++room) {
    eng::RoomData data;
    if (!eng::load_room_file(room_dir + "/" + e.room_name_of(room) + ".tmj", data, error)) continue;
    for (int code = 1; code <= 7; ++code) {
      const eng::PlacedObject* marker = nullptr;
      for (const auto& o : data.objects)
        if (o.kind == roomlint::marker_of(code)) marker = &o;
      if (!marker || roomlint::detail::count_kind(data, "obj_mainchar") == 0) continue;
      SCOPED_TRACE(e.room_name_of(room) + " " + roomlint::marker_of(code));
      ++arrivals;
      global = Global{};
      global.interact = 3;
      global.entrance = code;
      ASSERT_TRUE(e.enter_room(room));
      const eng::Instance* leader = e.first(leader_kind);
      ASSERT_NE(leader, nullptr);
      EXPECT_EQ(leader->x, marker->x);
      EXPECT_EQ(global.interact, 0);
      for (int i = 0; i < 90; ++i) e.step();
      leader = e.first(leader_kind);
      ASSERT_NE(leader, nullptr) << "the arrival left the room";
      EXPECT_EQ(e.room(), room) << "the arrival touched a door";
      const double settled = leader->y;
      for (int i = 0; i < 30; ++i) e.step();
      leader = e.first(leader_kind);
      ASSERT_NE(leader, nullptr);
      EXPECT_EQ(leader->y, settled) << "still falling";
      EXPECT_LT(leader->y + 48, e.room_height + 1);
      EXPECT_NEAR(leader->y, marker->y, 4) << "landed far from the marker";
      EXPECT_EQ(leader->x, marker->x);
    }
  }
  EXPECT_GT(arrivals, 150);
}

}  // namespace
