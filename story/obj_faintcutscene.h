#pragma once
// The murderer's interlude after the faint: seven lines typed over a dark
// screen with a slowly turning blurred double of the text and the slowed
// mystery tune, then on to room_hills34.
#include <string>
#include <vector>

#include "story/scene.h"

class obj_writer;

class obj_faintcutscene : public obj_scene {
  QM_KIND(obj_faintcutscene, obj_scene)
 public:
  double blur_angle = 0, blur_speed = 0.04, blur_radius = 2;

  obj_faintcutscene() { depth = 0; }
  void on_create() override;
  void on_update() override;
  void on_draw() override;
};

// One letter of a blurred copy: what is drawn and where.
struct FaintLetter {
  char32_t c = 0;
  double x = 0, y = 0;
};
// The letters the writer has typed so far, laid out from its own line start
// moved by (dx, dy), with the writer's letter and line spacing.
std::vector<FaintLetter> faint_copy(const obj_writer& w, double dx, double dy);
