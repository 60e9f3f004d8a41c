/*
 * Moves enemy bullets frame by frame and settles what a touch does. `type` picks the movement case
 * in the update, `phase` holds how far the bullet has got in it, and `t` is a countdown for some
 * types and a heading for another. Creation fills in defaults before the creator sets its own
 * values, so set-up that depends on the type waits for phase 0 in the first update. Clearing
 * `active` starts a fade that ends in removal, and the movement goes on meanwhile.
 */
#include "battle/obj_bulletregular.h"

#include <cmath>

#include "battle/effects.h"
#include "core/audio_functions.h"
#include "core/effects.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/actor.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "overworld/terrain.h"

QM_REGISTER_KIND(obj_bulletregular);
QM_REGISTER_KIND(obj_spikes);

namespace {

eng::Engine& E() { return eng::engine(); }

// More than `margin` px outside the view.
bool outside_view(const eng::Instance& b, double margin) {
  const eng::View& v = E().view;
  return b.x < v.x - margin || b.x > v.x + v.w + margin || b.y < v.y - margin || b.y > v.y + v.h + margin;
}

// Tests the box one pixel lower, so a bullet resting on a tile counts as landed without
// overlapping it.
bool ground_below(const eng::Instance& b) {
  return E().collision().place_meeting(b, b.x, b.y + 1, eng::kind_of<obj_tile>());
}

// The signed smallest angle from `from` to `to`, in degrees (-180 to 180).
double angle_difference(double to, double from) { return std::fmod(std::fmod(to - from, 360.0) + 540.0, 360.0) - 180.0; }

// Its type's picture; one the manifest lacks keeps the creator's.
void set_sprite(eng::Instance& b, const char* name) {
  if (const int s = field::sprite(name); s >= 0) b.sprite_index = s;
}

double random_pitch() { return E().random().choose(std::vector<double>{0.95, 1.0, 1.05}); }

}  // namespace

void obj_bulletregular::on_create() {
  active = 1;
  target = 4;
  damage = 6;
  phase = 0;
  t = 0;
  type = 0;
  // The point a type 0 bullet climbs to before it shoots: made at (100, 200), it heads for (105,
  // 170).
  xpoint = x + 5;
  ypoint = y - 30;
}

void obj_bulletregular::aim(double px, double py, double spd) { motion_set(eng::point_direction(x, y, px, py), spd); }

void obj_bulletregular::on_update() {
  if (active == 0) {
    image_alpha -= 0.1;
    // Ten steps of 0.1 from 1 can leave a tiny positive remainder, so the test is against epsilon
    // and not zero.
    if (image_alpha <= eng::epsilon) {
      E().destroy(*this);
      return;
    }
  }
  const auto* leader = E().first<obj_mainchar>();
  // The leader's point that aims are taken from: its x, and for y the top of
  // what bullets touch (its box less the 10 px inset), so a shot aimed at
  // "the leader's y + 10" meets a standing leader rather than passing over
  // its head (the leader's origin is 18 px higher, at the top of its figure).
  const double lx = leader ? leader->x : x;
  // With no leader the bullet's own position stands in, which sends a type 0 shot straight down.
  const double ly = leader ? E().collision().bbox(*leader).top + 10 : y;
  switch (static_cast<int>(type)) {
    case 0:
      if (phase == 0) {
        if (y > ypoint && !eng::approx_eq(y, ypoint)) {
          aim(xpoint, ypoint, 1);
        } else {
          aim(lx, ly + 10, 2.5);
          image_angle = direction() - 90;
          phase = 1;
        }
      }
      if (outside_view(*this, 60)) E().destroy(*this);
      break;
    case 1:
      if (phase == 0) {
        // The leader's x is read once; the height aimed at is the bullet's own `ypoint`.
        xpoint = lx;
        aim(xpoint, ypoint, 2.5);
        phase = 1;
      }
      if (outside_view(*this, 0)) E().destroy(*this);
      break;
    case 2:
    case 3: {
      if (phase == 0) {
        const bool approaching = type == 2 ? y > ypoint && !eng::approx_eq(y, ypoint)
                                           : x > xpoint && !eng::approx_eq(x, xpoint);
        if (approaching) aim(xpoint, ypoint, 2);
        else phase = 1;
      }
      if (phase == 1) {
        // The frame of arrival already counts: with t = 20 the bullet drifts for 20 updates and
        // turns on the 21st.
        if (t > 0) {
          t -= 1;  // drifts on along its approach
        } else {
          aim(lx, ly, 2.5);
          image_angle = direction() - 90;
          phase = 2;
        }
      }
      if (outside_view(*this, 100)) E().destroy(*this);
      break;
    }
    case 4:
      // Snaps when within one step, otherwise the ball would jitter around `xpoint`.
      if (std::fabs(xpoint - x) <= 1.5) x = xpoint;
      else x += eng::sign(xpoint - x) * 1.5;
      y += 5;
      image_angle += 2 * (image_xscale < 0 ? -1 : 1);
      if (ground_below(*this)) {
        const double s = snd_play(77);
        snd_pitch(s, random_pitch());
        const int particle = field::sprite("spr_web_particle");
        for (int k = 0; k < 8; ++k) {
          auto* star = E().create<obj_damage_stars>(x, y);
          const double heading = E().random().random_range(30, 150);
          star->sprite_index = particle;
          star->set_direction(heading);
          star->image_angle = heading;
          star->gravity = 0.2;
        }
        E().destroy(*this);
      }
      break;
    case 5:
      if (phase == 0) {
        set_sprite(*this, "spr_kofcy_bomb");
        image_speed = 0.1;
        phase = 1;
      }
      y += 3;
      // With t = 30 and no ground in the way, the bomb bursts on its 31st update, 93 px down. A
      // `t` left at 0 bursts it on the first.
      if (ground_below(*this) || t <= 0) burst();
      else t -= 1;
      break;
    case 6:
      image_angle = direction();
      set_speed(4);
      // Fire is measured against the room and not the view, so it lives on off screen.
      if (y > E().room_height + 10 || y < -10 || x < 0 || x > E().room_width) E().destroy(*this);
      break;
    case 7:
      if (phase == 0) {
        set_sprite(*this, "spr_bush_bullet");
        xpoint = x;
        ypoint = y - 30;
        t = 90;
        phase = 1;
      }
      if (phase == 1) {
        if (y > ypoint && !eng::approx_eq(y, ypoint)) y -= 1;
        else phase = 2;
      }
      if (phase == 2) {
        // From here `t` is the heading in degrees. It closes 8% of the shortest turn per frame: at
        // 90 with the leader at 0, the difference is -90 and `t` becomes 82.8.
        t += angle_difference(eng::point_direction(x, y, lx, ly + 12), t) * 0.08;
        x += eng::lengthdir_x(1, t);
        y += eng::lengthdir_y(1, t);
        image_angle = std::ceil(t);
      }
      break;
    default:
      break;
  }
}

void obj_bulletregular::burst() {
  const int fire = field::sprite("spr_fire_bullet");
  for (int k = 0; k < 6; ++k) {
    // The fires keep the target 4 and damage 6 of on_create; the bomb's own values are not passed
    // on.
    auto* f = E().create<obj_bulletregular>(x, y);
    f->type = 6;
    f->phase = 1;
    f->sprite_index = fire;
    f->image_speed = 0.2;
    f->motion_set(60.0 * k, 4);
    f->image_angle = 60.0 * k;
  }
  // Silences an earlier burst first, so that several bombs don't pile up their sounds.
  for (double s : {27, 28, 29}) snd_stop(s);
  const double s = snd_play(E().random().choose(std::vector<double>{27, 28, 29}));
  snd_pitch(s, random_pitch());
  scr_animation(x, y, 295, 0.4);
  E().destroy(*this);
}

// Replaces the base event without calling it, so target 4 does not select the field rule here.
void obj_bulletregular::on_user_event(int n) {
  if (n != 0) return;
  if (active == 1) {
    scr_damage(*this);
    if (auto* ov = E().first<obj_ovcontroller>()) ov->charcon = 1;
  }
  if (type != 5) E().destroy(*this);
}

// ---------------------------------------------------------------- spikes

void obj_spikes::on_create() {
  // Keeps a picture that is already set.
  if (sprite_index < 0) sprite_index = field::sprite("spr_spikes");
  image_speed = 0;
  active = 1;
  target = 4;
  damage = field::from_room("room_forest1") ? 5 : 3;
}

// Undoes a cleared `active`, which for the base event would mean no more damage.
void obj_spikes::on_update() { active = 1; }
