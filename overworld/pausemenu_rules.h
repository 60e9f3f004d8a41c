#pragma once
// The pause menu's rules that stand apart from its pages: equipping, the
// member cursor, the sliders, the settings cycles and the rebinding of keys.
#include <optional>
#include <vector>

namespace pausemenu {

// ---- equipment. Column 1 weapons, 2 armour; m a character id, r an inventory row.
struct EquipOutcome {
  bool allowed = false;  // the select sound; otherwise the refused sound and no change
  bool changes = false;  // the worn item or the slot changes
};
// What confirming row r for member m would do, without doing it.
EquipOutcome equip_check(int column, double m, int r);
// Does it: equips, unequips or swaps on the game state when allowed.
EquipOutcome equip_apply(int column, double m, int r);

// The member cursor: one step within 1..members, wrapping; from the
// whole-party mark (4) a step lands on the last member (up) or the first (down).
double member_step(double cur, double members, int dir);

// ---- sliders and cycles
// One frame of a slider in [0, 1] by 0.01, held within the range, so a
// long slide never shows "-1%" or "101%".
double slider_step(double value, int dir);
// One frame of a colour value in 0..255.
double colour_step(double value, int dir);
// The whole percentage of a value in 0..1.
int percent(double value);
double next_text_speed(double speed);    // 1, 2, 3, 1
double next_border_mode(double mode);    // 1, 2, 0, 1
// The view's x after the border cycle from `from` to `to`, with the view
// `view_w` wide (before the frame driver resizes it) in a room `room_w` wide.
double border_view_x(double view_x, double from, double to, double view_w, double room_w);

// ---- the controls page
// The key captured from the virtual-key codes that went down this frame:
// the last of the scan order wins; Enter, Escape or a held Windows key
// (on Windows) ends the wait with nothing.
struct Capture {
  bool ends_wait = false;
  std::optional<int> key;
};
Capture capture_key(const std::vector<int>& pressed, bool windows_key_held);
// The pad button captured: the last of the scan order that went down.
std::optional<int> capture_pad(const std::vector<int>& pressed, const std::vector<double>& scan_order);
// Binds key k to input r (0-8): an input that holds k takes r's former key;
// then the aliases ENTER, SHIFT and ESCAPE follow.
void bind_key(int r, int k);
// Binds pad button b to input r (0-8) the same way; the left trigger sets `shoulder_flag`.
void bind_pad(int r, int b, double& shoulder_flag);
// ENTER, SHIFT and ESCAPE are off (-1) while one of inputs 0-8 holds their key.
void apply_aliases();

}  // namespace pausemenu
