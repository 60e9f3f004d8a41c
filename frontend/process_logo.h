#pragma once
// The logo sequence of room_menu: the logo grows and glows, the chapter line
// fades in, everything fades to black, then the main menu and its music.
// Its logic runs in its draw.
#include "engine/runtime/engine.h"

class PROCESS_LOGO final : public eng::Instance {
  QM_KIND(PROCESS_LOGO, eng::Instance)
 public:
  double PHASE = 0;  // 0 the logo grows, 1 the logo and the chapter line
  double PHASETIMER = 0;
  double AA = 0;  // backdrop
  double AB = 0;  // logo and chapter line
  double AC = 0;  // screen: the black cover is 1 - AC
  double AD = 0;  // the glow's halo
  double B_SINER = 0;
  double cond = 1;
  double next = 0;
  double buffer = 4;

  void on_create() override;
  void on_draw() override;
};

// "Chapter 1 ‟title”": the chapter line of the logo.
std::string logo_chapter_line(bool with_title);
