#pragma once
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

// Game colours are 24-bit integers in blue-green-red order: red in the low byte.
constexpr int c_black = 0x000000;
constexpr int c_white = 0xFFFFFF;
constexpr int c_red = 0x0000FF;
constexpr int c_green = 0x008000;
constexpr int c_lime = 0x00FF00;
constexpr int c_blue = 0xFF0000;
constexpr int c_yellow = 0x00FFFF;
constexpr int c_aqua = 0xFFFF00;
constexpr int c_fuchsia = 0xFF00FF;
constexpr int c_gray = 0x808080;
constexpr int c_dkgray = 0x404040;
constexpr int c_ltgray = 0xC0C0C0;
constexpr int c_orange = 0x40A0FF;
constexpr int c_purple = 0x800080;
constexpr int c_maroon = 0x000080;
constexpr int c_navy = 0x800000;

inline int clamp_channel(double v) {
  // Clamped before the conversion, so huge values and NaN (from a file) stay in range.
  if (!(v > 0)) return 0;
  return v >= 255 ? 255 : static_cast<int>(std::lround(v));
}
inline int make_colour_rgb(double r, double g, double b) {
  return clamp_channel(r) | clamp_channel(g) << 8 | clamp_channel(b) << 16;
}
inline int colour_get_red(int c) { return c & 0xFF; }
inline int colour_get_green(int c) { return (c >> 8) & 0xFF; }
inline int colour_get_blue(int c) { return (c >> 16) & 0xFF; }
// Channel by channel, amount 0 gives a, 1 gives b.
inline int merge_colour(int a, int b, double amount) {
  amount = std::clamp(amount, 0.0, 1.0);
  auto mix = [&](int ca, int cb) { return ca + (cb - ca) * amount; };
  return make_colour_rgb(mix(colour_get_red(a), colour_get_red(b)), mix(colour_get_green(a), colour_get_green(b)),
                         mix(colour_get_blue(a), colour_get_blue(b)));
}
// Hue, saturation and value each 0-255.
int make_colour_hsv(double h, double s, double v);

// The rasteriser's pixel: 0xAARRGGBB, straight (not premultiplied) alpha.
using Pixel = uint32_t;
inline Pixel pixel_of(int bgr, double alpha) {
  const uint32_t a = static_cast<uint32_t>(clamp_channel(alpha * 255));
  return a << 24 | static_cast<uint32_t>(colour_get_red(bgr)) << 16 |
         static_cast<uint32_t>(colour_get_green(bgr)) << 8 | static_cast<uint32_t>(colour_get_blue(bgr));
}

}  // namespace eng
