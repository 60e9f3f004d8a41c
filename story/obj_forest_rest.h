#pragma once
// The rest that closes the forest part of act II, and the two scenes of the
// act that were never finished.
//
// obj_forest_rest_cutscene: the leader sits down with a companion and the
// story counter rises by one. With Avery in room_forest22 they talk (and may
// hug, to a second track crossfaded in); with Melphis in
// room_forest_smallhouse2 he talks of trust; alone on the distrust route in
// room_forest22 the leader sits in the dark.
#include "story/scene.h"

class obj_forest_rest_cutscene : public obj_scene {
  QM_KIND(obj_forest_rest_cutscene, obj_scene)
 public:
  obj_forest_rest_cutscene();

  // 1 with Avery, 2 with Melphis, 3 alone.
  int setup = 0;
  double init_yscale = 1, amp = 0.3, siner = 0, h = 0, fs = 0;
  double xx = 0, yy = 0;
  double hugstream = 0, hugstrack = 0;  // the hug track, then its playing loop
  double hug_dx = 0;                    // how far the leader's actor moved to hold the hug picture
  bool avery_seated = false;            // Avery stopped at his seat (set-up 1)
  double walk_dir = -1;                 // the walk-in's direction
  double stand_y = 0;                   // where the companion's actor stands (the leader's y)

  void on_create() override;
  void on_update() override;
  void on_end_update() override;
  void on_draw() override;
  void on_room_end() override;

  // The let-go prompt's opacity at frame t of holding on.
  static double prompt_alpha(double t);

 private:
  void blinks();
  void hug();
};

// A roof with Avery: the leader walks up, Avery joins him, and then only the
// arrow keys move the view. It has no end.
class obj_roof_cutscene : public obj_scene {
  QM_KIND(obj_roof_cutscene, obj_scene)
 public:
  eng::InstanceId shadow = eng::noone;
  bool first = true;  // the first frame of a state
  void on_create() override;
  void on_update() override;
};

// Melphis's game: it holds the controls and has no game in it.
class obj_melphis_minigame : public obj_scene {
  QM_KIND(obj_melphis_minigame, obj_scene)
 public:
  void on_create() override;
  void on_update() override;
};
