#pragma once
// The heal stars: six green stars that rise off a healed member and fade.
// They live 60 frames, or vanish at once when their member is gone.
#include <vector>

#include "engine/runtime/instance.h"

class obj_heal_stars : public eng::Instance {
  QM_KIND(obj_heal_stars, eng::Instance)
 public:
  obj_heal_stars() { depth = -150; }
  eng::InstanceId target = eng::noone;  // set by the creator
  double t = 0;
  double tw = 0, th = 0;  // the member's drawn width and height, taken at t 1
  struct Star {
    double x, y, hspeed, vspeed, angle, alpha, frame;
  };
  std::vector<Star> stars;
  void on_draw() override;
};
