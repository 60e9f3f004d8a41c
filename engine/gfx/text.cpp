// Text layout and drawing for the draw_text family.
#include <algorithm>
#include <cmath>

#include "engine/gfx/draw.h"
#include "engine/gfx/font.h"

namespace eng {
namespace {

struct Line {
  std::u32string text;
  double width = 0;
};

struct Layout {
  std::vector<Line> lines;
  double line_height = 0;
  double width = 0;  // the widest line
  // The last line counts in full, so three lines at a line height of 20 give 60.
  double height() const { return line_height * static_cast<double>(lines.size()); }
};

// A character the font lacks counts as 0 wide, which matches the drawing loop, where it is skipped
// without moving on. The two must agree, or alignment and wrapping drift from what is drawn.
double advance_of(Font& font, char32_t c) {
  const Glyph* g = font.glyph(c);
  return g ? g->advance : 0;
}

double width_of(Font& font, const std::u32string& s) {
  double w = 0;
  for (char32_t c : s) w += advance_of(font, c);
  return w;
}

// Splits at line breaks, then at spaces to keep within `wrap` (below 0: no wrapping).
Layout lay_out(Font& font, const std::string& text, double sep, double wrap) {
  Layout out;
  // Only a negative sep falls back to the font; 0 is taken as given and puts all lines at the same
  // height.
  out.line_height = sep >= 0 ? sep : font.line_height();
  std::u32string all = utf8_decode(text);
  // Starting with one paragraph means that empty text still lays out as one empty line, and that
  // "a\n" gives two lines.
  std::vector<std::u32string> paragraphs(1);
  for (char32_t c : all) {
    // Dropping CR makes CR LF a single break; a CR alone breaks nothing.
    if (c == U'\r') continue;
    if (c == U'\n') paragraphs.emplace_back();
    else paragraphs.back().push_back(c);
  }
  for (const std::u32string& p : paragraphs) {
    if (wrap < 0) {
      out.lines.push_back({p, width_of(font, p)});
      continue;
    }
    std::u32string line;
    size_t i = 0;
    // The bound includes p.size() so that an empty paragraph or a trailing space still yields a
    // last, empty word. For "ab cd" i takes 0 and 3, and 6 ends the loop.
    while (i <= p.size()) {
      size_t j = p.find(U' ', i);
      if (j == std::u32string::npos) j = p.size();
      const std::u32string word = p.substr(i, j - i);
      const std::u32string candidate = line.empty() ? word : line + U' ' + word;
      // A line breaks only when it already holds something, so a word wider than wrap stays whole
      // on its own line and sticks out. With advances of 10 and wrap 50, "aaa bbb" would measure
      // 70 and becomes two lines; the space between them is dropped.
      if (!line.empty() && width_of(font, candidate) > wrap) {
        out.lines.push_back({line, width_of(font, line)});
        line = word;
      } else {
        line = candidate;
      }
      i = j + 1;
    }
    out.lines.push_back({line, width_of(font, line)});
  }
  for (const Line& l : out.lines) out.width = std::max(out.width, l.width);
  return out;
}

// Corners run clockwise from the top left, which is why the lower edge blends c[3] to c[2]; u goes
// left to right and v top to bottom.
Pixel corner_mix(const Pixel c[4], double u, double v) {
  auto lerp = [](Pixel a, Pixel b, double t) {
    Pixel out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
      // With t in 0..1 the sum stays between ca and cb, so a channel cannot spill into the next
      // one; 0 to 255 at 0.5 gives 127.5, rounded to 128.
      out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
  };
  // Glyph images can reach past the layout box, and a value outside 0..1 could push a channel out
  // of its 8 bits.
  u = std::clamp(u, 0.0, 1.0);
  v = std::clamp(v, 0.0, 1.0);
  return lerp(lerp(c[0], c[1], u), lerp(c[3], c[2], u), v);
}

void draw_text_general(double x, double y, const std::string& text, double sep, double wrap, double xscale,
                       double yscale, double angle, const Pixel colours[4]) {
  Graphics& g = Graphics::current();
  if (!g.drawing() || text.empty()) return;
  Font* font = g.fonts().get(g.state().font);
  if (!font) return;
  const Layout layout = lay_out(*font, text, sep, wrap);
  const DrawState& st = g.state();
  // Offsets are relative to (x, y) in unscaled text units: a block 60 high starts at -30 for
  // fa_middle and at -60 for fa_bottom.
  const double top = st.valign == fa_middle ? -layout.height() / 2 : st.valign == fa_bottom ? -layout.height() : 0;
  // Serves the colour blend alone; each line below is aligned by its own width.
  const double box_left = st.halign == fa_center ? -layout.width / 2 : st.halign == fa_right ? -layout.width : 0;
  const bool uniform = colours[0] == colours[1] && colours[0] == colours[2] && colours[0] == colours[3];
  const double rad = angle * M_PI / 180.0, c = std::cos(rad), s = std::sin(rad);
  // At least 1, as both are divisors and a text without glyphs has width 0.
  const double bw = std::max(1.0, layout.width), bh = std::max(1.0, layout.height());

  double ly = top;
  for (const Line& line : layout.lines) {
    double lx = st.halign == fa_center ? -line.width / 2 : st.halign == fa_right ? -line.width : 0;
    for (char32_t ch : line.text) {
      const Glyph* glyph = font->glyph(ch);
      if (!glyph) continue;
      // A glyph without an image still moves lx on.
      if (!glyph->image.empty()) {
        const double gx0 = lx + glyph->offset_x, gy0 = ly;
        const double gx1 = gx0 + glyph->image.w, gy1 = gy0 + glyph->image.h;
        const double cx[4] = {gx0, gx1, gx1, gx0}, cy[4] = {gy0, gy0, gy1, gy1};
        Quad q;
        for (int k = 0; k < 4; ++k) {
          const double px = cx[k] * xscale, py = cy[k] * yscale;
          // Scaling comes before rotation, and both pivot on (x, y). The signs turn
          // counter-clockwise with y growing downward: at 90 degrees the point (1, 0) lands at (x,
          // y - 1).
          q.x[k] = x + px * c + py * s;
          q.y[k] = y - px * s + py * c;
          q.colour[k] = uniform ? colours[0] : corner_mix(colours, (cx[k] - box_left) / bw, (cy[k] - top) / bh);
        }
        g.draw_quad(q, Source{&glyph->image, 0, 0, glyph->image.w, glyph->image.h, false});
      }
      lx += glyph->advance;
    }
    ly += layout.line_height;
  }
}

void draw_text_one_colour(double x, double y, const std::string& text, double sep, double wrap, double xscale,
                          double yscale, double angle) {
  const DrawState& st = Graphics::current().state();
  const Pixel p = pixel_of(st.colour, st.alpha);
  // Four equal corners make draw_text_general skip the blending.
  const Pixel colours[4] = {p, p, p, p};
  draw_text_general(x, y, text, sep, wrap, xscale, yscale, angle, colours);
}

void draw_text_corners(double x, double y, const std::string& text, double sep, double wrap, double xscale,
                       double yscale, double angle, int c1, int c2, int c3, int c4, double alpha) {
  const Pixel colours[4] = {pixel_of(c1, alpha), pixel_of(c2, alpha), pixel_of(c3, alpha), pixel_of(c4, alpha)};
  draw_text_general(x, y, text, sep, wrap, xscale, yscale, angle, colours);
}

Layout measure(const std::string& text, double sep, double wrap) {
  Graphics& g = Graphics::current();
  Font* font = g.fonts().get(g.state().font);
  // Without a font, width and height both come out as 0.
  return font ? lay_out(*font, text, sep, wrap) : Layout{};
}

}  // namespace

void draw_text(double x, double y, const std::string& text) { draw_text_one_colour(x, y, text, -1, -1, 1, 1, 0); }
void draw_text_ext(double x, double y, const std::string& text, double sep, double width) {
  draw_text_one_colour(x, y, text, sep, width, 1, 1, 0);
}
void draw_text_transformed(double x, double y, const std::string& text, double xscale, double yscale, double angle) {
  draw_text_one_colour(x, y, text, -1, -1, xscale, yscale, angle);
}
void draw_text_ext_transformed(double x, double y, const std::string& text, double sep, double width, double xscale,
                               double yscale, double angle) {
  draw_text_one_colour(x, y, text, sep, width, xscale, yscale, angle);
}
void draw_text_colour(double x, double y, const std::string& text, int c1, int c2, int c3, int c4, double alpha) {
  draw_text_corners(x, y, text, -1, -1, 1, 1, 0, c1, c2, c3, c4, alpha);
}
void draw_text_ext_colour(double x, double y, const std::string& text, double sep, double width, int c1, int c2,
                          int c3, int c4, double alpha) {
  draw_text_corners(x, y, text, sep, width, 1, 1, 0, c1, c2, c3, c4, alpha);
}
void draw_text_transformed_colour(double x, double y, const std::string& text, double xscale, double yscale,
                                  double angle, int c1, int c2, int c3, int c4, double alpha) {
  draw_text_corners(x, y, text, -1, -1, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}
void draw_text_ext_transformed_colour(double x, double y, const std::string& text, double sep, double width,
                                      double xscale, double yscale, double angle, int c1, int c2, int c3, int c4,
                                      double alpha) {
  draw_text_corners(x, y, text, sep, width, xscale, yscale, angle, c1, c2, c3, c4, alpha);
}

double string_width(const std::string& text) { return measure(text, -1, -1).width; }
double string_height(const std::string& text) { return measure(text, -1, -1).height(); }
double string_width_ext(const std::string& text, double sep, double width) { return measure(text, sep, width).width; }
double string_height_ext(const std::string& text, double sep, double width) {
  return measure(text, sep, width).height();
}

}  // namespace eng
