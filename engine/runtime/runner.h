#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/gfx/graphics.h"
#include "engine/runtime/input.h"

namespace eng {

class Engine;

// The command line of the program.
struct RunOptions {
  bool headless = false;
  int64_t frames = -1;  // stop after this many frames; -1 runs until the game ends
  std::string input_file;
  std::string record_file;
  uint64_t seed = 0;
  bool seed_given = false;
  std::string savedir;
  std::vector<std::pair<uint64_t, std::string>> screenshots;  // frame, PNG file
  RenderBackend renderer = RenderBackend::window;
  bool renderer_given = false;
  bool mobile = false;
  std::string start_room;  // --room: start there, on the state of a new game
  std::string dump_state;  // --dump-state FILE
  std::vector<std::string> sets;  // --set NAME=VALUE, in order: test tooling
};

// Returns 0 and fills `out`, or prints the reason and usage and returns 2.
int parse_command_line(int argc, const char* const* argv, RunOptions& out, std::string& message);
std::string usage_text();

// What the game gives the runner.
struct GameHooks {
  // Loads the game's data into the engine and enters the first room (or
  // options.start_room). Returns false when the game cannot start.
  std::function<bool(Engine&, const RunOptions&)> start;
  // Every global of the game state by name, for --dump-state.
  std::function<nlohmann::json()> dump_globals;
  // Test tooling (the route driver): changes the device states of the frame
  // about to run, after the input script's, from the game's state.
  std::function<void(Engine&, DeviceState&)> drive;
};

// Parses the command line, runs the frame loop until the game ends or the
// frame limit, and returns the exit code.
int run_main(int argc, const char* const* argv, const GameHooks& hooks);

// The state dump of --dump-state: frame, room, room_index, globals, instances.
nlohmann::json dump_state(const Engine& engine, const GameHooks& hooks);
// The dump as --dump-state writes it; texts that are not valid UTF-8 (a name
// from an old save) come out with their bad bytes replaced.
std::string dump_state_text(const Engine& engine, const GameHooks& hooks);

}  // namespace eng
