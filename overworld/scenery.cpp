/*
 * Draws and moves the rooms' decoration: parallax props, lamps, weather, shadows and screen
 * effects. Most objects pick a sprite, frame or tint on creation from the room's name and their
 * start position, and then look after themselves. Parallax props depend on the order within a
 * frame: they note their background layer's place at the start and move by its shift at the end.
 * The weather and light objects own particle handles, which a timer feeds and which are released
 * when the object goes.
 */
#include "overworld/scenery.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "engine/gfx/draw.h"
#include "engine/gfx/particles.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/terrain.h"

QM_REGISTER_KIND(obj_backgrounderparent);
QM_REGISTER_KIND(obj_backgrounder_standart);
QM_REGISTER_KIND(obj_layer_prop);
QM_REGISTER_KIND(obj_darkwoods_foreground);
QM_REGISTER_KIND(obj_forest_foreground);
QM_REGISTER_KIND(obj_bg_elements_misc);
QM_REGISTER_KIND(obj_lightrays);
QM_REGISTER_KIND(obj_moon);
QM_REGISTER_KIND(obj_town_banners);
QM_REGISTER_KIND(obj_table);
QM_REGISTER_KIND(obj_chair);
QM_REGISTER_KIND(obj_blanket_red);
QM_REGISTER_KIND(obj_window_curtains);
QM_REGISTER_KIND(obj_streetlamp);
QM_REGISTER_KIND(obj_shaker);
QM_REGISTER_KIND(obj_rain);
QM_REGISTER_KIND(obj_fog);
QM_REGISTER_KIND(obj_light);
QM_REGISTER_KIND(obj_falling_leaves);
QM_REGISTER_KIND(obj_shadowmaker);
QM_REGISTER_KIND(obj_waterfall);
QM_REGISTER_KIND(obj_foreground_tiles_disappearing);
QM_REGISTER_KIND(obj_owl_eyes);
QM_REGISTER_KIND(obj_firefly);
QM_REGISTER_KIND(obj_mirror);
QM_REGISTER_KIND(obj_dark_halo);
QM_REGISTER_KIND(obj_crt_filter);

namespace {

eng::Engine& E() { return eng::engine(); }

// The tint of the waterfall in rooms reached by its from_room test.
const int glow = eng::make_colour_rgb(0, 255, 187);

// A sprite the room did not set.
void default_sprite(eng::Instance& i, const char* name) {
  // A negative index means that no sprite is set, so a sprite given by the room wins over the
  // default.
  if (i.sprite_index < 0) i.sprite_index = field::sprite(name);
}

bool in(const std::string& room, std::initializer_list<const char*> rooms) {
  for (const char* r : rooms)
    if (room == r) return true;
  return false;
}

// Runs `draw` with the blend mode set, and puts the old one back.
template <class F>
void with_blend(eng::BlendMode mode, F&& draw) {
  // Puts back the mode that was in force and not a fixed default, so calls can be nested.
  const eng::BlendMode old = eng::draw_get_blend_mode();
  eng::draw_set_blend_mode(mode);
  draw();
  eng::draw_set_blend_mode(old);
}

// Each effect makes its particle system and type once and frees them when it goes.
void free_particles(int& system, int& type) {
  // A handle below zero counts as not made, and both end at -1. That makes a second call harmless,
  // which obj_light relies on: it frees at room end and again when destroyed.
  if (type >= 0) eng::part_type_destroy(type);
  if (system >= 0) eng::part_system_destroy(system);
  type = system = -1;
}

}  // namespace

// ---------------------------------------------------------------- parallax

void obj_backgrounder_standart::on_create() {
  // Keeps the layers' starting places, from which the scrolling is worked out afresh each time.
  for (size_t i = 0; i < bgx.size(); ++i) {
    bgx[i] = E().backgrounds[i].x;
    bgy[i] = E().backgrounds[i].y;
  }
}

void obj_backgrounder_standart::on_user_event(int n) {
  if (n != 0) return;
  const eng::View& v = E().view;
  for (size_t i = 0; i < bgx.size(); ++i) {
    // Start plus view times speed, so no error builds up: a layer starting at 10 with speed 0.5
    // stands at 60 when the view is at 100.
    E().backgrounds[i].x = bgx[i] + v.x * scrollspeed[i];
    E().backgrounds[i].y = bgy[i] + v.y * scrollspeed[i];
  }
}

// Notes where the layer stands before the frame moves it; on_end_update compares against this.
void obj_layer_prop::on_begin_update() {
  rec_x_ = E().backgrounds[static_cast<size_t>(layer_)].x;
  rec_y_ = E().backgrounds[static_cast<size_t>(layer_)].y;
}

void obj_layer_prop::on_end_update() {
  if (still_) return;
  const eng::BackgroundLayer& l = E().backgrounds[static_cast<size_t>(layer_)];
  // The prop goes against its layer: with a factor of 1.25, a layer that moved 4 to the right
  // sends it 5 to the left.
  x += factor_ * (rec_x_ - l.x);
  // Vertically the prop goes along with the layer, at 1 / 2.25 of its movement: a layer 4.5 lower
  // puts it 2 lower.
  if (follow_y_) y -= (rec_y_ - l.y) / 2.25;
}

void obj_darkwoods_foreground::on_create() {
  default_sprite(*this, "spr_darkwoods_foreground");
  factor_ = 1.25;
  const std::string& room = E().room_name();
  // In this room the prop takes no part in the parallax; on_end_update leaves early.
  still_ = room == "room_forest14";
  // The frame is chosen by the exact place at which the room puts each copy. Moving one in the
  // room data without changing the numbers below makes it fall back to frame 0.
  const double sx = xstart, sy = ystart;
  int frame = 0;
  if (room == "room_woods0") {
    if (sx >= 500 && sx < 640) frame = 1;
    else if (sx == 360) frame = 2;
    else if (sx == 738) frame = 3;
  } else if (room == "room_woods1") {
    if (sx < 0 && sy < 200) frame = 1;
    else if (sx == 40) frame = 3;
  } else if (room == "room_woods2") {
    frame = sx == 100 ? 1 : sx == 200 ? 2 : sx == 660 ? 3 : 0;
  } else if (room == "room_woods3") {
    frame = sx == 120 ? 1 : sx == 0 ? 3 : 0;
  } else if (room == "room_woods4") {
    frame = sx == -30 && sy == 112 ? 1 : 0;
  } else if (room == "room_woods7") {
    frame = sx == 340 || sx == 1200 ? 3 : sx == 500 || sx == 1100 ? 1 : 0;
  } else if (room == "room_woods8") {
    frame = sx == 380 ? 3 : 0;
  } else if (room == "room_town13") {
    frame = sx == 140 ? 3 : 0;
  }
  image_index = frame;
  if (field::from_room("room_forest1")) image_blend = eng::make_colour_rgb(0, 40, 51);
}

void obj_forest_foreground::on_create() {
  default_sprite(*this, "spr_forest_foreground");
  factor_ = 1.25;
  follow_y_ = true;
}

void obj_forest_foreground::on_draw() {
  const double w = eng::sprite_get_width(sprite_index);
  // One copy for every 320 pixels of room, rounded up, laid side by side at the sprite's own
  // width: a room 960 wide gets three.
  const int copies = static_cast<int>(std::ceil(E().room_width / 320));
  for (int i = 0; i < copies; ++i)
    E().graphics().draw_sprite_ext(sprite_index, image_index, x + i * w, y, image_xscale, image_yscale, image_angle,
                                   image_blend, image_alpha);
}

void obj_bg_elements_misc::on_create() {
  default_sprite(*this, "spr_bg_elements");
  layer_ = 1;
  // Nearly fixed: the layer has to move 16 pixels to shift the prop by one. It follows layer 1.
  factor_ = 0.0625;
}

void obj_lightrays::on_create() {
  default_sprite(*this, "spr_lightrays");
  const std::string& room = E().room_name();
  if (in(room, {"room_woods0", "room_woods2", "room_woods4", "room_woods8"})) image_index = 1;
  if (in(room, {"room_woods4", "room_woods7"})) depth = 999;
  // Read after the line above may have set the depth. Rays at depth 999 practically stand still,
  // 0.001 pixels for 4 of the layer, while the others move 1.
  factor_ = depth == 999 ? 0.00025 : 0.25;
}

void obj_lightrays::on_draw() {
  // Added to what lies beneath, so the rays brighten the scene and don't cover it.
  with_blend(eng::BlendMode::add, [&] { eng::draw_self(*this); });
}

void obj_moon::on_create() { default_sprite(*this, "spr_moon"); }

void obj_moon::on_draw() {
  const eng::BackgroundLayer& l = E().backgrounds[0];
  // Set anew from xstart on every draw, so the moon keeps its place on layer 0 without drifting.
  // Outside border mode 2 it sits 27 pixels further left.
  x = l.x + xstart - (global.border_enabled == 2 ? 0 : 27);
  y = l.y + ystart;
  E().graphics().draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, image_angle, image_blend,
                                 image_alpha);
}

// ---------------------------------------------------------------- props

void obj_town_banners::on_create() {
  sprite_index = static_cast<int>(scr_lang_set_sprite("spr_town_banners"));
  const std::string& room = E().room_name();
  int frame = 0;
  if (room == "room_town7") frame = 1;
  else if (room == "room_town8") frame = 2;
  else if (room == "room_hills25" && xstart >= E().room_width / 2) frame = 3;
  else if (room == "room_hills26") frame = 4;
  else if (room == "room_hills23") frame = 5;
  image_index = frame;
}

void obj_table::on_create() {
  default_sprite(*this, "spr_table");
  image_index = E().room_name() == "room_hills28_bar2" ? 1 : 0;
}

void obj_chair::on_create() {
  default_sprite(*this, "spr_chair");
  // Chairs in the left quarter of this room become armchairs, even if the room had set a sprite.
  if (E().room_name() == "room_hills28_bar2" && xstart < E().room_width / 4) sprite_index = field::sprite("spr_armchair");
}

void obj_blanket_red::on_create() { default_sprite(*this, "spr_blanket_red"); }

void obj_window_curtains::on_create() { default_sprite(*this, "spr_window_curtains"); }

void obj_streetlamp::on_create() {
  default_sprite(*this, "spr_streetlamp");
  // A lamp placed with another frame is unlit and gets no light.
  if (image_index != 0) return;
  // The offset is multiplied by the scale, so a mirrored lamp has its light on the mirrored side.
  auto* l = E().create<obj_light>(x + 30 * image_xscale, y + 16);
  l->depth = depth + 1;
  l->image_blend = eng::make_colour_rgb(255, 214, 150);  // the lamp's warm glow
}

// ---------------------------------------------------------------- shake

void obj_shaker::on_update() {
  // Runs once. The view's resting place is saved here and not on creation, so it is the one in
  // force when the shake begins; the first push goes to the positive side and the timer takes over
  // from there.
  if (active != 0) return;
  auto& v = E().view;
  camerax = v.x;
  cameray = v.y;
  v.x = camerax + shakex;
  v.y = cameray + shakey;
  shakesign = -1;
  active = 1;
  timer[0] = static_cast<int>(shakespeed);
}

void obj_shaker::on_timer(int n) {
  if (n != 0) return;
  auto& v = E().view;
  // Measured from the saved place and not from the current one, so the swings can't carry the view
  // away.
  v.x = camerax + shakex * shakesign;
  v.y = cameray + shakey * shakesign;
  // Each swing loses a pixel per axis unless permashake is 1. A shakex of 3 with no shakey gives
  // +3, -3, +2, -1, and then the object destroys itself.
  if (permashake != 1) {
    if (shakex > 0) shakex -= 1;
    if (shakey > 0) shakey -= 1;
  }
  shakesign = -shakesign;
  timer[0] = static_cast<int>(shakespeed);
  if (shakex <= 0 && shakey <= 0) E().destroy(*this);
}

void obj_shaker::on_destroy() {
  if (active == 0) return;  // never moved the view
  // Gives the view back its resting place, as the last swing leaves it off centre.
  E().view.x = camerax;
  E().view.y = cameray;
}

// ---------------------------------------------------------------- rain

void obj_rain::on_create() {
  visible = true;
  // From this plot value on there is no rain, and it leaves before the sound is started or any
  // particles are made.
  if (global.plot >= 8) {
    E().destroy(*this);
    return;
  }
  snd_loop(55);
  system = eng::part_system_create(*this);
  type = eng::part_type_create();
  eng::part_type_sprite(type, 411, false, false, true);
  eng::part_type_life(type, E().room_height, E().room_height);
  eng::part_type_speed(type, 7, 7, 0, 0);
  // The drops fall at a slant, which is why on_timer spreads them over more than the room's width.
  eng::part_type_direction(type, 240, 240, 0, 0);
  eng::part_type_blend(type, true);
  timer[0] = 1;
}

void obj_rain::on_timer(int n) {
  if (n != 0) return;
  eng::part_system_depth(system, depth);
  // A room 320 wide gets drops from 0 to 432, starting 16 above the top edge, so that the slant
  // doesn't leave the right side dry.
  eng::part_particles_create(system, E().random().random(1.35 * E().room_width), -16, type, 1);
  // Each firing sets up the next one, and an spd below 1 still waits one tick.
  timer[0] = std::max(1, static_cast<int>(spd));
}

void obj_rain::on_draw() {
  // The dark blue veil over the scene belongs to the first day; the drops come from the particle
  // system and not from this method.
  if (global.flag[4] >= 1) return;
  const int c = eng::draw_get_colour();
  const double a = eng::draw_get_alpha();
  eng::draw_set_colour(eng::make_colour_rgb(0, 0, 32));
  eng::draw_set_alpha(0.4);
  eng::draw_rectangle(-E().room_width, 0, 2 * E().room_width, E().room_height, false);
  // Colour and alpha are shared by all drawing, so what comes next would be tinted if they weren't
  // put back.
  eng::draw_set_colour(c);
  eng::draw_set_alpha(a);
}

void obj_rain::on_destroy() {
  free_particles(system, type);
  // The counterpart of snd_loop in on_create; without it the looping sound would outlast the rain.
  snd_stop(55);
}

// ---------------------------------------------------------------- fog

void obj_fog::on_create() {
  default_sprite(*this, "spr_fog");
  image_speed = 0;
  if (global.plot >= 8) E().destroy(*this);
}

void obj_fog::on_game_end() { E().destroy(*this); }

void obj_fog::on_draw() {
  const double w = eng::sprite_get_width(sprite_index), h = eng::sprite_get_height(sprite_index);
  // Without a usable size the wrapping and tiling below have no step to work with.
  if (w <= 0 || h <= 0) return;
  const eng::View& v = E().view;
  xx += xxspeed;
  // Wraps by exactly one sprite, so the pattern doesn't jump: with a width of 320, a fog at 201
  // right of the view goes to 119 left of it, where a neighbouring copy had been.
  if (xx > v.x + 200) xx -= w;
  if (xx < v.x - 200) xx += w;
  if (yy > v.y + 200) yy -= h;
  if (yy < v.y - 200) yy += h;
  // Nine copies, one in the middle and one on each side and corner, hide the edges of the single
  // sprite.
  for (int a = -1; a <= 1; ++a)
    for (int b = -1; b <= 1; ++b)
      E().graphics().draw_sprite_ext(sprite_index, 0, xx + a * w, yy + b * h, 1, 1, 0, 0xFFFFFF, 0.65);
}

// ---------------------------------------------------------------- lights

void obj_light::on_create() {
  default_sprite(*this, "spr_light");
  image_speed = 0;
  system = eng::part_system_create(*this);
  eng::part_system_depth(system, depth + 1);
  type = eng::part_type_create();
  eng::part_type_shape(type, eng::ParticleShape::flare);
  eng::part_type_life(type, 240, 240);
  // The scale is read once here, so changing it later alters the frame chosen in on_draw but not
  // the flares.
  eng::part_type_scale(type, image_xscale, image_yscale);
  // Each flare fades in and out again over its 240 ticks. on_timer makes the next one after the
  // same 240, so one takes over as the last dies away.
  eng::part_type_alpha3(type, 0, 1, 0);
  eng::part_type_blend(type, true);
  // The first flare waits a tick, which gives the creator time to set the colour: obj_streetlamp
  // assigns image_blend only after creation.
  timer[0] = 1;
}

void obj_light::on_timer(int n) {
  if (n != 0) return;
  eng::part_particles_create_colour(system, x, y, type, image_blend, 1);
  timer[0] = 240;
}

void obj_light::on_draw() {
  // A light scaled to half or less uses the other frame at full size; the sprite itself isn't
  // scaled.
  const double frame = image_xscale <= 0.5 || image_yscale <= 0.5 ? 1 : 0;
  E().graphics().draw_sprite_ext(sprite_index, frame, x, y, 1, 1, 0, image_blend, image_alpha);
}

void obj_light::on_room_end() { on_destroy(); }

void obj_light::on_destroy() {
  free_particles(system, type);
}

// ---------------------------------------------------------------- leaves

void obj_falling_leaves::on_create() {
  // One set of leaves at a time: if another is alive, the newcomer gives way before it makes any
  // particles.
  for (eng::Instance* other : E().all(eng::kind_of<obj_falling_leaves>()))
    if (other != this && other->alive) {
      E().destroy(*this);
      return;
    }
  default_sprite(*this, "spr_falling_leaf");
  visible = false;
  system = eng::part_system_create(*this);
  type = eng::part_type_create();
  eng::part_type_sprite(type, sprite_index, false, false, true);
  eng::part_type_life(type, 4 * E().room_height, 4 * E().room_height);
  // Fully opaque for the first half of its life, then fading to nothing.
  eng::part_type_alpha3(type, 1, 1, 0);
  eng::part_type_speed(type, 0.5, 2, 0, 0);
  eng::part_type_direction(type, 240, 270, 0, 0);
  eng::part_type_orientation(type, 0, 360, 2, 0.1, false);
  // In this room the timer is never started, so no leaf falls.
  if (E().room_name() != "room_forest_smallhouse2") timer[0] = 1;
}

void obj_falling_leaves::on_timer(int n) {
  if (n != 0) return;
  eng::part_system_depth(system, depth);
  eng::part_particles_create(system, E().random().random(1.5 * E().room_width), -16, type, 1);
  timer[0] = static_cast<int>(spd);
}

void obj_falling_leaves::on_room_start() {
  // The forest's rooms only: the end-of-act screens come after them in the
  // room order, and leaves drifting over the note on black are no forest.
  const int first = E().room_index("room_forest1");
  const std::string& room = E().room_name();
  // Compares places in the room order, so moving room_forest1 or the rooms around it changes where
  // the leaves may live.
  if (E().room() < first || room == "room_forest_smallhouse2" || room == "room_act_ii_end" || room == "room_act_i_end")
    E().destroy(*this);
}

void obj_falling_leaves::on_destroy() {
  free_particles(system, type);
}

// ---------------------------------------------------------------- shadows

void obj_shadowmaker::on_create() {
  // Sprites up to and including this index cast no shadow, so the rule depends on the order of the
  // sprite table. The same test drops objects without a sprite, whose index is negative.
  const int above = field::sprite("spr_kofcy_idle");
  std::vector<int> skip;
  for (const char* name : {"spr_pixel_white", "spr_savepoint", "spr_moon", "spr_bg_elements", "spr_manabar",
                           "spr_collectibles", "spr_firefly"})
    skip.push_back(field::sprite(name));
  for (eng::Instance* i : E().all()) {
    // The list is taken once, on creation. An object that is invisible at that moment stays out
    // even if it appears later, unless shadow_add brings it in.
    if (!i->alive || !i->visible || i == this || i->sprite_index <= above) continue;
    if (std::find(skip.begin(), skip.end(), i->sprite_index) != skip.end()) continue;
    // Ids are kept and not pointers, as an object may be destroyed while it is listed; on_draw
    // looks each one up again.
    obj.push_back(i->id);
  }
  obj_max = static_cast<double>(obj.size());
}

// For objects made after the shadow maker. It doesn't look for duplicates, so an id added twice is
// drawn twice.
void obj_shadowmaker::shadow_add(eng::InstanceId id) {
  obj.push_back(id);
  obj_max = static_cast<double>(obj.size());
}

void obj_shadowmaker::on_draw() {
  auto& g = E().graphics();
  const int bon_b = field::sprite("spr_bon_idle_b"), melphis = field::sprite("spr_melphis_idle");
  const bool walking_shadow = global.plot == 14 && E().room_name() == "room_hills33";
  for (eng::InstanceId id : obj) {
    eng::Instance* i = E().find(id);
    if (!i || !i->visible) continue;
    if (global.plot == 14 && i->sprite_index == bon_b) continue;
    // The object's own current frame in a single colour, 2 pixels lower, so the shadow follows its
    // animation, scale and angle.
    eng::draw_sprite_flat(i->sprite_index, i->image_index, i->x, i->y + 2, i->image_xscale, i->image_yscale,
                          i->image_angle, color, alp);
    // In this one scene a second shadow with an eye walks away from the character's ordinary one.
    if (walking_shadow && i->sprite_index == melphis) {
      eng::draw_sprite_flat(field::sprite("spr_melphis_walking"), m_walking, i->x + w_x, i->y + 2, i->image_xscale,
                            i->image_yscale, 0, color, alp);
      g.draw_sprite_ext(field::sprite("spr_melphis_shadow_eye"), 0, i->x + w_x, i->y + 2, i->image_xscale,
                        i->image_yscale, 0, 0xFFFFFF, alp);
      // Advanced by drawing and not by an update, so the walk moves only while the character is
      // drawn. The sign of the scale sends it the way the figure faces.
      m_walking += 0.18;
      w_x += 1.5 * i->image_xscale;
    }
  }
}

// ---------------------------------------------------------------- waterfall

void obj_waterfall::on_create() {
  default_sprite(*this, "spr_waterfall");
  image_speed = 0;
  if (field::from_room("room_forest4")) image_blend = glow;
}

void obj_waterfall::on_draw() {
  auto& e = E();
  anim += 3;
  // 180 is six of the 30 pixel steps between copies, so wrapping from 183 to 3 puts copies where
  // others just were and the flow looks unbroken.
  if (anim > 180) anim -= 180;
  if (depth <= 190) {
    // Held within the room, and 0 when the view is wider than the room, so the fall doesn't slide
    // at the edges. x then follows half of the view from its start.
    const double vx = eng::clamp(e.view.x, 0, std::max(0.0, e.room_width - e.view.w));
    x = xstart - 0.5 * vx;
  }
  // A room 240 high gets 13 copies. They begin 210 above y, so even at the full shift of 180 the
  // first one is still 30 above it.
  const int copies = static_cast<int>(e.room_height / 20) + 1;
  for (int i = 0; i < copies; ++i)
    e.graphics().draw_sprite_ext(sprite_index, image_index, x, y - 210 + 30 * i + anim, image_xscale, image_yscale, 0,
                                 image_blend, 0.7);
}

// ---------------------------------------------------------------- ambient props

void obj_foreground_tiles_disappearing::on_create() {
  default_sprite(*this, "spr_ground");
  image_speed = 0;
  // Over these two backgrounds the tile is tinted with the colour obj_room_manager gives to image
  // 25.
  const int bg = E().backgrounds[0].image;
  if (bg == 25 || bg == 26) image_blend = eng::make_colour_rgb(0, 20, 29);
}

void obj_foreground_tiles_disappearing::on_update() {
  // The scale tells how many 20 pixel tiles the piece covers, and that whole area is tested for
  // the player.
  const bool behind = E().collision().collision_rectangle(x, y, x + 20 * image_xscale, y + 20 * image_yscale,
                                                          eng::kind_of<obj_mainchar>()) != nullptr;
  // Fades over ten updates in either direction and can turn round halfway.
  image_alpha = eng::clamp(image_alpha + (behind ? -0.1 : 0.1), 0, 1);
}

void obj_owl_eyes::on_create() {
  default_sprite(*this, "spr_owl_eyes");
  image_speed = 0;
  // A random start keeps several owls from blinking in step.
  timer_ = static_cast<double>(E().random().irandom(20));
  al = 0;
}

void obj_owl_eyes::on_draw() {
  timer_ += 0.5;
  // Swings between 0 and 2.8 and back, opening and closing the eyes.
  const double frame = std::fabs(std::sin(timer_ / 15) * 2.8);
  E().graphics().draw_sprite_ext(sprite_index, frame, x + std::sin(timer_ / 7), y + std::cos(timer_ / 8), 1, 1, 0,
                                 0xFFFFFF, std::min(al, 1.0));
  // 100 draws of 0.02 bring al to about 2, while the opacity is capped at 1. The surplus delays
  // the fade after 300: some 50 draws pass before the eyes begin to dim, and 50 more until they
  // are gone and the cycle restarts.
  if (timer_ >= 100 && timer_ < 150 && al < 2) al += 0.02;
  if (timer_ >= 300) {
    al -= 0.02;
    if (al <= 0) {
      al = 0;
      timer_ = 0;
    }
  }
}

void obj_firefly::on_create() {
  default_sprite(*this, "spr_firefly");
  image_speed = 0.2;
  image_blend = eng::make_colour_rgb(144, 239, 203);
  E().path_start(*this, E().path_index("path_circle_small"), 0.1, eng::PathEnd::restart, false);
}

void obj_firefly::on_draw() {
  // The halo is added to the scene first; the fly itself is drawn over it in the normal mode.
  with_blend(eng::BlendMode::add, [&] {
    E().graphics().draw_sprite_ext(field::sprite("spr_light"), 1, x, y, image_xscale, image_yscale, 0, image_blend,
                                   image_alpha);
  });
  eng::draw_self(*this);
}

void obj_mirror::on_draw() {
  auto& g = E().graphics();
  if (E().room_name() == "room_town_averyhouse0")
    g.draw_sprite_ext(field::sprite("spr_averyhouse_mirror"), 0, x, y, 1, 1, 0, 0xFFFFFF, 1);
  // Draws the instances listed in global.cinstance a second time, 5 pixels left and 3 up, as their
  // reflection. Ids that no longer lead to an instance are skipped.
  for (eng::InstanceId id : global.cinstance)
    if (eng::Instance* i = E().find(id))
      g.draw_sprite_ext(i->sprite_index, i->image_index, i->x - 5, i->y - 3, i->image_xscale, i->image_yscale, 0,
                        i->image_blend, i->image_alpha);
}

void obj_dark_halo::on_create() {
  default_sprite(*this, "spr_dark_halo");
  image_speed = 0;
  // Starts on the leader, so the halo doesn't have to travel across the room first.
  if (auto* l = E().first<obj_mainchar>()) {
    x = l->x;
    y = l->y;
  }
}

void obj_dark_halo::on_update() {
  auto* l = E().first<obj_mainchar>();
  // Without a leader the halo stays where it is.
  if (!l) return;
  x = eng::approach(x, l->x, 0.1);
  y = eng::approach(y, l->y, 0.1);
  // While grab is 1 a second pull goes towards a point 30 pixels to the side given by global.dir,
  // so the halo leans that way.
  if (l->grab == 1) x = eng::approach(x, l->x + 30 * global.dir, 0.1);
}

void obj_crt_filter::on_draw_end() {
  const eng::View& v = E().view;
  const int c = eng::draw_get_colour();
  const double a = eng::draw_get_alpha();
  eng::draw_set_colour(0);
  eng::draw_set_alpha(0.25);
  for (int i = 0; i < 320; ++i) {
    // The outline's top edge is the scan line; its other edges lie just outside the view. The next
    // call does the same with its left edge, and together they form a faint grid that scales with
    // the view, on a base of 320 by 240.
    eng::draw_rectangle(v.x - v.w / 320, v.y + i * v.h / 240, v.x + v.w + 1, v.y + v.h + 1, true);
    eng::draw_rectangle(v.x + i * v.w / 320, v.y - v.h / 240, v.x + v.w + 1, v.y + v.h + 1, true);
  }
  // Puts the shared drawing state back for whatever is drawn next.
  eng::draw_set_colour(c);
  eng::draw_set_alpha(a);
}
