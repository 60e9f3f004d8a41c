#pragma once
// The popup: a short bouncing label over a character (damage and heal
// numbers, the down, up, spared and level-up labels, mercy gained).
#include <string>

#include "engine/runtime/instance.h"
#include "engine/runtime/value.h"

class obj_dmgwriter : public eng::Instance {
  QM_KIND(obj_dmgwriter, eng::Instance)
 public:
  // Set by the creator right after creation.
  eng::Value dmg{0.0};  // the number, or a short text ("!", "A")
  double type = 0;      // below 3 red number, 3 and 10 green, 4 down, 5 up, 6 mercy, 7 spared, 8 level up, 9 "0"

  double clock = 0;  // 1.5 a frame; the fade starts above 45

  void on_create() override;
  void on_end_update() override;
  void on_draw() override;

  // What a popup of this type shows: its text (empty for a label) and label
  // frame (-1 for a text), and its colour.
  struct Look {
    std::string text;
    int label_frame = -1;
    int colour = 0;
  };
  Look look() const;
};
