#pragma once
// The gamepad tracker: which pad is in use, and whether pads count at all.
#include "engine/runtime/engine.h"

class obj_gamecontroller final : public eng::Instance {
  QM_KIND(obj_gamecontroller, eng::Instance)
 public:
  double gamepad_active = 0;
  double gamepad_id = 0;
  double gamepad_type = 0;  // 1: the DualShock glyph set
  double gamepad_shoulderlb_reassign = 0;

  void on_create() override;
  void on_async(const eng::AsyncEvent& ev) override;
  void on_draw() override {}
};
