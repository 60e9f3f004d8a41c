/*
 * Draws and animates two field figures from a handful of counters. Creation gives both the shared
 * enemy variables first and then sets their own starting pose. Glowfang has no update step: its
 * draw paints the current pose and then moves the flap on, so the flap advances once per draw. The
 * eye keeps its clocks in its update and its draw just reads them, until the update removes it at
 * the end of its animation.
 */
#include "battle/creatures.h"

#include <cmath>

#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"

QM_REGISTER_KIND(obj_glowfang_enemy);
QM_REGISTER_KIND(obj_creepyeye);

// ---------------------------------------------------------------- Glowfang

void obj_glowfang_enemy::on_create() {
  scr_enemy_obj_init(*this, *this);
  hitframe = 0;
  movespeed = 1.5;
  headframe = 1;
  wingframe = 5;
  wingangle = 0;
  p = 0;
  sprite_index = field::sprite("spr_glowfang_head");
  image_speed = 0;
}

void obj_glowfang_enemy::on_draw() {
  const int wing = field::sprite("spr_glowfang_wing");
  eng::draw_sprite_ext(wing, wingframe, x - 8, y, 1, image_yscale, wingangle, eng::c_white, image_alpha);
  // The same wing picture mirrored, with the angle negated so that both sides rise together.
  eng::draw_sprite_ext(wing, wingframe, x + 8, y, -1, image_yscale, -wingangle, eng::c_white, image_alpha);
  eng::draw_sprite_ext(sprite_index, headframe, x, y, image_xscale, image_yscale, 0, eng::c_white, image_alpha);
  // The flap: each half eases by 5 % of what is left, the body squashing on the way up.
  if (p == 0) {
    wingangle = eng::approach(wingangle, 10, 0.05);
    if (image_yscale > 0.9) image_yscale = eng::approach(image_yscale, 0.9, 0.05);
    // Easing by a share of the remainder gets ever closer to 10 without landing on it, so a
    // tolerance decides the turn.
    if (eng::approx_eq(wingangle, 10)) p = 1;
  } else {
    wingangle = eng::approach(wingangle, -10, 0.05);
    if (image_yscale < 1) image_yscale = eng::approach(image_yscale, 1, 0.05);
    if (eng::approx_eq(wingangle, -10)) p = 0;
  }
}

// ---------------------------------------------------------------- the creepy eye

void obj_creepyeye::on_create() {
  scr_enemy_obj_init(*this, *this);
  gravity = 0;
  image_alpha = 0;
  image_speed = 0;
  image_xscale = image_yscale = 0.7;
  fadestep = 0.5;
  tick = 0;
  bobdir = -1;
  // A sprite chosen before creation is kept.
  if (sprite_index < 0) sprite_index = field::sprite("spr_creepyeye");
}

void obj_creepyeye::on_update() {
  // The hands bob a pixel every 51 frames: -1, 0, 1, 0, -1 ...
  if (++bobclock >= 51) {
    bobclock = 0;
    tick += bobdir;
    if (std::fabs(tick) >= 1) bobdir = -bobdir;
  }
  if (image_alpha < 1) {
    if (++fadeclock >= 30) {
      fadeclock = 0;
      // Two steps of 0.5, 30 updates apart, make it opaque at update 60. The animation starts
      // there, and until then the zero image_speed also keeps the ending test below from passing.
      image_alpha = std::min(1.0, image_alpha + fadestep);
      if (image_alpha >= 1) image_speed = 1;
    }
  }
  if (image_speed > 0 && image_index >= image_number() - 1) {
    // Pinned to the last picture so that the index cannot run past the end.
    image_index = image_number() - 1;
    eng::engine().destroy(*this);
  }
}

void obj_creepyeye::on_draw() {
  const int hand = field::sprite("spr_creepyeye_hand");
  eng::draw_sprite_ext(field::sprite("spr_creepyeye_body"), 1, x, y, 1, 1, 0, eng::c_white, 1);
  eng::draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, 0, eng::c_white, image_alpha);
  // Picture 1 lies at full size over the fading one, and the hands come last, on top.
  eng::draw_sprite_ext(sprite_index, 1, x, y, 1, 1, 0, eng::c_white, 1);
  eng::draw_sprite_ext(hand, 0, x + hand1x, y + hand1y + tick, 1, 1, 0, eng::c_white, 1);
  eng::draw_sprite_ext(hand, 1, x + hand2x, y + hand2y + tick, 1, 1, 0, eng::c_white, 1);
}
