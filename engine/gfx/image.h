#pragma once
#include <string>
#include <vector>

#include "engine/gfx/colour.h"

namespace eng {

// A picture in memory: the game picture, an off-screen picture, a sprite strip, a glyph.
struct Image {
  int w = 0, h = 0;
  std::vector<Pixel> px;
  uint64_t version = 0;  // changes whenever something draws into it

  Image() = default;
  Image(int width, int height, Pixel fill = 0)
      : w(width), h(height), px(static_cast<size_t>(width) * static_cast<size_t>(height), fill) {}
  bool empty() const { return w <= 0 || h <= 0; }
  Pixel at(int x, int y) const { return px[static_cast<size_t>(y) * w + x]; }
  Pixel& at(int x, int y) { return px[static_cast<size_t>(y) * w + x]; }
  void fill(Pixel p) { std::fill(px.begin(), px.end(), p); }
};

// PNG in and out through SDL_image. Load gives false and a reason on a
// missing or broken file; save is a whole-file write, so a failed one
// leaves the old picture.
bool load_png(const std::string& file, Image& out, std::string& error);
bool save_png(const std::string& file, const Image& image, std::string& error);

}  // namespace eng
