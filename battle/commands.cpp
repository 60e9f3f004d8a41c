// What the committed commands do when the action phase plays them: the menu
// attack, the items, the spare and the battle skills, the heals, and moving
// a target whose enemy has gone onto one still there.
#include <cmath>

#include "battle/battle.h"
#include "battle/effects.h"
#include "battle/obj_battlecontroller.h"
#include "battle/obj_dmgwriter.h"
#include "battle/obj_enemy_parent.h"
#include "core/audio_functions.h"
#include "core/global.h"
#include "core/items.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "overworld/party_member.h"

namespace {

eng::Engine& E() { return eng::engine(); }
// Truncates toward zero. A negative value has no defined conversion to size_t, so callers check
// the range before they index with it.
size_t at(double v) { return static_cast<size_t>(v); }

// The range test comes first, so 3, the value left when no target is found, answers false instead
// of indexing past the slots.
bool present(double slot) { return slot >= 0 && slot < enemy_slot_count && global.enemy[at(slot)] == 1; }

// Null for a slot out of range or when no such instance is found, so callers test the result even
// for a slot that is still counted.
obj_enemy_parent* enemy_in(double slot) {
  if (!(slot >= 0 && slot < enemy_slot_count)) return nullptr;
  return E().find<obj_enemy_parent>(global.einstance[at(slot)]);
}

// The first present slot from the chosen one: it, then the ones after it, then 0, then 1.
double retargeted(double chosen, double& cancelattack) {
  // With enemies in 0 and 2 and a chosen 1, the search starts at 2 and returns 2. With 0 and 1
  // present and a chosen 2, the first loop has nothing to visit and the second returns 0. An
  // out-of-range choice searches from 0.
  cancelattack = 0;
  if (present(chosen)) return chosen;
  const int from = chosen >= 0 && chosen < enemy_slot_count ? static_cast<int>(chosen) + 1 : 0;
  for (int k = from; k < enemy_slot_count; ++k)
    if (present(k)) return k;
  for (int k : {0, 1})
    if (present(k)) return k;
  cancelattack = 1;
  return 3;
}

obj_dmgwriter* popup(double x, double y, eng::Value dmg, double type) {
  auto* p = E().create<obj_dmgwriter>(x, y);
  p->dmg = std::move(dmg);
  p->type = type;
  return p;
}

double top_edge(eng::Instance& i) { return E().collision().bbox(i).top; }

// Shows the amount it is given, not the health actually gained; the healing itself is done by the
// caller beforehand.
void heal_shown(double slot, double amount) {
  if (!(slot >= 0 && slot < party_size)) return;
  eng::Instance* i = party_instance(static_cast<int>(slot));
  if (!i) return;
  popup(i->x, i->y - 7, eng::Value(amount), 10);
  if (PartyMember* pm = party_member(static_cast<int>(slot))) pm->heal = 1;
}

}  // namespace

double scr_retarget(double slot) {
  if (!(slot >= 0 && slot < party_size)) return 1;
  double cancelattack = 0;
  global.chartarget[at(slot)] = retargeted(global.chartarget[at(slot)], cancelattack);
  return cancelattack;
}

// Works on the caller's own star and leaves global.chartarget as the menus committed it, unlike
// scr_retarget.
double scr_retarget_skill(double& star) {
  double cancelattack = 0;
  star = retargeted(star, cancelattack);
  return cancelattack;
}

void scr_battacking(PartyMember& self, double slot) {
  if (!(slot >= 0 && slot < party_size)) return;
  const size_t s = at(slot);
  // The target is settled before it is read below, because the enemy chosen in the menu may have
  // left since the commit.
  self.cancelattack = scr_retarget(slot);
  if (self.cancelattack == 1) return;
  const double target = global.chartarget[s];
  obj_enemy_parent* e = enemy_in(target);
  if (!e) return;
  const size_t t = at(target);
  // Popups on one enemy step 10 pixels to the right per hit already counted, so after two hits the
  // third number stands 20 pixels over.
  const double stagger = 10 * global.hittarget[t];
  if (e->inv == 1) {
    E().create<obj_battackeffect>(e->x, top_edge(*e));
    popup(e->x + stagger, e->y, eng::Value(0.0), 9);
    snd_play(79);
    return;
  }
  // Attack 12 against defence 3 gives 9. Defence at or above the attack gives 0, which skips the
  // hit and the dodge alike.
  const double dmg = std::max(0.0, global.battleatk[s] - global.enemydef[t]);
  if (dmg > 0) {
    if (e->state < 3 && e->candodge == 0) {
      const double sound = slot == 0 && global.charweapon[at(global.char_[0])] == 0 ? 14 : 53;
      if (snd_is_playing(sound) == 0) snd_play(sound);
      popup(e->x + stagger, e->y, eng::Value(dmg), 0);
      global.hittarget[t] += 1;
      global.enemyhp[t] -= dmg;
      global.mana += std::round(global.maxmana / 10) - global.lvl;
      E().create<obj_battackeffect>(e->x, e->y);
      // The draw includes both ends, so 0, 1 and 2 are equally likely; a 0 fails the leaving test
      // below.
      e->leavechance = global.flag[13] >= 2 ? static_cast<double>(E().random().irandom(2)) : 2;
      e->state = 3;
      e->hurttimer = 30;
    } else if (e->candodge == 1) {
      snd_play(13);
      e->state = 4;
      popup(e->x + stagger, e->y, eng::Value(0.0), 9);
    }
  }
  // With 50 maximum health the limit is about 16.7: an enemy at 16 can leave, one at 17 stays.
  if (global.enemyhp[t] < global.enemymaxhp[t] / 3 && e->leavechance >= 1) scr_enemydefeat(*e);
  if (global.enemyhp[t] <= 0) {
    e->leavechance = 0;
    scr_enemydefeat(*e);
  }
}

// Reads its target from self.star, which must hold a party slot by then; an empty slot is ignored.
void scr_healitemskill(PartyMember& self, double amount) {
  const double slot = self.star;
  if (!(slot >= 0 && slot < party_size) || global.char_[at(slot)] == 0) return;
  scr_healitem(slot, amount);
  heal_shown(slot, amount);
}

void scr_healitemallskill(double amount) {
  scr_healitem_all(amount);
  // The controller is needed just for the number of popups; without one the healing above has
  // still been applied.
  const auto* bc = battle_controller();
  const double total = bc ? bc->chartotal : 0;
  for (int s = 0; s < total && s < party_size; ++s) heal_shown(s, amount);
}

void scr_skill(PartyMember& self, double code, double caster) {
  if (!(caster >= 0 && caster < party_size)) return;
  self.skill = code;
  self.caster = caster;
  // Star is an enemy slot for the codes aimed at an enemy and a party slot for the heals and 208,
  // so it is checked against a different range in each case.
  self.star = global.chartarget[at(caster)];
  // The codes aimed at an enemy move to one still there.
  const bool at_enemy = code == 101 || code == 203 || code == 206;
  if (at_enemy && !present(self.star)) scr_retarget_skill(self.star);
  obj_enemy_parent* e = at_enemy && present(self.star) ? enemy_in(self.star) : nullptr;
  switch (static_cast<int>(code)) {
    case 1:
      scr_healitemskill(self, 10);
      break;
    case 2:
      scr_healitemallskill(5);
      break;
    case 3:
      scr_healitemallskill(15);
      break;
    case 4:
      scr_healitemskill(self, 15);
      break;
    case 5:
      // The catalogue's heal: a use that did nothing would only waste the item.
      scr_healitemskill(self, 30);
      break;
    case 101: {
      if (!e) break;
      const size_t k = at(self.star);
      // Mercy of 100 or health down to two fifths lets the spare succeed: with 50 maximum, 20 is
      // enough and 21 is not.
      if (global.mercymod[k] >= 100 || global.enemyhp[k] <= global.enemymaxhp[k] / 2.5) {
        global.flag[51 + k] = 2;
        E().user_event(*e, 10);
      }
      break;
    }
    case 203:
      if (!e) break;
      e->sparecon = 1;
      snd_play(75);
      self.charisma = static_cast<double>(E().random().irandom(1));
      self.bstate = 7;
      break;
    case 206:
      if (!e) break;
      e->sparecon = 2;
      self.bstate = 10;
      break;
    case 208: {
      const double s = self.star;
      // A target that is down gets no support, and bstate then keeps its earlier value.
      if (!(s >= 0 && s < party_size) || global.chardead[at(s)] == 1) break;
      if (PartyMember* pm = party_member(static_cast<int>(s))) {
        pm->support = 1;
        snd_play(80);
        self.bstate = 8;
      }
      break;
    }
    default:
      break;
  }
}
