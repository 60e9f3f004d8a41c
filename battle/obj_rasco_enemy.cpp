/*
 * Moves Rasco by one step method per situation, all steering through velX and the facing dir. A
 * swing is state 1, and hitframe decides when it may hurt. The same state serves the swing by
 * contact and the one from the ATB gauge; atb_swing tells them apart, so each kind is resolved by
 * its own step.
 */
#include "battle/obj_rasco_enemy.h"

#include <cmath>

#include "battle/battle.h"
#include "core/global.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/mainchar.h"

QM_REGISTER_KIND(obj_rasco_enemy);

namespace {

eng::Engine& E() { return eng::engine(); }

}  // namespace

obj_rasco_enemy::obj_rasco_enemy() {
  range = 2;
  movespeed = 1.4;
  hitframe = 0;
  idlesprite = sprite_index = 170;
  walksprite = 171;
  hurtsprite = dodgesprite = 172;
  deadsprite = 173;
  sparedsprite = 174;
  hitsprite = 175;
  // The random draws need an engine; without one wtimer stays 0.
  if (eng::Engine::has_current()) {
    wtimer = E().random().random_range(50, 150);
    velX = E().random().choose(std::vector<double>{1, -1});
  }
}

void obj_rasco_enemy::field_step() {
  auto& r = E().random();
  // The redraw comes before the stop below, so the new velX survives. A draw of 100 gives 100
  // walking frames, then 50 standing ones from 0 down to -49.
  if (wtimer <= -50) {
    wtimer = r.random_range(50, 150);
    velX = r.choose(std::vector<double>{1, -1});
  }
  if (wtimer <= 0) velX = 0;
  if (!scr_enemy_tiles(*this)) velX = -velX;
  if (velX != 0) dir = eng::sign(velX);
  wtimer -= 1;
}

void obj_rasco_enemy::enemy_phase_step() {
  auto* leader = E().first<obj_mainchar>();
  if (!leader) return;
  const eng::Box me = E().collision().bbox(*this), him = E().collision().bbox(*leader);
  if (box_distance_to(*leader) > range) {
    // The chase does not look for ground ahead.
    if (hurttimer <= 0 && jumped_on_enemy == 0)
      velX = eng::lengthdir_x(movespeed, eng::point_direction(x, y, leader->x, leader->y));
    else if (hurttimer > 10)
      velX = 0;
  } else {
    const bool in_reach = eng::Box{me.left - 6, me.top + 24, me.right + 6, me.bottom}.overlaps(him);
    // Tested before a new swing is started below, so a swing cannot hurt in the frame it begins.
    if (state == 1 && hitframe >= 1 && in_reach) {
      target = mytarget;
      damage = global.enemyatk[slot()];
      scr_damage(*this);
    }
    if (hurttimer <= 0 && state != 1) {
      state = 1;
      atb_swing = 0;
      velX = 0;
    }
  }
  if (state != 4 && velX != 0) dir = eng::sign(velX);
  // Knocked back against his facing, unless stomped.
  if (jumped_on_enemy == 0) {
    // Out of range, velX was already zeroed at these hurttimer values, so dir is unchanged and the
    // push is exactly 2 or 1 against it.
    if (hurttimer >= 23)
      velX += -2 * dir;
    else if (hurttimer >= 18)
      velX += -dir;
  }
}

// The ATB swing needs no contact: from its second frame it lands on a random member.
void obj_rasco_enemy::party_turn_step() {
  // The flag set by atb_attack() lasts only while state is 1.
  if (state != 1) atb_swing = 0;
  if (atb_swing == 1 && hitframe >= 1) {
    damage = global.enemyatk[slot()];
    scr_randomtarget2(*this);
    // Copied after scr_randomtarget2(), so target takes the mytarget that call leaves.
    target = mytarget;
    scr_damage(*this);
  }
}

double obj_rasco_enemy::atb_draw() { return std::ceil(E().random().random_range(25, 100)); }

bool obj_rasco_enemy::act_reaction(double act, ActReaction& out) {
  if (act == 1) {
    out = {"battle_act_flatter_use0_r", "battle_act_flatter_use1_r", 100};
  } else if (act == 2) {
    out = actno == 0 ? ActReaction{"battle_act_threaten_use0_r", "", 50}
                     : ActReaction{"battle_act_threaten_use1_r", "", 25};
    // Set after the choice above: the first threat gives 50, later ones 25.
    actno = 1;
  } else if (act == 3) {
    out = {"battle_act_convince_use0_r", "", 1};
  } else if (act == 4) {
    out = {"battle_act_joke_use0_r", "", 1};
  } else {
    return false;
  }
  return true;
}
