/*
 * Keeps one persistent tracker of the gamepad in use and sets the default key and pad bindings.
 * System events switch the tracker on and off, while the free functions look it up for button
 * glyphs and axis checks and manage without it when it does not exist.
 */
#include "core/obj_gamecontroller.h"

#include "core/global.h"
#include "core/input.h"
#include "core/obj_time.h"
#include "engine/runtime/log.h"

QM_REGISTER_KIND(obj_gamecontroller);

namespace {
constexpr const char* dualshock_description = "Wireless Controller";
}

void obj_gamecontroller::on_create() {
  auto& e = eng::engine();
  // The count includes this instance, so a second tracker removes itself and the first keeps its
  // state.
  if (e.count(eng::kind_of<obj_gamecontroller>()) > 1) {
    e.destroy(*this);
    return;
  }
  persistent = true;
}

void obj_gamecontroller::on_async(const eng::AsyncEvent& ev) {
  if (ev.type != "system") return;
  const std::string what = eng::setting_string(ev.fields, "event_type");
  const int index = static_cast<int>(eng::setting_number(ev.fields, "pad_index", -1));
  eng::log_line("***** Event = " + what);
  if (what == "gamepad discovered") {
    const eng::PadState* pad = eng::engine().input().pad(index);
    // The tracker changes only for a pad that is really there; a newly found one then replaces the
    // pad in use.
    if (!pad || !pad->connected) return;
    gamepad_active = 1;
    gamepad_id = index;
    gamepad_type = pad->description == dualshock_description ? 1 : 0;
    eng::log_line("***** GAMEPAD DESCRIPTION: = " + pad->description);
  } else if (what == "gamepad lost" && index == gamepad_id) {
    // A lost idle pad leaves the one in use alone.
    gamepad_active = 0;
  }
}

void scr_controls_default() {
  // These must be set before input_g below, which copies their values; changing one later does not
  // alter the list.
  global.button0 = 32770;
  global.button1 = 32771;
  global.button2 = 32772;
  global.input_k = {40, 39, 38, 37, 90, 88, 32, 67, 68, 13, 16, 27};
  global.input_g = {32782, 32784, 32781, 32783, global.button0, global.button1, 32778, 32776, global.button2,
                    999, 999, 999};
  auto& e = eng::engine();
  obj_gamecontroller* tracker = e.first<obj_gamecontroller>();
  if (!tracker) tracker = e.create<obj_gamecontroller>(0, 0);
  tracker->gamepad_shoulderlb_reassign = 0;
}

double getbuttonsprite(double code, double) {
  const obj_gamecontroller* tracker = eng::engine().first<obj_gamecontroller>();
  return button_glyph(code, tracker && tracker->gamepad_type == 1);
}

double scr_gamepad_axis_check(double pad, double n) {
  const eng::PadState* p = eng::engine().input().pad(static_cast<int>(pad));
  const obj_time* driver = eng::engine().first<obj_time>();
  // Falls back to the value that obj_time::on_create sets, so the check behaves the same before
  // the driver exists.
  const double threshold = driver ? driver->axis_value : 0.4;
  return p ? scr_gamepad_axis_check(*p, n, threshold) : 0;
}
