/*
 * Decides what the pause menu may do and works out the next value of its cursors, sliders and
 * settings, mostly as plain functions of their arguments. Equipping is split in two: equip_check
 * only judges, so the preview can ask it freely, and equip_apply acts on the same verdict by
 * swapping ids in the global state. Rebinding also writes global state: a captured code goes
 * through a swap that keeps inputs 0 to 8 distinct, and for keys the aliases are worked out again
 * afterwards.
 */
#include "overworld/pausemenu_rules.h"

#include <algorithm>
#include <cmath>

#include "core/global.h"
#include "core/items.h"
#include "engine/runtime/mathutil.h"

namespace pausemenu {

namespace {

constexpr int left_trigger = 32775;

// 0 stands both for an empty row and for an item without an owner, so equip_check lets either pass
// its owner test.
double owner_of(int column, int r) {
  const double id = column == 1 ? global.weapon[static_cast<size_t>(r)] : global.armor[static_cast<size_t>(r)];
  return id == 0 ? 0 : (column == 1 ? weapon_entry(id) : armor_entry(id)).char_;
}

// Inputs 0-8 never share a code: the one that held `code` takes input r's former one.
template <size_t N>
void bind_swapping(Numbers<N>& table, int r, double code) {
  // If input 0 holds 40 and input 4 holds 90, binding 90 to input 0 leaves 40 on input 4. Binding
  // a code that r already has finds no other holder and changes nothing.
  int holder = -1;
  for (int d = 0; d <= 8; ++d)
    if (d != r && table[static_cast<size_t>(d)] == code) holder = d;
  if (holder >= 0) table[static_cast<size_t>(holder)] = table[static_cast<size_t>(r)];
  table[static_cast<size_t>(r)] = code;
}

}  // namespace

EquipOutcome equip_check(int column, double m, int r) {
  EquipOutcome out;
  // A row or character out of range gets the default outcome, refused and unchanged, before it can
  // index an array.
  if (r < 0 || r > 3 || m < 1 || m >= character_count) return out;
  const double owner = owner_of(column, r);
  // Characters 3 and 4 are refused the whole weapon column, empty rows included.
  out.allowed = (owner == m || owner == 0) && (column != 1 || (m != 3 && m != 4));
  if (!out.allowed) return out;
  const auto mi = static_cast<size_t>(m);
  const double worn = column == 1 ? global.charweapon[mi] : global.chararmor[mi];
  const double slot = column == 1 ? global.weapon[static_cast<size_t>(r)] : global.armor[static_cast<size_t>(r)];
  // a weapon goes back into the bag only from the player character
  const bool may_unequip = column == 2 || m == 1;
  out.changes = (worn == 0 && slot != 0) || (worn != 0 && slot == 0 && may_unequip) || (worn != 0 && slot != 0);
  return out;
}

EquipOutcome equip_apply(int column, double m, int r) {
  const EquipOutcome out = equip_check(column, m, r);
  if (!out.changes) return out;
  const auto mi = static_cast<size_t>(m);
  double& worn = column == 1 ? global.charweapon[mi] : global.chararmor[mi];
  double& slot = column == 1 ? global.weapon[static_cast<size_t>(r)] : global.armor[static_cast<size_t>(r)];
  // With 0 as the empty id, one swap covers putting on, taking off and exchanging.
  std::swap(worn, slot);
  return out;
}

double member_step(double cur, double members, int dir) {
  // A count below 1 is taken as 1, so a step can't land on 0, which the items page reads as no
  // member choice being open.
  members = std::max(1.0, members);
  if (cur < 1 || cur > members) return dir < 0 ? members : 1;
  double next = cur + dir;
  if (next < 1) next = members;
  if (next > members) next = 1;
  return next;
}

double slider_step(double value, int dir) {
  // Sums of 0.01 drift off the grid: a value within the tolerance of an
  // end counts as at it, and the result never leaves the range.
  if (dir < 0 && eng::approx_gt(value, 0)) value -= 0.01;
  if (dir > 0 && eng::approx_lt(value, 1)) value += 0.01;
  return eng::clamp(value, 0, 1);
}

double colour_step(double value, int dir) {
  // The clamp catches fractions: 254.5 steps to 255.5 and is held at 255.
  if (dir < 0 && value > 0) value -= 1;
  if (dir > 0 && value < 255) value += 1;
  return eng::clamp(value, 0, 255);
}

// Rounded and not cut, because 0.29 * 100 comes out just under 29 in binary and would otherwise
// show 28.
int percent(double value) { return static_cast<int>(std::lround(eng::clamp(value, 0, 1) * 100)); }

double next_text_speed(double speed) { return speed >= 3 || speed < 1 ? 1 : std::floor(speed) + 1; }

double next_border_mode(double mode) {
  if (mode == 1) return 2;
  if (mode == 2) return 0;
  return 1;
}

double border_view_x(double view_x, double from, double to, double view_w, double room_w) {
  const double s = view_w >= 854 ? 2 : 1;
  // Entering mode 2 from 1 moves the view right by 53.5 and leaving it for 0 moves it back by as
  // much, doubled for a view 854 or wider. The step from 0 to 1 moves nothing.
  if (from == 2 && to == 0) view_x -= 53.5 * s;
  if (from == 1 && to == 2) view_x += 53.5 * s;
  // Held within the room; a view wider than the room has no such place, and
  // the leader centres it again in the next frame.
  if (view_w <= room_w) view_x = eng::clamp(view_x, 0, room_w - view_w);
  return view_x;
}

Capture capture_key(const std::vector<int>& pressed, bool windows_key_held) {
  static const std::vector<int> scan = [] {
    std::vector<int> s;
    for (int k = 48; k <= 90; ++k) s.push_back(k);
    for (int k : {59, 44, 46, 47, 92, 93, 91, 96, 45, 61, 37, 39, 38, 40, 13, 16, 17, 32, 8, 18}) s.push_back(k);
    return s;
  }();
  Capture c;
  if (pressed.empty()) return c;
  auto down = [&](int k) { return std::find(pressed.begin(), pressed.end(), k) != pressed.end(); };
  // No early exit, so a later entry of the scan overrides an earlier one: with 65 and 38 both
  // down, 38 is captured.
  for (int k : scan)
    if (down(k)) c.key = k;
  if (windows_key_held || down(27) || down(13)) {
    c.ends_wait = true;
    c.key.reset();
  }
  return c;
}

std::optional<int> capture_pad(const std::vector<int>& pressed, const std::vector<double>& scan_order) {
  std::optional<int> out;
  for (double b : scan_order)
    if (std::find(pressed.begin(), pressed.end(), static_cast<int>(b)) != pressed.end()) out = static_cast<int>(b);
  return out;
}

void apply_aliases() {
  auto held_by_0_to_8 = [](double code) {
    for (int d = 0; d <= 8; ++d)
      if (global.input_k[static_cast<size_t>(d)] == code) return true;
    return false;
  };
  global.input_k[9] = held_by_0_to_8(13) ? -1 : 13;
  global.input_k[10] = held_by_0_to_8(16) ? -1 : 16;
  global.input_k[11] = held_by_0_to_8(27) ? -1 : 27;
}

void bind_key(int r, int k) {
  if (r < 0 || r > 8) return;
  bind_swapping(global.input_k, r, k);
  // Must follow the swap, since it reads which keys inputs 0 to 8 ended up with.
  apply_aliases();
}

void bind_pad(int r, int b, double& shoulder_flag) {
  if (r < 0 || r > 8) return;
  // Only ever raised here; binding another button leaves the flag as it is.
  if (b == left_trigger) shoulder_flag = 1;
  bind_swapping(global.input_g, r, b);
}

}  // namespace pausemenu
