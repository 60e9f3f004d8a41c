#pragma once
// The enemy side of a battle: the base of every battle enemy with the
// standard variables each one carries, the critter, and the encounter
// spawner placed in rooms.
//
// How to build an enemy on this base
// ----------------------------------
// 1. Derive from obj_enemy_parent and register the kind. In the constructor
//    set `range`, `movespeed` and the seven pictures (idlesprite ...
//    dodgesprite); the base's constructor has given the standard variables.
//    The pictures need their x origin at the figure's middle: the drawing
//    mirrors them by `dir` and centres the HP bar on x.
// 2. The spawn protocol creates it, then sets `myself` (its slot) and runs
//    user event 12, which loads the slot's stats (scr_enemy_setup). Nothing
//    in the constructor or on_create may use the slot.
// 3. The base's begin update runs the phase protocol and calls the hooks
//    below; override only those you need:
//      field_step()         no battle runs (battle 0); also while left after an escape
//      phase_start()        the first frame of an enemy phase (the turn timer is armed)
//      enemy_phase_step()   every frame of the enemy phase while mercy is below full
//      party_turn_step()    every frame of the party turn (mnfight 0), e.g. bullets inactive
//      atb_attack()         its command-phase attack, when atb_draw() gives a gauge length
//      skill_effect(code)   sparecon 1 Charisma, 2 Grim Grin (default: Charisma's common rule)
//      act_reaction(...)    its texts and mercy for an ACT (default: none)
//    An enemy whose protocol differs (self-spare, its own phases) overrides
//    on_begin_update and calls the protocol_* steps it keeps.
// 4. The base's draw runs the generic drawing: the attack animation in state
//    1 (hitframe), the hurt drawing in state 3, the idle drawing with the HP
//    bar, mercy number and attack-down mark, and the leave state (after an
//    escape). An enemy that draws its own picture overrides on_draw and still
//    calls draw_overlays() and leave_step() once a frame.
// 5. Hits come through the actor base's hit hook (user event 0, type 1) to
//    scr_damage_enemy; user event 10 spares it (scr_spareanim, scr_enemydefeat,
//    removed); user event 3 is its reaction to a damaging real-time hit (the
//    base ignores it). A hit that takes it out of the battle (enemy[myself]
//    0) while hurt plays its exit from the hurt drawing: run away with
//    hurtsprite, or killed with deadsprite (scr_defeatrun); `candodge` 1 turns
//    every hit into a dodge (dodgesprite, state 4), `inv` 1 into a "0".
// 6. Its own contact hits: copy mytarget into target and its attack into
//    damage, then scr_damage (core/party.h); its bullets get the same.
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
  double battleatk = -1;  // the attack of its last real-time hit; -1 before the first
  double noroom = 0;
  // Its pictures, set by each enemy.
  int idlesprite = -1, walksprite = -1, hurtsprite = -1, sparedsprite = -1, deadsprite = -1, hitsprite = -1,
      dodgesprite = -1;
};

// Gives the caller the standard variables with their defaults; `dir` is
// minus the leader's facing.
void scr_enemy_obj_init(eng::Instance& self, EnemyFields& fields);

// An ACT reaction: up to two messages (language keys) and the mercy it adds.
struct ActReaction {
  std::string msg0, msg1;
  double mercy = 0;
};

// The base of the battle enemies; enemies are actors of type 1.
class obj_enemy_parent : public obj_npc_parent, public EnemyFields {
  QM_KIND(obj_enemy_parent, obj_npc_parent)
 public:
  obj_enemy_parent();

  void on_begin_update() override;
  void on_user_event(int n) override;  // 12 stats, 10 spared, 0 the inherited hit hook
  void on_draw() override;

  // ---- the hooks (see the header's comment)
  virtual void field_step() {}
  virtual void phase_start() {}
  virtual void enemy_phase_step() { velX = 0; }
  virtual void party_turn_step() {}
  // The length of a new ATB gauge; 0: the enemy has none.
  virtual double atb_draw() { return 0; }
  virtual void atb_attack() {}
  virtual void skill_effect(double code);
  virtual bool act_reaction(double act, ActReaction& out) {
    (void)act;
    (void)out;
    return false;
  }

  // ---- the protocol's steps, for enemies that run their own begin update
  // Whether it takes part: its slot counted and not left after an escape.
  bool takes_part() const;
  // Step 1 while it takes part: damaged/talked, the action-phase target, the
  // enemy phase requested → running, its first frame, the phase behaviour,
  // the party turn and the ATB gauge.
  void protocol_take_part();
  // Step 2, every frame of a battle: the skill effect, the self-spare, the ACT reaction.
  void protocol_skill();
  void protocol_self_spare();
  void protocol_act();
  // The ATB gauge for one frame of the command phase.
  void atb_step();
  // Charisma's rule shared by Rasco, Falter and Kvist.
  void charisma_common();
  // Mercy at (or above) what sparing needs.
  bool full_mercy() const;
  // The gap between its collision box and another's (0 when they overlap):
  // what an enemy's reach and kept distance are measured in.
  double box_distance_to(const eng::Instance& other) const;
  // Its slot as an index (0 when out of range).
  size_t slot() const;

  // ---- drawing
  // The generic idle drawing with its overlays (speed 0.12 for every enemy).
  void scr_enemy_drawidle_generic(double speed);
  void scr_enemy_drawhurt_generic(double speed);
  // HP bar, mercy number and the attack-down mark, while it takes part.
  void draw_overlays();
  // The leave state and the re-engagement, once a frame.
  void leave_step();
};

// The critter enemy, which the stomp never hurts.
class obj_smallenemy : public obj_enemy_parent {
  QM_KIND(obj_smallenemy, obj_enemy_parent)
 public:
  obj_smallenemy();
  double dir_start = 1;  // the way it walks next
  double t = 0;          // frames left of a bump
  void on_create() override;
  void on_begin_update() override;
  void on_collision(eng::Instance& other) override;  // the leader: a bump
  void on_room_end() override;
  void on_draw() override;
};

// The encounter spawner: `alertcon` 1 armed, 0 cleared. Placed in rooms;
// it spawns its encounter on creation and starts the battle when one of its
// enemies comes within `range` of the leader.
class obj_chaseenemy : public eng::Instance, public EnemyFields {
  QM_KIND(obj_chaseenemy, eng::Instance)
 public:
  obj_chaseenemy();
  double enc = 1, spec = 0;
  double alertcon = 1;
  double type = 0;

  void on_create() override;
  void on_user_event(int n) override;  // 1: spawn
  void on_end_update() override;
  void on_room_end() override;
};

// The room-to-encounter table: the encounter and battle kind of a room's spawner.
struct RoomEncounter {
  double enc = 1, spec = 0;
};
RoomEncounter room_encounter(const std::string& room);
// Whether the room comes before room_hills26 in the room order.
bool room_before_hills26(const std::string& room);
