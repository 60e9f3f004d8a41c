/*
 * Turns the game state into a text file with one value per line and back, and keeps the slot
 * summaries and control bindings in ini files. A single walk over the state fixes the line order
 * for both directions. Loading fills a separate state first, and the running game is replaced only
 * once the lines have been accepted; after that the derived values are rebuilt and the room is
 * entered. Saving a numbered slot writes its file, then a copy in the temporary slot, then the
 * summary that scr_load_ini later reads for the file cards.
 */
#include "core/save.h"

#include <algorithm>
#include <cmath>

#include "core/draw_functions.h"
#include "core/items.h"
#include "core/lang.h"
#include "core/obj_gamecontroller.h"
#include "core/obj_time.h"
#include "core/party.h"
#include "engine/audio/audio.h"
#include "engine/io/files.h"
#include "engine/io/ini_file.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace {

// Line numbers of the save file, counted from 1 as the format states them.
constexpr int block_start = 17;  // six blocks of 25 lines, one per character id
constexpr int block_lines = 25;
// 17 + 6·25 = 167; the 11 pairs take 22 lines, which puts the first flag on 189.
constexpr int items_start = 167;  // item[j] and item_key[j] in turn
constexpr int flags_start = 189;
constexpr int plot_line = 10188, time_line = 10189, battleskill_start = 10190;
constexpr int name_first = 4, name_last = 8;

std::string number_text(double v) { return eng::format_number(v); }

// A name is one line of the file, so a line break in it becomes a space.
std::string name_line(std::string name) {
  for (char& c : name)
    if (c == '\n' || c == '\r') c = ' ';
  return name;
}

// Walks the line map in order; the same walk writes and reads, so the two
// cannot disagree about where a value stands.
template <class State, class Num, class Name>
void walk_lines(State& g, double& currentroom, Num&& num, Name&& name) {
  // `num` and `name` receive references: the writer reads through them and the reader assigns. The
  // label serves only error messages. Adding, dropping or moving a call here shifts the lines
  // after it, so existing files would no longer match.
  for (int s = 0; s < party_size; ++s) num(g.char_[s], "char");
  // Starts at id 1; id 0 has no name line.
  for (int c = 1; c < character_count; ++c) name(g.charname[c]);
  num(g.gild, "gild");
  num(g.mana, "mana");
  num(g.maxmana, "maxmana");
  num(g.xp, "xp");
  num(g.lvl, "lvl");
  // Passed in separately, since the reader keeps the room in its result beside the state.
  num(currentroom, "room");
  num(g.inv, "inv");
  num(g.invc, "invc");
  for (int k = 0; k < character_count; ++k) {
    num(g.hp[k], "hp");
    num(g.max_hp[k], "max_hp");
    num(g.atk[k], "atk");
    num(g.def[k], "def");
    num(g.mag[k], "mag");
    // The weapon and armour inventories ride in the blocks.
    num(g.weapon[k], "weapon");
    num(g.armor[k], "armor");
    num(g.charweapon[k], "charweapon");
    num(g.chararmor[k], "chararmor");
    for (int col = 0; col < 2; ++col) {
      num(g.itematk[k][col], "itematk");
      num(g.itemdef[k][col], "itemdef");
      num(g.itemmag[k][col], "itemmag");
    }
    // Only places 0 to 9 are stored; place 10 has no line of its own.
    for (int place = 0; place < 10; ++place) num(g.skill[k][place], "skill");
  }
  for (int j = 0; j <= 10; ++j) {
    num(g.item[j], "item");
    num(g.item_key[j], "item_key");
  }
  for (int i = 0; i < flag_count; ++i) num(g.flag[i], "flag");
  num(g.plot, "plot");
  num(g.time, "time");
  for (int k = 0; k < character_count; ++k) num(g.battleskill[k], "battleskill");
}

// NaN is never equal to itself, so it does not count as whole.
bool whole(double v) { return v == std::floor(v); }
bool id_ok(double v, double last, bool stop_mark_allowed) {
  // The mark that ends a list is accepted only where the caller says the value belongs to such a
  // list.
  return (whole(v) && v >= 0 && v <= last) || (stop_mark_allowed && v == stop_mark);
}

// Clears ids that name nothing, so that no table is read past its end.
void clear_bad_ids(GameState& g) {
  int cleared = 0;
  auto check = [&](double& v, double last, bool stop, const char* what) {
    // Runs on the state read from a file, before it becomes the running game. A bad id costs only
    // that entry, while an unreadable number or a bad room refuses the whole file.
    if (id_ok(v, last, stop)) return;
    eng::log_line(std::string("load: ") + what + " " + number_text(v) + " is out of range, cleared");
    v = 0;
    ++cleared;
  };
  for (double& c : g.char_) check(c, character_count - 1, false, "character");
  for (int k = 0; k < character_count; ++k) {
    // The second argument is the highest id accepted, so it has to grow along with the matching
    // table; the 8 for skills is the same limit that skill_info uses.
    check(g.charweapon[k], 4, false, "worn weapon");
    check(g.chararmor[k], 3, false, "worn armour");
    check(g.battleskill[k], 8, false, "battle skill");
    for (int place = 0; place < 10; ++place) check(g.skill[k][place], 8, false, "skill");
  }
  for (int j = 0; j <= 10; ++j) {
    // The item, weapon and armour lists may hold the end mark; worn equipment and key items may
    // not.
    check(g.item[j], 5, true, "item");
    check(g.item_key[j], 1, false, "key item");
  }
  for (int j = 0; j < 6; ++j) {
    check(g.weapon[j], 4, true, "weapon");
    check(g.armor[j], 3, true, "armour");
  }
  // NaN passes the first test but not the second, so it is set to 1 as well. A level that is too
  // high is left for scr_levelup, which caps it at 20.
  if (g.lvl < 1 || !whole(g.lvl)) {
    eng::log_line("load: level " + number_text(g.lvl) + " is out of range, set to 1");
    g.lvl = 1;
  }
}

// A number from a file inside [lo, hi]; `otherwise` when it is not a number.
double in_range(double v, double lo, double hi, double otherwise) {
  // Has to come before the clamp, which compares and would hand NaN back unchanged. Infinity is
  // simply brought to the nearer limit.
  if (std::isnan(v)) return otherwise;
  return std::clamp(v, lo, hi);
}

// Accepts the four numbered slots and the temporary one.
bool slot_ok(double slot) { return (whole(slot) && slot >= 0 && slot <= 3) || slot == temp_slot; }

}  // namespace

// The chapter is part of the name, so the same slot number in two chapters means two files.
std::string save_file_name(double slot) { return "file_ch" + number_text(global.chapter) + "_" + number_text(slot); }

std::string binding_file_name(double slot) { return "config_" + number_text(slot) + ".ini"; }

std::vector<std::string> save_lines() {
  std::vector<std::string> lines;
  lines.reserve(save_line_count);
  // The walk takes a changeable reference because the reader needs one; the two functions passed
  // here only read.
  GameState& g = global;
  walk_lines(
      g, global.currentroom, [&](double& v, const char*) { lines.push_back(number_text(v)); },
      [&](std::string& s) { lines.push_back(name_line(s)); });
  return lines;
}

SaveRead read_save_lines(const std::vector<std::string>& lines, int room_count) {
  SaveRead out;
  size_t count = lines.size();
  while (count > save_line_count && lines[count - 1].empty()) --count;  // blank lines after the end
  // Checked before the walk, which takes one line per value without testing for the end.
  if (count != save_line_count) {
    out.why = (count < save_line_count ? "too short: " : "too long: ") + std::to_string(count) + " lines";
    return out;
  }
  // The defaults of a new game under the file's values; the running game is
  // left as it was.
  const GameState running = global;
  // scr_initgame works on `global` itself, so the running state is set aside, reset, copied out
  // and put back.
  scr_initgame();
  out.state = global;
  static_cast<GameState&>(global) = running;

  size_t at = 0;
  walk_lines(
      out.state, out.currentroom,
      [&](double& v, const char* what) {
        // The index moves on even after an error, since the walk cannot be stopped halfway. After
        // the increment `at` is the line number counted from 1, and the first error is the one
        // kept.
        const std::string& text = lines[at++];
        if (!out.why.empty()) return;
        if (std::optional<double> n = eng::parse_number(text))
          v = *n;
        else
          out.why = "line " + std::to_string(at) + " (" + what + ") is not a number";
      },
      [&](std::string& s) {
        s = lines[at++];
        // A file with Windows line ends would otherwise leave a carriage return at the end of the
        // name.
        if (!s.empty() && s.back() == '\r') s.pop_back();
      });
  if (!out.why.empty()) return out;
  // A room_count of 0 means that no engine is running, and the room is then not checked.
  if (room_count > 0 && !(id_ok(out.currentroom, room_count - 1, false))) {
    out.why = "room " + number_text(out.currentroom) + " is not in the room order";
    return out;
  }
  clear_bad_ids(out.state);
  out.ok = true;
  return out;
}

double memory_read_number(const std::string& section, const std::string& key, double fallback) {
  return eng::IniFile(memory_file_name).read_number(section, key, fallback);
}

bool memory_write_number(const std::string& section, const std::string& key, double value) {
  eng::IniFile ini(memory_file_name);
  ini.write_number(section, key, value);
  // The result of close() tells the caller whether the value was stored.
  return ini.close();
}

bool scr_saveprocess(double slot) {
  if (!slot_ok(slot)) {
    eng::log_line("save: no slot " + number_text(slot));
    return false;
  }
  std::string error;
  const std::string name = save_file_name(slot);
  // Writes the slot's file alone; the summary in the memory file is the work of scr_save.
  if (eng::write_lines(name, save_lines(), &error)) return true;
  eng::log_line("save: " + name + " was not written: " + error);
  return false;
}

bool scr_save() {
  const double slot = global.filechoice;
  // Stricter than slot_ok: the temporary slot is refused, because only slots 0 to 3 have a summary
  // section.
  if (!(whole(slot) && slot >= 0 && slot <= 3)) {
    eng::log_line("save: no slot " + number_text(slot));
    return false;
  }
  // The slot's own file comes first. If it fails, the temporary copy and the summary stay as they
  // were.
  if (!scr_saveprocess(slot)) return false;
  // A failure here does not hold up the summary; it is reported in the final result.
  const bool temp_ok = scr_saveprocess(temp_slot);

  const GameState& g = global;
  eng::IniFile ini(memory_file_name);
  const std::string section = "F" + number_text(slot);
  ini.write_string(section, "name", g.charname[1]);
  ini.write_number(section, "time", g.time);
  ini.write_number(section, "lvl", g.lvl);
  ini.write_number(section, "gild", g.gild);
  for (int j = 0; j < party_size; ++j) ini.write_number(section, "char" + std::to_string(j), g.char_[j]);
  // Each entry is the first of three flags in a row for red, green and blue: 5, 6, 7, then 8, 9,
  // 10, then 18, 19, 20, then 21, 22, 23.
  const int colour_flags[4] = {5, 8, 18, 21};
  for (int w = 0; w < 4; ++w) {
    const std::string n = std::to_string(w + 1);
    ini.write_number(section, "wr" + n, g.flag[colour_flags[w]]);
    ini.write_number(section, "wg" + n, g.flag[colour_flags[w] + 1]);
    ini.write_number(section, "wb" + n, g.flag[colour_flags[w] + 2]);
  }
  ini.write_number(section, "wo", g.flag[11]);
  // close() stands first so that it runs even when the temporary copy failed; the other way round,
  // && would skip it.
  return ini.close() && temp_ok;
}

bool scr_tempsave() {
  const double slot = global.filechoice;
  global.filechoice = temp_slot;
  const bool ok = scr_saveprocess(temp_slot);
  // Put back whether or not the write worked, so the player's chosen slot is not lost.
  global.filechoice = slot;
  return ok;
}

bool scr_load() {
  // Kept in a local and set again after scr_initgame has run.
  const double slot = global.filechoice;
  const std::string name = save_file_name(slot);
  const bool running = eng::Engine::has_current();
  std::optional<std::vector<std::string>> lines;
  if (slot_ok(slot)) lines = eng::read_lines(name, 4u << 20);
  // An empty result covers both a slot number that is not allowed and a file that could not be
  // read.
  if (!lines) {
    eng::log_line("load: " + name + " refused, it could not be read");
    return false;
  }
  SaveRead read = read_save_lines(*lines, running ? eng::engine().room_count() : 0);
  // Up to this return the running game is unchanged, so a refused file leaves it playable.
  if (!read.ok) {
    eng::log_line("load: " + name + " refused, " + read.why);
    return false;
  }

  // The reset must come before the copy; run afterwards it would overwrite the loaded values.
  scr_initgame();
  static_cast<GameState&>(global) = read.state;
  global.filechoice = slot;
  global.currentroom = read.currentroom;
  global.time = clamp_play_time(global.time);

  // A kill in any run sends the companions away from a party with Avery.
  if (memory_read_number("Bon", "Kills", 0) > 0 && scr_havechar(2)) global.char_[1] = global.char_[2] = 0;
  global.flag[14] = 0;  // no battle music is running
  if (global.item_key[0] == 0) global.item_key[0] = 1;
  eng::audio().set_group_gain(global.flag[17]);
  // The bonus cache is a copy of what the worn equipment gives.
  refresh_equipment_bonuses();
  // Comes after the corrections above, so the temporary slot holds the corrected state and not a
  // plain copy of the file.
  scr_tempsave();
  eng::log_line("room " + number_text(global.currentroom));
  if (running) {
    // Starts the fade-in only for a border that is switched on but still fully transparent.
    if (global.border_enabled == 1 && global.border_alpha == 0)
      if (auto* t = eng::engine().first<obj_time>()) t->borderfade = 1;
    // Last, when the state the new room will find is complete. With an engine running the room
    // number was checked to be whole and in range, so the cast loses nothing.
    eng::engine().goto_room(static_cast<int>(global.currentroom));
  }
  return true;
}

void scr_load_ini(SlotSummaryFields& self) {
  // Clears what an earlier call left, so a slot whose file has gone does not keep its old card.
  self = SlotSummaryFields{};
  for (int i = 0; i < 4; ++i) {
    self.NAME[i] = scr_lang_get_string("filename_empty");
    self.TIME_STRING[i] = "__:__";
    self.LVL[i] = 1;
    self.WO[i] = 0.75;
    if (eng::file_exists(save_file_name(i))) {
      self.FILE[i] = 1;
      self.NAME[i] = scr_lang_get_string("devicemenu_F0");
    }
  }
  // Without the memory file the cards keep the defaults above, and existing saves show the general
  // name.
  if (!eng::file_exists(memory_file_name)) return;
  const eng::IniFile ini(memory_file_name);
  for (int i = 0; i < 4; ++i) {
    // A summary section counts only if its save file exists.
    if (self.FILE[i] != 1) continue;
    const std::string s = "F" + std::to_string(i);
    // Numbers of the file card are brought into what the card can show before anything converts them.
    self.TIME[i] = clamp_play_time(ini.read_number(s, "time", 0));
    self.NAME[i] = ini.read_string(s, "name", "------");
    // -5 becomes 1, 5000 becomes 999, and something that is not a number becomes 1.
    self.LVL[i] = in_range(ini.read_number(s, "lvl", 1), 1, 999, 1);
    self.GILD[i] = in_range(ini.read_number(s, "gild", 0), 0, 99999999, 0);
    for (int j = 0; j < party_size; ++j) {
      const double c = ini.read_number(s, "char" + std::to_string(j), 0);
      // Indexed by party slot first and file second, unlike the other card fields. An unknown id
      // is shown as an empty slot.
      self.CHAR[j][i] = id_ok(c, character_count - 1, false) ? c : 0;
    }
    // Pointers to the twelve colour arrays, so that one loop can fill them: w 2 and ch 1 reads key
    // wg3 into WG3.
    Numbers<4>* colours[4][3] = {{&self.WR1, &self.WG1, &self.WB1},
                                 {&self.WR2, &self.WG2, &self.WB2},
                                 {&self.WR3, &self.WG3, &self.WB3},
                                 {&self.WR4, &self.WG4, &self.WB4}};
    const char* channel[3] = {"wr", "wg", "wb"};
    for (int w = 0; w < 4; ++w)
      for (int ch = 0; ch < 3; ++ch)
        (*colours[w][ch])[i] = in_range(ini.read_number(s, channel[ch] + std::to_string(w + 1), 0), 0, 255, 0);
    self.WO[i] = in_range(ini.read_number(s, "wo", 0.75), 0, 1, 0.75);
    // Uses the clamped time, so it must stay below the line that sets TIME.
    self.TIME_STRING[i] = scr_timedisplay(self.TIME[i]);
  }
}

// ---- key bindings

bool valid_key_binding(int input, double code) {
  // Also guards the index: binding_file_read stores into input_k only after this has passed.
  if (input < 0 || input >= input_count) return false;
  if (input >= 9 && code == -1) return true;  // an alias turned off
  return whole(code) && code >= 1 && code <= 255;
}

// Besides 999, the sixteen whole codes from 32769 to 32784 are accepted.
bool valid_pad_binding(double code) { return code == 999 || (whole(code) && code >= 32769 && code <= 32784); }

bool binding_file_write(double slot) {
  // Stays 0 when there is no engine or no controller object to ask.
  double shoulderlb_reassign = 0;
  if (eng::Engine::has_current())
    if (auto* pad = eng::engine().first<obj_gamecontroller>()) shoulderlb_reassign = pad->gamepad_shoulderlb_reassign;
  eng::IniFile ini(binding_file_name(slot));
  for (int n = 0; n < input_count; ++n) {
    ini.write_number("KEYBOARD_CONTROLS", std::to_string(n), global.input_k[n]);
    ini.write_number("GAMEPAD_CONTROLS", std::to_string(n), global.input_g[n]);
  }
  ini.write_number("SHOULDERLB_REASSIGN", "SHOULDERLB_REASSIGN", shoulderlb_reassign);
  return ini.close();
}

void binding_file_read(double slot) {
  const std::string name = binding_file_name(slot);
  // With no file the current bindings stay in force.
  if (!eng::file_exists(name)) return;
  const eng::IniFile ini(name);
  // A code no device has (a hand-edited or damaged file) keeps the binding.
  for (int n = 0; n < input_count; ++n) {
    const std::string key = std::to_string(n);
    // Asked first, so that an entry missing from the file is passed over silently and not logged
    // as a bad code.
    if (ini.key_exists("KEYBOARD_CONTROLS", key)) {
      // The fallback is -2 because it fails both checks; -1 would pass as an alias turned off.
      const double code = ini.read_number("KEYBOARD_CONTROLS", key, -2);
      if (valid_key_binding(n, code))
        global.input_k[n] = code;
      else
        eng::log_line(name + ": key " + key + " = " + ini.read_string("KEYBOARD_CONTROLS", key, "") + " ignored");
    }
    // Judged apart from the keyboard entry, so a bad key code does not cost the input its pad
    // binding.
    if (ini.key_exists("GAMEPAD_CONTROLS", key)) {
      const double code = ini.read_number("GAMEPAD_CONTROLS", key, -2);
      if (valid_pad_binding(code))
        global.input_g[n] = code;
      else
        eng::log_line(name + ": pad " + key + " = " + ini.read_string("GAMEPAD_CONTROLS", key, "") + " ignored");
    }
  }
}
