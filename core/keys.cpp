/*
 * Translates SDL keyboard and controller state into the numeric codes that bindings use, and finds
 * the codes that are down or newly down. Key questions go through vk_codes_of, which turns one SDL
 * key into zero, one or two codes; pad questions go through pad_code_held. Nothing is remembered
 * between calls: a press is found by comparing two snapshots, up in the earlier and down in the
 * later, so the caller must pass them in that order.
 */
#include "core/keys.h"

#include <algorithm>
#include <unordered_map>

namespace {

// SDL keys that have a virtual-key code of their own; letters, digits and
// the function keys are ranges and handled below.
const std::unordered_map<SDL_Keycode, int>& key_table() {
  static const std::unordered_map<SDL_Keycode, int> table{
      {SDLK_BACKSPACE, 8},     {SDLK_TAB, 9},           {SDLK_CLEAR, 12},        {SDLK_RETURN, 13},
      {SDLK_KP_ENTER, 13},     {SDLK_PAUSE, 19},        {SDLK_CAPSLOCK, 20},     {SDLK_ESCAPE, 27},
      {SDLK_SPACE, 32},        {SDLK_PAGEUP, 33},       {SDLK_PAGEDOWN, 34},     {SDLK_END, 35},
      {SDLK_HOME, 36},         {SDLK_LEFT, 37},         {SDLK_UP, 38},           {SDLK_RIGHT, 39},
      {SDLK_DOWN, 40},         {SDLK_PRINTSCREEN, 44},  {SDLK_INSERT, 45},       {SDLK_DELETE, 46},
      {SDLK_LGUI, 91},         {SDLK_RGUI, 92},         {SDLK_APPLICATION, 93},  {SDLK_KP_0, 96},
      {SDLK_KP_1, 97},         {SDLK_KP_2, 98},         {SDLK_KP_3, 99},         {SDLK_KP_4, 100},
      {SDLK_KP_5, 101},        {SDLK_KP_6, 102},        {SDLK_KP_7, 103},        {SDLK_KP_8, 104},
      {SDLK_KP_9, 105},        {SDLK_KP_MULTIPLY, 106}, {SDLK_KP_PLUS, 107},     {SDLK_KP_MINUS, 109},
      {SDLK_KP_PERIOD, 110},   {SDLK_KP_DIVIDE, 111},   {SDLK_NUMLOCKCLEAR, 144}, {SDLK_SCROLLLOCK, 145},
      {SDLK_SEMICOLON, 186},   {SDLK_EQUALS, 187},      {SDLK_COMMA, 188},       {SDLK_MINUS, 189},
      {SDLK_PERIOD, 190},      {SDLK_SLASH, 191},       {SDLK_BACKQUOTE, 192},   {SDLK_LEFTBRACKET, 219},
      {SDLK_BACKSLASH, 220},   {SDLK_RIGHTBRACKET, 221}, {SDLK_QUOTE, 222},
  };
  return table;
}

// A modifier key with the code that both sides share and the code of its own side.
struct Sided {
  SDL_Keycode key;
  int plain, sided;
};
constexpr Sided sided_keys[] = {
    {SDLK_LSHIFT, 16, 160}, {SDLK_RSHIFT, 16, 161}, {SDLK_LCTRL, 17, 162},
    {SDLK_RCTRL, 17, 163},  {SDLK_LALT, 18, 164},   {SDLK_RALT, 18, 165},
};

// The SDL game-controller button of each pad code 32769-32784; the triggers
// (32775, 32776) are axes.
constexpr int pad_buttons[] = {
    SDL_CONTROLLER_BUTTON_A,          SDL_CONTROLLER_BUTTON_B,
    SDL_CONTROLLER_BUTTON_X,          SDL_CONTROLLER_BUTTON_Y,
    SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
    -1,                               -1,
    SDL_CONTROLLER_BUTTON_BACK,       SDL_CONTROLLER_BUTTON_START,
    SDL_CONTROLLER_BUTTON_LEFTSTICK,  SDL_CONTROLLER_BUTTON_RIGHTSTICK,
    SDL_CONTROLLER_BUTTON_DPAD_UP,    SDL_CONTROLLER_BUTTON_DPAD_DOWN,
    SDL_CONTROLLER_BUTTON_DPAD_LEFT,  SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
};

}  // namespace

std::vector<int> vk_codes_of(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return {static_cast<int>(key - SDLK_a) + 65};
  if (key >= SDLK_0 && key <= SDLK_9) return {static_cast<int>(key - SDLK_0) + 48};
  if (key >= SDLK_F1 && key <= SDLK_F12) return {static_cast<int>(key - SDLK_F1) + 112};
  // SDL numbers F13 to F24 apart from F1 to F12, so one range would not do. F13 gives 124,
  // directly after F12's 123.
  if (key >= SDLK_F13 && key <= SDLK_F24) return {static_cast<int>(key - SDLK_F13) + 124};
  for (const Sided& s : sided_keys)
    if (s.key == key) return {s.plain, s.sided};
  auto it = key_table().find(key);
  if (it != key_table().end()) return {it->second};
  return {};
}

bool vk_held(const eng::DeviceState& dev, int vk) {
  // vk_none is -1, so an input that is turned off stops here.
  if (vk <= 0) return false;
  for (SDL_Keycode k : dev.keys) {
    auto codes = vk_codes_of(k);
    if (std::find(codes.begin(), codes.end(), vk) != codes.end()) return true;
  }
  return false;
}

// Compares codes, not physical keys: with Left Shift already down, pressing Right Shift is a press
// of 161 but not of 16. Return and keypad Enter share 13 in the same way.
bool vk_pressed(const eng::DeviceState& before, const eng::DeviceState& now, int vk) {
  return vk_held(now, vk) && !vk_held(before, vk);
}

std::vector<int> vk_pressed_all(const eng::DeviceState& before, const eng::DeviceState& now) {
  std::vector<int> out;
  // Both Shifts going down together would give 16 twice, so a code already in the list is skipped;
  // the result is 16, 160, 161.
  for (SDL_Keycode k : now.keys)
    for (int vk : vk_codes_of(k))
      if (!vk_held(before, vk) && std::find(out.begin(), out.end(), vk) == out.end()) out.push_back(vk);
  std::sort(out.begin(), out.end());
  return out;
}

bool pad_code_held(const eng::PadState& pad, int code) {
  if (!pad.connected || code < pad_code_first || code > pad_code_last) return false;
  // The triggers must be answered before the table lookup, because their entries there are -1 and
  // would turn into a huge index.
  if (code == 32775) return pad.axes[SDL_CONTROLLER_AXIS_TRIGGERLEFT] >= trigger_threshold;
  if (code == 32776) return pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] >= trigger_threshold;
  // Code 32777, for example, is index 8, the Back button.
  return pad.buttons[static_cast<size_t>(pad_buttons[code - pad_code_first])];
}

// A disconnected pad holds nothing, so a button already down when the pad connects counts as
// pressed. The codes come out in ascending order.
std::vector<int> pad_codes_pressed(const eng::PadState& before, const eng::PadState& now) {
  std::vector<int> out;
  for (int code = pad_code_first; code <= pad_code_last; ++code)
    if (pad_code_held(now, code) && !pad_code_held(before, code)) out.push_back(code);
  return out;
}
