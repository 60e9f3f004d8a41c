/*
 * Runs the title menu as a state machine on menunum. on_update() reads input, lets confirm() act
 * on the page, eases the cursor and counts the act card and the fade down to leave(), which loads
 * a save or starts the first room. on_draw() paints that state and also raises s_alpha, the light
 * of the whole screen, and m_alpha, the opacity of the page's text. Page changes made by input set
 * m_alpha to 0, so the new page fades in.
 */
#include "frontend/device_menu.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/config.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "core/obj_gamecontroller.h"
#include "core/obj_time.h"
#include "engine/gfx/draw.h"
#include "engine/io/files.h"
#include "engine/io/ini_file.h"
#include "engine/runtime/mathutil.h"
#include "frontend/process_logo.h"
#include "frontend/screens.h"

QM_REGISTER_KIND(device_menu);

namespace {

// Layout in the view: the list and the card at the left edge, the rest centred.
constexpr double list_x = 40, list_y = 96, row_step = 16;
constexpr double card_x1 = 24, card_y1 = 92, card_x2 = 232, card_y2 = 150;
constexpr double card_rows_y = 160;
constexpr double controls_y = 36;
constexpr int unselected = 0x996454;  // RGB 84, 100, 153

// currentsong[1] is what mus_loop() returned for the running music, as leave() stores it; zeroing
// it leaves no stale handle.
void stop_current_music() {
  snd_stop(global.currentsong[1]);
  global.currentsong[1] = 0;
}

int window_colour(double r, double g, double b) { return eng::make_colour_rgb(r, g, b); }

// Text with a one-pixel shadow in a colour at an opacity, leaving the draw state.
void text_at(double x, double y, const std::string& s, int colour, double alpha, double shadow = 1) {
  const int c = eng::draw_get_colour();
  const double a = eng::draw_get_alpha();
  eng::draw_set_colour(colour);
  eng::draw_set_alpha(alpha > 1 ? 1 : alpha);
  draw_text_shadow(x, y, s, shadow);
  eng::draw_set_alpha(a);
  eng::draw_set_colour(c);
}

// In the order of global.input_k and global.input_g: draw_controls() uses one index for the
// caption and the binding, so a moved entry would be shown with another action's key.
const char* input_keys[9] = {"global_input_down", "global_input_right", "global_input_up",
                             "global_input_left", "global_input_jump",  "global_input_action",
                             "global_input_menu", "global_input_grab",  "global_input_magic"};

bool gamepad_active() {
  const auto* pad = eng::engine().first<obj_gamecontroller>();
  return pad && pad->gamepad_active == 1;
}

}  // namespace

const char* menu_language_row(const std::string& lang) {
  return lang == "ru" ? "ЯЗЫК: РУССКИЙ" : "LANGUAGE: ENGLISH";
}

void device_menu::on_create() {
  menunum = main_list;
  menucoord = {0, 0, 0};
  s_alpha = m_alpha = 0;
  // Confirm and cancel need onebuffer below 0. From 1 it falls by one an update, so the third
  // update is the first to take them.
  onebuffer = 1;
  timer = 0;
  cur_shine = 0;
  double tx = 0, ty = 0;
  // Starts the cursor on its row instead of letting it glide in from 0, 0. menunum and menucoord
  // must be set before this, as cursor_target() reads both.
  cursor_target(tx, ty);
  cx[0] = tx, cy[0] = ty;

  double met = 0;
  if (eng::file_exists(memory_file_name)) met = eng::IniFile(memory_file_name).read_number("Avery", "met", 0);
  if (met == 1) {
    bgtype = 1;
    if (global.border_enabled == 1 && global.border_alpha == 0)
      if (auto* t = eng::engine().first<obj_time>()) t->borderfade = 1;
  } else {
    bgtype = 0;
  }
  scr_load_ini(*this);
}

void device_menu::cursor_target(double& tx, double& ty) const {
  const eng::View& v = eng::engine().view;
  if (menunum == main_list) {
    tx = v.x + list_x - 14, ty = v.y + list_y + row_step * menucoord[0] + 3;
  } else if (menunum == file_card) {
    tx = v.x + card_x1 + 2, ty = v.y + card_rows_y + row_step * menucoord[1] + 3;
  } else if (menunum == controls) {
    tx = v.x + screens::ws() + 132, ty = v.y + controls_y + 22 + row_step * 9 + 3;
  } else {
    tx = cx[0], ty = cy[0];
  }
}

void device_menu::on_update() {
  // 1. Moves, never debounced.
  const bool down = control_pressed(DOWN) == 1, up = control_pressed(UP) == 1;
  if (menunum == main_list) {
    // The row may stand at 7 or -1 until step 7 wraps it. confirm() has no action for either, so a
    // confirm in that same update starts nothing.
    if (down) menucoord[0] += 1, snd_play(40);
    if (up) menucoord[0] -= 1, snd_play(40);
  } else if (menunum == controls) {
    if (down) snd_play(40);
    if (up) snd_play(40);
  } else if (menunum == file_card) {
    if (down || up) {
      menucoord[1] = menucoord[1] == 0 ? 1 : 0;
      snd_play(40);
    }
  }
  // 2. Confirm.
  bool confirmed = false;
  if ((control_pressed(JUMP) == 1 || control_pressed(ENTER) == 1) && onebuffer < 0) {
    confirm();
    // Step 8 takes this to 1 in the same update, so the third update from now is the first to
    // accept confirm or cancel again.
    onebuffer = 2;
    confirmed = true;
  }
  // 3. Cancel; a confirm in the same frame wins.
  if (!confirmed && (control_pressed(ACTION) == 1 || control_pressed(SHIFT) == 1) && onebuffer < 0) {
    // Only these two pages can be cancelled; the act card and the fade run to their end.
    // menucoord[1] goes back to 0 so that the card next opens on Continue, while menucoord[0]
    // keeps the list on the row the player came from.
    if (menunum == file_card || menunum == controls) {
      if (menunum == file_card) menucoord[1] = 0;
      m_alpha = 0;
      snd_play(42);
      menunum = main_list;
    }
  }
  // 4. The cursor eases toward its row.
  if (menunum != act_card && menunum != leaving) {
    double tx = 0, ty = 0;
    cursor_target(tx, ty);
    cx[0] = eng::approach(cx[0], tx, 0.3);
    cy[0] = eng::approach(cy[0], ty, 0.3);
  }
  // 5. The act card stands 300 frames.
  if (menunum == act_card) {
    // The confirm that opens the card runs earlier in the same update, which therefore counts as
    // the first. Update 300 brings timer to 300, and update 301 changes the page and takes the
    // first step of the fade.
    if (timer >= 300)
      menunum = leaving;
    else
      timer += 1;
  }
  // 6. Fade to black, then leave.
  if (menunum == leaving) {
    // From 1 the fade takes about 40 updates. 0.025 has no exact binary form, so s_alpha may end a
    // hair above 0, where a plain comparison would ask for one more step.
    if (s_alpha > 0) s_alpha -= 0.025;
    if (eng::approx_le(s_alpha, 0)) {
      leave();
      return;
    }
  }
  // 7. The main list wraps.
  if (menucoord[0] > 6) menucoord[0] = 0;
  if (menucoord[0] < 0) menucoord[0] = 6;
  // 8.
  onebuffer -= 1;
}

// The blocks are not joined by else, so their order matters. Those that confirm the controls page
// and Continue stand before those that open these pages; the other way round, one press would open
// a page and confirm it at once.
void device_menu::confirm() {
  // The actions in their order, each against the page the earlier ones left.
  if (menunum == controls) {
    m_alpha = 0;
    snd_play(41);
    stop_current_music();
    menunum = act_card;
  }
  if (menunum == file_card && menucoord[1] == 0) {
    m_alpha = 0;
    snd_play(41);
    stop_current_music();
    // Copied before binding_file_read(), or leave() would have only the slot's own bindings to put
    // back after a failed load.
    keys_before_ = global.input_k;
    pad_before_ = global.input_g;
    binding_file_read(global.filechoice);
    menunum = leaving;
  }
  if (menunum == main_list && menucoord[0] == row_end) {
    snd_play(41);
    stop_current_music();
    config_write_number("SKIPINTRO", "SKIPINTRO", 0);
    // The qualified name is needed: this class has its own timer, the act card's counter, which
    // hides the timers of Instance. on_timer() ends the game when this one runs out.
    eng::Instance::timer[end_timer] = 10;
  }
  if (menunum == main_list && menucoord[0] == row_new_game) {
    m_alpha = 0;
    snd_play(41);
    menunum = controls;
  }
  if (menunum == main_list && menucoord[0] >= 1 && menucoord[0] <= 4) {
    // Rows 1 to 4 are slots 0 to 3, the index used by FILE, global.filechoice and the card's
    // arrays.
    const int slot = static_cast<int>(menucoord[0]) - 1;
    if (FILE[slot] == 1 && eng::file_exists(save_file_name(temp_slot))) {
      m_alpha = 0;
      snd_play(41);
      global.filechoice = slot;
      // menucoord[1] has to be 0 by now, or the Back block below would close the card in the same
      // call. It starts at 0, and both ways back to the list reset it.
      menunum = file_card;
    } else {
      snd_play(43);
    }
  }
  if (menunum == file_card && menucoord[1] == 1) {
    m_alpha = 0;
    snd_play(41);
    menucoord[1] = 0;
    menunum = main_list;
  }
  if (menunum == main_list && menucoord[0] == row_language) {
    m_alpha = 0;
    scr_change_lang();
    snd_play(41);
  }
}

void device_menu::leave() {
  // menucoord[0] still holds the row that led here: 1 to 4 by way of the file card, 0 by way of a
  // new game.
  const bool file_row = menucoord[0] >= 1 && menucoord[0] <= 4;
  eng::Instance* cover = eng::engine().create("obj_persistentfadein", 0, 0);
  if (file_row) {
    if (scr_load()) return;
    // The save could not be read after all: back to the list, lit again,
    // with the bindings the menu had.
    global.input_k = keys_before_;
    global.input_g = pad_before_;
    if (cover) eng::engine().destroy(*cover);
    snd_play(43);
    // Once the page is no longer leaving, on_draw() raises s_alpha again and the screen lights up.
    // The music has to be started anew because confirm() stopped it.
    menunum = main_list;
    m_alpha = 0;
    global.currentsong[0] = mus_init("mus_menu.ogg");
    global.currentsong[1] = mus_loop(global.currentsong[0]);
    return;
  }
  global.flag[6147] = eng::engine().random().random_range(0, 100);
  if (auto* t = eng::engine().first<obj_time>()) t->borderfade = 1;
  eng::engine().goto_room("room_woods1");
}

void device_menu::on_timer(int n) {
  if (n == end_timer) eng::engine().end_game();
}

void device_menu::draw_backdrop() {
  const eng::View& v = eng::engine().view;
  if (bgtype == 0) {
    const int bg = eng::sprite_find("spr_menubg0");
    // sin(1) is about 0.84, so the sum passes 1 once s_alpha is above about 0.83 and needs the
    // cap.
    double a = 0.3 + std::sin(1.0) * s_alpha;
    if (a > 1) a = 1;
    static constexpr double at[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (const auto& o : at) eng::draw_sprite_ext(bg, 0, v.x + screens::ws() + o[0], v.y + o[1], 1, 1, 0, eng::c_white, a);
    eng::draw_set_blend_mode(eng::BlendMode::add);
    eng::draw_sprite_ext(bg, 0, v.x + screens::ws(), v.y, 1, 1, 0, eng::c_white, 0.65);
    eng::draw_set_blend_mode(eng::BlendMode::normal);
  } else {
    // The layer is set up on the first draw only; later draws add just the two side sprites.
    if (!bg_set_) {
      eng::BackgroundLayer& layer = eng::engine().backgrounds[0];
      layer.visible = true;
      layer.image = 17;
      layer.htiled = layer.vtiled = true;
      layer.x = -6;
      layer.y = -20;
      bg_set_ = true;
    }
    const int side = eng::sprite_find("spr_menubg1");
    eng::draw_sprite(side, 0, v.x, v.y + v.h);
    eng::draw_sprite(side, 1, v.x + v.w - 77, v.y + v.h);
  }
}

void device_menu::draw_logo() {
  const eng::View& v = eng::engine().view;
  // Confirming the language row can change the logo image as well. On that row the logo therefore
  // follows m_alpha, which the confirm sets to 0, and fades in together with the new text.
  const double alpha = menucoord[0] == row_language ? m_alpha : s_alpha;
  const int logo = eng::sprite_find(global.lang == "ru" ? "IMAGE_LOGO_RU" : "IMAGE_LOGO_EN");
  const double lx = v.x + screens::ws() + 160, ly = v.y + 42;
  eng::draw_sprite_ext(logo, 0, lx, ly, 1, 1, 0, eng::c_white, alpha);
  const int font = eng::draw_get_font();
  const double a = eng::draw_get_alpha();
  eng::draw_set_font(eng::font_find("fnt_courier"));
  eng::draw_set_alpha(alpha > 1 ? 1 : alpha);
  draw_text_outline(lx + 20, ly + 24, logo_chapter_line(false), eng::c_black);
  eng::draw_set_alpha(a);
  eng::draw_set_font(font);
}

void device_menu::draw_controls() {
  const eng::View& v = eng::engine().view;
  const double cxm = v.x + screens::ws() + 160;
  const int halign = eng::draw_get_halign();
  eng::draw_set_halign(eng::fa_center);
  text_at(cxm, v.y + controls_y - 20, "--- " + scr_lang_get_string("ovcontroller_create_config_m1") + " ---",
          eng::c_white, m_alpha, 2);
  // Put back before the rows, which are placed by the caller's alignment and not centred.
  eng::draw_set_halign(halign);
  const bool pad = gamepad_active();
  for (int i = 0; i < 9; ++i) {
    const double ry = v.y + controls_y + row_step * i;
    text_at(cxm - 80, ry, scr_lang_get_string(input_keys[i]), eng::c_white, m_alpha);
    if (pad) {
      eng::draw_sprite_ext(static_cast<int>(getbuttonsprite(global.input_g[i], 0)), 0, cxm + 30, ry + 1, 1, 1, 0,
                           eng::c_white, m_alpha > 1 ? 1 : m_alpha);
    } else {
      text_at(cxm + 30, ry, "[" + key_caption(global.input_k[i]) + "]", eng::c_white, m_alpha);
    }
  }
  // Stands at controls_y + 22 + 144, so v.y + 202. cursor_target() repeats this sum and adds 3;
  // change both together.
  text_at(cxm - 14, v.y + controls_y + 22 + row_step * 9, "OK!", eng::c_white, m_alpha);
}

void device_menu::draw_file_card() {
  const eng::View& v = eng::engine().view;
  const int s = static_cast<int>(menucoord[0]) - 1;
  // Rows other than FILE 1-4 have no slot and would index outside the summary arrays.
  if (s < 0 || s > 3) return;
  const double x1 = v.x + card_x1, y1 = v.y + card_y1, x2 = v.x + card_x2, y2 = v.y + card_y2;
  draw_window(x1, y1, x2, y2, window_colour(WR1[s], WG1[s], WB1[s]), window_colour(WR2[s], WG2[s], WB2[s]),
              window_colour(WR3[s], WG3[s], WB3[s]), window_colour(WR4[s], WG4[s], WB4[s]), WO[s]);
  const int halign = eng::draw_get_halign();
  text_at(x1 + 12, y1 + 10, NAME[s], eng::c_white, m_alpha);
  eng::draw_set_halign(eng::fa_right);
  text_at(x2 - 12, y1 + 10, TIME_STRING[s], eng::c_white, m_alpha);
  text_at(x2 - 12, y1 + 28, scr_lang_get_string("global_stat_lvl") + eng::format_number(std::ceil(LVL[s])),
          eng::c_white, m_alpha);
  const std::string gild = eng::format_number(std::ceil(GILD[s]));
  text_at(x2 - 12, y1 + 42, gild, eng::c_white, m_alpha);
  eng::draw_set_halign(halign);
  // The number ends at x2 - 12, so its left edge moves with its width. At 24 pixels wide it starts
  // at x2 - 36 and the icon's x is x2 - 50, 14 further left.
  eng::draw_sprite_ext(eng::sprite_find("spr_gild_icon"), 0, x2 - 14 - eng::string_width(gild) - 12, y1 + 44, 1, 1,
                       0, eng::c_white, m_alpha > 1 ? 1 : m_alpha);
  draw_party_figures_row(s, x1 + 10, y1 + 27);
  const std::string rows[2] = {scr_lang_get_string("devicemenu_draw_continue"), scr_lang_get_string("misc_back")};
  for (int i = 0; i < 2; ++i)
    text_at(x1 + 16, v.y + card_rows_y + row_step * i, rows[i], menucoord[1] == i ? eng::c_white : unselected,
            m_alpha);
}

void device_menu::draw_party_figures_row(int slot, double x, double y) {
  screens::draw_party_figures({CHAR[0][slot], CHAR[1][slot], CHAR[2][slot]}, x, y, m_alpha > 1 ? 1 : m_alpha);
}

void device_menu::draw_main_list() {
  const eng::View& v = eng::engine().view;
  std::string rows[7];
  // The indices are the row numbers confirm() tests. A new row means changing the row constants,
  // the FILE range, the wrap limits in on_update() and this array together.
  rows[0] = scr_lang_get_string("devicemenu_draw_newgame");
  for (int n = 1; n <= 4; ++n) rows[n] = scr_lang_get_string("devicemenu_draw_file") + " " + std::to_string(n);
  rows[5] = menu_language_row(global.lang);
  rows[6] = scr_lang_get_string("devicemenu_draw_quit");
  for (int i = 0; i < 7; ++i)
    text_at(v.x + list_x, v.y + list_y + row_step * i, rows[i], menucoord[0] == i ? eng::c_white : unselected,
            m_alpha);
  const int font = eng::draw_get_font();
  const int halign = eng::draw_get_halign();
  eng::draw_set_font(eng::font_find("fnt_small"));
  eng::draw_set_halign(eng::fa_center);
  text_at(v.x + screens::ws() + 160, v.y + 226, "Quellmarsh v1.0048", unselected, m_alpha);
  eng::draw_set_halign(halign);
  eng::draw_set_font(font);
}

void device_menu::on_draw() {
  // 1-2. Backdrop and the first cover.
  draw_backdrop();
  // Drawn here under the page and again at the end over it: at s_alpha 0.5 the backdrop lies under
  // two half covers, the text under one.
  screens::draw_view_cover(1 - s_alpha);
  // 3.
  if (menunum != leaving && m_alpha < 1) m_alpha = std::min(1.0, m_alpha + 0.05);
  const int own_font = eng::draw_get_font();
  scr_lang_draw_set_font("main");
  // 4. The logo and the chapter line.
  if (menunum == main_list || menunum == file_card) draw_logo();
  // 5. The act card.
  if (menunum == act_card) {
    const eng::View& v = eng::engine().view;
    const int font = eng::draw_get_font();
    const int halign = eng::draw_get_halign(), valign = eng::draw_get_valign();
    eng::draw_set_font(eng::font_find("fnt_courier_act"));
    eng::draw_set_halign(eng::fa_center);
    eng::draw_set_valign(eng::fa_middle);
    text_at(v.x + screens::ws() + 160, v.y + 120, scr_lang_get_string("devicemenu_draw_menutext2") + " I",
            eng::c_white, m_alpha, 2);
    eng::draw_set_valign(valign);
    eng::draw_set_halign(halign);
    eng::draw_set_font(font);
  }
  // 6-8. The page.
  if (menunum == controls) draw_controls();
  if (menunum == file_card) draw_file_card();
  if (menunum == main_list) draw_main_list();
  // 9. The cursor.
  if (menunum == main_list || menunum == file_card || menunum == controls)
    eng::draw_sprite(eng::sprite_find("spr_cursor_blur"), std::floor(cur_shine / 8), cx[0], cy[0]);
  eng::draw_set_font(own_font);
  // 10-11.
  screens::draw_view_cover(1 - s_alpha);
  // Raised after the last cover, so the first draw is fully covered. While leaving, on_update()
  // lowers s_alpha by 0.025; adding 0.05 here as well would outrun that, and the fade would not
  // end.
  if (menunum != leaving && s_alpha < 1) s_alpha = std::min(1.0, s_alpha + 0.05);
  cur_shine += 1;
}
