#include "frontend/obj_gameover.h"

#include "core/audio_functions.h"
#include "core/config.h"
#include "core/global.h"
#include "core/input.h"
#include "core/save.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/log.h"
#include "engine/runtime/mathutil.h"
#include "frontend/screens.h"
#include "overworld/actor.h"
#include "overworld/doors.h"

QM_REGISTER_KIND(obj_gameover);

namespace {

eng::Engine& E() { return eng::engine(); }

obj_marker* marker_at(double x, double y, int sprite) {
  auto* mk = E().create<obj_marker>(x, y);
  mk->sprite_index = sprite;
  mk->image_speed = 0;
  mk->grav = 0;
  return mk;
}

}  // namespace

void obj_gameover::on_create() {
  screens::destroy_all_named("obj_rain");
  screens::destroy_all_named("obj_fog");
  screens::destroy_all_named("obj_light");
  sprite_index = eng::sprite_find(global.lang == "ru" ? "spr_gameover_ru" : "spr_gameover_en");
  image_alpha = 0;
  image_speed = 0;
  ws = screens::ws();
  phase = -1;
  timer = 0;
  skip = 0;
  side = 1;
}

void obj_gameover::on_update() {
  auto& e = E();
  if (phase == 3) {
    if (image_alpha < 1) image_alpha = std::min(1.0, image_alpha + 0.025);
    const bool key = control_pressed(JUMP) == 1 || control_pressed(ENTER) == 1 || control_pressed(ACTION) == 1 ||
                     control_pressed(SHIFT) == 1;
    if (skip == 0 && (key || snd_is_playing(global.currentsong[1]) == 0)) skip = 1;
    if (skip == 1) {
      snd_volume(global.currentsong[1], 0, 65);
      // One more black cover a frame, all fading in at 0.005: the first is
      // a real cover and times the load; the others are drawn as the one
      // cover they make together (a pile of full-screen fills would cost
      // the frame rate).
      if (!e.exists_kind(eng::kind_of<obj_fadeout>()))
        e.create<obj_fadeout>(e.view.x, e.view.y);
      else
        skip_covers += 1;
      e.with<obj_fadeout>([](obj_fadeout& f) { f.fadespeed = 0.005; });
      if (const auto* first = e.first<obj_fadeout>(); first && eng::approx_ge(first->image_alpha, 0.8)) {
        leave();
        return;
      }
    }
  }
  if (phase == -2) {
    bg = marker_at(-ws, 0, static_cast<int>(global.screenshot))->id;
    if (auto* b = e.find<obj_marker>(bg)) b->image_xscale = b->image_yscale = 0.5;
    auto* mk = marker_at(global.char0x - ws, global.char0y, 82);
    mk->depth = 202;
    mk->image_xscale = global.dir < 0 ? -1 : 1;
    m = mk->id;
    if (mk->y > e.view.y + 130) side = 0;
    timer = 0;
    phase = 1;
  }
  if (phase == -1) {
    timer += 1;
    if (timer >= 2) {
      // The last picture, kept at the picture's size and shown at half of it.
      if (global.screenshot >= 0) eng::sprite_delete(static_cast<int>(global.screenshot));
      global.screenshot = eng::sprite_create_from_surface(eng::picture_surface(), 0, 0, eng::picture_get_width(),
                                                          eng::picture_get_height(), 0, 0);
      e.goto_room("room_gameover");
      phase = -2;
    }
  }
  if (phase == 1) {
    timer = 0;
    if (!e.exists_kind(eng::kind_of<obj_fadeout>())) e.create<obj_fadeout>(e.view.x, e.view.y)->fadespeed = 0.005;
    if (auto* mk = e.find<obj_marker>(m)) mk->depth = 202;
    if (global.border_enabled == 1 && global.border_alpha > 0) global.border_alpha -= 0.005;
    snd_volume(global.batmusic[1], 0, 65);
    snd_volume(global.currentsong[1], 0, 65);
    if (const auto* cover = e.first<obj_fadeout>(); cover && eng::approx_ge(cover->image_alpha, 1)) phase = 2;
  }
  if (phase == 2) {
    if (e.exists(bg)) e.destroy(bg);
    auto* cover = e.first<obj_fadeout>();
    if (cover) cover->fadespeed = -0.025;
    timer += 1;
    const bool clear = !cover || eng::approx_le(cover->image_alpha, 0);
    if (clear) {
      auto* mk = e.find<obj_marker>(m);
      if (mk && timer >= 90) mk->sprite_index = eng::sprite_find("spr_bon_sitting");
      if (timer >= 120) {
        if (mk) {
          mk->sprite_index = eng::sprite_find("spr_bon_dead");
          mk->depth = -100;
        }
        snd_stop(global.currentsong[1]);
        global.currentsong[0] = mus_init("mus_gameover.ogg");
        global.currentsong[1] = mus_play(global.currentsong[0]);
        if (cover) e.destroy(*cover);
        phase = 3;
      }
    }
  }
}

void obj_gameover::leave() {
  auto& e = E();
  make_fadein(-0.04);
  snd_stop(global.currentsong[1]);
  const double slot = global.filechoice;
  global.filechoice = temp_slot;
  const bool loaded = scr_load();
  global.filechoice = slot;
  if (!loaded) {
    // No temporary save that can be read: back to the title rather than
    // into a game that is not there, through a restart as Return to Title
    // does, so a new game from there starts on a new game's state (not in
    // the lost battle's).
    eng::log_line("game over: no temporary save to load, back to the menu");
    config_write_number("SKIPINTRO", "SKIPINTRO", 1);
    e.restart_game();
  }
  e.destroy(*this);
}

void obj_gameover::on_draw_begin() {
  // Under the fallen figure's feet, wherever its sprite keeps its origin.
  if (phase >= 2) {
    const int figure = eng::sprite_find("spr_bon_dead");
    const double fx = eng::sprite_get_width(figure) / 2.0 - eng::sprite_get_xoffset(figure);
    const double fy = eng::sprite_get_height(figure) - eng::sprite_get_yoffset(figure) - 2;
    eng::draw_sprite(eng::sprite_find("spr_gameover_spotlight"), 0, global.char0x - ws + fx, global.char0y + fy);
  }
}

double obj_gameover::skip_cover_alpha() const {
  // The covers added after the first, the newest at 0.005.
  double clear = 1;
  for (int j = 1; j <= static_cast<int>(skip_covers); ++j) clear *= 1 - std::min(1.0, 0.005 * j);
  return 1 - clear;
}

void obj_gameover::on_draw_end() { screens::draw_view_cover(skip_cover_alpha()); }

void obj_gameover::on_draw() {
  if (phase < 2) return;
  const eng::View& v = E().view;
  eng::draw_sprite_ext(sprite_index, 0, v.x + ws + 160, v.y + (side == 0 ? 50 : 190), 1, 1, 0, eng::c_white,
                       image_alpha);
}
