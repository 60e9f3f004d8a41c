#pragma once
// The choice cursor: 1 to 3 options beside the last lines of the message;
// its confirm continues the conversation with the next message set.
#include "engine/runtime/engine.h"

class obj_choicer : public eng::Instance {
  QM_KIND(obj_choicer, eng::Instance)
 public:
  static constexpr int ready_timer = 0;
  static constexpr int continue_timer = 1;

  double choicetotal = 0;  // options - 1, set by the writer right after creation
  double current = 0;
  double rowy = 0;         // y of the first row
  double ready = 0;
  double chosen = 0;
  double myface = 0;       // face id when the cursor opened
  double boxside = -1;     // -1 without a box

  obj_choicer() { depth = -530; }
  void on_create() override;
  void on_timer(int n) override;
  void on_update() override;
  void on_user_event(int n) override;
  void on_draw() override;
};
