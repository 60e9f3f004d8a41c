/*
 * Offers drawing, sprite, surface, font and window calls as free functions over the current
 * Graphics object, which holds the state they share. Colour, alpha, font, alignment and blend mode
 * are kept in its DrawState and read by later calls: the simple shapes take both colour and alpha
 * from there, while the plain sprite and surface calls take the alpha and pass white as the
 * colour. Shapes are broken into boxes, lines or thin spans and handed to draw_quad() without an
 * image, and they return early when drawing() is false.
 */
#include "engine/gfx/draw.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite_library.h"
#include "engine/gfx/font.h"

namespace eng {
namespace {

Graphics& gfx() { return Graphics::current(); }

Pixel current_pixel() {
  const DrawState& s = gfx().state();
  return pixel_of(s.colour, s.alpha);
}

// An axis-aligned box from (x1, y1) to (x2, y2), edges exclusive, in the given corner colours.
void box(double x1, double y1, double x2, double y2, const Pixel colours[4]) {
  // Corners run top left, top right, bottom right, bottom left, and the colours must follow the
  // same order. The empty Source names no image.
  Quad q;
  q.x[0] = x1, q.y[0] = y1, q.x[1] = x2, q.y[1] = y1, q.x[2] = x2, q.y[2] = y2, q.x[3] = x1, q.y[3] = y2;
  std::copy(colours, colours + 4, q.colour);
  gfx().draw_quad(q, Source{});
}

void box(double x1, double y1, double x2, double y2, Pixel colour) {
  const Pixel c[4] = {colour, colour, colour, colour};
  box(x1, y1, x2, y2, c);
}

// A rectangle covers the pixels of both corners.
void rectangle(double x1, double y1, double x2, double y2, const Pixel c[4], bool outline) {
  // Corners may come in either order. The colours are not swapped along, so c[0] belongs to the
  // upper left corner after the ordering.
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  if (!outline) {
    // Box edges are exclusive, so 1 is added to take in the far corner: (0, 0) to (9, 9) fills 10
    // by 10 pixels.
    box(x1, y1, x2 + 1, y2 + 1, c);
    return;
  }
  // One-pixel edges; the sides do not overlap the top and bottom.
  box(x1, y1, x2 + 1, y1 + 1, c[0]);
  // Each edge is one flat colour taken from a corner: c[0] for the top and left, c[3] for the
  // bottom, c[1] for the right.
  box(x1, y2, x2 + 1, y2 + 1, c[3]);
  if (y2 - y1 > 1) {
    box(x1, y1 + 1, x1 + 1, y2, c[0]);
    box(x2, y1 + 1, x2 + 1, y2, c[1]);
  }
}

void line(double x1, double y1, double x2, double y2, double width, Pixel c1, Pixel c2) {
  const double dx = x2 - x1, dy = y2 - y1, len = std::hypot(dx, dy);
  const double half = std::max(0.5, width / 2);
  Quad q;
  // A line without length has no direction to divide by, so it becomes a square of the line's
  // width, at least 1, in the first colour.
  if (len < 1e-9) {
    box(x1 - half, y1 - half, x1 + half, y1 + half, c1);
    return;
  }
  // The quad runs from one end to the other, half the width to either side.
  const double nx = -dy / len * half, ny = dx / len * half;
  // From (0, 0) to (10, 0) with width 2, (nx, ny) is (0, 1), which puts two corners at y 1 and two
  // at y -1.
  q.x[0] = x1 + nx, q.y[0] = y1 + ny;
  q.x[1] = x2 + nx, q.y[1] = y2 + ny;
  q.x[2] = x2 - nx, q.y[2] = y2 - ny;
  q.x[3] = x1 - nx, q.y[3] = y1 - ny;
  q.colour[0] = c1, q.colour[1] = c2, q.colour[2] = c2, q.colour[3] = c1;
  gfx().draw_quad(q, Source{});
}

}  // namespace

int make_colour_hsv(double h, double s, double v) {
  // Hue wraps at 256 and is stretched over six sectors; a negative hue becomes 0 instead of
  // wrapping. Hue 128 at full saturation and value gives h = 3, sector 3 and f = 0, so p = 0 and q
  // = 255: red 0, green 255, blue 255.
  h = std::fmod(std::max(0.0, h), 256.0) / 256.0 * 6.0;
  s = std::clamp(s, 0.0, 255.0) / 255.0;
  v = std::clamp(v, 0.0, 255.0);
  const int sector = static_cast<int>(h) % 6;
  const double f = h - std::floor(h);
  const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
  switch (sector) {
    case 0: return make_colour_rgb(v, t, p);
    case 1: return make_colour_rgb(q, v, p);
    case 2: return make_colour_rgb(p, v, t);
    case 3: return make_colour_rgb(p, q, v);
    case 4: return make_colour_rgb(t, p, v);
    default: return make_colour_rgb(v, p, q);
  }
}

// ---- state

void draw_set_colour(int colour) { gfx().state().colour = colour & 0xFFFFFF; }
int draw_get_colour() { return gfx().state().colour; }
void draw_set_alpha(double alpha) { gfx().state().alpha = std::clamp(alpha, 0.0, 1.0); }
double draw_get_alpha() { return gfx().state().alpha; }
void draw_set_font(int font) { gfx().state().font = font; }
int draw_get_font() { return gfx().state().font; }
void draw_set_halign(int halign) { gfx().state().halign = std::clamp(halign, 0, 2); }
void draw_set_valign(int valign) { gfx().state().valign = std::clamp(valign, 0, 2); }
int draw_get_halign() { return gfx().state().halign; }
int draw_get_valign() { return gfx().state().valign; }
void draw_set_blend_mode(BlendMode mode) { gfx().state().blend = mode; }
BlendMode draw_get_blend_mode() { return gfx().state().blend; }

// ---- sprites

int sprite_find(const std::string& name) {
  const SpriteLibrary* lib = gfx().sprites();
  return lib ? lib->find(name) : -1;
}
bool sprite_exists(int sprite) { return gfx().sprite_info(sprite) != nullptr; }
// The size and origin getters answer 0 for an unknown sprite; sprite_exists() tells that from a
// real 0.
int sprite_get_number(int sprite) {
  const SpriteInfo* i = gfx().sprite_info(sprite);
  return i ? i->frames : 0;
}
int sprite_get_width(int sprite) {
  const SpriteInfo* i = gfx().sprite_info(sprite);
  return i ? i->width : 0;
}
int sprite_get_height(int sprite) {
  const SpriteInfo* i = gfx().sprite_info(sprite);
  return i ? i->height : 0;
}
int sprite_get_xoffset(int sprite) {
  const SpriteInfo* i = gfx().sprite_info(sprite);
  return i ? i->xorigin : 0;
}
int sprite_get_yoffset(int sprite) {
  const SpriteInfo* i = gfx().sprite_info(sprite);
  return i ? i->yorigin : 0;
}

void draw_sprite(int sprite, double frame, double x, double y) {
  draw_sprite_ext(sprite, frame, x, y, 1, 1, 0, c_white, gfx().state().alpha);
}

void draw_sprite_ext(int sprite, double frame, double x, double y, double xscale, double yscale, double angle,
                     int colour, double alpha) {
  gfx().draw_sprite_ext(sprite, frame, x, y, xscale, yscale, angle, colour, alpha);
}

void draw_sprite_flat(int sprite, double frame, double x, double y, double xscale, double yscale, double angle,
                      int colour, double alpha) {
  Graphics& g = gfx();
  const SpriteInfo* info = g.sprite_info(sprite);
  // The sprite's size and origin are read through info below, so an unknown sprite has to end the
  // call here.
  if (!info || !g.drawing()) return;
  const Pixel c = pixel_of(colour, alpha);
  const Pixel colours[4] = {c, c, c, c};
  g.draw_sprite_general(sprite, frame, 0, 0, info->width, info->height, info->xorigin, info->yorigin, x, y, xscale,
                        yscale, angle, colours, true);
}

void draw_sprite_part(int sprite, double frame, double left, double top, double width, double height, double x,
                      double y) {
  draw_sprite_part_ext(sprite, frame, left, top, width, height, x, y, 1, 1, c_white, gfx().state().alpha);
}

void draw_sprite_part_ext(int sprite, double frame, double left, double top, double width, double height, double x,
                          double y, double xscale, double yscale, int colour, double alpha) {
  const Pixel c = pixel_of(colour, alpha);
  const Pixel colours[4] = {c, c, c, c};
  // Origin 0, 0 puts the top left of the cut piece at (x, y); the sprite's own origin plays no
  // part.
  gfx().draw_sprite_general(sprite, frame, left, top, width, height, 0, 0, x, y, xscale, yscale, 0, colours, false);
}

void draw_sprite_stretched(int sprite, double frame, double x, double y, double w, double h) {
  draw_sprite_stretched_ext(sprite, frame, x, y, w, h, c_white, gfx().state().alpha);
}

void draw_sprite_stretched_ext(int sprite, double frame, double x, double y, double w, double h, int colour,
                               double alpha) {
  Graphics& g = gfx();
  const SpriteInfo* info = g.sprite_info(sprite);
  if (!info || !g.drawing()) return;
  const Pixel c = pixel_of(colour, alpha);
  const Pixel colours[4] = {c, c, c, c};
  // The size becomes a scale: a sprite 32 wide asked for at 80 is drawn at 2.5. The origin is
  // passed as 0, 0, so (x, y) is the top left corner.
  g.draw_sprite_general(sprite, frame, 0, 0, info->width, info->height, 0, 0, x, y, w / info->width,
                        h / info->height, 0, colours, false);
}

// ---- shapes

void draw_rectangle(double x1, double y1, double x2, double y2, bool outline) {
  if (!gfx().drawing()) return;
  const Pixel c = current_pixel();
  const Pixel colours[4] = {c, c, c, c};
  rectangle(x1, y1, x2, y2, colours, outline);
}

void draw_rectangle_colour(double x1, double y1, double x2, double y2, int c_topleft, int c_topright,
                           int c_bottomright, int c_bottomleft, bool outline) {
  if (!gfx().drawing()) return;
  const double a = gfx().state().alpha;
  const Pixel colours[4] = {pixel_of(c_topleft, a), pixel_of(c_topright, a), pixel_of(c_bottomright, a),
                            pixel_of(c_bottomleft, a)};
  rectangle(x1, y1, x2, y2, colours, outline);
}

void draw_line(double x1, double y1, double x2, double y2) { draw_line_width(x1, y1, x2, y2, 1); }

void draw_line_width(double x1, double y1, double x2, double y2, double width) {
  if (!gfx().drawing()) return;
  const Pixel c = current_pixel();
  line(x1, y1, x2, y2, width, c, c);
}

void draw_line_colour(double x1, double y1, double x2, double y2, int colour1, int colour2) {
  if (!gfx().drawing()) return;
  const double a = gfx().state().alpha;
  line(x1, y1, x2, y2, 1, pixel_of(colour1, a), pixel_of(colour2, a));
}

void draw_point(double x, double y) {
  if (!gfx().drawing()) return;
  box(x, y, x + 1, y + 1, current_pixel());
}

void draw_circle(double x, double y, double r, bool outline) {
  if (!gfx().drawing() || r <= 0) return;
  const Pixel c = current_pixel();
  if (outline) {
    // Segments grow with the radius between limits: r 5 gives 12, r 20 gives 40, and r 48 or more
    // gives 96.
    const int steps = std::clamp(static_cast<int>(r * 2), 12, 96);
    for (int i = 0; i < steps; ++i) {
      const double a0 = 2 * M_PI * i / steps, a1 = 2 * M_PI * (i + 1) / steps;
      line(x + std::cos(a0) * r, y + std::sin(a0) * r, x + std::cos(a1) * r, y + std::sin(a1) * r, 1, c, c);
    }
    return;
  }
  // One span per half room pixel of height.
  for (double dy = -r; dy < r; dy += 0.5) {
    // The width is taken at the middle of the span. The last middle can fall outside the circle: r
    // 0.6 ends at mid 0.65, where the max turns a negative value under the root into a width of 0.
    const double mid = dy + 0.25, half = std::sqrt(std::max(0.0, r * r - mid * mid));
    box(x - half, y + dy, x + half, y + dy + 0.5, c);
  }
}

void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline) {
  if (!gfx().drawing()) return;
  const Pixel c = current_pixel();
  if (outline) {
    line(x1, y1, x2, y2, 1, c, c);
    line(x2, y2, x3, y3, 1, c, c);
    line(x3, y3, x1, y1, 1, c, c);
    return;
  }
  // Horizontal spans, half a room pixel high.
  const double top = std::min({y1, y2, y3}), bottom = std::max({y1, y2, y3});
  const double xs[3] = {x1, x2, x3}, ys[3] = {y1, y2, y3};
  for (double y = top; y < bottom; y += 0.5) {
    const double mid = y + 0.25;
    // These start crossed over, so a span that meets no edge fails the hi > lo test.
    double lo = 1e18, hi = -1e18;
    for (int i = 0; i < 3; ++i) {
      const int j = (i + 1) % 3;
      // Counting the upper end of an edge and not the lower makes a vertex count once where the
      // outline passes through it. It also leaves out level edges, for which the division below
      // would be by 0.
      if ((ys[i] <= mid && ys[j] > mid) || (ys[j] <= mid && ys[i] > mid)) {
        // For (0, 0), (10, 0), (0, 10) at mid 0.25, the slanted edge gives 9.75 and the upright
        // edge 0, so the span runs from 0 to 9.75.
        const double xi = xs[i] + (mid - ys[i]) / (ys[j] - ys[i]) * (xs[j] - xs[i]);
        lo = std::min(lo, xi);
        hi = std::max(hi, xi);
      }
    }
    if (hi > lo) box(lo, y, hi, y + 0.5, c);
  }
}

void draw_healthbar(double x1, double y1, double x2, double y2, double amount, int back_colour, int min_colour,
                    int max_colour, int direction, bool show_back, bool show_border) {
  if (!gfx().drawing()) return;
  if (x2 < x1) std::swap(x1, x2);
  if (y2 < y1) std::swap(y1, y2);
  const double a = gfx().state().alpha;
  // A percentage, limited to 0 to 100, becomes a fraction that sets both the length of the fill
  // and its place between min_colour and max_colour.
  amount = std::clamp(amount, 0.0, 100.0) / 100.0;
  if (show_back) {
    const Pixel b = pixel_of(back_colour, a);
    const Pixel c[4] = {b, b, b, b};
    rectangle(x1, y1, x2, y2, c, false);
  }
  const Pixel fill = pixel_of(merge_colour(min_colour, max_colour, amount), a);
  // The 1 matches the inclusive corners of rectangle(), so a full bar covers the back exactly.
  // From x 0 to 99 at 25 percent, w is 25.
  const double w = (x2 - x1 + 1) * amount, h = (y2 - y1 + 1) * amount;
  switch (direction) {
    // Direction picks the side that the fill grows from: 1 right, 2 top, 3 bottom, anything else
    // left.
    case 1: box(x2 + 1 - w, y1, x2 + 1, y2 + 1, fill); break;
    case 2: box(x1, y1, x2 + 1, y1 + h, fill); break;
    case 3: box(x1, y2 + 1 - h, x2 + 1, y2 + 1, fill); break;
    default: box(x1, y1, x1 + w, y2 + 1, fill); break;
  }
  if (show_border) {
    const Pixel b = pixel_of(c_black, a);
    const Pixel c[4] = {b, b, b, b};
    rectangle(x1, y1, x2, y2, c, true);
  }
}

void draw_clear(int colour) { gfx().clear_target(colour, 1); }
void draw_clear_alpha(int colour, double alpha) { gfx().clear_target(colour, alpha); }

// ---- fonts

int font_find(const std::string& name) { return gfx().fonts().find(name); }
int font_add_sprite(int sprite, const std::string& glyphs, bool proportional, int sep) {
  return gfx().fonts().add_sprite_font(sprite, glyphs, proportional, sep);
}
void font_delete(int font) { gfx().fonts().remove(font); }

// ---- surfaces

int surface_create(int w, int h) { return gfx().surface_create(w, h); }
bool surface_exists(int surface) { return gfx().surface_exists(surface); }
void surface_free(int surface) { gfx().surface_free(surface); }
bool surface_set_target(int surface) { return gfx().surface_set_target(surface); }
void surface_reset_target() { gfx().surface_reset_target(); }
int surface_get_width(int surface) {
  const Image* s = gfx().surface(surface);
  return s ? s->w : 0;
}
int surface_get_height(int surface) {
  const Image* s = gfx().surface(surface);
  return s ? s->h : 0;
}
int picture_surface() { return Graphics::picture_surface_id; }

void draw_surface(int surface, double x, double y) {
  draw_surface_ext(surface, x, y, 1, 1, 0, c_white, gfx().state().alpha);
}

void draw_surface_ext(int surface, double x, double y, double xscale, double yscale, double angle, int colour,
                      double alpha) {
  Graphics& g = gfx();
  const Image* s = g.surface(surface);
  if (!s || !g.drawing()) return;
  // With y growing downward, the minus sign on sn turns a positive angle counterclockwise about
  // (x, y), the surface's top left corner. Scaling comes before turning: at 90 degrees and scale 1
  // the top right corner of a 100 wide surface lands at (x, y - 100).
  const double rad = angle * M_PI / 180.0, c = std::cos(rad), sn = std::sin(rad);
  const double lx[4] = {0, double(s->w), double(s->w), 0}, ly[4] = {0, 0, double(s->h), double(s->h)};
  Quad q;
  for (int k = 0; k < 4; ++k) {
    const double px = lx[k] * xscale, py = ly[k] * yscale;
    q.x[k] = x + px * c + py * sn;
    q.y[k] = y - px * sn + py * c;
    q.colour[k] = pixel_of(colour, alpha);
  }
  g.draw_quad(q, Source{s, 0, 0, s->w, s->h, false});
}

void draw_surface_stretched(int surface, double x, double y, double w, double h) {
  const Image* s = gfx().surface(surface);
  // Must come before the divisions, which read the surface's size.
  if (!s) return;
  draw_surface_ext(surface, x, y, w / s->w, h / s->h, 0, c_white, gfx().state().alpha);
}

int sprite_create_from_surface(int surface, double x, double y, double w, double h, double xorigin, double yorigin) {
  // The casts cut towards zero: 10.9 becomes 10 and -0.5 becomes 0.
  return gfx().sprite_create_from_surface(surface, static_cast<int>(x), static_cast<int>(y), static_cast<int>(w),
                                          static_cast<int>(h), static_cast<int>(xorigin), static_cast<int>(yorigin));
}
void sprite_delete(int sprite) { gfx().sprite_delete(sprite); }

// ---- backgrounds

bool background_exists(int image) { return gfx().background_image(image) != nullptr; }
int background_get_width(int image) {
  const Image* i = gfx().background_image(image);
  return i ? i->w : 0;
}
int background_get_height(int image) {
  const Image* i = gfx().background_image(image);
  return i ? i->h : 0;
}
void draw_background_ext(int image, double x, double y, double xscale, double yscale, int colour, double alpha) {
  Graphics& g = gfx();
  if (!g.drawing()) return;
  const Image* i = g.background_image(image);
  if (!i) return;
  Quad q;
  q.x[0] = x, q.y[0] = y, q.x[1] = x + i->w * xscale, q.y[1] = y, q.x[3] = x, q.y[3] = y + i->h * yscale;
  // The bottom right corner borrows its x from the top right and its y from the bottom left, so it
  // has to come after them. A 64 by 32 image at (10, 20) with both scales 2 has it at (138, 84).
  q.x[2] = q.x[1], q.y[2] = q.y[3];
  for (Pixel& c : q.colour) c = pixel_of(colour, alpha);
  g.draw_quad(q, Source{i, 0, 0, i->w, i->h, false});
}

// ---- window

int window_get_width() { return gfx().window_width(); }
int window_get_height() { return gfx().window_height(); }
void window_set_size(int w, int h) { gfx().window_set_size(w, h); }
bool window_get_fullscreen() { return gfx().window_get_fullscreen(); }
void window_set_fullscreen(bool on) { gfx().window_set_fullscreen(on); }
void window_center() { gfx().window_center(); }
void window_set_caption(const std::string& caption) { gfx().window_set_caption(caption); }
// The picture has a size of its own, read and set through other calls than the window's.
int picture_get_width() { return gfx().picture_width(); }
int picture_get_height() { return gfx().picture_height(); }
void picture_set_size(int w, int h) { gfx().set_picture_size(w, h); }
void compose_begin() { gfx().compose_begin(); }

}  // namespace eng
