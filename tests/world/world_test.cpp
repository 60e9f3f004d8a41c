// The game's own rooms: they pass the lint; their doors and the scenes that
// change rooms join them into one world, in which the miniboss lies beyond
// the Tix scene; and wherever the leader arrives (every arrival marker of
// every field room) it lands on ground inside the room and stays there.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/gfx/graphics.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "tests/support/golden.h"
#include "tools/roomlint/roomlint.h"

namespace {

const std::string room_dir = std::string(QM_SOURCE_DIR) + "/rooms";

TEST(World, RoomsPassTheLint) {
  std::string out;
  for (const auto& f : roomlint::lint(room_dir + "/order.txt", room_dir, roomlint::Options{}))
    out += f.room + ": " + f.text + "\n";
  EXPECT_EQ(out, "");
}

// The rooms reachable from a room through doors and the room changes that
// scenes make, never entering `closed`.
std::set<std::string> reachable(const std::string& from, const std::string& closed = "") {
  auto links = roomlint::door_links(room_dir + "/order.txt", room_dir);
  // Room changes of scenes and of the bus (its door is made from the story
  // counter's value on, so the room holds no door of its own).
  const std::vector<std::pair<std::string, std::string>> scenes = {
      {"room_town7", "room_bus"},
      {"room_bus", "room42"},
      {"room_transition_hills", "room_hills1"},
      {"room_transition_hills2", "room_hills31"},
      {"room_transition_hills2", "room_faintcutscene"},
      {"room_faintcutscene", "room_hills34"},
      {"room_forest23a", "room_forest23b"},
  };
  for (const auto& [a, b] : scenes) links[a].insert(b);
  std::set<std::string> seen = {from};
  std::vector<std::string> todo = {from};
  while (!todo.empty()) {
    const std::string r = todo.back();
    todo.pop_back();
    for (const auto& next : links[r])
      if (next != closed && seen.insert(next).second) todo.push_back(next);
  }
  return seen;
}

TEST(World, EveryRoomOfThePlayCanBeReached) {
  const std::set<std::string> seen = reachable("room_woods1");
  std::vector<std::string> order;
  std::string error;
  ASSERT_TRUE(eng::load_room_order(room_dir + "/order.txt", order, error)) << error;
  // Start-up, the screens around play and the rooms of no road. Act I ends
  // inside its walk, so no door leads to its end screen.
  const std::set<std::string> apart = {"room_boot",       "room_intro",      "room_menu",     "room_gameover",
                                       "room_act_i_end",  "room_lidgard0",   "room_lidgard20", "room_battletest",
                                       "room_battle_map", "room_map"};
  std::string unreached;
  for (const auto& r : order)
    if (!apart.count(r) && !seen.count(r)) unreached += r + " ";
  EXPECT_EQ(unreached, "");
}

TEST(World, EveryDoorLeadsWhereThePlayerCanAct) {
  // A door never leads into a room without the leader (an empty dark room),
  // where the game would stand still; an act's end screen plays by itself.
  std::string dead;
  for (const auto& [from, to] : roomlint::door_links(room_dir + "/order.txt", room_dir))
    for (const auto& room : to) {
      eng::RoomData data;
      std::string error;
      if (!eng::load_room_file(room_dir + "/" + room + ".tmj", data, error) ||
          (roomlint::detail::count_kind(data, "obj_mainchar") == 0 &&
           roomlint::detail::count_kind(data, "obj_act_ii_end") == 0))
        dead += from + " -> " + room + " ";
    }
  EXPECT_EQ(dead, "");
}

TEST(World, TheWayToTheMinibossPassesTheTixScene) {
  EXPECT_TRUE(reachable("room_woods1").count("room_hills20B_miniboss"));
  // The scene starts as the party walks into room_hills26 from the street.
  const auto without = reachable("room_woods1", "room_hills26");
  EXPECT_FALSE(without.count("room_hills20B_miniboss"));
  EXPECT_FALSE(without.count("room_hills28_bar2"));
  EXPECT_TRUE(without.count("room_hills25"));
}

// The game's rooms in an engine without a window.
struct World : eng::Engine {
  World() {
    set_graphics(std::make_unique<eng::Graphics>(eng::RenderBackend::null, 640, 480));
    std::string error;
    if (const std::string f = eng::find_data_file("sprites.json"); !f.empty()) {
      EXPECT_TRUE(sprites().load(f, error)) << error;
    }
    graphics().set_sprites(&sprites());
    EXPECT_TRUE(load_room_order(room_dir + "/order.txt", room_dir, error)) << error;
    global = Global{};
  }
  // Arrives in a room as through a door of the code.
  void arrive(const std::string& room, int code) {
    global.interact = 3;
    global.entrance = code;
    ASSERT_TRUE(enter_room(room_index(room)));
  }
};

TEST(World, TheLowerTownsStairLeadsBackUp) {
  // From plot 5 the room manager makes the doorway at (780, 360) in
  // room_town2; DOWN in it leads two rooms back, to the top of the stair.
  World e;
  global.plot = 5;
  eng::Instance* manager = e.create("obj_room_manager", 0, 0);
  ASSERT_NE(manager, nullptr);
  manager->persistent = true;
  e.arrive("room_town2", 3);
  const eng::KindId leader_kind = eng::KindRegistry::get().find("obj_mainchar");
  ASSERT_NE(e.first(leader_kind), nullptr);
  EXPECT_EQ(e.first(leader_kind)->x, 780);
  for (int i = 0; i < 10; ++i) e.step();
  global.input_pressed[0] = 1;  // DOWN
  e.step();
  global.input_pressed[0] = 0;
  for (int i = 0; i < 60 && e.room_name() == "room_town2"; ++i) e.step();
  EXPECT_EQ(e.room_name(), "room_town0");
  EXPECT_EQ(global.entrance, 4);
}

TEST(World, EveryArrivalStandsOnGround) {
  World e;
  std::string error;
  const eng::KindId leader_kind = eng::KindRegistry::get().find("obj_mainchar");
  const eng::KindId tile_kind = eng::KindRegistry::get().find("obj_tile");
  ASSERT_NE(leader_kind, eng::no_kind);
  ASSERT_NE(tile_kind, eng::no_kind);
  int arrivals = 0;
  for (int room = 0; room < e.room_count(); ++room) {
    eng::RoomData data;
    if (!eng::load_room_file(room_dir + "/" + e.room_name_of(room) + ".tmj", data, error)) continue;
    // The bus ride is a scene from the leader's arrival on: it keeps the controls and the leader hidden.
    if (e.room_name_of(room) == "room_bus") continue;
    // So are the walks: markers march, and a walk played before leads on at once.
    if (e.room_name_of(room).rfind("room_transition_hills", 0) == 0) continue;
    for (int code = 1; code <= 7; ++code) {
      const eng::PlacedObject* marker = nullptr;
      for (const auto& o : data.objects)
        if (o.kind == roomlint::marker_of(code)) marker = &o;
      if (!marker || roomlint::detail::count_kind(data, "obj_mainchar") == 0) continue;
      SCOPED_TRACE(e.room_name_of(room) + " " + roomlint::marker_of(code));
      ++arrivals;
      global = Global{};
      global.char_ = {1, 2, 3};  // with two followers
      // A story past its scenes: the turn-backs that put an arriving leader
      // back inside the part of a room the story allows are done.
      global.plot = 18;
      global.flag[0] = global.flag[2] = 1;  // the opening and the first meeting played
      global.flag[4] = 1;
      // And every encounter cleared: a wandering enemy may walk within reach
      // of a marker, and its battle would change the followers' pose.
      for (size_t enc = 1; enc <= 13; ++enc) global.flag[600 + enc] = 1;
      e.arrive(e.room_name_of(room), code);
      const obj_mainchar* leader = dynamic_cast<const obj_mainchar*>(e.first(leader_kind));
      ASSERT_NE(leader, nullptr);
      EXPECT_EQ(leader->x, marker->x);
      EXPECT_EQ(global.interact, 0);
      // It arrives standing: no fall, no landing pose, no dust; the
      // followers stand beside it in their standing pose.
      for (int i = 0; i < 40; ++i) {
        e.step();
        leader = dynamic_cast<const obj_mainchar*>(e.first(leader_kind));
        ASSERT_NE(leader, nullptr);
        ASSERT_EQ(leader->y, marker->y) << "frame " << i;
        ASSERT_EQ(leader->grounded, 1) << "frame " << i;
        ASSERT_NE(leader->sprite_index, 98) << "landing pose, frame " << i;
        ASSERT_EQ(e.count(eng::KindRegistry::get().find("obj_animation")), 0) << "dust, frame " << i;
        int followers = 0;
        for (eng::Instance* f : e.all(eng::kind_of<obj_caterpillarchar>())) {
          const auto* c = dynamic_cast<const obj_caterpillarchar*>(f);
          ASSERT_EQ(c->sprite_index, follower_sprites(c->char_).idle) << c->char_ << ", frame " << i;
          ++followers;
        }
        ASSERT_EQ(followers, 2);
      }
      for (int i = 0; i < 50; ++i) e.step();
      leader = dynamic_cast<const obj_mainchar*>(e.first(leader_kind));
      ASSERT_NE(leader, nullptr) << "the arrival left the room";
      EXPECT_EQ(e.room(), room) << "the arrival touched a door";
      const double settled = leader->y;
      for (int i = 0; i < 30; ++i) e.step();
      leader = dynamic_cast<const obj_mainchar*>(e.first(leader_kind));
      ASSERT_NE(leader, nullptr);
      EXPECT_EQ(leader->y, settled) << "still falling";
      EXPECT_LT(leader->y + 48, e.room_height + 1);
      EXPECT_EQ(leader->x, marker->x);
      // The view is centred on the leader, past the room's edges where it
      // stands near one (427 wide in the wide mode): the ground reaches
      // both of the view's lower corners, so no empty band shows beside it.
      const double bottom = leader->y + 119;
      for (double corner : {leader->x - 213, leader->x + 213})
        EXPECT_NE(e.collision().collision_point(corner, bottom, tile_kind), nullptr)
            << "no ground under the view's lower corner at x " << corner;
    }
  }
  EXPECT_GT(arrivals, 150);
}

// White pixels of the picture inside a box of the room.
int white_in(eng::Engine& e, double x1, double y1, double x2, double y2) {
  const eng::Image& pic = e.graphics().picture();
  const double k = pic.w / e.view.w;
  auto px = [&](double x) { return static_cast<int>((x - e.view.x) * k); };
  auto py = [&](double y) { return static_cast<int>((y - e.view.y) * k); };
  return testing_support::count_near(pic, px(x1), py(y1), px(x2), py(y2), 255, 255, 255, 8);
}

// Pixels of the picture inside a box of the room, as text to compare.
std::string pixels_in(eng::Engine& e, const eng::Box& b) {
  const eng::Image& pic = e.graphics().picture();
  const double k = pic.w / e.view.w;
  std::string out;
  for (int y = static_cast<int>((b.top - e.view.y) * k); y < static_cast<int>((b.bottom - e.view.y) * k); ++y)
    for (int x = static_cast<int>((b.left - e.view.x) * k); x < static_cast<int>((b.right - e.view.x) * k); ++x)
      if (x >= 0 && y >= 0 && x < pic.w && y < pic.h) out += std::to_string(pic.at(x, y)) + ",";
  return out;
}

TEST(World, EveryDoorwayShowsItsDoorAndItsSignOverTheLeader) {
  World e;
  e.set_graphics(eng::make_graphics(eng::RenderBackend::software, 640, 480));
  e.graphics().set_sprites(&e.sprites());
  const eng::KindId doorway_kind = eng::KindRegistry::get().find("obj_door_entrance");
  const eng::KindId picture_kind = eng::KindRegistry::get().find("obj_scenery");
  const eng::KindId leader_kind = eng::KindRegistry::get().find("obj_mainchar");
  ASSERT_NE(picture_kind, eng::no_kind);
  int doorways = 0;
  for (int room = 0; room < e.room_count(); ++room) {
    for (double plot : {0.0, 5.0}) {  // from plot 5 the lower town's stair is a doorway too
      global = Global{};
      global.flag[4] = 1;  // the second day: the shop's doorway is open
      global.flag[0] = 1;  // the opening played (its cover would darken the next rooms)
      global.plot = plot;
      // Avery's house past his evening, night and morning, which hold the controls.
      if (e.room_name_of(room).rfind("room_town_averyhouse", 0) == 0) global.plot = 9 + plot;
      eng::Instance* manager = e.create("obj_room_manager", 0, 0);
      manager->persistent = true;
      ASSERT_TRUE(e.enter_room(room));
      std::vector<eng::Box> boxes;
      for (eng::Instance* d : e.all(doorway_kind)) boxes.push_back(e.collision().bbox(*d));
      for (size_t n = 0; n < boxes.size(); ++n) {
        SCOPED_TRACE(e.room_name() + " doorway " + std::to_string(n) + " at x " + std::to_string(boxes[n].left));
        if (plot == 5 && boxes.size() == 1 && e.room_name() != "room_town2") continue;
        ++doorways;
        eng::Instance* picture = nullptr;
        for (eng::Instance* p : e.all(picture_kind))
          if (e.collision().bbox(*p).overlaps(boxes[n])) picture = p;
        ASSERT_NE(picture, nullptr) << "no door picture";
        // The leader stands in the doorway; the door shows, and the sign over him.
        auto* leader = e.first(leader_kind);
        ASSERT_NE(leader, nullptr);
        leader->x = (boxes[n].left + boxes[n].right) / 2;
        leader->y = boxes[n].bottom - 48;
        e.collision().moved(*leader);
        e.step();
        const std::string with_door = pixels_in(e, e.collision().bbox(*picture));
        const int sign = white_in(e, leader->x - 5, leader->y - 27, leader->x + 5, leader->y - 15);
        EXPECT_GT(sign, 12) << "no sign over the leader";
        picture->visible = false;
        global.interact = 1;  // no sign while the controls are away
        e.step();
        EXPECT_NE(pixels_in(e, e.collision().bbox(*picture)), with_door) << "the door picture is not drawn";
        EXPECT_LT(white_in(e, leader->x - 5, leader->y - 27, leader->x + 5, leader->y - 15), sign / 4);
        picture->visible = true;
        global.interact = 0;
      }
      e.destroy(*manager);
    }
  }
  EXPECT_GE(doorways, 15);
}

}  // namespace
