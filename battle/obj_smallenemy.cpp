// The field critter: walks back and forth, bumps the leader away, can be
// struck outside any battle (enemy slot 0), flees or falls by the hit rule
// and pays its rewards itself.
#include <cmath>

#include "battle/battle.h"
#include "battle/obj_enemy_parent.h"
#include "core/audio_functions.h"
#include "core/global.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/actor.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"

namespace {

eng::Engine& E() { return eng::engine(); }

// Clears every slot, not just the critter's slot 0, so no instance id or occupied mark from this
// room is carried into the next one.
void empty_slots() {
  global.einstance_type.fill(eng::no_kind);
  global.enemy_type.fill(0);
  global.einstance.fill(eng::noone);
  global.enemy.fill(0);
}

}  // namespace

obj_smallenemy::obj_smallenemy() {
  idlesprite = walksprite = -1;
  hurtsprite = 190;
  deadsprite = 189;
  collide_with<obj_mainchar>();
}

// Fills slot 0 by hand with 30 HP, no defence and 3 XP, since the critter is fought without a
// battle being set up. One picture serves for walking, dodging, hitting and being spared; the hurt
// and dead sprites keep the constructor's values.
void obj_smallenemy::on_create() {
  if (sprite_index < 0) sprite_index = field::sprite("spr_critter_walk");
  idlesprite = walksprite = sparedsprite = dodgesprite = hitsprite = sprite_index;
  for (size_t f = 50; f <= 53; ++f) global.flag[f] = 0;
  global.flag[63] = 0;
  global.enemygild[3] = global.enemyxp[3] = 0;
  myself = 0;
  global.enemymaxhp[0] = 30;
  global.enemydef[0] = 0;
  global.enemyxp[0] = 3;
  global.enemygild[0] = 0;
  global.enemy[0] = 1;
  global.enemyhp[0] = 30;
  curhp = 30;
  velX = 0;
  dir_start = E().random().choose(std::vector<double>{1, -1});
  t = 0;
  image_speed = 0;
  // After any kill most rooms lose their critter: one chance in ten to stay.
  if (global.flag[44] > 0 && E().random().irandom(9) != 1) E().destroy(*this);
}

// The pause returns before the timers, so hurttimer and t stand still while global.interact is
// set. The defeat test is reached only while hurttimer is still above 0 after its decrement.
void obj_smallenemy::on_begin_update() {
  if (global.enemyhp[0] < 30) damaged = 1;
  if (global.interact != 0) {
    image_speed = 0;
    velX = 0;
    return;
  }
  hurttimer -= 1;
  if (hurttimer <= 0) {
    state = 0;
    jumped_on_enemy = 0;
  } else if (global.enemy[0] == 0) {
    // The hit that hurt it took it out: its exit, and the rewards.
    scr_defeatrun(*this);
    scr_winrewards();
    return;
  }
  // A velX of 0 means turn round. The pause above also zeroes it, so the critter resumes in the
  // opposite direction, and its first walk goes against the dir_start drawn at creation.
  if (velX == 0) {
    dir_start = -dir_start;
    velX = dir_start;
  }
  // Brings the bump's speed of 2 back to a walk of 1 after landing.
  if (grounded == 1 && std::fabs(velX) == 2) velX = eng::sign(velX);
  if (velX != 0) image_xscale = eng::sign(velX) * std::fabs(image_xscale);
  image_speed = 0.15;
  // Runs for the four frames that on_collision() asks for. The critter hops away from the leader's
  // side, while the leader is pushed against his own facing, wherever the critter stands.
  if (t > 0) {
    auto* leader = E().first<obj_mainchar>();
    velY = -2;
    velX = leader && leader->x > x ? -2 : 2;
    if (leader) {
      leader->velX += -4 * (global.dir < 0 ? -1 : 1);
      leader->velY = -2;
      leader->falltimer = 0;
    }
    t -= 1;
  }
}

// Only starts the bump. The test of t and grounded keeps a lasting overlap from restarting it
// before the hop is over.
void obj_smallenemy::on_collision(eng::Instance& other) {
  if (!other.is<obj_mainchar>() || t != 0 || grounded != 1) return;
  snd_play(64);
  t = 4;
}

void obj_smallenemy::on_room_end() { empty_slots(); }

void obj_smallenemy::on_draw() {
  eng::draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, 0, image_blend, image_alpha);
  if (damaged != 1) return;
  // Its HP bar, placed by its picture's height; no mercy number.
  const double h = eng::sprite_get_height(sprite_index), lift = h / 2.5;
  const double hp = global.enemyhp[0], maxhp = std::max(1.0, global.enemymaxhp[0]);
  const int colour = eng::draw_get_colour();
  eng::draw_set_colour(eng::c_black);
  eng::draw_rectangle(x - 11, y - (lift + 5), x + 11, y - lift + 1, false);
  eng::draw_set_colour(eng::make_colour_rgb(128, 0, 0));
  eng::draw_rectangle(x - 10, y - (lift + 4), x + 10, y - lift, false);
  // Two lengths share one bar: real is the HP now, cur trails it. After a hit from 30 to 15, real
  // is 0.5 and covers 10 px, and the white part beyond it shrinks for 30 frames at 0.5 HP each.
  // White has to be drawn first, or it would hide the real value.
  const double cur = std::clamp(curhp / maxhp, 0.0, 1.0), real = std::clamp(hp / maxhp, 0.0, 1.0);
  eng::draw_set_colour(eng::c_white);
  if (cur > 0) eng::draw_rectangle(x - 10, y - (lift + 4), x - 10 + 20 * cur, y - lift, false);
  eng::draw_set_colour(eng::merge_colour(eng::make_colour_rgb(56, 112, 94), eng::make_colour_rgb(34, 177, 76), real));
  if (real > 0) eng::draw_rectangle(x - 10, y - (lift + 4), x - 10 + 20 * real, y - lift, false);
  if (curhp > hp) curhp = std::max(hp, curhp - 0.5);
  eng::draw_set_colour(colour);
}
