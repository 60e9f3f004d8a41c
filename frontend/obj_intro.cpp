/*
 * Steps the splash through its phases once per update and draws its picture at the current
 * opacity. The phase blocks in on_update stand in reverse order, so a timed change of phase takes
 * effect on the next update, while a key starts the fade-out at once. Both ways out share that
 * fade and end in room_menu.
 */
#include "frontend/obj_intro.h"

#include <cmath>

#include "core/input.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/mathutil.h"

QM_REGISTER_KIND(obj_intro);

void obj_intro::on_update() {
  auto& e = eng::engine();
  e.background_colour = eng::c_black;
  const bool key = e.input().any_key_pressed() || control_pressed(JUMP) || control_pressed(ACTION) ||
                   control_pressed(MENU);
  // The buffer runs 2, 1, 0, -1, so keys count from the fourth update on. PHASE = -999 matches no
  // block below, which leaves next alone to drive the fade-out.
  if (key && buffer < 0 && next == 0) {
    PHASE = -999;
    next = 1;
  }
  // A skip while the screen is still dark finds the opacity at 0 and changes room in the same
  // update.
  if (PHASE == 1 || next == 1) {
    if (image_alpha > 0) image_alpha -= 0.02;
    if (eng::approx_le(image_alpha, 0)) {
      e.goto_room("room_menu");
    }
  }
  if (PHASE == 0) {
    // Fifty steps reach full opacity; the picture then stands until the count of 400, about 350
    // updates more.
    if (eng::approx_lt(image_alpha, 1)) image_alpha += 0.02;
    PHASETIMER += 1;
    if (PHASETIMER >= 400) PHASE = 1;
  }
  if (PHASE == -1) {
    PHASETIMER += 1;
    if (PHASETIMER >= 100) {
      PHASE = 0;
      // Phase 0 counts with the same timer, so without this reset it would end 100 updates early.
      PHASETIMER = 0;
    }
  }
  buffer -= 1;
}

void obj_intro::on_draw() { draw_intro_splash(x, y, image_alpha); }

void draw_intro_splash(double x, double y, double alpha) {
  if (!(alpha > 0)) return;
  // The drawing state is shared, so what is changed here is saved and put back at the end.
  const int colour = eng::draw_get_colour();
  const double old_alpha = eng::draw_get_alpha();
  const int font = eng::draw_get_font();
  const int halign = eng::draw_get_halign(), valign = eng::draw_get_valign();
  const double a = alpha > 1 ? 1 : alpha;

  // A pale moon over the marsh, reeds against it, the water's line below.
  eng::draw_set_alpha(a * 0.25);
  eng::draw_set_colour(eng::make_colour_rgb(120, 150, 200));
  eng::draw_circle(x, y - 22, 30, false);
  eng::draw_set_alpha(a);
  eng::draw_set_colour(eng::make_colour_rgb(226, 232, 214));
  eng::draw_circle(x, y - 22, 22, false);
  eng::draw_set_colour(eng::make_colour_rgb(14, 20, 30));
  // Each entry is the foot's offset from x, the height and the sideways lean of the tip: {-30, 34,
  // -4} runs from (x - 30, y + 12) to (x - 34, y - 22).
  static constexpr double reeds[][3] = {{-30, 34, -4}, {-21, 46, 3},  {-12, 40, -2}, {-4, 56, 2},
                                        {5, 44, -3},   {13, 52, 4},   {22, 38, -2},  {31, 30, 3}};
  for (const auto& r : reeds) {
    const double bx = x + r[0], by = y + 12;
    eng::draw_line_width(bx, by, bx + r[2], by - r[1], 2);
    eng::draw_rectangle(bx + r[2] - 1, by - r[1] - 1, bx + r[2] + 1, by - r[1] + 6, false);
  }
  eng::draw_set_colour(eng::make_colour_rgb(70, 96, 128));
  eng::draw_line(x - 44, y + 12, x + 44, y + 12);
  eng::draw_set_alpha(a * 0.5);
  eng::draw_line(x - 30, y + 15, x + 30, y + 15);

  eng::draw_set_alpha(a);
  eng::draw_set_colour(eng::make_colour_rgb(200, 210, 190));
  eng::draw_set_font(eng::font_find("fnt_courier"));
  eng::draw_set_halign(eng::fa_center);
  eng::draw_set_valign(eng::fa_top);
  eng::draw_text(x, y + 24, "REEDLIGHT");

  eng::draw_set_halign(halign);
  eng::draw_set_valign(valign);
  eng::draw_set_font(font);
  eng::draw_set_alpha(old_alpha);
  eng::draw_set_colour(colour);
}
