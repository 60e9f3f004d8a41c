#pragma once
// Kofcy, the boss of act II: invulnerable, he talks with Melphis between
// three enemy phases (a bombing run or a dash each), watches Melphis's
// light trick, talks once more and flies off, which counts as a spare.
#include "battle/obj_enemy_parent.h"

class obj_kofcy_boss : public obj_enemy_parent {
  QM_KIND(obj_kofcy_boss, obj_enemy_parent)
 public:
  obj_kofcy_boss();

  double img_xs = 1, img_ys = 1;  // squash and stretch of the drawing
  double ffs = 0, ffa = 0;        // the force field's scale and rotation
  double dashspeed = 4;
  double attack_no = -1;  // 0 bombing run, 1 dash
  double turn = 0;        // dialogue turns begun
  double cutscene = 0;    // 0 a dialogue turn is due, 1 playing, 2 done
  double dialoguetimer = 0;
  double t = 0;
  double movehor = 0;  // the dash's steering: 1 climbing, -1 diving
  double dash = 0;     // 1 once the dash sound played this phase
  double turnback = 0;
  double animspeed = 0.15;
  double homey = 0;  // the creation height the party turn returns to
  eng::InstanceId m = eng::noone;  // the marker that plays Melphis in the light trick

  void on_create() override;
  void on_begin_update() override;
  void on_user_event(int n) override;
  void on_draw() override;
  void skill_effect(double code) override;
  bool act_reaction(double act, ActReaction& out) override;

 private:
  void dialogue_turn();
  void enemy_phase();
  void party_turn();
  void light_trick();
};

// The boss battle as Kofcy's arrival scene starts it: encounter 8 set up,
// Kofcy made in slot 0 at (x, y) (in the air; he has no gravity), flag[14]
// 1 and the boss track, scr_battle_start(8, 2), the boss icon on the HP bar.
// Melphis is expected in party slot 1 or 2. The scene then waits until no
// obj_battlecontroller exists; the leader is left with cutscene 1.
obj_kofcy_boss* scr_kofcy_boss_battle(double x, double y);
