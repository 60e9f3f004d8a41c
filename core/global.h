#pragma once
// The global game state: every named value and array that the subsystems
// share, reached as `global.plot`, `global.flag[44]`.
#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/instance.h"

// Sizes of the families.
constexpr int character_count = 6;     // character ids 0..5, 0 none
constexpr int party_size = 3;          // party slots 0..2, slot 0 the leader
constexpr int enemy_slot_count = 3;    // enemy slots 0..2
constexpr int flag_count = 9999;       // flag entries 0..9998
constexpr int msg_count = 100;         // message buffer entries
constexpr int input_count = 12;        // logical inputs 0..11
constexpr int key_caption_count = 256; // key codes with a caption slot

using LangMap = std::unordered_map<std::string, std::string>;

template <size_t N>
using Numbers = std::array<double, N>;
template <size_t N, size_t M>
using NumberTable = std::array<std::array<double, M>, N>;
template <size_t N>
using Texts = std::array<std::string, N>;

// Set once at start-up, outside scr_initgame, and kept across loads.
struct ShellState {
  double chapter = 1;
  std::string lang = "en";
  LangMap lang_map;
  double border_enabled = 1;  // 0 none, 1 decorative border in full screen, 2 wide mode
  double gamescale = 0;       // 1 whole-number picture scaling
  double filter = 0;          // 1 scan-line filter
  double damagefont = -1;     // sprite fonts, -1 until built
  double hpfont = -1;
  Numbers<input_count> input_k{40, 39, 38, 37, 90, 88, 32, 67, 68, 13, 16, 27};
  Numbers<input_count> input_g{32782, 32784, 32781, 32783, 32770, 32771, 32778, 32776, 32772, 999, 999, 999};
  double button0 = 32770, button1 = 32771, button2 = 32772;
  Texts<key_caption_count> asc_def{};  // key caption by key code, "" none
  double window_scale = 1;
};

// Every value that scr_initgame gives its default.
struct GameState {
  // save bookkeeping
  double filechoice = 0;
  double time = 0;

  // party
  Numbers<party_size> char_{};
  double xp = 0, lvl = 1, mana = 0, maxmana = 50, gild = 0;
  Texts<character_count> charname{};
  Numbers<character_count> hp{}, max_hp{}, atk{}, def{}, mag{};
  NumberTable<character_count, 11> skill{};  // entries 0..9 places, 10 the stop mark
  Numbers<character_count> battleskill{};

  // equipment and inventories
  Numbers<character_count> charweapon{}, chararmor{};
  NumberTable<character_count, 2> itematk{}, itemdef{}, itemmag{};  // [id][0 weapon, 1 armour]
  Numbers<11> item{}, item_key{};
  Numbers<6> weapon{}, armor{};

  // field state
  double dir = 1, entrance = 0, interact = 0, charselect = -1, inv = 0, invc = 1;

  // story
  double plot = 0;
  Numbers<flag_count> flag{};
  double window_col = 0, window_col2 = 0, window_col3 = 0, window_col4 = 0;  // blue-green-red

  // text and dialogue
  Texts<msg_count> msg{};
  Numbers<msg_count> voi{};
  double msc = 0, typer = 6, fc = 0, fe = 0, bc = 0, choice = -1;
  Numbers<10> writersnd{}, writerimg{};

  // battle
  double battle = 0, specialbattle = 0, encounter = 0;
  double turntimer = 0, turntimer_max = 420;
  double charturn = -1, myfight = -1, mnfight = -1;
  double bmenuno = 0;
  NumberTable<20, 20> bmenucoord{};
  Numbers<party_size> charauto{}, charmove{}, charcantarget{}, chardead{}, charaction{}, faceaction{};
  std::array<eng::InstanceId, enemy_slot_count> einstance{eng::noone, eng::noone, eng::noone};
  Numbers<enemy_slot_count> enemy_type{}, enemy{}, enemyatk{}, enemydef{}, enemyhp{}, enemymaxhp{}, hittarget{},
      mercymod{}, mercymax{};
  Texts<enemy_slot_count> enemyname{};
  Numbers<4> enemygild{}, enemyxp{};  // index 3 the battle totals
  double enemyitem = 0;

  // music, display and inputs
  Numbers<2> currentsong{}, batmusic{};  // track, playing sound
  double border_alpha = 0;
  Numbers<input_count> input_pressed{}, input_held{}, input_released{};
};

// Values first set by the code that owns them; scr_initgame leaves them.
struct OwnedState {
  double currentroom = 0;
  std::array<eng::InstanceId, party_size> cinstance{eng::noone, eng::noone, eng::noone};
  double screenshot = -1;  // picture captured from the frame, -1 none
  Texts<10> itemname{};
  Numbers<11> itemheal{}, itemallparty{}, itemgild{};
  std::array<Texts<10>, character_count> skillname{}, skilldescription{};
  NumberTable<character_count, 10> skilltype{}, skillcost{};
  double char0x = 0, char0y = 0;
  Numbers<party_size> battledef{}, charspecial{}, targeted{};
  // battle: set by the battle when it starts and at each command phase
  Numbers<party_size> battleatk{}, chartarget{}, acting{};
  double skilldelay = 45;  // frames before the next member acts in the action phase
  double manaselect = 0;   // the cost under the menu cursor, previewed on the mana bar
  // The enemy kind of each slot from the encounter table; no_kind when empty.
  std::array<eng::KindId, enemy_slot_count> einstance_type{eng::no_kind, eng::no_kind, eng::no_kind};
  // The ACT table, per enemy slot and ACT 0..5.
  NumberTable<enemy_slot_count, 6> canact{}, actactor{}, actcost{};
  std::array<Texts<6>, enemy_slot_count> actname{};
};

struct Global : ShellState, GameState, OwnedState {};

extern Global global;

// Gives every game-state value its default (not the shell values).
void scr_initgame();

// 1 once kills have been recorded in this run (kills or chain kills), else 0.
double scr_murderer();

// A new array of the values given, index 0 first.
template <class... T>
std::vector<double> array(T... values) {
  return {static_cast<double>(values)...};
}

// Every global by its game name, for the state dump.
nlohmann::json dump_globals();

// Sets one global from "NAME=VALUE" or "NAME[i]=VALUE" (names as in the state
// dump). Returns false with the reason when the name, index or value is wrong.
bool set_global(const std::string& assignment, std::string& error);
