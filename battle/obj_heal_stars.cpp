/*
 * Spawns two stars on each of three successive draws, at t 1, 1.5 and 2, then moves, fades and
 * draws them until t reaches 30. All the work happens in on_draw, so target must be set before the
 * first draw; a missing member ends the effect.
 */
#include "battle/obj_heal_stars.h"

#include <cmath>

#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"
#include "overworld/field.h"

QM_REGISTER_KIND(obj_heal_stars);

namespace {

eng::Engine& E() { return eng::engine(); }

// Friction takes 0.2 off the speed along its direction.
void rub(double& hs, double& vs) {
  const double speed = std::hypot(hs, vs);
  // A speed of 2 is scaled by 0.9 to 1.8; at 0.2 or less it becomes 0, which also avoids a
  // division by zero.
  const double k = speed <= 0.2 ? 0 : (speed - 0.2) / speed;
  hs *= k;
  vs *= k;
}

}  // namespace

// Everything advances here, once per drawn frame.
void obj_heal_stars::on_draw() {
  eng::Instance* member = E().find(target);
  if (!member) {
    stars.clear();
    E().destroy(*this);
    return;
  }
  t += 0.5;
  if (t == 1) {
    x = member->x;
    y = member->y;
    image_xscale = member->image_xscale;
    image_yscale = member->image_yscale;
    // A mirrored member has a negative scale, hence the absolute value.
    tw = std::fabs(eng::sprite_get_width(member->sprite_index) * member->image_xscale);
    th = std::fabs(eng::sprite_get_height(member->sprite_index) * member->image_yscale);
  }
  if (t == 1 || t == 1.5 || t == 2) {
    auto& r = E().random();
    for (int k = 0; k < 2; ++k) {
      const double sx = x - r.random(tw / 2) + r.random(tw), sy = y + r.random(th / 2);
      // Alpha starts at 2 but is capped at 1 when drawn, so of the 40 fading frames about the
      // first 20 still look solid.
      stars.push_back({sx, sy, r.random(1), -r.random_range(1.5, 2.5), r.random(360), 2, 0});
    }
  }
  const int sprite = field::sprite("spr_heal_star");
  const int frames = std::max(1, eng::sprite_get_number(sprite));
  const int green = eng::make_colour_rgb(34, 177, 76);
  for (Star& s : stars) {
    s.x += s.hspeed;
    s.y += s.vspeed;
    rub(s.hspeed, s.vspeed);
    s.frame += 0.05;
    if (t >= 3 && t <= 30) {
      s.angle -= 2;
      s.alpha -= 0.05;
    }
  }
  std::erase_if(stars, [&](const Star& s) { return s.alpha <= 0.00001 || s.frame >= std::min(3, frames); });
  for (const Star& s : stars)
    eng::draw_sprite_ext(sprite, std::floor(s.frame), s.x, s.y, 1, 1, s.angle, green, std::min(1.0, s.alpha));
  if (t >= 30) E().destroy(*this);
}
