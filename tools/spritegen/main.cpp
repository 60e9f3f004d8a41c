// spritegen ASSETS_DIR OUT_DIR: draws a placeholder strip for every sprite of
// ASSETS_DIR/sprites.json and every image of backgrounds.json into OUT_DIR,
// with the engine's own drawing functions. Placeholders are what a player sees
// until real art exists, so each one says what it is: figures in their own
// colours with a face, doors as doors, captions with their words, and frames
// that differ so that animation shows.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/sprite_library.h"
#include "engine/gfx/draw.h"
#include "engine/gfx/font.h"
#include "tools/spritegen/story_art.h"

using namespace eng;
using nlohmann::json;

namespace {

struct Rgb {
  int r = 128, g = 128, b = 128;
  int bgr() const { return make_colour_rgb(r, g, b); }
  Rgb scaled(double k) const {
    return {std::min(255, static_cast<int>(r * k)), std::min(255, static_cast<int>(g * k)),
            std::min(255, static_cast<int>(b * k))};
  }
};

Rgb rgb_of(const json& j, const char* key, Rgb fallback) {
  if (!j.contains(key) || !j[key].is_array() || j[key].size() != 3) return fallback;
  return {j[key][0].get<int>(), j[key][1].get<int>(), j[key][2].get<int>()};
}
std::string text_of(const json& j, const char* key) {
  return j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}
std::string label_of(const json& recipe, int frame) {
  if (recipe.contains("labels") && recipe["labels"].is_array() && !recipe["labels"].empty()) {
    const auto& l = recipe["labels"];
    const auto& v = l[static_cast<size_t>(frame) % l.size()];
    if (v.is_string()) return v.get<std::string>();
  }
  return text_of(recipe, "label");
}

void rect(double x1, double y1, double x2, double y2, Rgb c, double alpha = 1) {
  draw_set_colour(c.bgr());
  draw_set_alpha(alpha);
  draw_rectangle(x1, y1, x2, y2, false);
  draw_set_alpha(1);
}
void frame_rect(double x1, double y1, double x2, double y2, Rgb c) {
  draw_set_colour(c.bgr());
  draw_rectangle(x1, y1, x2, y2, true);
}
void disc(double x, double y, double r, Rgb c) {
  draw_set_colour(c.bgr());
  draw_circle(x, y, r, false);
}
void line(double x1, double y1, double x2, double y2, Rgb c, double w = 1) {
  draw_set_colour(c.bgr());
  draw_line_width(x1, y1, x2, y2, w);
}

const Rgb black{20, 16, 24}, white{250, 250, 250}, skin{250, 214, 178};

// Text that fits: the small font for small boxes, centred; a caption with
// room to spare (max_h) grows by whole steps so its pixels stay square.
// A heart of about `size` px, centred: the fonts have no such letter. Drawn
// from a 7x6 pixel pattern in whole steps, so it stays crisp when small.
void heart(double cx, double cy, double size, Rgb c) {
  static const char* const rows[] = {".XX.XX.", "XXXXXXX", "XXXXXXX", ".XXXXX.", "..XXX..", "...X..."};
  const double step = std::max(1.0, std::floor(size / 7));
  const double x0 = std::round(cx - 3.5 * step), y0 = std::round(cy - 3 * step);
  for (int r = 0; r < 6; ++r)
    for (int k = 0; k < 7; ++k)
      if (rows[r][k] == 'X') rect(x0 + k * step, y0 + r * step, x0 + (k + 1) * step - 1, y0 + (r + 1) * step - 1, c);
}

void label(double cx, double cy, const std::string& text, Rgb c, double max_w, double max_h = 0) {
  if (text.empty()) return;
  if (text == "♥") {
    const double size = std::max(4.0, std::min(max_w, max_h > 0 ? max_h : max_w) * 0.8);
    heart(cx + 1, cy + 1, std::min(size, 10.0), black);
    heart(cx, cy, std::min(size, 10.0), c);
    return;
  }
  draw_set_font(font_find(max_w < 60 ? "fnt_small" : "main"));
  draw_set_halign(fa_center);
  draw_set_valign(fa_middle);
  const double w = string_width(text), h = string_height(text);
  double s = w > max_w && w > 0 ? max_w / w : 1;
  if (s == 1 && max_h > 0 && w > 0 && h > 0) s = std::max(1.0, std::floor(std::min(max_w / w, max_h / h)));
  draw_set_colour(black.bgr());
  draw_text_transformed(cx + 1, cy + 1, text, s, s, 0);
  draw_set_colour(c.bgr());
  draw_text_transformed(cx, cy, text, s, s, 0);
  draw_set_halign(fa_left);
  draw_set_valign(fa_top);
}

// ---- figures

struct Face {
  double cx, cy, r;
  int eyes = 0;   // 0 open, 1 closed, 2 wide, 3 crosses, 4 up, 5 down, 6 half
  int mouth = 0;  // 0 smile, 1 flat, 2 open, 3 frown, 4 grin, 5 small
  bool front = false;
};

void draw_face(const Face& f) {
  const double ex1 = f.front ? f.cx - f.r * 0.4 : f.cx + f.r * 0.05, ex2 = f.front ? f.cx + f.r * 0.4 : f.cx + f.r * 0.55;
  double ey = f.cy - f.r * 0.1;
  if (f.eyes == 4) ey -= f.r * 0.25;
  if (f.eyes == 5) ey += f.r * 0.25;
  const double es = std::max(1.0, f.r * 0.22);
  for (double ex : {ex1, ex2}) {
    switch (f.eyes) {
      case 1: line(ex - es, ey, ex + es, ey, black); break;
      case 2: disc(ex, ey, es * 1.5, white), disc(ex, ey, es * 0.7, black); break;
      case 3:
        line(ex - es, ey - es, ex + es, ey + es, black);
        line(ex - es, ey + es, ex + es, ey - es, black);
        break;
      case 6: rect(ex - es, ey, ex + es - 1, ey + es - 1, black); break;
      default: rect(ex - es / 2, ey - es, ex + es / 2, ey + es * 0.6, black); break;
    }
  }
  const double mx = f.front ? f.cx : f.cx + f.r * 0.35, my = f.cy + f.r * 0.5, mw = std::max(1.5, f.r * 0.35);
  switch (f.mouth) {
    case 1: line(mx - mw, my, mx + mw, my, black); break;
    case 2: disc(mx, my, std::max(1.0, mw * 0.7), black); break;
    case 3:
      line(mx - mw, my + 1, mx, my, black);
      line(mx, my, mx + mw, my + 1, black);
      break;
    case 4: rect(mx - mw, my - 1, mx + mw, my + 1, white), frame_rect(mx - mw, my - 1, mx + mw, my + 1, black); break;
    case 5: rect(mx, my, mx + 1, my, black); break;
    default:
      line(mx - mw, my - 1, mx, my, black);
      line(mx, my, mx + mw, my - 1, black);
      break;
  }
}

struct FigureStyle {
  Rgb body, accent;
  std::string who, pose;
};

// A standing person filling the frame (w × h), facing right, feet on the bottom row.
void person(double x0, double w, double h, const FigureStyle& s, int f, int frames) {
  const std::string& p = s.pose;
  const bool animal_tail = s.who == "avery";
  double bob = ((p == "battleidle" || p == "idle") && frames > 2) || (p == "greet" && f < 2) ? (f % 2) : 0;
  double crouch = p == "windup" ? f * 0.06 * h / std::max(1, frames) : p == "land" ? (f == 0 ? 0.12 * h : 0.05 * h) : 0;
  if (p == "sit") crouch = 0.25 * h;
  const double r = std::min(w * 0.32, h * 0.17);
  const double cx = x0 + w / 2, head_y = r + 1 + bob + crouch;
  const double body_top = head_y + r * 0.8, body_bottom = h * 0.74 + crouch * 0.3;
  const double bw = w * 0.26;
  // Legs: walking swings them; jumping tucks them; falling spreads them.
  const double leg_w = std::max(2.0, w * 0.14);
  double phase = 0, tuck = 0, spread = 0;
  if (p == "walk") phase = std::sin(f * 2 * M_PI / std::max(1, frames)) * w * 0.16;
  if (p == "jump") tuck = h * 0.08 * (1 + f % 2);
  if (p == "fall") spread = w * 0.08 * (1 + f % 2);
  if (p == "sit") {
    rect(cx - bw, body_bottom - 1, cx + bw + w * 0.25, body_bottom + leg_w, s.body.scaled(0.6));
  } else {
    rect(cx - bw * 0.8 + phase - spread, body_bottom, cx - bw * 0.8 + leg_w + phase - spread, h - 1 - tuck,
         s.body.scaled(0.55));
    rect(cx + bw * 0.8 - leg_w - phase + spread, body_bottom, cx + bw * 0.8 - phase + spread, h - 1 - tuck,
         s.body.scaled(0.7));
  }
  if (animal_tail) {
    const double sway = std::sin(f * 1.3) * 3;
    line(cx - bw, body_bottom - 4, cx - bw - w * 0.22, body_bottom - 10 + sway, s.body.scaled(0.85), 3);
    disc(cx - bw - w * 0.22, body_bottom - 10 + sway, 2.5, s.accent);
  }
  // Andriano's folded wings behind his back (the swing picture spreads them).
  if (s.who == "andriano" && p != "swing") {
    draw_set_colour(s.body.scaled(0.35).bgr());
    draw_triangle(cx - bw + 1, body_top - 3, cx - bw - w * 0.3, body_top + 4, cx - bw + 2, body_bottom + 4, false);
    draw_set_colour(s.body.scaled(0.65).bgr());
    draw_triangle(cx - bw + 1, body_top - 2, cx - bw - w * 0.26, body_top + 4, cx - bw + 2, body_bottom + 2, false);
    line(cx - bw + 1, body_top - 2, cx - bw - w * 0.26, body_top + 4, s.accent, 1);
  }
  // Body and its trim.
  rect(cx - bw, body_top, cx + bw, body_bottom, s.body);
  rect(cx - bw, body_bottom - 2, cx + bw, body_bottom, s.accent);
  // Arms: forward for attacks and reaches, up for jumps and casts, a held thing for item use.
  const double shoulder = body_top + 2;
  const double t = frames > 1 ? static_cast<double>(f) / (frames - 1) : 0;
  double ax = cx + bw * 0.2, ay = body_bottom - 3;
  if (p == "greet" && f >= 4) {
    ax = cx + bw * 0.8;
    ay = shoulder - r * (f == 4 ? 0.8 : 1.4);
  } else if (p == "attack" || p == "reach" || p == "grab" || p == "point" || p == "throw" || p == "swing") {
    ax = cx + bw + t * w * 0.35;
    ay = shoulder + 2 - t * 3;
  } else if (p == "jump" || p == "fall" || p == "cast" || p == "shocked" || p == "charisma" || p == "support") {
    ax = cx + bw * 0.8 + (f % 2);
    ay = shoulder - r * (p == "cast" ? 1.5 : 1.0) - t * 2;
  } else if (p == "itemuse" || p == "hold") {
    ax = cx + bw + 3;
    ay = shoulder + 2 - t * 4;
  } else if (frames > 1) {
    ay += std::sin(f * 2 * M_PI / frames) * 1.5;
  }
  line(cx + bw * 0.5, shoulder, ax, ay, s.body.scaled(0.8), std::max(2.0, w * 0.1));
  if (p == "itemuse" || p == "hold") disc(ax + 1, ay - 1, 2, Rgb{240, 80, 80});
  if (p == "cast") disc(ax, ay - 2, 1.5 + f % 3, Rgb{255, 250, 160});
  // Head, hair, face.
  disc(cx, head_y, r, skin);
  const bool back = p == "back";
  if (back) {
    disc(cx, head_y, r, s.accent);
  } else {
    rect(cx - r, head_y - r, cx + r * 0.6, head_y - r * 0.45, s.accent);
    rect(cx - r, head_y - r * 0.5, cx - r * 0.55, head_y + r * 0.2, s.accent);
    Face face{cx, head_y, r};
    face.front = p == "front" || p == "sit" || p == "story";
    const bool blink = (p == "idle" || p == "serious" || p == "notsure" || p == "sad") && f % 2 == 1;
    const bool asleep = p == "greet" && f < 2;
    face.eyes = blink || asleep ? 1 : p == "hurt" || p == "dead" ? 3 : p == "shocked" ? 2 : p == "lookup" ? 4
                : p == "lookdown" ? 5 : p == "mad" || p == "sad" ? 6 : 0;
    face.mouth = p == "hurt" || p == "sad" ? 3 : p == "shocked" ? 2 : p == "grin" || p == "charisma" ? 4
                 : p == "mad" ? 1 : p == "serious" ? (f / 2) % 3 : 0;
    draw_face(face);
  }
  if (p == "spared") {
    // Sparkles around a spared figure, turning from frame to frame.
    for (int i = 0; i < 4; ++i) {
      const double a = i * M_PI / 2 + f * 0.8;
      const double sx = cx + std::cos(a) * w * 0.42, sy = h * 0.45 + std::sin(a) * h * 0.35;
      line(sx - 1.5, sy, sx + 1.5, sy, Rgb{255, 250, 180});
      line(sx, sy - 1.5, sx, sy + 1.5, Rgb{255, 250, 180});
    }
  }
  if (p == "hang") line(cx, 0, cx, head_y - r, white);
}

// Lying flat on the bottom of the frame, head to the right.
void lying(double x0, double w, double h, const FigureStyle& s, int f) {
  const double r = std::min(h * 0.3, w * 0.16);
  const double y = h - r - 1;
  rect(x0 + 2, y - r * 0.6, x0 + w - 2 * r - 2, h - 2, s.body);
  disc(x0 + w - r - 2, y, r, skin);
  rect(x0 + w - r - 2, y - r, x0 + w - 2, y - r * 0.4, s.accent);
  Face face{x0 + w - r - 2, y, r};
  face.front = true;
  face.eyes = f % 2 == 1 || s.pose == "down" || s.pose == "dead" || s.pose == "faint" ? 1 : 0;
  face.mouth = 1;
  draw_face(face);
}

void bush(double x0, double w, double h, const FigureStyle& s, int f) {
  const double wob = (f % 2) * 1.0;
  disc(x0 + w * 0.35, h * 0.55 - wob, w * 0.3, s.body);
  disc(x0 + w * 0.65, h * 0.55, w * 0.3, s.body.scaled(0.85));
  disc(x0 + w * 0.5, h * 0.4 + wob, w * 0.3, s.body.scaled(1.1));
  Face face{x0 + w * 0.5, h * 0.5, w * 0.25};
  face.front = true;
  face.eyes = s.pose == "hurt" || s.pose == "dead" ? 3 : f % 4 == 3 ? 1 : 0;
  face.mouth = s.pose == "attack" ? 2 : 1;
  draw_face(face);
}

// Wevr: a round abdomen with a red hourglass, a smaller head with four eyes
// facing right, eight jointed legs; three tones inside a dark outline. Each
// pose the battle names has its own shape: hanging upside down from her
// spinneret, crouched for a jump or the run's wind-up, on her back when down.
void spider_leg(double hx, double hy, double kx, double ky, double fx, double fy, Rgb c) {
  line(hx, hy, kx, ky, c.scaled(0.45), 3);
  line(kx, ky, fx, fy, c.scaled(0.45), 3);
  line(hx, hy, kx, ky, c, 1);
  line(kx, ky, fx, fy, c, 1);
}

// The field critter: a small round burrower in the hills' ochre, facing
// right, with a tuft, a striped tail and four short legs that trot in turn.
void critter(double x0, double w, double h, const FigureStyle& s, int f) {
  const Rgb outline = s.accent.scaled(0.6), base = s.body, shade = s.body.scaled(0.75), light = s.body.scaled(1.2);
  const double b = h - 1;
  if (s.pose == "dead") {
    // on its back, legs up
    disc(x0 + w * 0.5, b - 3, w * 0.3 + 1, outline);
    disc(x0 + w * 0.5, b - 3, w * 0.3, base);
    rect(x0 + w * 0.3, b - 4, x0 + w * 0.7, b - 2, light);
    for (double k : {0.3, 0.45, 0.55, 0.7}) rect(x0 + w * k, b - 8, x0 + w * k, b - 6, outline);
    return;
  }
  const bool hurt = s.pose == "hurt";
  const double bob = (!hurt && f % 2 == 1) ? 1 : 0, cy = b - 5 - bob;
  // legs: the near and far pair swap on the walk
  for (int i = 0; i < 4; ++i) {
    const double lx = x0 + w * (0.3 + 0.13 * i), lift = (s.pose == "walk" && (i + f) % 2 == 0) ? 1 : 0;
    rect(lx, b - 2 - lift, lx, b - lift, i % 2 ? outline : shade);
  }
  // tail with a stripe
  line(x0 + w * 0.22, cy, x0 + 1, cy - 3 + bob, outline, 2);
  rect(x0 + 1, cy - 4 + bob, x0 + 2, cy - 3 + bob, s.accent);
  // body: outline, base, shade under, light on the back
  disc(x0 + w * 0.5, cy, w * 0.3 + 1, outline);
  disc(x0 + w * 0.5, cy, w * 0.3, base);
  rect(x0 + w * 0.3, cy + 1, x0 + w * 0.72, cy + 2, shade);
  rect(x0 + w * 0.38, cy - 3, x0 + w * 0.55, cy - 3, light);
  // head, ear and tuft
  disc(x0 + w * 0.78, cy - 1, 2.5, outline);
  disc(x0 + w * 0.78, cy - 1, 2, base);
  rect(x0 + w * 0.72, cy - 5, x0 + w * 0.74, cy - 3, outline);
  rect(x0 + w * 0.55, cy - 5, x0 + w * 0.6, cy - 5, s.accent);
  // eye and nose
  if (hurt) {
    line(x0 + w * 0.8 - 1, cy - 3, x0 + w * 0.8 + 1, cy - 1, black);
    line(x0 + w * 0.8 - 1, cy - 1, x0 + w * 0.8 + 1, cy - 3, black);
  } else {
    rect(x0 + w * 0.82, cy - 2, x0 + w * 0.82, cy - 2, black);
  }
  rect(x0 + w - 2, cy, x0 + w - 2, cy, outline);
}

void spider(double x0, double w, double h, const FigureStyle& s, int f) {
  const std::string& p = s.pose;
  const Rgb base = s.body, shade = s.body.scaled(0.7), light = s.body.scaled(1.45), outline = s.body.scaled(0.35);
  const bool hang = p == "hang", dead = p == "dead", hurt = p == "hurt";
  double crouch = 0;  // px the body sinks toward the ground
  if (p == "windup") crouch = std::min(5, f);
  if (p == "jump") crouch = f == 0 ? 5 : -3;
  const double bob = (p == "idle" || p == "spared") ? (f % 2) : 0;
  // Hanging, she is drawn upside down: the abdomen up at the thread.
  const double flip = hang || dead ? -1 : 1;
  const double cy = hang ? h * 0.45 : dead ? h * 0.62 : h * 0.52 + crouch + bob;
  const double ax = x0 + w * 0.4, ay = cy - 1 * flip;          // abdomen
  const double hx = x0 + w * 0.66, hy = cy + 2 * flip;         // head
  const double ar = h * 0.27, hr = h * 0.16;
  // Legs: four a side from where head and abdomen meet, two reaching back,
  // two forward; the far side darker and a pixel behind. The run swings them.
  const double jx = x0 + w * 0.55, jy = cy + (hang ? 0 : 1);
  const double feet[4] = {0.05, 0.27, 0.75, 0.97};
  for (int side = 0; side < 2; ++side) {
    const Rgb lc = side == 0 ? shade : base;
    const double off = side == 0 ? -1.5 : 0;
    for (int i = 0; i < 4; ++i) {
      const double step = p == "walk" ? std::sin(f * M_PI / 2 + i + side) * 2.5 : 0;
      double fx = x0 + w * feet[i] + off + step, fy = h - 1;
      double kx = (jx + fx) / 2 + (i < 2 ? -2 : 2), ky = cy - 7 + (i == 1 || i == 2 ? -1 : 1);
      if (hang) {
        fy = jy + 12 + (i == 1 || i == 2 ? 2 : 0);
        kx = (jx + fx) / 2 + (i < 2 ? -4 : 4);
        ky = jy - 3;
      } else if (dead) {
        fx = jx + (fx - jx) * 0.55;
        fy = jy - 15 + (i % 2) * 2;
        kx = (jx + fx) / 2 + (i < 2 ? -3 : 3);
        ky = jy - 8;
      } else if (p == "jump" && f == 1) {
        fy = h - 5;
        fx = jx + (fx - jx) * 1.1;
      } else if (hurt && f % 2 == 1) {
        fy -= 2;
      }
      spider_leg(jx, jy, kx, ky, std::clamp(fx, x0, x0 + w - 1), std::min(fy, h - 1), lc);
    }
  }
  // Abdomen and head, outline first, then the three tones.
  disc(ax, ay, ar + 1, outline);
  disc(hx, hy, hr + 1, outline);
  disc(ax, ay, ar, base);
  disc(ax - ar * 0.25, ay + ar * 0.25 * flip, ar * 0.7, shade);
  disc(ax + ar * 0.3, ay - ar * 0.35 * flip, ar * 0.35, light);
  disc(hx, hy, hr, base);
  disc(hx + hr * 0.25, hy - hr * 0.3 * flip, hr * 0.4, light);
  // The hourglass on her back.
  const double gx = ax - 1, gy = ay - ar * 0.55 * flip;
  line(gx - 2, gy - 1.5, gx + 2, gy + 1.5, s.accent, 1);
  line(gx + 2, gy - 1.5, gx - 2, gy + 1.5, s.accent, 1);
  // Eyes: two large, two small; crosses when hurt or down, shut when spared.
  const double ex = hx + hr * 0.45, ey = hy - hr * 0.1 * flip;
  if (hurt || dead) {
    line(ex - 1.5, ey - 1.5, ex + 1.5, ey + 1.5, white);
    line(ex - 1.5, ey + 1.5, ex + 1.5, ey - 1.5, white);
  } else if (p == "spared") {
    line(ex - 2, ey, ex + 2, ey, white);
  } else {
    disc(ex, ey, 1.6, white);
    disc(ex + 2.6, ey + 0.5 * flip, 1.2, white);
    rect(ex + 0.5, ey - 0.5, ex + 1, ey, black);
    rect(ex + 2.8, ey, ex + 3.2, ey + 0.4, black);
    disc(ex - 1, ey - 2.6 * flip, 0.8, s.accent);
  }
  if (p == "windup") line(ax - ar - 2, ay + 2, ax - ar - 4 - f * 0.5, ay + 3, white);  // dust kicked back
  if (p == "spared") {
    for (int i = 0; i < 3; ++i) {
      const double a = i * 2.1 + f * 0.9;
      const double sx = x0 + w / 2 + std::cos(a) * w * 0.42, sy = h * 0.4 + std::sin(a) * h * 0.35;
      line(sx - 1.5, sy, sx + 1.5, sy, Rgb{255, 250, 180});
      line(sx, sy - 1.5, sx, sy + 1.5, Rgb{255, 250, 180});
    }
  }
}

// Andriano's wing swing: the figure standing, both wings raised behind him
// and swept forward over the frames (the push comes at frames 3 and 4).
void andriano_swing(double x0, double w, double h, const json& recipe, int f, int frames) {
  const Rgb c = rgb_of(recipe, "colour", {}), c2 = rgb_of(recipe, "colour2", {});
  const double t = frames > 1 ? static_cast<double>(f) / (frames - 1) : 0;
  const double cx = x0 + w / 2, shoulder = 14;
  const double sweep = std::sin(t * M_PI) * 1.0;  // 0 raised, 1 swept forward
  for (int side = 0; side < 2; ++side) {
    const Rgb wc = side == 0 ? c.scaled(0.6) : c;
    const double back = side == 0 ? -1 : 1;
    const double tipx = cx - 22 * back * (1 - sweep) + 20 * sweep, tipy = shoulder - 12 + sweep * 22;
    draw_set_colour(c.scaled(0.35).bgr());
    draw_triangle(cx - 2, shoulder - 1, tipx - 1, tipy - 1, cx - 6 * back, shoulder + 17, false);
    draw_set_colour(wc.bgr());
    draw_triangle(cx - 1, shoulder, tipx, tipy, cx - 5 * back, shoulder + 16, false);
    line(cx - 1, shoulder, tipx, tipy, c2, 1);
  }
  FigureStyle st{c, c2, "andriano", f >= 3 && f <= 4 ? "attack" : "mad"};
  person(cx - 15, 30, 46, st, f, frames);
}

// ---- Bon: a small living skeleton with a soul of light. Bone in three tones
// inside a dark outline, dark sockets with a spark of the soul's light in each,
// a row of teeth for a mouth, ribs and spine over a soft gold glow in the chest.

const Rgb bone_light{252, 249, 236}, bone{228, 222, 202}, bone_shadow{176, 166, 146}, bone_line{70, 60, 66},
    socket{34, 28, 40}, soul{255, 226, 130};

bool is_bon(const std::string& who) { return who == "bon"; }

// A rectangle of bone with its one-pixel outline (inclusive pixel corners).
void bone_box(int x1, int y1, int x2, int y2, Rgb c = bone) {
  rect(x1 - 1, y1 - 1, x2 + 1, y2 + 1, bone_line);
  rect(x1, y1, x2, y2, c);
}
// A thin limb bone through the points: first its outline, then the shaft over it,
// stepped along in whole pixels so that it stays crisp.
void bone_path(std::initializer_list<std::pair<double, double>> pts, Rgb c = bone, int width = 2) {
  for (int pass = 0; pass < 2; ++pass) {
    const auto* prev = pts.begin();
    for (const auto* q = prev + 1; q < pts.end(); prev = q, ++q) {
      const double len = std::max(std::abs(q->first - prev->first), std::abs(q->second - prev->second));
      const int steps = std::max(1, static_cast<int>(std::ceil(len * 2)));
      for (int i = 0; i <= steps; ++i) {
        const double k = static_cast<double>(i) / steps;
        const int x = static_cast<int>(std::lround(prev->first + (q->first - prev->first) * k));
        const int y = static_cast<int>(std::lround(prev->second + (q->second - prev->second) * k));
        if (pass == 0) rect(x - 1, y - 1, x + width, y + width, bone_line);
        else rect(x, y, x + width - 1, y + width - 1, c);
      }
    }
  }
}
void limb_bone(double x1, double y1, double x2, double y2, Rgb c = bone) { bone_path({{x1, y1}, {x2, y2}}, c); }

// Skull 11 px wide, 12 tall, top-left of its cranium at (cx-5, top). eyes as in
// Face (0 open, 1 closed, 2 wide, 3 crosses, 4 up, 5 down, 6 half); mouth 0 shut
// teeth, 2 dropped jaw, 3 grimace, 4 wide grin.
void bon_skull(int cx, int top, int eyes, int mouth, bool front, bool back = false) {
  // cranium with cut corners, then jaw
  rect(cx - 3, top - 1, cx + 3, top + 9, bone_line);
  rect(cx - 5, top, cx + 5, top + 9, bone_line);
  rect(cx - 6, top + 2, cx + 6, top + 7, bone_line);
  const int drop = mouth == 2 ? 2 : 0;
  const int jx1 = front ? cx - 3 : cx - 2, jx2 = front ? cx + 3 : cx + 5;
  rect(jx1 - 1, top + 8, jx2 + 1, top + 12 + drop, bone_line);
  rect(cx - 3, top, cx + 3, top + 8, bone);
  rect(cx - 4, top + 1, cx + 4, top + 8, bone);
  rect(cx - 5, top + 2, cx + 5, top + 7, bone);
  rect(jx1, top + 9, jx2, top + 11 + drop, bone);
  // shade: light over the brow, shadow at the back and under the cheek
  rect(cx - 2, top + 1, cx + 2, top + 1, bone_light);
  rect(cx - 3, top + 2, cx + 1, top + 2, bone_light);
  rect(cx - 5, top + 5, cx - 5, top + 7, bone_shadow);
  rect(cx - 4, top + 7, cx - 2, top + 8, bone_shadow);
  rect(jx1, top + 11 + drop, jx2, top + 11 + drop, bone_shadow);
  if (back) {
    rect(cx - 5, top + 4, cx + 5, top + 7, bone_shadow);
    rect(cx - 4, top + 8, cx + 4, top + 8, bone_shadow);
    rect(cx - 1, top + 9, cx + 1, top + 11, bone_shadow);
    return;
  }
  // teeth: a dark line with the teeth standing in it
  const int ty = top + 9;
  rect(jx1, ty + drop, jx2, ty + drop, socket);
  if (drop) rect(jx1, ty, jx2, ty + drop - 1, socket);
  if (mouth == 3) rect(jx1, ty + 1, jx1, ty + 1, socket), rect(jx2, ty + 1, jx2, ty + 1, socket);
  for (int x = jx1 + 1; x <= jx2; x += 2) rect(x, ty + drop, x, ty + drop, mouth == 4 ? bone_light : bone);
  if (mouth == 4) rect(jx1, ty + 1 + drop, jx2, ty + 1 + drop, socket);
  for (int x = jx1 + 1; x <= jx2; x += 2) rect(x, ty + 1 + drop, x, ty + 1 + drop, bone);
  // nose hole
  const int nx = front ? cx : cx + 3;
  rect(nx, top + 7, nx, top + 7, socket);
  // sockets, each with a spark of the soul's light that shows where he looks
  const int e1 = front ? cx - 3 : cx, e2 = front ? cx + 2 : cx + 3, ey = top + 4;
  for (int ex : {e1, e2}) {
    switch (eyes) {
      case 1: rect(ex, ey + 1, ex + 1, ey + 1, socket); break;
      case 2:
        rect(ex - 1, ey - 1, ex + 2, ey + 2, socket);
        rect(ex, ey, ex, ey, soul);
        break;
      case 3:
        rect(ex - 1, ey - 1, ex - 1, ey - 1, socket), rect(ex + 1, ey + 1, ex + 1, ey + 1, socket);
        rect(ex, ey, ex, ey, socket), rect(ex + 1, ey - 1, ex + 1, ey - 1, socket);
        rect(ex - 1, ey + 1, ex - 1, ey + 1, socket);
        break;
      case 6:
        rect(ex, ey, ex + 1, ey + 1, socket);
        rect(ex, ey + 1, ex, ey + 1, soul);
        break;
      default: {
        rect(ex, ey - 1, ex + 1, ey + 1, socket);
        const int py = eyes == 4 ? ey - 1 : eyes == 5 ? ey + 1 : ey;
        rect(front ? ex : ex + 1, py, front ? ex : ex + 1, py, soul);
      }
    }
  }
}

// The small light of his soul in the chest, brightest at its upper left.
void bon_soul_core(int x, int y) {
  rect(x - 1, y - 1, x + 1, y + 1, soul.scaled(0.75));
  rect(x - 1, y, x, y, soul);
  rect(x - 1, y - 1, x, y - 1, Rgb{255, 248, 215});
}

// Ribcage and spine from the neck (top) to the pelvis (bottom), ribs curving down
// at their ends around a dark chest with the soul's light in it.
void bon_torso(int cx, int top, int bottom, bool front) {
  const int cage = bottom - 5;
  const int nx = front ? cx : cx - 1;
  rect(nx - 1, top - 3, nx + 1, top - 1, bone_line);
  rect(nx, top - 3, nx, top - 1, bone_shadow);
  rect(cx - 4, top - 1, cx + 4, cage + 1, bone_line);
  rect(cx - 5, top, cx + 5, cage, bone_line);
  rect(cx - 4, top, cx + 4, cage, socket);
  const int sx = front ? cx : cx - 3;
  bon_soul_core(front ? cx : cx + 1, top + 5);
  for (int y = top; y <= cage - 1; y += 2) {
    const int half = y >= cage - 2 ? 3 : 4;
    rect(cx - half + 1, y, cx + half - 1, y, y == top ? bone_light : bone);
    rect(cx - half, y + 1, cx - half, y + 1, bone_shadow);
    rect(cx + half, y + 1, cx + half, y + 1, bone);
  }
  if (front) rect(cx, top, cx, top + 4, bone_light);  // breastbone
  // spine, showing below the ribs down to the pelvis
  rect(sx - 1, cage + 1, sx + 1, bottom - 2, bone_line);
  rect(sx, top, sx, bottom - 2, bone_shadow);
  rect(sx, cage + 2, sx, cage + 2, bone);
  bone_box(cx - 4, bottom - 1, cx + 4, bottom + 1);
  rect(cx - 3, bottom - 1, cx + 3, bottom - 1, bone_light);
  rect(cx - 4, bottom + 1, cx + 4, bottom + 1, bone_shadow);
  rect(cx - 1, bottom, cx, bottom, socket);
}

void bon_standing(double x0, double w, double h, const std::string& p, int f, int frames) {
  const int cx = static_cast<int>(x0 + w / 2);
  const int H = static_cast<int>(h);
  int dy = (p == "battleidle" || p == "idle") && frames > 2 ? f % 2 : 0;
  if (p == "land") dy = f == 0 ? 4 : 2;
  if (p == "windup") dy = f * 3 / std::max(1, frames);
  if (p == "sit") dy = 9;
  const bool front = p == "front" || p == "sit" || p == "story", back = p == "back";
  const int top = 8 + dy;                      // skull top; the feet stay on the bottom row
  const int neck = top + 14, hip = top + 25;   // torso rows
  const double t = frames > 1 ? static_cast<double>(f) / (frames - 1) : 0;
  // legs
  double phase = 0, tuck = 0, spread = 0;
  if (p == "walk") phase = std::sin(f * 2 * M_PI / std::max(1, frames)) * 4;
  if (p == "jump") tuck = 4 * (1 + f % 2);
  if (p == "fall") spread = 2 * (1 + f % 2);
  const double foot = H - 2 - tuck;
  if (p == "sit") {
    limb_bone(cx - 2, hip + 2, cx + 8, hip + 2, bone_shadow);
    limb_bone(cx + 8, hip + 2, cx + 8, H - 2, bone_shadow);
    limb_bone(cx + 1, hip + 2, cx + 10, hip + 2);
    limb_bone(cx + 10, hip + 2, cx + 10, H - 2);
    bone_box(cx + 10, H - 2, cx + 12, H - 2);
  } else {
    struct Leg { double hx, fx; Rgb c; };
    const Leg legs[2] = {{cx - 2.0, cx - 3 + phase - spread, bone_shadow}, {cx + 2.0, cx + 2 - phase + spread, bone}};
    for (const Leg& l : legs) {
      const double kx = (l.hx + l.fx) / 2 + 1, ky = (hip + 2 + foot) / 2;
      limb_bone(l.hx, hip + 2, kx, ky, l.c);
      limb_bone(kx, ky, l.fx, foot, l.c);
      const int fx = static_cast<int>(std::lround(l.fx));
      bone_box(fx - 1, static_cast<int>(foot), fx + (back ? 1 : 2), static_cast<int>(foot), l.c);
    }
  }
  // back arm, body, front arm
  const double sh = neck + 1;
  double ax = cx + 3, ay = hip - 1;
  if (p == "attack" || p == "reach" || p == "grab" || p == "point" || p == "throw" || p == "swing") {
    ax = cx + 5 + t * 8, ay = sh + 2 - t * 3;
  } else if (p == "jump" || p == "fall" || p == "cast" || p == "shocked" || p == "charisma" || p == "support") {
    ax = cx + 6 + f % 2, ay = sh - (p == "cast" ? 11 : 8) - t * 2;
  } else if (p == "itemuse" || p == "hold") {
    ax = cx + 8, ay = sh + 2 - t * 4;
  } else if (frames > 1) {
    ay += std::sin(f * 2 * M_PI / frames) * 1.5;
  }
  limb_bone(cx - 3, sh, cx - 5, hip - 2, bone_shadow);
  bon_torso(cx, neck, hip, front);
  const double ex = (cx + 3 + ax) / 2 + (ay < sh ? 2 : 0), ey = (sh + ay) / 2 + 1;
  limb_bone(cx + 3, sh, ex, ey);
  limb_bone(ex, ey, ax, ay);
  if (p == "itemuse" || p == "hold") disc(ax + 1, ay - 1, 2, Rgb{240, 80, 80});
  if (p == "cast") disc(ax, ay - 2, 1.5 + f % 3, soul);
  // skull
  const bool blink = (p == "idle" || p == "serious" || p == "notsure" || p == "sad") && f % 2 == 1;
  const int eyes = blink ? 1 : p == "hurt" || p == "dead" ? 3 : p == "shocked" ? 2 : p == "lookup" ? 4
                   : p == "lookdown" ? 5 : p == "mad" || p == "sad" ? 6 : 0;
  const int mouth = p == "hurt" || p == "sad" ? 3 : p == "shocked" ? 2 : p == "grin" || p == "charisma" ? 4 : 0;
  bon_skull(cx, top, eyes, mouth, front, back);
  if (p == "spared") {
    for (int i = 0; i < 4; ++i) {
      const double a = i * M_PI / 2 + f * 0.8;
      const double px = cx + std::cos(a) * w * 0.42, py = h * 0.55 + std::sin(a) * h * 0.3;
      line(px - 1.5, py, px + 1.5, py, soul);
      line(px, py - 1.5, px, py + 1.5, soul);
    }
  }
}

// Lying on his back along the bottom of the frame, skull to the right.
void bon_lying(double x0, double w, double h, const std::string& p, int f) {
  const int H = static_cast<int>(h), x = static_cast<int>(x0), W = static_cast<int>(w);
  const int y = H - 5;  // the line of his spine
  limb_bone(x + 2, y + 1, x + 8, y + 2, bone_shadow);
  limb_bone(x + 2, y - 1, x + 8, y, bone);
  bone_box(x + 8, y - 2, x + 9, y + 2);
  rect(x + 10, y - 4, x + 17, y + 3, bone_line);
  rect(x + 11, y - 3, x + 16, y + 2, socket);
  bon_soul_core(x + 14, y - 1);
  for (int i = x + 11; i <= x + 16; i += 2) rect(i, y - 3, i, y + 2, bone);
  rect(x + 11, y, x + 16, y, bone_shadow);
  limb_bone(x + 12, y - 4, x + 8, y - 6, bone);
  const bool closed = f % 2 == 1 || p == "down" || p == "dead" || p == "faint";
  // the skull, drawn smaller: cranium and a jaw line facing up-right
  const int sx = x + W - 8, sy = H - 9;
  rect(sx - 1, sy - 1, sx + 6, sy + 8, bone_line);
  rect(sx, sy, sx + 5, sy + 7, bone);
  rect(sx + 1, sy, sx + 4, sy, bone_light);
  rect(sx, sy + 6, sx + 5, sy + 7, bone_shadow);
  for (int ex : {sx + 1, sx + 3}) {
    if (closed) rect(ex, sy + 3, ex + 1, sy + 3, socket);
    else rect(ex, sy + 2, ex + 1, sy + 3, socket), rect(ex + 1, sy + 2, ex + 1, sy + 2, soul);
  }
  rect(sx - 1, sy + 5, sx - 1, sy + 7, socket);
  rect(sx - 1, sy + 6, sx - 1, sy + 6, bone);
}

// His arm stretched out to the right: a thin bone with a knob of a hand.
void bon_arm(double x0, double w, double h) {
  const int x = static_cast<int>(x0), W = static_cast<int>(w), y = static_cast<int>(h) / 2;
  rect(x, y - 2, x + W - 4, y + 1, bone_line);
  rect(x, y - 1, x + W - 5, y, bone);
  rect(x, y, x + W - 5, y, bone_shadow);
  rect(x + W - 6, y - 3, x + W - 1, y + 2, bone_line);
  rect(x + W - 5, y - 2, x + W - 2, y + 1, bone);
  rect(x + W - 5, y - 2, x + W - 3, y - 2, bone_light);
  rect(x + W - 3, y - 1, x + W - 2, y - 1, bone_line);
}

// Skull and collarbones for the battle icon (faceaction frames) and the party bust.
void bon_bust(double cx, double top, double h, int eyes, int mouth) {
  const int x = static_cast<int>(cx), b = static_cast<int>(h) - 1;
  rect(x - 9, b - 3, x + 9, b, bone_line);
  rect(x - 4, b - 4, x + 4, b, socket);
  rect(x - 8, b - 2, x + 8, b - 2, bone);
  rect(x - 8, b - 1, x + 8, b - 1, bone_shadow);
  rect(x - 3, b, x + 3, b, bone);
  rect(x, b - 4, x, b, bone_shadow);
  rect(x - 3, b, x - 2, b, soul);
  rect(x + 2, b, x + 3, b, soul.scaled(0.75));
  if (top + 12 < b - 4) rect(x - 2, top + 12, x + 1, b - 4, bone_line), rect(x - 1, top + 12, x, b - 4, bone);
  bon_skull(x, static_cast<int>(top), eyes, mouth, true);
}

// ---- The opening: he wakes in the woods. 48 x 48 frames, feet on the
// bottom row, his middle at the frame's middle as the leader's is. Lying
// (0-9, the soul's light pulsing, the eyes opening, a shiver), sitting up
// (10-20: dazed, looking about, at his hand, touching the light in his
// chest), getting up (21-26) and standing as the leader stands (27-30).

// Sitting on the ground, legs stretched forward to the right. `lift` raises
// the back from lying (0) to upright (4); `arm` 0 at his side, 1 raised to
// look at the hand, 2 higher, 3 on the chest.
void bon_sitting_up(double x0, double w, double h, int lift, int eyes, bool front, int arm, int knee = 0) {
  const int cx = static_cast<int>(x0 + w / 2) - 4, H = static_cast<int>(h);
  const int top = H - 30 + (4 - lift) * 3;  // skull top
  const int neck = top + 14, hip = std::min(H - 5, top + 25);
  // legs along the ground (knee 1-2 draws them bent up, as he gets ready to stand)
  const int kx = cx + 8 - knee * 2, ky = H - 3 - knee * 4;
  limb_bone(cx - 1, hip + 1, kx - 1, ky, bone_shadow);
  limb_bone(kx - 1, ky, cx + 15 - knee * 3, H - 2, bone_shadow);
  limb_bone(cx + 2, hip + 1, kx + 2, ky + 1);
  limb_bone(kx + 2, ky + 1, cx + 18 - knee * 3, H - 2);
  bone_box(cx + 18 - knee * 3, H - 3, cx + 20 - knee * 3, H - 2);
  // the back arm leans on the ground behind him while he is not yet upright
  if (lift < 4) limb_bone(cx - 3, neck + 1, cx - 8, H - 2, bone_shadow);
  else limb_bone(cx - 3, neck + 1, cx - 5, hip - 2, bone_shadow);
  bon_torso(cx, neck, hip, front);
  double ax = cx + 5, ay = hip - 1;
  if (arm == 1) ax = cx + 9, ay = neck - 1;
  if (arm == 2) ax = cx + 8, ay = neck - 6;
  if (arm == 3) ax = cx + 1, ay = neck + 5;
  const double ex = arm == 3 ? cx + 6 : (cx + 3 + ax) / 2 + (ay < neck ? 3 : 0), ey = arm == 3 ? neck + 6 : (neck + 1 + ay) / 2 + 1;
  limb_bone(cx + 3, neck + 1, ex, ey);
  limb_bone(ex, ey, ax, ay);
  bone_box(static_cast<int>(ax), static_cast<int>(ay) - 1, static_cast<int>(ax) + 1, static_cast<int>(ay));
  bon_skull(cx, top, eyes, 0, front);
}

// The soul's light in the chest seen as a soft glow of `r` pixels.
void soul_glow(double x, double y, double r) {
  for (int i = 3; i >= 1; --i) {
    draw_set_alpha(0.12 * i);
    disc(x, y, r * i / 3.0, soul);
  }
  draw_set_alpha(1);
}

void bon_wakeup(double x0, double w, double h, int f) {
  const int H = static_cast<int>(h);
  if (f <= 9) {
    // Lying on his back, skull to the right; the light in his chest breathes.
    static constexpr double pulse[] = {1.5, 2.5, 3.5, 2.5, 2, 2, 2.5, 3, 3.5, 3.5};
    const int shift = f == 8 ? 1 : 0;
    soul_glow(x0 + 25 + shift, H - 6, pulse[f]);
    bon_lying(x0 + 11 + shift, 26, h, f >= 6 ? "lie" : "down", 0);
    if (f == 5) limb_bone(x0 + 22, H - 10, x0 + 25, H - 15);  // a hand stirs
    if (f == 8 || f == 9) {
      // a shiver: small cold lines on either side
      const Rgb cold{170, 210, 255};
      const int side = f == 8 ? 0 : 1;
      line(x0 + 4 + side, H - 14, x0 + 6 + side, H - 17, cold);
      line(x0 + 42 - side, H - 16, x0 + 44 - side, H - 19, cold);
      line(x0 + 40 - side, H - 22, x0 + 42 - side, H - 25, cold);
    }
    return;
  }
  if (f <= 20) {
    struct Sit {
      int lift, eyes;
      bool front;
      int arm;
      double glow;
    };
    static constexpr Sit sit[] = {
        {2, 6, true, 0, 2},   // 10 dazed, half up
        {3, 0, true, 0, 2},   // 11
        {4, 0, false, 0, 2},  // 12 looks ahead
        {4, 4, false, 0, 2},  // 13 up, at the trees
        {4, 0, true, 0, 2},   // 14 about him
        {4, 5, true, 1, 2},   // 15 down at his hand
        {4, 2, true, 1, 2.5}, // 16 a hand of bone
        {4, 2, true, 2, 2.5}, // 17 held up to the light
        {4, 5, true, 3, 3.5}, // 18 the light in his chest
        {4, 5, true, 3, 4.5}, // 19 it glows under his hand
        {4, 0, true, 0, 3},   // 20 he looks up
    };
    const Sit& s = sit[f - 10];
    bon_sitting_up(x0, w, h, s.lift, s.eyes, s.front, s.arm);
    const int cx = static_cast<int>(x0 + w / 2) - 4, top = H - 30 + (4 - s.lift) * 3;
    soul_glow(cx + (s.front ? 0 : 1), top + 19, s.glow);
    return;
  }
  if (f <= 23) {
    bon_sitting_up(x0, w, h, 4, f == 23 ? 0 : 1 - (f % 2), false, 0, f - 20 >= 2 ? 2 : 1);
    return;
  }
  // Up on his feet: a crouch, then his standing pose.
  if (f <= 25) return bon_standing(x0, w, h, "land", f - 24, 3);
  bon_standing(x0, w, h, "idle", 0, 1);
}

void figure(double x0, double w, double h, const json& recipe, int f, int frames) {
  FigureStyle s{rgb_of(recipe, "colour", {}), rgb_of(recipe, "colour2", {}), text_of(recipe, "who"),
                text_of(recipe, "pose")};
  if (s.who == "kvist") return bush(x0, w, h, s, f);
  if (s.who == "critter") return critter(x0, w, h, s, f);
  if (s.who == "wevr") return spider(x0, w, h, s, f);
  if (s.who == "andriano" && s.pose == "swing") return andriano_swing(x0, w, h, recipe, f, frames);
  if (is_bon(s.who)) {
    if (s.pose == "wakeup") return bon_wakeup(x0, w, h, f);
    if (s.pose == "down" || s.pose == "dead" || s.pose == "lie" || s.pose == "faint") return bon_lying(x0, w, h, s.pose, f);
    return bon_standing(x0, w, h, s.pose, f, frames);
  }
  if (s.pose == "down" || s.pose == "dead" || s.pose == "lie" || s.pose == "faint") return lying(x0, w, h, s, f);
  if (s.who == "hug") {
    FigureStyle a = s, b = s;
    b.body = s.accent;
    b.accent = Rgb{255, 230, 200};
    a.pose = b.pose = "front";
    // "unhug": the two start close and step apart frame by frame.
    const double lean = (s.pose == "unhug" ? std::max(0, 8 - f) : std::min(f, 8)) * 0.6;
    person(x0 + lean, w / 2, h, a, f, frames);
    person(x0 + w / 2 - lean, w / 2, h, b, f, frames);
    return;
  }
  if (s.pose == "fly") {
    person(x0, w, h * 0.8, s, f, frames);
    line(x0 + 2, h * 0.45, x0 + w - 2, h * 0.45 - (f % 2) * 3, white, 2);
    return;
  }
  person(x0, w, h, s, f, frames);
}

void portrait(double x0, double w, double h, const json& recipe, int f) {
  const Rgb body = rgb_of(recipe, "colour", {}), accent = rgb_of(recipe, "colour2", {});
  rect(x0, 0, x0 + w - 1, h - 1, body.scaled(0.35));
  rect(x0 + w * 0.15, h * 0.75, x0 + w * 0.85, h - 1, body);
  const double r = w * 0.32;
  disc(x0 + w / 2, h * 0.45, r, skin);
  rect(x0 + w / 2 - r, h * 0.45 - r, x0 + w / 2 + r, h * 0.45 - r * 0.55, accent);
  Face face{x0 + w / 2, h * 0.45, r};
  face.front = true;
  face.eyes = f % 4 == 0 ? 0 : f % 4 == 1 ? 6 : f % 4 == 2 ? 2 : 4;
  face.mouth = (f / 4) % 6;
  draw_face(face);  // the expressions differ by eyes and mouth, with no number to show
}

// A head and shoulders in the member's colours, inside the rows below the recipe's "top",
// so that the icon sits inside the window that the HP box draws around it.
void battleicon(double x0, double w, double h, const json& recipe, int f) {
  const Rgb body = rgb_of(recipe, "colour", {}), accent = rgb_of(recipe, "colour2", {});
  const double top = std::clamp(recipe.value("top", 0.0), 0.0, h - 1), ih = h - top;
  const double r = std::min(w, ih) * 0.3, cx = x0 + w / 2, cy = top + ih * 0.45;
  const char* marks[] = {"", "/", "*", "+", "♥", ""};
  if (is_bon(text_of(recipe, "who"))) {
    bon_bust(cx, top + 5, h, f == 5 ? 3 : 0, f == 1 || f == 4 ? 4 : 0);
    if (f > 0 && f < 5) label(x0 + w - 4, top + 4, marks[f], Rgb{255, 240, 120}, 8);
    return;
  }
  rect(cx - w * 0.36, top + ih * 0.78, cx + w * 0.36, h - 1, body);
  disc(cx, cy, r, skin);
  rect(cx - r, cy - r, cx + r, cy - r * 0.5, accent);
  Face face{cx, cy, r};
  face.front = true;
  face.eyes = f == 5 ? 3 : 0;
  face.mouth = f == 4 ? 0 : f == 1 ? 4 : 1;
  draw_face(face);
  if (f > 0 && f < 5) label(x0 + w - 4, top + 4, marks[f], Rgb{255, 240, 120}, 8);
}

// One bust a frame, frame k in the colours of entry k of "colours" and
// "colours2": a head and shoulders on a dark plate in the member's colour,
// turned a little to the right, for the pause menu's party list.
void busts(double x0, double w, double h, const json& recipe, int f) {
  const auto& cs = recipe.contains("colours") ? recipe["colours"] : json::array();
  const auto& as = recipe.contains("colours2") ? recipe["colours2"] : json::array();
  Rgb body{150, 150, 150}, accent{90, 90, 90};
  if (f < static_cast<int>(cs.size()) && cs[static_cast<size_t>(f)].size() == 3)
    body = {cs[f][0].get<int>(), cs[f][1].get<int>(), cs[f][2].get<int>()};
  if (f < static_cast<int>(as.size()) && as[static_cast<size_t>(f)].size() == 3)
    accent = {as[f][0].get<int>(), as[f][1].get<int>(), as[f][2].get<int>()};
  rect(x0, 0, x0 + w - 1, h - 1, body.scaled(0.3));
  frame_rect(x0, 0, x0 + w - 1, h - 1, body.scaled(0.55));
  const double cx = x0 + w / 2, r = std::min(h * 0.36, w * 0.2), cy = h * 0.46;
  const auto& whos = recipe.contains("whos") ? recipe["whos"] : json::array();
  if (f < static_cast<int>(whos.size()) && whos[static_cast<size_t>(f)].is_string() &&
      is_bon(whos[static_cast<size_t>(f)].get<std::string>())) {
    bon_bust(cx, 2, h - 1, 0, 0);
    return;
  }
  // shoulders in three tones, under the head
  rect(cx - r * 2.1, h - 5, cx + r * 2.1, h - 2, body.scaled(0.75));
  rect(cx - r * 1.8, h - 6, cx + r * 1.8, h - 4, body);
  rect(cx - r * 0.9, h - 6, cx + r * 0.9, h - 5, body.scaled(1.2));
  disc(cx, cy, r, skin.scaled(0.85));
  disc(cx - 0.5, cy - 0.5, r - 0.5, skin);
  // hair or hood over the brow, in the accent colour
  rect(cx - r, cy - r, cx + r, cy - r * 0.45, accent);
  rect(cx - r, cy - r * 0.45, cx - r * 0.6, cy + r * 0.2, accent);
  Face face{cx, cy + 0.5, r};
  face.front = true;
  draw_face(face);
}

// A volume icon 8 pixels wide: frame 0 a quaver (music), frame 1 a speaker (sound).
void volume_icon(double x0, double w, double h, const json& recipe, int f) {
  const Rgb c = rgb_of(recipe, "colour", {230, 230, 240});
  if (f == 0) {
    rect(x0 + 3, 1, x0 + w - 2, 2, c);  // the beam
    rect(x0 + 3, 1, x0 + 3, h - 3, c);
    rect(x0 + w - 2, 1, x0 + w - 2, h - 4, c);
    rect(x0 + 1, h - 3, x0 + 3, h - 1, c);  // the heads
    rect(x0 + w - 4, h - 4, x0 + w - 2, h - 2, c);
  } else {
    rect(x0, h / 2 - 2, x0 + 2, h / 2 + 1, c);
    draw_set_colour(c.bgr());
    draw_triangle(x0 + 2, h / 2 - 0.5, x0 + 5, 0, x0 + 5, h - 1, false);
    rect(x0 + 7, h / 2 - 2, x0 + 7, h / 2 + 1, c.scaled(0.7));
  }
}

// Small pictures for menus, one shape a frame from "shapes" ("" leaves the
// frame's label), drawn in the top 13 rows of the cell on a clear ground with
// a dark outline, so a column of them 14 pixels apart does not touch.
void picto(double x0, double w, double h, const json& recipe, int f) {
  std::string shape;
  if (recipe.contains("shapes") && f < static_cast<int>(recipe["shapes"].size()) && recipe["shapes"][f].is_string())
    shape = recipe["shapes"][f].get<std::string>();
  const Rgb outline{24, 20, 32};
  const double cx = x0 + w / 2;
  auto tri = [](double ax, double ay, double bx, double by, double qx, double qy, Rgb c) {
    draw_set_colour(c.bgr());
    draw_triangle(ax, ay, bx, by, qx, qy, false);
  };
  if (shape == "sword") {
    line(x0 + 3, 11, x0 + 12, 2, outline, 3);
    line(x0 + 3, 11, x0 + 12, 2, Rgb{215, 220, 235}, 1);
    line(x0 + 4, 11, x0 + 12, 3, Rgb{150, 160, 185}, 1);
    line(x0 + 2, 8, x0 + 6, 12, Rgb{200, 150, 60}, 2);  // the guard
    rect(x0 + 1, 12, x0 + 2, 13, Rgb{120, 70, 40});
  } else if (shape == "shield") {
    rect(x0 + 2, 1, x0 + 13, 7, outline);
    tri(x0 + 2, 7, x0 + 13, 7, cx, 14, outline);
    rect(x0 + 3, 2, x0 + 12, 7, Rgb{70, 110, 205});
    tri(x0 + 3, 7, x0 + 12, 7, cx, 13, Rgb{70, 110, 205});
    rect(x0 + 7, 2, x0 + 8, 11, Rgb{230, 220, 150});
    rect(x0 + 3, 4, x0 + 12, 5, Rgb{230, 220, 150});
  } else if (shape == "tunic") {
    rect(x0 + 3, 3, x0 + 12, 13, outline);
    rect(x0 + 1, 2, x0 + 14, 7, outline);
    rect(x0 + 4, 4, x0 + 11, 12, Rgb{190, 120, 70});
    rect(x0 + 2, 3, x0 + 13, 6, Rgb{190, 120, 70});
    rect(x0 + 6, 3, x0 + 9, 4, outline);  // the neck
    rect(x0 + 4, 9, x0 + 11, 9, Rgb{120, 70, 40});
  } else if (shape == "spark" || shape == "star") {
    const Rgb c = shape == "spark" ? Rgb{170, 140, 240} : Rgb{250, 210, 80};
    const double cy = 7, r = shape == "spark" ? 6.5 : 5.5;
    for (int k = 0; k < 5; ++k) {
      const double a = -M_PI / 2 + k * 2 * M_PI / 5;
      tri(cx + std::cos(a) * (r + 1), cy + std::sin(a) * (r + 1), cx + std::cos(a + 2.2) * 2.5,
          cy + std::sin(a + 2.2) * 2.5, cx + std::cos(a - 2.2) * 2.5, cy + std::sin(a - 2.2) * 2.5, outline);
    }
    for (int k = 0; k < 5; ++k) {
      const double a = -M_PI / 2 + k * 2 * M_PI / 5;
      tri(cx + std::cos(a) * r, cy + std::sin(a) * r, cx + std::cos(a + 2.2) * 2, cy + std::sin(a + 2.2) * 2,
          cx + std::cos(a - 2.2) * 2, cy + std::sin(a - 2.2) * 2, c);
    }
    disc(cx, cy, 1.5, Rgb{255, 250, 220});
  } else if (shape == "plus" || shape == "minus") {
    const Rgb c = shape == "plus" ? Rgb{90, 210, 110} : Rgb{225, 80, 80};
    rect(x0 + 2, 5, x0 + 13, 9, outline);
    rect(x0 + 3, 6, x0 + 12, 8, c);
    if (shape == "plus") {
      rect(x0 + 6, 1, x0 + 9, 13, outline);
      rect(x0 + 7, 2, x0 + 8, 12, c);
      rect(x0 + 3, 6, x0 + 12, 8, c);
    }
  } else if (shape == "bag") {
    disc(cx, 8.5, 5.5, outline);
    disc(cx, 8.5, 4.5, Rgb{200, 150, 80});
    rect(cx - 2, 1, cx + 2, 4, outline);
    rect(cx - 1, 2, cx + 1, 3, Rgb{200, 150, 80});
    rect(cx - 3, 4, cx + 3, 4, Rgb{120, 70, 40});
    disc(cx - 1.5, 7.5, 1.2, Rgb{240, 200, 130});
  } else if (shape == "gear") {
    for (int k = 0; k < 8; ++k) {
      const double a = k * M_PI / 4;
      rect(cx + std::cos(a) * 5.5 - 1.5, 7 + std::sin(a) * 5.5 - 1.5, cx + std::cos(a) * 5.5 + 1.5,
           7 + std::sin(a) * 5.5 + 1.5, outline);
    }
    disc(cx, 7, 5, outline);
    for (int k = 0; k < 8; ++k) {
      const double a = k * M_PI / 4;
      rect(cx + std::cos(a) * 5.5 - 0.5, 7 + std::sin(a) * 5.5 - 0.5, cx + std::cos(a) * 5.5 + 0.5,
           7 + std::sin(a) * 5.5 + 0.5, Rgb{180, 185, 200});
    }
    disc(cx, 7, 4, Rgb{180, 185, 200});
    disc(cx, 7, 1.5, outline);
  } else {
    label(cx, 7, label_of(recipe, f), white, w - 2);
  }
  // a lit frame: a gleam at the top left
  if (recipe.value("lit", -1) == f) rect(x0 + 2, 1, x0 + 3, 2, Rgb{255, 255, 255});
}

// Digits and signs 3 pixels wide and 5 high, one row a string, for strips too small for a font.
void tiny_glyph(double x0, double w, double h, const std::string& glyphs, int f, Rgb c) {
  static const std::map<char, std::array<const char*, 5>> pixels = {
      {'0', {"###", "#.#", "#.#", "#.#", "###"}}, {'1', {".#.", "##.", ".#.", ".#.", "###"}},
      {'2', {"##.", "..#", ".#.", "#..", "###"}}, {'3', {"##.", "..#", ".#.", "..#", "##."}},
      {'4', {"#.#", "#.#", "###", "..#", "..#"}}, {'5', {"###", "#..", "##.", "..#", "##."}},
      {'6', {".##", "#..", "###", "#.#", "###"}}, {'7', {"###", "..#", ".#.", ".#.", ".#."}},
      {'8', {"###", "#.#", ".#.", "#.#", "###"}}, {'9', {"###", "#.#", "###", "..#", "##."}},
      {'+', {"...", ".#.", "###", ".#.", "..."}}, {'-', {"...", "...", "###", "...", "..."}},
      {'/', {"..#", "..#", ".#.", "#..", "#.."}}, {'%', {"#.#", "..#", ".#.", "#..", "#.#"}}};
  if (f < 0 || f >= static_cast<int>(glyphs.size())) return;
  auto it = pixels.find(glyphs[static_cast<size_t>(f)]);
  if (it == pixels.end()) return;
  // centred in the cell, on whole pixels
  const double left = x0 + std::floor((w - 3) / 2), top = std::floor((h - 5) / 2);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 3; ++x)
      if (it->second[static_cast<size_t>(y)][x] == '#') rect(left + x, top + y, left + x, top + y, c);
}

// The field's scenery and terrain pieces: water, splashes, motes, the spiked
// ball, lamps, fog, foliage, light and the bus. False for other kinds.
bool scenery_art(const std::string& kind, double x0, double w, double h, const json& recipe, int f, int frames) {
  const Rgb c = rgb_of(recipe, "colour", {150, 150, 150}), c2 = rgb_of(recipe, "colour2", c.scaled(0.5));
  const double cx = x0 + w / 2, cy = h / 2;
  if (kind == "surface") {
    // a band of ripples whose crests move along one pixel a frame
    rect(x0, 0, x0 + w - 1, 0, c.scaled(1.3));
    for (double x = 0; x < w; ++x) {
      const double crest = 1.5 + 1.2 * std::sin((x + f * 5) * 2 * M_PI / w);
      rect(x0 + x, std::round(crest), x0 + x, std::round(crest), white, 0.8);
      rect(x0 + x, std::round(crest) + 1, x0 + x, h - 1, c, 0.6);
    }
    return true;
  }
  if (kind == "splash") {
    if (f == 0) {
      // a column of water thrown up from the surface, foam at its top
      draw_set_colour(c.bgr());
      draw_triangle(x0 + 1, h - 1, cx, 2, x0 + w - 2, h - 1, false);
      rect(cx - 1, 4, cx + 1, h - 1, c.scaled(1.3));
      disc(cx, 3, 2, white);
      disc(cx - 4, h * 0.45, 1, white);
      disc(cx + 4, h * 0.6, 1, white);
    } else {
      disc(cx, h - 3, 2, c);
      rect(cx - 1, h - 4, cx - 1, h - 4, white);
    }
    return true;
  }
  if (kind == "smallsplash") {
    for (int i = -2; i <= 2; ++i) {
      const double x = cx + i * w / 6, top = 1 + std::abs(i) * 2;
      line(x, h - 1, x + i, top, c, 1);
      rect(x + i, top - 1, x + i, top - 1, white);
    }
    return true;
  }
  if (kind == "pentagon") {
    draw_set_colour(c.bgr());
    const double r = std::min(w, h) / 2 - 1;
    for (int i = 0; i < 5; ++i) {
      const double a = -M_PI / 2 + i * 2 * M_PI / 5, b = a + 2 * M_PI / 5;
      draw_triangle(cx, cy, cx + std::cos(a) * r, cy + std::sin(a) * r, cx + std::cos(b) * r, cy + std::sin(b) * r,
                    false);
    }
    disc(cx, cy, r * 0.35, white);
    return true;
  }
  if (kind == "spikeball") {
    const double r = std::min(w, h) / 2 - 3;
    draw_set_colour(c2.bgr());
    for (int i = 0; i < 8; ++i) {
      const double a = i * M_PI / 4;
      draw_triangle(cx + std::cos(a) * (r + 3), cy + std::sin(a) * (r + 3), cx + std::cos(a + 0.5) * r * 0.8,
                    cy + std::sin(a + 0.5) * r * 0.8, cx + std::cos(a - 0.5) * r * 0.8, cy + std::sin(a - 0.5) * r * 0.8,
                    false);
    }
    disc(cx, cy, r, c.scaled(0.6));
    disc(cx, cy, r - 1, c);
    disc(cx - r * 0.35, cy - r * 0.35, std::max(1.0, r * 0.25), c.scaled(1.5));
    return true;
  }
  if (kind == "spikes") {
    // a row of sharp stone thorns on a rooted base, lit from the left, row by
    // row so the points stay crisp
    const int n = std::max(1, static_cast<int>(std::round(w / 7)));
    const double step = w / n, base = h - 3;
    for (int i = 0; i < n; ++i) {
      const double l = x0 + std::round(i * step), r = x0 + std::round((i + 1) * step) - 1, m = std::floor((l + r) / 2);
      const double top = (i % 2) ? 2 : 0;
      for (double yy = top; yy <= base; ++yy) {
        const double half = std::floor((yy - top) / (base - top) * (r - l) / 2);
        rect(m - half, yy, m + half, yy, c.scaled(0.45));
        if (half >= 1) rect(m - half + 1, yy, m + half - 1, yy, c);
        if (half >= 1) rect(m - half + 1, yy, m - half + 1, yy, c.scaled(1.4));
      }
      rect(m, top, m, top, c2);
    }
    rect(x0, h - 3, x0 + w - 1, h - 1, c.scaled(0.4));
    rect(x0, h - 3, x0 + w - 1, h - 3, c.scaled(0.65));
    return true;
  }
  if (kind == "fanghead") {
    // a dark round head with two glowing eyes and a pair of pale fangs; frame 1 the eyes lit
    disc(cx, cy, std::min(w, h) / 2 - 1, c.scaled(0.5));
    disc(cx, cy, std::min(w, h) / 2 - 2, c);
    disc(cx - 2, cy - 3, 2, c.scaled(1.3));
    rect(cx - 7, cy - 8, cx - 5, cy - 5, c.scaled(0.5));
    rect(cx + 5, cy - 8, cx + 7, cy - 5, c.scaled(0.5));
    const Rgb glow = f == 1 ? c2 : c2.scaled(0.6);
    disc(cx - 3.5, cy - 1, 1.5, glow);
    disc(cx + 3.5, cy - 1, 1.5, glow);
    rect(cx - 3.5, cy - 1, cx - 3.5, cy - 1, white);
    rect(cx + 3.5, cy - 1, cx + 3.5, cy - 1, white);
    rect(cx - 3, cy + 3, cx + 3, cy + 3, c.scaled(0.4));
    draw_set_colour(Rgb{235, 230, 215}.bgr());
    draw_triangle(cx - 3, cy + 3, cx - 1, cy + 3, cx - 2, cy + 6, false);
    draw_triangle(cx + 1, cy + 3, cx + 3, cy + 3, cx + 2, cy + 6, false);
    return true;
  }
  if (kind == "batwing") {
    // one wing from its root at the right edge, reaching left: three fingers
    // with membrane between them, glowing veins; later frames spread wider
    const double k = frames > 1 ? static_cast<double>(f) / (frames - 1) : 1;
    const double rx = x0 + w - 1, ry = cy;
    const double tips[3][2] = {{x0 + 1, cy - 6 * k - 1}, {x0 + w * 0.25, cy + 2 + 3 * k}, {x0 + w * 0.6, cy + 5 + 2 * k}};
    draw_set_colour(c.scaled(0.55).bgr());
    draw_triangle(rx, ry - 2, tips[0][0], tips[0][1], tips[1][0], tips[1][1], false);
    draw_triangle(rx, ry - 2, tips[1][0], tips[1][1], tips[2][0], tips[2][1], false);
    draw_set_colour(c.bgr());
    draw_triangle(rx, ry - 1, tips[0][0] + 2, tips[0][1] + 1, tips[1][0], tips[1][1] - 1, false);
    draw_triangle(rx, ry - 1, tips[1][0] + 1, tips[1][1] - 1, tips[2][0], tips[2][1] - 1, false);
    for (const auto& t : tips) line(rx, ry - 2, t[0], t[1], c.scaled(0.4));
    line(rx - 2, ry - 2, (rx + tips[0][0]) / 2, (ry + tips[0][1]) / 2, c2);
    return true;
  }
  if (kind == "claw") {
    // a long-fingered hand gripping the ground's edge, palm down; frame 0 the
    // left hand (thumb to the right), frame 1 the right one
    const double m = f == 0 ? 1 : -1;
    const Rgb outline = c.scaled(0.4), shade = c.scaled(0.75), light = c.scaled(1.25);
    auto finger = [&](double bx, double tx, double ty) {
      line(cx + m * bx, cy + 3, cx + m * tx, ty, outline, 3);
      line(cx + m * bx, cy + 3, cx + m * tx, ty, c, 1);
      rect(cx + m * tx, ty + 1, cx + m * tx, ty + 2, white);  // a pale nail
    };
    disc(cx, cy + 5, 6, outline);
    disc(cx, cy + 5, 5, shade);
    disc(cx - m, cy + 4, 3.5, c);
    finger(-4, -9, cy + 9);
    finger(-2, -5, h - 3);
    finger(1, 1, h - 2);
    finger(4, 7, h - 3);
    line(cx + m * 5, cy + 2, cx + m * 10, cy - 1, outline, 3);  // the thumb
    line(cx + m * 5, cy + 2, cx + m * 10, cy - 1, c, 1);
    rect(cx - m * 2, cy + 2, cx - m * 1, cy + 2, light);
    return true;
  }
  if (kind == "iris") {
    // a ring of iris that drifts about the eye and back; frame 1 centred
    const double k = frames > 1 ? static_cast<double>(f) / (frames - 1) : 0;
    const double a = k * 4 * M_PI, reach = f == 1 ? 0 : 5 * std::sin(k * M_PI);
    const double ix = cx + std::cos(a) * reach, iy = cy + std::sin(a) * reach * 0.6;
    draw_set_colour(c.scaled(0.5).bgr());
    draw_circle(ix, iy, w * 0.22, true);
    draw_set_colour(c.bgr());
    draw_circle(ix, iy, w * 0.2, true);
    for (int i = 0; i < 6; ++i) {
      const double va = i * M_PI / 3 + k;
      rect(ix + std::cos(va) * w * 0.13, iy + std::sin(va) * w * 0.13, ix + std::cos(va) * w * 0.13,
           iy + std::sin(va) * w * 0.13, c2);
    }
    return true;
  }
  if (kind == "vine") {
    rect(cx - 1, 0, cx, h - 1, c);
    rect(cx, 0, cx, h - 1, c.scaled(0.6));
    disc(cx + 1, h * 0.3, 1, c2);
    disc(cx - 1, h * 0.75, 1, c2);
    return true;
  }
  if (kind == "grabring") {
    // a hook in a stone bracket that glints as it turns
    rect(cx - 3, 0, cx + 2, 3, c2);
    draw_set_colour(c.scaled(0.6).bgr());
    draw_circle(cx, cy + 2, w / 2 - 3, true);
    draw_set_colour(c.bgr());
    draw_circle(cx, cy + 2, w / 2 - 4, true);
    const double a = f * M_PI / 2;
    disc(cx + std::cos(a) * (w / 2 - 4), cy + 2 + std::sin(a) * (w / 2 - 4), 1, white);
    return true;
  }
  if (kind == "fog") {
    // soft banks of mist, periodic in both directions so copies tile
    for (int i = 0; i < 26; ++i) {
      const double fx = std::fmod(i * 97.0, w), fy = std::fmod(i * 61.0 + 20, h), r = 18 + (i * 7) % 22;
      for (double dx : {-w, 0.0, w})
        for (double dy : {-h, 0.0, h}) {
          draw_set_alpha(0.05);
          for (int k = 3; k >= 1; --k) disc(x0 + fx + dx, fy + dy, r * k / 3.0, c);
        }
    }
    draw_set_alpha(1);
    return true;
  }
  if (kind == "waterfall") {
    rect(x0, 0, x0 + w - 1, h - 1, c, 0.7);
    for (int i = 0; i < 6; ++i) {
      const double x = x0 + 3 + i * (w - 6) / 5;
      line(x, (i * 7) % static_cast<int>(h), x, std::min(h - 1, (i * 7) % static_cast<int>(h) + h * 0.5), white, 1);
    }
    return true;
  }
  if (kind == "lamp") {
    // a post with an arm; frame 0 lit, frame 1 out by day
    rect(x0 + 8, 10, x0 + 10, h - 1, c);
    rect(x0 + 5, h - 4, x0 + 13, h - 1, c.scaled(0.8));
    rect(x0 + 8, 8, x0 + 30, 10, c);
    rect(x0 + 25, 11, x0 + 35, 13, c.scaled(1.2));
    const Rgb bulb = f == 0 ? Rgb{255, 225, 140} : Rgb{120, 120, 130};
    rect(x0 + 27, 14, x0 + 33, 18, bulb);
    if (f == 0) rect(x0 + 28, 15, x0 + 32, 16, white);
    return true;
  }
  if (kind == "curtains") {
    rect(x0, 0, x0 + w - 1, 2, c2);
    for (double x = 0; x < w / 2 - 2; x += 3) {
      rect(x0 + x, 3, x0 + x + 1, h - 1 - x / 3, c);
      rect(x0 + w - 2 - x, 3, x0 + w - 1 - x, h - 1 - x / 3, c);
      rect(x0 + x + 2, 3, x0 + x + 2, h - 1 - x / 3, c.scaled(0.7));
      rect(x0 + w - 3 - x, 3, x0 + w - 3 - x, h - 1 - x / 3, c.scaled(0.7));
    }
    return true;
  }
  if (kind == "blanket") {
    const double top = f == 1 ? 2 : h * 0.4;
    rect(x0 + 1, top, x0 + w - 2, h - 1, c);
    rect(x0 + 1, top, x0 + w - 2, top + 2, c.scaled(1.3));
    for (double x = 6; x < w - 4; x += 8) rect(x0 + x, top + 4, x0 + x + 1, h - 2, c.scaled(0.75));
    if (f == 1) disc(x0 + w * 0.3, top + 5, 4, c.scaled(1.15));
    return true;
  }
  if (kind == "table") {
    rect(x0, 4, x0 + w - 1, 7, c);
    rect(x0, 4, x0 + w - 1, 4, c.scaled(1.3));
    rect(x0 + 3, 8, x0 + 5, h - 1, c.scaled(0.7));
    rect(x0 + w - 6, 8, x0 + w - 4, h - 1, c.scaled(0.7));
    if (f == 1) {
      // the back room's card table: a green cloth and a deck
      rect(x0 + 2, 2, x0 + w - 3, 4, Rgb{40, 110, 60});
      rect(cx - 3, 0, cx + 2, 2, white);
    }
    return true;
  }
  if (kind == "foreground") {
    // dark bushes and trunks in front of the path; each frame a different clump
    const Rgb leaf = c, deep = c.scaled(0.6);
    const int n = 3 + f;
    for (int i = 0; i < n; ++i) {
      const double bx = x0 + w * (0.15 + 0.7 * std::fmod(i * 0.37 + f * 0.21, 1.0));
      const double r = h * (0.09 + 0.04 * ((i + f) % 3));
      const double top = h * 0.55 - r;
      rect(bx - r, top + r, bx + r, h - 1, deep);
      disc(bx, top + r, r, deep);
      disc(bx - r * 0.3, top + r * 0.8, r * 0.6, leaf);
      for (int k = 0; k < 4; ++k) rect(bx - r * 0.6 + k * r * 0.4, top + r * 0.4 + (k % 2) * 3, bx - r * 0.6 + k * r * 0.4, top + r * 0.4 + (k % 2) * 3, leaf.scaled(1.4));
    }
    if (f == 1 || f == 3) rect(x0 + w * 0.62, 0, x0 + w * 0.7, h - 1, c2);
    if (f == 2) rect(x0 + w * 0.25, 0, x0 + w * 0.31, h - 1, c2);
    return true;
  }
  if (kind == "forestfront") {
    // hanging vines from the top and ferns along the bottom, repeating every width
    for (int i = 0; i < 9; ++i) {
      const double vx = x0 + std::fmod(i * 41.0 + 7, w), len = 20 + (i * 13) % 40;
      line(vx, 0, vx + ((i % 2) ? 2 : -2), len, c, 1);
      disc(vx + ((i % 2) ? 2 : -2), len, 1.5, c2);
    }
    for (int i = 0; i < 14; ++i) {
      const double fx = x0 + std::fmod(i * 23.0 + 3, w), r = 6 + (i * 5) % 8;
      disc(fx, h + 2, r, c.scaled(0.7));
    }
    return true;
  }
  if (kind == "rays") {
    // slanted shafts of light, frame 1 a wider spread
    const int n = f == 1 ? 5 : 3;
    for (int i = 0; i < n; ++i) {
      const double top = x0 + w * (0.15 + 0.7 * i / std::max(1, n - 1)), spread = w * 0.08;
      draw_set_colour(c.bgr());
      draw_set_alpha(0.22);
      draw_triangle(top - spread * 0.3, 0, top + spread * 0.3, 0, top + w * 0.25 + spread, h - 1, false);
      draw_triangle(top - spread * 0.3, 0, top + w * 0.25 - spread, h - 1, top + w * 0.25 + spread, h - 1, false);
    }
    draw_set_alpha(1);
    return true;
  }
  if (kind == "owleyes") {
    // open, half shut, shut
    for (double ex : {x0 + w * 0.25, x0 + w * 0.75}) {
      if (f == 0) disc(ex, cy, h / 2 - 0.5, c), rect(ex, cy, ex, cy, black);
      else if (f == 1) rect(ex - 1.5, cy - 0.5, ex + 1.5, cy + 0.5, c);
      else rect(ex - 1.5, cy, ex + 1.5, cy, c.scaled(0.5));
    }
    return true;
  }
  if (kind == "halo") {
    // dark all round, clear in the middle, with a soft edge
    const double inner = std::min(w, h) * 0.16, outer = std::min(w, h) * 0.34;
    for (double y = 0; y < h; ++y) {
      double run_start = 0, run_alpha = -1;
      for (double x = 0; x <= w; ++x) {
        double a = -1;
        if (x < w) {
          const double d = std::hypot(x - w / 2, y - h / 2);
          a = d <= inner ? 0 : d >= outer ? 0.85 : std::round((d - inner) / (outer - inner) * 0.85 * 16) / 16;
        }
        if (a != run_alpha) {
          if (run_alpha > 0) rect(x0 + run_start, y, x0 + x - 1, y, c, run_alpha);
          run_start = x;
          run_alpha = a;
        }
      }
    }
    return true;
  }
  if (kind == "bus") {
    // the town's bus seen from the side, its door in the middle
    const Rgb body = c, trim = c2;
    rect(x0 + 2, 8, x0 + w - 3, h - 12, body);
    rect(x0 + 6, 4, x0 + w - 7, 8, body.scaled(0.85));
    rect(x0 + 2, h - 22, x0 + w - 3, h - 18, trim);
    for (double wx = 10; wx < w - 20; wx += 26)
      if (std::fabs(wx + 9 - w / 2) > 14) {
        rect(x0 + wx, 14, x0 + wx + 18, 34, Rgb{255, 215, 140});
        rect(x0 + wx, 14, x0 + wx + 18, 16, Rgb{200, 160, 110});
      }
    rect(cx - 9, 12, cx + 9, h - 12, body.scaled(0.6));
    rect(cx - 7, 14, cx + 7, h - 13, Rgb{230, 200, 140});
    line(cx, 14, cx, h - 13, body.scaled(0.6));
    rect(x0 + w - 12, 14, x0 + w - 4, 34, Rgb{190, 220, 240});
    for (double wx : {x0 + 32, x0 + w - 36}) {
      disc(wx, h - 10, 9, black);
      disc(wx, h - 10, 4, Rgb{140, 140, 150});
    }
    frame_rect(x0 + 2, 4, x0 + w - 3, h - 12, body.scaled(0.5));
    return true;
  }
  if (kind == "businterior") {
    // the wall of the bus seen from inside: windows onto the landscape, seats below
    const Rgb wall = c, seat = c2;
    rect(x0, 0, x0 + w - 1, 40, wall.scaled(0.8));
    rect(x0, 100, x0 + w - 1, h - 1, wall);
    for (double wx = 8; wx < w; wx += 80) {
      rect(x0 + wx - 8, 40, x0 + wx - 1, 100, wall);
      frame_rect(x0 + wx, 40, x0 + wx + 71, 99, wall.scaled(0.6));
    }
    rect(x0, 38, x0 + w - 1, 40, wall.scaled(0.6));
    rect(x0, 100, x0 + w - 1, 103, wall.scaled(0.6));
    for (double sx = 20; sx < w; sx += 48) {
      rect(x0 + sx, 118, x0 + sx + 34, 150, seat);
      rect(x0 + sx, 118, x0 + sx + 34, 121, seat.scaled(1.3));
      rect(x0 + sx + 2, 150, x0 + sx + 4, 176, seat.scaled(0.6));
    }
    for (double hx = 30; hx < w; hx += 60) rect(x0 + hx, 0, x0 + hx + 1, 24, Rgb{170, 170, 180}), disc(x0 + hx, 26, 3, Rgb{170, 170, 180});
    return true;
  }
  return false;
}

// Things of the field, one shape a frame (the recipe's "shapes"), feet on the bottom row.
void furniture(double x0, double w, double h, const json& recipe, int f, int frames) {
  const Rgb c = rgb_of(recipe, "colour", {150, 110, 70}), c2 = rgb_of(recipe, "colour2", c.scaled(0.6));
  std::string shape;
  if (recipe.contains("shapes") && recipe["shapes"].is_array() && !recipe["shapes"].empty()) {
    const auto& l = recipe["shapes"];
    shape = l[static_cast<size_t>(f) % l.size()].get<std::string>();
  }
  const double cx = x0 + w / 2, b = h - 1;
  const Rgb wood = c, dark = c.scaled(0.55), light = c.scaled(1.25);
  if (shape == "chest" || shape == "chest_open") {
    const double top = h * 0.42;
    rect(x0 + 1, top, x0 + w - 2, b, wood);
    frame_rect(x0 + 1, top, x0 + w - 2, b, dark);
    rect(x0 + 1, top + (b - top) * 0.45, x0 + w - 2, top + (b - top) * 0.45 + 1, c2);
    rect(x0 + 3, top, x0 + 4, b, c2);
    rect(x0 + w - 5, top, x0 + w - 4, b, c2);
    if (shape == "chest") {
      rect(x0 + 1, top - h * 0.22, x0 + w - 2, top, light);
      frame_rect(x0 + 1, top - h * 0.22, x0 + w - 2, top, dark);
      rect(cx - 1, top - 2, cx + 1, top + 2, Rgb{240, 210, 90});
    } else {
      rect(x0 + 2, 1, x0 + w - 3, top - h * 0.2, light);
      frame_rect(x0 + 2, 1, x0 + w - 3, top - h * 0.2, dark);
      rect(x0 + 3, top - 2, x0 + w - 4, top, black);
    }
  } else if (shape == "sword") {
    line(x0 + 3, b - 2, x0 + w - 4, 3, Rgb{200, 160, 110}, 3);
    line(x0 + 3, b - 2, x0 + 7, b - 6, dark, 2);
    line(x0 + 4, b - 9, x0 + 10, b - 3, dark, 2);
  } else if (shape == "hat") {
    rect(x0 + 1, b - 3, x0 + w - 2, b - 1, c2);
    rect(x0 + 4, b - 9, x0 + w - 5, b - 3, c);
    line(x0 + w - 6, b - 8, x0 + w - 2, 1, Rgb{230, 230, 240}, 2);
  } else if (shape == "campfire") {
    line(x0 + 2, b - 1, x0 + w - 3, b - 4, dark, 3);
    line(x0 + 2, b - 4, x0 + w - 3, b - 1, wood, 3);
    for (int i = 0; i < 4; ++i) disc(x0 + 5 + i * (w - 10) / 3.0, b - 3, 1.5, Rgb{70, 70, 80});
    disc(cx, b - 6, 2, Rgb{110, 100, 100});
  } else if (shape == "signpost") {
    rect(cx - 1, h * 0.2, cx + 1, b, dark);
    rect(x0 + 1, h * 0.15, x0 + w - 4, h * 0.35, wood);
    draw_set_colour(wood.bgr());
    draw_triangle(x0 + w - 4, h * 0.15, x0 + w - 1, h * 0.25, x0 + w - 4, h * 0.35, false);
    rect(x0 + 4, h * 0.42, x0 + w - 2, h * 0.62, light);
    draw_set_colour(light.bgr());
    draw_triangle(x0 + 4, h * 0.42, x0 + 1, h * 0.52, x0 + 4, h * 0.62, false);
  } else if (shape == "bed") {
    rect(x0 + 1, h * 0.55, x0 + w - 2, b - 3, Rgb{230, 225, 235});
    rect(x0 + 1, h * 0.62, x0 + w * 0.7, b - 3, c2);
    rect(x0 + w * 0.72, h * 0.5, x0 + w - 3, h * 0.62, white);
    rect(x0, h * 0.35, x0 + 2, b, dark);
    rect(x0 + w - 3, h * 0.4, x0 + w - 1, b, dark);
    rect(x0, b - 3, x0 + w - 1, b - 2, wood);
  } else if (shape == "table") {
    rect(x0 + 1, h * 0.45, x0 + w - 2, h * 0.52, wood);
    rect(x0 + 3, h * 0.52, x0 + 4, b, dark);
    rect(x0 + w - 5, h * 0.52, x0 + w - 4, b, dark);
    rect(x0 + 5, h * 0.4, x0 + 11, h * 0.45, white);
    rect(x0 + 13, h * 0.38, x0 + 17, h * 0.45, Rgb{250, 240, 200});
    line(x0 + w - 8, h * 0.44, x0 + w - 5, h * 0.3, Rgb{90, 140, 200}, 1);
  } else if (shape == "portrait") {
    rect(x0 + 1, 1, x0 + w - 2, b - 4, Rgb{150, 110, 50});
    rect(x0 + 3, 3, x0 + w - 4, b - 6, Rgb{60, 40, 60});
    disc(cx, h * 0.38, w * 0.18, skin);
    rect(cx - w * 0.2, h * 0.18, cx + w * 0.2, h * 0.26, Rgb{40, 30, 30});
    line(cx - 3, h * 0.47, cx + 3, h * 0.45, black);
    rect(cx - w * 0.25, h * 0.55, cx + w * 0.25, b - 6, Rgb{140, 40, 50});
  } else if (shape == "notice") {
    rect(x0 + 2, h * 0.2, x0 + w - 3, h * 0.6, Rgb{240, 230, 200});
    frame_rect(x0 + 2, h * 0.2, x0 + w - 3, h * 0.6, dark);
    line(x0 + 4, h * 0.32, x0 + w - 5, h * 0.32, black);
    line(x0 + 4, h * 0.45, x0 + w - 7, h * 0.45, black);
  } else if (shape == "far_tree" || shape == "far_rock" || shape == "far_mill" || shape == "far_tower") {
    // Far-off landmarks on the hills' skyline: flat silhouettes, a little
    // lighter at their tops, standing on the box's bottom.
    draw_set_colour(c.bgr());
    if (shape == "far_tree") {
      rect(cx - 2, h * 0.55, cx + 1, b, c);
      disc(cx, h * 0.42, w * 0.2, c);
      disc(cx - w * 0.12, h * 0.52, w * 0.14, c);
      disc(cx + w * 0.12, h * 0.5, w * 0.15, c);
      disc(cx - 2, h * 0.33, w * 0.08, light);
    } else if (shape == "far_rock") {
      draw_triangle(x0 + w * 0.15, b, cx - w * 0.05, h * 0.2, x0 + w * 0.7, b, false);
      draw_triangle(cx - w * 0.1, b, x0 + w * 0.68, h * 0.42, x0 + w * 0.9, b, false);
      line(cx - w * 0.06, h * 0.22, cx - w * 0.16, h * 0.5, light);
    } else if (shape == "far_mill") {
      draw_triangle(cx - w * 0.12, b, cx - w * 0.06, h * 0.42, cx + w * 0.06, h * 0.42, false);
      draw_triangle(cx - w * 0.12, b, cx + w * 0.06, h * 0.42, cx + w * 0.12, b, false);
      const double hub = h * 0.4;
      for (int k = 0; k < 4; ++k) {
        const double a = M_PI / 4 + k * M_PI / 2;
        line(cx, hub, cx + std::cos(a) * w * 0.3, hub + std::sin(a) * w * 0.3, c, 2);
      }
      disc(cx, hub, 2, light);
    } else {
      rect(cx - w * 0.12, h * 0.3, cx + w * 0.12, b, c);
      for (int k = 0; k < 3; ++k) rect(cx - w * 0.12 + k * w * 0.09, h * 0.24, cx - w * 0.12 + k * w * 0.09 + w * 0.05, h * 0.3, c);
      rect(cx - 1, h * 0.42, cx + 1, h * 0.5, Rgb{250, 220, 120});
    }
  } else if (shape == "register") {
    rect(x0, h * 0.55, x0 + w - 1, b, wood);
    frame_rect(x0, h * 0.55, x0 + w - 1, b, dark);
    rect(x0 + w * 0.3, h * 0.25, x0 + w * 0.75, h * 0.55, Rgb{120, 120, 140});
    rect(x0 + w * 0.34, h * 0.3, x0 + w * 0.7, h * 0.38, Rgb{120, 230, 140});
    for (int i = 0; i < 3; ++i) rect(x0 + w * 0.34 + i * 4, h * 0.44, x0 + w * 0.34 + i * 4 + 2, h * 0.5, white);
  } else if (shape.rfind("cat", 0) == 0) {
    const int tail = shape == "cat" ? 0 : shape.back() - '0';
    rect(x0 + w * 0.25, h * 0.45, x0 + w * 0.7, b, c);
    disc(x0 + w * 0.62, h * 0.35, w * 0.18, c);
    draw_set_colour(c.bgr());
    draw_triangle(x0 + w * 0.48, h * 0.28, x0 + w * 0.52, h * 0.1, x0 + w * 0.6, h * 0.24, false);
    draw_triangle(x0 + w * 0.66, h * 0.24, x0 + w * 0.74, h * 0.1, x0 + w * 0.78, h * 0.3, false);
    rect(x0 + w * 0.56, h * 0.33, x0 + w * 0.58, h * 0.36, Rgb{240, 220, 80});
    rect(x0 + w * 0.68, h * 0.33, x0 + w * 0.7, h * 0.36, Rgb{240, 220, 80});
    const double sway = (tail - 2) * 2.0;
    line(x0 + w * 0.27, b - 2, x0 + w * 0.08 + sway, h * 0.45 - std::abs(sway), c.scaled(0.8), 2);
  } else if (shape == "owl" || shape == "owl_blink") {
    disc(cx, h * 0.55, w * 0.34, c);
    disc(cx, h * 0.3, w * 0.3, c.scaled(1.1));
    rect(cx - w * 0.25, h * 0.75, cx + w * 0.25, h * 0.85, c2);
    const Rgb eye = shape == "owl" ? Rgb{250, 200, 60} : c.scaled(0.7);
    disc(cx - w * 0.13, h * 0.3, 2, eye);
    disc(cx + w * 0.13, h * 0.3, 2, eye);
    if (shape == "owl") rect(cx - w * 0.13, h * 0.3, cx - w * 0.13, h * 0.3, black), rect(cx + w * 0.13, h * 0.3, cx + w * 0.13, h * 0.3, black);
    draw_set_colour(Rgb{230, 170, 60}.bgr());
    draw_triangle(cx - 1, h * 0.38, cx + 1, h * 0.38, cx, h * 0.45, false);
    rect(x0 + 1, b - 1, x0 + w - 2, b, Rgb{90, 60, 40});
  } else if (shape.rfind("runner", 0) == 0) {
    const int k = shape.back() - '0';
    const double stride = std::sin(k * M_PI / 2) * w * 0.18;
    rect(cx - w * 0.25, h * 0.35, cx + w * 0.2, h * 0.7, c);
    disc(cx + w * 0.18, h * 0.3, w * 0.17, c.scaled(1.15));
    disc(cx + w * 0.24, h * 0.28, 1.5, c2);
    line(cx - w * 0.1, h * 0.7, cx - w * 0.1 + stride, b, c.scaled(0.7), 2);
    line(cx + w * 0.1, h * 0.7, cx + w * 0.1 - stride, b, c.scaled(0.8), 2);
    line(cx - w * 0.25, h * 0.4, cx - w * 0.45, h * 0.3 - stride * 0.3, c.scaled(0.9), 2);
  }
}

// Everything else: a shape that says what it is, with its words where it has any.
void thing(const std::string& kind, double x0, double w, double h, const json& recipe, int f, int frames) {
  const Rgb c = rgb_of(recipe, "colour", {150, 150, 150}), c2 = rgb_of(recipe, "colour2", c.scaled(0.5));
  const double cx = x0 + w / 2, cy = h / 2, t = frames > 1 ? static_cast<double>(f) / (frames - 1) : 0;
  const std::string text = label_of(recipe, f);
  if (kind == "glyphs") {
    const std::string glyphs = text_of(recipe, "glyphs");
    // Strips under 8 pixels high are too small for a font: their digits are drawn pixel by pixel.
    if (h < 8) return tiny_glyph(x0, w, h, glyphs, f, c);
    std::u32string letters = utf8_decode(glyphs);
    if (f >= static_cast<int>(letters.size())) return;
    std::string one;
    for (size_t i = 0, n = 0; i < glyphs.size(); ++n) {
      size_t len = 1;
      const auto b = static_cast<unsigned char>(glyphs[i]);
      if (b >= 0xF0) len = 4;
      else if (b >= 0xE0) len = 3;
      else if (b >= 0xC0) len = 2;
      if (static_cast<int>(n) == f) one = glyphs.substr(i, len);
      i += len;
    }
    draw_set_font(font_find("fnt_small"));
    draw_set_halign(fa_center);
    draw_set_valign(fa_middle);
    // A dark edge keeps the white digits readable on any background.
    draw_set_colour(black.bgr());
    for (int d = 0; d < 4; ++d) draw_text(cx + (d == 0) - (d == 1), cy + (d == 2) - (d == 3), one);
    draw_set_colour(c.bgr());
    draw_text(cx, cy, one);
    draw_set_halign(fa_left);
    draw_set_valign(fa_top);
    return;
  }
  if (kind == "pixel") return rect(x0, 0, x0 + w - 1, h - 1, c);
  if (kind == "rune") {
    // A stone plate with a carved rune: dark when unlit, glowing in colour2
    // when lit (frame 1), in gold on the first press (frame 2).
    const Rgb glow = f == 2 ? Rgb{255, 205, 90} : c2;
    rect(x0 + 1, 2, x0 + w - 2, h - 1, c.scaled(0.6));
    rect(x0 + 2, 3, x0 + w - 3, h - 2, c);
    frame_rect(x0 + 1, 2, x0 + w - 2, h - 1, c.scaled(0.4));
    if (f > 0) {
      draw_set_alpha(0.35);
      disc(cx, cy + 1, w / 2 - 1, glow);
      draw_set_alpha(1);
    }
    const Rgb cut = f > 0 ? glow : c.scaled(0.45);
    line(cx, 5, cx, h - 4, cut);
    line(cx, 6, cx + 4, 10, cut);
    line(cx, 10, cx - 4, 14, cut);
    return;
  }
  if (kind == "edge") {
    const std::string part = text_of(recipe, "part");
    if (part == "top") return rect(x0, 2, x0, 4, c), rect(x0, 5, x0, 5, c2);
    if (part == "left") return rect(x0 + 2, 0, x0 + 4, 0, c), rect(x0 + 5, 0, x0 + 5, 0, c2);
    rect(x0 + 2, 2, x0 + 7, 4, c);
    rect(x0 + 2, 2, x0 + 4, 7, c);
    if (f == 1) rect(x0 + 5, 5, x0 + 6, 6, Rgb{255, 200, 80});
    return;
  }
  if (kind == "border") {
    rect(x0, 0, x0 + w - 1, h - 1, c);
    for (int i = 0; i < 24; ++i) disc(x0 + 40 + i * 80, 30, 6, c2), disc(x0 + 40 + i * 80, h - 30, 6, c2);
    rect(x0 + 320, 60, x0 + 1599, 1019, Rgb{0, 0, 0});
    return;
  }
  if (kind == "backdrop") {
    draw_rectangle_colour(x0, 0, x0 + w - 1, h - 1, c.bgr(), c.bgr(), c2.bgr(), c2.bgr(), false);
    // Frames differ by their stars; no frame number, which the player would see.
    for (int i = 0; i < 12; ++i) disc(x0 + std::fmod(i * 37.0 + f * 50, w), 10 + (i * 23) % static_cast<int>(h / 2), 1, white);
    return;
  }
  if (kind == "panel") {
    rect(x0, 0, x0 + w - 1, h - 1, c.scaled(0.5));
    draw_rectangle_colour(x0 + 4, 4, x0 + w - 5, h - 5, c.bgr(), c.scaled(1.6).bgr(), c.bgr(), c.scaled(0.7).bgr(),
                          false);
    disc(x0 + w * (0.2 + 0.6 * t), h * 0.35, std::min(w, h) * 0.12, Rgb{255, 230, 150});
    frame_rect(x0, 0, x0 + w - 1, h - 1, white);
    label(cx, h * 0.7, text + " " + std::to_string(f), white, w - 8);
    return;
  }
  if (kind == "caption" || kind == "banner") {
    if (kind == "banner") {
      rect(x0 + 1, 0, x0 + w - 2, h - 5, c2.r == c.r ? Rgb{150, 40, 50} : Rgb{150, 40, 50});
      draw_set_colour(Rgb{150, 40, 50}.bgr());
      draw_triangle(x0 + 1, h - 5, x0 + w / 2, h - 1, x0 + w - 2, h - 5, false);
    }
    const bool glow = recipe.value("glow_frame", -1) == f;
    if (glow) {
      // The glow frame: a soft halo around the words.
      for (int d = 3; d >= 1; --d) {
        draw_set_alpha(0.25);
        for (int k = 0; k < 8; ++k)
          label(cx + std::cos(k * M_PI / 4) * d, cy + std::sin(k * M_PI / 4) * d, text, Rgb{255, 230, 150}, w - 8,
                h * 0.6);
      }
      draw_set_alpha(1);
    }
    label(cx, kind == "banner" ? (h - 4) / 2 : cy, text, c, w - 8, kind == "caption" ? h * 0.6 : 0);
    return;
  }
  if (kind == "button") {
    disc(cx, cy, std::min(w, h) / 2 - 1, c);
    draw_set_colour(white.bgr());
    draw_circle(cx, cy, std::min(w, h) / 2 - 1, true);
    label(cx, cy, text, f == 1 ? Rgb{255, 240, 120} : white, w - 4);
    return;
  }
  if (kind == "icons" || kind == "icon" || kind == "coin" || kind == "cursor" || kind == "target" ||
      kind == "arrow" || kind == "mark") {
    if (kind == "coin") {
      disc(cx, cy, w / 2 - 1, c);
      label(cx, cy, "G", black, w);
    } else if (kind == "cursor" || kind == "arrow") {
      draw_set_colour(c.scaled(0.7 + 0.3 * t).bgr());
      if (kind == "cursor") draw_triangle(x0 + 1, 1, x0 + w - 2, cy, x0 + 1, h - 2, false);
      else draw_triangle(x0 + 1, 1, x0 + w - 2, 1, cx, h - 2, false);
    } else if (kind == "target") {
      draw_set_colour(c.bgr());
      draw_circle(cx, cy, w / 2 - 1 - (f % 2), true);
      line(cx, 0, cx, h - 1, c);
      line(x0, cy, x0 + w - 1, cy, c);
    } else {
      if (kind != "mark") rect(x0, 0, x0 + w - 1, h - 1, c.scaled(0.35));
      if (kind != "mark") frame_rect(x0, 0, x0 + w - 1, h - 1, c);
      label(cx, cy, text.empty() ? std::to_string(f) : text, kind == "mark" ? c : white, w - 2);
    }
    return;
  }
  if (kind == "effect" || kind == "glow" || kind == "ring") {
    const std::string shape = text_of(recipe, "shape");
    const double grow = 0.3 + 0.7 * t;
    if (kind == "glow") {
      for (int i = 4; i >= 1; --i) {
        draw_set_alpha(0.22);
        disc(cx, cy, std::min(w, h) / 2 * i / 4.0 * (f % 2 ? 0.8 : 1.0), c);
      }
      draw_set_alpha(1);
      return;
    }
    if (kind == "ring") {
      draw_set_colour(c.bgr());
      draw_set_alpha(0.8);
      draw_circle(cx, cy, w / 2 - 2, true);
      draw_circle(cx, cy, w / 2 - 4, true);
      draw_set_alpha(1);
      return;
    }
    const int points = shape == "burst" ? 10 : shape == "dust" ? 3 : 5;
    for (int i = 0; i < points; ++i) {
      const double a = 2 * M_PI * i / points + f * 0.4;
      const double d = std::min(w, h) / 2 * grow * 0.8;
      if (shape == "dust") disc(cx + (i - 1) * w * 0.3 * grow, h - 3 - t * 2, 2.5 * (1 - t * 0.6), c);
      else if (shape == "bubbles") disc(cx + std::sin(i + f) * 3, h - 3 - i * 3 - t * 4, 1.5, c);
      else disc(cx + std::cos(a) * d, cy + std::sin(a) * d, std::max(1.0, std::min(w, h) * 0.08 * (1.5 - t)), c);
    }
    if (shape == "burst") disc(cx, cy, std::min(w, h) * 0.3 * (1 - t) + 1, Rgb{255, 250, 200});
    if (shape == "cross") rect(cx - 1, cy - w * 0.3 * grow, cx + 1, cy + w * 0.3 * grow, c),
                          rect(cx - w * 0.3 * grow, cy - 1, cx + w * 0.3 * grow, cy + 1, c);
    if (shape == "hearts") label(cx, cy, "♥", c, w);
    return;
  }
  if (kind == "firecracker") {
    // A paper tube lying on its side with a band, the fuse at its left end and
    // a spark that flickers from frame to frame.
    const double top = cy - 2, bottom = cy + 2;
    rect(x0 + 4, top, x0 + w - 2, bottom, c);
    rect(x0 + w / 2, top, x0 + w / 2 + 1, bottom, c2);
    line(x0 + 4, top, x0 + w - 2, top, c.scaled(1.3));
    line(x0 + 1, cy - 1, x0 + 3, cy, Rgb{90, 70, 50});
    disc(x0 + 1, cy - 2, f % 2 ? 1.5 : 1.0, f % 2 ? Rgb{255, 230, 120} : Rgb{255, 150, 40});
    return;
  }
  if (kind == "rocks") {
    // A heap of boulders filling the box, the bigger ones at the bottom.
    const double r = w / 4.0;
    for (int row = 0; row * r * 1.5 < h - r; ++row) {
      const double y = h - r - row * r * 1.5;
      const int n = std::max(1, 3 - row / 2);
      for (int i = 0; i < n; ++i) {
        const double x = x0 + w * (i + 0.5) / n + ((row % 2) ? r * 0.3 : -r * 0.3);
        disc(x, y, r * (1.05 - row * 0.08), c.scaled(0.8 + 0.1 * ((i + row) % 3)));
        disc(x - r * 0.3, y - r * 0.35, r * 0.25, c2);
      }
    }
    return;
  }
  if (kind == "bullet" || kind == "drop" || kind == "leaf" || kind == "gem" || kind == "moon") {
    if (kind == "drop") return rect(cx - std::max(0.5, w / 4.0), 0, cx + std::max(0.5, w / 4.0) - 1, h - 1, c, 0.8);
    if (kind == "leaf") {
      draw_set_colour(c.scaled(0.8 + 0.1 * f).bgr());
      const double a = f * M_PI / 4;
      draw_triangle(cx + std::cos(a) * 3.5, cy + std::sin(a) * 3.5, cx - std::sin(a) * 2, cy + std::cos(a) * 2,
                    cx - std::cos(a) * 3.5, cy - std::sin(a) * 3.5, false);
      return;
    }
    if (kind == "gem") {
      draw_set_colour(c.bgr());
      draw_triangle(cx, 1, x0 + w - 2, cy, cx, h - 2, false);
      draw_triangle(cx, 1, x0 + 1, cy, cx, h - 2, false);
      disc(cx - 2 + f, cy - 3, 1.5, white);
      return;
    }
    disc(cx, cy, std::min(w, h) / 2 - 0.5, c);
    disc(cx - w * 0.12, cy - h * 0.12, std::max(1.0, std::min(w, h) * 0.15), frames > 1 && f % 2 ? c : c2);
    return;
  }
  if (kind == "water") {
    rect(x0, 0, x0 + w - 1, h - 1, c, 0.75);
    for (int i = 0; i < 3; ++i) line(x0, 3 + i * 6, x0 + w - 1, 3 + i * 6 + ((f + i) % 2), c.scaled(1.4));
    return;
  }
  if (kind == "platform" || kind == "slope") {
    draw_set_colour(c.bgr());
    if (kind == "slope") {
      draw_triangle(x0, 16, x0 + w, 0, x0 + w, 4, false);
      draw_triangle(x0, 16, x0 + w, 4, x0, 20, false);
    } else {
      rect(x0, 0, x0 + w - 1, h - 1, c);
      line(x0, 1, x0 + w - 1, 1, c.scaled(1.4));
    }
    return;
  }
  if (kind == "savepoint") {
    const double s = 3 + (f % 3);
    draw_set_colour(c.bgr());
    draw_triangle(cx, cy - s * 2, cx + s, cy, cx - s, cy, false);
    draw_triangle(cx, cy + s * 2, cx + s, cy, cx - s, cy, false);
    disc(cx, cy, 2, white);
    return;
  }
  if (kind == "sign" || kind == "prop" || kind == "fence" || kind == "plant" || kind == "chair" || kind == "mirror" ||
      kind == "card" || kind == "hand" || kind == "bar" || kind == "minis" || kind == "blink" || kind == "eye" ||
      kind == "eyeball" || kind == "wings" || kind == "craft" || kind == "arm" || kind == "weapon" ||
      kind == "body") {
    if (kind == "sign") {
      rect(cx - 1, h * 0.5, cx + 1, h - 1, Rgb{110, 80, 50});
      rect(x0 + 1, 1, x0 + w - 2, h * 0.55, c);
      frame_rect(x0 + 1, 1, x0 + w - 2, h * 0.55, Rgb{110, 80, 50});
      label(cx, h * 0.28, text, black, w - 4);
    } else if (kind == "fence") {
      for (double x = x0 + 2; x < x0 + w - 2; x += 6) rect(x, 4, x + 2, h - 1, c);
      rect(x0, 8, x0 + w - 1, 10, c.scaled(0.8));
      rect(x0, h - 10, x0 + w - 1, h - 8, c.scaled(0.8));
    } else if (kind == "plant") {
      line(cx, h - 1, cx, h * 0.4, Rgb{70, 120, 50}, 2);
      disc(cx - 3, h * 0.5, 3, c);
      disc(cx + 3, h * 0.45, 3, c);
      if (f == 0) disc(cx, h * 0.3, 3, c2);
    } else if (kind == "chair") {
      rect(x0 + 2, h * 0.4, x0 + w - 3, h * 0.7, c);
      rect(x0 + 2, 2, x0 + 7, h * 0.7, c.scaled(0.8));
      rect(x0 + 3, h * 0.7, x0 + 5, h - 1, black);
      rect(x0 + w - 6, h * 0.7, x0 + w - 4, h - 1, black);
    } else if (kind == "mirror") {
      rect(x0 + 1, 1, x0 + w - 2, h - 2, c);
      frame_rect(x0, 0, x0 + w - 1, h - 1, Rgb{150, 110, 60});
      line(x0 + 5, 6, x0 + 10, 3, white);
    } else if (kind == "card") {
      const bool back = f == 9;
      rect(x0 + 1, 1, x0 + w - 2, h - 2, back ? Rgb{60, 60, 150} : c);
      frame_rect(x0 + 1, 1, x0 + w - 2, h - 2, black);
      label(cx, cy, back ? "?" : text + std::to_string(f + 1), back ? white : c2, w - 4);
    } else if (kind == "hand") {
      for (int i = 0; i <= f; ++i) rect(x0 + 2 + i * 8, 2, x0 + 16 + i * 8, h - 3, c), frame_rect(x0 + 2 + i * 8, 2, x0 + 16 + i * 8, h - 3, white);
    } else if (kind == "bar" && recipe.contains("slots")) {
      // Frame 0 the frame with open windows over the recipe's slots, frame 1 the background.
      if (f == 1) {
        rect(x0 + 1, 1, x0 + w - 2, h - 2, c2);
      } else {
        frame_rect(x0, 0, x0 + w - 1, h - 1, c);
        frame_rect(x0 + 1, 1, x0 + w - 2, h - 2, c.scaled(0.5));
        for (const auto& slot : recipe["slots"])
          if (slot.is_array() && slot.size() == 4)
            frame_rect(x0 + slot[0].get<double>() - 1, slot[1].get<double>() - 1, x0 + slot[2].get<double>() + 1,
                       slot[3].get<double>() + 1, c);
      }
    } else if (kind == "bar") {
      rect(x0, 0, x0 + w - 1, h - 1, f == 0 ? c2 : c.scaled(0.3));
      frame_rect(x0, 0, x0 + w - 1, h - 1, f == 0 ? c : c2);
    } else if (kind == "minis") {
      const Rgb cols[] = {{70, 110, 205}, {230, 130, 50}, {80, 170, 90}, {140, 90, 195}, {225, 200, 60}};
      disc(cx, cy - 2, 5, skin);
      rect(cx - 5, cy + 3, cx + 5, h - 1, cols[f % 5]);
    } else if (kind == "blink") {
      if (f == 0 || f >= 2) {
        const double ey = h * 0.45 - w * 0.03;
        line(x0 + w * 0.35, ey, x0 + w * 0.45, ey, c, 2);
        line(x0 + w * 0.55, ey, x0 + w * 0.65, ey, c, 2);
      }
    } else if (kind == "eye") {
      disc(cx, cy, std::min(w, h) / 2, c);
      if (f == 1) rect(x0, cy - 1, x0 + w - 1, cy, black);
    } else if (kind == "eyeball") {
      disc(cx, cy, w / 2 - 1, c);
      disc(cx + (f ? 3 : -3), cy, w * 0.2, c2);
      disc(cx + (f ? 3 : -3), cy, w * 0.08, black);
    } else if (kind == "wings") {
      draw_set_colour(c.bgr());
      const double lift = (t - 0.5) * h * 0.6;
      draw_triangle(cx, cy, x0 + 1, cy - lift - h * 0.3, x0 + w * 0.2, cy + h * 0.3, false);
      draw_triangle(cx, cy, x0 + w - 2, cy - lift - h * 0.3, x0 + w * 0.8, cy + h * 0.3, false);
    } else if (kind == "craft") {
      disc(cx, cy + 4, w * 0.4, c);
      rect(cx - w * 0.4, cy + 4, cx + w * 0.4, h - 8, c);
      disc(cx, cy - 4, w * 0.18, c2);
      for (int i = 0; i < 3; ++i) disc(cx - w * 0.25 + i * w * 0.25, cy + 10, 3, (i + f) % 3 == 0 ? Rgb{255, 240, 120} : c.scaled(0.6));
    } else if (kind == "arm" && is_bon(text_of(recipe, "who"))) {
      bon_arm(x0, w, h);
    } else if (kind == "arm") {
      rect(x0, 1, x0 + w - 5, h - 2, c);
      disc(x0 + w - 3, cy, 2.5, skin);
    } else if (kind == "weapon") {
      const double a = (-60 + 120 * t) * M_PI / 180;
      line(x0 + 14, 20, x0 + 14 + std::cos(a) * 22, 20 + std::sin(a) * 22, c, 3);
    } else if (kind == "body") {
      rect(x0 + w * 0.2, 40, x0 + w * 0.8, h - 1, c);
      rect(x0 + w * 0.2, h - 12, x0 + w * 0.8, h - 1, c2);
      const double arm = f * 8.0;
      line(x0 + w * 0.2, 50, x0 + w * 0.05, 90 - arm, c.scaled(0.8), 6);
      line(x0 + w * 0.8, 50, x0 + w * 0.95, 90 - arm * 0.5, c.scaled(0.8), 6);
    } else {
      rect(x0 + 1, 1, x0 + w - 2, h - 2, c);
      frame_rect(x0 + 1, 1, x0 + w - 2, h - 2, c.scaled(0.5));
      label(cx, cy, text, black, w - 2);
    }
    return;
  }
  if (scenery_art(kind, x0, w, h, recipe, f, frames)) return;
  // Anything new: a labelled box with a moving tick.
  rect(x0, 0, x0 + w - 1, h - 1, c);
  frame_rect(x0, 0, x0 + w - 1, h - 1, c.scaled(0.5));
  if (frames > 1) rect(x0 + (w - 2) * t, h - 2, x0 + (w - 2) * t + 1, h - 1, white);
  label(cx, cy, text, black, w - 2);
}

void draw_frame(const json& recipe, double x0, int w, int h, int f, int frames) {
  const std::string kind = text_of(recipe, "kind");
  if (kind == "furniture") furniture(x0, w, h, recipe, f, frames);
  else if (kind == "figure") figure(x0, w, h, recipe, f, frames);
  else if (kind == "portrait") portrait(x0, w, h, recipe, f);
  else if (kind == "battleicon") battleicon(x0, w, h, recipe, f);
  else if (kind == "busts") busts(x0, w, h, recipe, f);
  else if (kind == "picto") picto(x0, w, h, recipe, f);
  else if (kind == "volume") volume_icon(x0, w, h, recipe, f);
  else if (story_art(kind, text_of(recipe, "story"), x0, w, h, f)) return;
  else thing(kind, x0, w, h, recipe, f, frames);
}

// Parallax scenery in the room's own colours: a sky, hills or trees or houses.
// Rooms repeat their backdrops side by side, so everything here is periodic in the
// width: trees and houses are drawn again one width to either side, and hill lines
// are sums of sines whose periods divide the width.
void background(const json& recipe, int w, int h) {
  const Rgb sky = rgb_of(recipe, "colour", {}), land = rgb_of(recipe, "colour2", {});
  const std::string kind = text_of(recipe, "kind");
  const int day = recipe.value("day", 1);
  draw_rectangle_colour(0, 0, w - 1, h - 1, sky.bgr(), sky.bgr(), land.scaled(0.5).bgr(), land.scaled(0.5).bgr(),
                        false);
  for (int i = 0; i < 30; ++i) disc((i * 53) % w, (i * 29) % (h / 2), 0.6, Rgb{230, 230, 255});
  if (day == 2) disc(w * 0.8, h * 0.2, 12, Rgb{250, 240, 200});
  if (kind == "woods" || kind == "forest" || kind == "town" || kind == "house") {
    for (int i = 0; i < 8; ++i)
      for (double x : {i * w / 8.0 + 20 - w, i * w / 8.0 + 20, i * w / 8.0 + 20 + w}) {
        if (kind == "woods" || kind == "forest") {
          draw_set_colour(land.scaled(0.8 + 0.05 * (i % 3)).bgr());
          draw_triangle(x - 22, h * 0.8, x, h * 0.25 + (i % 3) * 12, x + 22, h * 0.8, false);
          rect(x - 2, h * 0.8, x + 2, h - 1, Rgb{60, 40, 30});
        } else {
          const double top = h * 0.45 + (i % 3) * 15;
          rect(x - 16, top, x + 16, h - 1, land.scaled(0.9));
          draw_set_colour(land.scaled(0.6).bgr());
          draw_triangle(x - 20, top, x, top - 18, x + 20, top, false);
          rect(x - 4, top + 10, x + 4, top + 18, Rgb{250, 220, 120});
        }
      }
  } else {
    // two ranges of hills, the far one darker; k waves across the width for each term
    struct Wave {
      double k, amplitude, phase;
    };
    struct Range {
      double base, shade;
      std::array<Wave, 2> waves;
    };
    const Range ranges[] = {{h * 0.56, 0.7, {{{2, 16, 0.6}, {3, 7, 2.1}}}},
                            {h * 0.7, 0.85, {{{3, 11, 1.7}, {5, 5, 0.4}}}}};
    for (const Range& range : ranges)
      for (int x = 0; x < w; ++x) {
        double y = range.base;
        for (const Wave& v : range.waves) y -= v.amplitude * std::sin(2 * M_PI * v.k * x / w + v.phase);
        rect(x, std::floor(y), x, h - 1, land.scaled(range.shade));
      }
  }
  rect(0, h * 0.92, w - 1, h - 1, land.scaled(0.45));
}

bool read_json(const std::string& file, json& out) {
  std::ifstream in(file, std::ios::binary);
  out = json::parse(in, nullptr, false);
  return in.good() || in.eof() ? !out.is_discarded() : false;
}

bool save_surface(int surface, const std::string& file) {
  std::string error;
  if (!save_png(file, *Graphics::current().surface(surface), error)) {
    std::fprintf(stderr, "spritegen: %s\n", error.c_str());
    return false;
  }
  return true;
}

}  // namespace

// A contact sheet of the first frames of every sprite, for looking at them.
bool contact_sheet(const json& sprites, const std::string& dir, const std::string& file) {
  SpriteLibrary lib;
  std::string error;
  const int cell = 56, columns = 12;
  std::vector<const json*> list;
  for (const json& s : sprites["sprites"]) list.push_back(&s);
  const int rows = static_cast<int>((list.size() + columns - 1) / columns);
  const int sheet = surface_create(columns * cell * 2, rows * (cell + 10));
  surface_set_target(sheet);
  draw_clear(make_colour_rgb(60, 90, 80));
  for (size_t i = 0; i < list.size(); ++i) {
    const json& s = *list[i];
    SpriteInfo info;
    info.number = s.value("number", -1);
    info.name = s.value("name", "");
    info.frames = std::max(1, s.value("frames", 1));
    info.width = s.value("width", 1);
    info.height = s.value("height", 1);
    info.file = dir + "/sprites/" + (info.name.empty() ? "sprite_" + std::to_string(info.number) : info.name) + ".png";
    lib.add(info);
    Graphics::current().set_sprites(&lib);
    const double x = static_cast<double>(i % columns) * cell * 2, y = static_cast<double>(i / columns) * (cell + 10);
    const double k = std::min({3.0, (cell - 2.0) / info.width, (cell - 2.0) / info.height});
    for (int f = 0; f < std::min(2, info.frames); ++f)
      draw_sprite_stretched(info.number, f * std::max(1, info.frames / 2), x + f * cell, y + 10, info.width * k,
                            info.height * k);
    draw_set_font(font_find("fnt_small"));
    draw_set_colour(c_white);
    draw_text(x, y, std::to_string(info.number) + " " + info.name.substr(0, 18));
  }
  surface_reset_target();
  return save_surface(sheet, file);
}

int main(int argc, char** argv) {
  if (argc != 3 && !(argc == 5 && std::string(argv[3]) == "--sheet")) {
    std::fprintf(stderr, "usage: spritegen ASSETS_DIR OUT_DIR [--sheet FILE]\n");
    return 2;
  }
  const std::string assets = argv[1], out = argv[2];
  std::filesystem::create_directories(out + "/sprites");
  std::filesystem::create_directories(out + "/backgrounds");
  json sprites, backgrounds;
  if (!read_json(assets + "/sprites.json", sprites) || !sprites.contains("sprites")) {
    std::fprintf(stderr, "spritegen: %s/sprites.json is not a sprite manifest\n", assets.c_str());
    return 1;
  }
  Graphics g(RenderBackend::software, 16, 16);
  g.make_current();
  int made = 0;
  for (const json& s : sprites["sprites"]) {
    const int number = s.value("number", -1), frames = std::max(1, s.value("frames", 1));
    const int w = std::max(1, s.value("width", 1)), h = std::max(1, s.value("height", 1));
    const std::string name = s.value("name", "");
    const std::string stem = name.empty() ? "sprite_" + std::to_string(number) : name;
    const int surface = surface_create(w * frames, h);
    surface_set_target(surface);
    draw_clear_alpha(c_black, 0);
    const json recipe = s.contains("recipe") ? s["recipe"] : json::object();
    for (int f = 0; f < frames; ++f) draw_frame(recipe, f * w, w, h, f, frames);
    surface_reset_target();
    if (!save_surface(surface, out + "/sprites/" + stem + ".png")) return 1;
    surface_free(surface);
    ++made;
  }
  if (read_json(assets + "/backgrounds.json", backgrounds) && backgrounds.contains("backgrounds")) {
    for (const json& b : backgrounds["backgrounds"]) {
      const int w = std::max(1, b.value("width", 320)), h = std::max(1, b.value("height", 240));
      const int surface = surface_create(w, h);
      surface_set_target(surface);
      background(b.contains("recipe") ? b["recipe"] : json::object(), w, h);
      surface_reset_target();
      if (!save_surface(surface, out + "/backgrounds/bg_" + std::to_string(b.value("number", -1)) + ".png")) return 1;
      surface_free(surface);
      ++made;
    }
  }
  std::ofstream(out + "/sprites.stamp") << made << " pictures\n";
  if (argc == 5 && !contact_sheet(sprites, out, argv[4])) return 1;
  return 0;
}
