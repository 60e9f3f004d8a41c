#pragma once
// The enemy side of a battle: the base of every battle enemy with the
// standard variables each one carries, the critter, and the encounter
// spawner placed in rooms.
#include "core/party.h"
#include "overworld/actor.h"

// The standard variables with their defaults (also carried by the spawner).
struct EnemyFields : AttackerFields {
  EnemyFields() { mytarget = 4; }
  double dir = 1;  // facing, +1 right; minus the leader's facing at creation
  double movespeed = 2;
  double range = 0;
  double state = 0;  // 0 idle or walking, 1 attack, 2 special move, 3 hurt, 4 dodging
  double hurttimer = 0;
  double attacked = 0;  // 1 once it has begun the current enemy phase
  double targeted = 0;  // 1 once it has chosen its target in the action phase
  double atb = 0, btimer = 0, btimer_max = 0;  // the command-phase attack gauge
  double acting = 0;  // the ACT chosen on it this turn, ACT + 1
  double actcon = 0, talktimer = 0, actno = 0;
  double sparecon = 0, sparerandom = 0;  // a Special on it: 1 Charisma, 2 Grim Grin
  double at = 0;  // 1 once Charisma lowered its attack
  double candodge = 0;
  double dodgetimer = 30, dphase = 0, dodgedir = 0;
  double inv = 0;  // 1: cannot be hurt
  double leavechance = 0, violence = 0, fatal = 0;
  double leave = -1, leave_t = 0;  // -1 engaged, 1 left after an escape, 0 re-armed
  double con = 0, siner = 0;
  double damaged = 0, talked = 0;
  double curhp = 0, curmercy = 0;
  double hitframe = 0;
  double battleatk = 0;
  double noroom = 0;
  // Its pictures, set by each enemy.
  int idlesprite = -1, walksprite = -1, hurtsprite = -1, sparedsprite = -1, deadsprite = -1, hitsprite = -1,
      dodgesprite = -1;
};

// Gives the caller the standard variables with their defaults.
void scr_enemy_obj_init(eng::Instance& self, EnemyFields& fields);

// The base of the battle enemies; enemies are actors of type 1. User event
// 12 loads the slot's stats, 10 spares it.
class obj_enemy_parent : public obj_npc_parent, public EnemyFields {
  QM_KIND(obj_enemy_parent, obj_npc_parent)
 public:
  obj_enemy_parent() { type = 1; }
  double hits = 0;  // hits taken, until the hit rule comes
};

// The critter enemy, which the stomp never hurts.
class obj_smallenemy : public obj_enemy_parent {
  QM_KIND(obj_smallenemy, obj_enemy_parent)
};

// The encounter spawner: `alertcon` 1 armed, 0 cleared.
class obj_chaseenemy : public eng::Instance, public EnemyFields {
  QM_KIND(obj_chaseenemy, eng::Instance)
 public:
  double enc = 1, spec = 0;
  double alertcon = 1;
  double type = 0;
};
