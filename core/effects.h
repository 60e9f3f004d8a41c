#pragma once
// Short-lived effect objects and their spawners.
#include "engine/runtime/engine.h"
#include "overworld/actor.h"

// A still copy of a sprite that fades by `amt` a frame and then goes.
class obj_afterimage : public eng::Instance {
  QM_KIND(obj_afterimage, eng::Instance)
 public:
  obj_afterimage() { image_speed = 0; }
  double amt = 0.04;
  void on_update() override;
};

// Plays its sprite once and goes at the animation's end.
class obj_animation : public eng::Instance {
  QM_KIND(obj_animation, eng::Instance)
 public:
  obj_animation() { image_speed = 0.1; }
  void on_animation_end() override;
};

// The drop-shadow pass keeps a list of the objects it shades.
class ShadowPass {
 public:
  virtual ~ShadowPass() = default;
  virtual void shadow_add(eng::InstanceId id) = 0;
};

// A marker actor at (x, y) showing `sprite`, its animation stopped; the
// caller sets its frame, scale, facing, depth, speed and gravity.
obj_marker* scr_marker(double x, double y, int sprite);
// A copy of `caller` (sprite, frame, scales, angle) tinted, drawn just behind it.
obj_afterimage* scr_afterimage(const eng::Instance& caller, double fade_step, int tint);
void scr_animation(double x, double y, int sprite, double speed);
// Hands the object to the shadow pass, when one exists.
void scr_shadowadd(eng::InstanceId id);
