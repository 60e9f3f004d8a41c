#pragma once
// The splash between start-up and the main menu: dark, the picture fades in,
// stands, fades out, then room_menu. A key cuts it short.
#include "engine/runtime/engine.h"

class obj_intro final : public eng::Instance {
  QM_KIND(obj_intro, eng::Instance)
 public:
  double PHASE = -1;  // -1 dark, 0 shown, 1 fading out, -999 after a skip
  double PHASETIMER = 0;
  double next = 0;
  double buffer = 2;

  obj_intro() { image_alpha = 0; }
  void on_update() override;
  void on_draw() override;
};

// The splash picture, centred on (x, y), at `alpha`.
void draw_intro_splash(double x, double y, double alpha);
