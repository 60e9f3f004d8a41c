/*
 * Turns keyboard and gamepad state into twelve logical inputs, and supplies the captions and
 * glyphs that show their bindings. poll_inputs merges the bound key, the bound pad button and, for
 * directions, the left stick into one down state, then compares it with the held state left by the
 * previous call to find presses and releases. The control queries only read those arrays, so they
 * answer for the latest poll, and a second poll in the same frame would erase its presses and
 * releases.
 */
#include "core/input.h"

#include <cmath>

#include "core/keys.h"

namespace {

// Fractions are refused as well as numbers out of range, because the value becomes an array index;
// NaN fails the first comparison.
bool valid_input(double n) { return n >= 0 && n < input_count && n == std::floor(n); }

double state_of(const Numbers<input_count>& states, double n) {
  return valid_input(n) ? states[static_cast<size_t>(n)] : 0;
}

struct Glyphs {
  int code, generic, dualshock;
};
constexpr Glyphs glyph_table[] = {
    {32769, 324, 329}, {32770, 326, 325}, {32771, 328, 327}, {32772, 330, 331},
    {32773, 320, 323}, {32774, 322, 321}, {32775, 318, 319}, {32776, 316, 317},
    {32777, 341, 344}, {32778, 343, 342}, {32779, 345, 346}, {32780, 347, 348},
    {32781, 333, 334}, {32782, 339, 340}, {32783, 337, 338}, {32784, 335, 336},
};

}  // namespace

double control_pressed(double n) { return state_of(global.input_pressed, n); }
double control_held(double n) { return state_of(global.input_held, n); }
double control_released(double n) { return state_of(global.input_released, n); }

void scr_ascii_input_names() {
  auto& a = global.asc_def;
  // Codes not named below must read as no caption, also when the table is filled again.
  a.fill("");
  const std::pair<int, const char*> named[] = {
      {8, "Backspace"},   {9, "Tab"},         {12, "Numpad 5 (nmlk off)"}, {13, "Enter"},
      {16, "Shift"},      {17, "Control"},    {18, "Alt"},                 {19, "Pause"},
      {20, "Caps lock"},  {27, "Escape"},     {32, "Space"},               {33, "Page up"},
      {34, "Page down"},  {35, "End"},        {36, "Home"},                {37, "←"},
      {38, "↑"},          {39, "→"},          {40, "↓"},                   {45, "Insert"},
      {46, "Delete"},     {91, "Windows"},    {106, "Numpad *"},           {107, "Numpad +"},
      {109, "Numpad -"},  {110, "Numpad ."},  {111, "Numpad /"},           {144, "Num lock"},
      {145, "Scroll lock"}, {160, "Left Shift"}, {161, "Right Shift"},     {162, "Left Ctrl"},
      {163, "Right Ctrl"}, {164, "Left Alt"}, {165, "Right Alt"},          {186, ";"},
      {187, "="},         {188, ","},         {189, "-"},                  {190, "."},
      {191, "?"},         {192, "~"},         {219, "["},                  {220, "\\"},
      {221, "]"},         {222, "'"},
  };
  for (auto [code, text] : named) a[code] = text;
  for (int d = 0; d <= 9; ++d) {
    // The digit row is 48 to 57 and the numpad 96 to 105, so 53 gives "5" and 101 gives "Numpad
    // 5".
    a[48 + d] = std::to_string(d);
    a[96 + d] = "Numpad " + std::to_string(d);
  }
  for (int l = 0; l < 26; ++l) a[65 + l] = std::string(1, static_cast<char>('A' + l));
  // Counts from 1, so F1 lands on 112 and F12 on 123, just past "Numpad /" at 111.
  for (int f = 1; f <= 12; ++f) a[111 + f] = "F" + std::to_string(f);
}

std::string key_caption(double code) {
  // The range test is negated so that NaN is refused too, before the cast to an index.
  if (!(code >= 0 && code < key_caption_count) || code != std::floor(code)) return "";
  return global.asc_def[static_cast<size_t>(code)];
}

double scr_gamepad_axis_check(const eng::PadState& pad, double n, double axis_value) {
  const double h = pad.axes[SDL_CONTROLLER_AXIS_LEFTX], v = pad.axes[SDL_CONTROLLER_AXIS_LEFTY];
  // Down and right are the positive ends of the axes. The threshold itself counts, and a diagonal
  // push can satisfy two directions at once.
  if (n == DOWN) return v >= axis_value;
  if (n == RIGHT) return h >= axis_value;
  if (n == UP) return v <= -axis_value;
  if (n == LEFT) return h <= -axis_value;
  return 0;
}

double button_glyph(double code, bool dualshock) {
  for (const Glyphs& g : glyph_table)
    if (g.code == code) return dualshock ? g.dualshock : g.generic;
  // Reached by codes with no row, such as the 999 that fills unbound pad entries.
  return glyph_fallback;
}

void poll_inputs(const PollSource& src) {
  global.input_pressed.fill(0);
  global.input_released.fill(0);
  const eng::DeviceState& dev = *src.devices;
  const eng::PadState* pad = nullptr;
  // An id beyond the pad list leaves pad null, and the poll then uses the keyboard alone.
  if (src.gamepad_active && src.gamepad_id >= 0 && src.gamepad_id < static_cast<int>(dev.pads.size()))
    pad = &dev.pads[static_cast<size_t>(src.gamepad_id)];
  for (int n = 0; n < input_count; ++n) {
    bool down = vk_held(dev, static_cast<int>(global.input_k[n]));
    if (pad) {
      down = down || pad_code_held(*pad, static_cast<int>(global.input_g[n]));
      // Only inputs 0 to 3 are directions; the others have no stick equivalent.
      if (n <= LEFT) down = down || scr_gamepad_axis_check(*pad, n, src.axis_value) != 0;
    }
    if (down) {
      // Held still has last poll's value here, so it must be tested before it is overwritten. Down
      // for three polls and then up gives pressed 1, 0, 0, 0, held 1, 1, 1, 0 and released 0, 0,
      // 0, 1.
      if (global.input_held[n] == 0) global.input_pressed[n] = 1;
      global.input_held[n] = 1;
    } else {
      if (global.input_held[n] == 1) global.input_released[n] = 1;
      global.input_held[n] = 0;
    }
  }
}

PadChoice repick_gamepad(const eng::DeviceState& dev, bool active, int id) {
  auto connected = [&](int i) { return i >= 0 && i < static_cast<int>(dev.pads.size()) && dev.pads[i].connected; };
  // The flag is handed back as it came, so a connected pad never switches pad input on or off
  // here.
  if (connected(id)) return {active, id};
  for (int i = 0; i < static_cast<int>(dev.pads.size()); ++i)
    if (connected(i)) return {true, i};
  return {false, id};
}
