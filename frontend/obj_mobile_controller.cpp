/*
 * Turns touches on the screen into held, pressed and released states per button, and draws the
 * overlay. The first begin-update only lays out the zones from the display size; later ones test
 * each zone against the current touches and compare the result with the previous held state. The
 * lights come from global.input_held instead of the touches, so they show the logical inputs
 * whatever set them.
 */
#include "frontend/obj_mobile_controller.h"

#include <cmath>

#include "core/input.h"
#include "core/obj_time.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/platform.h"

QM_REGISTER_KIND(obj_mobile_controller);

namespace touch_rules {

// The order must match the input constants, since zones_[n] feeds mb_held[n]. Positions hang on
// the screen's edges: at sc 2.5 and H 720, DOWN lies at (152.5, 640). Neighbouring d-pad centres
// are about 47 or 48 sc apart, less than two radii of 25 sc, so one finger between them can hold a
// diagonal.
std::array<Point, zone_count> zone_centres(double W, double H, double sc) {
  return {{
      {61 * sc, H - 32 * sc},       // DOWN
      {94 * sc, H - 66 * sc},       // RIGHT
      {61 * sc, H - 100 * sc},      // UP
      {27 * sc, H - 66 * sc},       // LEFT
      {W - 65 * sc, H - 45 * sc},   // JUMP
      {W - 31 * sc, H - 80 * sc},   // ACTION
      {W - 23 * sc, 14 + 20 * sc},  // MENU
      {W - 65 * sc, H - 114 * sc},  // GRAB
      {W - 101 * sc, H - 80 * sc},  // MAGIC
      {W - 58 * sc, 14},            // the opacity toggle
  }};
}

bool zone_touched(const eng::DeviceState& now, const eng::DeviceState& before, Point centre, double radius,
                  bool new_only) {
  for (size_t i = 0; i < now.touches.size(); ++i) {
    const eng::TouchPoint& t = now.touches[i];
    // A new touch is told by the same slot being up in the earlier state, so a finger sliding into
    // the zone is not new.
    if (!t.down || (new_only && before.touches[i].down)) continue;
    if (std::hypot(t.x - centre.x, t.y - centre.y) < radius) return true;
  }
  return false;
}

double next_alpha(double alpha) { return alpha >= 1 ? 0 : alpha + 0.25; }

}  // namespace touch_rules

void obj_mobile_controller::on_create() {
  persistent = true;
  const obj_time* driver = eng::engine().first<obj_time>();
  // Without a driver the multiplier counts as 1. A multiplier of 2 gives sc 5 and a touch radius
  // of 125 pixels.
  sc = 2.5 * (driver ? driver->window_size_multiplier : 1);
  alpha = 0.5;
}

void obj_mobile_controller::on_user_event(int n) {
  if (n == 0) layout();
}

void obj_mobile_controller::layout() {
  W_ = eng::platform().display_width();
  H_ = eng::platform().display_height();
  zones_ = touch_rules::zone_centres(W_, H_, sc);
  // Prompts name the overlay's buttons instead of the keys they stand for.
  global.asc_def[32] = " || ";
  global.asc_def[67] = "X";
  global.asc_def[88] = "A";
  global.asc_def[68] = "Y";
  global.asc_def[90] = "B";
  laid_out_ = true;
  // Remembered so that on_begin_update can notice a changed border setting and lay out again.
  layout_border_ = global.border_enabled;
}

void obj_mobile_controller::on_begin_update() {
  if (!laid_out_) {
    layout();
    return;
  }
  // Acts on the touch found in the previous update. Only new touches count there, so a resting
  // finger moves the opacity one step.
  if (toggle_touched_) alpha = touch_rules::next_alpha(alpha);

  const auto& in = eng::engine().input();
  for (int n = 0; n <= MAGIC; ++n) {
    const bool touched = touch_rules::zone_touched(in.now(), in.before(), zones_[n], radius(), false);
    // Read before mb_held is overwritten, as both edges depend on it: a finger sliding from one
    // button to another releases the first and presses the second.
    const bool was = mb_held[n] == 1;
    mb_held[n] = touched ? 1 : 0;
    mb_pressed[n] = touched && !was ? 1 : 0;
    mb_released[n] = !touched && was ? 1 : 0;
  }
  toggle_touched_ =
      touch_rules::zone_touched(in.now(), in.before(), zones_[touch_rules::opacity_zone], radius(), true);

  // The lights follow the logical inputs, which are still last frame's here.
  const auto& held = global.input_held;
  // Opposite directions held together cancel out and light neither arm.
  dpad_light = {held[UP] && !held[DOWN] ? 1.0 : 0.0, held[LEFT] && !held[RIGHT] ? 1.0 : 0.0,
                held[DOWN] && !held[UP] ? 1.0 : 0.0, held[RIGHT] && !held[LEFT] ? 1.0 : 0.0};
  pause_light = held[MENU] || held[ESCAPE] ? 1 : 0;
  a_light = held[ACTION] || held[SHIFT] ? 1 : 0;
  b_light = held[JUMP] || held[ENTER] ? 1 : 0;
  y_light = held[MAGIC] ? 1 : 0;
  x_light = held[GRAB] ? 1 : 0;

  if (global.border_enabled != layout_border_) layout();
}

void obj_mobile_controller::on_draw_screen() {
  if (!laid_out_) return;
  auto draw = [&](const char* name, double frame, double x, double y, double angle) {
    const int s = eng::sprite_find(name);
    if (s >= 0) eng::draw_sprite_ext(s, frame, x, y, sc, sc, angle, eng::c_white, alpha);
  };
  // One arm's sprite is turned in quarter steps about the pad's centre; k follows the order of
  // dpad_light.
  for (int k = 0; k < 4; ++k) draw("mobile_dpad", dpad_light[k], 61 * sc, H_ - 66 * sc, 90.0 * k);
  draw("mobile_buttons_misc", 2, W_ - 42 * sc, 7, 0);
  draw("mobile_buttons_misc", pause_light, W_ - 6 * sc, 7, 0);
  // These offsets repeat the button centres in zone_centres(), so a button moved here must move
  // there too.
  draw("mobile_button_a", a_light, W_ - 31 * sc, H_ - 80 * sc, 0);
  draw("mobile_button_b", b_light, W_ - 65 * sc, H_ - 45 * sc, 0);
  draw("mobile_button_y", y_light, W_ - 101 * sc, H_ - 80 * sc, 0);
  draw("mobile_button_x", x_light, W_ - 65 * sc, H_ - 114 * sc, 0);
}
