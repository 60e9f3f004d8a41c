/*
 * Turns a path's control points into a polyline with running lengths, and answers position and
 * direction queries along it. load_paths reads paths from JSON and builds each one before
 * appending it. The queries use only the built samples and length, so build must run again after
 * points, smooth, closed or precision change.
 */
#include "engine/runtime/path.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/runtime/log.h"
#include "engine/runtime/mathutil.h"

namespace eng {

void Path::build() {
  samples.clear();
  cumulative.clear();
  length = 0;
  if (points.empty()) return;
  const size_t n = points.size();
  // A curve needs three points, so a smooth path with fewer is treated as straight.
  if (!smooth || n < 3) {
    samples = points;
    if (closed && n > 1) samples.push_back(points.front());
  } else {
    // Midpoint quadratic curves: the path passes the midpoints of its
    // segments, pulled toward the points between them. An open path keeps
    // its two end points.
    const size_t segs = closed ? n : n - 2;
    auto mid = [&](size_t a, size_t b) { return Point{(points[a].x + points[b].x) / 2, (points[a].y + points[b].y) / 2}; };
    if (!closed) samples.push_back(points.front());
    for (size_t s = 0; s < segs; ++s) {
      const size_t a = closed ? s : s, b = (a + 1) % n, c = (a + 2) % n;
      Point p0 = (!closed && s == 0) ? points[0] : mid(a, b);
      Point p2 = (!closed && s == segs - 1) ? points[n - 1] : mid(b, c);
      const Point& p1 = points[b];
      const int steps = std::max(1, precision);
      // A curve starts where the previous one ended, so step 0 is skipped to avoid a doubled
      // sample. Only the first curve of a closed path needs it; an open path has already stored
      // its first point. Four open points at precision 4 thus give 1 + 2 * 4 = 9 samples.
      for (int k = (s == 0 && closed) ? 0 : 1; k <= steps; ++k) {
        const double t = static_cast<double>(k) / steps;
        // Quadratic Bézier weights: halfway along, the ends count a quarter each and the control
        // point a half.
        const double u = 1 - t;
        samples.push_back(Point{u * u * p0.x + 2 * u * t * p1.x + t * t * p2.x,
                                u * u * p0.y + 2 * u * t * p1.y + t * t * p2.y});
      }
    }
  }
  // Keeps cumulative the same size as samples, with entry 0 for the start.
  cumulative.push_back(0);
  for (size_t i = 1; i < samples.size(); ++i) {
    length += point_distance(samples[i - 1].x, samples[i - 1].y, samples[i].x, samples[i].y);
    cumulative.push_back(length);
  }
}

Path::Point Path::at(double position) const {
  if (samples.empty()) return Point{};
  if (samples.size() == 1 || length <= 0) return samples.front();
  // Works by distance, not by sample count. For samples (0,0), (3,4), (3,10) the cumulative
  // lengths are 0, 5, 11; position 0.5 gives target 5.5, half a pixel into the second segment, so
  // the result is (3, 4.5).
  const double target = clamp(position, 0, 1) * length;
  size_t i = 1;
  while (i < samples.size() - 1 && cumulative[i] < target) ++i;
  const double seg = cumulative[i] - cumulative[i - 1];
  // Repeated points make a segment of length 0, which must not be divided by.
  const double t = seg > 0 ? (target - cumulative[i - 1]) / seg : 0;
  return Point{samples[i - 1].x + (samples[i].x - samples[i - 1].x) * t,
               samples[i - 1].y + (samples[i].y - samples[i - 1].y) * t};
}

double Path::direction_at(double position) const {
  // One pixel expressed as a position: 0.005 on a path 200 long. The direction is that of the
  // chord from a pixel before to a pixel after, shortened at either end, as positions do not wrap
  // even on a closed path.
  const double step = length > 0 ? 1.0 / length : 0.01;
  const Point a = at(std::max(0.0, position - step)), b = at(std::min(1.0, position + step));
  return point_direction(a.x, a.y, b.x, b.y);
}

bool load_paths(const std::string& file, std::vector<Path>& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    log_line("paths: " + file + ": cannot be opened");
    return false;
  }
  // With exceptions turned off, a parse failure comes back as a discarded value, tested next.
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("paths") || !doc["paths"].is_array()) {
    log_line("paths: " + file + ": not a path file");
    return false;
  }
  for (const auto& p : doc["paths"]) {
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("points") ||
        !p["points"].is_array()) {
      log_line("paths: " + file + ": a path without a name or points; skipped");
      continue;
    }
    Path path;
    path.name = p["name"].get<std::string>();
    path.smooth = p.contains("smooth") && p["smooth"].is_boolean() && p["smooth"].get<bool>();
    path.closed = p.contains("closed") && p["closed"].is_boolean() && p["closed"].get<bool>();
    // The file's value is limited to 1..8 and doubled, so 3 gives 6 steps and 20 gives 16; without
    // one the default of 4 stays.
    if (p.contains("precision") && p["precision"].is_number_integer())
      path.precision = std::clamp(p["precision"].get<int>(), 1, 8) * 2;
    bool good = true;
    for (const auto& pt : p["points"]) {
      if (!pt.is_array() || pt.size() < 2 || !pt[0].is_number() || !pt[1].is_number()) {
        good = false;
        break;
      }
      path.points.push_back(Path::Point{pt[0].get<double>(), pt[1].get<double>()});
    }
    // One bad point drops the whole path. Nothing is appended for it, so the paths after it get
    // lower indices in `out`.
    if (!good || path.points.empty()) {
      log_line("paths: " + file + ": path \"" + path.name + "\" has a malformed point; skipped");
      continue;
    }
    path.build();
    out.push_back(std::move(path));
  }
  return true;
}

}  // namespace eng
