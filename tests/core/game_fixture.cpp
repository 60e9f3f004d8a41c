/*
 * Sets up a whole game on fakes: the constructor replaces the shared global state, installs the
 * platform and gives the engine its window, and boot() then enters room 0. Each step hands the
 * device state to the input before the engine runs one frame.
 */
#include "tests/core/game_fixture.h"

#include <gtest/gtest.h>

#include "core/obj_initializer.h"

namespace core_test {

Game::Game(int display_w, int display_h, bool mobile) {
  global = Global{};
  auto p = std::make_unique<FakePlatform>();
  p->display_w = display_w;
  p->display_h = display_h;
  p->set_save_dir(dir.path().string());
  p->set_mobile(mobile);
  // Kept before the move empties p; eng::set_platform() takes the ownership.
  platform = p.get();
  eng::set_platform(std::move(p));
  engine = std::make_unique<eng::Engine>();
  auto w = std::make_unique<FakeWindow>(display_w, display_h);
  window = w.get();
  engine->set_graphics(std::move(w));
  std::string error;
  if (const std::string f = eng::find_data_file("sprites.json"); !f.empty()) engine->sprites().load(f, error);
  engine->graphics().set_sprites(&engine->sprites());
  const std::string rooms = std::string(QM_SOURCE_DIR) + "/rooms";
  EXPECT_TRUE(engine->load_room_order(rooms + "/order.txt", rooms, error)) << error;
  obj_initializer::sound_group_ready = nullptr;
}

Game::~Game() {
  obj_initializer::sound_group_ready = nullptr;
  // The engine goes first, while the platform it ran on is still installed.
  engine.reset();
  eng::set_platform(nullptr);
}

void Game::boot() {
  engine->on_restart = [](eng::Engine& e) { e.enter_room(0); };
  ASSERT_TRUE(engine->enter_room(0));
}

void Game::step(const eng::DeviceState& d) {
  engine->input().advance(d);
  engine->step();
}

std::string Game::config() const { return testing_support::read_file(dir.file("true_config.ini")); }

}  // namespace core_test
