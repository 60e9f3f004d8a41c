#pragma once
// The terrain kinds the leader and the followers test: one-way platforms,
// water and its splash. Their own behaviour (the platforms' foot-line mask,
// the water's look and motes) belongs to the terrain objects.
#include "engine/runtime/engine.h"
#include "overworld/actor.h"

class obj_platform : public obj_tile {
  QM_KIND(obj_platform, obj_tile)
};

// Water: only water at depth 60 is swum in; `splashed` holds off a second
// splash for 14 frames.
class obj_water : public eng::Instance {
  QM_KIND(obj_water, eng::Instance)
 public:
  double splashed = 0;
  void on_timer(int n) override {
    if (n == 0) splashed = 0;
  }
};

class obj_splash : public eng::Instance {
  QM_KIND(obj_splash, eng::Instance)
 public:
  double type = 1;
  double t = 0;
  void on_end_update() override {
    t += 1;
    if (t >= 20) eng::engine().destroy(*this);
  }
};
