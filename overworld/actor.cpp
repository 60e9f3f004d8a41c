/*
 * Moves actors through solid tiles in whole pixels and answers the ground and camera questions
 * they ask. An actor's update decides whether it stands, adds gravity if not, then steps sideways
 * and last up or down. The step functions share a Mover: they read its speed and grounded state,
 * and set a speed to 0 when solid matter stops it.
 */
#include "overworld/actor.h"

#include <algorithm>
#include <cmath>

#include "core/global.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/stand_ins.h"

QM_REGISTER_KIND(obj_tile);
QM_REGISTER_KIND(obj_scenery);
QM_REGISTER_KIND(obj_slope);
QM_REGISTER_KIND(obj_npc_parent);
QM_REGISTER_KIND(obj_marker);

bool solid_at(const eng::Instance& self, double a, double b) {
  return eng::engine().collision().place_meeting(self, a, b, eng::kind_of<obj_tile>());
}

// Fractions are not carried to the next frame: a speed of 0.4 never moves, and 1.5 moves 2 pixels
// each frame.
int step_count(double v) { return static_cast<int>(eng::round_half_away(std::fabs(v))); }

// With slope_max 2 it tries lifts of 0, 1 and 2; a result of 3 means none fits and the way is a
// wall.
double up_slope(const eng::Instance& self, const Mover& m) {
  const double s = eng::sign_tol(m.velX);
  double r = 0;
  while (r <= m.slope_max && solid_at(self, self.x + s, self.y - r)) r += 1;
  return r;
}

// Expects the place ahead at the present height to be free. With slope_max 2 it looks for ground
// up to 3 pixels below; a result of 3 means a ledge, not a slope.
double down_slope(const eng::Instance& self, const Mover& m) {
  const double s = eng::sign_tol(m.velX);
  double d = 0;
  while (d <= m.slope_max && !solid_at(self, self.x + s, self.y + d + 1)) d += 1;
  return d;
}

void move_horizontal(eng::Instance& self, Mover& m) {
  const double s = eng::sign_tol(m.velX);
  const int n = step_count(m.velX);
  for (int k = 0; k < n && s != 0; ++k) {
    if (m.grounded != 0) {
      if (solid_at(self, self.x + s, self.y)) {
        const double r = up_slope(self, m);
        if (r > m.slope_max) {
          m.velX = 0;
          return;
        }
        self.x += s;
        self.y -= r;
      } else if (!solid_at(self, self.x + s, self.y + 1)) {
        const double d = down_slope(self, m);
        self.x += s;
        // Past a ledge the height stays as it is, and falling is left to the vertical step.
        if (d <= m.slope_max) self.y += d;
      } else {
        self.x += s;
      }
    } else {
      if (solid_at(self, self.x + s, self.y)) {
        m.velX = 0;
        return;
      }
      self.x += s;
    }
  }
}

void move_vertical(eng::Instance& self, Mover& m) {
  const double s = eng::sign_tol(m.velY);
  const int n = step_count(m.velY);
  if (s == 0 || n == 0) return;
  // The same stop as one pixel at a time, in strides of half the mask's
  // height: the masks at the two ends of a stride cover every place between,
  // so a free end means a free stride, and a long move costs a few queries.
  eng::Shape shape;
  int stride = 1;
  // The stride needs a box: a polygon may be narrower between its ends, so it keeps single pixels.
  // A box 38 tall gives 19, so a free fall of 16 takes one query.
  if (eng::engine().collision().shape_of(self, shape) && !shape.is_polygon)
    stride = std::max(1, static_cast<int>((shape.box.bottom - shape.box.top) / 2));
  int k = 0;
  while (k < n) {
    const int ahead = std::min(stride, n - k);
    if (ahead > 1 && !solid_at(self, self.x, self.y + s * ahead)) {
      self.y += s * ahead;
      k += ahead;
      continue;
    }
    // Reached when the stride is blocked or only one pixel long. With a floor 5 pixels below, five
    // single steps pass and the sixth stops the fall, flush with the floor.
    if (solid_at(self, self.x, self.y + s)) {
      m.velY = 0;
      return;
    }
    self.y += s;
    ++k;
  }
}

double fall_speed(double velY, double grav) {
  if (velY >= fall_speed_max) return velY;  // a push faster than the fall is kept
  // 15.9 plus 0.2 gives 16. A negative speed, a rise, loses height gain by the same sum.
  return std::min(velY + grav, fall_speed_max);
}

void obj_npc_parent::on_update() {
  if (global.interact == 0) freeze = 0;
  if (scr_outside_camera(*this, 100) == 1) freeze = 1;
  // Movement stops only when global.interact is 2 or more and the actor is frozen. Once set,
  // freeze lasts until global.interact returns to 0, even if the actor comes back into view.
  if (!(global.interact < 2 || freeze == 0)) return;
  // The speed test lets a jump leave the ground: on its first frame the floor is still one pixel
  // below.
  grounded = solid_at(*this, x, y + 1) && eng::approx_zero(velY) ? 1 : 0;
  if (grounded == 0) velY = fall_speed(velY, grav);
  move_horizontal(*this, *this);
  move_vertical(*this, *this);
}

void obj_npc_parent::on_user_event(int n) {
  if (n != 0 || type != 1) return;
  scr_damage_enemy(*this);
  // The first chaser stands for all: if its alertcon is not 0, no chaser is changed.
  if (obj_chaseenemy* first = eng::engine().first<obj_chaseenemy>(); first && first->alertcon == 0)
    eng::engine().with<obj_chaseenemy>([](obj_chaseenemy& c) { c.alertcon = 1; });
}

bool scr_enemy_tiles(const eng::Instance& self) {
  auto& e = eng::engine();
  // From the middle of its picture, 40 px ahead in its facing (an enemy faces by dir).
  const auto* me = dynamic_cast<const obj_enemy_parent*>(&self);
  const double facing = me ? (me->dir < 0 ? -1 : 1) : (self.image_xscale < 0 ? -1 : 1);
  const double w = std::fabs(field::sprite_width(self));
  const eng::SpriteInfo* info = e.sprites().get(self.sprite_index);
  const double xo = (info ? info->xorigin : 0) * std::fabs(self.image_xscale);
  // For a picture 40 wide with its origin at the left edge and x at 100, facing right probes 120
  // to 160 and facing left 80 to 40, hence the sorting below.
  const double x1 = self.x + (w / 2 - xo) * facing;
  const double x2 = x1 + 40 * facing;
  const double top = e.collision().bbox(self).bottom;
  const double l = std::min(x1, x2), r = std::max(x1, x2);
  // The strip starts at the mask's bottom edge and reaches 20 pixels down, so it finds floor below
  // the feet.
  const bool ground = e.collision().collision_rectangle(l, top, r, top + 20, eng::kind_of<obj_tile>()) != nullptr;
  const bool enemy =
      e.collision().collision_rectangle(l, top, r, top + 20, eng::kind_of<obj_enemy_parent>(), &self) != nullptr;
  return ground && !enemy;
}

double scr_outside_camera(const eng::Instance& self, double margin) {
  const eng::View& v = eng::engine().view;
  const double w = field::sprite_width(self), h = field::sprite_height(self);
  // Takes the picture as reaching right and down from (x, y). With the view at 0, 320 wide and
  // margin 100, x must pass 420 or the right edge fall below -100.
  if (self.x > v.x + v.w + margin || self.x + w < v.x - margin || self.y > v.y + v.h + margin ||
      self.y + h < v.y - margin)
    return 1;
  return 0;
}

bool scr_offscreen(double px, double py, double margin) {
  const eng::View& v = eng::engine().view;
  return px > v.x + v.w + margin || px < v.x - margin || py > v.y + v.h + margin || py < v.y - margin;
}
