#pragma once
// The twelve logical inputs that play and menus read, and the polling that
// turns the devices into them once a frame.
#include <string>

#include "core/global.h"
#include "engine/runtime/input.h"

constexpr int DOWN = 0, RIGHT = 1, UP = 2, LEFT = 3, JUMP = 4, ACTION = 5, MENU = 6, GRAB = 7, MAGIC = 8, ENTER = 9,
              SHIFT = 10, ESCAPE = 11;

// The state of input n in this frame, 1 or 0; 0 for n outside 0-11.
double control_pressed(double n);
double control_held(double n);
double control_released(double n);

// Default key and pad bindings; makes the gamepad tracker when none exists.
void scr_controls_default();
// Fills the key captions.
void scr_ascii_input_names();
// The caption of a key code, "" for one without a caption, -1 or out of range.
std::string key_caption(double code);

// 1 when that pad's left stick is pushed at least `axis_value` in the
// direction of input n (0 down, 1 right, 2 up, 3 left), else 0.
double scr_gamepad_axis_check(const eng::PadState& pad, double n, double axis_value);
double scr_gamepad_axis_check(double pad, double n);  // the running devices, threshold 0.4

// The prompt glyph sprite of a pad button code; the DualShock set while the
// tracker's pad is one. The second argument is unused.
double getbuttonsprite(double code, double unused);
double button_glyph(double code, bool dualshock);
constexpr int glyph_fallback = 332;

// Which devices count this frame.
struct PollSource {
  const eng::DeviceState* devices = nullptr;
  bool gamepad_active = false;
  int gamepad_id = 0;
  double axis_value = 0.4;
};
// Steps 1, 3 and 4 of the polling: clears pressed and released, then turns
// each input's down state into pressed, held and released.
void poll_inputs(const PollSource& src);

// The 90-frame re-pick: while the pad in use stays connected nothing
// changes; otherwise the lowest connected pad is picked, or pad input goes off.
struct PadChoice {
  bool active;
  int id;
};
PadChoice repick_gamepad(const eng::DeviceState& dev, bool active, int id);
