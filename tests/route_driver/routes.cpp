// The routes through the chapter: the rooms in their order with what the
// leader does in each, the answers that differ from the first option, the
// battle policy and the checkpoints.
#include "tests/route_driver/driver.h"

namespace routes {

namespace {


Leg right(const char* room) { return Leg{room, 1, {}, {}}; }
Leg left(const char* room) { return Leg{room, -1, {}, {}}; }
Leg up_at(const char* room, double x) { return Leg{room, 0, x, {}}; }
// The same, from a point of the story on.
Leg from(double plot, Leg l) {
  l.min_plot = plot;
  return l;
}
// The same, while a flag has a value.
Leg when(int flag, double value, Leg l) {
  l.flag = flag;
  l.flag_value = value;
  return l;
}
// Right, with a long jump at x (a way in above the path).
Leg jump(const char* room, double x) { return Leg{room, 1, {}, {x}}; }

// Day 1: the woods to the town.
std::vector<Leg> day_one() {
  return {right("room_woods1"), right("room_woods2"), right("room_woods3"), right("room_woods4"),
          right("room_woods5B"), right("room_woods6A"), right("room_woods7"), right("room_woods8"),
          right("room_woods9"), up_at("room_town0", 810), up_at("room_town2", 560),
          left("room_town_averyhouse0"), right("room_town_averyhouse1"),
          // Day 2: out of the house into the next day.
          from(7, right("room_town_averyhouse1")), from(7, right("room_town_averyhouse0")), from(7, right("room_town2")),
          from(7, right("room_town3")), from(7, right("room_town4A")), from(7, right("room_town5")),
          from(7, right("room_town6")), from(7, right("room_town7")), from(7, right("room_town8")),
          from(7, right("room_town9")), from(7, right("room_town10")), from(7, right("room_town11")),
          from(7, right("room_town13")), from(7, right("room_town14")), from(7, left("room_town16")),
          // The bus, the walk and the hills road to Tix's town.
          right("room42"), right("room_transition_hills"), right("room_hills1"), right("room_hills2"),
          right("room_hills3"), right("room_hills4"), right("room_hills7"), right("room_hills8"),
          right("room_hills9"), right("room_hills10"), right("room_hills11"), right("room_hills12"),
          right("room_hills13"), right("room_hills22"), right("room_hills23"), right("room_hills24"),
          right("room_hills25"), right("room_hills26"),
          // Before Tix's town: the hills shop, for something to eat in the forest.
          [] { Leg l = up_at("room_hills25", 700); l.before_shopping = true; return l; }(),
          [] { Leg l = right("room_hills27_shop"); l.buy_ware = 1; l.counter_x = 230; return l; }(),
          // After Tix: through the bars to the back road and the miniboss.
          from(12, up_at("room_hills26", 760)), from(12, up_at("room_hills28_bar1", 40)),
          from(12, right("room_hills28_bar2")), right("room_hills29"), right("room_hills16"), right("room_hills17"),
          right("room_hills18"), right("room_hills19"), right("room_hills20A"), right("room_hills20B_miniboss"),
          right("room_transition_hills2"), right("room_hills31"), right("room_hills32"), right("room_hills33"),
          right("room_hills34"),
          // The forest: the taking, the rest, the pit and the return, the way out.
          right("room_forest1"), right("room_forest3"),
          // The trader of the forest: mints, which feed the whole party, while the money lasts.
          [] { Leg l = right("room_forest4"); l.buy_ware = 1; l.counter_x = 355; return l; }(), right("room_forest7"),
          right("room_forest9"), right("room_forest11"), right("room_forest12"), right("room_forest13"),
          right("room_forest_smallhouse"), right("room_forest14"), right("room_forest16"), right("room_forest21"),
          right("room_forest22"), from(18, when(26, 0, jump("room_forest22", 745))),
          when(26, 1, jump("room_forest22", 745)), left("room_forest23a"), Leg{"room_forest23b", 0, {}, {}},
          when(26, 2, right("room_forest23b")), right("room_forest24"), right("room_forest27"),
          right("room_forest28"), right("room_forest44")};
}

// What every first run ends with in room_act_ii_end, the program ended through "Exit game".
std::map<std::string, nlohmann::json> end_state(const std::string& lang) {
  const bool ru = lang == "ru";
  return {{"plot", 18},
          {"flag[0]", 1},
          {"flag[2]", 1},
          {"flag[4]", 1},
          {"flag[15]", 1},
          {"flag[3]", 0},
          {"flag[44]", 0},
          {"char[0]", 1},
          {"char[2]", 0},
          {"charname[1]", ru ? "Бон" : "Bon"},
          {"charname[2]", ru ? "Эйвери" : "Avery"},
          {"charname[4]", ru ? "Мелфис" : "Melphis"},
          {"charname[5]", ru ? "Тикс" : "Tix"}};
}

// The files of the save folder at the end of a first run.
void first_run_files(Route& r) {
  r.files_has = {"file_ch1_9"};
  r.files_lack = {"shortcut.url"};
}

Route merciful(const std::string& lang) {
  Route r;
  r.name = "merciful-" + lang;
  r.lang = lang;
  r.legs = day_one();
  r.skip_stories = lang == "en";  // the Russian run plays the stories whole
  // The driver is no perfect player: a battle lost to bad luck after a change
  // of texts or rooms sends it on to the next seed.
  r.seed_tries = 10;
  first_run_files(r);
  const bool ru = lang == "ru";
  r.checkpoints = {
      {"room_woods9", 1, {{"plot", 1}, {"flag[2]", 1}, {"charname[2]", ru ? "Эйвери" : "Avery"}}},
      {"room_town7", 10, {{"char[1]", 2}, {"charname[4]", ru ? "Мелфис" : "Melphis"}}},
      {"room_hills1", 11, {{"plot", 11}}},
      {"room_hills28_bar1", 12, {{"flag[15]", 1}, {"char[2]", 4}}},
      {"room_transition_hills2", 13, {{"flag[182]", 0}}},
      {"room_hills34", 15, {}},
      {"room_forest1", 16, {{"plot", 16}}},
      {"room_forest4", 17, {{"plot", 17}, {"char[1]", 2}, {"char[2]", 0}}},
      // Down the pit: Avery lost, the leader alone in room_forest12.
      {"room_forest12", 18, {{"flag[26]", 1}, {"char[1]", 0}}},
      // Back from the pit with him.
      {"room_forest24", 18, {{"flag[26]", 2}, {"char[1]", 2}}},
  };
  r.end_expect = end_state(lang);
  for (const auto& [k, v] : std::map<std::string, nlohmann::json>{
           {"flag[13]", 0}, {"flag[26]", 2}, {"flag[27]", 1}, {"flag[28]", 0}, {"flag[40]", 0},
           {"flag[182]", 0}, {"char[1]", 2}})
    r.end_expect[k] = v;
  r.end_at_least = {{"flag[41]", 2}};  // Andriano and Kofcy at least
  r.ini_has = {"[Avery] met=1", "[Avery] r1=1", "[Avery] r2=1", "[Avery] r3=1", "[Melphis] met=1"};
  r.ini_lacks = {"[Bon] Kills"};
  return r;
}

// Violent: every battle fought to its end with FIGHT.
Route violent(const std::string& lang) {
  Route r = merciful(lang);
  r.name = "violent-" + lang;
  r.battle = BattlePolicy::violent;
  // Alone in the forest after Avery has gone, the leader cannot strike the
  // forest's enemies down before they wear him out: from there he spares.
  r.spare_from_plot = 16;
  // The rest with Melphis in the small house, on the way through the forest.
  Leg in = up_at("room_forest_smallhouse", 490);
  in.min_plot = in.max_plot = 17;
  r.legs.push_back(in);
  r.legs.push_back(left("room_forest_smallhouse2"));
  // Without Avery the pit is no way on: past it to the forest's far side.
  r.legs.push_back(from(18, right("room_forest22")));
  // Andriano struck down after the violence on the road: Avery leaves.
  r.checkpoints = {
      {"room_woods9", 1, {{"plot", 1}, {"flag[2]", 1}}},
      {"room_transition_hills2", 13, {{"flag[182]", 2}, {"char[1]", 4}, {"char[2]", 0}}},
      {"room_forest4", 17, {{"plot", 17}, {"char[1]", 0}}},
      {"room_forest14", 18, {{"plot", 18}}},  // after the rest with Melphis
  };
  r.end_expect = end_state(lang);
  for (const auto& [k, v] : std::map<std::string, nlohmann::json>{
           {"flag[13]", 2}, {"flag[26]", 0}, {"flag[27]", 0}, {"flag[28]", 0}, {"flag[182]", 2}, {"char[1]", 0}})
    r.end_expect[k] = v;
  r.end_at_least = {{"flag[40]", 3}, {"flag[41]", 1}};
  r.ini_lacks = {"[Bon] Kills"};
  return r;
}

// Murderer: Rasco killed in the woods before the first meeting, no reload.
Route murderer(const std::string& lang) {
  Route r = merciful(lang);
  r.name = "murderer-" + lang;
  r.murder_before_plot = 1;
  r.seed_tries = 60;  // Rasco runs away from most blows that would kill him
  // The murderer's story runs a step behind: the rest in room_forest22 brings
  // it to 17, and the pit follows from there.
  r.legs.push_back(from(17, when(26, 0, jump("room_forest22", 745))));
  r.checkpoints = {
      {"room_woods8", 0, {{"flag[44]", 1}}},
      {"room_woods9", 1, {{"plot", 1}, {"flag[3]", 1}}},
      {"room_town7", 10, {{"char[1]", 2}}},
      // The faint after the act I walk: straight to room_hills34.
      {"room_hills34", 16, {{"plot", 16}, {"char[1]", 2}, {"char[2]", 4}}},
      {"room_forest12", 17, {{"flag[26]", 1}, {"char[1]", 0}, {"char[2]", 0}}},
      {"room_forest24", 17, {{"flag[26]", 2}, {"char[1]", 2}}},
  };
  r.end_expect = end_state(lang);
  r.end_expect.erase("flag[44]");
  for (const auto& [k, v] : std::map<std::string, nlohmann::json>{
           {"plot", 17}, {"flag[3]", 1}, {"flag[26]", 2}, {"flag[27]", 1}, {"flag[28]", 0}, {"flag[182]", 0},
           {"char[1]", 2}})
    r.end_expect[k] = v;
  r.end_at_least = {{"flag[13]", 1}, {"flag[40]", 1}, {"flag[44]", 1}};
  r.ini_has = {"[Avery] met=1", "[Melphis] met=1", "[Bon] Kills=1"};
  r.ini_lacks = {};
  return r;
}

// A second run: the first met Avery and killed nobody ("game.ini" [Avery] met=1).
Route second_run(const std::string& lang) {
  Route r = merciful(lang);
  r.name = "second-run-" + lang;
  r.game_ini_before = "[Avery]\nmet=1\n";
  for (Checkpoint& c : r.checkpoints)
    if (c.room == "room_woods9") c.expect.erase("charname[2]");
  r.checkpoints.insert(r.checkpoints.begin(), Checkpoint{"room_woods9", 1, {{"flag[3]", 1}}});
  r.end_expect["flag[3]"] = 1;
  // (The walk's topic hangs on a roll here, so which of r1-r3 it writes does too.)
  r.ini_has = {"[Avery] met=1", "[Melphis] met=1"};
  return r;
}

// Distrust: a second run after a first that met Avery and killed
// ([Avery] met=1, [Bon] Kills=1). Avery runs from the leader in the woods and
// the chapter is walked alone.
Route distrust(const std::string& lang) {
  Route r = merciful(lang);
  r.name = "distrust-" + lang;
  r.game_ini_before = "[Avery]\nmet=1\n\n[Bon]\nKills=1\n";
  r.seed_tries = 30;  // alone through the forest, where two Kvists at once most often win
  r.checkpoints = {
      // Avery ran, the night passed, no one was named.
      {"room_woods9", 1, {{"plot", 1}, {"flag[3]", 2}, {"flag[4]", 1}, {"char[1]", 0}, {"charname[1]", "??????"}}},
      {"room_hills1", 2, {{"plot", 2}}},
      {"room_hills29", 3, {{"plot", 3}, {"flag[15]", 1}}},
      {"room_hills31", 4, {{"plot", 4}}},
      // The lone rest in room_forest22.
      {"room_forest24", 5, {{"plot", 5}}},
  };
  // No house, no next day: through the town on the first day's story.
  for (const char* room : {"room_town2", "room_town3", "room_town4A", "room_town5", "room_town6", "room_town7"})
    r.legs.push_back(right(room));
  // Tix is in the bar, and hands over the stake there.
  for (Leg l : {up_at("room_hills26", 760), up_at("room_hills28_bar1", 40), right("room_hills28_bar2")})
    r.legs.push_back(l);
  r.end_expect = {{"plot", 5},      {"flag[0]", 1},  {"flag[3]", 2},  {"flag[4]", 1},
                  {"flag[15]", 1},  {"flag[26]", 0}, {"flag[44]", 0}, {"char[0]", 1},
                  {"char[1]", 0},   {"char[2]", 0},  {"charname[1]", "??????"}};
  r.end_at_least = {};
  r.ini_has = {"[Avery] met=1", "[Bon] Kills=1"};
  r.ini_lacks = {"[Melphis] met"};
  return r;
}

}  // namespace

const std::vector<Route>& all_routes() {
  static const std::vector<Route> list = {merciful("en"), merciful("ru"), violent("en"), violent("ru"),
                                          murderer("en"), murderer("ru"), second_run("en"), distrust("en"), distrust("ru")};
  return list;
}

const Route* find_route(const std::string& name) {
  for (const Route& r : all_routes())
    if (r.name == name) return &r;
  return nullptr;
}

}  // namespace routes
