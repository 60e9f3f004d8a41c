#pragma once
// The real program, headless, started in a room on the state of a new game
// and played by an input script; its state dump at the last frame.
#include <string>

#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.h"

namespace testing_support {

// Runs `frames` frames of `room` with seed 7 and the null renderer, saving in
// dir/save; a run that does not end cleanly fails the calling test.
nlohmann::json run_program(const TempDir& dir, const std::string& room, const std::string& script, int frames);

}  // namespace testing_support
