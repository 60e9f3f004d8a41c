#pragma once
#include <cmath>

namespace eng {

// Game numbers are compared with a tolerance.
constexpr double epsilon = 0.00001;
inline bool approx_eq(double a, double b) { return std::fabs(a - b) < epsilon; }
inline bool approx_zero(double a) { return std::fabs(a) < epsilon; }
inline bool approx_lt(double a, double b) { return a < b && !approx_eq(a, b); }
inline bool approx_gt(double a, double b) { return a > b && !approx_eq(a, b); }
inline bool approx_le(double a, double b) { return a < b || approx_eq(a, b); }
inline bool approx_ge(double a, double b) { return a > b || approx_eq(a, b); }
// Sign with the tolerance: 0 for magnitudes below epsilon.
inline double sign_tol(double a) { return approx_zero(a) ? 0.0 : (a > 0 ? 1.0 : -1.0); }
inline double sign(double a) { return a > 0 ? 1.0 : (a < 0 ? -1.0 : 0.0); }
// Nearest whole number, halves away from zero.
inline double round_half_away(double a) { return std::round(a); }
inline double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
// value + (target - value) * p
inline double approach(double value, double target, double p) { return value + (target - value) * p; }

constexpr double pi = 3.14159265358979323846;
inline double degtorad(double d) { return d * pi / 180.0; }
inline double radtodeg(double r) { return r * 180.0 / pi; }
// Directions in degrees, counter-clockwise, 0 to the right, y growing downward.
inline double lengthdir_x(double len, double dir) { return len * std::cos(degtorad(dir)); }
inline double lengthdir_y(double len, double dir) { return -len * std::sin(degtorad(dir)); }
inline double point_direction(double x1, double y1, double x2, double y2) {
  double d = radtodeg(std::atan2(-(y2 - y1), x2 - x1));
  return d < 0 ? d + 360.0 : d;
}
inline double point_distance(double x1, double y1, double x2, double y2) { return std::hypot(x2 - x1, y2 - y1); }

}  // namespace eng
