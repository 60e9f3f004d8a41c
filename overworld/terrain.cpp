/*
 * Runs terrain that acts by itself: platforms, water, splashes, motes, a swinging ball and enemy
 * placement. Platforms share one update that compares a foot line with a top line, and the
 * variants override just those lines or the sprite name. Forest water creates motes as it draws,
 * and each mote then drifts, shrinks and removes itself. The forest's colours and motes depend on
 * field::from_room, which goes by room order.
 */
#include "overworld/terrain.h"

#include <cmath>

#include "core/global.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "overworld/examine.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"

QM_REGISTER_KIND(obj_platform);
QM_REGISTER_KIND(object_platform_slope);
QM_REGISTER_KIND(obj_platform_grass);
QM_REGISTER_KIND(obj_water);
QM_REGISTER_KIND(obj_splash);
QM_REGISTER_KIND(obj_ct_fallobj);
QM_REGISTER_KIND(obj_spikeball);
QM_REGISTER_KIND(obj_enemymarker_a);
QM_REGISTER_KIND(obj_enemymarker_b);
QM_REGISTER_KIND(obj_enemymarker_c);
QM_REGISTER_KIND(obj_tile_enemy);
QM_REGISTER_KIND(obj_enemy_jump_pos);

namespace {

eng::Engine& E() { return eng::engine(); }

// The forest's glowing water colour, used from room_forest4 on.
const int glow = eng::make_colour_rgb(0, 255, 187);

}  // namespace

// A negative index gives false; without that test every room would compare as later.
bool field::from_room(const char* room) {
  const int at = E().room_index(room);
  return at >= 0 && E().room() >= at;
}

// ---------------------------------------------------------------- platforms

void obj_platform::on_create() {
  shape_ = field::sprite(shape_name());
  mask_index = shape_;
}

double obj_platform::foot_line(const eng::Instance& leader) const { return std::round(leader.y + 48); }

double obj_platform_grass::foot_line(const eng::Instance& leader) const {
  return std::round(leader.y + eng::sprite_get_height(leader.sprite_index) / 1.32);
}

void obj_platform::on_update() {
  const auto* leader = E().first<obj_mainchar>();
  if (!leader) return;  // keeps its last state
  mask_enabled = foot_line(*leader) <= top_line();
}

void obj_platform::on_draw() {
  const int s = shape_ >= 0 ? shape_ : sprite_index;
  E().graphics().draw_sprite_ext(s, 0, x, y, image_xscale, image_yscale, image_angle, 0xFFFFFF, 1);
}

// ---------------------------------------------------------------- water

void obj_water::on_create() {
  if (sprite_index < 0) sprite_index = field::sprite("spr_pool_surface");
  image_speed = 0;
  const std::string& room = E().room_name();
  // Scenery also leaves the depth at which water can be swum in, so kind and depth are changed
  // together.
  auto scenery = [&](double kind) {
    spec = kind;
    depth = 200;
  };
  if (room == "room_woods7") {
    if (ystart == 212) scenery(1);
    else if (ystart <= 210) depth = 360;
  } else if (room == "room_town3") {
    scenery(xstart == 566 ? 2 : 1);
  } else if (room == "room_town13") {
    if (xstart == 100) depth = 360;
    else if (xstart > 100) scenery(1);
  }
  image_blend = field::from_room("room_forest4") ? glow : 0xFFFFFF;
}

void obj_water::on_draw() {
  auto& g = E().graphics();
  siner += 1;
  const bool forest = field::from_room("room_forest4");
  if (spec == 0) {
    // The drawing colour and alpha are shared state, so they are put back after the dark fill. The
    // surface is then tiled every 20 px, and siner / 20 holds each of its frames for 20 draws.
    const int old = eng::draw_get_colour();
    const double old_alpha = eng::draw_get_alpha();
    eng::draw_set_colour(forest ? eng::make_colour_rgb(0, 32, 32) : eng::make_colour_rgb(0, 0, 32));
    eng::draw_set_alpha(0.75);
    eng::draw_rectangle(x, y, x + 20 * image_xscale, y + image_yscale, false);
    eng::draw_set_colour(old);
    eng::draw_set_alpha(old_alpha);
    for (int i = 0; i < image_xscale; ++i)
      g.draw_sprite_ext(sprite_index, std::floor(siner / 20), x + 20 * i, y, 1, 1, 0, image_blend, 0.45);
  } else {
    const int s = field::sprite(spec == 1 ? "spr_river" : "spr_fountain");
    g.draw_sprite_ext(s, std::floor(siner / 10), x, y, image_xscale, image_yscale, 0, image_blend, 0.75);
  }
  // Each body of water adds at most one mote per draw, but the limit is shared: with 121 motes
  // alive, none is added until one goes.
  if (forest && E().count(eng::kind_of<obj_ct_fallobj>()) <= 120) {
    auto* m = E().create<obj_ct_fallobj>(x, y);
    // Set after create because the mote's on_create picks a random x across the whole room. Water
    // at x 100 with scale 3 puts it between 110 and 150.
    m->x = E().random().random_range(x + 10, x + 20 * image_xscale - 10);
    m->y = y;
  }
}

void obj_splash::on_create() {
  sprite_index = field::sprite("spr_splash");
  image_speed = 0;
  image_yscale = 0.1;
  image_alpha = 0;
  y2 = y + eng::sprite_get_height(sprite_index) * image_yscale / 2;
  timer[0] = 20;
  if (field::from_room("room_forest4")) image_blend = glow;
}

void obj_splash::on_update() {
  if (t == 0) {
    if (image_yscale < 1) image_yscale += type == 2 ? 0.1 : 0.08;
    if (image_alpha < 0.8) image_alpha += 0.05;
    if (type == 1) y2 -= 0.5;
  } else {
    image_xscale += 0.1;
    image_yscale -= 0.025;
    // Repeated steps of 0.05 may not land exactly on zero, hence the tolerant comparisons. A fade
    // from 0.8 takes about 16 updates.
    if (eng::approx_gt(image_alpha, 0)) image_alpha -= 0.05;
    if (eng::approx_le(image_alpha, 0)) E().destroy(*this);
  }
}

void obj_splash::on_timer(int n) {
  if (n == 0) t = 1;
}

void obj_splash::on_draw() {
  auto& g = E().graphics();
  if (type == 2) {
    g.draw_sprite_ext(field::sprite("spr_splash_small"), 0, x, y, image_xscale, image_yscale, 0, image_blend,
                      image_alpha);
    return;
  }
  g.draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, image_blend, image_alpha);
  g.draw_sprite_ext(sprite_index, 1, x, y2, 1, 1, 0, image_blend, image_alpha);
}

// ---------------------------------------------------------------- motes

void obj_ct_fallobj::on_create() {
  auto& r = E().random();
  x = r.random(E().room_width);
  sprite_index = field::sprite("spr_ct_mote");
  image_speed = 0;
  image_alpha = 0.5;
  rotspeed = r.random(2) * (r.irandom(1) == 0 ? -1 : 1);
  sinerfactor = r.random(0.5) * (r.irandom(1) == 0 ? -1 : 1);
  vspeed = -1;
  if (field::exists("obj_story")) {
    depth = -55;
    image_xscale = image_yscale = 0.25;
    image_blend = eng::make_colour_rgb(175, 63, 100);
  } else {
    depth = 80;
    image_xscale = image_yscale = 0.175;
    image_blend = glow;
    // Stays hidden until on_begin_update finds no tile around it, so a mote born inside a wall is
    // not seen.
    visible = false;
  }
}

void obj_ct_fallobj::on_begin_update() {
  if (field::exists("obj_story")) return;
  const eng::Box b = E().collision().bbox(*this);
  if (E().collision().collision_rectangle(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1, eng::kind_of<obj_tile>()))
    E().destroy(*this);
  else
    visible = true;
}

void obj_ct_fallobj::on_update() {
  // Losing 0.002 per update, a mote of scale 0.175 lasts about 88 updates and one of 0.25 about
  // 125, unless it gets above y 5 first.
  if (y < 5 || image_xscale <= 0) {
    E().destroy(*this);
    return;
  }
  siner += 1;
  x += std::sin(siner / 5) * sinerfactor;
  y += std::cos(siner / 6) * sinerfactor;
  image_xscale -= 0.002;
  image_yscale -= 0.002;
  image_angle += rotspeed;
}

void obj_ct_fallobj::on_draw() {
  const eng::BlendMode old = eng::draw_get_blend_mode();
  eng::draw_set_blend_mode(eng::BlendMode::add);
  eng::draw_self(*this);
  eng::draw_set_blend_mode(old);
}

// ---------------------------------------------------------------- spiked ball

void obj_spikeball::on_create() {
  sprite_index = field::sprite("spr_spikeball");
  image_speed = 0;
  p = 1;
  amt = 0;
  active = 1;
  target = 4;
  damage = 6;
  // A negative room scale only chooses the first swing's direction; it is set back to 1 once read,
  // so the ball is not mirrored.
  if (image_xscale < 0) {
    p = -1;
    image_xscale = 1;
  }
}

void obj_spikeball::on_update() {
  if (global.interact != 0 && global.interact != 1) return;
  const double goal = ystart + 50 * p;
  // Arrival is judged in whole pixels. With ystart 200 the goals are 250 (p 1: depth 20, scale 3)
  // and 150 (p -1: depth 180, scale 0.75). amt restarts from 0 at each turn, so the ball sets off
  // slowly and gains pace over about 20 updates.
  if (std::round(y) != std::round(goal)) {
    y = eng::approach(y, goal, amt);
    depth = std::ceil(eng::approach(depth, 100 - 80 * p, amt));
    const double size = p == 1 ? 3 : 0.75, rate = p == 1 ? amt / 3 : amt;
    image_xscale = eng::approach(image_xscale, size, rate);
    image_yscale = eng::approach(image_yscale, size, rate);
    if (amt < 0.05) amt += 0.0025;
  } else {
    amt = 0;
    p = -p;
  }
}

void obj_spikeball::on_user_event(int n) {
  // A touch counts only while the rounded y equals ystart, so ystart must be a whole number.
  if (n != 0 || active != 1 || std::round(y) != ystart) return;
  AttackerFields hit;
  hit.target = target;
  hit.damage = damage;
  scr_damage_all_overworld(hit);
}

void obj_spikeball::on_draw() {
  auto& g = E().graphics();
  const int vine = field::sprite("spr_spikeball_vine");
  for (int i = 0; i < 35; ++i)
    g.draw_sprite_ext(vine, 0, x, y - i * 20 * image_yscale, image_xscale, image_yscale, 0, 0xFFFFFF, 1);
  g.draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, image_blend, image_alpha);
}

// ---------------------------------------------------------------- enemy markers

// Markers are never drawn, whatever their room file says.
void obj_tile_enemy::on_create() {
  if (sprite_index < 0) sprite_index = field::sprite("spr_tile_enemy");
  visible = false;
}

void obj_enemy_jump_pos::on_create() {
  if (sprite_index < 0) sprite_index = field::sprite("spr_enemy_jump_pos");
  visible = false;
}

void obj_enemymarker_a::on_update() {
  const auto slot = static_cast<size_t>(myself);
  // The marker waits here frame after frame until its slot is filled, then places the enemy once
  // and destroys itself.
  if (slot >= enemy_slot_count || global.enemy[slot] != 1) return;
  if (eng::Instance* e = E().find(global.einstance[slot])) {
    e->x = x;
    e->y = y;
    E().collision().moved(*e);
  }
  E().destroy(*this);
}
