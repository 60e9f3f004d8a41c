/*
 * Paints a textured parallelogram into an image by walking the target pixels and working out which
 * texel each one shows. raster_quad cuts the clip to the target and picks the blend mode once per
 * quad; raster then takes a quick row-wise path for upright quads of one colour and solves for
 * texture coordinates pixel by pixel for the rest. Pixel access inside has no bounds checks, so it
 * relies on that cut and on a source rectangle lying within its image.
 */
#include "engine/gfx/raster.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Division by 255, rounded down and exact for products of two bytes: 255 * 255 = 65025, plus 1
// plus 254 is 65280, which shifts to 255.
inline uint32_t div255(uint32_t v) { return (v + 1 + (v >> 8)) >> 8; }

template <BlendMode M>
inline void blend(Pixel& d, Pixel s) {
  const uint32_t sa = s >> 24;
  if (sa == 0) return;
  const uint32_t sr = (s >> 16) & 0xFF, sg = (s >> 8) & 0xFF, sb = s & 0xFF;
  const uint32_t da = d >> 24, dr = (d >> 16) & 0xFF, dg = (d >> 8) & 0xFF, db = d & 0xFF;
  uint32_t r, g, b, a;
  if constexpr (M == BlendMode::normal) {
    if (sa == 255) {
      d = s;
      return;
    }
    const uint32_t ia = 255 - sa;
    // sa + ia is 255, so the sum stays within 255 * 255 and one division is enough. White at
    // opacity 128 over opaque black gives 128 in each colour and an opacity of 128 + 127 = 255.
    r = div255(sr * sa + dr * ia);
    g = div255(sg * sa + dg * ia);
    b = div255(sb * sa + db * ia);
    a = sa + div255(da * ia);
  } else if constexpr (M == BlendMode::add) {
    r = std::min(255u, dr + div255(sr * sa));
    g = std::min(255u, dg + div255(sg * sa));
    b = std::min(255u, db + div255(sb * sa));
    a = sa + div255(da * (255 - sa));
  } else {
    // An opaque source of 128 over a destination of 128 gives 128 + 63 = 191, where add would
    // reach 255.
    r = std::min(255u, div255(sr * sa) + div255(dr * (255 - sr)));
    g = std::min(255u, div255(sg * sa) + div255(dg * (255 - sg)));
    b = std::min(255u, div255(sb * sa) + div255(db * (255 - sb)));
    a = sa + div255(da * (255 - sa));
  }
  d = a << 24 | r << 16 | g << 8 | b;
}

// Texel times colour; a flat draw keeps only the texel's opacity.
inline Pixel modulate(Pixel t, Pixel c, bool flat) {
  const uint32_t a = div255((t >> 24) * (c >> 24));
  if (flat) return a << 24 | (c & 0xFFFFFF);
  const uint32_t r = div255(((t >> 16) & 0xFF) * ((c >> 16) & 0xFF));
  const uint32_t g = div255(((t >> 8) & 0xFF) * ((c >> 8) & 0xFF));
  const uint32_t b = div255((t & 0xFF) * (c & 0xFF));
  return a << 24 | r << 16 | g << 8 | b;
}

inline Pixel lerp_pixel(Pixel a, Pixel b, double t) {
  Pixel out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const double ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
    out |= static_cast<uint32_t>(std::lround(ca + (cb - ca) * t)) << shift;
  }
  return out;
}

template <BlendMode M>
void raster(Image& target, const ClipRect& clip, const Quad& q, const Source& src) {
  const double ox = q.x[0], oy = q.y[0];
  const double ux = q.x[1] - ox, uy = q.y[1] - oy;
  const double vx = q.x[3] - ox, vy = q.y[3] - oy;
  const double det = ux * vy - uy * vx;
  // No area, as with a particle of size 0: there is nothing to paint, and the divisions by ux, vy
  // and det below need this case ruled out.
  if (std::abs(det) < 1e-9) return;

  const double xs[4] = {ox, ox + ux, ox + ux + vx, ox + vx};
  const double ys[4] = {oy, oy + uy, oy + uy + vy, oy + vy};
  const double minx = *std::min_element(xs, xs + 4), maxx = *std::max_element(xs, xs + 4);
  const double miny = *std::min_element(ys, ys + 4), maxy = *std::max_element(ys, ys + 4);
  // Pixels whose centre (p + 0.5) can fall inside.
  const int px0 = std::max(clip.x0, static_cast<int>(std::ceil(minx - 0.5)));
  // A right edge at 5.5 still lets in column 5, whose centre on an upright quad gives u = 1; the
  // half-open tests below turn it away, so quads that share such an edge do not both paint it.
  const int px1 = std::min(clip.x1 - 1, static_cast<int>(std::floor(maxx - 0.5)));
  const int py0 = std::max(clip.y0, static_cast<int>(std::ceil(miny - 0.5)));
  const int py1 = std::min(clip.y1 - 1, static_cast<int>(std::floor(maxy - 0.5)));
  if (px0 > px1 || py0 > py1) return;

  static const Image white(1, 1, 0xFFFFFFFF);
  const Image& tex = src.image ? *src.image : white;
  const int sx = src.image ? src.x : 0, sy = src.image ? src.y : 0;
  const int sw = src.image ? std::max(1, src.w) : 1, sh = src.image ? std::max(1, src.h) : 1;
  const bool uniform = q.colour[0] == q.colour[1] && q.colour[0] == q.colour[2] && q.colour[0] == q.colour[3];
  const Pixel c0 = q.colour[0];
  const bool plain = uniform && c0 == 0xFFFFFFFF && !src.flat;

  if (uy == 0 && vx == 0 && uniform) {
    // Axis-aligned (mirrored or not): one texel column per target column,
    // running one way or the other across the visible columns [a, b].
    static thread_local std::vector<int> cols;
    cols.assign(static_cast<size_t>(px1 - px0 + 1), -1);
    int a = -1, b = -2;
    for (int px = px0; px <= px1; ++px) {
      const double u = (px + 0.5 - ox) / ux;
      if (u >= 0 && u < 1) {
        // For a mirrored quad ux is negative and u still runs from 0 to 1. The min guards against
        // u * sw rounding up to sw.
        cols[px - px0] = std::min(sw - 1, static_cast<int>(u * sw));
        if (a < 0) a = px - px0;
        b = px - px0;
      }
    }
    if (a < 0) return;
    const bool rising = ux > 0;
    for (int py = py0; py <= py1; ++py) {
      const double v = (py + 0.5 - oy) / vy;
      if (v < 0 || v >= 1) continue;
      const int row = std::min(sh - 1, static_cast<int>(v * sh));
      int first = a, last = b;
      if (src.spans) {
        const RowSpan span = src.spans[row];
        if (span.lo > span.hi) continue;
        const int* begin = cols.data() + a;
        const int* end = cols.data() + b + 1;
        // The target columns whose texel lies within the row's opaque span.
        if (rising) {
          // cols never falls between a and b, so a binary search finds the ends: texels 0 0 1 1 2
          // 2 3 3 with a span of 1 to 2 give first 2 and last 5. A span that no column hits leaves
          // last below first, and nothing is drawn.
          first = static_cast<int>(std::partition_point(begin, end, [&](int c) { return c < span.lo; }) - cols.data());
          last = static_cast<int>(std::partition_point(begin, end, [&](int c) { return c <= span.hi; }) - cols.data()) - 1;
        } else {
          first = static_cast<int>(std::partition_point(begin, end, [&](int c) { return c > span.hi; }) - cols.data());
          last = static_cast<int>(std::partition_point(begin, end, [&](int c) { return c >= span.lo; }) - cols.data()) - 1;
        }
      }
      const Pixel* trow = &tex.px[static_cast<size_t>(sy + row) * tex.w + sx];
      Pixel* drow = &target.px[static_cast<size_t>(py) * target.w + px0];
      const int* col = cols.data();
      if (plain) {
        for (int i = first; i <= last; ++i) {
          const Pixel t = trow[col[i]];
          if constexpr (M == BlendMode::normal) {
            if ((t >> 24) == 255) {
              drow[i] = t;
              continue;
            }
          }
          blend<M>(drow[i], t);
        }
      } else {
        for (int i = first; i <= last; ++i) {
          const Pixel t = trow[col[i]];
          if (t >> 24) blend<M>(drow[i], modulate(t, c0, src.flat));
        }
      }
    }
    return;
  }

  const double dudx = vy / det, dvdx = -uy / det;
  for (int py = py0; py <= py1; ++py) {
    const double dy = py + 0.5 - oy;
    const double dx0 = px0 + 0.5 - ox;
    // Solves for the position along the quad's own two edges. Starting each row afresh keeps the
    // rounding error of the repeated additions within one row.
    double u = (dx0 * vy - dy * vx) / det;
    double v = (ux * dy - uy * dx0) / det;
    Pixel* drow = &target.px[static_cast<size_t>(py) * target.w];
    for (int px = px0; px <= px1; ++px, u += dudx, v += dvdx) {
      // Not a break: pixels to the left of a slanted quad are outside too.
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      const Pixel t = tex.px[static_cast<size_t>(sy + std::min(sh - 1, static_cast<int>(v * sh))) * tex.w + sx +
                             std::min(sw - 1, static_cast<int>(u * sw))];
      if (!(t >> 24)) continue;
      Pixel c = c0;
      // The corners go round the quad, so the bottom edge runs from 3 to 2.
      if (!uniform) c = lerp_pixel(lerp_pixel(q.colour[0], q.colour[1], u), lerp_pixel(q.colour[3], q.colour[2], u), v);
      blend<M>(drow[px], plain ? t : modulate(t, c, src.flat));
    }
  }
}

}  // namespace

std::vector<RowSpan> row_spans(const Image& image, int x, int y, int w, int h) {
  std::vector<RowSpan> out(static_cast<size_t>(std::max(0, h)));
  for (int r = 0; r < h; ++r) {
    if (y + r < 0 || y + r >= image.h) continue;
    int lo = -1, hi = -2;
    // Only the outer ends are kept: opacities 0 9 0 255 0 give 1 to 3, and the hole at 2 is left
    // for the blend to skip.
    for (int c = 0; c < w && x + c < image.w; ++c)
      if (x + c >= 0 && (image.at(x + c, y + r) >> 24)) {
        if (lo < 0) lo = c;
        hi = c;
      }
    if (lo >= 0) out[r] = RowSpan{static_cast<int16_t>(lo), static_cast<int16_t>(hi)};
  }
  return out;
}

void raster_quad(Image& target, const ClipRect& clip, const Quad& quad, const Source& source, BlendMode mode) {
  if (target.empty()) return;
  ClipRect c{std::max(0, clip.x0), std::max(0, clip.y0), std::min(target.w, clip.x1), std::min(target.h, clip.y1)};
  switch (mode) {
    case BlendMode::normal: raster<BlendMode::normal>(target, c, quad, source); break;
    case BlendMode::add: raster<BlendMode::add>(target, c, quad, source); break;
    case BlendMode::screen: raster<BlendMode::screen>(target, c, quad, source); break;
  }
}

}  // namespace eng
