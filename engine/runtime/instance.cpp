/*
 * Converts between the two views of an instance's motion, the hspeed/vspeed pair and speed with
 * direction, and keeps the instance's list of collision kinds. Only the pair is stored, so each
 * setter reads the other half of the view first and then rewrites both components.
 */
#include "engine/runtime/instance.h"

#include <algorithm>
#include <cmath>

#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"

namespace eng {

double Instance::speed() const { return std::hypot(hspeed, vspeed); }

double Instance::direction() const {
  // A still instance has no direction left to recover: after set_speed(0), a later set_speed(5)
  // moves it to the right.
  if (hspeed == 0 && vspeed == 0) return 0;
  return point_direction(0, 0, hspeed, vspeed);
}

void Instance::set_speed(double s) { motion_set(direction(), s); }

void Instance::set_direction(double d) { motion_set(d, speed()); }

void Instance::motion_set(double dir, double spd) {
  hspeed = lengthdir_x(spd, dir);
  vspeed = lengthdir_y(spd, dir);
  // Cosine and sine leave tiny remainders: speed 4 at direction 90 gives an hspeed near 2e-16,
  // which would otherwise fail exact tests against 0.
  if (approx_zero(hspeed)) hspeed = 0;
  if (approx_zero(vspeed)) vspeed = 0;
}

void Instance::motion_add(double dir, double spd) {
  hspeed += lengthdir_x(spd, dir);
  vspeed += lengthdir_y(spd, dir);
}

int Instance::image_number() const {
  if (!Engine::has_current()) return 1;
  const SpriteInfo* info = Engine::current().sprites().get(sprite_index);
  return info ? std::max(1, info->frames) : 1;
}

void Instance::collide_with(KindId k) {
  if (k != no_kind && std::find(collision_kinds_.begin(), collision_kinds_.end(), k) == collision_kinds_.end()) {
    collision_kinds_.push_back(k);
    note_change(change_collides);
  }
}

// note_change calls this only while nothing is pending, so one batch of changes queues the
// instance once.
void Instance::queue_change() { engine_->changed_.push_back(this); }

void Instance::on_draw() { draw_self(*this); }

}  // namespace eng
