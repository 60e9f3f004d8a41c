// The game's start-up: loads the game's data and enters the first room.
#include "core/game_start.h"

#include <string>

#include "core/global.h"
#include "core/obj_initializer.h"
#include "engine/audio/audio.h"
#include "engine/runtime/data_dirs.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace {

bool load_data(eng::Engine& e) {
  std::string error;
  const std::string rooms = eng::data_dirs().source + "/rooms";
  if (!e.load_room_order(rooms + "/order.txt", rooms, error)) {
    eng::log_line("rooms: " + error);
    return false;
  }
  // The manifests are optional while their assets are still being made.
  if (const std::string f = eng::find_data_file("sprites.json"); !f.empty() && !e.sprites().load(f, error))
    eng::log_line("sprites: " + error);
  e.graphics().set_sprites(&e.sprites());
  if (const std::string f = eng::find_data_file("sounds.json"); !f.empty() && !eng::audio().load_manifest(f, error))
    eng::log_line("sounds: " + error);
  if (const std::string f = eng::find_data_file("paths.json"); !f.empty() && !e.load_paths(f))
    eng::log_line("paths: could not read " + f);
  return true;
}

bool start(eng::Engine& e, const eng::RunOptions& options) {
  if (!load_data(e)) return false;
  if (std::string error; !set_startup_assignments(options.sets, error)) {
    eng::log_line("--set: " + error);
    return false;
  }
  if (options.start_room.empty()) return e.enter_room(0);
  // Straight into a room on the state of a new game: start-up without the
  // way through the intro.
  const int room = e.room_index(options.start_room);
  if (room < 0) {
    eng::log_line("no room named " + options.start_room);
    return false;
  }
  game_startup();
  return e.enter_room(room);
}

}  // namespace

eng::GameHooks game_hooks() {
  eng::GameHooks hooks;
  hooks.start = start;
  hooks.dump_globals = [] { return dump_globals(); };
  return hooks;
}
