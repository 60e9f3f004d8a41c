#pragma once
// The field's figures that are only drawn: Glowfang and the creepy eye. They
// carry the standard enemy variables but no enemy slot and are no actors, so
// the leader's strikes never reach the hit rule through them.
#include "battle/obj_enemy_parent.h"
#include "engine/runtime/instance.h"

// Glowfang: a head over two flapping wings, the flap squashing it a little.
class obj_glowfang_enemy : public eng::Instance, public EnemyFields {
  QM_KIND(obj_glowfang_enemy, eng::Instance)
 public:
  double headframe = 1, wingframe = 5, wingangle = 0;
  double p = 0;  // 0 the wings rise toward +10 degrees, 1 they fall toward -10
  void on_create() override;
  void on_draw() override;
};

// The creepy eye: fades in, its hands bob, plays its picture once and goes.
class obj_creepyeye : public eng::Instance, public EnemyFields {
  QM_KIND(obj_creepyeye, eng::Instance)
 public:
  double fadestep = 0.5;
  double hand1x = -48, hand1y = 83, hand2x = 64, hand2y = 87;
  double tick = 0, bobdir = -1;
  int bobclock = 0, fadeclock = 0;
  void on_create() override;
  void on_update() override;
  void on_draw() override;
};
