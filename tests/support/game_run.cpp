/*
 * Brings up an engine with null graphics in a chosen room, and checks frame by frame whether a
 * scene has stalled. Both halves work on the shared global state and the current engine, so the
 * watchdog is meant to be stepped while a GameRun is alive, once after each engine step.
 */
#include "tests/support/game_run.h"

#include <gtest/gtest.h>

#include "core/global.h"
#include "core/obj_initializer.h"
#include "dialogue/obj_dialoguer.h"
#include "engine/audio/audio.h"
#include "engine/gfx/graphics.h"
#include "engine/runtime/platform.h"
#include "engine/runtime/room.h"
#include "story/scene.h"

namespace testing_support {

std::vector<std::string> world_rooms() {
  std::vector<std::string> order;
  std::string error;
  EXPECT_TRUE(eng::load_room_order(std::string(QM_SOURCE_DIR) + "/rooms/order.txt", order, error)) << error;
  return order;
}

GameRun::GameRun(const std::string& room, uint64_t seed, void (*prepare)()) {
  eng::platform().set_save_dir(dir.path().string());
  engine = std::make_unique<eng::Engine>();
  engine->random().seed(seed);
  engine->set_graphics(eng::make_graphics(eng::RenderBackend::null, 640, 480));
  eng::set_audio(eng::Audio::open(false));
  engine->add_service(&eng::audio());
  std::string error;
  const std::string rooms = std::string(QM_SOURCE_DIR) + "/rooms";
  EXPECT_TRUE(engine->load_room_order(rooms + "/order.txt", rooms, error)) << error;
  if (const std::string f = eng::find_data_file("sprites.json"); !f.empty()) engine->sprites().load(f, error);
  engine->graphics().set_sprites(&engine->sprites());
  if (const std::string f = eng::find_data_file("sounds.json"); !f.empty()) eng::audio().load_manifest(f, error);
  if (const std::string f = eng::find_data_file("paths.json"); !f.empty()) engine->load_paths(f);
  engine->on_restart = [](eng::Engine& e) { e.enter_room(0); };
  // The order matters: the reset drops what an earlier run left, game_startup sets up the new
  // game, prepare changes that, and only then is the room entered.
  global = Global{};
  game_startup();
  if (prepare) prepare();
  started = engine->enter_room(engine->room_index(room));
}

GameRun::~GameRun() { engine.reset(); }

bool SceneWatchdog::step() {
  // Once a report is written, every later call fails too.
  if (!report_.empty()) return false;
  eng::Engine& e = eng::engine();
  const auto scenes = e.all(eng::kind_of<obj_scene>());
  if (global.interact == 0 || scenes.empty()) {
    same_ = 0;
    last_.clear();
    return true;
  }
  std::string now = e.room_name() + (d_ex() != 0 ? " box" : "");
  for (eng::Instance* i : scenes) now += " | " + static_cast<obj_scene*>(i)->watch_state();
  if (now == last_) {
    // The frame that first stores a state counts as 0, so with a limit of 3 the fourth identical
    // frame fails.
    if (++same_ >= limit_) {
      report_ = "a scene holds the controls with nothing changing for " + std::to_string(limit_) + " frames: " + now;
      return false;
    }
  } else {
    same_ = 0;
    last_ = now;
  }
  return true;
}

}  // namespace testing_support
