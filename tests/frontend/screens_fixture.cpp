/*
 * Runs the game inside the test process, one engine per Game object. The constructor resets the
 * globals and then installs the platform, the engine, its graphics, the audio and the data files;
 * boot or start_in enters a room, and step carries each frame, handing the keys held in `devices`
 * to the input before the engine moves. The globals, the platform and the audio are shared by the
 * whole process, so only one Game may be alive at a time.
 */
#include "tests/frontend/screens_fixture.h"

#include <gtest/gtest.h>

#include "core/obj_initializer.h"
#include "engine/audio/audio.h"
#include "engine/audio/virtual_backend.h"
#include "engine/gfx/graphics.h"
#include "engine/io/files.h"

namespace screens_test {

namespace {

class FakePlatform : public eng::Platform {
 public:
  int display_width() const override { return 1280; }
  int display_height() const override { return 960; }
  std::string system_language() const override { return "en"; }
};

}  // namespace

Game::Game(const std::string& savedir) {
  global = Global{};
  auto p = std::make_unique<FakePlatform>();
  p->set_save_dir(savedir.empty() ? dir.path().string() : savedir);
  eng::set_platform(std::move(p));
  engine = std::make_unique<eng::Engine>();
  engine->set_graphics(std::make_unique<eng::Graphics>(eng::RenderBackend::software, 640, 480));
  eng::set_audio(std::make_unique<eng::Audio>(std::make_unique<eng::VirtualBackend>(60)));
  engine->add_service(&eng::audio());
  std::string error;
  if (const std::string f = eng::find_data_file("sprites.json"); !f.empty()) engine->sprites().load(f, error);
  engine->graphics().set_sprites(&engine->sprites());
  if (const std::string f = eng::find_data_file("sounds.json"); !f.empty()) eng::audio().load_manifest(f, error);
  const std::string rooms = std::string(QM_SOURCE_DIR) + "/rooms";
  EXPECT_TRUE(engine->load_room_order(rooms + "/order.txt", rooms, error)) << error;
  // A static hook outlives the test that set it, so it is cleared for each new Game.
  obj_initializer::sound_group_ready = nullptr;
  engine->on_restart = [](eng::Engine& e) { e.enter_room(0); };
}

// The audio service is taken out while engine and audio both still exist, and the engine goes
// before the audio and the platform it was built on.
Game::~Game() {
  engine->remove_service(&eng::audio());
  engine.reset();
  eng::set_audio(nullptr);
  eng::set_platform(nullptr);
}

void Game::boot() { ASSERT_TRUE(engine->enter_room(0)); }

void Game::start_in(const std::string& room) {
  game_startup();
  const int index = engine->room_index(room);
  ASSERT_GE(index, 0) << room;
  ASSERT_TRUE(engine->enter_room(index));
}

void Game::step() {
  engine->input().advance(devices);
  engine->step();
}

void Game::press(SDL_Keycode key) {
  hold(key);
  step();
  release(key);
}

// The frame comes before the question: a condition that already holds still costs one frame and
// returns 1, and a limit of 0 returns -1 without stepping.
int Game::run_until(const std::function<bool()>& done, int limit) {
  for (int n = 1; n <= limit; ++n) {
    step();
    if (done()) return n;
  }
  return -1;
}

int Game::run_until_room(const std::string& name, int limit) {
  return run_until([&] { return room() == name; }, limit);
}

}  // namespace screens_test
