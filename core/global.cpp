/*
 * Holds the one global state table, resets it for a new game, dumps it as JSON and sets single
 * values from text. Dump and setter both walk visit_globals, which pairs each listed member with a
 * name; a member left out there can be neither dumped nor set. The reset clears everything first,
 * then fills in the party, the settings and the values derived from them, so its order matters.
 */
#include "core/global.h"

#include <optional>

#include "core/items.h"
#include "engine/io/files.h"


// The single instance that the functions below read and change directly.
Global global;

namespace {

// Window colours are blue-green-red integers built from an RGB triple of flags.
double colour_from_flags(int first) {
  // The flags are red, green and blue in that order: 72, 71, 125 give 72 + 18176 + 8192000 =
  // 8210248.
  const auto& f = global.flag;
  return f[first] + f[first + 1] * 256 + f[first + 2] * 65536;
}

// Calls f(name, value) for every global, by its name in the state dump.
template <class G, class F>
void visit_globals(G& g, F&& f) {
  // shell values
  f("chapter", g.chapter);
  f("lang", g.lang);
  f("lang_map", g.lang_map);
  f("border_enabled", g.border_enabled);
  f("gamescale", g.gamescale);
  f("filter", g.filter);
  f("damagefont", g.damagefont);
  f("hpfont", g.hpfont);
  f("input_k", g.input_k);
  f("input_g", g.input_g);
  f("button0", g.button0);
  f("button1", g.button1);
  f("button2", g.button2);
  f("asc_def", g.asc_def);
  f("window_scale", g.window_scale);
  // game state
  f("filechoice", g.filechoice);
  f("time", g.time);
  // The text is the public name and need not match the member: char is a C++ keyword, so the
  // member carries an underscore. Changing a text here changes both the dump's key and the name
  // set_global accepts.
  f("char", g.char_);
  f("xp", g.xp);
  f("lvl", g.lvl);
  f("mana", g.mana);
  f("maxmana", g.maxmana);
  f("gild", g.gild);
  f("charname", g.charname);
  f("hp", g.hp);
  f("max_hp", g.max_hp);
  f("atk", g.atk);
  f("def", g.def);
  f("mag", g.mag);
  f("skill", g.skill);
  f("battleskill", g.battleskill);
  f("charweapon", g.charweapon);
  f("chararmor", g.chararmor);
  f("itematk", g.itematk);
  f("itemdef", g.itemdef);
  f("itemmag", g.itemmag);
  f("item", g.item);
  f("item_key", g.item_key);
  f("weapon", g.weapon);
  f("armor", g.armor);
  f("dir", g.dir);
  f("entrance", g.entrance);
  f("interact", g.interact);
  f("charselect", g.charselect);
  f("inv", g.inv);
  f("invc", g.invc);
  f("plot", g.plot);
  f("flag", g.flag);
  f("window_col", g.window_col);
  f("window_col2", g.window_col2);
  f("window_col3", g.window_col3);
  f("window_col4", g.window_col4);
  f("msg", g.msg);
  f("voi", g.voi);
  f("msc", g.msc);
  f("typer", g.typer);
  f("fc", g.fc);
  f("fe", g.fe);
  f("bc", g.bc);
  f("choice", g.choice);
  f("writersnd", g.writersnd);
  f("writerimg", g.writerimg);
  f("battle", g.battle);
  f("specialbattle", g.specialbattle);
  f("encounter", g.encounter);
  f("turntimer", g.turntimer);
  f("turntimer_max", g.turntimer_max);
  f("charturn", g.charturn);
  f("myfight", g.myfight);
  f("mnfight", g.mnfight);
  f("bmenuno", g.bmenuno);
  f("bmenucoord", g.bmenucoord);
  f("charauto", g.charauto);
  f("charmove", g.charmove);
  f("charcantarget", g.charcantarget);
  f("chardead", g.chardead);
  f("charaction", g.charaction);
  f("faceaction", g.faceaction);
  f("einstance", g.einstance);
  f("enemy_type", g.enemy_type);
  f("enemy", g.enemy);
  f("enemyatk", g.enemyatk);
  f("enemydef", g.enemydef);
  f("enemyhp", g.enemyhp);
  f("enemymaxhp", g.enemymaxhp);
  f("hittarget", g.hittarget);
  f("mercymod", g.mercymod);
  f("mercymax", g.mercymax);
  f("enemyname", g.enemyname);
  f("enemygild", g.enemygild);
  f("enemyxp", g.enemyxp);
  f("enemyitem", g.enemyitem);
  f("currentsong", g.currentsong);
  f("batmusic", g.batmusic);
  f("border_alpha", g.border_alpha);
  f("input_pressed", g.input_pressed);
  f("input_held", g.input_held);
  f("input_released", g.input_released);
  // set by their owners
  f("currentroom", g.currentroom);
  f("cinstance", g.cinstance);
  f("screenshot", g.screenshot);
  f("itemname", g.itemname);
  f("itemheal", g.itemheal);
  f("itemallparty", g.itemallparty);
  f("itemgild", g.itemgild);
  f("skillname", g.skillname);
  f("skilltype", g.skilltype);
  f("skilldescription", g.skilldescription);
  f("skillcost", g.skillcost);
  f("char0x", g.char0x);
  f("char0y", g.char0y);
  f("battledef", g.battledef);
  f("charspecial", g.charspecial);
  f("targeted", g.targeted);
  f("battleatk", g.battleatk);
  f("chartarget", g.chartarget);
  f("acting", g.acting);
  f("skilldelay", g.skilldelay);
  f("manaselect", g.manaselect);
  f("einstance_type", g.einstance_type);
  f("canact", g.canact);
  f("actname", g.actname);
  f("actactor", g.actactor);
  f("actcost", g.actcost);
}

}  // namespace

void scr_initgame() {
  // Assigning through this reference replaces only the GameState part of global, so whatever
  // Global adds to it keeps its value. A GameState value set before this call is lost.
  GameState& g = global;
  // Every scalar default is in the declaration; zeroed tables stay zero.
  g = GameState{};

  // Party: the player character alone.
  g.char_ = {1, 0, 0};
  // This table and the stat tables below are indexed by character id, and place 0 is the empty
  // party place: id 2 is Avery, with 25 HP, 7 attack and weapon 1.
  g.charname = {"--------", "??????", "Avery", "Roui", "Melphis", "Tix"};
  g.max_hp = {0, 30, 25, 40, 35, 40};
  // Has to follow max_hp, so that everyone starts at full health.
  g.hp = g.max_hp;
  g.atk = {0, 8, 7, 10, 8, 7};
  g.def = {0, 0, 0, 6, 2, 3};
  g.mag = {0, 3, 0, 0, 0, 0};
  // The first index is the character, the second the skill place. The loop below then gives ids 1,
  // 2 and 3 the battle skills 1, 3 and 4, and the others 0.
  g.skill[1][0] = 1;  // Talk
  g.skill[2][0] = 3;  // Charisma
  g.skill[3][0] = 4;  // Glide
  // Each character's battle skill is its first skill place, so this follows the skills.
  for (int id = 0; id < character_count; ++id) g.battleskill[id] = g.skill[id][0];

  g.charweapon = {0, 0, 1, 0, 3, 0};
  g.item_key[0] = 1;
  g.armor[0] = 1;

  // The settings go in after the whole table is zeroed, and the window
  // colours are built from them.
  g.flag[5] = 72, g.flag[6] = 71, g.flag[7] = 125;
  g.flag[8] = 72, g.flag[9] = 71, g.flag[10] = 125;
  g.flag[18] = 0, g.flag[19] = 0, g.flag[20] = 34;
  g.flag[21] = 0, g.flag[22] = 0, g.flag[23] = 34;
  g.flag[11] = 0.75;  // window opacity
  g.flag[12] = 2;     // text speed
  g.flag[16] = 1;     // music volume
  g.flag[17] = 1;     // sound volume
  // The colours are computed once from the flags above and do not follow them: code that changes a
  // colour flag later must rebuild the matching colour too.
  g.window_col = colour_from_flags(5);
  g.window_col2 = colour_from_flags(8);
  g.window_col3 = colour_from_flags(18);
  g.window_col4 = colour_from_flags(21);

  g.msg.fill("%%");
  g.voi.fill(50);
  g.writersnd.fill(38);
  g.writerimg.fill(268);

  g.charmove.fill(1);
  // These places hold instance ids, and noone marks a place as empty until an enemy is stored
  // there.
  g.einstance.fill(eng::noone);
  g.enemyname.fill(" ");
  // border_alpha is 0 again, so the border fades in after every load.

  // The worn weapons count from the start, not from the first menu visit.
  refresh_equipment_bonuses();
}

// Either flag above 0 is enough; the answer is a number, 1 or 0.
double scr_murderer() { return global.flag[44] > 0 || global.flag[184] > 0 ? 1 : 0; }

nlohmann::json dump_globals() {
  nlohmann::json j;
  // The values are copied, so the result is a snapshot. The JSON object sorts its keys, so the
  // dump comes out by name and not in the order of visit_globals.
  visit_globals(global, [&](const char* name, const auto& value) { j[name] = value; });
  return j;
}

// Splits at the first equals sign, so the value may contain more of them: flag[26]=5 gives the
// name flag, the index 26 and the text 5. The caller passes in an empty error, because the result
// at the end is judged by it.
bool set_global(const std::string& assignment, std::string& error) {
  const size_t eq = assignment.find('=');
  const std::string target = assignment.substr(0, eq);
  const size_t bracket = target.find('[');
  const std::string name = target.substr(0, bracket);
  if (eq == std::string::npos || name.empty()) {
    error = "\"" + assignment + "\" is not NAME=VALUE";
    return false;
  }
  // The indices after the name: flag[26], bmenucoord[1][2].
  std::vector<size_t> indices;
  // Each round takes one bracket pair: in bmenucoord[1][2] it starts at 10, reads 1, moves to 13,
  // reads 2 and stops at the end. Anything but an opening bracket after a pair, as in flag[1]x,
  // counts as a bad index, and so do negative numbers and fractions such as 2.5.
  for (size_t at = bracket; at != std::string::npos && at < target.size();) {
    const size_t close = target.find(']', at);
    std::optional<double> n;
    if (target[at] == '[' && close != std::string::npos) n = eng::parse_number(target.substr(at + 1, close - at - 1));
    if (!n || *n < 0 || *n != static_cast<double>(static_cast<size_t>(*n))) {
      error = "\"" + target + "\" has a bad index";
      return false;
    }
    indices.push_back(static_cast<size_t>(*n));
    at = close + 1;
  }
  const std::string text = assignment.substr(eq + 1);
  bool found = false;
  visit_globals(global, [&](const char* global_name, auto& value) {
    // The walk cannot be stopped early, so the remaining globals are passed over here. found is
    // set before the value is checked, which keeps a later error from being replaced by "no global
    // named".
    if (found || name != global_name) return;
    found = true;
    // Through JSON, so one path serves numbers, texts, arrays and tables.
    nlohmann::json j = value;
    nlohmann::json* at = &j;
    // Steps one level down per index. Too many indices end on something that is no array and fail
    // here; too few leave at on an array, which is refused below with a hint such as flag[0]=3.
    for (size_t i : indices) {
      if (!at->is_array() || i >= at->size()) {
        error = target + ": index " + std::to_string(i) + " is outside " + name;
        return;
      }
      at = &(*at)[i];
    }
    // The value already in place decides what is accepted: a number must parse, while a text takes
    // anything, even nothing.
    if (at->is_number()) {
      const std::optional<double> n = eng::parse_number(text);
      if (!n) {
        error = target + " needs a number, not \"" + text + "\"";
        return;
      }
      *at = *n;
    } else if (at->is_string()) {
      *at = text;
    } else {
      error = target + (at->is_array() ? " is an array: give an index, as " + target + "[0]=" + text
                                       : " cannot be set from the command line");
      return;
    }
    // Only here does the global change. The returns above leave just the JSON copy behind, so a
    // failed assignment alters nothing.
    value = j.get<std::remove_reference_t<decltype(value)>>();
  });
  if (!found) error = "no global named " + name;
  return found && error.empty();
}
