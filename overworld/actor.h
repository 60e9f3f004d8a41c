#pragma once
// Side-view physics: solid matter, the one-pixel movement steps with slopes,
// and the actor base that walking and falling figures derive from.
#include "engine/runtime/instance.h"

// Solid matter: everything that stops a mover is an obj_tile or derives from it.
class obj_tile : public eng::Instance {
  QM_KIND(obj_tile, eng::Instance)
};
// A picture in a room (a doorway's door, ...): drawn at its depth, never touched.
class obj_scenery : public eng::Instance {
  QM_KIND(obj_scenery, eng::Instance)
 public:
  obj_scenery() { image_speed = 0; }
};
// A ramp: its sprite's polygon is its shape.
class obj_slope : public obj_tile {
  QM_KIND(obj_slope, obj_tile)
};

// The movement state that the step functions read and write. The leader,
// the followers and every actor carry one.
struct Mover {
  double velX = 0, velY = 0;
  double grounded = 0;
  double slope_max = 2;
};

// Whether the instance's mask, with its origin at (a, b), overlaps solid matter.
bool solid_at(const eng::Instance& self, double a, double b);
// The lift (0..slope_max + 1) that frees the next pixel ahead.
double up_slope(const eng::Instance& self, const Mover& m);
// The drop (0..slope_max + 1) to the ground under the next pixel ahead.
double down_slope(const eng::Instance& self, const Mover& m);
// One frame of horizontal steps (with slopes while m.grounded) and of vertical steps.
void move_horizontal(eng::Instance& self, Mover& m);
void move_vertical(eng::Instance& self, Mover& m);
// The terminal speed of a fall, in pixels a frame.
constexpr double fall_speed_max = 16;
// The fall speed after a frame of gravity, capped at the terminal speed.
double fall_speed(double velY, double grav);
// Pixels moved along an axis this frame: |v| to the nearest whole number, halves up.
int step_count(double v);

// The actor base.
class obj_npc_parent : public eng::Instance, public Mover {
  QM_KIND(obj_npc_parent, eng::Instance)
 public:
  double myself = 0;
  double grav = 0.2;
  double freeze = 0;
  double type = 0;  // 1 an enemy
  double jumped_on_enemy = 0;

  void on_update() override;        // the movement step
  void on_user_event(int n) override;  // 0: the hit hook
};

// A bare actor with a still sprite, played in place of a hidden character.
class obj_marker : public obj_npc_parent {
  QM_KIND(obj_marker, obj_npc_parent)
};

// Ground ahead of a walking actor, and no enemy in the way.
bool scr_enemy_tiles(const eng::Instance& self);
// 1 when the actor's sprite lies more than `margin` outside the view.
double scr_outside_camera(const eng::Instance& self, double margin);
bool scr_offscreen(double px, double py, double margin);
