#pragma once
#include <string>
#include <vector>

namespace eng {

// A stored curve of points, straight or smooth, closed or open.
struct Path {
  struct Point {
    double x = 0, y = 0;
  };
  std::string name;
  std::vector<Point> points;
  bool smooth = false;
  bool closed = false;
  int precision = 4;  // subdivisions per segment of a smooth path

  // The curve as a polyline, and the length along it.
  std::vector<Point> samples;
  std::vector<double> cumulative;  // length up to each sample
  double length = 0;

  void build();                          // fills samples from points
  Point at(double position) const;       // position 0..1 along the length
  double direction_at(double position) const;  // degrees, counter-clockwise
};

enum class PathEnd { stop = 0, restart = 1, keep_going = 2, reverse = 3 };

// What an instance keeps of the path it follows.
struct PathState {
  int path = -1;          // index into the engine's path list, -1 none
  double position = 0;    // 0..1
  double speed = 0;       // pixels a frame along the path; negative runs backward
  PathEnd end_action = PathEnd::stop;
  bool absolute = false;
  double origin_x = 0, origin_y = 0;  // where the path's point 0 lies for a relative path
};

// Loads every path from a JSON file:
// {"paths": [{"name": "...", "smooth": true, "closed": false, "points": [[x, y], ...]}]}
// Returns false (and logs) when the file is missing or garbled; malformed paths are skipped.
bool load_paths(const std::string& file, std::vector<Path>& out);

}  // namespace eng
