/*
 * Runs a timed scene in three stages kept in con, with t counting the steps inside each: an
 * opening wait, typed text with a song, and a fade that ends in a room change. The typing is left
 * to an obj_writer made here; the draw step reads that writer's string and position and lays two
 * blurred copies around its text.
 */
#include "story/obj_faintcutscene.h"

#include <algorithm>
#include <cmath>

#include "core/global.h"
#include "core/lang.h"
#include "dialogue/markup.h"
#include "dialogue/obj_writer.h"
#include "dialogue/text_render.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/gfx/raster.h"
#include "overworld/doors.h"

QM_REGISTER_KIND(obj_faintcutscene);

namespace {
eng::Engine& E() { return eng::engine(); }
}  // namespace

void obj_faintcutscene::on_create() {
  // The counter moves before anything is shown: the walk left it at 14.
  global.plot += 1;
}

void obj_faintcutscene::on_update() {
  blur_angle += blur_speed;
  t += 1;
  if (con == 0) {
    if (t >= 180) {
      for (int i = 0; i <= 6; ++i)
        global.msg[static_cast<size_t>(i)] = scr_lang_get_string("obj_faintcutscene" + std::to_string(i));
      E().create<obj_writer>(x + 50, y + 120);
      scene_song_loop("mus_mystery_reprise.ogg", 0.6);
      t = 0;
      con = 1;
    }
  } else if (con == 1) {
    // Holding t at 0 while the writer exists makes the 180 steps count from the moment it is gone.
    if (E().exists_kind(eng::kind_of<obj_writer>())) {
      t = 0;
    } else if (t >= 180) {
      scene_song_fade(60);
      t = 0;
      con = 2;
    }
  } else if (con == 2 && t >= 200) {
    scene_song_stop();
    E().create<obj_persistentfadein>(0, 0);
    E().goto_room("room_hills34");
  }
}

// Walks the string by the writer's 1-based positions and stops before pos, so a copy never runs
// ahead of the typing: with "ab&c" and pos 4, a and b are placed, & moves down a line, and c
// waits.
std::vector<FaintLetter> faint_copy(const obj_writer& w, double dx, double dy) {
  std::vector<FaintLetter> out;
  const std::u32string& s = w.mystring;
  double px = w.writingx + dx, py = w.writingy + dy;
  const double last = std::min(w.pos - 1, static_cast<double>(s.size()));
  for (double i = 1; i <= last; ++i) {
    const char32_t c = w.at(i);
    // A backslash code takes three characters and a ^ code two; the loop's own step covers the
    // first.
    if (c == U'\\') {
      i += 2;
    } else if (c == U'^') {
      i += 1;
    } else if (c == U'/' || c == U'%') {
      // markup only
    } else if (c == U'&') {
      px = w.writingx + dx + (w.wxskip == 1 ? 58 : 0);
      py += w.vspace;
    } else if (c == U'|') {
      px += w.hspace;
    } else {
      out.push_back({c, px, py});
      // The writer's own advance, with each letter's width correction, so
      // the copy stays on the typed letters to the end of a line.
      px += w.hspace + scr_hspace(dlg::shown_as(c));
    }
  }
  return out;
}

void obj_faintcutscene::on_draw() {
  draw_view_veil(0.65);
  if (auto* w = E().first<obj_writer>()) {
    const double dx = std::cos(blur_angle) * blur_radius, dy = std::sin(blur_angle) * blur_radius;
    const eng::BlendMode mode = eng::draw_get_blend_mode();
    const int font = eng::draw_get_font();
    const double alpha = eng::draw_get_alpha();
    const int colour = eng::draw_get_colour();
    eng::draw_set_blend_mode(eng::BlendMode::add);
    eng::draw_set_font(static_cast<int>(w->font));
    eng::draw_set_colour(eng::c_white);
    eng::draw_set_alpha(0.5);
    eng::draw_set_halign(eng::fa_left);
    eng::draw_set_valign(eng::fa_top);
    // At angle 0 the copies sit 2 pixels right and 2 left. Each is half strength in additive mode,
    // so strokes that overlap add up to full white.
    for (double sign : {1.0, -1.0})
      for (const FaintLetter& l : faint_copy(*w, sign * dx, sign * dy))
        eng::draw_text(l.x, l.y, dlg::utf8(std::u32string(1, dlg::shown_as(l.c))));
    eng::draw_set_blend_mode(mode);
    eng::draw_set_font(font);
    eng::draw_set_alpha(alpha);
    eng::draw_set_colour(colour);
  }
  draw_view_veil(0.65);
}
