#include "overworld/bus.h"

#include "core/audio_functions.h"
#include "core/effects.h"
#include "core/global.h"
#include "core/party.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "overworld/actor.h"
#include "overworld/doors.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/scenery.h"
#include "overworld/townsfolk.h"

QM_REGISTER_KIND(obj_bus);
QM_REGISTER_KIND(obj_bus_foreground);

namespace {

eng::Engine& E() { return eng::engine(); }

// A hidden solid piece of the bus.
template <class T>
T* piece(double x, double y, const char* sprite, double xs, double ys) {
  T* p = E().create<T>(x, y);
  p->sprite_index = field::sprite(sprite);
  p->image_xscale = xs;
  p->image_yscale = ys;
  p->visible = false;
  E().collision().moved(*p);
  return p;
}

// The ride's speed: background layer 0's scroll in pixels a frame.
double& ride_speed() { return E().backgrounds[0].hspeed; }

}  // namespace

// ---------------------------------------------------------------- the stop

void obj_bus::on_create() {
  if (sprite_index < 0) sprite_index = field::sprite("spr_bus");
  // On the distrust route the story counter stays below 10 for good; the bus
  // waits there too, or the town could never be left.
  if (global.plot < 10 && global.flag[3] != 2) {
    E().destroy(*this);
    return;
  }
  const double w = eng::sprite_get_width(sprite_index), h = eng::sprite_get_height(sprite_index);
  piece<obj_tile>(x - w, y - h, "spr_bus_block", 4, 1);       // the roof
  piece<obj_tile>(x - w, y - 10, "spr_bus_block", 4, 0.5);    // the floor
  piece<obj_slope>(x, y - 10, "spr_bus_ramp", 0.5, 0.5);      // the step at the right end
  piece<obj_slope>(x - w, y - 10, "spr_bus_ramp", -0.5, 0.5); // and at the left end, mirrored
  piece<obj_door_x>(x - w / 2, y - h, "spr_bus_block", 0.1, 5);
  if (eng::Instance* door = E().first<obj_door_x>()) E().create<obj_marker_x>(door->x - 6, door->y);
}

// ---------------------------------------------------------------- the ride

void obj_bus_foreground::on_create() {
  if (sprite_index < 0) sprite_index = field::sprite("spr_bus_interior");
  image_speed = 0;
  s_timer = d_timer = 0;
  nextroom = "room42";
  ride_speed() = 0;
  global.interact = 1;
  auto* leader = E().first<obj_mainchar>();
  const double lx = leader ? leader->x : x, ly = leader ? leader->y : y;
  b = scr_marker(lx, ly, 69)->id;
  if (scr_havechar(2) == 1) a = scr_marker(lx - 18, ly, 24)->id;
  if (scr_havechar(3) == 1) r = scr_marker(lx - 36, ly, 11)->id;
  E().with<obj_caterpillarchar>([](obj_caterpillarchar& f) { f.visible = false; });
  if (leader) {
    leader->visible = false;
    leader->cutscene = 1;
  }
}

void obj_bus_foreground::on_update() {
  auto& e = E();
  double& speed = ride_speed();
  const bool box = d_ex() == 1;
  // The first ride talks and runs long; every later ride is short and silent.
  const bool talks = global.plot == 10;
  // 1. bumps
  if (s_timer >= 200 && eng::approx_ge(speed, 3)) {
    auto* k = e.create<obj_shaker>(0, 0);
    k->shakespeed = 4;
    k->shakex = 0;
    k->shakey = 2;
    s_timer = 0;
  }
  // 2. speed-up; the speeds are compared with the tolerance, so 3 and 0 are reached
  if (eng::approx_lt(speed, 3) && d_timer >= 240 && d_timer < 480) {
    speed += 0.1;
    if (eng::approx_eq(speed, 3)) speed = 3;
  }
  // 3. slow-down
  if (eng::approx_gt(speed, 0) && ((talks && d_timer >= 1220) || (!talks && d_timer >= 490))) {
    speed -= 0.02;
    if (eng::approx_zero(speed)) speed = 0;
    mus_volume(global.currentsong[1], 0, 60);
  }
  auto* mb = e.find<obj_marker>(b);
  auto* ma = e.find<obj_marker>(a);
  auto* mr = e.find<obj_marker>(r);
  auto walk = [](obj_marker& m, double dir) {
    m.velX = dir;
    m.image_speed = 0.18;
  };
  // 4. boarding
  if (d_timer < 240) {
    if (mb) {
      if (mb->x < 154) {
        walk(*mb, 1);
      } else if (d_timer < 140) {
        mb->velX = 0;
        mb->sprite_index = field::sprite("spr_bon_idle");
      } else {
        mb->velX = 0;  // seated
        mb->sprite_index = field::sprite("spr_bon_front");
        mb->y = 130;
      }
    }
    if (ma) {
      if (ma->x < 132) {
        walk(*ma, 1);
      } else if (d_timer < 80) {
        ma->velX = 0;
        ma->sprite_index = field::sprite("spr_avery_idle");
      } else {
        ma->velX = 0;  // seated: a marker that reaches its seat late would walk on
        ma->sprite_index = field::sprite("spr_avery_front");
        ma->image_speed = 0.001;
        ma->y = 130;
      }
    }
    if (mr) {
      if (mr->x < 184) {
        walk(*mr, 1);
      } else {
        mr->velX = 0;
        mr->sprite_index = field::sprite("spr_roui_idle");
      }
    }
  }
  // 5., 6.
  if (ma && ma->image_index < 1) ma->image_index = 1;
  if (mr) mr->image_xscale = e.exists_kind(eng::kind_of<obj_writer>()) ? -1 : 1;
  // 7. walk-out; it does not wait for a talk that is still open
  if (d_timer >= 490 && eng::approx_zero(speed)) {
    if (const eng::KindId walker = field::kind_named("obj_walkingnpc"); walker != eng::no_kind)
      for (eng::Instance* i : e.all(walker)) {
        i->image_xscale = -1;
        if (auto* w = dynamic_cast<obj_walkingnpc*>(i)) {
          w->wtimer = 250;
          w->velX = -1;
        }
      }
    if (!e.exists_kind(eng::kind_of<obj_fadeout>())) e.create<obj_fadeout>(0, 0);
    const auto* leader = e.first<obj_mainchar>();
    const double lx = leader ? leader->x : 0;
    auto out = [&](obj_marker* m, const char* sprite) {
      if (!m || m->x <= lx) return;
      m->y = 121;
      walk(*m, -1);
      m->image_xscale = -1;
      m->sprite_index = field::sprite(sprite);
    };
    out(mb, "spr_bon_walking");
    out(ma, "spr_avery_walking");
    out(mr, "spr_roui_walking");
    if (auto* f = e.first<obj_fadeout>(); f && f->image_alpha >= 1) {
      make_fadein(-0.04);
      e.goto_room(nextroom);
    }
  }
  // 8. talks
  if (talks && !box && (d_timer == 480 || d_timer == 780 || d_timer == 1280)) {
    scr_text(d_timer == 480 ? 17 : d_timer == 780 ? 18 : 19);
    e.create<obj_dialoguer>(0, 0);
    d_timer += 1;
  }
  // 9. clocks
  if (d_ex() == 0) d_timer += 1;
  s_timer += 1;
}

void obj_bus_foreground::on_room_end() {
  if (auto* leader = E().first<obj_mainchar>()) leader->cutscene = 0;
  snd_stop(global.currentsong[1]);
  global.interact = 0;
}
