#pragma once
// Rasco: a melee chaser. Outside battles he wanders, walking 50-150 frames
// and standing 50; in the enemy phase he chases the leader and swings when
// he touches him; in the command phase his ATB gauge swings at a random
// member without contact. Flatter works on him.
#include "battle/obj_enemy_parent.h"

class obj_rasco_enemy : public obj_enemy_parent {
  QM_KIND(obj_rasco_enemy, obj_enemy_parent)
 public:
  obj_rasco_enemy();
  double wtimer = 0;     // the wander timer
  double atb_swing = 0;  // 1 while the swing of his ATB gauge runs

  void field_step() override;
  void enemy_phase_step() override;
  void party_turn_step() override;
  double atb_draw() override;
  void atb_attack() override { atb_swing = 1; }
  bool act_reaction(double act, ActReaction& out) override;
};
