#pragma once
// The battle controller: exists exactly while a battle runs. It runs the
// phase machine (enemy phase, command phase, battle text, action phase,
// victory), the escape test and the turn timer, keeps the stage in order
// and slides the battle panels in and out.
#include <array>
#include <string>
#include <vector>

#include "core/party.h"
#include "engine/runtime/instance.h"

// Reserved item lists: one per party slot, and a fourth for the turn of an
// ACT (charturn 3), which the turn order copies into like the others.
constexpr int reserved_list_count = 4;

class obj_battlecontroller : public eng::Instance, public BattleSkillFields {
  QM_KIND(obj_battlecontroller, eng::Instance)
 public:
  // Timers: 2 opens the command phase, 4 brings the field song back, 5 removes the controller.
  static constexpr int command_timer = 2, song_timer = 4, remove_timer = 5;

  obj_battlecontroller() { depth = -400; }

  // ---- the phase machine
  double victoried = 0;
  double victortimer = 0;
  double reset = 0;  // 1 once the key that ends this enemy phase was taken
  double drawwriter = 0;
  // The battle text writer; noone before the first, when any writer counts.
  eng::InstanceId battlewriter = eng::noone;
  double boss = 0;  // the boss HP bar's icon: 0 miniboss, 1 boss
  double onebuffer = 0;
  double mana_flash = 0;

  // ---- the party
  double chartotal = 0;
  Numbers<5> havechar{}, charpos{-1, -1, -1, -1, -1}, hpcolor{};
  double bcol = 0;
  // Reserved item lists [list][entry 0..10] and their names [list][entry 0..9].
  std::array<Numbers<11>, reserved_list_count> tempitem{};
  std::array<Texts<10>, reserved_list_count> tempitemnameb{};

  // ---- stage upkeep and panel slides
  double intro = 0;  // 0 at rest, 1 sliding in, 2 sliding out
  double intro_timer = 0;
  double tp = -1, tpy = 69;  // top command panel height
  double lp = -32, lpx = 7;  // command buttons' offset
  double bp = 0, bpy = 60;   // bottom text box height
  double rp = 0, rpx = 0;    // boss HP bar offset
  std::array<eng::InstanceId, party_size> m{eng::noone, eng::noone, eng::noone};  // corpse markers
  std::array<int, 3> variable{};  // dimmed text, white, an unselected button

  // ---- the panel's drawing
  double cur_shine = 0;   // +1 each draw: cursor, arrow and marker frames
  double s_siner = 0;     // +2 each draw: the edge lines and page arrows
  double b_tutorial = 0;  // the tutorial text shown, 0 to 3
  double t_img = 0;       // the tutorial's direction cycle, 0 to 4
  int member_colour = 0;  // the HP colour of the member in turn, kept when none is

  void on_create() override;
  void on_update() override;
  void on_timer(int n) override;
  void on_draw() override;

  // A tutorial text as drawn: the text with its slots filled, and with a
  // gamepad the glyphs over the blanks (offsets from the text's corner).
  struct Tutorial {
    struct Glyph {
      int sprite;
      double x, y;
    };
    std::string text;
    std::vector<Glyph> glyphs;
  };
  Tutorial tutorial_text(int n, bool gamepad) const;

  // Whether the battle text writer exists (any writer before the first).
  bool battlewriter_exists() const;

 private:
  void draw_tutorial();
  void draw_boss_bar();
  void draw_page_list();
  void list_enemies(int colour, bool with_cursor, bool marker);
  void list_members(int colour, bool with_cursor);
  void list_items(int colour, bool with_cursor);
  void list_acts();
  void victory_test();
  void victory_wait();
  void stage_upkeep();
  void slide_states();
  void command_menus();
  void escape_test();
  void turn_timer();
};

// The action phase: plays the committed commands member by member.
class obj_skillphase : public eng::Instance {
  QM_KIND(obj_skillphase, eng::Instance)
 public:
  double skilltimer = 0;
  double skilltotal = 0;
  double char_ = 0;  // the next party slot to consider
  Numbers<party_size> using_{}, gotskill{}, gotitem{};
  double active = 0;
  bool fired_this_frame = false;  // the frame timer 0 ran does not count

  void on_create() override;
  void on_timer(int n) override;
  void on_update() override;
};

// A battle fought in a room of its own: the last captured picture grows and
// fades, then a black frame closes in and the game goes to room_map.
class obj_battle_room : public eng::Instance {
  QM_KIND(obj_battle_room, eng::Instance)
 public:
  eng::InstanceId picture = eng::noone;
  double closing = 0;  // px the black frame has closed

  void on_create() override;
  void on_update() override;
  void on_draw() override;
};
