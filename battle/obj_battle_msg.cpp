/*
 * Draws a captioned window at the top of the view and destroys itself after 250 draws. The creator
 * sets n, char_skill and skill_name after on_create, so the learned-skill text is put together at
 * draw time.
 */
#include "battle/obj_battle_msg.h"

#include "core/draw_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"

QM_REGISTER_KIND(obj_battle_msg);

namespace {

const std::string& name_of(double char_id) {
  // The static empty string lets a reference be returned for an id outside the table.
  static const std::string none;
  const int c = static_cast<int>(char_id);
  return c >= 0 && c < character_count ? global.charname[c] : none;
}

}  // namespace

void obj_battle_msg::on_create() {
  // The name is taken from party slot 1 once, here; a later change of party does not reach it.
  text[0] = scr_get_subst_string(scr_lang_get_string("misc_enemies_warned"), name_of(global.char_[1]));
  text[1] = scr_lang_get_string("misc_enemies_warned1");
}

const std::string& obj_battle_msg::current_text() {
  text[2] = scr_get_subst_string(scr_lang_get_string("misc_skillget"), name_of(char_skill), skill_name);
  // An n outside 0 to 2 gives an empty line.
  const int i = static_cast<int>(n);
  static const std::string none;
  return i >= 0 && i <= 2 ? text[i] : none;
}

void obj_battle_msg::on_draw() {
  const eng::View& view = eng::engine().view;
  const double ws = global.border_enabled == 2 ? 53 : 0;
  const double dx = view.x + ws, dy = view.y + 2 * yy2;
  const double alpha = eng::draw_get_alpha();
  draw_window(dx + 16, dy + 34, dx + 304, dy + 58, static_cast<int>(global.window_col),
              static_cast<int>(global.window_col2), static_cast<int>(global.window_col3),
              static_cast<int>(global.window_col4), global.flag[11]);
  eng::draw_set_alpha(alpha);

  const int font = eng::draw_get_font();
  const int colour = eng::draw_get_colour();
  scr_lang_draw_set_font("main");
  eng::draw_set_colour(eng::c_white);
  draw_text_shadow(dx + 20, dy + 38, current_text(), 1);
  eng::draw_set_colour(colour);
  eng::draw_set_font(font);

  // Draw 125 is half the banner's life; the warning's second line fills the other half.
  frames += 1;
  // The miniboss does not understand the warning: its second line follows.
  if (n == 0 && frames == 125 && eng::engine().room_name() == "room_hills20B_miniboss") n = 1;
  if (frames >= 250) eng::engine().destroy(*this);
}
