#pragma once
// What a playthrough ends with, in a form two runs can be compared by: the
// room, the frame, the values a route watches, the files of the save folder
// and the persistent "game.ini".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace testing_support {

// The names every route watches ("plot", "flag[26]", "char[1]", ...).
const std::vector<std::string>& route_watch_names();

// The summary of a run from its --dump-state text and its save folder.
nlohmann::json route_summary(const nlohmann::json& dump, const std::string& save_dir);

// A value of the dump's globals by its --set name; null when it has none.
nlohmann::json global_by_name(const nlohmann::json& globals, const std::string& name);

}  // namespace testing_support
