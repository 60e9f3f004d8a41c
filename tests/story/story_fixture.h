#pragma once
// The story's tests: the real game in a room of the world, keys held by the
// test, and the scene watchdog on every frame.
#include <gtest/gtest.h>

#include <SDL.h>

#include <set>
#include <string>

#include "core/global.h"
#include "tests/support/game_run.h"

namespace story_test {

class Game : public testing_support::GameRun {
 public:
  explicit Game(const std::string& room, void (*prepare)() = nullptr) : GameRun(room, 1, prepare) {
    EXPECT_TRUE(started) << room;
  }
  void hold(SDL_Keycode k) { keys_.insert(k); }
  void release(SDL_Keycode k) { keys_.erase(k); }
  void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) {
      eng::DeviceState d;
      d.keys = keys_;
      engine->input().advance(d);
      engine->step();
      EXPECT_TRUE(watchdog.step()) << watchdog.report();
    }
  }
  void tap(SDL_Keycode k) {
    hold(k);
    step();
    release(k);
    step();
  }
  // Steps until the condition holds or `limit` frames pass; true when it held.
  template <class F>
  bool step_until(F&& done, int limit = 3000) {
    for (int n = 0; n < limit; ++n) {
      if (done()) return true;
      step();
    }
    return done();
  }

  testing_support::SceneWatchdog watchdog;

 private:
  std::set<SDL_Keycode> keys_;
};

}  // namespace story_test
