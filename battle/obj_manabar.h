#pragma once
// The MP bar in the top right corner of the view during a battle, with the
// enemy phase's timer bar and, once that is full, the key that ends it.
#include "engine/runtime/instance.h"

class obj_manabar : public eng::Instance {
  QM_KIND(obj_manabar, eng::Instance)
 public:
  obj_manabar() { depth = -450; }

  double apparent = 0;  // follows mana
  double current = 0;   // the shown MP, follows apparent
  double xxx = 0;       // slide offset from the view's right edge
  double msiner = 0;    // the cost preview's pulse
  double rp = 80;       // the key prompt's slide offset
  double flash_t = 0, flash = 0;

  void on_create() override;
  void on_timer(int n) override;  // 0: gone
  void on_draw() override;

  // One frame of the slide, the shown value, the cap and the prompt (run by the draw).
  void step();
  // The anchor point: the view's right edge + xxx, the view's top + 31.
  double px() const;
  double py() const;
};
