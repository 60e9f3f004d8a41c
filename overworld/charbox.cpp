/*
 * Turns the party's HP into a flat list of drawing steps and then paints that list in order, so a
 * later step covers an earlier one. The controller's draw event clears and rebuilds the list on
 * each draw, puts a black strip under the boxes, and draws the gallery or the menu after it. The
 * layout also has an effect: it moves the controller's slow HP values in curhp, so one layout per
 * drawn frame sets the pace of the lagging bar.
 */
#include "overworld/charbox.h"

#include <algorithm>
#include <cmath>

#include "core/global.h"
#include "core/draw_functions.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/ovcontroller.h"
#include "overworld/room_manager.h"

namespace {

eng::Engine& E() { return eng::engine(); }

const int black = 0;
const int white = make_colour_rgb(255, 255, 255);

std::string whole(double v) { return std::to_string(static_cast<long long>(std::lround(v))); }

// A maximum of 0 gives an empty bar instead of a division by zero; HP below 0 or above the maximum
// is held to 0 or 1.
double fraction(double a, double b) { return b == 0 ? 0 : eng::clamp(a / b, 0, 1); }

const char* battle_icon(int character) {
  static const char* const icons[] = {"", "spr_bon_battleicon", "spr_avery_battleicon", "spr_roui_battleicon",
                                      "spr_melphis_battleicon", "spr_tix_battleicon"};
  return character >= 1 && character <= 5 ? icons[character] : "";
}

CharboxStep make(CharboxStep::Kind k, double x1, double y1, double x2, double y2, int colour) {
  CharboxStep s;
  s.kind = k;
  s.x1 = x1;
  s.y1 = y1;
  s.x2 = x2;
  s.y2 = y2;
  s.colour = colour;
  return s;
}

CharboxStep text(double x, double y, std::string t, int colour, bool right) {
  CharboxStep s = make(CharboxStep::label, x, y, x, y, colour);
  s.text = std::move(t);
  s.right_aligned = right;
  return s;
}

CharboxStep sprite(int index, double frame, double x, double y, double scale) {
  CharboxStep s = make(CharboxStep::sprite, x, y, x, y, white);
  s.sprite_index = index;
  s.frame = frame;
  s.scale = scale;
  return s;
}

}  // namespace

int merge_colour(int a, int b, double t) {
  // A t outside 0..1 would push a channel out of its 8 bits and into its neighbour.
  t = eng::clamp(t, 0, 1);
  int out = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    // Each channel is blended and rounded alone. From 255 to 0 at t 0.5 a channel gives 127.5,
    // which rounds to 128.
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<int>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

// Three members stand 108 px apart, two stand 110 px apart, and a lone member gets 112 whatever
// the slot is.
double charbox_x(double chartotal, double slot) {
  if (chartotal >= 3) return slot == 0 ? 14 : (slot == 1 ? 122 : 230);
  if (chartotal == 2) return slot == 0 ? 60 : 170;
  return 112;
}

int charbox_number_colour(double hp, double max_hp) {
  if (hp <= 0) return make_colour_rgb(255, 0, 0);
  // The maximum is tested before the division, and the epsilon keeps an exact quarter on the
  // yellow side: 5 of 20 is yellow, 6 of 20 is not.
  if (max_hp > 0 && hp / max_hp <= 0.25 + eng::epsilon) return make_colour_rgb(255, 255, 0);
  return make_colour_rgb(163, 73, 164);
}

// k is the character number and s the party slot that character stands in. The controller's
// havechar, charpos and hpcolor count from 0 and take k - 1, while the HP arrays take k itself.
std::vector<CharboxStep> scr_charbox(obj_ovcontroller& c, double xx, double yy, double tpoff) {
  std::vector<CharboxStep> out;
  for (int k = 1; k <= 5; ++k) {
    if (c.havechar[static_cast<size_t>(k - 1)] != 1) continue;
    const double s = c.charpos[static_cast<size_t>(k - 1)];
    const auto ks = static_cast<size_t>(k);
    const double x0 = xx + charbox_x(c.chartotal, s);
    // the frame line: lit on the member's turn and wherever the menu points at it
    int line = global.charturn == s ? static_cast<int>(c.hpcolor[ks - 1]) : static_cast<int>(c.bcol);
    // A charselect of 3 lights all the boxes. The menu's num[2] counts from 1, so a value of 2
    // lights slot 1.
    if (global.charselect == s || global.charselect == 3 || (c.num[1] == 2 && c.num[2] - 1 == s))
      line = static_cast<int>(c.hpcolor[ks - 1]);
    out.push_back(make(CharboxStep::line, x0, yy + c.tp1, x0 + 76, yy + c.tp1, line));
    out.push_back(make(CharboxStep::rect, x0, yy + c.tp1 - 31, x0 + 76, yy + c.tp1 - 1, black));
    CharboxStep win = make(CharboxStep::window, x0 + 3, tpoff + 4, x0 + 30, tpoff + 30, black);
    win.colour2 = make_colour_rgb(34, 177, 76);
    out.push_back(win);
    // The face frame is looked up by party slot, not by character number.
    out.push_back(sprite(field::sprite(battle_icon(k)), global.faceaction[static_cast<size_t>(s)], x0 + 4, tpoff - 1, 1));
    out.push_back(sprite(field::sprite("spr_hpname"), 0, x0 + 32, tpoff + 20, 0.5));
    const double hp = global.hp[ks], max_hp = global.max_hp[ks];
    const int number = charbox_number_colour(hp, max_hp);
    // the slow bar follows HP by half a point a frame and stops on it
    const double gap = hp - c.curhp[ks];
    // The smaller of 0.5 and the gap is taken, so the last step lands exactly: from 19.7 towards
    // 20 it moves 0.3 and does not swing past.
    c.curhp[ks] += eng::sign(gap) * std::min(0.5, std::fabs(gap));
    // The black copy, one pixel right and down, goes in first so that it lies under the coloured
    // number as a shadow.
    out.push_back(text(x0 + 58, tpoff + 15, whole(hp), black, true));
    out.push_back(text(x0 + 57, tpoff + 14, whole(hp), number, true));
    out.push_back(sprite(field::sprite("spr_hpslash"), 0, x0 + 57, tpoff + 15, 1));
    out.back().colour = black;
    out.push_back(sprite(field::sprite("spr_hpslash"), 0, x0 + 56, tpoff + 14, 1));
    out.back().colour = number;
    out.push_back(text(x0 + 75, tpoff + 15, whole(max_hp), black, true));
    out.push_back(text(x0 + 74, tpoff + 14, whole(max_hp), number, true));
    out.push_back(make(CharboxStep::rect, x0 + 40, tpoff + 19, x0 + 73, tpoff + 25, black));
    // The lagging bar brings the dark red back and is added first. The real bar has no back and
    // lies over it, so white shows just where curhp is still above HP, as after a hit.
    CharboxStep lag = make(CharboxStep::bar, x0 + 41, tpoff + 20, x0 + 72, tpoff + 24, white);
    lag.has_back = true;
    lag.colour2 = make_colour_rgb(128, 0, 0);
    lag.fill = fraction(c.curhp[ks], max_hp);
    out.push_back(lag);
    CharboxStep bar = make(CharboxStep::bar, x0 + 41, tpoff + 20, x0 + 72, tpoff + 24, 0);
    bar.fill = fraction(hp, max_hp);
    bar.colour = merge_colour(make_colour_rgb(56, 112, 94), make_colour_rgb(34, 177, 76), bar.fill);
    out.push_back(bar);
  }
  return out;
}

void obj_ovcontroller::on_draw() {
  const eng::View& v = E().view;
  const double xx = v.x + (global.border_enabled == 2 ? 53 : 0);
  const double yy = v.y;
  const double tpoff = tp - 30 + v.y;
  // Cleared even when the boxes are off, so that no boxes of an earlier frame are drawn again.
  last_charbox.clear();
  if (drawchar == 1) {
    last_charbox.push_back(make(CharboxStep::rect, v.x - 5, v.y - 5, v.x + v.w + 5, v.y + tp1, black));
    std::vector<CharboxStep> boxes = scr_charbox(*this, xx, yy, tpoff);
    last_charbox.insert(last_charbox.end(), boxes.begin(), boxes.end());
  }
  draw_charbox(last_charbox);
  if (global.interact == 6)
    gallery_draw();
  else if (global.interact == 5)
    menu_draw(xx, yy);
}

void draw_charbox(const std::vector<CharboxStep>& steps) {
  const int colour = eng::draw_get_colour(), font = eng::draw_get_font(), halign = eng::draw_get_halign();
  const double alpha = eng::draw_get_alpha();
  eng::draw_set_alpha(1);
  // A negative hpfont means no font to set, and the labels use the current one.
  if (global.hpfont >= 0) eng::draw_set_font(static_cast<int>(global.hpfont));
  for (const CharboxStep& s : steps) {
    eng::draw_set_colour(s.colour);
    switch (s.kind) {
      case CharboxStep::rect: eng::draw_rectangle(s.x1, s.y1, s.x2, s.y2, false); break;
      case CharboxStep::line: eng::draw_line(s.x1, s.y1, s.x2, s.y2); break;
      case CharboxStep::window:
        draw_window_charbox(s.x1, s.y1, s.x2, s.y2, s.colour, s.colour, s.colour2, s.colour2, 1);
        break;
      case CharboxStep::sprite:
        if (s.sprite_index >= 0) eng::draw_sprite_ext(s.sprite_index, s.frame, s.x1, s.y1, s.scale, s.scale, 0, s.colour, 1);
        break;
      case CharboxStep::label:
        eng::draw_set_halign(s.right_aligned ? eng::fa_right : eng::fa_left);
        eng::draw_text(s.x1, s.y1, s.text);
        break;
      case CharboxStep::bar:
        // The step holds a fraction, the bar call takes a percentage: a fill of 0.25 is passed as
        // 25.
        eng::draw_healthbar(s.x1, s.y1, s.x2, s.y2, s.fill * 100, s.colour2, s.colour, s.colour, 0, s.has_back, false);
        break;
    }
  }
  eng::draw_set_colour(colour);
  eng::draw_set_alpha(alpha);
  eng::draw_set_font(font);
  eng::draw_set_halign(halign);
}
