#pragma once
// The real game on a stand-in display, headless (software picture, virtual
// sound), with the save directory in a fresh temporary folder, driven by
// held keys frame by frame.
#include <SDL2/SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "core/global.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/platform.h"
#include "tests/support/temp_dir.h"

namespace screens_test {

class Game {
 public:
  // The save directory is a fresh temporary folder, or `savedir` when given.
  explicit Game(const std::string& savedir = "");
  ~Game();
  Game(const Game&) = delete;
  Game& operator=(const Game&) = delete;

  // Enters the first room, as the program starts.
  void boot();
  // Start-up, then straight into a room (as --room does).
  void start_in(const std::string& room);
  void step();
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  // Holds a key for one frame (pressed in that frame); released from the next.
  void press(SDL_Keycode key);
  // A press and one more frame with the key up, so a next press counts.
  void tap(SDL_Keycode key) {
    press(key);
    step();
  }
  void hold(SDL_Keycode key) { devices.keys.insert(key); }
  void release(SDL_Keycode key) { devices.keys.erase(key); }
  // Steps until `done` holds (checked after each frame), at most `limit`
  // frames; the frames taken, or -1.
  int run_until(const std::function<bool()>& done, int limit);
  int run_until_room(const std::string& room, int limit);
  const std::string& room() const { return engine->room_name(); }
  template <class T>
  T* find() const {
    return engine->first<T>();
  }

  testing_support::TempDir dir;
  std::unique_ptr<eng::Engine> engine;
  eng::DeviceState devices;
};

// Keys of the default bindings.
constexpr SDL_Keycode key_confirm = SDLK_z;  // JUMP
constexpr SDL_Keycode key_cancel = SDLK_x;   // ACTION
constexpr SDL_Keycode key_enter = SDLK_RETURN;
constexpr SDL_Keycode key_shift = SDLK_LSHIFT;
constexpr SDL_Keycode key_down = SDLK_DOWN, key_up = SDLK_UP, key_left = SDLK_LEFT, key_right = SDLK_RIGHT;


}  // namespace screens_test
