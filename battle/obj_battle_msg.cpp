#include "battle/obj_battle_msg.h"

#include "core/global.h"
#include "core/lang.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"

QM_REGISTER_KIND(obj_battle_msg);

namespace {

const std::string& name_of(double char_id) {
  static const std::string none;
  const int c = static_cast<int>(char_id);
  return c >= 0 && c < character_count ? global.charname[c] : none;
}

// The window behind the banner: the four window colours as a gradient at the
// window opacity, with a light frame.
void banner_window(double x1, double y1, double x2, double y2) {
  const double alpha = eng::draw_get_alpha();
  const int colour = eng::draw_get_colour();
  eng::draw_set_alpha(global.flag[11]);
  eng::draw_rectangle_colour(x1, y1, x2, y2, static_cast<int>(global.window_col), static_cast<int>(global.window_col2),
                             static_cast<int>(global.window_col3), static_cast<int>(global.window_col4), false);
  eng::draw_set_alpha(1);
  eng::draw_set_colour(eng::c_white);
  eng::draw_rectangle(x1, y1, x2, y2, true);
  eng::draw_set_colour(colour);
  eng::draw_set_alpha(alpha);
}

}  // namespace

void obj_battle_msg::on_create() {
  text[0] = scr_get_subst_string(scr_lang_get_string("misc_enemies_warned"), name_of(global.char_[1]));
  text[1] = scr_lang_get_string("misc_enemies_warned1");
}

const std::string& obj_battle_msg::current_text() {
  text[2] = scr_get_subst_string(scr_lang_get_string("misc_skillget"), name_of(char_skill), skill_name);
  const int i = static_cast<int>(n);
  static const std::string none;
  return i >= 0 && i <= 2 ? text[i] : none;
}

void obj_battle_msg::on_draw() {
  const eng::View& view = eng::engine().view;
  const double ws = global.border_enabled == 2 ? 53 : 0;
  const double dx = view.x + ws, dy = view.y + 2 * yy2;
  banner_window(dx + 16, dy + 34, dx + 304, dy + 58);

  const std::string& shown = current_text();
  const int font = eng::draw_get_font();
  const int colour = eng::draw_get_colour();
  eng::draw_set_font(eng::font_find("main"));
  eng::draw_set_colour(eng::c_black);
  eng::draw_text(dx + 21, dy + 39, shown);
  eng::draw_set_colour(eng::c_white);
  eng::draw_text(dx + 20, dy + 38, shown);
  eng::draw_set_colour(colour);
  eng::draw_set_font(font);

  frames += 1;
  // The miniboss does not understand the warning: its second line follows.
  if (n == 0 && frames == 125 && eng::engine().room_name() == "room_hills20B_miniboss") n = 1;
  if (frames >= 250) eng::engine().destroy(*this);
}
