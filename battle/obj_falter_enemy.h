#pragma once
// Falter and Kvist: enemies that keep their distance. Falter throws one
// stone at a time in an arc; Kvist stands as a bush until a battle starts and
// fires steering seeds while fewer than five regular bullets fly. Convince
// works on Falter; every ACT somewhat on Kvist.
#include "battle/obj_enemy_parent.h"
#include "engine/runtime/instance.h"

// What the two share: the distance kept (160 + 20 x slot), the approach
// while farther, facing the leader and the knock-back.
class RangedEnemy : public obj_enemy_parent {
 public:
  eng::InstanceId b = eng::noone;  // its bullet

  void on_begin_update() override;
  void field_step() override;
  void enemy_phase_step() override;

 protected:
  // Within range, or with no ground ahead, or stomped: the enemy's attack.
  virtual void attack_in_range() = 0;
  // It does not take part (its slot left, or left after an escape).
  virtual void not_taking_part() = 0;
};

class obj_falter_enemy : public RangedEnemy {
  QM_KIND(obj_falter_enemy, obj_enemy_parent)
 public:
  obj_falter_enemy();
  void enemy_phase_step() override;
  void party_turn_step() override;
  bool act_reaction(double act, ActReaction& out) override;

 protected:
  void attack_in_range() override;
  void not_taking_part() override;
};

class obj_bush_enemy : public RangedEnemy {
  QM_KIND(obj_bush_enemy, obj_enemy_parent)
 public:
  obj_bush_enemy();
  double attack_no = 1;  // -1 once this party turn's bullets were stopped
  int leaves = -1;       // the leaf particle system
  int leaf = -1;         // its particle type

  void on_create() override;
  void on_destroy() override;
  void on_room_end() override;
  void on_user_event(int n) override;  // 4 a seed, 3 ten leaves
  void field_step() override;
  void phase_start() override;
  void enemy_phase_step() override;
  void party_turn_step() override;
  double atb_draw() override;
  void atb_attack() override;
  void skill_effect(double code) override;
  bool act_reaction(double act, ActReaction& out) override;

 protected:
  void attack_in_range() override;
  void not_taking_part() override;
};
