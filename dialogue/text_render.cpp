/*
 * Draws the dialogue's letters, window, veil and sprites through the engine's draw functions.
 * Those share one current colour, alpha and font, so the letter and veil functions change them
 * under a KeepDrawState, which puts the caller's values back on return. The sprite function hands
 * its alpha over as an argument and needs no such guard.
 */
#include "dialogue/text_render.h"

#include "core/draw_functions.h"
#include "core/global.h"
#include "dialogue/markup.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"

namespace {
constexpr int black = 0x000000, white = 0xFFFFFF;

// Restores the draw state a drawing function changed.
struct KeepDrawState {
  // Read when the object is built, so it must be declared before the first draw_set call.
  int colour = eng::draw_get_colour();
  double alpha = eng::draw_get_alpha();
  int font = eng::draw_get_font();
  ~KeepDrawState() {
    eng::draw_set_colour(colour);
    eng::draw_set_alpha(alpha);
    eng::draw_set_font(font);
  }
};
}  // namespace

void draw_writer_letter(const WriterLetter& l) {
  char32_t c = dlg::shown_as(l.c);
  // Tested on the character as shown, before any draw state is touched.
  if (c == U' ' || c == 0) return;
  KeepDrawState keep;
  const std::string s = dlg::utf8(std::u32string(1, c));
  eng::draw_set_font(l.font);
  if (l.effect == 0) {
    eng::draw_set_colour(white);
    eng::draw_text(l.x, l.y, s);
  } else if (l.colour == white || l.colour == black) {
    // The shadow goes first, one pixel right and down, so that the letter covers it.
    eng::draw_set_colour(black);
    eng::draw_text(l.x + 1, l.y + 1, s);
    eng::draw_set_colour(l.colour);
    eng::draw_text(l.x, l.y, s);
  } else {
    eng::draw_text_colour(l.x + 1, l.y + 1, s, l.colour, l.colour, l.colour, l.colour, 0.3);
    eng::draw_text_colour(l.x, l.y, s, white, white, l.colour, l.colour, 1);
  }
}

void draw_dialogue_window(double x1, double y1, double x2, double y2) {
  draw_window(x1, y1, x2, y2, static_cast<int>(global.window_col), static_cast<int>(global.window_col2),
              static_cast<int>(global.window_col3), static_cast<int>(global.window_col4), global.flag[11]);
}

void draw_view_veil(double alpha) {
  if (alpha <= 0) return;
  KeepDrawState keep;
  // The rectangle starts at the view's corner, so it follows a scrolled view: x 320 and width 640
  // cover 320 to 960.
  const eng::View& v = eng::engine().view;
  eng::draw_set_colour(black);
  eng::draw_set_alpha(alpha);
  eng::draw_rectangle(v.x, v.y, v.x + v.w, v.y + v.h, false);
}

void draw_sprite_at(int sprite, double frame, double x, double y, double xscale, double yscale, double alpha) {
  if (sprite < 0 || !eng::sprite_exists(sprite)) return;
  eng::draw_sprite_ext(sprite, frame, x, y, xscale, yscale, 0, white, alpha);
}
