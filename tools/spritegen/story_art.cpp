// The pictures of the narrated stories: the panels of the history of the two
// worlds (spr_story), of the power of souls (spr_lightpower_story) and the
// eclipse that the second story turns behind its panels. Each panel is one
// 256 x 224 frame, placed by its centre; panels that are laid over others
// leave what lies around their subject clear.
#include "tools/spritegen/story_art.h"

#include <algorithm>
#include <cmath>

#include "engine/gfx/draw.h"

using namespace eng;

namespace {

struct C {
  int r, g, b;
};
int bgr(C c) { return make_colour_rgb(std::clamp(c.r, 0, 255), std::clamp(c.g, 0, 255), std::clamp(c.b, 0, 255)); }
C mix(C a, C b, double k) {
  return {static_cast<int>(a.r + (b.r - a.r) * k), static_cast<int>(a.g + (b.g - a.g) * k),
          static_cast<int>(a.b + (b.b - a.b) * k)};
}

void box(double x1, double y1, double x2, double y2, C c, double a = 1) {
  draw_set_colour(bgr(c));
  draw_set_alpha(a);
  draw_rectangle(x1, y1, x2, y2, false);
  draw_set_alpha(1);
}
void dot(double x, double y, double r, C c, double a = 1) {
  draw_set_colour(bgr(c));
  draw_set_alpha(a);
  draw_circle(x, y, r, false);
  draw_set_alpha(1);
}
void stroke(double x1, double y1, double x2, double y2, C c, double w = 1, double a = 1) {
  draw_set_colour(bgr(c));
  draw_set_alpha(a);
  draw_line_width(x1, y1, x2, y2, w);
  draw_set_alpha(1);
}
void tri(double x1, double y1, double x2, double y2, double x3, double y3, C c, double a = 1) {
  draw_set_colour(bgr(c));
  draw_set_alpha(a);
  draw_triangle(x1, y1, x2, y2, x3, y3, false);
  draw_set_alpha(1);
}
// A glow: soft rings of light falling off from the centre.
void glow(double x, double y, double r, C c, double strength = 1) {
  for (int i = 6; i >= 1; --i) dot(x, y, r * i / 6.0, c, 0.09 * strength);
}
// A sky in bands of colour from top to bottom (whole pixels, no blending).
void sky(double x0, double y1, double y2, double w, C top, C bottom) {
  const int bands = 14;
  for (int i = 0; i < bands; ++i) {
    const double a = y1 + (y2 - y1) * i / bands, b = y1 + (y2 - y1) * (i + 1) / bands;
    box(x0, std::floor(a), x0 + w - 1, std::ceil(b), mix(top, bottom, static_cast<double>(i) / (bands - 1)));
  }
}
// Stars from a fixed sequence, so every build draws the same sky.
void stars(double x0, double w, double h, int count, unsigned seed) {
  unsigned s = seed;
  auto next = [&] { return s = s * 1103515245u + 12345u, (s >> 8) & 0xFFFF; };
  for (int i = 0; i < count; ++i) {
    const double x = x0 + next() % static_cast<unsigned>(w), y = next() % static_cast<unsigned>(h);
    const int kind = static_cast<int>(next() % 10);
    const C c = kind < 3 ? C{255, 236, 190} : kind < 6 ? C{200, 220, 255} : C{240, 240, 250};
    box(x, y, x, y, c, kind == 9 ? 1 : 0.55 + 0.05 * kind);
    if (kind == 9) box(x - 1, y, x + 1, y, c, 0.6), box(x, y - 1, x, y + 1, c, 0.6);
  }
}
// A ridge of hills: sums of sines over the width, filled to the bottom.
void hills(double x0, double w, double h, double base, double amp, double k1, double k2, C c) {
  for (int x = 0; x < static_cast<int>(w); ++x) {
    const double y = base - amp * (0.6 * std::sin(x * k1 + 0.7) + 0.4 * std::sin(x * k2 + 2.1));
    box(x0 + x, std::floor(y), x0 + x, h - 1, c);
  }
}
// A standing figure in a robe, `t` tall, feet at (x, y); `lit` a glint of light.
void robed(double x, double y, double t, C body, C edge, C lit, int arms = 0) {
  const double head = t * 0.16, sh = y - t + head * 2;
  tri(x - t * 0.22, y, x + t * 0.22, y, x, sh - head * 0.3, body);
  box(x - t * 0.22, y - 1, x + t * 0.22, y, edge);
  dot(x, y - t + head, head, body);
  stroke(x - t * 0.22, y, x, sh - head * 0.3, edge);
  if (arms == 1) stroke(x + 1, sh + 2, x + t * 0.3, sh - t * 0.2, body, 2);  // raised
  if (arms == 2) stroke(x - 1, sh + 2, x - t * 0.3, sh - t * 0.15, body, 2);
  box(x - 1, y - t + head * 0.9, x - 1, y - t + head * 0.9, lit);
  box(x + 1, y - t + head * 0.9, x + 1, y - t + head * 0.9, lit);
}

void house(double x, double ground, double w, double hgt, C wall, C roof, C window) {
  box(x, ground - hgt, x + w, ground, wall);
  tri(x - 2, ground - hgt, x + w + 2, ground - hgt, x + w / 2, ground - hgt - w * 0.55, roof);
  box(x + w * 0.3, ground - hgt * 0.65, x + w * 0.3 + 2, ground - hgt * 0.65 + 2, window);
  if (w > 12) box(x + w * 0.65, ground - hgt * 0.65, x + w * 0.65 + 2, ground - hgt * 0.65 + 2, window);
}

// A ring of runes: a thick circle with glyph marks around it.
void rune_ring(double cx, double cy, double r, C c, int marks, double tilt) {
  for (int i = 0; i < 3; ++i) {
    draw_set_colour(bgr(mix(c, C{255, 255, 255}, i == 1 ? 0.4 : 0)));
    draw_set_alpha(i == 1 ? 1 : 0.5);
    draw_circle(cx, cy, r - 3 + i * 3, true);
  }
  draw_set_alpha(1);
  for (int i = 0; i < marks; ++i) {
    const double a = tilt + i * 2 * M_PI / marks;
    const double x = cx + std::cos(a) * r, y = cy + std::sin(a) * r;
    const double tx = -std::sin(a) * 3, ty = std::cos(a) * 3;
    stroke(x - tx, y - ty, x + tx, y + ty, mix(c, C{255, 255, 255}, 0.5), 1);
    if (i % 2 == 0) stroke(x, y, x + std::cos(a) * 4, y + std::sin(a) * 4, c, 1);
  }
}

const C night_top{12, 8, 30}, night_low{52, 32, 78}, ink{10, 6, 20}, gold{255, 222, 140}, pale{255, 248, 225},
    violet{96, 62, 140}, teal{80, 220, 200}, warm{255, 190, 90};

// ---- the history of the two worlds
void history(double x0, double w, double h, int f) {
  const double cx = x0 + w / 2, cy = h / 2;
  switch (f) {
    case 0: {  // the cosmos in which the two worlds lie
      sky(x0, 0, h, w, night_top, C{40, 22, 62});
      glow(x0 + 70, 60, 60, C{120, 60, 160}, 0.8);
      glow(x0 + 190, 150, 70, C{40, 110, 130}, 0.7);
      glow(cx, cy, 40, C{200, 170, 255}, 0.4);
      stars(x0, w, h, 170, 7);
      break;
    }
    case 1: {  // a way opens: a rift of light in the dark land, and someone walks out of it
      sky(x0, 0, h * 0.7, w, night_top, night_low);
      stars(x0, w, h * 0.55, 60, 11);
      hills(x0, w, h, h * 0.72, 10, 0.035, 0.09, C{30, 20, 48});
      hills(x0, w, h, h * 0.82, 6, 0.05, 0.13, C{20, 13, 34});
      glow(cx, h * 0.55, 70, gold, 1.1);
      // the rift: a tall lens of light, white in its heart
      for (int i = 0; i < 4; ++i) {
        const double half = 12 - i * 3, top = h * 0.14 + i * 6, bottom = h * 0.84 - i * 2;
        const C c = mix(gold, pale, i / 3.0);
        tri(cx - half, (top + bottom) / 2, cx + half, (top + bottom) / 2, cx, top, c);
        tri(cx - half, (top + bottom) / 2, cx + half, (top + bottom) / 2, cx, bottom, c);
      }
      // its light on the ground
      for (int i = 3; i >= 1; --i) dot(cx, h * 0.84, 10.0 * i, gold, 0.12);
      // the traveller, a dark figure against the light, stepping out to the right
      robed(cx + 16, h * 0.86, 30, ink, C{60, 40, 30}, gold);
      stroke(cx + 16, h * 0.86 - 24, cx + 26, h * 0.86 - 30, ink, 2);  // his staff
      stroke(cx + 26, h * 0.86 - 30, cx + 26, h * 0.86, ink, 1);
      break;
    }
    case 2: {  // our world: fields, a river and a town under the night
      sky(x0, 0, h * 0.62, w, night_top, C{70, 44, 96});
      stars(x0, w, h * 0.45, 70, 23);
      dot(x0 + 200, 42, 13, C{235, 230, 210});
      dot(x0 + 205, 38, 11, C{40, 26, 62});  // the moon, a sickle
      hills(x0, w, h, h * 0.6, 12, 0.03, 0.07, C{44, 30, 66});
      hills(x0, w, h, h * 0.7, 8, 0.045, 0.11, C{34, 40, 58});
      // fields in rows
      for (int r = 0; r < 7; ++r) {
        const double y = h * 0.74 + r * 8;
        box(x0, y, x0 + w - 1, y + 7, r % 2 ? C{42, 52, 60} : C{50, 62, 58});
        for (int x = r * 5; x < w; x += 11) box(x0 + x, y + 3, x0 + x + 4, y + 3, C{70, 86, 70});
      }
      // the river, winding down to the right
      for (int y = static_cast<int>(h * 0.66); y < h; ++y) {
        const double t = (y - h * 0.66) / (h * 0.34);
        const double x = x0 + 40 + t * 150 + std::sin(t * 7) * 18, half = 3 + t * 9;
        box(x - half, y, x + half, y, C{70, 110, 170});
        box(x - half * 0.4, y, x - half * 0.1, y, C{150, 190, 230});
      }
      // the town on the hill
      const double ground = h * 0.66;
      const double xs[] = {120, 136, 150, 166, 178, 192, 206};
      for (int i = 0; i < 7; ++i)
        house(x0 + xs[i], ground - (i % 3) * 2, 10 + (i % 2) * 6, 10 + (i % 3) * 4, C{60, 48, 80}, C{90, 50, 70}, warm);
      box(x0 + 160, ground - 34, x0 + 164, ground - 14, C{60, 48, 80});  // a tower
      tri(x0 + 158, ground - 34, x0 + 166, ground - 34, x0 + 162, ground - 44, C{90, 50, 70});
      break;
    }
    case 3: {  // the border: a seam of light between the worlds (clear around it)
      glow(cx, cy, 60, C{200, 180, 255}, 0.8);
      for (int i = 0; i < 3; ++i) box(cx - 3 + i, 0, cx + 3 - i, h - 1, mix(C{170, 150, 255}, pale, i / 2.0));
      for (int i = 0; i < 28; ++i) {
        const double y = (i * 37) % static_cast<int>(h), dx = ((i * 13) % 17) - 8;
        box(cx + dx, y, cx + dx, y, pale, 0.8);
      }
      break;
    }
    case 4: {  // the world of light
      glow(x0 + 78, cy, 80, gold, 1.2);
      dot(x0 + 78, cy, 44, C{230, 170, 70});
      dot(x0 + 72, cy - 6, 38, C{250, 205, 110});
      dot(x0 + 64, cy - 14, 22, C{255, 235, 170});
      dot(x0 + 58, cy - 20, 8, pale);
      for (int i = 0; i < 5; ++i) dot(x0 + 70 + i * 6, cy + 20 - (i % 2) * 8, 3, C{215, 150, 60});
      break;
    }
    case 5: {  // the world of darkness
      glow(x0 + 178, cy, 70, C{120, 80, 200}, 0.9);
      dot(x0 + 178, cy, 44, C{150, 120, 220});
      dot(x0 + 178, cy, 42, C{36, 22, 60});
      dot(x0 + 184, cy + 6, 36, C{24, 14, 42});
      for (int i = 0; i < 9; ++i) box(x0 + 160 + (i * 11) % 36, cy - 14 + (i * 17) % 34, x0 + 161 + (i * 11) % 36,
                                      cy - 14 + (i * 17) % 34, warm);  // the lights of its towns
      break;
    }
    case 6: {  // Voland, the traveller: a portrait in an oval of light
      dot(cx, cy, 78, C{40, 26, 50});
      glow(cx, cy - 10, 80, gold, 0.9);
      dot(cx, cy, 74, C{90, 60, 60}, 0.6);
      // coat and shoulders
      tri(cx - 52, h - 20, cx + 52, h - 20, cx, cy - 20, C{70, 40, 50});
      tri(cx - 40, h - 20, cx + 40, h - 20, cx, cy - 8, C{110, 60, 60});
      box(cx - 52, h - 24, cx + 52, h - 20, C{70, 40, 50});
      // the head with its wide-brimmed hat, his face lit from within
      dot(cx, cy - 34, 20, C{250, 220, 180});
      dot(cx + 3, cy - 30, 16, C{236, 196, 150});
      box(cx - 36, cy - 52, cx + 36, cy - 48, ink);
      tri(cx - 20, cy - 50, cx + 20, cy - 50, cx, cy - 84, ink);
      box(cx - 9, cy - 38, cx - 5, cy - 35, ink), box(cx + 5, cy - 38, cx + 9, cy - 35, ink);
      box(cx - 7, cy - 37, cx - 7, cy - 37, pale), box(cx + 7, cy - 37, cx + 7, cy - 37, pale);
      stroke(cx - 6, cy - 24, cx + 6, cy - 24, C{150, 90, 80}, 2);
      // the light of his soul on his chest
      glow(cx, cy + 14, 22, pale, 1.4);
      dot(cx, cy + 14, 4, pale);
      // a thin frame of gold
      draw_set_colour(bgr(gold));
      draw_circle(cx, cy, 78, true);
      break;
    }
    case 7:  // the light ones: a gathering on the left, glowing in white and gold
      for (int i = 0; i < 6; ++i) {
        const double x = x0 + 32 + i * 17, t = 34 + (i * 7) % 12;
        glow(x, h * 0.68 - 14 - t * 0.4, 16, gold, 0.6);
        robed(x, h * 0.68 - (i % 2) * 5, t, C{240, 226, 190}, C{190, 160, 110}, C{120, 90, 40}, i == 5 ? 1 : 0);
      }
      break;
    case 8:  // the dark ones: a gathering on the right, in violet, eyes alight
      for (int i = 0; i < 6; ++i) {
        const double x = x0 + 140 + i * 17, t = 34 + (i * 5) % 12;
        robed(x, h * 0.68 - ((i + 1) % 2) * 5, t, C{70, 46, 110}, C{40, 26, 64}, teal, i == 0 ? 2 : 0);
      }
      break;
    case 9:  // the dark ones stand together, lights in their raised hands
      for (int i = 0; i < 9; ++i) {
        const double x = x0 + 18 + i * 28, t = 46 + (i * 9) % 14;
        robed(x, h - 6, t, C{26, 16, 44}, C{60, 40, 90}, teal, 1);
        glow(x + t * 0.3, h - 6 - t * 1.2, 10, teal, 1.2);
        dot(x + t * 0.3, h - 6 - t * 1.2, 2, C{200, 255, 240});
      }
      break;
    case 10:  // the mages' great ring of runes
      glow(cx, cy, 104, teal, 0.5);
      rune_ring(cx, cy, 100, teal, 36, 0);
      rune_ring(cx, cy, 74, C{120, 200, 255}, 24, 0.13);
      break;
    case 11:  // its heart: an eight-pointed star of two squares inside a small ring
      for (int i = 0; i < 2; ++i) {
        const double a0 = i * M_PI / 4;
        for (int k = 0; k < 4; ++k) {
          const double a = a0 + k * M_PI / 2, b = a + M_PI / 2;
          stroke(cx + std::cos(a) * 60, cy + std::sin(a) * 60, cx + std::cos(b) * 60, cy + std::sin(b) * 60,
                 C{230, 120, 255}, 2);
        }
      }
      rune_ring(cx, cy, 34, C{230, 140, 255}, 12, 0.3);
      glow(cx, cy, 30, C{250, 200, 255}, 1.2);
      break;
    default:  // the seal that holds: the ring closed over the border
      rune_ring(cx, cy, 90, C{200, 200, 255}, 30, 0.05);
      box(cx - 2, 0, cx + 2, h - 1, C{170, 150, 255}, 0.6);
      break;
  }
}

// ---- the power of souls (laid over the eclipse: each panel on a dark disc)
// Each picture stands in the upper part of the screen, over the caption's lines.
void souls(double x0, double w, double h, int f) {
  const double cx = x0 + w / 2, cy = h / 2 - 28;
  if (f <= 2 || f == 5) {
    dot(cx, cy, 78, C{8, 4, 16}, 0.85);
    draw_set_colour(bgr(C{120, 100, 160}));
    draw_circle(cx, cy, 78, true);
  }
  switch (f) {
    case 0:  // the highest mages around the seal, their souls rising from them
      rune_ring(cx, cy + 26, 40, teal, 24, 0);
      for (int i = 0; i < 7; ++i) {
        const double a = M_PI + i * M_PI / 6;
        const double x = cx + std::cos(a) * 56, y = cy + 50 + std::sin(a) * 12;
        robed(x, y, 34, C{40, 24, 70}, C{80, 60, 120}, teal, 1);
        glow(x, y - 60 - (i % 3) * 10, 9, pale, 1.2);
        dot(x, y - 60 - (i % 3) * 10, 2, pale);
        stroke(x, y - 36, x, y - 54 - (i % 3) * 10, C{200, 240, 255}, 1, 0.4);
      }
      break;
    case 1:  // none came back: the ring alone, their robes empty on the ground
      rune_ring(cx, cy + 26, 40, C{60, 120, 120}, 24, 0);
      for (int i = 0; i < 7; ++i) {
        const double a = M_PI + i * M_PI / 6;
        const double x = cx + std::cos(a) * 56, y = cy + 50 + std::sin(a) * 12;
        tri(x - 9, y, x + 9, y, x + 2, y - 6, C{40, 24, 70});
      }
      break;
    case 2:  // a hand that holds the small flame of a soul
      // an open hand of bone, cupped under the flame: palm, four fingers, thumb
      {
        const C bonec{236, 226, 204}, shade{176, 164, 146};
        glow(cx, cy - 30, 34, pale, 1.3);
        dot(cx, cy + 2, 22, shade);
        dot(cx - 1, cy, 20, bonec);
        const double fx[] = {-18, -6, 6, 17}, fl[] = {20, 26, 25, 19};
        for (int k = 0; k < 4; ++k) {
          stroke(cx + fx[k], cy - 6, cx + fx[k] * 1.15, cy - 6 - fl[k], shade, 5);
          stroke(cx + fx[k], cy - 6, cx + fx[k] * 1.15, cy - 6 - fl[k], bonec, 3);
          dot(cx + fx[k] * 1.15, cy - 6 - fl[k], 2.5, bonec);
          box(cx + fx[k] * 1.08 - 1, cy - 6 - fl[k] * 0.5, cx + fx[k] * 1.08 + 1, cy - 6 - fl[k] * 0.5, shade);
        }
        stroke(cx + 18, cy + 6, cx + 34, cy - 6, shade, 5);
        stroke(cx + 18, cy + 6, cx + 34, cy - 6, bonec, 3);
        stroke(cx - 8, cy + 18, cx - 10, cy + 56, shade, 5);  // the wrist's two bones
        stroke(cx + 6, cy + 18, cx + 8, cy + 56, shade, 5);
        stroke(cx - 8, cy + 18, cx - 10, cy + 56, bonec, 3);
        stroke(cx + 6, cy + 18, cx + 8, cy + 56, bonec, 3);
        tri(cx - 8, cy - 22, cx + 8, cy - 22, cx, cy - 56, C{255, 240, 200});
        tri(cx - 4, cy - 24, cx + 4, cy - 24, cx, cy - 44, pale);
      }
      break;
    case 3:  // the border, a wall of light written over with the seal
      for (int i = 0; i < 3; ++i) box(x0 + 96 + i * 8, 0, x0 + 160 - i * 8, h - 1, mix(C{90, 70, 200}, pale, i / 2.0), 0.8);
      rune_ring(cx, cy, 56, C{180, 170, 255}, 20, 0);
      break;
    case 4:  // someone stands before it, and a crack runs through the seal
      robed(cx - 56, cy + 70, 56, ink, C{90, 80, 130}, gold);
      glow(cx - 56, cy + 42, 14, gold, 1.4);
      stroke(cx + 2, cy - 70, cx - 6, cy - 30, pale, 2);
      stroke(cx - 6, cy - 30, cx + 6, cy + 10, pale, 2);
      stroke(cx + 6, cy + 10, cx - 2, cy + 50, pale, 2);
      break;
    default:  // the price: a soul that comes apart into motes
      glow(cx, cy, 40, pale, 1);
      dot(cx, cy, 6, pale);
      for (int i = 0; i < 26; ++i) {
        const double a = i * 2.4, r = 14 + i * 3.2;
        dot(cx + std::cos(a) * r, cy + std::sin(a) * r * 0.8 - i * 1.5, 2.2 - i * 0.07, pale, 1 - i * 0.035);
      }
      break;
  }
}

// ---- the eclipse: a dark disc in a corona of light with rays. Seen through
// the screen blend, its dark heart leaves the picture as it is and its light
// brightens it.
void eclipse(double x0, double w, double h) {
  const double cx = x0 + w / 2, cy = h / 2;
  for (int i = 0; i < 12; ++i) {
    const double a = i * M_PI / 6 + (i % 2) * 0.2;
    const double len = i % 2 ? 26 : 31;
    stroke(cx + std::cos(a) * 14, cy + std::sin(a) * 14, cx + std::cos(a) * len, cy + std::sin(a) * len,
           C{255, 255, 255}, 2, i % 2 ? 0.45 : 0.7);
  }
  for (int i = 8; i >= 1; --i) dot(cx, cy, 14 + i * 1.6, C{255, 255, 255}, 0.1);
  dot(cx, cy, 15, C{255, 255, 255});
  dot(cx, cy, 13, C{0, 0, 0});
}

}  // namespace

bool story_art(const std::string& kind, const std::string& story, double x0, int w, int h, int f) {
  if (kind == "eclipse") {
    eclipse(x0, w, h);
    return true;
  }
  if (kind != "storypage") return false;
  if (story == "souls") souls(x0, w, h, f);
  else history(x0, w, h, f);
  draw_set_alpha(1);
  return true;
}
