/*
 * Spawns short-lived visual objects and lets them remove themselves, one kind when it has faded
 * out and the other when its animation ends. Shadow casters are handed to whichever pass is
 * registered under a fixed name, so this code does not depend on that class.
 */
#include "core/effects.h"

QM_REGISTER_KIND(obj_afterimage);
QM_REGISTER_KIND(obj_animation);

void obj_afterimage::on_update() {
  image_alpha -= amt;
  // The test is strict, so an alpha of exactly 0 lasts one more frame: from 0.1 in steps of 0.04
  // it goes 0.06, 0.02, -0.02 and is destroyed. A step of 0 would keep the object alive.
  if (image_alpha < 0) eng::engine().destroy(*this);
}

void obj_animation::on_animation_end() { eng::engine().destroy(*this); }

obj_marker* scr_marker(double x, double y, int sprite) {
  auto* m = eng::engine().create<obj_marker>(x, y);
  m->sprite_index = sprite;
  m->image_speed = 0;
  return m;
}

obj_afterimage* scr_afterimage(const eng::Instance& caller, double fade_step, int tint) {
  auto* a = eng::engine().create<obj_afterimage>(caller.x, caller.y);
  a->sprite_index = caller.sprite_index;
  a->image_index = caller.image_index;
  a->image_xscale = caller.image_xscale;
  a->image_yscale = caller.image_yscale;
  a->image_angle = caller.image_angle;
  a->image_blend = tint;
  // The copy must hold the caller's frame of this moment. The caller's opacity is not copied, so
  // the fade starts from the new object's own.
  a->image_speed = 0;
  a->depth = caller.depth + 1;
  a->amt = fade_step;
  return a;
}

void scr_animation(double x, double y, int sprite, double speed) {
  auto* a = eng::engine().create<obj_animation>(x, y);
  a->sprite_index = sprite;
  a->image_speed = speed;
}

void scr_shadowadd(eng::InstanceId id) {
  const eng::KindId pass = eng::KindRegistry::get().find("obj_shadowmaker");
  // An object offered while no pass exists is dropped, not queued, so the pass has to be created
  // first.
  if (pass == eng::no_kind) return;
  if (auto* s = dynamic_cast<ShadowPass*>(eng::engine().first(pass))) s->shadow_add(id);
}
