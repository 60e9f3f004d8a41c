#pragma once
// The room lint: what can be checked of the rooms without playing them.
// Every room of the order loads, every placed kind exists, the leader stands
// before the overworld controller, every door leads to a room that holds the
// arrival marker of its code, edge doors of 320-wide rooms stand where the
// wide mode moves them from, and the order keeps the rules the game's code
// relies on (area ranges, neighbouring rooms, "before"/"after" tests).
//
// Header-only so that the lint program and the world tests share it.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/runtime/kind.h"
#include "engine/runtime/room.h"
#include "overworld/doors.h"
#include "overworld/examine.h"

namespace roomlint {

struct Fault {
  std::string room;  // empty for faults of the order as a whole
  std::string text;
};

struct Options {
  // Whether a kind name is known; the kind registry unless a test says otherwise.
  std::function<bool(const std::string&)> kind_exists;
  // The whole world: every room the game names must be listed, the first
  // room must start the game. Off for small fixture worlds.
  bool whole_world = true;
};

// ---- the game's tables that the rooms must agree with

// Entrance code of each door kind (0: not a door).
inline int door_code(const std::string& kind) {
  static const std::map<std::string, int> codes = {
      {"obj_door_a", 1}, {"obj_door_a_musfade", 1}, {"obj_door_b", 2}, {"obj_door_b_musfade", 2},
      {"obj_door_c", 3}, {"obj_door_c_musfade", 3}, {"obj_door_d", 4}, {"obj_door_d_musfade", 4},
      {"obj_door_e", 5}, {"obj_door_f", 6},         {"obj_door_x", 7}};
  auto it = codes.find(kind);
  return it == codes.end() ? 0 : it->second;
}

inline const char* marker_of(int code) {
  static const char* const names[] = {"",           "obj_marker_a", "obj_marker_b", "obj_marker_c",
                                      "obj_marker_d", "obj_marker_e", "obj_marker_f", "obj_marker_x"};
  return code >= 1 && code <= 7 ? names[code] : "";
}

// Relative destination of codes 1-6.
inline int code_offset(int code) {
  static const int offsets[] = {0, 1, -1, 2, -2, 3, -3};
  return code >= 1 && code <= 6 ? offsets[code] : 0;
}

// Where a door of code 7 can lead from a room: the game's door table, with
// the pit state of forest22 either way.
inline std::vector<std::string> door_table_destinations(const std::string& room, double door_y, double room_height) {
  std::vector<std::string> out;
  const double pit = global.flag[26];
  for (double state : {0.0, 1.0}) {
    global.flag[26] = state;
    const std::string d = door_table(room, door_y, room_height).destination;
    if (!d.empty() && std::find(out.begin(), out.end(), d) == out.end()) out.push_back(d);
  }
  global.flag[26] = pit;
  return out;
}

// The door a doorway makes, by room and the doorway's x ("" where none).
inline std::string doorway_door(const std::string& room, double x) {
  if (room == "room_town2") return x == 780 ? "obj_door_d" : "obj_door_x";
  if (room == "room_hills28_bar1") return x >= 140 ? "obj_door_x" : "obj_door_a";
  static const std::map<std::string, std::string> rows = {
      {"room_town0", "obj_door_c"},          {"room_town5", "obj_door_x"},
      {"room_town8", "obj_door_x"},          {"room_town9", "obj_door_c"},
      {"room_town11", "obj_door_d"},         {"room_town_averyhouse1", "obj_door_a"},
      {"room_town_averyhouse2", "obj_door_b"}, {"room_hills25", "obj_door_c"},
      {"room_hills26", "obj_door_x"},        {"room_hills28_bar2", "obj_door_b"},
      {"room_forest_smallhouse", "obj_door_a"}};
  auto it = rows.find(room);
  return it == rows.end() ? std::string() : it->second;
}

// Rooms the game enters by name or by scene with an entrance code still set,
// and the markers the leader then needs: the walks leave by the next room
// (code 1) or the previous one (code 2), and the faint leads on to hills34.
inline const std::vector<std::string>& walk_rooms() {
  static const std::vector<std::string> r = {"room_transition_hills", "room_transition_hills2"};
  return r;
}

// Rooms the game names, which the whole world must list.
inline const std::vector<std::string>& named_rooms() {
  static const std::vector<std::string> r = {
      "room_intro", "room_menu", "room_gameover", "room_faintcutscene", "room_bus", "room42",
      "room_battletest", "room_battle_map", "room_map", "room_lidgard0", "room_lidgard20",
      "room_woods0", "room_woods1", "room_woods2", "room_woods3", "room_woods4", "room_woods5B",
      "room_woods6A", "room_woods7", "room_woods8", "room_woods9",
      "room_town0", "room_town1", "room_town2", "room_town3", "room_town4A", "room_town4B", "room_town4C",
      "room_town5", "room_town6", "room_town7", "room_town8", "room_town9", "room_town10", "room_town11",
      "room_town13", "room_town14", "room_town16", "room_town_minimarket", "room_town_averyhouse0",
      "room_town_averyhouse1", "room_town_averyhouse2",
      "room_transition_hills", "room_hills1", "room_hills2", "room_hills3", "room_hills4", "room_hills7",
      "room_hills8", "room_hills9", "room_hills10", "room_hills11", "room_hills12", "room_hills13",
      "room_hills16", "room_hills17", "room_hills18", "room_hills19", "room_hills20A",
      "room_hills20B_miniboss", "room_hills22", "room_hills23", "room_hills24", "room_hills25",
      "room_hills26", "room_hills27_shop", "room_hills28_bar1", "room_hills28_bar2", "room_hills29",
      "room_transition_hills2", "room_hills31", "room_hills32", "room_hills33", "room_hills34",
      "room_hills_secret",
      "room_forest1", "room_forest3", "room_forest4", "room_forest7", "room_forest9", "room_forest11",
      "room_forest12", "room_forest13", "room_forest_smallhouse", "room_forest_smallhouse2",
      "room_forest14", "room_forest16", "room_forest21", "room_forest22", "room_forest23a",
      "room_forest23b", "room_forest24", "room_forest27", "room_forest28", "room_forest44"};
  return r;
}

// Where a placed object leads: a door, a doorway (the door it makes) or the
// bus stop (its door-table door).
struct DoorLink {
  std::string what;             // the object, for messages
  int code = 0;                 // its entrance code; 0 when it is no door
  std::vector<std::string> to;  // the rooms it leads to
  std::string problem;          // why it leads nowhere, when it does not
};

inline DoorLink door_link(const std::vector<std::string>& order, int at, const std::string& room,
                          const eng::RoomData& r, const eng::PlacedObject& o) {
  DoorLink link;
  link.what = o.kind + " (object " + std::to_string(o.source_id) + ")";
  std::string door = o.kind;
  if (o.kind == "obj_door_entrance") {
    door = doorway_door(room, o.x);
    if (door.empty()) {
      link.problem = " stands in a room without a doorway row";
      return link;
    }
    link.what += " making " + door;
  } else if (o.kind == "obj_bus") {
    door = "obj_door_x";
  }
  link.code = door_code(door);
  if (link.code == 7) {
    link.to = door_table_destinations(room, o.y, r.height);
    if (link.to.empty()) link.problem = " has no row in the door table";
  } else if (link.code != 0) {
    const int dest = at + code_offset(link.code);
    if (dest < 0 || dest >= static_cast<int>(order.size()))
      link.problem = " leads outside the room order";
    else
      link.to.push_back(order[static_cast<size_t>(dest)]);
  }
  return link;
}

// Every room's doors as links to the rooms they lead to (rooms that do not
// load have none).
inline std::map<std::string, std::set<std::string>> door_links(const std::string& order_file,
                                                               const std::string& room_dir) {
  std::map<std::string, std::set<std::string>> links;
  std::vector<std::string> order;
  std::string error;
  if (!eng::load_room_order(order_file, order, error)) return links;
  for (int i = 0; i < static_cast<int>(order.size()); ++i) {
    const std::string& name = order[static_cast<size_t>(i)];
    eng::RoomData r;
    auto& out = links[name];
    if (!eng::load_room_file((std::filesystem::path(room_dir) / (name + ".tmj")).string(), r, error)) continue;
    for (const auto& o : r.objects)
      for (const auto& d : door_link(order, i, name, r, o).to) out.insert(d);
  }
  return links;
}

// ---- the lint

namespace detail {

struct World {
  std::vector<std::string> order;
  std::map<std::string, int> index;
  std::map<std::string, eng::RoomData> rooms;  // the rooms that loaded
};

inline int count_kind(const eng::RoomData& r, const std::string& kind) {
  return static_cast<int>(std::count_if(r.objects.begin(), r.objects.end(),
                                        [&](const eng::PlacedObject& o) { return o.kind == kind; }));
}

inline std::string where(const eng::PlacedObject& o) {
  return o.kind + " (object " + std::to_string(o.source_id) + ")";
}

}  // namespace detail

inline std::vector<Fault> lint(const std::string& order_file, const std::string& room_dir, const Options& opt) {
  namespace fs = std::filesystem;
  std::vector<Fault> faults;
  auto fault = [&](const std::string& room, const std::string& text) { faults.push_back({room, text}); };
  auto kind_exists = opt.kind_exists ? opt.kind_exists : [](const std::string& name) {
    return eng::KindRegistry::get().find(name) != eng::no_kind;
  };

  detail::World w;
  std::string error;
  if (!eng::load_room_order(order_file, w.order, error)) {
    fault("", error);
    return faults;
  }
  for (int i = 0; i < static_cast<int>(w.order.size()); ++i) {
    if (!w.index.emplace(w.order[static_cast<size_t>(i)], i).second)
      fault(w.order[static_cast<size_t>(i)], "listed twice in the order");
  }

  // Every room loads and names only kinds that exist.
  for (const auto& name : w.order) {
    eng::RoomData r;
    const std::string file = (fs::path(room_dir) / (name + ".tmj")).string();
    if (!eng::load_room_file(file, r, error)) {
      fault(name, error);
      continue;
    }
    r.name = name;
    for (const auto& o : r.objects)
      if (!kind_exists(o.kind)) fault(name, "unknown kind " + detail::where(o));
    w.rooms.emplace(name, std::move(r));
  }
  // Every room file is in the order.
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(room_dir, ec)) {
    if (entry.path().extension() != ".tmj") continue;
    const std::string name = entry.path().stem().string();
    if (!w.index.count(name)) fault(name, "room file not listed in the order");
  }

  auto idx = [&](const std::string& name) -> std::optional<int> {
    auto it = w.index.find(name);
    if (it == w.index.end()) return std::nullopt;
    return it->second;
  };
  auto has_marker = [&](const std::string& room, const std::string& marker) {
    auto it = w.rooms.find(room);
    return it != w.rooms.end() && detail::count_kind(it->second, marker) > 0;
  };
  auto need_marker = [&](const std::string& from, const std::string& what, const std::string& to, int code) {
    if (!idx(to)) {
      fault(from, what + " leads to " + to + ", which is not in the order");
    } else if (w.rooms.count(to) && !has_marker(to, marker_of(code))) {
      fault(from, what + " leads to " + to + ", which holds no " + marker_of(code));
    }
  };

  for (const auto& [name, r] : w.rooms) {
    const int at = w.index[name];

    // Things that give something once keep it in a flag of their room's row:
    // in a room without a row, or two in one room, they would share a flag.
    const int chests = detail::count_kind(r, "obj_chestbox");
    if (chests > 0 && !chest_contents(name).own_row) fault(name, "holds a chest, but the chest table has no row for it");
    if (chests > 1) fault(name, "holds more than one chest: they would share one flag");
    const int arts = detail::count_kind(r, "obj_collectibles");
    if (arts > 0 && !collectible_row(name).own_row)
      fault(name, "holds a collectible, but the collectible table has no row for it");
    if (arts > 1) fault(name, "holds more than one collectible: they would share one flag");
    const int pickups = detail::count_kind(r, "obj_item");
    if (pickups > 0 && name != "room_hills8" && name != "room_hills22" && name != "room_forest24")
      fault(name, "holds a pickup, which only room_hills8, room_hills22 and room_forest24 give");
    if (pickups > 1) fault(name, "holds more than one pickup: they would share one flag");
    if (detail::count_kind(r, "obj_afritact") > 0 && name != "room_hills8")
      fault(name, "holds a skill artifact, which only room_hills8 gives a flag of its own");
    // The critter takes enemy slot 0, which a spawner's encounter fills too.
    if (detail::count_kind(r, "obj_smallenemy") > 0 && detail::count_kind(r, "obj_chaseenemy") > 0)
      fault(name, "holds a critter and an encounter spawner: both use enemy slot 0");
    // A counter opens for any owner of the controls in its room: nothing else
    // there may open a conversation.
    {
      const auto& reg = eng::KindRegistry::get();
      const eng::KindId counter = reg.find("obj_shopcounter"), examinable = reg.find("obj_interactable");
      bool shop = false;
      for (const auto& o : r.objects)
        if (reg.is_a(reg.find(o.kind), counter)) shop = true;
      if (shop)
        for (const auto& o : r.objects) {
          const eng::KindId k = reg.find(o.kind);
          if (reg.is_a(k, examinable) && !reg.is_a(k, counter) && o.kind != "obj_cat" && o.kind != "obj_owl")
            fault(name, "holds a shop counter and another thing that opens a conversation " + detail::where(o));
        }
    }

    // The enemies' rooms: one spawner fills the enemy slots, so two would
    // fight over them; the miniboss comes from the story's trigger, never a
    // spawner, and guards a post.
    if (detail::count_kind(r, "obj_chaseenemy") > 1) fault(name, "holds more than one encounter spawner");
    if (name == "room_hills20B_miniboss") {
      if (detail::count_kind(r, "obj_chaseenemy") > 0)
        fault(name, "holds an encounter spawner beside the miniboss trigger: two minibosses would appear");
      if (detail::count_kind(r, "obj_tile_enemy") == 0) fault(name, "holds no post (obj_tile_enemy) for the miniboss");
    }

    // The leader comes before the controller, one of each in a field room.
    const int leaders = detail::count_kind(r, "obj_mainchar");
    const int controllers = detail::count_kind(r, "obj_ovcontroller");
    if (leaders > 1) fault(name, "holds more than one obj_mainchar");
    if (controllers > 1) fault(name, "holds more than one obj_ovcontroller");
    if (leaders != controllers) fault(name, "holds a leader without a controller or a controller without a leader");
    for (const auto& o : r.objects) {
      if (o.kind == "obj_mainchar") break;
      if (o.kind == "obj_ovcontroller") {
        fault(name, "obj_ovcontroller is created before obj_mainchar");
        break;
      }
    }

    for (const auto& o : r.objects) {
      const DoorLink link = door_link(w.order, at, name, r, o);
      if (!link.problem.empty()) fault(name, link.what + link.problem);
      if (link.code == 0) continue;
      for (const auto& d : link.to) need_marker(name, link.what, d, link.code);
      const std::string& what = link.what;
      // Edge doors of 320-wide rooms stand where the wide mode moves them from.
      if (o.kind != "obj_door_entrance" && r.width == 320 && (o.x < 0 || o.x >= 320) && o.x != -20 && o.x != 320)
        fault(name, what + " at x " + std::to_string(o.x) + ": an edge door of a 320-wide room stands at -20 or 320");
    }

    // Markers and the leader stand inside the room.
    for (const auto& o : r.objects) {
      const bool stands = o.kind == "obj_mainchar" || o.kind.rfind("obj_marker_", 0) == 0;
      if (stands && (o.x < 0 || o.x >= r.width || o.y < -48 || o.y >= r.height))
        fault(name, detail::where(o) + " stands outside the room");
    }
  }

  // Rooms the walks and the faint lead into with a code still set.
  for (const auto& walk : walk_rooms()) {
    auto at = idx(walk);
    if (!at) continue;
    if (*at + 1 < static_cast<int>(w.order.size()))
      need_marker(walk, "the walk's way on", w.order[static_cast<size_t>(*at + 1)], 1);
    if (*at > 0) need_marker(walk, "the walk's way back", w.order[static_cast<size_t>(*at - 1)], 2);
  }
  if (idx("room_hills34")) {
    for (int code : {1, 2})
      if (w.rooms.count("room_hills34") && !has_marker("room_hills34", marker_of(code)))
        fault("room_hills34", std::string("the faint arrives here and needs ") + marker_of(code));
  }

  // ---- the order rules
  auto rule = [&](bool ok, const std::string& text) {
    if (!ok) fault("", "order: " + text);
  };
  auto both = [&](const std::string& a, const std::string& b) { return idx(a) && idx(b); };
  auto next_to = [&](const std::string& a, const std::string& b) {
    if (both(a, b)) rule(*idx(b) == *idx(a) + 1, b + " must come right after " + a);
  };
  next_to("room_town_averyhouse1", "room_town_averyhouse2");
  next_to("room_forest23a", "room_forest23b");
  next_to("room_hills28_bar1", "room_hills28_bar2");
  next_to("room_forest_smallhouse", "room_forest_smallhouse2");
  auto before = [&](const std::string& a, const std::string& b, bool or_equal) {
    if (both(a, b)) rule(or_equal ? *idx(a) <= *idx(b) : *idx(a) < *idx(b), a + " must come before " + b);
  };
  // Avery's room-end rise of the story counter counts only before room_hills1.
  for (const char* r : {"room_woods9", "room_town0", "room_town2", "room_town_averyhouse0", "room_town_averyhouse1",
                        "room_town_averyhouse2"})
    before(r, "room_hills1", false);
  before("room_hills1", "room_forest_smallhouse2", true);
  before("room_hills26", "room_hills28_bar2", true);
  before("room_hills12", "room_hills34", true);
  before("room_hills34", "room_forest9", false);

  // Title-card areas: each range is in order, and every room of an area's
  // name lies in its range (a card elsewhere breaks every later card).
  struct Area {
    std::string first, last;
    std::function<bool(const std::string&)> member;
  };
  auto starts = [](const std::string& s, const std::string& p) { return s.rfind(p, 0) == 0; };
  auto forest_number = [&](const std::string& s) -> int {
    if (!starts(s, "room_forest")) return -1;
    const std::string rest = s.substr(11);
    if (rest.empty() || !std::isdigit(static_cast<unsigned char>(rest[0]))) return -1;
    return std::stoi(rest);
  };
  const std::vector<Area> areas = {
      {"room_woods0", "room_woods9", [&](const std::string& s) { return starts(s, "room_woods"); }},
      {"room_town0", "room_town4C", [&](const std::string& s) { return starts(s, "room_town"); }},
      {"room_transition_hills", "room_hills33",
       [&](const std::string& s) {
         return (starts(s, "room_hills") || s == "room_transition_hills" || s == "room_transition_hills2") &&
                s != "room_hills34" && s != "room_hills_secret";
       }},
      {"room_forest1", "room_forest27",
       [&](const std::string& s) {
         const int n = forest_number(s);
         return (n >= 1 && n <= 27) || starts(s, "room_forest_");
       }},
      {"room_forest28", "room_forest44", [&](const std::string& s) { return forest_number(s) >= 28; }},
  };
  std::vector<std::pair<int, int>> ranges;
  for (const auto& a : areas) {
    if (!both(a.first, a.last)) {
      if (opt.whole_world) rule(false, "area " + a.first + ".." + a.last + " is not in the order");
      continue;
    }
    const int f = *idx(a.first), l = *idx(a.last);
    rule(f <= l, a.first + " must come before " + a.last);
    ranges.emplace_back(f, l);
    for (int i = 0; i < static_cast<int>(w.order.size()); ++i) {
      const std::string& n = w.order[static_cast<size_t>(i)];
      const bool inside = i >= f && i <= l;
      if (a.member(n) && !inside) rule(false, n + " lies outside its area " + a.first + ".." + a.last);
    }
  }
  for (const auto& [name, r] : w.rooms) {
    const int at = w.index[name];
    const bool in_area = std::any_of(ranges.begin(), ranges.end(),
                                     [&](const auto& fl) { return at >= fl.first && at <= fl.second; });
    if (!in_area && detail::count_kind(r, "obj_titlecard") > 0)
      fault(name, "a title card in a room outside every area");
  }

  if (opt.whole_world) {
    for (const auto& n : named_rooms())
      if (!idx(n)) fault("", "order: " + n + " is not listed");
    if (!w.order.empty()) {
      auto it = w.rooms.find(w.order.front());
      if (it == w.rooms.end() || detail::count_kind(it->second, "obj_initializer") != 1)
        fault(w.order.front(), "the first room must hold the one obj_initializer");
    }
  }
  return faults;
}

}  // namespace roomlint
