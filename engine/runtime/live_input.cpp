/*
 * Drains SDL's event queue into a device state once per pump and tracks the open game controllers
 * and touching fingers between pumps. Events are dispatched first, with keys, buttons and touches
 * going through the poll; the stick and trigger axes are then read directly from the pads still
 * open. Pads are keyed by SDL's instance id and mapped to a slot in the state, and their arrival
 * and loss are also posted to the engine as async events.
 */
#include "engine/runtime/live_input.h"

#include <utility>

#include "engine/runtime/engine.h"

namespace eng {

LiveInput::~LiveInput() {
  for (auto& [id, pad] : pads_) SDL_GameControllerClose(pad.controller);
}

void LiveInput::pump(DeviceState& state, InputPoll& poll) {
  SDL_Event e;
  while (SDL_PollEvent(&e)) handle(e, state, poll);
  // Runs after the events, so a pad added in this pump already reports its axes and a removed one
  // is no longer touched.
  for (auto& [id, pad] : pads_) {
    if (pad.slot >= static_cast<int>(state.pads.size())) continue;
    PadState& p = state.pads[pad.slot];
    for (int a = 0; a < pad_axis_count; ++a)
      p.axes[a] = SDL_GameControllerGetAxis(pad.controller, static_cast<SDL_GameControllerAxis>(a)) / 32767.0;
  }
}

void LiveInput::handle(const SDL_Event& e, DeviceState& state, InputPoll& poll) {
  switch (e.type) {
    case SDL_QUIT:
      engine_.end_game();
      break;
    case SDL_KEYDOWN:
      // Holding a key makes the system send repeated key-down events; only the first counts as a
      // press.
      if (!e.key.repeat) poll.key(state, e.key.keysym.sym, true);
      break;
    case SDL_KEYUP:
      poll.key(state, e.key.keysym.sym, false);
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (auto it = pads_.find(e.cbutton.which); it != pads_.end())
        poll.pad_button(state, it->second.slot, e.cbutton.button, e.type == SDL_CONTROLLERBUTTONDOWN);
      break;
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index, but for a removed one it is the instance
      // id, hence the different parameter types of open_pad and close_pad.
      open_pad(e.cdevice.which, state);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      close_pad(e.cdevice.which, state);
      break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
      touch(e.tfinger, e.type != SDL_FINGERUP, state, poll);
      break;
    default:
      break;
  }
}

void LiveInput::open_pad(int device, DeviceState& state) {
  SDL_GameController* c = SDL_GameControllerOpen(device);
  if (!c) return;
  const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
  // SDL can announce a pad that is already open. Opening it again only raised its reference count,
  // so this close gives back the extra reference and the pad keeps its slot.
  if (pads_.count(id)) {
    SDL_GameControllerClose(c);
    return;
  }
  // Takes the lowest free slot, so the other pads keep theirs: if slot 1 of 0, 1 and 2 was lost,
  // the next pad becomes 1. The list grows only when every slot is connected.
  int slot = 0;
  while (slot < static_cast<int>(state.pads.size()) && state.pads[slot].connected) ++slot;
  if (slot >= static_cast<int>(state.pads.size())) state.pads.resize(slot + 1);
  state.pads[slot] = PadState{};
  state.pads[slot].connected = true;
  const char* name = SDL_GameControllerName(c);
  state.pads[slot].description = name ? name : "Gamepad";
  // Buttons already down when the pad arrives send no event.
  for (int b = 0; b < pad_button_count; ++b)
    state.pads[slot].buttons[b] = SDL_GameControllerGetButton(c, static_cast<SDL_GameControllerButton>(b)) != 0;
  pads_[id] = OpenPad{c, slot};
  notify("gamepad discovered", slot);
}

void LiveInput::close_pad(SDL_JoystickID id, DeviceState& state) {
  auto it = pads_.find(id);
  if (it == pads_.end()) return;
  // Copied before the erase, which invalidates the iterator.
  const int slot = it->second.slot;
  SDL_GameControllerClose(it->second.controller);
  pads_.erase(it);
  // The slot is blanked rather than removed, since removing it would renumber the pads after it.
  if (slot < static_cast<int>(state.pads.size())) state.pads[slot] = PadState{};
  notify("gamepad lost", slot);
}

void LiveInput::touch(const SDL_TouchFingerEvent& f, bool down, DeviceState& state, InputPoll& poll) {
  int slot = -1;
  // A lifted finger's id stays in fingers_, so a match counts only while that touch is still down.
  for (int i = 0; i < touch_point_count; ++i)
    if (fingers_[i] == f.fingerId && state.touches[i].down) slot = i;
  // A finger not yet known takes the first free slot. A lift without a known slot, or a finger
  // beyond touch_point_count, is dropped below.
  if (slot < 0 && down)
    for (int i = 0; i < touch_point_count && slot < 0; ++i)
      if (!state.touches[i].down) slot = i;
  if (slot < 0) return;
  fingers_[slot] = f.fingerId;
  // SDL gives finger positions as fractions of the window, so x 0.5 in a window 640 wide becomes
  // 320. This size serves when the event names no existing window.
  int w = 640, h = 480;
  if (SDL_Window* win = SDL_GetWindowFromID(f.windowID)) SDL_GetWindowSize(win, &w, &h);
  poll.touch(state, slot, TouchPoint{down, f.x * w, f.y * h});
}

void LiveInput::notify(const std::string& what, int slot) {
  AsyncEvent ev;
  ev.type = "system";
  ev.fields["event_type"] = Value(what);
  ev.fields["pad_index"] = Value(static_cast<double>(slot));
  engine_.post_async_all(std::move(ev));
}

}  // namespace eng
