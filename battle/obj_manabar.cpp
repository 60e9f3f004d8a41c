/*
 * Draws the MP bar and advances its state from the same call: on_draw() runs step() first, so the
 * slide, the shown number and the key prompt move one tick per draw. The number passes through two
 * stages, global.mana to apparent to current, and current sets both the fill and the text.
 * Horizontal positions come from px(), so a change of xxx moves the bar as one piece. step() also
 * writes to global.mana, which it holds at global.maxmana.
 */
#include "battle/obj_manabar.h"

#include <cmath>
#include <string>

#include "battle/battle.h"
#include "battle/obj_battlecontroller.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "core/obj_gamecontroller.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"

QM_REGISTER_KIND(obj_manabar);

namespace {

eng::Engine& E() { return eng::engine(); }
constexpr int bar_sprite = 534;  // spr_manabar: frame 0 the frame, 1 the background

std::string whole(double v) { return std::to_string(static_cast<long long>(std::floor(v + 0.5))); }

}  // namespace

// Both followers start at global.mana, so the bar does not count up from 0 when it appears.
void obj_manabar::on_create() {
  xxx = eng::sprite_get_width(bar_sprite) + 2;
  global.manaselect = 0;
  apparent = current = global.mana;
}

void obj_manabar::on_timer(int n) {
  if (n == 0) E().destroy(*this);
}

double obj_manabar::px() const { return E().view.x + E().view.w + xxx; }
double obj_manabar::py() const { return E().view.y + 31; }

void obj_manabar::step() {
  // 1. slide
  const auto* bc = battle_controller();
  // When this line and the next both apply, -4 and +4 cancel and the bar holds its place.
  if (xxx > 0 && bc && bc->victoried == 0) xxx -= 4;
  if ((!bc || bc->intro == 2) && scr_enemypop() == 0) xxx += 4;
  // 2. shown value
  const double mana = global.mana;
  // apparent snaps when less than 10 away and otherwise walks 1 a frame: from 40 towards 60 it
  // takes eleven steps to 51, then jumps to 60.
  if (std::fabs(mana - apparent) < 10)
    apparent = mana;
  else
    apparent += mana > apparent ? 1 : -1;
  if (current != apparent) {
    const double sign = apparent > current ? 1 : -1;
    // The step grows with the gap, from 1 to at most 9. A gap of 30 becomes 29, passes 5, 12 and
    // 25 while shrinking to 28, 26 and 24, and moves current by 1 + 1 + 2 + 2 = 6.
    double d = std::fabs(apparent - current);
    double move = 1;
    d -= 1;
    for (auto [above, more] : {std::pair{5.0, 1.0}, {12.0, 2.0}, {25.0, 2.0}, {50.0, 3.0}})
      if (d > above) {
        move += more;
        d -= more;
      }
    current += sign * move;
    // Lands on the exact value; a gap below 1 would otherwise be overstepped back and forth.
    if (std::fabs(apparent - current) < 3) current = apparent;
  }
  // 4. cap
  if (global.mana > global.maxmana) global.mana = global.maxmana;
  // 5. key prompt
  if (global.turntimer >= global.turntimer_max && global.mnfight == 2) {
    if (rp > 0) rp -= 4;
    // flash_t runs to 1 while flash is 0 and back to 0 while it is 1, about ten frames each way;
    // flash flips on arrival.
    const double goal = flash == 1 ? 0 : 1;
    flash_t = eng::approach(flash_t, goal, 0.1);
    if (eng::approx_eq(flash_t, goal)) {
      flash_t = goal;
      flash = 1 - flash;
    }
  } else {
    rp = 80;
  }
  if (global.manaselect > 0) msiner += 1;
}

void obj_manabar::on_draw() {
  step();
  const double x = px(), y = py();
  const double maxmana = global.maxmana > 0 ? global.maxmana : 1;
  const double alpha = eng::draw_get_alpha();
  const int colour = eng::draw_get_colour();
  // 1.-2. the background and the MP, filled from the right
  eng::draw_sprite(bar_sprite, 1, x, y);
  const double left = x - 94, right = x - 22;
  const int purple = eng::merge_colour(eng::make_colour_rgb(128, 0, 128), eng::make_colour_rgb(255, 0, 255), 0.5);
  eng::draw_set_colour(current != global.mana ? eng::make_colour_rgb(255, 0, 255) : purple);
  // At 50 of 100 MP this is 0.5, which covers 36 of the 72 px, from x - 58 to x - 22.
  const double fill = eng::clamp(current / maxmana, 0, 1);
  if (fill > 0) eng::draw_rectangle(right - (right - left) * fill, y + 3, right, y + 13, false);
  // 3. the cost preview
  if (global.manaselect > 0) {
    eng::draw_set_colour(eng::c_white);
    // The pulse keeps alpha between 0.2 and 0.7.
    eng::draw_set_alpha(std::fabs(std::sin(msiner / 8)) * 0.5 + 0.2);
    const double cost = eng::clamp(global.manaselect / maxmana, 0, 1);
    eng::draw_rectangle(right - (right - left) * cost, y + 3, right, y + 13, false);
    eng::draw_set_alpha(alpha);
  }
  // 4. the turn timer, filled from the left
  const double t = global.turntimer_max > 0 ? eng::clamp(global.turntimer / global.turntimer_max, 0, 1) : 0;
  eng::draw_set_colour(eng::make_colour_rgb(97, 147, 255));
  if (t > 0) eng::draw_rectangle(x - 80, y + 16, x - 80 + 55 * t, y + 24, false);
  if (global.mnfight == 2) {
    eng::draw_set_colour(eng::c_white);
    eng::draw_line(x - 80 + 56 * t, y + 16, x - 80 + 56 * t, y + 24);
  }
  // 5. the frame and the logo
  eng::draw_sprite(bar_sprite, 0, x, y);
  eng::draw_sprite(static_cast<int>(scr_lang_set_sprite("spr_manalogo")), 0, x - 3, y + 5);
  // 6. the numbers
  const int font = eng::draw_get_font();
  const int halign = eng::draw_get_halign();
  scr_lang_draw_set_font("main");
  eng::draw_set_halign(eng::fa_right);
  eng::draw_set_colour(eng::c_white);
  draw_text_shadow(x - 25, y, whole(current) + "/" + whole(global.maxmana), 1);
  // the key that ends the enemy phase
  if (global.turntimer >= global.turntimer_max && global.mnfight == 2) {
    const auto* pad = E().first<obj_gamecontroller>();
    if (pad && pad->gamepad_active == 1) {
      eng::draw_sprite(static_cast<int>(getbuttonsprite(global.input_g[6], 0)), 0, x - 22 + rp,
                       E().view.y + 61 + flash);
    } else {
      eng::draw_set_colour(eng::merge_colour(eng::c_black, eng::make_colour_rgb(146, 52, 112), flash_t));
      draw_text_outline2(x - 10 + rp, E().view.y + 59, "[" + key_caption(global.input_k[6]) + "]", eng::c_white);
    }
  }
  eng::draw_set_halign(halign);
  eng::draw_set_font(font);
  eng::draw_set_colour(colour);
}
