// What the battle controller draws each frame: the tutorial, the bottom
// text box, the boss HP bar, the command panel with its buttons, the turn
// arrow and the list of the open page.
#include <cmath>
#include <string>
#include <vector>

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
#include "overworld/party_member.h"

namespace {

// Draws the battle interface from the controller's state and the global menu arrays, placing
// everything relative to the view. on_draw works from back to front: tutorial, text box, boss bar
// and panel, and then, while a member is in turn, the buttons and the list of the open page. The
// offsets tp, bp, lp and rp shift whole groups and are only read here. The animation counters
// advance inside the drawing itself, so they count drawn frames. tutorial_text only lays out text
// and glyph positions, which draw_tutorial then puts on screen.
eng::Engine& E() { return eng::engine(); }
// Menu values are doubles and -1 can mean none, so negatives must be ruled out before this cast.
size_t at(double v) { return static_cast<size_t>(v); }
int rgb(int r, int g, int b) { return eng::make_colour_rgb(r, g, b); }

constexpr int spr_buttons = 530, spr_turn_arrow = 532, spr_cursor = 511, spr_target = 533, spr_boss_icons = 531,
              spr_icons = 514, spr_page_arrow = 515;
// The x offsets of the two text columns; the cursor stands 16 pixels left of them.
constexpr double col_left = 17, col_right = 99;

// Saves the drawing state and puts it back at the end of the draw.
struct DrawState {
  int colour = eng::draw_get_colour(), font = eng::draw_get_font(), halign = eng::draw_get_halign(),
      valign = eng::draw_get_valign();
  double alpha = eng::draw_get_alpha();
  // Runs on each early return of on_draw as well, so no colour, font or alpha leaks into whatever
  // is drawn next.
  ~DrawState() {
    eng::draw_set_colour(colour);
    eng::draw_set_font(font);
    eng::draw_set_halign(halign);
    eng::draw_set_valign(valign);
    eng::draw_set_alpha(alpha);
  }
};

// Without a game controller instance the keyboard captions are used.
bool gamepad() {
  const auto* g = E().first<obj_gamecontroller>();
  return g && g->gamepad_active == 1;
}

std::string bracket(double input) { return "[" + key_caption(global.input_k[at(input)]) + "]"; }

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n')
      out.emplace_back();
    else
      out.back().push_back(c);
  }
  return out;
}

// The spare rule: full mercy, or two fifths of the HP or less.
bool spareable(int k) {
  // With 50 maximum HP an enemy can be spared at 20 HP but not at 21, unless its mercy is full.
  const auto i = at(k);
  return global.mercymod[i] >= global.mercymax[i] || global.enemyhp[i] <= global.enemymaxhp[i] * 2 / 5;
}

}  // namespace

// ---------------------------------------------------------------- tutorial

obj_battlecontroller::Tutorial obj_battlecontroller::tutorial_text(int n, bool pad) const {
  // Builds the text for guide n by replacing the markers ~1 to ~9 with key captions, or with
  // blanks when a gamepad is active. Glyph positions are relative to the text's top left corner.
  // Widths are measured in the current font, so the caller must set the font it will draw with
  // first.
  Tutorial t;
  // The direction shown cycles DOWN, RIGHT, UP, LEFT, 100 frames each.
  const double key_dir = std::max(0.0, std::ceil(t_img) - 1), pad_dir = std::floor(t_img);
  std::vector<std::string> slots;
  // Runs parallel to slots: each branch must fill both with the same number of entries, as the
  // loops below use one index for both.
  std::vector<double> glyphs;  // the logical input drawn over each slot
  if (n == 0) {
    slots = {bracket(ACTION)};
    glyphs = {ACTION};
  } else if (n == 1) {
    slots = {bracket(MENU)};
    glyphs = {MENU};
  } else if (n == 2) {
    slots = {"[" + key_caption(global.input_k[JUMP]) + "/" + key_caption(global.input_k[ENTER]) + "]",
             "[" + key_caption(global.input_k[ACTION]) + "/" + key_caption(global.input_k[SHIFT]) + "]",
             bracket(key_dir)};
    glyphs = {JUMP, ACTION, pad_dir};
  }
  // A gamepad's glyph goes over blanks as wide as itself.
  const double space = std::max(1.0, eng::string_width(" "));
  if (pad)
    for (size_t k = 0; k < slots.size(); ++k) {
      // A glyph 14 wide with spaces of 4 needs 4 blanks, plus one for margin, so 5. A missing
      // sprite counts as two spaces wide and gets 3.
      const int g = static_cast<int>(getbuttonsprite(global.input_g[at(glyphs[k])], 0));
      const double w = eng::sprite_exists(g) ? eng::sprite_get_width(g) : 2 * space;
      slots[k] = std::string(static_cast<size_t>(std::ceil(w / space)) + 1, ' ');
    }
  // Lay the text out with a marker at each slot, so each glyph lands in its gap.
  std::string raw = scr_lang_get_string("battle_guide" + std::to_string(n));
  std::string text;
  const double line_h = eng::string_height("A");
  double line = 0, line_x = 0;
  std::string this_line;
  for (size_t i = 0; i < raw.size(); ++i) {
    // A tilde without a digit from 1 to 9 after it is ordinary text and is copied as it stands.
    if (raw[i] == '~' && i + 1 < raw.size() && raw[i + 1] >= '1' && raw[i + 1] <= '9') {
      // Marker ~1 is slot 0. The step after this skips the digit, and a marker with no slot
      // vanishes from the text.
      const size_t k = at(raw[i + 1] - '1');
      ++i;
      if (k >= slots.size()) continue;
      if (pad) {
        const int g = static_cast<int>(getbuttonsprite(global.input_g[at(glyphs[k])], 0));
        // Measured before the slot joins this_line, so it is the width of what stands left of the
        // gap, including the blanks of earlier slots on that line.
        line_x = eng::string_width(this_line);
        t.glyphs.push_back({g, line_x + eng::string_width(" ") / 2, line * line_h + 1});
      }
      text += slots[k];
      this_line += slots[k];
      continue;
    }
    text.push_back(raw[i]);
    if (raw[i] == '\n') {
      line += 1;
      this_line.clear();
    } else if (raw[i] != '\r') {
      // Only the current line is kept here, for measuring; a carriage return goes into the text
      // but not into the width.
      this_line.push_back(raw[i]);
    }
  }
  t.text = text;
  return t;
}

void obj_battlecontroller::draw_tutorial() {
  if (global.flag[185] != 0) return;
  t_img += 0.01;
  // Wrapped before use, so the direction index stays within 0 to 3.
  if (t_img >= 4) t_img = 0;
  // Done for good with the first action or battle text phase, and not drawn
  // again in that frame (its tests would show the full-bar text for one frame).
  if (global.myfight == 1 || global.myfight == 3) {
    global.flag[185] = 1;
    return;
  }
  // Later tests win over earlier ones, and when none holds the last text stays. Text 3 has no
  // slots of its own.
  if (global.turntimer == global.turntimer_max) b_tutorial = 1;
  if (global.myfight == 0) b_tutorial = 2;
  if (global.charturn == 1) b_tutorial = 3;
  const eng::View& v = E().view;
  const double x = v.x + 6 + (global.border_enabled == 2 ? 53 : 0), y = v.y + 186;
  // Must come before tutorial_text, which measures with this font.
  scr_lang_draw_set_font("main");
  eng::draw_set_halign(eng::fa_left);
  eng::draw_set_valign(eng::fa_top);
  const bool pad = gamepad();
  const Tutorial t = tutorial_text(static_cast<int>(b_tutorial), pad);
  eng::draw_set_colour(eng::c_white);
  draw_text_shadow(x, y, t.text, 1);
  // Drawn after the text, so the glyphs lie over the blanks left for them.
  for (const Tutorial::Glyph& g : t.glyphs) eng::draw_sprite(g.sprite, 0, x + g.x, y + g.y);
}

// ---------------------------------------------------------------- the lists

void obj_battlecontroller::list_enemies(int colour, bool with_cursor, bool marker) {
  // Slot 0 is at the lower left, 1 above it and 2 at the upper right. A slot whose enemy is gone
  // leaves its place empty and the others don't move up, so the cursor value is the slot number
  // itself.
  const eng::View& v = E().view;
  // Both rows hang from the panel's lower edge, so they slide in and out with tp.
  const double ya = v.y + tp - 18, yb = v.y + tp - 34;
  const double xs[3] = {col_left, col_left, col_right}, ys[3] = {ya, yb, yb}, icon_x[3] = {76, 76, 175};
  const int page = static_cast<int>(global.bmenuno);
  // Each member in turn has an own cursor on each page; -1 stands for no cursor.
  const double chosen = with_cursor ? global.bmenucoord[at(page)][at(global.charturn)] : -1;
  for (int k = 0; k < enemy_slot_count; ++k) {
    if (global.enemy[at(k)] != 1) continue;
    eng::draw_set_colour(colour);
    draw_text_shadow(v.x + xs[k], ys[k], global.enemyname[at(k)], 1);
    if (spareable(k))
      eng::draw_sprite_ext(spr_icons, 8, v.x + icon_x[k], ys[k] + 2, 1, 1, 0, rgb(0, 255, 255), 1);
  }
  // Guards the three-entry arrays below against a cursor outside the slots.
  if (chosen < 0 || chosen > 2) return;
  const auto c = at(chosen);
  eng::draw_sprite(spr_cursor, std::floor(cur_shine / 10), v.x + xs[c] - 16, ys[c] - 1);
  // The target mark needs an enemy still in battle, although the cursor may rest on an empty slot.
  if (marker && global.enemy[c] == 1)
    if (eng::Instance* e = E().find(global.einstance[c]))
      eng::draw_sprite(spr_target, std::floor(cur_shine / 5), e->x, e->y);
}

// Uses the same places as the enemy list. Names are looked up by character number, while the
// cursor and chardead go by party slot.
void obj_battlecontroller::list_members(int colour, bool with_cursor) {
  const eng::View& v = E().view;
  const double ya = v.y + tp - 18, yb = v.y + tp - 34;
  const double xs[3] = {col_left, col_left, col_right}, ys[3] = {ya, yb, yb};
  eng::draw_set_colour(colour);
  for (int s = 0; s < party_size; ++s) {
    const double c = global.char_[at(s)];
    // Character 0 is an empty place in the party.
    if (c == 0) continue;
    draw_text_shadow(v.x + xs[s], ys[s], global.charname[at(c)], 1);
  }
  if (!with_cursor) return;
  const double chosen = global.bmenucoord[at(global.bmenuno)][at(global.charturn)];
  if (chosen < 0 || chosen > 2) return;
  const auto k = at(chosen);
  eng::draw_sprite(spr_cursor, std::floor(cur_shine / 10), v.x + xs[k] - 16, ys[k] - 1);
  if (global.chardead[k] != 1)
    if (eng::Instance* i = party_instance(static_cast<int>(k)))
      eng::draw_sprite(spr_target, std::floor(cur_shine / 5), i->x, i->y);
}

void obj_battlecontroller::list_items(int colour, bool with_cursor) {
  const eng::View& v = E().view;
  const double t = global.charturn;
  scr_itemname_temp(t);
  const auto& names = tempitemnameb[at(t)];
  const double c = global.bmenucoord[4][at(t)];
  // Cursor 0 to 3 shows items 0 to 5, 4 to 7 shows items 4 to 7, and anything higher shows 8 and
  // 9. The third row of the first view is only a look ahead: moving on to item 4 switches the
  // view.
  const int first = c <= 3 ? 0 : c <= 7 ? 4 : 8;
  const int rows = first == 0 ? 3 : first == 4 ? 2 : 1;
  eng::draw_set_colour(colour);
  for (int r = 0; r < rows; ++r)
    for (int col = 0; col < 2; ++col)
      draw_text_shadow(v.x + (col == 0 ? col_left : col_right), v.y + tp - 18 - 16 * r,
                       names[at(first + 2 * r + col)], 1);
  if (!with_cursor) return;
  // The cursor marks the view's first pair in row A and its second in row B.
  const int rel = static_cast<int>(c) - first;
  eng::draw_sprite(spr_cursor, std::floor(cur_shine / 10), v.x + (rel % 2 == 0 ? col_left : col_right) - 16,
                   v.y + tp - 18 - 16 * (rel / 2) - 1);
  // Moves the arrows by up to one pixel either way. s_siner grows by 2 a draw, so one swing takes
  // about 63 draws.
  const double bob = std::sin(s_siner / 20);
  const auto& inv = global.item;
  // Item 4 opens the second view, so an empty place there means there is nothing further to point
  // to.
  if (first == 0 && inv[4] != 0) eng::draw_sprite_ext(spr_page_arrow, 0, v.x + 196, v.y + 56 + bob, 1, -1, 0, eng::c_white, 1);
  if (first == 4) {
    eng::draw_sprite_ext(spr_page_arrow, 0, v.x + 196, v.y + 55 + bob, 1, -1, 0, eng::c_white, 1);
    // Likewise, item 8 is the first of the third view.
    if (inv[8] != 0) eng::draw_sprite_ext(spr_page_arrow, 0, v.x + 196, v.y + 57 + bob, 1, 1, 0, eng::c_white, 1);
  }
  if (first == 8) eng::draw_sprite_ext(spr_page_arrow, 0, v.x + 196, v.y + 57 + bob, 1, 1, 0, eng::c_white, 1);
}

void obj_battlecontroller::list_acts() {
  const eng::View& v = E().view;
  const auto t = at(global.charturn);
  // The enemy picked on page 11 decides whose acts are listed; the clamp keeps an unset choice
  // from indexing outside the table.
  const auto e = at(std::clamp(global.bmenucoord[11][t], 0.0, 2.0));
  scr_lang_draw_set_font("main");
  eng::draw_set_colour(eng::c_white);
  for (size_t a = 0; a < 4; ++a)
    draw_text_shadow(v.x + (a % 2 == 0 ? col_left : col_right), v.y + tp - 18 - 16 * static_cast<double>(a / 2),
                     global.actname[e][a], 1);
  // Act 3 stands in the right column of the upper row: 3 % 2 = 1 and 3 / 2 = 1.
  const auto c = static_cast<int>(global.bmenucoord[9][t]);
  eng::draw_sprite(spr_cursor, std::floor(cur_shine / 10), v.x + (c % 2 == 0 ? col_left : col_right) - 16,
                   v.y + tp - 18 - 16 * (c / 2) - 1);
}

void obj_battlecontroller::draw_page_list() {
  const int grey_blue = variable[0], white = variable[1];
  const auto t = at(global.charturn);
  const int page = static_cast<int>(global.bmenuno);
  switch (page) {
    case 0: {
      // On the button page the list is only a preview in the muted colour: it follows the
      // highlighted button and has no cursor. Skills 5 and 8 preview the party, and the remaining
      // cases show the enemies.
      const double button = global.bmenucoord[0][t];
      const double skill = global.battleskill[at(global.char_[t])];
      if (button == 2)
        list_items(grey_blue, false);
      else if (button == 1 && (skill == 5 || skill == 8))
        list_members(grey_blue, false);
      else
        list_enemies(grey_blue, false, false);
      break;
    }
    // These pages all pick an enemy, so they share the list with cursor and target mark.
    case 1: case 3: case 11: case 12:
      list_enemies(white, true, true);
      break;
    case 4:
      list_items(white, true);
      break;
    // These two pick a party member.
    case 7: case 8:
      list_members(white, true);
      break;
    case 9:
      list_acts();
      break;
    default:
      break;
  }
}

// ---------------------------------------------------------------- the draw

void obj_battlecontroller::on_draw() {
  // Has to be a named object made before the first drawing call: it reads the state now and
  // restores it when the function ends.
  DrawState keep;
  const eng::View& v = E().view;
  // Advanced ahead of the early returns, so the animations keep their pace while the panel is
  // closed.
  cur_shine += 1;
  s_siner += 2;
  scr_lang_draw_set_font("main");
  eng::draw_set_halign(eng::fa_left);
  eng::draw_set_valign(eng::fa_top);
  // 1.
  draw_tutorial();
  // 2. the colour of the member in turn (the last one found stays)
  if (global.charturn >= 0 && global.charturn <= 2) {
    // Characters 1 to 5 map to hpcolor 0 to 4. Another value leaves the old colour, which the
    // panel still needs while it slides out.
    const double c = global.char_[at(global.charturn)];
    if (c >= 1 && c <= 5) member_colour = static_cast<int>(hpcolor[at(c - 1)]);
  }
  // 3. the bottom text box
  eng::draw_set_alpha(1);
  eng::draw_set_colour(eng::c_black);
  // bp is how far the box has risen from y 240. It reaches 10 pixels past the view on both sides,
  // so its ends stay out of sight.
  eng::draw_rectangle(v.x - 10, v.y + 240 - bp, v.x + v.w + 10, v.y + 243, false);
  eng::draw_set_colour(static_cast<int>(bcol));
  eng::draw_rectangle(v.x - 10, v.y + 240 - bp, v.x + v.w + 10, v.y + 241 - bp, false);
  // 4. the boss HP bar
  if (global.specialbattle == 1 || global.specialbattle == 2) draw_boss_bar();
  // 5. the panel: black with a one-pixel edge in the member colour
  eng::draw_set_colour(member_colour);
  eng::draw_rectangle(v.x, v.y - 2, v.x + 211, v.y + tp, false);
  eng::draw_set_colour(eng::c_black);
  // One pixel shorter to the right and below, so the coloured rectangle under it remains as the
  // edge.
  eng::draw_rectangle(v.x, v.y - 2, v.x + 210, v.y + tp - 1, false);
  // With nobody in turn there is no member to index the menu arrays with, so buttons and lists end
  // here.
  if (global.charturn == -1) return;
  // 6. edge lines and buttons (also through the slide-out)
  eng::draw_set_colour(member_colour);
  // The phases lie pi / 12 apart, so 24 of them fill one full circle and the glow runs evenly.
  // Lines in the negative half of the sine are skipped.
  for (int i = 0; i < 24; ++i) {
    const double phase = (s_siner + 5 * M_PI * i) / 60;
    const double a = std::sin(phase);
    if (a <= 0) continue;
    eng::draw_set_alpha(a);
    for (double ex : {-1.5, 211.0}) {
      eng::draw_line(v.x + ex, v.y, v.x + ex, v.y + tp);
      // While a line fades, a second one moves inward from it: at alpha 0.5 it stands 15 pixels
      // in, to the right from the left edge and to the left from the right one.
      if (std::cos(phase) < 0) {
        const double in = 30 * (1 - a) * (ex < 0 ? 1 : -1);
        eng::draw_line(v.x + ex + in, v.y, v.x + ex + in, v.y + tp);
      }
    }
  }
  // The loop leaves the alpha of its last line behind, which would fade the texts below.
  eng::draw_set_alpha(1);
  // charturn can pass 2 while the buttons are still shown, so the index is held within the party.
  const auto turn = at(std::clamp(global.charturn, 0.0, 2.0));
  const double chosen = global.bmenucoord[0][turn];
  for (int b = 0; b < 4; ++b)
    eng::draw_sprite_ext(spr_buttons, b, v.x + lp, v.y + 72 + 26 * b, 1, 1, 0,
                         b == chosen ? member_colour : variable[2], 1);
  // The buttons above remain during the slide-out; label, cost, arrow and list belong to the menu
  // phase only.
  if (global.myfight != 0 || global.charturn > 2) return;
  // the label of the highlighted button
  const double c = global.char_[turn];
  static const char* const labels[] = {"battle_attack", "battle_special", "battle_items", "battle_spare"};
  const int b = std::clamp(static_cast<int>(chosen), 0, 3);
  std::string label = scr_lang_get_string(labels[b]);
  // The Special button carries the name of the member's own skill instead of the general label.
  if (b == 1) label = battleskillname[at(c)];
  eng::draw_set_colour(member_colour);
  draw_text_shadow(v.x + lp + 31, v.y + 76 + 26 * b, label, 1);
  // the Special's cost (the player character's Talk and Grim Grin cost nothing)
  if (b == 1 && c != 1) {
    const std::string cost = std::to_string(static_cast<int>(battleskillcost[at(c)])) + " " +
                             scr_lang_get_string("global_stat_mp");
    // Drawn twice, black first and one pixel lower right, to give the number a shadow.
    eng::draw_set_colour(eng::c_black);
    eng::draw_text(v.x + 173, v.y + 56, cost);
    const int purple = eng::merge_colour(rgb(128, 0, 128), rgb(255, 0, 255), 0.5);
    // The flash starts at white from 10 up, is halfway at 5 and nears red towards 0, after which
    // the purple returns.
    eng::draw_set_colour(mana_flash > 0 ? eng::merge_colour(rgb(255, 0, 0), eng::c_white, std::min(1.0, mana_flash / 10))
                                        : purple);
    eng::draw_text(v.x + 172, v.y + 55, cost);
  }
  // 7. the turn arrow and the open page's list
  if (eng::Instance* m = party_instance(static_cast<int>(turn)))
    eng::draw_sprite_ext(spr_turn_arrow, std::floor(cur_shine / 3), m->x, m->y - 30, 1, 1, 0, member_colour, 1);
  draw_page_list();
}

// The bar reads enemy slot 0 only, so the boss has to stand there.
void obj_battlecontroller::draw_boss_bar() {
  const eng::View& v = E().view;
  // The right edge that everything below is measured from; rp shifts the bar as a whole.
  const double W = v.x + v.w + rp, top = v.y;
  // Avoids dividing by zero when no maximum is set.
  const double maxhp = global.enemymaxhp[0] > 0 ? global.enemymaxhp[0] : 1;
  // The bar's length follows the boss's HP: 150 maximum gives 100 pixels.
  const double L = std::ceil(maxhp / 1.5);
  // The frame goes first: its edge pieces are wider than the bar, which shows over them.
  draw_window_charbox(W - 40 - L, top + 221, W - 40, top + 234, static_cast<int>(global.window_col),
                      static_cast<int>(global.window_col2), static_cast<int>(global.window_col3),
                      static_cast<int>(global.window_col4), 0);
  eng::draw_set_colour(eng::c_black);
  eng::draw_rectangle(W - 38 - L, top + 224, W - 50, top + 231, false);
  // Clamped, so HP below 0 or above the maximum can't push the fill outside the bar.
  const double fill = std::clamp(global.enemyhp[0] / maxhp, 0.0, 1.0);
  // The fill is anchored on the right and shrinks towards it. For L = 100 it is 87 pixels at full
  // HP and 43.5 at half.
  const double left = W - 36 - L, right = W - 49;
  eng::draw_set_colour(eng::merge_colour(rgb(56, 112, 94), rgb(34, 177, 76), fill));
  if (fill > 0) eng::draw_rectangle(right - (right - left) * fill, top + 225, right, top + 229, false);
  // A backing for the icon, shaded from black at the top to green at the bottom. It covers the
  // right end of the bar, so it comes after the fill and before the icon.
  eng::draw_rectangle_colour(W - 51, top + 208, W - 24, top + 235, eng::c_black, eng::c_black, rgb(34, 177, 76),
                             rgb(34, 177, 76), false);
  eng::draw_sprite(spr_boss_icons, boss, W - 50, top + 204);
}
