#pragma once
// A talk scene: a full-view background with a large portrait and body, the
// box at the bottom, faded in and out by a black veil.
#include "engine/runtime/engine.h"

class obj_talkscene : public eng::Instance {
  QM_KIND(obj_talkscene, eng::Instance)
 public:
  double bg = 0;
  double alpha = 0;
  double ending = 0;    // end due
  double nowriter = 0;  // frames without a writer
  double ws = 0;

  obj_talkscene() { depth = 8; }
  void on_create() override;
  void on_destroy() override;
  void on_update() override;
  void on_draw() override;
  void on_draw_end() override;
};

bool talkscene_exists();
