// The pause menu's frame: opening and closing, cancel on a page, the top
// page, the cursor, and the concept-art gallery.
#include <cmath>

#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/items.h"
#include "core/lang.h"
#include "core/obj_gamecontroller.h"
#include "dialogue/markup.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/draw.h"
#include "engine/io/files.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/doors.h"
#include "overworld/ovcontroller.h"
#include "overworld/pausemenu_draw.h"

using namespace pausemenu;

namespace {

// Drives the pause menu and paints it, with num[] and page as the state both halves share: num[1]
// picks the open page (0 top, 1 items, 2 abilities, 4 config), num[3] and num[5] mark deeper
// levels in it, and num[4] a choice of party member. menu_update first lets menu_cancel step back,
// then hands the frame to one page and counts the input buffers down. menu_draw picks the contents
// from the same state, but also advances the fade and the cursor, so drawing changes state too.
// The gallery has its own update and draw pair.
eng::Engine& E() { return eng::engine(); }

}  // namespace

namespace pausemenu {

bool confirm_pressed() { return control_pressed(JUMP) == 1 || control_pressed(ENTER) == 1; }
bool cancel_pressed() { return control_pressed(ACTION) == 1 || control_pressed(SHIFT) == 1; }

// Takes away every writer there is, whether or not the menu made it. description_box makes a new
// one only when none is left, so a changed selection gets its new text only after the old writer
// is gone.
void remove_writers() {
  for (eng::Instance* w : E().all(eng::kind_of<obj_writer>())) E().destroy(*w);
}

// Without a controller object the answer is false, so code that has seen true may dereference the
// controller without a null test of its own.
bool gamepad_connected() {
  const auto* g = E().first<obj_gamecontroller>();
  return g && g->gamepad_active == 1;
}

// The shadow goes first, one pixel right and down, so that the text lies over it. With right set,
// x is the right edge of the text. Colour and horizontal alignment are put back afterwards; font,
// alpha and vertical alignment are the caller's.
void text_over(double x, double y, const std::string& s, int colour, int shadow, bool right) {
  const int c = eng::draw_get_colour(), h = eng::draw_get_halign();
  eng::draw_set_halign(right ? eng::fa_right : eng::fa_left);
  eng::draw_set_colour(shadow);
  eng::draw_text(x + 1, y + 1, s);
  eng::draw_set_colour(colour);
  eng::draw_text(x, y, s);
  eng::draw_set_colour(c);
  eng::draw_set_halign(h);
}

void text(double x, double y, const std::string& s, int colour, bool right) { text_over(x, y, s, colour, black, right); }

// xs stretches the width alone, and the shadow keeps its one-pixel offset at any scale. Unlike
// text_over this leaves the horizontal alignment to the caller.
void text_scaled(double x, double y, const std::string& s, int colour, double xs) {
  const int c = eng::draw_get_colour();
  eng::draw_set_colour(black);
  eng::draw_text_transformed(x + 1, y + 1, s, xs, 1, 0);
  eng::draw_set_colour(colour);
  eng::draw_text_transformed(x, y, s, xs, 1, 0);
  eng::draw_set_colour(c);
}

void hline(double x1, double x2, double y, int colour) {
  const int c = eng::draw_get_colour();
  eng::draw_set_colour(colour);
  eng::draw_rectangle(x1, y, x2, y, false);
  eng::draw_set_colour(c);
}

void vline(double x, double y1, double y2, int colour) {
  const int c = eng::draw_get_colour();
  eng::draw_set_colour(colour);
  eng::draw_rectangle(x, y1, x, y2, false);
  eng::draw_set_colour(c);
}

// The current alpha is read once and passed to both draws, so sprite and shadow fade together with
// whatever draw_set_alpha last set.
void sprite_shadowed(int sprite, double frame, double x, double y, double off) {
  const double a = eng::draw_get_alpha();
  eng::draw_sprite_flat(sprite, frame, x + off, y + off, 1, 1, 0, black, a);
  eng::draw_sprite_ext(sprite, frame, x, y, 1, 1, 0, white, a);
}

std::string bound_key_caption(double code) {
  std::string name = key_caption(code);
  if (!name.empty()) return name;
  // Consulted only when key_caption has no name for the code. A code that is missing here too
  // gives an empty string, which the callers print as "[]".
  static const std::pair<int, const char*> own[] = {{44, "Print Screen"}, {47, "/"}, {59, ";"},
                                                    {61, "="},            {92, "Windows"}, {93, "Apps"}};
  for (auto [c, text] : own)
    if (code == c) return text;
  return name;
}

int portrait_sprite() { return eng::sprite_find("spr_partymenu_portrait"); }

void party_column(double xx, double yy) {
  const double a = eng::draw_get_alpha();
  eng::draw_set_alpha(1);
  for (int s = 0; s < party_size; ++s) {
    const double ch = global.char_[static_cast<size_t>(s)];
    // An empty or unknown slot is skipped but keeps its 23-pixel row, so the rows stay in step
    // with the cursor, which is placed by slot number and not by how many members are drawn.
    if (ch < 1 || ch > 5) continue;
    sprite_shadowed(portrait_sprite(), ch - 1, xx + 175, yy + 21 + 23 * s, 2);
    text(xx + 221, yy + 24 + 23 * s, global.charname[static_cast<size_t>(ch)], white);
  }
  eng::draw_set_alpha(a);
}

}  // namespace pausemenu

// Works on whole code points, so a multi-byte letter is tested once and not byte by byte. Each
// markup character is swapped for its literal form, which lets a description show it as an
// ordinary letter.
std::string plain_letters(const std::string& text) {
  std::u32string out;
  for (char32_t c : dlg::utf32(text)) out.push_back(dlg::is_markup(c) ? dlg::literal(c) : c);
  return dlg::utf8(out);
}

// ---- update

void obj_ovcontroller::menu_close_tests(bool opened_now) {
  if (opened_now) return;  // the press that opened the menu never closes it
  bool request = false;
  if (global.interact == 5)
    request = control_pressed(ACTION) || (control_pressed(SHIFT) && onebuffer < 0) || control_pressed(MENU) ||
              (control_pressed(ESCAPE) && onebuffer < 0);
  else if (global.interact == 6)
    request = control_pressed(ACTION) || (control_pressed(SHIFT) && onebuffer < 0);
  // Closing works from the top page alone; on a deeper page the same press is left to menu_cancel.
  // Resetting w_alpha makes the next opening fade its contents in from nothing.
  if (request && num[1] == 0) {
    w_alpha = 0;
    make_fadein(-0.08);
    global.interact = 0;
    return;
  }
  // ACTION or SHIFT on the top page always closes; a SHIFT inside the
  // debounce does it without the fade cover.
  if (global.interact == 5 && num[1] == 0 && (control_pressed(ACTION) || control_pressed(SHIFT))) global.interact = 0;
}

// Takes one step back per press. From an open volume slider (num[5] and num[3] both 1) it returns
// straight to the settings list, and the next press goes to the top page. Page 9 is locked because
// the return to the title is under way.
void obj_ovcontroller::menu_cancel() {
  if (num[1] == 0 || page >= 9 || !cancel_pressed()) return;
  num[4] = 0;
  // Tested before num[3] and num[5] are cleared below. If they were cleared first, a press meant
  // to end a selection would also leave the page. The controls page (page 1) matches neither
  // branch, so it stays open and is left through its last entry.
  if (num[3] == 0) {
    num[2] = 1;
    if (num[5] == 0 && page == 0) {
      num[1] = 0;
    } else if (page == 2) {
      page = 0;
      num[9] = 0;
      num[10] = 0;
    }
  }
  if (num[1] == 4 && num[5] == 1) num[5] = 0;
  if (num[3] == 1) {
    num[3] = 0;
    num[5] = 0;
  }
  // Whatever level was left, the row goes back to the first, the volume updates stop, and the
  // description is removed so that it does not outlive its selection.
  num[7] = 0;
  muschange = 0;
  sfxchange = 0;
  remove_writers();
}

void obj_ovcontroller::menu_update() {
  // menu_draw adds the same step, so a frame that runs both raises the fade by 0.2 and the
  // contents are solid after about five frames.
  if (w_alpha < 1) w_alpha = std::min(1.0, w_alpha + 0.1);
  // writers stay where they were made, whatever the view does
  for (eng::Instance* w : E().all(eng::kind_of<obj_writer>())) {
    w->x = w->xstart;
    w->y = w->ystart;
  }
  menu_cancel();
  if (num[1] == 0) {
    if (control_pressed(DOWN)) {
      num[0] = num[0] >= 2 ? 0 : num[0] + 1;
      snd_play(40);
    }
    if (control_pressed(UP)) {
      num[0] = num[0] <= 0 ? 2 : num[0] - 1;
      snd_play(40);
    }
    // onebuffer must have run below zero, which keeps a press that was just used elsewhere from
    // counting here. The page chosen is first updated on the next frame, because the branches
    // below belong to the same if chain.
    if (confirm_pressed() && onebuffer < 0 && num[4] == 0) {
      snd_play(41);
      if (num[0] == 0) {
        num[1] = 1;
      } else if (num[0] == 1) {
        num[1] = 2;
        // The abilities page gets its skill, weapon and armor data here, once on entry, rather
        // than on each frame it is open.
        skill_info_all();
        weapon_info_all(*this);
        weapon_info_mine(*this);
        armor_info_all(*this);
        armor_info_mine(*this);
      } else {
        num[1] = 4;
      }
    }
  } else if (num[1] == 1) {
    items_update();
  } else if (num[1] == 2) {
    abilities_update();
  } else if (num[1] == 4) {
    config_update();
  }
  // The buffers count down at the end of every frame, and input is accepted below zero. A buffer
  // set to 2 during this frame leaves it as 1, blocks the next two frames and lets a press through
  // on the third.
  onebuffer -= 1;
  twobuffer -= 1;
  upbuffer -= 1;
  downbuffer -= 1;
  // 0 means nobody is being chosen and gives -1; 1 to 3 give party slots 0 to 2; 4, the whole
  // party, gives 3.
  global.charselect = num[4] == 0 ? -1 : (num[4] == 4 ? 3 : num[4] - 1);
}

// The page state is forced back to the top page on each frame, which is the state menu_close_tests
// needs before it closes anything.
void obj_ovcontroller::gallery_update() {
  num[1] = 0;
  num[2] = 1;
  num[3] = 0;
  remove_writers();
  auto& flag = global.flag;
  auto collected = [&](int n) { return flag[static_cast<size_t>(2000 + n)] == 1; };
  // Both searches start from the picture shown when the frame began. They stop at the nearest
  // collected one and do not wrap: at 5 with 2 and 9 collected, LEFT goes to 2 and RIGHT to 9, and
  // with none on that side the picture stays.
  const int at = static_cast<int>(flag[2200]);
  if (control_pressed(LEFT) && flag[2200] > 0)
    for (int n = at - 1; n >= 0; --n)
      if (collected(n)) {
        flag[2200] = n;
        break;
      }
  if (control_pressed(RIGHT) && flag[2200] < 199)
    for (int n = at + 1; n <= 199; ++n)
      if (collected(n)) {
        flag[2200] = n;
        break;
      }
  // JUMP always toggles the captions, while ENTER must wait for the buffer. menu_update is not
  // what counts it down here, so this method does so itself.
  if (control_pressed(JUMP) || (control_pressed(ENTER) && onebuffer < 0)) {
    hide = hide == 1 ? 0 : 1;
    onebuffer = 2;
  }
  onebuffer -= 1;
}

// ---- drawing

void obj_ovcontroller::cursor_target(double& tx, double& ty) const {
  // The default is the top page's entry, and it stands when no branch below applies. The result is
  // relative to the window's origin; menu_draw adds xx and yy.
  tx = 36, ty = 38 + 16 * num[0];
  if (num[1] == 1) {
    if (num[4] != 0) {
      // The whole party (4) uses the first member's row, since menu_draw adds the cursors for the
      // others. Member 3 gives 23 + 23 * 2 = 69.
      tx = 166, ty = 23 + 23 * ((num[4] == 4 ? 1 : num[4]) - 1);
    } else if (num[3] == 0) {
      tx = 36 + 98 * (num[2] - 1), ty = 18;
    } else if (num[2] == 2) {
      tx = num[5] == 2 ? 162 : 57, ty = 62 + 16 * num[7];
    } else {
      // The list has two columns filled row by row: an odd itemcoord is on the right, and half of
      // it, rounded down, is the row. Entry 5 gives x 162 and y 62 + 16 * 2 = 94.
      tx = std::fmod(itemcoord, 2) == 1 ? 162 : 57, ty = 62 + 16 * std::floor(itemcoord / 2);
    }
  } else if (num[1] == 2) {
    if (num[3] == 0)
      tx = 166, ty = 23 + 23 * (num[2] - 1);
    else
      tx = 158, ty = 19 + 16 * num[7];
  } else if (num[1] == 4) {
    if (page == 1)
      tx = 68, ty = 46 + 16 * num[9];
    else if (page == 2)
      tx = 68, ty = 46 + 16 * num[10];
    else if (num[5] == 1)
      tx = 184, ty = 46 + 16 * (num[2] - 1);
    else
      tx = 68, ty = 46 + 16 * num[8];
  }
}

void obj_ovcontroller::menu_draw(double xx, double yy) {
  const eng::View& v = E().view;
  // All the draw settings changed below are saved here and put back at the end, so what is drawn
  // after the menu is unaffected.
  const double alpha = eng::draw_get_alpha();
  const int colour = eng::draw_get_colour(), font = eng::draw_get_font();
  const int halign = eng::draw_get_halign(), valign = eng::draw_get_valign();
  eng::draw_set_halign(eng::fa_left);
  eng::draw_set_valign(eng::fa_top);
  // 1. the view in black, 2. the window in the player's colours
  eng::draw_set_alpha(1);
  eng::draw_set_colour(black);
  eng::draw_rectangle(v.x, v.y, v.x + v.w, v.y + 240, false);
  eng::draw_set_alpha(eng::clamp(global.flag[11], 0, 1));
  eng::draw_rectangle_colour(xx + 32, yy + 8, xx + 288, yy + 232, static_cast<int>(global.window_col),
                             static_cast<int>(global.window_col2), static_cast<int>(global.window_col3),
                             static_cast<int>(global.window_col4), false);
  // 3. the contents, fading in over the first frames
  if (w_alpha < 1) w_alpha = std::min(1.0, w_alpha + 0.1);
  eng::draw_set_alpha(w_alpha);
  scr_lang_draw_set_font("main");
  // Choosing whose abilities to see (num[1] 2 with num[3] 0) happens on the top page's party
  // column, so that layout stays until a member is picked.
  const bool top_layout = num[1] == 0 || (num[1] == 2 && num[3] == 0) || page == 9;
  if (page == 9) {
    // returning to the title: only the window and the cursor
  } else if (top_layout) {
    top_page_draw(xx, yy);
  } else if (num[1] == 1) {
    items_draw(xx, yy);
  } else if (num[1] == 2) {
    abilities_draw(xx, yy);
  } else if (num[1] == 4) {
    config_draw(xx, yy);
  }
  if (num[1] == 1 || num[1] == 2) description_box(xx, yy);
  // the cursor glides to its target; while the contents fade in it stands on the entry
  double tx = 0, ty = 0;
  cursor_target(tx, ty);
  if (w_alpha < 1 && num[1] == 0) {
    cx = 36, cy = 38 + 16 * num[0];
  } else {
    cx = eng::approach(cx, tx, 0.3);
    cy = eng::approach(cy, ty, 0.3);
  }
  eng::draw_set_alpha(w_alpha);
  const int cursor = eng::sprite_find("spr_cursor");
  eng::draw_sprite_ext(cursor, std::floor(cur_shine / 8), xx + std::round(cx), yy + std::round(cy), 1, 1, 0, white,
                       w_alpha);
  // The gliding cursor already stands at the first member, so this starts at 1: with three members
  // it adds cursors at 46 and 69.
  if (num[1] == 1 && num[4] == 4)  // the whole party: a cursor beside every member
    for (double s = 1; s < chartotal; ++s)
      eng::draw_sprite_ext(cursor, std::floor(cur_shine / 8), xx + 166, yy + 23 + 23 * s, 1, 1, 0, white, w_alpha);
  cur_shine += 1;
  // 4. the white line around the window
  eng::draw_set_alpha(1);
  eng::draw_set_colour(white);
  eng::draw_rectangle(xx + 31, yy + 8, xx + 289, yy + 233, true);
  eng::draw_set_alpha(alpha);
  eng::draw_set_colour(colour);
  eng::draw_set_font(font);
  eng::draw_set_halign(halign);
  eng::draw_set_valign(valign);
}

void obj_ovcontroller::top_page_draw(double xx, double yy) {
  const double a = eng::draw_get_alpha();
  // the entries' panel, black at the top to wine red at the bottom
  eng::draw_rectangle_colour(xx + 32, yy + 8, xx + 146, yy + 114, black, black, eng::make_colour_rgb(179, 17, 58),
                             eng::make_colour_rgb(179, 17, 58), false);
  static const int icons[] = {243, 245, 249};
  // Entries and lines are drawn solid even while the rest fades in; the saved alpha returns before
  // the money and figures.
  eng::draw_set_alpha(1);
  for (int i = 0; i < 3; ++i) {
    text(xx + 52, yy + 38 + 16 * i, menu[static_cast<size_t>(i)], white);
    sprite_shadowed(icons[i], 0, xx + 130, yy + 40 + 16 * i, 1);
  }
  hline(xx + 32, xx + 288, yy + 115, white);
  vline(xx + 147, yy + 9, yy + 115, white);
  eng::draw_set_alpha(a);
  party_column(xx, yy);
  // money and figures
  eng::draw_sprite_ext(eng::sprite_find("spr_gild_icon"), 0, xx + 52, yy + 120, 1, 1, 0, white, a);
  text(xx + 62, yy + 119, eng::format_number(global.gild), white);
  const std::string figures[6][2] = {
      {"ovcontroller_draw_time", scr_timedisplay(global.time)},
      {"global_stat_lvl", eng::format_number(global.lvl)},
      {"global_stat_xp", eng::format_number(global.xp)},
      {"global_stat_mp", eng::format_number(global.mana) + "/" + eng::format_number(global.maxmana)},
      {"global_stat_kills", eng::format_number(global.flag[44])},
      {"global_stat_spares", eng::format_number(global.flag[41])},
  };
  for (int k = 0; k < 6; ++k)
    text(xx + 52, yy + 135 + 16 * k, scr_lang_get_string(figures[k][0]) + ": " + figures[k][1], white);
}

void obj_ovcontroller::description_box(double xx, double yy) {
  // A writer lasts over many frames, so one is made only when none exists; without this test each
  // draw would add another.
  if (num[3] != 1 || num[4] != 0 || E().exists_kind(eng::kind_of<obj_writer>())) return;
  std::string desc;
  // The indices are clamped before use, because the selection may lie outside the tables. Weapon
  // and armor rows are limited further, to 5.
  const auto row = static_cast<size_t>(eng::clamp(num[7], 0, 9));
  const auto slot = static_cast<size_t>(eng::clamp(itemcoord, 0, 10));
  if (num[1] == 1 && num[2] == 1) {
    desc = itemdesc[slot];
  } else if (num[1] == 1 && num[2] == 3) {
    desc = keyitemdesc[slot];
  } else if (num[1] == 1 && num[2] == 2) {
    desc = num[5] == 2 ? armordesc[std::min<size_t>(row, 5)] : weapondesc[std::min<size_t>(row, 5)];
  } else if (num[1] == 2) {
    // num[2] counts members from 1. The slot gives the character number, which picks the skill
    // table: with num[2] 2 and character 4 in slot 1, the text comes from skilldescription[4].
    const double m = global.char_[static_cast<size_t>(eng::clamp(num[2] - 1, 0, 2))];
    desc = global.skilldescription[static_cast<size_t>(eng::clamp(m, 0, 5))][row];
  } else {
    return;
  }
  global.typer = 6;
  global.msg[0] = plain_letters(desc);
  auto* w = E().create<obj_writer>(xx + 36, yy + 185);
  w->depth = depth - 1;  // above the menu window
}

void obj_ovcontroller::gallery_draw() {
  const eng::View& v = E().view;
  const double alpha = eng::draw_get_alpha();
  const int colour = eng::draw_get_colour(), font = eng::draw_get_font(), halign = eng::draw_get_halign();
  eng::draw_set_alpha(1);
  eng::draw_set_colour(black);
  eng::draw_rectangle(v.x, v.y, v.x + v.w, v.y + 240, false);
  eng::draw_sprite_ext(eng::sprite_find("concept_arts"), global.flag[2200], v.x + v.w / 2, v.y + v.h / 2, 0.5, 0.5, 0,
                       white, 1);
  if (hide != 1) {
    scr_lang_draw_set_font("main");
    eng::draw_set_halign(eng::fa_left);
    eng::draw_set_colour(white);
    draw_text_outline(v.x + 12, v.y + 161, eng::format_number(global.flag[2200]) + "/120", black);
    draw_text_outline(v.x + 12, v.y + 177, "< >", black);
    const std::string hints[2] = {scr_lang_get_string("misc_hide"), scr_lang_get_string("misc_back")};
    const int inputs[2] = {JUMP, ACTION};
    for (int i = 0; i < 2; ++i) {
      const double y = v.y + 193 + 16 * i;
      // Checked on each draw, so the hints change as soon as a pad is connected or removed. The
      // text starts 14 pixels further right to make room for the button glyph.
      if (gamepad_connected()) {
        eng::draw_set_colour(white);
        draw_text_outline(v.x + 26, y, hints[i], black);
        const double glyph = getbuttonsprite(global.input_g[static_cast<size_t>(inputs[i])], 0);
        eng::draw_sprite(static_cast<int>(glyph), 0, v.x + 12, y);
      } else {
        eng::draw_set_colour(white);
        draw_text_outline(v.x + 12, y,
                          hints[i] + " [" + bound_key_caption(global.input_k[static_cast<size_t>(inputs[i])]) + "]",
                          black);
      }
    }
  }
  eng::draw_set_alpha(alpha);
  eng::draw_set_colour(colour);
  eng::draw_set_font(font);
  eng::draw_set_halign(halign);
}
