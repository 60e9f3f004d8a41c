/*
 * Boils a finished run down to one JSON object that can be compared with another run's. Values
 * come from the state dump by name, file names and the text of game.ini from the save folder. A
 * watched value the dump lacks becomes null, so the set of names stays the same between runs.
 */
#include "tests/support/route_summary.h"

#include <algorithm>
#include <filesystem>

#include "tests/support/temp_dir.h"

namespace testing_support {

const std::vector<std::string>& route_watch_names() {
  static const std::vector<std::string> names = {
      "plot",      "lang",      "flag[0]",   "flag[2]",   "flag[3]",     "flag[4]",     "flag[13]",
      "flag[15]",  "flag[26]",  "flag[27]",  "flag[28]",  "flag[40]",    "flag[41]",    "flag[44]",
      "flag[182]", "char[0]",   "char[1]",   "char[2]",   "charname[1]", "charname[2]", "charname[3]",
      "charname[4]", "charname[5]", "lvl",   "gild"};
  return names;
}

nlohmann::json global_by_name(const nlohmann::json& globals, const std::string& name) {
  const auto open = name.find('[');
  if (open == std::string::npos) return globals.contains(name) ? globals[name] : nlohmann::json();
  const std::string base = name.substr(0, open);
  // For "flag[26]" the base is "flag" and the index 26, as stoul stops at the "]".
  const size_t index = std::stoul(name.substr(open + 1));
  if (!globals.contains(base) || !globals[base].is_array() || index >= globals[base].size()) return {};
  return globals[base][index];
}

nlohmann::json route_summary(const nlohmann::json& dump, const std::string& save_dir) {
  nlohmann::json s;
  s["room"] = dump.value("room", "");
  s["frame"] = dump.value("frame", 0);
  nlohmann::json values = nlohmann::json::object();
  if (dump.contains("globals"))
    for (const auto& n : route_watch_names()) values[n] = global_by_name(dump["globals"], n);
  s["values"] = values;
  std::vector<std::string> files;
  // With an error code, a save folder that does not exist gives an empty list instead of an
  // exception.
  std::error_code ec;
  for (const auto& f : std::filesystem::directory_iterator(save_dir, ec)) files.push_back(f.path().filename().string());
  // Directory order is unspecified; unsorted, two equal runs could differ.
  std::sort(files.begin(), files.end());
  s["files"] = files;
  s["game.ini"] = read_file((std::filesystem::path(save_dir) / "game.ini").string());
  return s;
}

}  // namespace testing_support
