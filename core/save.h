#pragma once
// Save files, the temporary save, loading with its fix-ups, the slot
// summaries and the cross-save memory "game.ini", and the key-binding files.
#include <optional>
#include <string>
#include <vector>

#include "core/global.h"

constexpr int save_line_count = 10195;
constexpr int temp_slot = 9;
constexpr const char* memory_file_name = "game.ini";

// "file_ch1_<slot>" in this chapter.
std::string save_file_name(double slot);
// "config_<slot>.ini".
std::string binding_file_name(double slot);

// The save file's lines for the current game state, in the file's order.
std::vector<std::string> save_lines();

// What a save file holds, read and checked but not yet applied.
struct SaveRead {
  bool ok = false;
  std::string why;  // the reason a file was refused
  GameState state;  // the defaults of a new game with the file's values over them
  double currentroom = 0;
};
// Reads save lines into a game state. A short or long file, a line that is
// not a number where one belongs, or a room outside `room_count` (when it is
// above 0) refuses the file; an id outside its range is cleared with a log line.
SaveRead read_save_lines(const std::vector<std::string>& lines, int room_count);

// Writes the whole save file of a slot (0-3 or 9), replacing the old one only
// when the new one is complete. False, with a log line, when it failed.
bool scr_saveprocess(double slot);
// Saves slot `filechoice`: its file, then the temporary slot, then its summary
// in "game.ini". False when the save failed: the summary is then only written
// if the slot's own file was.
bool scr_save();
// Writes the temporary slot 9; `filechoice` is 9 only during the write.
bool scr_tempsave();
// Loads slot `filechoice` and goes to its room. A missing or refused file
// leaves the game state as it was and is never written over; false then.
bool scr_load();

// Keys of the cross-save memory "game.ini" that outlive saves and new games
// ([Bon] Kills and Spares, [Avery] met and r1-r3, [Roui] met, [Melphis] met):
// a missing file or key reads its default. A write replaces the file whole;
// false when it could not.
double memory_read_number(const std::string& section, const std::string& key, double fallback);
bool memory_write_number(const std::string& section, const std::string& key, double value);

// The slot summaries the file menus show, one entry per slot 0-3.
struct SlotSummaryFields {
  Numbers<4> FILE{}, TIME{}, LVL{}, GILD{};
  Texts<4> NAME{}, TIME_STRING{};
  NumberTable<3, 4> CHAR{};  // [party slot][save slot]
  Numbers<4> WR1{}, WG1{}, WB1{}, WR2{}, WG2{}, WB2{}, WR3{}, WG3{}, WB3{}, WR4{}, WG4{}, WB4{}, WO{};
};
void scr_load_ini(SlotSummaryFields& self);

// The key-binding file of a slot: written whole (all 25 keys, the shoulder
// setting from the gamepad tracker, 0 without one); read back into
// the bindings from the two controls sections only, a missing key or a code
// that no device has keeping the current binding.
bool binding_file_write(double slot);
void binding_file_read(double slot);
// Whether a code may be bound to logical input n.
bool valid_key_binding(int input, double code);
bool valid_pad_binding(double code);
