#pragma once
#include <cstdint>
#include <vector>

#include "engine/gfx/image.h"

namespace eng {

enum class BlendMode {
  normal,  // source over destination by the source's opacity
  add,     // source times its opacity added to the destination
  // source times its opacity, plus the destination times one minus the
  // source colour: a soft light that never overshoots white
  screen,
};

// A parallelogram in target pixels: the corners that the source's top-left,
// top-right, bottom-right and bottom-left land on (bottom-right is implied),
// each with a colour that modulates the texels (bilinear between corners).
struct Quad {
  double x[4] = {}, y[4] = {};
  Pixel colour[4] = {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF};
};

// Where the texels come from: a rectangle of an image, or none (solid white).
// The opaque columns of one row of a source rectangle (relative to its
// left edge); lo > hi for a row with nothing in it.
struct RowSpan {
  int16_t lo = 0, hi = -1;
};

struct Source {
  const Image* image = nullptr;
  int x = 0, y = 0, w = 0, h = 0;
  bool flat = false;  // keep only the texels' opacity: a silhouette in the corner colours
  // Optional, one per row of the rectangle: lets the rasteriser skip the
  // transparent sides of a sprite.
  const RowSpan* spans = nullptr;
};

// The row spans of a rectangle of an image.
std::vector<RowSpan> row_spans(const Image& image, int x, int y, int w, int h);

struct ClipRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // x1, y1 exclusive
};

// Draws with point sampling: each target pixel whose centre lies inside the
// parallelogram takes the nearest texel.
void raster_quad(Image& target, const ClipRect& clip, const Quad& quad, const Source& source, BlendMode mode);

}  // namespace eng
