// The command menus of the party's turn: the four buttons, the target
// pages, the item list and the ACT list, each with its cursor memory, and
// the commits that leave each member's command for the action phase.
#include <cmath>

#include "battle/battle.h"
#include "battle/obj_battlecontroller.h"
#include "battle/obj_enemy_parent.h"
#include "core/audio_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/items.h"
#include "core/lang.h"
#include "engine/runtime/engine.h"

namespace {

eng::Engine& E() { return eng::engine(); }

// Pages of bmenuno.
enum Page : int {
  // The values are also indexes into global.bmenucoord, where each page keeps its cursors, so
  // renumbering a page moves its memory.
  buttons = 0, attack_target = 1, skill_enemy = 3, items = 4, item_member = 7, skill_member = 8, act_list = 9,
  act_target = 11, spare_target = 12
};

size_t at(double v) { return static_cast<size_t>(v); }
int char_of(double slot) { return static_cast<int>(global.char_[at(slot)]); }

bool confirm() { return control_pressed(JUMP) == 1 || control_pressed(ENTER) == 1; }
bool cancel() { return control_pressed(ACTION) == 1 || control_pressed(SHIFT) == 1; }

// Returns a reference into the memory of this page for the member in turn, so writing through it
// is what remembers the position. The turn must be a valid slot.
double& cursor(int page) { return global.bmenucoord[static_cast<size_t>(page)][at(global.charturn)]; }

bool enemy_page(int page) {
  return page == attack_target || page == skill_enemy || page == act_target || page == spare_target;
}

void button_page(obj_battlecontroller& bc) {
  double& c = cursor(buttons);
  if (control_pressed(UP) == 1) {
    snd_play(40);
    c = c <= 0 ? 3 : c - 1;
  }
  if (control_pressed(DOWN) == 1) {
    snd_play(40);
    c = c >= 3 ? 0 : c + 1;
  }
  // Onebuffer keeps one press from acting twice. The pages run one after another in the same
  // update, so the page opened below would otherwise read this press as its own confirm; it waits
  // until the value is below 0.
  if (!confirm() || bc.onebuffer >= 0) return;
  snd_play(41);
  const double t = global.charturn;
  switch (static_cast<int>(c)) {
    case 0:
      bc.onebuffer = 1;
      global.bmenuno = attack_target;
      break;
    case 1: {
      bc.onebuffer = 2;
      battleskill_info_all(bc);
      const int ch = char_of(t);
      const double skill = global.battleskill[at(ch)];
      const double cost = bc.battleskillcost[at(ch)];
      // Skill 1 opens the ACT path, where the price depends on the act picked later; the others
      // must be affordable now.
      if (skill == 1) {
        global.bmenuno = act_target;
      } else if (skill > 1 && cost <= global.mana) {
        // A preview only: the mana is taken in scr_skillconsumeb, and cancelling the target page
        // sets this back to 0.
        global.manaselect = cost;
        global.bmenuno = skill == 5 || skill == 8 ? skill_member : skill_enemy;
      } else {
        // The page stays on the buttons, and the flash runs for 80 updates.
        snd_play(43);
        bc.mana_flash = 80;
      }
      break;
    }
    case 2: {
      const auto& list = bc.tempitem[at(t)];
      // With nothing reserved the button does nothing beyond its sound.
      if (list[0] == 0) break;
      bc.onebuffer = 1;
      global.bmenuno = items;
      double& ic = cursor(items);
      // The remembered cursor may point past the end of a list that has since shrunk. It walks
      // back to the last filled entry, or to 0.
      for (int k = 0; k < 10 && ic > 0 && list[at(ic)] == 0; ++k) ic -= 1;
      break;
    }
    default:
      bc.onebuffer = 1;
      global.bmenuno = spare_target;
      break;
  }
}

// Cursor steps of the target pages: the next available slot in the order given, or no move.
bool step_to(double& c, const std::array<int, 2>& order, bool (*avail)(int)) {
  // False tells the caller that the cursor stayed, so no move sound is played.
  for (int k : order)
    if (avail(k)) {
      c = k;
      return true;
    }
  return false;
}

bool enemy_there(int k) { return global.enemy[static_cast<size_t>(k)] == 1; }
bool member_there(int k) { return global.char_[static_cast<size_t>(k)] != 0; }

void target_page(obj_battlecontroller& bc, int page) {
  const double t = global.charturn;
  // The same page logic serves enemies and members; this test is all that differs in finding a
  // free slot.
  bool (*avail)(int) = enemy_page(page) ? enemy_there : member_there;
  // 1. cancel
  if (cancel() && bc.onebuffer < 0) {
    bc.onebuffer = 1;
    if (page == item_member) {
      global.bmenuno = items;
    } else {
      // Drops the mana previewed for a skill; the item branch above had none.
      global.manaselect = 0;
      global.bmenuno = buttons;
    }
    snd_play(42);
    return;
  }
  // 2. onto an available slot whenever there is one
  double& c = cursor(page);
  // The order of these four matters. If slot 2 alone is available and the cursor is on 0, it goes
  // to 1, back to 0 and then to 2; if slot 1 alone is left and it is on 2, it goes to 0 and then
  // 1.
  if (c == 2 && !avail(2)) c = 0;
  if (c == 0 && !avail(0)) c = 1;
  if (c == 1 && !avail(1)) c = 0;
  if (c == 0 && !avail(0)) c = 2;
  // 3. moves
  static const std::array<std::array<int, 2>, 3> up{{{1, 2}, {2, 0}, {0, 1}}}, down{{{2, 1}, {0, 2}, {1, 0}}};
  // From slot 0, up tries 1 and then 2, while down tries 2 and then 1, so a gap is stepped over.
  const int from = std::clamp(static_cast<int>(c), 0, 2);
  if ((control_pressed(UP) == 1 || control_pressed(RIGHT) == 1) && step_to(c, up[static_cast<size_t>(from)], avail))
    snd_play(40);
  else if ((control_pressed(DOWN) == 1 || control_pressed(LEFT) == 1) &&
           step_to(c, down[static_cast<size_t>(from)], avail))
    snd_play(40);
  // 4. confirm
  if (!confirm() || bc.onebuffer >= 0) return;
  bc.onebuffer = 1;
  snd_play(41);
  // Taken before any commit, because scr_nextchar can change whose turn it is.
  const size_t k = at(t);
  switch (page) {
    case attack_target:
      global.chartarget[k] = c;
      global.faceaction[k] = 1;
      global.charaction[k] = 1;
      global.charspecial[k] = 100;
      scr_nextchar();
      break;
    case item_member:
      global.chartarget[k] = c;
      scr_itemconsumeb();
      break;
    case skill_enemy:
    case skill_member:
      global.chartarget[k] = c;
      scr_skillconsumeb();
      break;
    case act_target:
      // Only the player character has the ACT command.
      if (char_of(t) == 1) {
        global.bmenuno = act_list;
        bc.onebuffer = 1;
      }
      break;
    case spare_target:
      global.faceaction[k] = 4;
      global.chartarget[k] = c;
      global.charaction[k] = 2;
      // The code that scr_skill plays as the spare.
      global.charspecial[k] = 101;
      scr_nextchar();
      break;
    default:
      break;
  }
}

// Entry k of the item and ACT grids sits in row k / 2, column k % 2, the rows stacked upward.
void item_page(obj_battlecontroller& bc) {
  const auto& list = bc.tempitem[at(global.charturn)];
  double& c = cursor(items);
  auto filled = [&](double k) { return k >= 0 && k < 10 && list[at(k)] != 0; };
  auto back_onto_an_item = [&] {
    // Steps back a single entry per call, unlike the loop in button_page; it runs before and after
    // the moves.
    if (!filled(c) && c > 0) c -= 1;
  };
  auto even = [&] { return std::fmod(c, 2) == 0; };
  back_onto_an_item();
  if (control_pressed(RIGHT) == 1) {
    // Right swaps the columns within a row: 2 goes to 3 if that is filled, and 3 goes back to 2.
    if (even() && c < 9 && filled(c + 1))
      c += 1;
    else if (!even())
      c -= 1;
  }
  // This can land on an empty entry: with three items, left from 2 gives 3, and the step back
  // after the moves returns it to 2.
  if (control_pressed(LEFT) == 1 && filled(1)) c += even() ? 1 : -1;
  if (control_pressed(UP) == 1) {
    // With seven items, up from 5 finds 7 empty and takes 6, the lone entry of the top row.
    if (c < 8 && filled(c + 2))
      c += 2;
    else if (c == 5 && !filled(7) && filled(6))
      c = 6;
  }
  if (control_pressed(DOWN) == 1 && c >= 2) c -= 2;
  back_onto_an_item();
  if (confirm() && filled(c) && bc.onebuffer < 0) {
    bc.onebuffer = 2;
    // Set before the branch, so an item used at once leaves the next member on the buttons;
    // otherwise the member page replaces it.
    global.bmenuno = buttons;
    snd_play(41);
    scr_itemvalue();
    // Whether the item serves the whole party is the item's own mark, read by
    // its id: the reserved list of a later member no longer lines up with the inventory.
    if (item_entry(list[at(c)]).allparty == 1)
      scr_itemconsumeb();
    else
      global.bmenuno = item_member;
    return;
  }
  if (cancel() && bc.onebuffer < 0) {
    bc.onebuffer = 1;
    global.bmenuno = buttons;
    snd_play(42);
  }
}

void act_page(obj_battlecontroller& bc) {
  // The enemy is the one left under the act_target cursor, so that page has to come first.
  const auto e = at(cursor(act_target));
  double& c = cursor(act_list);
  auto enabled = [&](double k) { return k >= 0 && k < 6 && global.canact[e][at(k)] == 1; };
  const bool even = std::fmod(c, 2) == 0;
  if (control_pressed(RIGHT) == 1) {
    if (even && c < 3 && enabled(c + 1))
      c += 1;
    else if (!even)
      c -= 1;
  }
  if (control_pressed(LEFT) == 1) {
    // Parity is worked out again here because right may just have moved the cursor, making the
    // earlier value stale.
    if (std::fmod(c, 2) == 0 && enabled(c + 1))
      c += 1;
    else if (std::fmod(c, 2) != 0)
      c -= 1;
  }
  if (control_pressed(UP) == 1 && c < 2 && enabled(c + 2)) c += 2;
  if (control_pressed(DOWN) == 1 && c >= 2) c -= 2;
  const size_t a = at(c);
  // Follows the cursor in each update, so the previewed price always belongs to the highlighted
  // act.
  global.manaselect = global.actcost[e][a];
  const double actor = global.actactor[e][a];
  auto able = [](double ch) {
    if (scr_havechar(ch) == 0) return false;
    // Health is indexed by character number, not by party slot.
    return global.hp[at(ch)] > 0;
  };
  // Actor 2 needs character 2 able, 3 needs character 3, and 4 needs both; other values ask for no
  // partner.
  const bool pressable = !((actor == 2 || actor == 4) && !able(2)) && !((actor == 3 || actor == 4) && !able(3));
  if (confirm() && pressable && enabled(c) && global.mana >= global.actcost[e][a] && bc.onebuffer < 0) {
    bc.onebuffer = 2;
    global.bmenuno = buttons;
    snd_play(41);
    // Paid here directly, since ACT does not go through scr_skillconsumeb; the preview is then
    // cleared so it no longer shows a cost already paid.
    global.mana -= global.actcost[e][a];
    global.manaselect = 0;
    // Counted from 1, so the first act arrives as 1 and not as 0.
    if (auto* enemy = E().find<obj_enemy_parent>(global.einstance[e])) enemy->acting = c + 1;
    global.acting[0] = 1;
    auto slot_of = [](double ch) {
      for (size_t s = 0; s < party_size; ++s)
        if (global.char_[s] == ch) return static_cast<int>(s);
      return -1;
    };
    if (actor == 2 && slot_of(2) >= 0) global.acting[at(slot_of(2))] = 1;
    if (actor == 3 && slot_of(3) >= 0) global.acting[at(slot_of(3))] = 1;
    // A joint act marks slots 1 and 2 directly, without looking the characters up.
    if (actor == 4) global.acting[1] = global.acting[2] = 1;
    // Every marked member gets the ACT command here, so partners are committed along with the
    // member in turn.
    for (size_t s = 0; s < party_size; ++s)
      if (global.acting[s] == 1) {
        global.faceaction[s] = 2;
        global.charaction[s] = 9;
      }
    scr_nextchar();
    return;
  }
  if (cancel() && bc.onebuffer < 0) {
    global.manaselect = 0;
    bc.onebuffer = 1;
    global.bmenuno = act_target;
    snd_play(42);
  }
}

// Tested again before each page, because a commit can pass the turn on in mid-update and the pages
// index their arrays by charturn.
bool choosing() { return global.myfight == 0 && global.charturn >= 0 && global.charturn <= 2; }

}  // namespace

void scr_battle_menus(obj_battlecontroller& bc) {
  if (bc.mana_flash > 0) bc.mana_flash -= 1;
  // A member struck down while choosing loses the turn.
  if (choosing() && global.chardead[at(global.charturn)] == 1) scr_nextchar();
  // The page number is read afresh at each step, so a page opened by an earlier step can already
  // draw its cursor corrections in this update.
  if (choosing() && global.bmenuno == buttons) button_page(bc);
  if (choosing()) {
    const int page = static_cast<int>(global.bmenuno);
    if (enemy_page(page) || page == item_member || page == skill_member) target_page(bc, page);
  }
  if (choosing() && global.bmenuno == items) item_page(bc);
  if (choosing() && global.bmenuno == act_list) act_page(bc);
}

void scr_skillconsumeb() {
  const size_t k = at(global.charturn);
  global.mana -= global.manaselect;
  global.faceaction[k] = 2;
  global.charaction[k] = 2;
  // Skill 3 becomes code 203, the form scr_skill switches on. It is read before the turn passes,
  // while charturn still names this member.
  global.charspecial[k] = 200 + global.battleskill[at(char_of(global.charturn))];
  global.manaselect = 0;
  scr_nextchar();
}

void scr_itemconsumeb() {
  auto* bc = battle_controller();
  const double t = global.charturn;
  const size_t k = at(t);
  const double entry = global.bmenucoord[items][k];
  global.faceaction[k] = 3;
  global.charaction[k] = 4;
  // Read before the shift below, which removes the entry and would leave another item, or none, in
  // its place. The item's id is itself the code for scr_skill; 0, used without a controller,
  // matches no case there.
  global.charspecial[k] = bc ? bc->tempitem[k][at(entry)] : 0;
  scr_itemshift_temp(entry, t);
  scr_nextchar();
}

void scr_itemname_temp(double slot) {
  auto* bc = battle_controller();
  // The slot is checked against the number of reserved lists, not the party size.
  if (!bc || !(slot >= 0 && slot < reserved_list_count)) return;
  const auto& list = bc->tempitem[at(slot)];
  // All ten names are rewritten, so entries emptied by a commit lose their old name.
  for (size_t k = 0; k < 10; ++k)
    bc->tempitemnameb[at(slot)][k] =
        list[k] == 0 ? "" : scr_lang_get_string("item_name_" + std::to_string(static_cast<int>(list[k])));
}
