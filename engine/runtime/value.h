#pragma once
#include <string>
#include <unordered_map>

namespace eng {

// A setting read from data (a room object's property, a manifest field):
// a number or a text.
struct Value {
  double num = 0;
  std::string str;
  bool is_string = false;

  Value() = default;
  Value(double n) : num(n) {}
  Value(std::string s) : str(std::move(s)), is_string(true) {}
  double as_number(double fallback = 0) const;
  std::string as_string() const;
};

using Settings = std::unordered_map<std::string, Value>;

// Number of a setting, or the fallback when it is absent or not a number.
double setting_number(const Settings& s, const std::string& key, double fallback = 0);
std::string setting_string(const Settings& s, const std::string& key, const std::string& fallback = "");

}  // namespace eng
