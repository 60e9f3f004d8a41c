/*
 * Reads a setting as a number or as text, converting when the stored kind differs; an absent key,
 * or a text that is not wholly a number, gives the caller's fallback.
 */
#include "engine/runtime/value.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace eng {

double Value::as_number(double fallback) const {
  if (!is_string) return num;
  double out = 0;
  auto [p, ec] = std::from_chars(str.data(), str.data() + str.size(), out);
  // The whole text must parse: "12px" stops at the p, short of the end, and gives the fallback.
  if (ec != std::errc() || p != str.data() + str.size()) return fallback;
  return out;
}

std::string Value::as_string() const {
  if (is_string) return str;
  if (std::floor(num) == num && std::fabs(num) < 1e15) return std::to_string(static_cast<long long>(num));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.6g", num);
  return buf;
}

double setting_number(const Settings& s, const std::string& key, double fallback) {
  auto it = s.find(key);
  return it == s.end() ? fallback : it->second.as_number(fallback);
}

std::string setting_string(const Settings& s, const std::string& key, const std::string& fallback) {
  auto it = s.find(key);
  return it == s.end() ? fallback : it->second.as_string();
}

}  // namespace eng
