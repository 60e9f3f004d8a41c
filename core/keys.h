#pragma once
// Key codes in the Windows virtual-key numbering (what bindings and binding
// files hold) and pad button codes 32769-32784, over SDL's devices.
#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/runtime/input.h"

constexpr int vk_none = -1;  // an alias input turned off: never down
constexpr int vk_f4 = 115;
constexpr int vk_f11 = 122;
constexpr int vk_enter = 13;
constexpr int vk_alt = 18;
constexpr int pad_none = 999;
constexpr int pad_code_first = 32769, pad_code_last = 32784;
// A trigger counts as a held button past this much of its travel.
constexpr double trigger_threshold = 0.5;

// The virtual-key codes that an SDL key gives: a left or right Shift, Ctrl
// or Alt gives both its sided code and the plain one (160 and 16).
std::vector<int> vk_codes_of(SDL_Keycode key);

// Whether a key of that virtual-key code is held, or went down this frame.
bool vk_held(const eng::DeviceState& dev, int vk);
bool vk_pressed(const eng::DeviceState& before, const eng::DeviceState& now, int vk);
// Every virtual-key code that went down this frame (for the rebinding page).
std::vector<int> vk_pressed_all(const eng::DeviceState& before, const eng::DeviceState& now);

// Whether a pad button code is held on that pad; 999 and unknown codes never are.
bool pad_code_held(const eng::PadState& pad, int code);
// Every pad button code that went down this frame.
std::vector<int> pad_codes_pressed(const eng::PadState& before, const eng::PadState& now);
