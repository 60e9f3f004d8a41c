#pragma once
// Kofcy's arrival in the hills: the party looks up, the picture pans into
// the sky and back, his craft comes down, he steps out and talks, boards,
// and the boss battle is fought in place. Afterwards the party regroups;
// with Avery there the light-power story follows, and Avery, angry at
// Melphis for keeping it from them, stomps over to him.
#include "story/scene.h"

class obj_kofcy_firstmeeting : public obj_scene {
  QM_KIND(obj_kofcy_firstmeeting, obj_scene)
 public:
  eng::InstanceId j = eng::noone;  // the prop that drops from the leader's actor
  double cam_y = 0;                // the sky pan's shift, downward
  double y_y = 0;                  // the craft's height above the panned picture
  double val = 0;                  // the pan's easing
  double walking = 0;              // 1 once Avery set off toward Melphis
  double ground_wait = 0;          // frames waited for a follower to land

  obj_kofcy_firstmeeting();
  void on_create() override;
  void on_update() override;
  void on_draw() override;
  std::string watch_state() const override;

 private:
  bool actors_on_followers();
  void battle();
  void finish();
};

// The drone's pitch as the craft comes down to y 170: (170 - y) / 100, never
// below a small positive pitch (the sound system refuses 0).
double kofcy_drone_pitch(double y);

// Where the sky pan puts the captured room and the craft: drawn from the
// view's top, so a room whose view does not stand at y 0 pans the same.
struct SkyPanPlace {
  double capture_x, capture_y, craft_x, craft_y;
};
SkyPanPlace sky_pan_place(const eng::View& view, double cam_y, double y_y);
