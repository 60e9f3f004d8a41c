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
  void on_destroy() override;
  void on_begin_update() override;
  void on_user_event(int n) override;
  void on_draw() override;

  void phase_start() override;
  void enemy_phase_step() override;
  void party_turn_step() override;
  double atb_draw() override;
  void atb_attack() override;
  void skill_effect(double code) override;
  bool act_reaction(double act, ActReaction& out) override;

  // The pattern of an enemy phase for the leader's HP, and a uniform roll in 0..2.
  static double choose_pattern(double hp, double max_hp, double roll);
  // Where he walks back to: the first post placed, or with none his creation point.
  double post_x() const;

 private:
  void scripted_spare();
  void fire(int pattern);
  void swing_step();
};
