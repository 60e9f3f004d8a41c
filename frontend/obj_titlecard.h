#pragma once
// The name of the area the party has just entered, at the top of the view:
// fades in, stays, fades out. Shown once per entry into an area.
#include "engine/runtime/engine.h"

class obj_titlecard final : public eng::Instance {
  QM_KIND(obj_titlecard, eng::Instance)
 public:
  double loc = -1;  // the area 0..4, -1 none
  double p = 0;     // 0 fading in, 1 holding, 2 fading out
  double t = 0;

  void on_create() override;
  void on_update() override;
  void on_draw() override;
};

// The title-card area of a room by its place in the room order, -1 outside the five.
int titlecard_area(int room);
