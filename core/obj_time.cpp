/*
 * Drives each frame: reads the inputs, switches full screen, and composes the picture into the
 * window. on_update arms timers and calls poll, which fills the global input arrays; on_pre_draw
 * fits the view and works out global.window_scale, which on_post_draw then uses to place the
 * border, the picture and the optional filter. The arithmetic sits in frame_rules, apart from the
 * engine calls. Settings such as border_enabled and filter are read from the global state on every
 * frame, so a change needs no restart.
 */
#include "core/obj_time.h"

#include <algorithm>
#include <cmath>

#include "core/config.h"
#include "core/global.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/obj_gamecontroller.h"
#include "core/lang.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/log.h"
#include "engine/runtime/platform.h"
#include "frontend/obj_mobile_controller.h"

QM_REGISTER_KIND(obj_time);

// While this is null, no cutscene is assumed.
bool (*leader_cutscene_probe)() = nullptr;

namespace frame_rules {

// Finds the largest whole multiple, from 5 down to 2, that leaves room to spare on both axes. The
// comparison is strict: a display exactly three pictures wide gets 2 at most.
int window_multiplier(double display_w, double display_h) {
  for (int m = 5; m >= 2; --m)
    if (display_w > picture_w * m && display_h > picture_h * m) return m;
  return 1;
}

// The tighter axis decides, so the whole picture fits. A 640x480 picture in a 1920x1080 window
// gives min(3, 2.25) = 2.25; with gamescale 1 that drops to 2 for even pixels, except in border
// mode 2.
double picture_scale(double ww, double wh, double sw, double sh, double gamescale, double border_mode) {
  double s = std::min(ww / sw, wh / sh);
  if (gamescale == 1 && border_mode != 2) s = std::floor(s);
  return s;
}

// Centres the scaled picture on whole pixels: 640x480 at scale 2 in a 1920x1080 window starts at
// (320, 60).
Corner picture_corner(double ww, double wh, double sw, double sh, double scale) {
  return {std::floor((ww - sw * scale) / 2), std::floor((wh - sh * scale) / 2)};
}

void border_fade(double& border_alpha, double& borderfade, double border_mode) {
  if (border_mode != 1) {
    border_alpha = 0;
    return;
  }
  // The flag requests a fade and clears itself at full strength; from 0, steps of 0.025 take 40
  // updates. Without a request the border keeps its alpha.
  if (borderfade != 1) return;
  if (border_alpha < 1) border_alpha += border_fade_step;
  // Sums of 0.025 miss 1 by a rounding error; within the tolerance counts as there.
  if (border_alpha >= 1 - 1e-9) {
    border_alpha = 1;
    borderfade = 0;
  }
}

void fit_view(eng::View& view, double room_width, double border_mode, bool leader_in_cutscene) {
  if (border_mode == 2) {
    if (leader_in_cutscene) return;
    view.w = 427;
    // Centres a 320-wide room in the wider view: (320 - 427) / 2 is -53.5, kept as -53. The last
    // line of this function looks for exactly this value to undo it, so the two must change
    // together.
    if (room_width == 320) view.x = -53;
    return;
  }
  // Brings a view left at 427 by the wide mode back to 320; widths of exactly 320 and 640 pass
  // unchanged.
  if (view.w > 320 && view.w < 640) view.w = 320;
  if (view.w > 640) view.w = 640;
  if (room_width == 320 && view.x == -53) view.x = 0;
}

}  // namespace frame_rules

namespace {

// The tints of the composition, as RGB.
const int tint_white = eng::make_colour_rgb(255, 255, 255);
// Red, green and blue in that order. Added together they pass 255 in every channel (red 255 + 76 +
// 0, green 28 + 255 + 38, blue 66 + 0 + 255), so white areas stay white where the shifted copies
// overlap.
const int tint_channels[3] = {eng::make_colour_rgb(255, 28, 66), eng::make_colour_rgb(76, 255, 0),
                              eng::make_colour_rgb(0, 38, 255)};
const int tint_halo = eng::make_colour_rgb(169, 255, 255);

// Looks the kind up by name, so one that is not registered simply counts as absent.
bool kind_exists(const char* name) {
  const eng::KindId k = eng::KindRegistry::get().find(name);
  return k != eng::no_kind && eng::engine().exists_kind(k);
}

}  // namespace

void obj_time::on_create() {
  fullscreen_toggle = 0;
  borderfade = 0;
  gamepad_check_timer = 0;
  axis_value = 0.4;
  auto& e = eng::engine();
  if (e.count(eng::kind_of<obj_time>()) > 1) {
    e.destroy(*this);
    return;
  }
  persistent = true;
  // The composition below draws the picture into the window itself.
  display_w_ = eng::platform().display_width();
  display_h_ = eng::platform().display_height();
  window_size_multiplier = frame_rules::window_multiplier(display_w_, display_h_);
  if (window_size_multiplier > 1) {
    size_window();
    timer[2] = 1;
  }
  if (global.lang == "ru")
    LANG_TEXTDATA_RU();
  else
    LANG_TEXTDATA_EN();
  // Full screen is applied by timer 0, not here, which lets game_startup still write the setting
  // on mobile after this object is made.
  timer[0] = 20;
  // Also creates the gamepad tracker if there is none, which poll looks up on every update.
  scr_controls_default();
  scr_ascii_input_names();
  global.input_pressed.fill(0);
  global.input_held.fill(0);
  global.input_released.fill(0);
}

void obj_time::size_window() {
  const double m = window_size_multiplier;
  const double w = global.border_enabled == 2 ? frame_rules::wide_picture_w : frame_rules::picture_w;
  eng::window_set_size(static_cast<int>(w * m), static_cast<int>(frame_rules::picture_h * m));
}

void obj_time::on_timer(int n) {
  switch (n) {
    case 0:
      eng::window_set_fullscreen(config_read_number("SCREEN", "FULLSCREEN", 0) == 1);
      break;
    case 1:
      if (eng::window_get_fullscreen()) {
        eng::window_set_fullscreen(false);
        config_write_number("SCREEN", "FULLSCREEN", 0);
        // Measured again because the multiplier decides the window size; at 1 the window is
        // neither resized nor centred here.
        window_size_multiplier = frame_rules::window_multiplier(display_w_, display_h_);
        if (window_size_multiplier > 1) {
          size_window();
          // Armed from the update, so it counts from the next frame whatever
          // the order of the timers within this one.
          recentre_ = true;
        }
      } else {
        eng::window_set_fullscreen(true);
        config_write_number("SCREEN", "FULLSCREEN", 1);
      }
      // Cleared only once the switch is done; left at 1, it would make on_update arm the timer
      // again and flip the mode back.
      fullscreen_toggle = 0;
      break;
    case 2:
      eng::window_center();
      break;
    default:
      break;
  }
}

void obj_time::on_update() {
  if (recentre_) {
    timer[2] = 1;
    recentre_ = false;
  }
  if (global.lang != "ru") global.lang = "en";
  frame_rules::border_fade(global.border_alpha, borderfade, global.border_enabled);
  const auto& in = eng::engine().input();
  // F4, F11 and Alt+Enter each switch full screen.
  const bool alt_enter = vk_held(in.now(), vk_alt) && vk_pressed(in.before(), in.now(), vk_enter);
  if (vk_pressed(in.before(), in.now(), vk_f4) || vk_pressed(in.before(), in.now(), vk_f11) || alt_enter ||
      fullscreen_toggle == 1)
    timer[1] = 1;
  // Several triggers in one update still set the same timer to 1, so the mode flips once and not
  // twice.
  poll();
}

void obj_time::poll() {
  auto& e = eng::engine();
  const eng::DeviceState& dev = e.input().now();
  obj_gamecontroller* pads = e.first<obj_gamecontroller>();
  // The choice of pad is looked at again every 90 updates, before the source below is filled, so a
  // new pick counts in the same update.
  if (++gamepad_check_timer >= 90) {
    gamepad_check_timer = 0;
    if (pads) {
      PadChoice c = repick_gamepad(dev, pads->gamepad_active == 1, static_cast<int>(pads->gamepad_id));
      pads->gamepad_active = c.active ? 1 : 0;
      pads->gamepad_id = c.id;
    }
  }
  PollSource src;
  src.devices = &dev;
  src.gamepad_active = pads && pads->gamepad_active == 1;
  src.gamepad_id = pads ? static_cast<int>(pads->gamepad_id) : 0;
  src.axis_value = axis_value;
  poll_inputs(src);
  // The touch overlay, where it runs, owns the inputs alone.
  if (const obj_mobile_controller* touch = e.first<obj_mobile_controller>()) {
    // Must follow poll_inputs: these copies replace what the keyboard and gamepad have just
    // written.
    global.input_pressed = touch->mb_pressed;
    global.input_held = touch->mb_held;
    global.input_released = touch->mb_released;
  }
}

void obj_time::on_room_start() { eng::log_line(std::to_string(eng::engine().room())); }

void obj_time::on_pre_draw() {
  auto& e = eng::engine();
  const double ww = eng::window_get_width(), wh = eng::window_get_height();
  const double sw = eng::picture_get_width(), sh = eng::picture_get_height();
  // A window without a size keeps the last scale, as a zero here would shrink the picture to
  // nothing.
  if (ww > 0 && wh > 0) global.window_scale = frame_rules::picture_scale(ww, wh, sw, sh, global.gamescale, global.border_enabled);

  const bool cutscene = leader_cutscene_probe && leader_cutscene_probe();
  frame_rules::fit_view(e.view, e.room_width, global.border_enabled, cutscene);
  size_window();
  const int pw = global.border_enabled == 2 ? frame_rules::wide_picture_w : frame_rules::picture_w;
  eng::picture_set_size(pw, frame_rules::picture_h);
  // compose_filtered creates the surface only when it is missing, so one of the old width has to
  // be replaced here after a change of border mode. The height is the same in every mode and needs
  // no check.
  if (global.filter == 1 && eng::surface_exists(filter_surface) &&
      eng::surface_get_width(filter_surface) != pw) {
    eng::surface_free(filter_surface);
    filter_surface = eng::surface_create(pw, frame_rules::picture_h);
  }
}

void obj_time::on_post_draw() {
  eng::compose_begin();
  const double ww = eng::window_get_width(), wh = eng::window_get_height();
  // A window of no size (minimised) shows nothing.
  if (ww <= 0 || wh <= 0) return;
  const double sw = eng::picture_get_width(), sh = eng::picture_get_height();
  const double scale = global.window_scale;
  const auto [x0, y0] = frame_rules::picture_corner(ww, wh, sw, sh, scale);

  const bool halo = kind_exists("obj_dark_halo");
  const int tint = halo ? tint_halo : tint_white;
  int channel[3];
  for (int c = 0; c < 3; ++c) channel[c] = halo ? eng::merge_colour(tint_channels[c], tint_halo, 0.5) : tint_channels[c];

  if (global.border_enabled == 1 && eng::window_get_fullscreen()) {
    const int border = eng::sprite_find("spr_border");
    // Drawn before the picture, so the picture covers it where they overlap. The sprite takes half
    // the picture's scale; a missing sprite is skipped.
    if (border >= 0) eng::draw_sprite_ext(border, 0, x0, y0, scale / 2, scale / 2, 0, eng::c_white, global.border_alpha);
  }
  if (global.filter != 1) {
    eng::draw_surface_ext(eng::picture_surface(), x0, y0, scale, scale, 0, tint, 1);
    return;
  }
  compose_filtered(x0, y0, scale, tint, channel);
}

void obj_time::compose_filtered(double x0, double y0, double scale, int tint, const int channel_tint[3]) {
  const int sw = eng::picture_get_width(), sh = eng::picture_get_height();
  if (!eng::surface_exists(filter_surface)) filter_surface = eng::surface_create(sw, sh);
  // Without a target the draws below would land in the window, so the frame goes without a picture
  // instead.
  if (!eng::surface_set_target(filter_surface)) return;
  // Additive drawing builds on what is already there; without this clear, each frame would add to
  // the last and burn out to white.
  eng::draw_clear_alpha(eng::c_black, 0);
  const eng::BlendMode blend = eng::draw_get_blend_mode();
  eng::draw_set_blend_mode(eng::BlendMode::add);
  // Red, green and blue each shifted one picture pixel: the colour fringes.
  eng::draw_surface_ext(eng::picture_surface(), 1, 0, 1, 1, 0, channel_tint[2], 1);
  eng::draw_surface_ext(eng::picture_surface(), 0, 1, 1, 1, 0, channel_tint[1], 1);
  eng::draw_surface_ext(eng::picture_surface(), -1, 0, 1, 1, 0, channel_tint[0], 1);
  // Restored before the result goes to the window, where adding would mix it with the border
  // beneath.
  eng::draw_set_blend_mode(blend);
  eng::surface_reset_target();
  eng::draw_surface_ext(filter_surface, x0, y0, scale, scale, 0, tint, 1);

  // Scan lines: two window pixels of black on every even picture row.
  const double alpha = eng::draw_get_alpha();
  const int colour = eng::draw_get_colour();
  eng::draw_set_alpha(0.25);
  eng::draw_set_colour(eng::c_black);
  // At scale 3, picture row 2 starts at y0 + 6, so window rows y0 + 6 and y0 + 7 are darkened. The
  // far edges are inclusive, hence the - 1 on the right and the + 1 for two rows.
  for (int i = 0; i < sh; i += 2)
    eng::draw_rectangle(x0, y0 + i * scale, x0 + sw * scale - 1, y0 + i * scale + 1, false);
  eng::draw_set_alpha(alpha);
  eng::draw_set_colour(colour);
}
