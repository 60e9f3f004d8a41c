/*
 * Plays the short visual effects of battle, each an instance that runs on its own counters once
 * created. The spark, the stars, the reward label and the spared and run-away exits destroy
 * themselves when their counter runs out, while the killed exit has no such end. The label and the
 * spared exit advance their timing while drawing, so their length is counted in draws. The killed
 * exit moves its body in the update but grows and fades its ring in the draw.
 */
#include "battle/effects.h"

#include <cmath>

#include "battle/obj_dmgwriter.h"
#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"

QM_REGISTER_KIND(obj_battackeffect);
QM_REGISTER_KIND(obj_damage_stars);
QM_REGISTER_KIND(obj_healwriter);
QM_REGISTER_KIND(obj_spareanim);
QM_REGISTER_KIND(obj_deathanim);
QM_REGISTER_KIND(obj_runanim);

namespace {

eng::Engine& E() { return eng::engine(); }
int rgb(int r, int g, int b) { return eng::make_colour_rgb(r, g, b); }

}  // namespace

// ---------------------------------------------------------------- spark and stars

obj_battackeffect::obj_battackeffect() {
  sprite_index = field::sprite("spr_battackeffect");
  image_speed = 0.3;
  depth = -100;
}

// Gone in the frame whose animation step would reach frame 3.
void obj_battackeffect::on_end_update() {
  // Ten steps of 0.3 make 3, but the sum can fall a hair short in floating point; the tolerant
  // comparison keeps it from lasting one frame more.
  if (eng::approx_ge(image_index + image_speed, 3)) E().destroy(*this);
}

obj_damage_stars::obj_damage_stars() {
  sprite_index = field::sprite("spr_damage_stars");
  image_alpha = 1.6;
  image_speed = 0.15;
  depth = -100;
  // Constructing one needs no running engine; it then simply has no motion.
  if (eng::Engine::has_current()) motion_set(E().random().random(360), 2);
}

void obj_damage_stars::on_update() {
  image_alpha -= 0.1;
  // From 1.6 in steps of 0.1 the sixteenth update ends at about zero, and the small margin absorbs
  // the rounding left over.
  if (image_alpha <= 0.00001) E().destroy(*this);
}

// ---------------------------------------------------------------- reward label

obj_healwriter::obj_healwriter() {
  // Rises at 1.5 and loses 0.2 per frame, so it comes to rest after about eight frames.
  vspeed = -1.5;
  friction = 0.2;
  image_alpha = 1.75;
  depth = -200;
}

void obj_healwriter::on_draw() {
  const double alpha = eng::draw_get_alpha();
  const int colour = eng::draw_get_colour(), font = eng::draw_get_font();
  // Alpha starts at 1.75, so the label stays fully opaque for its first eight draws and fades over
  // the next ten.
  eng::draw_set_alpha(std::min(1.0, image_alpha));
  eng::draw_set_colour(eng::c_white);
  if (type == 9) {
    eng::draw_set_font(static_cast<int>(global.damagefont));
    eng::draw_text(x, y, std::to_string(static_cast<long long>(gild)) + "G");
  } else {
    scr_lang_draw_set_font("main");
    draw_text_outline(x, y, item + " x1", rgb(163, 73, 164));
  }
  // The draw state is shared with whatever is drawn next, so the three saved values go back before
  // the label can be destroyed.
  eng::draw_set_alpha(alpha);
  eng::draw_set_colour(colour);
  eng::draw_set_font(font);
  image_alpha -= 0.1;
  if (image_alpha < 0) E().destroy(*this);
}

// ---------------------------------------------------------------- spared

void obj_spareanim::on_create() {
  auto* p = E().create<obj_dmgwriter>(x, y);
  p->type = 7;
  // Stopping first restarts the sound when several enemies are spared close together, instead of
  // layering it.
  snd_stop(70);
  snd_play(70);
}

void obj_spareanim::on_draw() {
  const int colour = global.specialbattle > 0 ? rgb(163, 73, 164) : rgb(0, 255, 255);
  const int pale = eng::merge_colour(colour, eng::c_white, 0.5);
  const double w = std::fabs(field::sprite_width(*this)), h = std::fabs(field::sprite_height(*this));
  const double xo = eng::sprite_get_xoffset(sprite_index) * image_xscale;
  const double yo = eng::sprite_get_yoffset(sprite_index) * image_yscale;
  const double face = image_xscale < 0 ? -1 : 1;
  if (frame_no <= 9) eng::draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, eng::c_white, 1);
  // At draw 10, t is 5 and tone becomes 0.5, so the pale overlay has alpha 1 - 0.1 = 0.9; at draw
  // 11 it is 0.8, its last showing.
  if (frame_no >= 10 && frame_no <= 19) tone += 0.5;
  if (frame_no <= 11)
    eng::draw_sprite_flat(sprite_index, 0, x, y, image_xscale, image_yscale, 0, pale, std::min(1.0, t / 5) - tone / 5);
  if (frame_no >= 2 && frame_no <= 6)
    for (int k = 0; k < 2; ++k) {
      // Two stars on each of draws 2 to 6 make ten, scattered over the sprite's size. The braces
      // fill Star in its declared order and evaluate left to right, so reordering its fields would
      // mix up the values.
      auto& r = E().random();
      stars.push_back({x - xo + r.random(w), y - yo + r.random(h), r.random(1), -r.random_range(1.5, 2.5),
                       r.random(360), 1, static_cast<double>(r.irandom(1))});
    }
  const int star = field::sprite("spr_hit_stars");
  for (auto it = stars.begin(); it != stars.end();) {
    Star& s = *it;
    s.x += s.hs;
    s.y += s.vs;
    // Drag of 0.1 stops at zero rather than reversing the star: a speed of -2 is used up after
    // about twenty draws.
    s.hs = eng::sign(s.hs) * std::max(0.0, std::fabs(s.hs) - 0.1);
    s.vs = eng::sign(s.vs) * std::max(0.0, std::fabs(s.vs) - 0.1);
    s.frame += 0.125;
    if (frame_no >= 10 && frame_no <= 60) {
      s.angle -= 5;
      s.alpha -= 0.1;
    }
    eng::draw_sprite_ext(star, s.frame, s.x, s.y, 1, 1, s.angle, colour, s.alpha);
    // Erasing hands back the next element; s must not be used after this.
    it = s.alpha <= 0 ? stars.erase(it) : it + 1;
  }
  if (frame_no >= 12 && frame_no <= 52) {
    a += 1;
    // The near silhouette slides 4 pixels per draw and the far one 8, both away from the facing
    // side. Their alphas reach zero at a = 17.5 and a = 12.
    eng::draw_sprite_flat(sprite_index, 0, x - face * 4 * a, y, image_xscale, image_yscale, 0, pale, 0.7 - a / 25);
    eng::draw_sprite_flat(sprite_index, 0, x - face * 8 * a, y, image_xscale, image_yscale, 0, pale, 0.4 - a / 30);
  }
  if (frame_no >= 18) tone2 += 0.5;
  t += 0.5;
  frame_no += 1;
  // Tone2 grows by 0.5 from draw 18 on and needs sixty steps to reach 30, which it does at draw
  // 77, counting from 0.
  if (tone2 >= 30) E().destroy(*this);
}

// ---------------------------------------------------------------- killed

void obj_deathanim::on_create() {
  // Remembers where the enemy fell, so the ring stays there while the body moves away.
  x0 = x;
  y0 = y;
  grounded = 0;
}

void obj_deathanim::on_update() {
  // The body freezes while interact is set; the ring keeps changing, since it is driven by the
  // draw.
  if (global.interact != 0) return;
  // Touching the floor is not enough: the body counts as airborne until its vertical speed is zero
  // too.
  grounded = solid_at(*this, x, y + 1) && eng::approx_zero(velY) ? 1 : 0;
  const double face = image_xscale < 0 ? -1 : 1;
  if (grounded == 0) {
    velX = -0.75 * face;
    if (first == 1)
      velY -= 0.75;
    else
      velY += 0.2;
    image_index = 0;
  } else {
    if (eng::sprite_get_number(sprite_index) >= 2) image_index = 1;
    velX *= 0.91;
  }
  first = 0;
  move_horizontal(*this, *this);
  move_vertical(*this, *this);
}

void obj_deathanim::on_draw() {
  const double h = std::fabs(field::sprite_height(*this));
  eng::draw_sprite_ext(field::sprite("spr_circle_particle"), 1, x0, y0 + h / 2.5, ring_scale, ring_scale, 0,
                       rgb(156, 0, 53), ring_alpha);
  if (ring_scale < 3) ring_scale = std::min(3.0, ring_scale + 0.1);
  // Alpha is used up after about 20 draws and full size takes 25, so the ring vanishes before it
  // stops growing.
  ring_alpha = std::max(0.0, ring_alpha - 0.05);
  eng::draw_self(*this);
}

// ---------------------------------------------------------------- run away

void obj_runanim::on_create() {
  snd_stop(54);
  snd_play(54);
}

void obj_runanim::on_update() {
  frames += 1;
  // Counting starts at frame 31, so t reaches 30 and ends the effect at frame 60.
  if (frames > 30) t += 1;
  if (t >= 30) E().destroy(*this);
}

void obj_runanim::on_draw() {
  const double face = image_xscale < 0 ? -1 : 1;
  if (frames < 30) {
    eng::draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, eng::c_white, 1);
    if ((frames >= 1 && frames <= 5) || (frames >= 9 && frames <= 13))
      eng::draw_sprite(field::sprite("spr_defeatsweat"), 0, x - 6, y - 6);
    return;
  }
  // 81 copies 4 pixels apart form a streak 320 pixels long behind the figure. The far end is the
  // stronger one, 0.6 against 0.4 at first, and fades out last, near t = 9.6 against 6.4.
  for (int i = 0; i <= 80; ++i)
    eng::draw_sprite_ext(sprite_index, 0, x - face * 4 * i, y, image_xscale, image_yscale, 0, eng::c_white,
                         0.4 - t / 16 + i / 400.0);
}
