#pragma once
// Andriano, the miniboss of the hills: guards his post, fires one of three
// patterns each enemy phase, throws the leader back with his wings, and at
// full mercy is spared by the companion in slot 1 after a Falter pleads for
// the hero. His removal raises the story counter.
#include "battle/obj_enemy_parent.h"

class obj_andriano_miniboss : public obj_enemy_parent {
  QM_KIND(obj_andriano_miniboss, obj_enemy_parent)
 public:
  obj_andriano_miniboss();

  double attack_no = -1;  // 0, 1, 2: pattern 1, 2, 3 of this enemy phase
  double range1 = 75;     // reach of the wing swing, outline to outline
  eng::InstanceId falter = eng::noone;  // the Falter marker of the scripted spare
  double falter_made = 0;

  void on_create() override;

  // The pattern of an enemy phase for the leader's HP, and a uniform roll in 0..2.
  static double choose_pattern(double hp, double max_hp, double roll);
};
