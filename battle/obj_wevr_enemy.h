#pragma once
// Wevr, the spider of the forest: hangs and bobs on her thread outside
// battle; each enemy phase she drops web balls from above the room or runs
// across the arena, jumping at jump points, climbing walls and turning at
// markers. While she is in a battle the party cannot run away.
#include "battle/obj_enemy_parent.h"

class obj_wevr_enemy : public obj_enemy_parent {
  QM_KIND(obj_wevr_enemy, obj_enemy_parent)
 public:
  obj_wevr_enemy();

  double web = 1;         // 1 on her thread (no gravity)
  double wx = 0, wy = 0;  // the thread's x and lower end
  double p = 1, amt = 0;  // the bob's direction and easing
  double cutscene = 0;    // 1 while a scene holds her height
  double attack_no = -1;  // 0 web balls, 1 the run
  double runspeed = 3;
  double climbing = 0;
  double jump = 0, jump_t = 0, jump_snd_played = 0;
  double homey = 0;      // her creation height, the middle of the bob
  double drawn_dir = 1;  // the facing last drawn (thread, hanging and web balls)

  void on_create() override;
  void on_begin_update() override;
  void on_user_event(int n) override;
  void on_draw() override;

  // The attack of an enemy phase: 0 web balls, 1 the run. `coin` is the
  // even draw between them; a ceiling above her rules out the web balls.
  static double choose_attack(double hp, double max_hp, double coin, bool ceiling);

  void field_step() override;
  void phase_start() override;
  void enemy_phase_step() override;
  void party_turn_step() override;
  void skill_effect(double code) override;
  bool act_reaction(double act, ActReaction& out) override;

 private:
  void web_balls();
  void run();
  bool standing() const;
  void marks();
};
