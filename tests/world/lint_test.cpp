// The room lint: a small clean world passes; each kind of fault, written
// into a copy of it, fails it with a line that names the fault. The game's
// own rooms pass.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "tools/roomlint/roomlint.h"

namespace {

// Checks the room lint by running it on a tiny world held in memory. A World holds the room order
// and each room's objects; its lint() writes them out as an order file and Tiled maps in a
// temporary folder, runs roomlint there and returns the faults. The tests join those faults into
// text: none may come from the untouched world, and a copy spoiled in one way must yield a line
// containing the expected words. A last test switches on the whole-world rules, which the small
// world cannot meet.
struct Obj {
  std::string kind;
  double x = 0, y = 0;
};

// A Tiled map with one object layer.
std::string map_text(double width, const std::vector<Obj>& objects) {
  // The map's width is stored in tiles of 20, so 320 becomes 16. The cast drops any fraction: a
  // width of 330 would also give 16 tiles, a 320-wide room.
  std::string out = R"({"type":"map","width":)" + std::to_string(static_cast<int>(width / 20)) +
                    R"(,"height":12,"tilewidth":20,"tileheight":20,"layers":[{"type":"objectgroup","name":"instances","objects":[)";
  // The id also tells whether a comma is due: it is still 1 only for the first object. An empty
  // list therefore gives "objects":[], which is valid JSON and which several cases rely on for
  // rooms without objects.
  int id = 1;
  for (const auto& o : objects) {
    if (id > 1) out += ",";
    out += R"({"id":)" + std::to_string(id++) + R"(,"class":")" + o.kind + R"(","x":)" + std::to_string(o.x) +
           R"(,"y":)" + std::to_string(o.y) + "}";
  }
  // Closes, from the inside out, the objects, their layer, the list of layers and the map.
  return out + "]}]}";
}

// Three 320-wide field rooms in a row, each door leading to a marker.
struct World {
  // Kept apart from the rooms below so that the two can disagree: a name only here has no file, a
  // name only there is a file the order does not list.
  std::vector<std::string> order = {"room_one", "room_two", "room_three"};
  // The sequence inside each list matters. The leader must stand before its controller, and cases
  // pick objects by position: the first of room_two is obj_marker_a, entries 1 and 2 of room_three
  // are the leader and the controller, and its last is obj_door_b. Door a leads to the next room's
  // marker a, door b to the previous room's marker b. Edge doors stand at -20 or at the width,
  // 320.
  std::map<std::string, std::vector<Obj>> rooms = {
      {"room_one",
       {{"obj_mainchar", 40, 130}, {"obj_ovcontroller", 0, 0}, {"obj_tile", 0, 180}, {"obj_marker_b", 280, 130},
        {"obj_door_a", 320, 0}}},
      {"room_two",
       {{"obj_marker_a", 40, 130}, {"obj_marker_b", 280, 130}, {"obj_mainchar", 40, 130}, {"obj_ovcontroller", 0, 0},
        {"obj_door_b", -20, 0}, {"obj_door_a", 320, 0}}},
      {"room_three",
       {{"obj_marker_a", 40, 130}, {"obj_mainchar", 40, 130}, {"obj_ovcontroller", 0, 0}, {"obj_door_b", -20, 0}}},
  };
  std::map<std::string, std::string> raw;  // files written as they stand
  std::map<std::string, double> widths;

  bool whole_world = false;  // with every kind known

  // The folder is a local object, so it is still there while the lint call in the return statement
  // reads its files.
  std::vector<roomlint::Fault> lint() const {
    testing_support::TempDir dir;
    std::string order_text;
    // Repeated names are written out again as they come, which is how the "listed twice" case
    // reaches the lint.
    for (const auto& n : order) order_text += n + "\n";
    const std::string order_file = dir.write("order.txt", order_text);
    for (const auto& [name, objs] : rooms)
      dir.write(name + ".tmj", map_text(widths.count(name) ? widths.at(name) : 320, objs));
    // Written after the generated maps, so that text given under an existing room's name takes
    // that map's place.
    for (const auto& [name, text] : raw) dir.write(name + ".tmj", text);
    roomlint::Options opt;
    opt.whole_world = whole_world;
    if (whole_world) opt.kind_exists = [](const std::string&) { return true; };
    else opt.kind_exists = [](const std::string& k) {
      // Some kinds that cases add, such as obj_chestbox, are absent here, so those cases may
      // report an unknown kind besides the fault they are after. The search for a part of the text
      // tolerates that.
      static const std::set<std::string> known = {
          "obj_mainchar", "obj_ovcontroller", "obj_tile",     "obj_door_a",   "obj_door_b",   "obj_door_c",
          "obj_door_x",   "obj_door_entrance", "obj_marker_a", "obj_marker_b", "obj_marker_c", "obj_marker_x",
          "obj_titlecard"};
      return known.count(k) > 0;
    };
    return roomlint::lint(order_file, dir.path().string(), opt);
  }
};

// One line per fault, and an empty string for none, so a failed comparison with "" prints every
// fault found.
std::string joined(const std::vector<roomlint::Fault>& faults) {
  std::string out;
  for (const auto& f : faults) out += f.room + ": " + f.text + "\n";
  return out;
}

TEST(RoomLint, CleanWorldPasses) { EXPECT_EQ(joined(World{}.lint()), ""); }

TEST(RoomLint, EachFaultFails) {
  struct Case {
    const char* name;
    std::function<void(World&)> spoil;
    const char* expected;  // part of the fault line
  };
  const std::vector<Case> cases = {
      {"unknown kind", [](World& w) { w.rooms["room_two"].push_back({"obj_nothing", 0, 0}); }, "unknown kind obj_nothing"},
      {"not JSON", [](World& w) { w.raw["room_two"] = "{ \"layers\": ["; }, "is not JSON"},
      {"room file missing", [](World& w) { w.order.push_back("room_four"); }, "cannot be opened"},
      {"room not in the order", [](World& w) { w.rooms["room_stray"] = {}; }, "not listed in the order"},
      {"listed twice", [](World& w) { w.order.push_back("room_one"); }, "listed twice"},
      {"controller before leader",
       [](World& w) { std::swap(w.rooms["room_three"][1], w.rooms["room_three"][2]); },
       "obj_ovcontroller is created before obj_mainchar"},
      {"leader without controller", [](World& w) { w.rooms["room_three"].pop_back(), w.rooms["room_three"].pop_back(); },
       "leader without a controller"},
      {"door into a room without its marker", [](World& w) { w.rooms["room_two"].erase(w.rooms["room_two"].begin()); },
       "holds no obj_marker_a"},
      {"door out of the order", [](World& w) { w.rooms["room_one"].push_back({"obj_door_b", 300, 0}); },
       "outside the room order"},
      {"door-table door without a row", [](World& w) { w.rooms["room_one"].push_back({"obj_door_x", 100, 0}); },
       "no row in the door table"},
      {"doorway without a row", [](World& w) { w.rooms["room_one"].push_back({"obj_door_entrance", 100, 130}); },
       "without a doorway row"},
      {"edge door off its place", [](World& w) { w.rooms["room_three"].back().x = -24; },
       "stands at -20 or 320"},
      {"marker outside the room", [](World& w) { w.rooms["room_two"][0].x = 330; }, "stands outside the room"},
      {"house rooms apart",
       [](World& w) {
         // room_one is put between the two house rooms. They can stay empty, since the fault lies
         // in the order alone, but they need entries so that their files exist.
         w.order = {"room_town_averyhouse1", "room_one", "room_town_averyhouse2", "room_two", "room_three"};
         w.rooms["room_town_averyhouse1"] = {};
         w.rooms["room_town_averyhouse2"] = {};
       },
       "room_town_averyhouse2 must come right after room_town_averyhouse1"},
      {"story counter rule",
       [](World& w) {
         // The two added rooms are listed the wrong way round, hills before town.
         w.order = {"room_hills1", "room_town2", "room_one", "room_two", "room_three"};
         w.rooms["room_hills1"] = {};
         w.rooms["room_town2"] = {};
       },
       "room_town2 must come before room_hills1"},
      {"room outside its area",
       [](World& w) {
         // room_woods3 is listed after room_woods9 instead of between it and room_woods0.
         w.order = {"room_woods0", "room_woods9", "room_woods3", "room_one", "room_two", "room_three"};
         for (const char* n : {"room_woods0", "room_woods9", "room_woods3"}) w.rooms[n] = {};
       },
       "room_woods3 lies outside its area"},
      {"chest in a room without a row", [](World& w) { w.rooms["room_one"].push_back({"obj_chestbox", 100, 160}); },
       "the chest table has no row"},
      {"two collectibles sharing a flag",
       [](World& w) {
         // Added at the end of the order, so the neighbours that the doors of the first three
         // rooms lead to stay the same.
         w.order.push_back("room_hills3");
         w.rooms["room_hills3"] = {{"obj_collectibles", 40, 100}, {"obj_collectibles", 80, 100}};
       },
       "more than one collectible"},
      {"a conversation in a shop room",
       [](World& w) {
         w.rooms["room_one"].push_back({"obj_cashregister", 100, 160});
         w.rooms["room_one"].push_back({"obj_readable", 200, 160});
       },
       "another thing that opens a conversation"},
      {"a critter beside a spawner",
       [](World& w) {
         w.rooms["room_one"].push_back({"obj_chaseenemy", 300, 100});
         w.rooms["room_one"].push_back({"obj_smallenemy", 100, 160});
       },
       "both use enemy slot 0"},
      {"title card outside every area", [](World& w) { w.rooms["room_one"].push_back({"obj_titlecard", 0, 0}); },
       "title card in a room outside every area"},
      {"two spawners fighting over the enemy slots",
       [](World& w) {
         w.rooms["room_one"].push_back({"obj_chaseenemy", 100, 100});
         w.rooms["room_one"].push_back({"obj_chaseenemy", 200, 100});
       },
       "more than one encounter spawner"},
      {"a spawner beside the miniboss trigger",
       [](World& w) {
         w.order.push_back("room_hills20B_miniboss");
         w.rooms["room_hills20B_miniboss"] = {{"obj_chaseenemy", 100, 100}, {"obj_tile_enemy", 800, 427}};
       },
       "two minibosses would appear"},
      {"the miniboss without a post",
       [](World& w) {
         w.order.push_back("room_hills20B_miniboss");
         w.rooms["room_hills20B_miniboss"] = {};
       },
       "no post (obj_tile_enemy)"},
  };
  for (const auto& c : cases) {
    // A fresh world for each case, so that one case's damage cannot cause or hide another's fault.
    World w;
    c.spoil(w);
    const std::string out = joined(w.lint());
    // A failed expectation does not end the loop: the remaining cases still run, and the message
    // shows all that the lint reported.
    EXPECT_NE(out.find(c.expected), std::string::npos) << c.name << ":\n" << out;
  }
}

TEST(RoomLint, WholeWorldNeedsEveryNamedRoom) {
  World w;
  // The rooms are the same ones that pass as a clean world, so the faults below come from this
  // switch.
  w.whole_world = true;
  const std::string out = joined(w.lint());
  EXPECT_NE(out.find("room_hills20B_miniboss is not listed"), std::string::npos) << out;
  EXPECT_NE(out.find("must hold the one obj_initializer"), std::string::npos) << out;
}

}  // namespace
