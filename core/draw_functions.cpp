/*
 * Builds the shared screen pieces out of the engine's draw calls: stretched and mirrored border
 * sprites for windows, repeated text for shadows and outlines, and additive sprite copies for the
 * glow. The two window functions share one routine and differ in the corner frame, and the text
 * effects share text_around. The animated helpers keep no state of their own: the caller owns the
 * counters and passes them in again each frame.
 */
#include "core/draw_functions.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/draw.h"

namespace {

void window_with_corner(double x1, double y1, double x2, double y2, int c1, int c2, int c3, int c4, double alpha,
                        int corner_frame) {
  eng::draw_set_alpha(alpha);
  eng::draw_rectangle_colour(x1 + 3, y1 + 3, x2 - 3, y2 - 3, c1, c2, c3, c4, false);
  eng::draw_set_alpha(1);
  // The edge strips start 8 in from the corner and leave 7 at the far end, hence 15: a window 100
  // wide stretches its strip by 85. A window of 15 or less gets 0 and no strip, but still its four
  // corners.
  const double w = std::max(0.0, x2 - x1 - 15), h = std::max(0.0, y2 - y1 - 15);
  const int top = eng::sprite_find("spr_textbox_top");
  const int left = eng::sprite_find("spr_textbox_left");
  const int corner = eng::sprite_find("spr_textbox_topleft");
  const int white = eng::c_white;
  if (w > 0) {
    eng::draw_sprite_ext(top, 0, x1 + 8, y1, w, 1, 0, white, 1);
    eng::draw_sprite_ext(top, 0, x1 + 8, y2, w, -1, 0, white, 1);
  }
  if (h > 0) {
    eng::draw_sprite_ext(left, 0, x1, y1 + 8, 1, h, 0, white, 1);
    eng::draw_sprite_ext(left, 0, x2, y1 + 8, -1, h, 0, white, 1);
  }
  eng::draw_sprite_ext(corner, corner_frame, x1, y1, 1, 1, 0, white, 1);
  // One corner picture serves all four: a scale of -1 mirrors it about its origin, so the right
  // and bottom pieces grow inwards from x2 and y2.
  eng::draw_sprite_ext(corner, corner_frame, x2, y1, -1, 1, 0, white, 1);
  eng::draw_sprite_ext(corner, corner_frame, x1, y2, 1, -1, 0, white, 1);
  eng::draw_sprite_ext(corner, corner_frame, x2, y2, -1, -1, 0, white, 1);
}

// Draws the text at the points around (x, y) in `colour`, then in the current colour at (x, y).
template <size_t N>
void text_around(double x, double y, const std::string& text, int colour, const std::array<std::array<int, 2>, N>& at) {
  const int own = eng::draw_get_colour();
  eng::draw_set_colour(colour);
  for (const auto& [dx, dy] : at) eng::draw_text(x + dx, y + dy, text);
  // The caller's colour comes back before the last draw, so the real text lies on top of the
  // coloured copies and the colour is left as it was.
  eng::draw_set_colour(own);
  eng::draw_text(x, y, text);
}

std::string two_digits(long v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

void draw_window(double x1, double y1, double x2, double y2, int c1, int c2, int c3, int c4, double alpha) {
  window_with_corner(x1, y1, x2, y2, c1, c2, c3, c4, alpha, 0);
}

void draw_window_charbox(double x1, double y1, double x2, double y2, int c1, int c2, int c3, int c4, double alpha) {
  window_with_corner(x1, y1, x2, y2, c1, c2, c3, c4, alpha, 1);
}

void draw_text_shadow(double x, double y, const std::string& text, double offset) {
  // The offset is cut to whole pixels: 1.9 shifts the shadow by 1, and 0.5 puts it right under the
  // text.
  text_around<1>(x, y, text, eng::c_black, {{{static_cast<int>(offset), static_cast<int>(offset)}}});
}

void draw_text_outline(double x, double y, const std::string& text, int colour) {
  // left, up-left, down-left, right, down-right, up-right, down, up
  text_around<8>(x, y, text, colour, {{{-1, 0}, {-1, -1}, {-1, 1}, {1, 0}, {1, 1}, {1, -1}, {0, 1}, {0, -1}}});
}

void draw_text_outline2(double x, double y, const std::string& text, int colour) {
  text_around<4>(x, y, text, colour, {{{-1, 0}, {1, 0}, {0, 1}, {0, -1}}});
}

void draw_item_icon(double x, double y, double frame) {
  const int icons = eng::sprite_find("spr_equip_items_icons");
  eng::draw_sprite_ext(icons, frame, x, y, 1, 1, 0, eng::draw_get_colour(), 1);
}

// The limit is one frame short of 10000 hours of 216000 frames. The test is written as "not
// greater than 0" because NaN fails every comparison and so also ends up as 0.
double clamp_play_time(double frames) {
  // 9999:59:59 is the longest time the file cards have room for.
  constexpr double longest = 10000.0 * 216000 - 1;
  if (!(frames > 0)) return 0;  // negative, or not a number
  return std::min(frames, longest);
}

std::string scr_timedisplay(double frames) {
  // Clamping first keeps the casts to long in range. For 225000 frames m is 62 whole minutes, so
  // hours are 1, minutes 2 and seconds 3750 - 3720 = 30, shown as 1:02:30.
  frames = clamp_play_time(frames);
  const long m = static_cast<long>(std::floor(frames / 3600));
  const long hours = (m - m % 60) / 60;
  const long minutes = m % 60;
  const long seconds = static_cast<long>(std::floor(frames / 60 - 60.0 * m));
  return std::to_string(hours) + ":" + two_digits(minutes) + ":" + two_digits(seconds);
}

void scr_colorcycle(std::array<double, 3>& c, std::array<double, 3>& u, double& color) {
  // Between the two limits a component keeps its direction, so u must survive from call to call.
  // Rising steps are 0.5, 1 and 1.5, falling ones 0.75, 1.5 and 2.25. A falling blue at 10 goes to
  // 7.75, and the next call turns it round to 9.25.
  for (int i = 0; i < 3; ++i) {
    if (c[i] < 10) u[i] = 1;
    if (c[i] > 254) u[i] = 0;
    c[i] += u[i] == 1 ? 0.5 * (i + 1) : -0.75 * (i + 1);
  }
  // A component that overshoots 255 by half a step enters the colour as 255.
  color = eng::make_colour_rgb(c[0], c[1], c[2]);
}

void draw_aura(const eng::Instance& self, double frame, int colour, double& drawsiner) {
  const int sprite = self.sprite_index;
  const double sw = eng::sprite_get_width(sprite), sh = eng::sprite_get_height(sprite);
  const eng::BlendMode before = eng::draw_get_blend_mode();
  eng::draw_set_blend_mode(eng::BlendMode::add);
  // Tall sprites are scaled down to a rise based on 80 pixels: a height of 160 gives s = 0.5. The
  // test on sh keeps a missing height out of the division.
  const double s = sh > 0 ? std::min(80.0 / sh, 1.0) : 1;
  for (int i = 0; i <= 4; ++i) {
    // Five copies sit 9 apart along one path and move 0.75 a call. After 12 calls the phase wraps,
    // and each copy stands where the next one was, so the loop shows no jump. Opacity falls along
    // the path from a quarter of the sprite's own.
    const double a = 9.0 * i + std::fmod(3 * drawsiner, 9.0);
    const double dx = 0.75 * a + 4 * std::sin(a / 4);
    const double dy = 45 * std::sin(a / 45);
    eng::draw_sprite_flat(sprite, frame, self.x - dx / 180 * self.image_xscale * sw, self.y - dy / 82 * sh * s,
                          self.image_xscale * 2 + dx / 36, self.image_yscale + dy / 36 * s, self.image_angle,
                          colour, self.image_alpha * (1 - dy / 45) * 0.25);
  }
  eng::draw_set_blend_mode(before);
  drawsiner += 0.25;
}
