// The real-time hit on an enemy, mercy, and what remains when an enemy
// leaves: rewards, the outcome records, its exit and the kill and spare
// counts kept across games.
#include <cmath>

#include "battle/battle.h"
#include "battle/effects.h"
#include "battle/obj_dmgwriter.h"
#include "battle/obj_enemy_parent.h"
#include "core/audio_functions.h"
#include "core/global.h"
#include "core/items.h"
#include "core/lang.h"
#include "core/save.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"

namespace {

// Settles what a hit or a spare does to an enemy and what stays behind when it leaves the battle.
// scr_damage_enemy lowers the HP of the enemy's slot and, when the enemy gives up or falls, calls
// scr_enemydefeat for rewards and records. That call acts once per slot, because it needs
// global.enemy at 1 and sets it to 0. The instance stays until scr_defeatrun swaps it for a
// running or dying animation; a death there first sends the remaining enemies away through the
// same two functions. The outcome flags from 51 on, one per slot, decide how the whole battle is
// recorded.
eng::Engine& E() { return eng::engine(); }
size_t char_of(size_t slot) { return static_cast<size_t>(global.char_[slot]); }

// Avery or Melphis in the party: nobody is killed then.
bool companions() { return scr_havechar(2) != 0 || scr_havechar(4) != 0; }

// Looks the kind up by its registered name, so this code needs no header for it; an unknown name
// gives false.
bool is_kind(const eng::Instance& i, const char* name) {
  const eng::KindId k = eng::KindRegistry::get().find(name);
  return k != eng::no_kind && i.is(k);
}

// A dir of 0 counts as facing right, so the result is never 0 and can multiply a scale or an
// offset.
double face_of(const obj_enemy_parent& e) { return e.dir < 0 ? -1 : 1; }

// The stars need a falltimer of 60 or more, so this must run before bounce() resets it.
void spark_and_stars(obj_enemy_parent& e, bool stomp, const obj_mainchar* leader) {
  if (!stomp) {
    E().create<obj_battackeffect>(e.x, e.y);
    return;
  }
  const double top = E().collision().bbox(e).top;
  E().create<obj_battackeffect>(e.x, top);
  if (leader && leader->falltimer >= 60)
    for (int s = 0; s < 4; ++s) E().create<obj_damage_stars>(e.x, top);
}

// Returns the writer so that the caller can put the damage in once it is worked out.
obj_dmgwriter* popup(double x, double y, double value, double type) {
  auto* p = E().create<obj_dmgwriter>(x, y);
  p->dmg = eng::Value(value);
  p->type = type;
  return p;
}

void play_at_random_pitch(double sound) {
  static const std::vector<double> pitches{0.95, 1, 1.05};
  snd_pitch(snd_play(sound), E().random().choose(pitches));
}

// Negative velY is upward. Without a leader only the sound plays.
void bounce(obj_mainchar* leader) {
  play_at_random_pitch(15);
  if (!leader) return;
  leader->velY = -leader->jumpHeight;
  leader->falltimer = 0;
}

// The follower that covers a downed leader (trail place below 12), else slot 1.
size_t covering_slot() {
  for (eng::Instance* i : E().all(eng::kind_of<obj_caterpillarchar>())) {
    auto* f = static_cast<obj_caterpillarchar*>(i);
    if (f->alive && f->target < 12 && f->myself >= 1 && f->myself < party_size) return static_cast<size_t>(f->myself);
  }
  return 1;
}

// The strike adds both item bonuses; a stomp uses the bare atk value instead.
double leader_strike_attack() {
  const size_t c = char_of(0);
  return global.atk[c] + global.itematk[c][0] + global.itematk[c][1];
}

}  // namespace

// ---------------------------------------------------------------- the real-time hit

void scr_damage_enemy(obj_npc_parent& actor) {
  auto* e = dynamic_cast<obj_enemy_parent*>(&actor);
  if (!e) return;
  obj_enemy_parent& self = *e;
  const size_t k = self.slot();
  auto* leader = E().first<obj_mainchar>();
  // A damaging hit sets state 3, which fails this test, so one blow can't count again while the
  // enemy is hurt. A hit for 0 damage leaves the state alone.
  const bool hittable = self.state < 3 && self.candodge == 0 && self.inv == 0;
  const bool stomp = self.jumped_on_enemy == 1;

  if (global.charmove[0] == 1 && hittable) {
    spark_and_stars(self, stomp, leader);
    obj_dmgwriter* pop = popup(self.x, self.y, 0, 0);
    const size_t c = char_of(0);
    const double attack = stomp ? global.atk[c] : leader_strike_attack();
    self.battleatk = attack;
    // Attack 5 against defence 8 gives 0, not a healing -3; the popup then shows 0 and the hurt
    // state is skipped.
    self.damage = std::max(0.0, attack - global.enemydef[k]);
    pop->dmg = eng::Value(self.damage);
    global.enemyhp[k] -= self.damage;
    // With maxmana 100 and lvl 2 a strike gives 10 - 2 = 8 and a stomp 9, capped at maxmana. It is
    // paid even when the damage is 0.
    global.mana = std::min(global.maxmana,
                           global.mana + eng::round_half_away(global.maxmana / 10) - global.lvl + (stomp ? 1 : 0));
    if (self.damage > 0) {
      // 1 or more lets the enemy flee below a third of its HP. With companions and flag[13] under
      // 2 it is certain; otherwise each damaging hit draws again.
      self.leavechance =
          global.flag[13] >= 2 || !companions() ? static_cast<double>(E().random().irandom(2)) : 2;
      if ((self.is<obj_smallenemy>() && companions()) || is_kind(self, "obj_wevr_enemy")) self.leavechance = 2;
      E().user_event(self, 3);  // its own reaction to a damaging hit (Kvist's leaves)
      self.state = 3;
      self.hurttimer = 30;
    }
    // Flee, then kill: a kill after a flee in the same hit changes nothing.
    if (global.enemyhp[k] < global.enemymaxhp[k] / 3 && self.leavechance >= 1) {
      // The test is strict: of 30 HP, 9 left is low enough and 10 is not. A blow to 0 HP also
      // passes here when leavechance allows, and is then rewarded at violence 1, not 2.
      self.violence = 1;
      scr_enemydefeat(self);
    }
    if (global.enemyhp[k] <= 0) {
      if (companions()) {
        self.violence = 1;
      } else {
        // Violence 2 doubles the bonus and raises the drop chance, if the flee above has not
        // already settled the rewards.
        self.violence = 2;
        self.leavechance = 0;
      }
      scr_enemydefeat(self);
    }
    if (stomp)
      bounce(leader);
    else
      play_at_random_pitch(leader ? leader->dmgsnd : 14);
  } else if (self.candodge == 1) {
    // A dodge costs no HP and makes no popup; the stomp mark is cleared.
    self.jumped_on_enemy = 0;
    self.state = 4;
  } else if (global.charmove[0] == 0 && hittable) {
    // The covering follower plays through the downed leader: its hits are stomps.
    spark_and_stars(self, stomp, leader);
    obj_dmgwriter* pop = popup(self.x, self.y, 0, 0);
    double attack = 0;
    if (stomp)
      attack = global.atk[char_of(covering_slot())];
    else  // a swing begun before the leader fell: the last hit's attack, or the leader's strike
      attack = self.battleatk >= 0 ? self.battleatk : leader_strike_attack();
    self.damage = std::max(0.0, attack - global.enemydef[k]);
    pop->dmg = eng::Value(self.damage);
    global.enemyhp[k] -= self.damage;
    if (self.damage > 0) {
      // Always enough to flee, so a covering follower's hit that brings HP to 0 ends at violence
      // 1. This branch gives no mana.
      self.leavechance = 2;
      self.state = 3;
      self.hurttimer = 30;
    }
    if (global.enemyhp[k] < global.enemymaxhp[k] / 3 && self.leavechance >= 1) {
      self.violence = 1;
      scr_enemydefeat(self);
    }
    if (stomp) bounce(leader);
  } else if (self.inv == 1) {
    // One effect at a time: while a spark is still on screen, further hits on an invulnerable
    // enemy show and play nothing.
    if (!E().exists_kind(eng::kind_of<obj_battackeffect>())) {
      popup(self.x, self.y, 0, 9);
      E().create<obj_battackeffect>(self.x, E().collision().bbox(self).top);
      snd_play(79);
    }
  }
}

// ---------------------------------------------------------------- mercy

void scr_mercyadd(double slot, double amount) {
  // Written as a negated range so that NaN is turned away too, before the cast to an index.
  if (!(slot >= 0 && slot < enemy_slot_count)) return;
  const auto k = static_cast<size_t>(slot);
  // From 90, adding 25 stops at 100, while the popup still shows 25.
  global.mercymod[k] = std::clamp(global.mercymod[k] + amount, 0.0, 100.0);
  // Each further popup stands 20 pixels more to the left, so several gains in a row don't cover
  // each other.
  if (eng::Instance* e = E().find(global.einstance[k])) popup(e->x - 20 * global.hittarget[k], e->y, amount, 6);
  global.hittarget[k] += 1;
}

// ---------------------------------------------------------------- defeat and records

void scr_enemydefeat(obj_enemy_parent& self) {
  if (!(self.myself >= 0 && self.myself < enemy_slot_count)) return;
  const size_t k = self.slot();
  // A second call for the same slot ends here, so nothing is paid or counted twice.
  if (global.enemy[k] != 1) return;
  // 1.-3. rewards
  const double bonus = global.enemyxp[k] > 3 ? 2 * global.lvl * self.violence : 0;
  global.gild += global.enemygild[k] + bonus;
  if (global.chapter == 1 && global.lvl < 3) global.xp += global.enemyxp[k] + bonus;
  if (global.enemygild[k] > 0) {
    auto* label = E().create<obj_healwriter>(self.x, self.y - 22);
    label->type = 9;
    label->gild = global.enemygild[k];
  }
  // 4. an item, once a battle, after a violent end
  if (self.violence > 0 && global.enemyitem == 0 &&
      std::ceil(E().random().random(100)) >= 95 - 10 * self.violence) {
    // The rounded-up draw must reach 85 at violence 1 and 75 at violence 2, about 16 and 26 times
    // in a hundred.
    static const std::vector<double> drops{1, 2, 4};
    const double id = E().random().choose(drops);
    self.noroom = scr_itemget(self, id);
    // enemyitem is set only when the item found room, so a later enemy can still drop one after a
    // full inventory.
    if (self.noroom == 0) {
      auto* label = E().create<obj_healwriter>(self.x, self.y - 30);
      label->type = 10;
      label->item = scr_lang_get_string("item_name_" + std::to_string(static_cast<int>(id)));
      global.enemyitem = 1;
    }
  }
  // 5.-6.
  global.enemy[k] = 0;
  // A value set beforehand wins: scr_defeatrun marks fleeing enemies 1 even at high HP. Otherwise
  // the remaining HP decides between 1 and 2.
  auto& outcome = global.flag[51 + k];
  if (outcome == 0)
    outcome = global.enemyhp[k] <= 0 || global.enemyhp[k] < global.enemymaxhp[k] / 3 ? 1 : 2;
  // 7.
  if (outcome == 1) {
    // Raised before the test on flag[182] below, which therefore first passes at the third such
    // outcome.
    global.flag[40] += 1;
    if (global.flag[13] < 2) global.flag[180] += 1;
    if (global.chapter == 1 && global.enemy_type[k] == 2 && global.plot < 13) global.flag[181] += 1;
    if (global.chapter == 1 && global.enemy_type[k] == 3 && global.flag[40] > 2 && global.flag[13] == 2)
      global.flag[182] = 1;
  } else if (outcome == 2) {
    global.flag[41] += 1;
  }
  // 8. the last one out
  if (scr_enemypop() == 0) {
    bool spared = false, violent = false;
    for (size_t s = 0; s < enemy_slot_count; ++s) {
      spared = spared || global.flag[51 + s] == 2;
      violent = violent || global.flag[51 + s] == 1;
    }
    // The violent result is written second, so a battle with both kinds of outcome is recorded as
    // 1.
    if (spared) global.flag[50] = 2;
    if (violent) global.flag[50] = 1;
    // A critter belongs to no encounter: `encounter` still names the last
    // spawner's, whose enemies the player may never have fought.
    const double enc = global.encounter;
    if (!self.is<obj_smallenemy>() && enc >= 0 && 600 + enc < flag_count)
      global.flag[static_cast<size_t>(600 + enc)] = 1;
  }
}

// ---------------------------------------------------------------- exits

void scr_defeatrun(obj_enemy_parent& self) {
  if (!self.alive) return;
  const size_t k = self.slot();
  // With companions, or with HP left, the enemy runs instead of dying.
  self.fatal = global.enemyhp[k] <= 0 && !companions() ? 1 : 0;
  const double face = face_of(self);
  eng::Instance* anim = nullptr;
  if (self.fatal == 1) {
    // The others run away first, recorded before the kill.
    for (size_t j = 0; j < enemy_slot_count; ++j) {
      if (j == k || global.enemy[j] != 1) continue;
      auto* other = E().find<obj_enemy_parent>(global.einstance[j]);
      if (!other) continue;
      // Must come before scr_enemydefeat, which would otherwise record a healthy enemy as spared.
      // That call also clears the slot, so the nested scr_defeatrun can't pick it again.
      global.flag[51 + j] = 1;
      global.flag[184] += 1;
      other->violence = 1;
      scr_enemydefeat(*other);
      scr_defeatrun(*other);
    }
    // The absolute sizes leave the direction to face: a 40 by 30 sprite facing right puts the
    // animation at x - 20, y - 5, and facing left at x + 20.
    const double w = std::fabs(field::sprite_width(self)), h = std::fabs(field::sprite_height(self));
    anim = E().create<obj_deathanim>(self.x - face * w / 2, self.y - h / 6);
    anim->sprite_index = self.deadsprite;
    global.flag[44] += 1;
    snd_pitch(global.currentsong[1], 0.5);
    memory_write_number("Bon", "Kills", global.flag[44]);
    // A kill wipes the saved spares, and scr_spareanim writes no new count once a kill is known.
    if (global.flag[41] > 0) memory_write_number("Bon", "Spares", 0);
  } else {
    anim = E().create<obj_runanim>(self.x, self.y);
    anim->sprite_index = self.hurtsprite;
  }
  anim->image_index = 0;
  // Stripping the sign first keeps an already mirrored sprite from being flipped back by face.
  anim->image_xscale = face * std::fabs(self.image_xscale);
  anim->image_yscale = self.image_yscale;
  E().destroy(self);
}

// Adds only the animation; the enemy instance itself is not destroyed here.
void scr_spareanim(obj_enemy_parent& self) {
  auto* anim = E().create<obj_spareanim>(self.x, self.y);
  anim->sprite_index = self.sparedsprite;
  anim->image_index = 0;
  anim->image_xscale = face_of(self) * std::fabs(self.image_xscale);
  anim->image_yscale = self.image_yscale;
  // The spare is counted in flag[41] just after, by the records.
  if (global.flag[44] == 0 && memory_read_number("Bon", "Kills", 0) == 0)
    memory_write_number("Bon", "Spares", global.flag[41] + 1);
}
