/*
 * Drives the save box as a small state machine: menu picks between the slot list and the question,
 * and coord holds the answer and then the outcome. on_create takes the box colours, the name and
 * the slot summaries, on_update turns key presses into state changes, and on_draw_end paints that
 * state and advances the cursor's clock. The choice lives in global.filechoice, so moving the
 * cursor changes it at once, even if the box is then cancelled. global.interact is 1 from
 * on_create until close(), through which on_update leaves.
 */
#include "frontend/obj_savemenu.h"

#include <algorithm>
#include <cmath>

#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "engine/gfx/draw.h"
#include "engine/io/files.h"
#include "engine/io/ini_file.h"
#include "frontend/screens.h"

QM_REGISTER_KIND(obj_savemenu);

namespace {

// Colours are packed with red in the lowest byte and blue in the highest: 0x5050FF has red 0xFF,
// green 0x50 and blue 0x50.
constexpr int dark_grey = 0x404040;  // RGB 64, 64, 64
constexpr int cyan = 0xFFFF00;        // RGB 0, 255, 255
constexpr int failed_red = 0x5050FF;  // RGB 255, 80, 80

bool confirm_pressed() { return control_pressed(JUMP) == 1 || control_pressed(ENTER) == 1; }
bool cancel_pressed() { return control_pressed(ACTION) == 1 || control_pressed(SHIFT) == 1; }

// Puts the draw colour back afterwards, so callers can mix text colours freely.
void text_in(double x, double y, const std::string& s, int colour) {
  const int c = eng::draw_get_colour();
  eng::draw_set_colour(colour);
  draw_text_shadow(x, y, s, 1);
  eng::draw_set_colour(c);
}

int rgb(double r, double g, double b) { return eng::make_colour_rgb(r, g, b); }

}  // namespace

void obj_savemenu::on_create() {
  global.interact = 1;
  menu = 0;
  coord = yes;
  // on_update takes one off before testing, so the first three updates (2, 1, 0) ignore confirm
  // and cancel and the fourth (-1) accepts them.
  buffer = 3;
  endme = 0;
  const auto& f = global.flag;
  wr1 = f[5], wg1 = f[6], wb1 = f[7];
  wr2 = f[8], wg2 = f[9], wb2 = f[10];
  wr3 = f[18], wg3 = f[19], wb3 = f[20];
  wr4 = f[21], wg4 = f[22], wb4 = f[23];
  wo = f[11];
  name = "------";
  if (eng::file_exists(memory_file_name)) {
    const eng::IniFile ini(memory_file_name);
    // Slot 2 reads section F2. The name and box colours are read once, for the slot chosen on
    // opening; moving the cursor later does not reload them.
    const std::string s = "F" + eng::format_number(global.filechoice);
    name = ini.read_string(s, "name", "------");
    // Entry i of colours belongs to entry i of keys, so both lists must change in step. A colour
    // missing from the file becomes 0, not the flag value read above.
    double* colours[12] = {&wr1, &wg1, &wb1, &wr2, &wg2, &wb2, &wr3, &wg3, &wb3, &wr4, &wg4, &wb4};
    const char* keys[12] = {"wr1", "wg1", "wb1", "wr2", "wg2", "wb2", "wr3", "wg3", "wb3", "wr4", "wg4", "wb4"};
    // Clamped here, before the box converts them.
    for (int i = 0; i < 12; ++i) *colours[i] = std::clamp(ini.read_number(s, keys[i], 0), 0.0, 255.0);
    wo = std::clamp(ini.read_number(s, "wo", 0.75), 0.0, 1.0);
  }
  scr_load_ini(*this);
  global.currentroom = eng::engine().room();
}

void obj_savemenu::on_update() {
  buffer -= 1;
  if (menu == 1) {
    if (coord == saved || coord == failed) {
      if (buffer < 0 && (confirm_pressed() || cancel_pressed())) close();
      return;
    }
    // Either key flips the answer, and the buffer does not hold this input back.
    if (control_pressed(LEFT) == 1 || control_pressed(RIGHT) == 1) coord = coord == yes ? no : yes;
    if (buffer < 0 && confirm_pressed()) {
      if (coord == yes)
        save();
      else
        close();
      // Returning here lets confirm win when both keys are pressed in one update, and keeps a
      // closed box from reaching the cancel test.
      return;
    }
    if (buffer < 0 && cancel_pressed()) close();
    return;
  }
  if (buffer >= 0) return;
  if (control_pressed(DOWN) == 1) {
    snd_play(40);
    // Wraps within 0..3: DOWN takes 3 to 0, UP takes 0 to 3.
    global.filechoice = global.filechoice >= 3 ? 0 : global.filechoice + 1;
  }
  if (control_pressed(UP) == 1) {
    snd_play(40);
    global.filechoice = global.filechoice <= 0 ? 3 : global.filechoice - 1;
  }
  if (confirm_pressed()) {
    snd_play(41);
    menu = 1;
    coord = yes;
  } else if (cancel_pressed()) {
    close();
  }
}

// Refills HP before calling scr_save and leaves HP above the maximum alone; the refill stays even
// when the save fails. Setting the buffer again keeps the result on screen for at least three more
// updates before a key can close it.
void obj_savemenu::save() {
  for (int c = 0; c < character_count; ++c)
    if (global.hp[c] < global.max_hp[c]) global.hp[c] = global.max_hp[c];
  // The file is written whole or not at all: a failed save leaves the old
  // file and says so, and the question stays answered.
  if (scr_save()) {
    snd_play(52);
    coord = saved;
    name = global.charname[1];
  } else {
    snd_play(43);
    coord = failed;
  }
  buffer = 3;
}

void obj_savemenu::close() {
  global.interact = 0;
  endme = 1;
  eng::engine().destroy(*this);
}

void obj_savemenu::on_draw_end() {
  const eng::View& v = eng::engine().view;
  // Laid out for the 427-wide view; 53 further left in the 320-wide one.
  const double left = v.x + screens::ws() + 64, top = v.y + 39;
  // With ws() at 0 the box spans 64 to 256 from the view's left edge, centred on 160; with 53 it
  // spans 117 to 309, centred on 213.
  const double right = left + 192, bottom = top + 162;
  draw_window(left, top, right, bottom, rgb(wr1, wg1, wb1), rgb(wr2, wg2, wb2), rgb(wr3, wg3, wb3),
              rgb(wr4, wg4, wb4), wo);
  const int font = eng::draw_get_font();
  const int halign = eng::draw_get_halign();
  scr_lang_draw_set_font("main");
  const int cursor = eng::sprite_find("spr_cursor");
  const int gild_icon = eng::sprite_find("spr_gild_icon");
  if (menu == 0) {
    const int f = static_cast<int>(global.filechoice);
    for (int i = 0; i < 4; ++i) {
      const double ry = top + 12 + 14.0 * i;
      text_in(left + 30, ry, scr_lang_get_string("devicemenu_draw_file") + " " + std::to_string(i + 1),
              i == f ? eng::c_white : dark_grey);
      // Each cursor picture lasts ten draws: cur_shine 25 gives picture 2.
      if (i == f) eng::draw_sprite(cursor, std::floor(cur_shine / 10), left + 16, ry + 3);
    }
    // Keeps f inside the four-slot arrays read below.
    if (f >= 0 && f <= 3) {
      const double cx1 = left + 10, cy1 = top + 82, cx2 = right - 10, cy2 = bottom - 10;
      const double a = eng::draw_get_alpha();
      // The slot's own opacity applies to the coloured panel alone; the line and text after it use
      // the former alpha.
      eng::draw_set_alpha(WO[f]);
      eng::draw_rectangle_colour(cx1, cy1, cx2, cy2, rgb(WR1[f], WG1[f], WB1[f]), rgb(WR2[f], WG2[f], WB2[f]),
                                 rgb(WR3[f], WG3[f], WB3[f]), rgb(WR4[f], WG4[f], WB4[f]), false);
      eng::draw_set_alpha(a);
      const int c = eng::draw_get_colour();
      eng::draw_set_colour(eng::c_white);
      eng::draw_rectangle(cx1, cy1, cx2, cy1 + 1, false);
      eng::draw_set_colour(c);
      text_in(cx1 + 6, cy1 + 6, NAME[f], eng::c_white);
      // The first index of CHAR is the party position, the second the save slot.
      screens::draw_party_figures({CHAR[0][f], CHAR[1][f], CHAR[2][f]}, cx1 + 6, cy2 - 24, 1);
      if (FILE[f] == 1) {
        eng::draw_set_halign(eng::fa_right);
        text_in(cx2 - 6, cy1 + 6, TIME_STRING[f], eng::c_white);
        text_in(cx2 - 6, cy1 + 22, scr_lang_get_string("global_stat_lvl") + " " + eng::format_number(std::ceil(LVL[f])),
                eng::c_white);
        const std::string gild = eng::format_number(std::ceil(GILD[f]));
        text_in(cx2 - 6, cy1 + 38, gild, eng::c_white);
        eng::draw_set_halign(halign);
        // Starts 14 pixels left of the right-aligned number, whatever its length: a number 30 wide
        // begins at cx2 - 36 and the icon at cx2 - 50.
        eng::draw_sprite(gild_icon, 0, cx2 - 10 - eng::string_width(gild) - 10, cy1 + 40);
      }
    }
  } else {
    // The figures, time, level and money here come from the running game, not from the slot
    // arrays.
    eng::draw_set_halign(eng::fa_center);
    const double mid = (left + right) / 2;
    if (coord == saved)
      text_in(mid, top + 12, scr_lang_get_string("misc_save1"), cyan);
    else if (coord == failed)
      text_in(mid, top + 12, scr_lang_get_string("misc_save_failed"), failed_red);
    else
      text_in(mid, top + 12, scr_lang_get_string("misc_save0"), eng::c_white);
    eng::draw_set_halign(eng::fa_left);
    screens::draw_party_figures({global.char_[0], global.char_[1], global.char_[2]}, left + 20, top + 40, 1);
    text_in(left + 20, top + 68, name, eng::c_white);
    eng::draw_set_halign(eng::fa_right);
    text_in(right - 20, top + 40, scr_timedisplay(global.time), eng::c_white);
    text_in(right - 20, top + 68, scr_lang_get_string("global_stat_lvl") + " " + eng::format_number(global.lvl),
            eng::c_white);
    const std::string gild = eng::format_number(global.gild);
    text_in(right - 20, top + 88, gild, eng::c_white);
    eng::draw_set_halign(eng::fa_left);
    eng::draw_sprite(gild_icon, 0, right - 24 - eng::string_width(gild) - 10, top + 90);
    if (coord == yes || coord == no) {
      const double yes_x = left + 44, no_x = left + 120, ry = bottom - 28;
      text_in(yes_x, ry, scr_lang_get_string("misc_yes"), eng::c_white);
      text_in(no_x, ry, scr_lang_get_string("misc_no"), eng::c_white);
      eng::draw_sprite(cursor, std::floor(cur_shine / 10), (coord == yes ? yes_x : no_x) - 14, ry + 3);
    }
  }
  // Both values were read before the box changed them, so later drawing keeps its font and
  // alignment.
  eng::draw_set_halign(halign);
  eng::draw_set_font(font);
  cur_shine += 1;
}
