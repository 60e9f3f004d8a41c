/*
 * Plays the logo sequence and hands over to the main menu. The whole sequence advances inside
 * on_draw, so its timers count draws. PHASE selects what is shown, AA to AD hold separate
 * opacities, and next starts the way out, whether a key or the timer set it. The numbered steps
 * depend on their order, since a phase change or skip takes effect further down in the same draw.
 */
#include "frontend/process_logo.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "engine/gfx/draw.h"
#include "engine/io/files.h"
#include "engine/runtime/mathutil.h"
#include "frontend/screens.h"

QM_REGISTER_KIND(PROCESS_LOGO);

namespace {

// Layers at 0 or below are skipped. With AA and B_SINER at 0 both arguments are negative, so no
// backdrop appears; with AA at 1 the copies swing between -0.3 and 1.3 while the additive layer
// stays at 0.65.
void draw_backdrop_pulse(double alpha_copies, double alpha_add) {
  const int bg = eng::sprite_find("spr_menubg0");
  const eng::View& v = eng::engine().view;
  const double bx = v.x + screens::ws(), by = v.y;
  if (alpha_copies > 0) {
    static constexpr double at[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (const auto& o : at) eng::draw_sprite_ext(bg, 0, bx + o[0], by + o[1], 1, 1, 0, eng::c_white, alpha_copies);
  }
  if (alpha_add > 0) {
    eng::draw_set_blend_mode(eng::BlendMode::add);
    eng::draw_sprite_ext(bg, 0, bx, by, 1, 1, 0, eng::c_white, alpha_add);
    eng::draw_set_blend_mode(eng::BlendMode::normal);
  }
}

}  // namespace

std::string logo_chapter_line(bool with_title) {
  std::string line = scr_lang_get_string("devicemenu_draw_menutext0") + " " + eng::format_number(global.chapter);
  if (with_title) line += " " + scr_lang_get_string("process_logo_draw_3");
  return line;
}

void PROCESS_LOGO::on_create() {
  sprite_index = static_cast<int>(eng::sprite_find(global.lang == "ru" ? "IMAGE_LOGO_RU" : "IMAGE_LOGO_EN"));
  image_xscale = image_yscale = 0.8;
  image_speed = 0;
  global.typer = 2;
}

void PROCESS_LOGO::on_draw() {
  // 1. Skip.
  if ((control_pressed(ACTION) || control_pressed(SHIFT) || control_pressed(JUMP) || control_pressed(ENTER)) &&
      buffer < 0 && next == 0) {
    // A skip only fades the sounds and sets next; step 6 does the leaving.
    for (double s : {69.0, 48.0})
      if (snd_is_playing(s)) snd_volume(s, 0, 14);
    next = 1;
  }
  // 2. The pulsing backdrop and the first black cover.
  draw_backdrop_pulse(AA - 0.5 + 0.8 * std::sin(B_SINER / 90), AA - 0.35);
  // The backdrop lies under both covers and the logo under the second alone: at AC 0.5 the
  // backdrop keeps a quarter of its brightness, the logo half.
  screens::draw_view_cover(1 - AC);

  // 3. Phase 0: the logo grows.
  if (PHASE == 0) {
    PHASETIMER += 1;
    if (PHASETIMER == 80) snd_pitch(snd_play(69), 0.5);
    if (PHASETIMER >= 280) {
      // Step 5 already runs in this draw, so PHASETIMER becomes 1 there and its first sound plays
      // without a gap.
      PHASE = 1;
      PHASETIMER = 0;
    }
    // Full size comes after about 134 draws, well before the phase ends at 280.
    if (image_xscale < 1) image_xscale = image_yscale = image_xscale + 0.0015;
  }
  // 4. The glow.
  if ((PHASE == 0 && PHASETIMER >= 80) || (PHASE == 1 && AD > 0)) {
    static constexpr double at[4][2] = {{-1, 0}, {0, -1}, {1, 0}, {0, 1}};
    for (const auto& o : at)
      eng::draw_sprite_ext(sprite_index, 1, x + o[0], y + o[1], image_xscale, image_yscale, 0, eng::c_white, AD / 2);
    eng::draw_sprite_ext(sprite_index, 1, x, y, image_xscale, image_yscale, 0, eng::c_white, AC);
  }
  // 5. Phase 1: the logo and the chapter line.
  if (PHASE == 1) {
    B_SINER += 1;
    eng::draw_sprite_ext(sprite_index, 0, x, y, image_xscale, image_yscale, 0, eng::c_white, AB);
    if (AB > 0) {
      const int font = eng::draw_get_font();
      const int halign = eng::draw_get_halign();
      const double alpha = eng::draw_get_alpha();
      eng::draw_set_font(eng::font_find("fnt_courier"));
      eng::draw_set_halign(eng::fa_center);
      eng::draw_set_alpha(AB > 1 ? 1 : AB);
      draw_text_outline(x, y + 40, logo_chapter_line(true), eng::c_black);
      eng::draw_set_alpha(alpha);
      eng::draw_set_halign(halign);
      eng::draw_set_font(font);
    }
    PHASETIMER += 1;
    if (PHASETIMER == 1) snd_play(58);
    if (PHASETIMER == 20) snd_play(48);
    if (AA < 1 && cond == 1) AA += 0.02;
    // The halo gains 0.004 a draw from 80 to 279, reaching about 0.8, and needs about 128 draws to
    // fade here.
    if (eng::approx_ge(AB, 0.025)) AD -= 0.00625;
    if (PHASETIMER >= 260) next = 1;
  }
  // 6. Leaving.
  if (next == 1) {
    // Stops the rises in step 8 and of AA, which would otherwise work against the fade.
    cond = 0;
    AB -= 0.025;
    AC -= 0.025;
    if (eng::approx_le(AB, 0) && eng::approx_le(AC, 0)) {
      snd_stop(48);
      eng::engine().create("device_menu", 0, 0);
      global.currentsong[0] = mus_init("mus_menu.ogg");
      global.currentsong[1] = mus_loop(global.currentsong[0]);
      eng::engine().destroy(*this);
      return;
    }
  }
  // 7. The second black cover.
  screens::draw_view_cover(1 - AC);
  // 8. The fades rise while running.
  if (cond == 1) {
    if (eng::approx_lt(AC, 1)) AC += 0.0045;
    if (PHASE == 1 && eng::approx_lt(AB, 1)) AB += 0.025;
    if (PHASE == 0 && PHASETIMER >= 80 && eng::approx_lt(AD, 1)) AD += 0.004;
  }
  // 9.
  buffer -= 1;
}
