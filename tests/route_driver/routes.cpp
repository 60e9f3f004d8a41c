// The routes through the chapter: the rooms in their order with what the
// leader does in each, the answers that differ from the first option, the
// battle policy and the checkpoints.
#include "tests/route_driver/driver.h"

namespace routes {

namespace {

Leg right(const char* room) { return Leg{room, 1, {}, {}}; }
Leg left(const char* room) { return Leg{room, -1, {}, {}}; }
Leg up_at(const char* room, double x) { return Leg{room, 0, x, {}}; }

// Day 1: the woods to the town.
std::vector<Leg> day_one() {
  return {right("room_woods1"), right("room_woods2"), right("room_woods3"), right("room_woods4"),
          right("room_woods5B"), right("room_woods6A"), right("room_woods7"), right("room_woods8"),
          right("room_woods9"), up_at("room_town0", 810), up_at("room_town2", 560),
          left("room_town_averyhouse0"), right("room_town_averyhouse1")};
}

Route merciful(const std::string& lang) {
  Route r;
  r.name = "merciful-" + lang;
  r.lang = lang;
  r.legs = day_one();
  // As far as the chapter plays today.
  r.end_room = "room_town_averyhouse1";
  return r;
}

// Day 2 from the morning (not in the list until the morning scene plays) in Avery's house: the next day, the bus, the hills.
Route day_two(const std::string& lang) {
  Route r;
  r.name = "day2-" + lang;
  r.lang = lang;
  r.start_room = "room_town_averyhouse0";
  r.sets = {"plot=9", "flag[0]=1", "flag[2]=1", "flag[4]=1", "lang=" + lang};
  r.legs = {right("room_town_averyhouse0"), right("room_town2"), right("room_town3"),
            right("room_town4A"), right("room_town5"), right("room_town6"), right("room_town7"),
            right("room_town8"), right("room_town9"), right("room_town10"), right("room_town11"),
            right("room_town13"), right("room_town14"), left("room_town16")};
  r.end_room = "room_hills1";
  return r;
}

}  // namespace

const std::vector<Route>& all_routes() {
  static const std::vector<Route> list = {merciful("en"), merciful("ru")};
  return list;
}

const Route* find_route(const std::string& name) {
  for (const Route& r : all_routes())
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace routes
