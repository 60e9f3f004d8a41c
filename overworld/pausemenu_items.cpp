// The pause menu's ITEMS page (usable items, equipment, key items) and its
// ABILITIES page (each member's battle skill).
#include <cmath>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/items.h"
#include "core/lang.h"
#include "dialogue/markup.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/draw.h"
#include "engine/io/files.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/ovcontroller.h"
#include "overworld/pausemenu_draw.h"
#include "overworld/pausemenu_rules.h"

using namespace pausemenu;

namespace {

// Menu state is kept in doubles, so an index goes through here: clamped to 0..hi, then cut to a
// whole number. An unset cursor such as num[4] - 1 = -1 becomes 0, where a bare cast to size_t
// would index far outside the array.
size_t at(double v, double hi) { return static_cast<size_t>(eng::clamp(v, 0, hi)); }

// Tells a list that the cursor may be about to leave its slot, so that the description of the old
// slot can be taken down first.
bool any_move_pressed() {
  return control_pressed(UP) || control_pressed(DOWN) || control_pressed(LEFT) || control_pressed(RIGHT);
}

// A list of two columns: slot 2r on the left, 2r + 1 on the right; the
// cursor only goes onto filled slots up to `last`.
template <class List>
double list_move(double coord, const List& list, double last) {
  // The bound on `last` is tested before the slot is read. From slot 8 with `last` 9, DOWN asks
  // for slot 10 and is refused whatever the array holds there.
  auto filled = [&](double s) { return s >= 0 && s <= last && list[at(s, 10)] != 0; };
  if (control_pressed(DOWN) && filled(coord + 2)) coord += 2;
  if (control_pressed(UP) && coord >= 2) coord -= 2;
  // An odd slot is in the right column and an even one in the left, so LEFT and RIGHT never wrap
  // into another row. RIGHT also needs the neighbour to be filled.
  if (control_pressed(LEFT) && std::fmod(coord, 2) == 1) coord -= 1;
  if (control_pressed(RIGHT) && std::fmod(coord, 2) == 0 && filled(coord + 1)) coord += 1;
  return coord;
}

std::string nothing() { return scr_lang_get_string("global_stat_nothing"); }

// Takes the current drawing alpha, so icons fade together with whatever opacity the caller has
// set.
void icon(double x, double y, double frame) {
  eng::draw_sprite_ext(eng::sprite_find("spr_equip_items_icons"), frame, x, y, 1, 1, 0, white, eng::draw_get_alpha());
}

// The member's three stats: base plus both columns of the bonus cache.
std::array<double, 3> stat_sums(double m) {
  // The second index of the cache is 0 for the weapon and 1 for the armour, the same split the
  // equipment preview uses when it works out a change.
  const size_t c = at(m, 5);
  return {global.atk[c] + global.itematk[c][0] + global.itematk[c][1],
          global.def[c] + global.itemdef[c][0] + global.itemdef[c][1],
          global.mag[c] + global.itemmag[c][0] + global.itemmag[c][1]};
}

// Attack, defense, magic: the order has to match stat_sums and the icon frames 0 to 2, since
// stat_lines uses one index for all three.
const char* const stat_keys[3] = {"global_stat_attack", "global_stat_defense", "global_stat_magic"};

// The stat block's three lines; a stat that a change would move shows
// its sum, an arrow and the sum after the change.
void stat_lines(double xx, double yy, double m, const std::array<double, 3>& change = {}) {
  // The sums already contain the bonuses now worn, so `change` must be a difference and not the
  // new item's full bonus. The default of zeros gives the plain white lines of the abilities page.
  const auto sums = stat_sums(m);
  for (size_t i = 0; i < 3; ++i) {
    const double y = yy + 40 + 14 * static_cast<double>(i);
    icon(xx + 34, y, static_cast<double>(i));
    std::string line = scr_lang_get_string(stat_keys[i]) + ": " + eng::format_number(sums[i]);
    if (change[i] != 0) line += " → " + eng::format_number(sums[i] + change[i]);
    text(xx + 48, y, line, change[i] != 0 ? highlight : white);
  }
}

// The skills that the worn weapon and armour give: no item of this chapter gives one.
void granted_skill_lines(double xx, double yy) {
  for (int i = 0; i < 2; ++i) {
    icon(xx + 34, yy + 96 + 14 * i, 8);
    text(xx + 48, yy + 96 + 14 * i, nothing(), empty);
  }
}


}  // namespace

// ---- update

void obj_ovcontroller::items_update() {
  // on the items tab the cursor follows a shrinking list back to the tab row
  if (num[2] == 1 && global.item[at(itemcoord, 10)] == 0) {
    // Steps back one slot a frame until the cursor is on a filled one. An empty slot 0 means that
    // nothing is left, and the focus returns to the tab row.
    if (itemcoord > 0)
      itemcoord -= 1;
    else
      num[3] = 0;
  }
  // A nonzero num[4] means that a member is being chosen. This level is tested first and returns,
  // because num[3] is still 1 underneath it and the list would otherwise move on the same keys.
  if (num[4] != 0) {
    if (control_pressed(UP)) {
      num[4] = member_step(num[4], chartotal, -1);
      snd_play(40);
    }
    if (control_pressed(DOWN)) {
      num[4] = member_step(num[4], chartotal, 1);
      snd_play(40);
    }
    // An accepted confirm sets onebuffer to 1, and the next one counts only once it is below zero,
    // so a single press can't run through several levels of the menu.
    if (confirm_pressed() && onebuffer < 0) {
      if (num[2] == 2)
        equip_confirm();
      else
        use_item_confirm();
    }
    return;
  }
  if (num[3] == 0) {
    if (control_pressed(LEFT)) {
      // num[2] is the tab, 1 items, 2 equipment, 3 key items, and wraps at both ends: left of 1 is
      // 3.
      num[2] = num[2] <= 1 ? 3 : num[2] - 1;
      snd_play(40);
    }
    if (control_pressed(RIGHT)) {
      num[2] = num[2] >= 3 ? 1 : num[2] + 1;
      snd_play(40);
    }
    if (confirm_pressed() && onebuffer < 0) {
      // The two item lists open only when their first slot is filled, so the cursor does not enter
      // an empty list. The equipment tab opens regardless, because an empty row there can still be
      // picked to take something off.
      if (num[2] == 1 && global.item[0] != 0) {
        scr_itemdesc(*this);
        itemcoord = 0;
        num[3] = 1;
        onebuffer = 1;
      } else if (num[2] == 2) {
        // Start at the top row of the weapon column; num[7] is the row and num[5] the column.
        num[7] = 0;
        num[5] = 1;
        num[3] = 1;
        onebuffer = 1;
      } else if (num[2] == 3 && global.item_key[0] != 0) {
        scr_keyitemdesc(*this);
        itemcoord = 0;
        num[3] = 1;
        onebuffer = 1;
      }
    }
    return;
  }
  // inside a list
  if (any_move_pressed()) remove_writers();
  if (num[2] == 2) {
    // Four rows, 0 to 3, without wrapping and without a test for a filled slot, as confirming an
    // empty row is how a member unequips.
    if (control_pressed(DOWN) && num[7] < 3) num[7] += 1;
    if (control_pressed(UP) && num[7] > 0) num[7] -= 1;
    // With two columns, LEFT and RIGHT both simply switch to the other one.
    if (control_pressed(LEFT) || control_pressed(RIGHT)) num[5] = num[5] == 1 ? 2 : 1;
    if (confirm_pressed() && onebuffer < 0) {
      num[4] = 1;
      onebuffer = 1;
    }
    return;
  }
  if (num[2] == 1) {
    itemcoord = list_move(itemcoord, global.item, 9);
    if (confirm_pressed() && onebuffer < 0) {
      scr_itemvalue();
      // 4 marks the whole party for an item that heals everyone; otherwise the choice starts on
      // the first member.
      num[4] = global.itemallparty[at(itemcoord, 10)] == 1 ? 4 : 1;
      onebuffer = 1;
    }
    return;
  }
  // key items: slots 0-7 are shown, so the cursor stays among them
  itemcoord = list_move(itemcoord, global.item_key, 7);
  if (confirm_pressed() && onebuffer < 0) {
    onebuffer = 1;
    // flag[2200] selects which flag in the block from 2000 is read: a value of 3 reads flag[2003].
    // The clamp keeps a stray value inside the flag table. Key item 1 does something only while
    // that flag is 1.
    const size_t art = at(2000 + global.flag[2200], flag_count - 1);
    if (global.item_key[at(itemcoord, 10)] == 1 && global.flag[art] == 1) global.interact = 6;
  }
}

// Uses the item under the cursor and goes back to the list. The cursor is left where it was; if
// its slot is now empty, items_update pulls it back on the next frame.
void obj_ovcontroller::use_item_confirm() {
  const size_t slot = at(itemcoord, 10);
  // Decided by the item and not by num[4]: UP or DOWN may have moved the cursor off the
  // whole-party mark, and the item still heals everyone.
  if (global.itemallparty[slot] == 1)
    scr_healitem_all(global.itemheal[slot]);
  else
    scr_healitem(num[4] - 1, global.itemheal[slot]);
  // The slot is given up only after the heal has read its values, and the description and names
  // are refreshed after that, so that they match the shifted list.
  scr_itemshift(itemcoord, 0);
  scr_itemdesc(*this);
  scr_itemname();
  num[4] = 0;
  onebuffer = 1;
}

// Carries out the choice that the preview in items_draw shows, since both rest on equip_check. The
// member choice closes whether or not the item was accepted.
void obj_ovcontroller::equip_confirm() {
  const double m = global.char_[at(num[4] - 1, 2)];
  const int column = num[5] == 2 ? 2 : 1;
  const EquipOutcome o = equip_apply(column, m, static_cast<int>(num[7]));
  // Allowed is wider than changed: an empty row confirmed by a member wearing nothing still plays
  // the accepting sound 41.
  if (o.allowed) {
    snd_play(41);
    // Only the lists of the column that was touched need their names and values read again.
    if (column == 1) {
      weapon_info_all(*this);
      weapon_info_mine(*this);
    } else {
      armor_info_all(*this);
      armor_info_mine(*this);
    }
  } else {
    snd_play(43);
  }
  num[4] = 0;
  onebuffer = 1;
}

// On this page num[2] is the member, counted from 1, and not a tab. num[3] tells the member choice
// (0) from the skill list (1), where num[7] is the row.
void obj_ovcontroller::abilities_update() {
  if (num[3] == 0) {
    if (control_pressed(UP)) {
      num[2] = member_step(num[2], chartotal, -1);
      snd_play(40);
    }
    if (control_pressed(DOWN)) {
      num[2] = member_step(num[2], chartotal, 1);
      snd_play(40);
    }
    if (confirm_pressed() && onebuffer < 0) {
      num[3] = 1;
      num[7] = 0;
      onebuffer = 1;
    }
    return;
  }
  const double m = global.char_[at(num[2] - 1, 2)];
  const size_t mi = at(m, 5);
  // a press steps once; held, the 16th frame steps and then every 4th
  auto repeat = [](int input, double& hold) {
    hold = control_held(input) ? hold + 1 : 0;
    bool step = control_pressed(input) == 1;
    // Going back to 12 and not to 0 is what makes the repeat faster than the first wait: 13, 14,
    // 15, 16 takes four frames.
    if (hold >= 16) {
      step = true;
      hold = 12;
    }
    return step;
  };
  // Both are evaluated every frame before either is used, so that each counter sees its own key
  // being released and returns to 0.
  const bool up = repeat(UP, hold_up), down = repeat(DOWN, hold_down);
  // UP and DOWN together can cancel out: row 3 goes to 2 and back to 3, and comparing with the old
  // row then gives neither sound nor a cleared description.
  const double before = num[7];
  if (up && num[7] > 0) num[7] -= 1;
  if (down && num[7] < 9) num[7] += 1;
  if (num[7] != before) {
    snd_play(40);
    remove_writers();
  }
  if (confirm_pressed() && onebuffer < 0) {
    onebuffer = 1;
    const size_t row = at(num[7], 9);
    // Only a filled row of skilltype 0 can become the battle skill; these are the rows that
    // abilities_draw shows in white.
    if (global.skill[mi][row] != 0 && global.skilltype[mi][row] == 0) {
      global.battleskill[mi] = global.skill[mi][row];
      snd_play(41);
      // Set on the first accepted choice made while scr_havechar answers 1 for character 2 or 4;
      // later choices leave it alone.
      if (global.flag[25] == 0 && (scr_havechar(2) == 1 || scr_havechar(4) == 1)) global.flag[25] = 1;
    } else {
      snd_play(43);
    }
  }
}

// ---- drawing

void obj_ovcontroller::items_draw(double xx, double yy) {
  // The name caches are filled at the start of the draw, before the code below reads them, so the
  // text follows the inventory without the update having to tell it of a change.
  const bool in_list = num[3] == 1;
  if (num[2] == 1) scr_itemname();
  if (num[2] == 2) {
    weapon_info_all(*this);
    weapon_info_mine(*this);
    armor_info_all(*this);
    armor_info_mine(*this);
  }
  if (num[2] == 3) scr_keyitemname(*this);
  if (num[4] == 0) {
    const char* const tabs[3] = {"ovcontroller_draw_items", "ovcontroller_draw_equip", "ovcontroller_draw_special"};
    for (int i = 0; i < 3; ++i) text(xx + 52 + 98 * i, yy + 18, scr_lang_get_string(tabs[i]), white);
    hline(xx + 32, xx + 288, yy + 37, white);
    // The names stay dim while the cursor is on the tab row and turn white once the list has the
    // focus.
    const int names = in_list ? white : empty;
    if (num[2] == 1 || num[2] == 3) {
      // Five rows show slots 0 to 9 and four rows show 0 to 7, the same limits that items_update
      // hands to list_move. Changing one without the other would let the cursor onto a slot that
      // isn't drawn.
      const int rows = num[2] == 1 ? 5 : 4;
      for (int r = 0; r < rows; ++r)
        for (int side = 0; side < 2; ++side) {
          const size_t slot = static_cast<size_t>(2 * r + side);
          const std::string& name = num[2] == 1 ? global.itemname[slot] : keyitemname[slot];
          text(xx + (side == 0 ? 73 : 178), yy + 62 + 16 * r, name, names);
        }
    } else {
      for (size_t r = 0; r < 4; ++r) {
        const double y = yy + 62 + 16 * static_cast<double>(r);
        const bool w = global.weapon[r] != 0, a = global.armor[r] != 0;
        // An empty slot keeps its dim dashes even when the list has the focus.
        text_over(xx + 73, y, w ? weaponname[r] : "--------", w ? names : empty, static_cast<int>(bcol));
        text_over(xx + 178, y, a ? armorname[r] : "--------", a ? names : empty, static_cast<int>(bcol));
      }
    }
  } else {
    party_column(xx, yy);
    const size_t slot = at(itemcoord, 10);
    if (num[2] == 1) {
      for (int s = 0; s < party_size; ++s) {
        const double ch = global.char_[static_cast<size_t>(s)];
        // A slot without a valid character is skipped but keeps its height, because y comes from
        // the slot number.
        if (ch < 1 || ch > 5) continue;
        const size_t c = at(ch, 5);
        text(xx + 74, yy + 26 + 23 * s,
             scr_lang_get_string("global_stat_hp") + ": " + eng::format_number(global.hp[c]) + "/" +
                 eng::format_number(global.max_hp[c]),
             white);
      }
      text(xx + 175, yy + 100, global.itemname[slot], white);
    } else {
      // the equipment preview
      const double m = global.char_[at(num[4] - 1, 2)];
      const size_t c = at(m, 5), r = at(num[7], 3);
      const int column = num[5] == 2 ? 2 : 1;
      // Judges without touching the game state, so it can run on every draw.
      const EquipOutcome o = equip_check(column, m, static_cast<int>(r));
      std::array<double, 3> change{};
      if (o.changes) {
        // Only the chosen column's bonus is replaced. A worn weapon giving 2 attack against a row
        // giving 5 yields a change of 3, while the armour's share stays in the sum.
        const size_t k = column == 1 ? 0 : 1;
        const double now[3] = {global.itematk[c][k], global.itemdef[c][k], global.itemmag[c][k]};
        const double then[3] = {column == 1 ? weaponatk[r] : armoratk[r], column == 1 ? weapondef[r] : armordef[r],
                                column == 1 ? weaponmag[r] : armormag[r]};
        for (size_t i = 0; i < 3; ++i) change[i] = then[i] - now[i];
      }
      stat_lines(xx, yy, m, change);
      if (o.allowed) granted_skill_lines(xx, yy);
      const std::string worn = column == 1 ? charweaponname[c] : chararmorname[c];
      const bool slot_full = column == 1 ? global.weapon[r] != 0 : global.armor[r] != 0;
      const std::string there = column == 1 ? weaponname[r] : armorname[r];
      int colour = o.allowed ? highlight : dark_red;
      // A weapon row that is empty has nothing to offer anyone but character 1, who alone can put
      // a weapon back, so the line is dimmed in place of yellow or red.
      if (column == 1 && !slot_full && m != 1) colour = empty;
      text(xx + 265, yy + 100, (worn.empty() ? nothing() : worn) + " → " + (slot_full ? there : nothing()), colour,
           true);
    }
  }
  hline(xx + 32, xx + 288, yy + 180, white);
}

void obj_ovcontroller::abilities_draw(double xx, double yy) {
  const double m = global.char_[at(num[2] - 1, 2)];
  const size_t c = at(m, 5);
  sprite_shadowed(portrait_sprite(), m - 1, xx + 42, yy + 11, 2);
  text(xx + 88, yy + 14, global.charname[c], white);
  stat_lines(xx, yy, m);
  granted_skill_lines(xx, yy);
  // the worn weapon and armour
  icon(xx + 36, yy + 140, m == 1 ? 0 : 1);
  // The length test below counts code points and not bytes, as a UTF-8 letter may take several
  // bytes. Ten or more are drawn at 0.7 of the width.
  const std::string weapon = charweaponname[c];
  if (weapon.empty())
    text(xx + 60, yy + 142, nothing(), empty);
  else if (dlg::utf32(weapon).size() >= 10)
    text_scaled(xx + 60, yy + 142, weapon, white, 0.7);
  else
    text(xx + 60, yy + 142, weapon, white);
  icon(xx + 36, yy + 160, 2);
  const std::string armour = chararmorname[c];
  text(xx + 60, yy + 162, armour.empty() ? nothing() : armour, armour.empty() ? empty : white);
  // the skill slots
  for (size_t i = 0; i < 10; ++i) {
    const double y = yy + 19 + 16 * static_cast<double>(i);
    if (global.skill[c][i] == 0) {
      text_over(xx + 172, y, "--------", empty, static_cast<int>(bcol));
      continue;
    }
    // The dimmed colour marks the skills that abilities_update refuses to select.
    const int colour = global.skilltype[c][i] == 0 ? white : disabled;
    const std::string cost = eng::format_number(global.skillcost[c][i]);
    // a long name is narrowed to keep clear of its cost
    const double room = 270 - eng::string_width(cost) - 4 - 172, wide = eng::string_width(global.skillname[c][i]);
    // With a cost 20 pixels wide the room is 270 - 20 - 4 - 172 = 74, so a name 148 wide is drawn
    // at half width.
    if (wide > room && wide > 0)
      text_scaled(xx + 172, y, global.skillname[c][i], colour, room / wide);
    else
      text(xx + 172, y, global.skillname[c][i], colour);
    text(xx + 270, y, cost, colour, true);
    // Marks the member's current battle skill. Empty rows have already left the loop, so a
    // battleskill of 0 marks none of them.
    if (global.skill[c][i] == global.battleskill[c]) icon(xx + 274, yy + 21 + 16 * static_cast<double>(i), 16);
  }
  hline(xx + 32, xx + 288, yy + 180, white);
  vline(xx + 154, yy + 9, yy + 180, white);
}
