#pragma once
// A small field for the overworld tests: an engine with stand-in sprites of
// known geometry, the swing paths, the fixture rooms, and the logical inputs
// driven by hand.
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "overworld/field.h"

namespace fixture {

// Sprite numbers of the fixture's own shapes.
enum : int {
  tile = 900,      // 16x16 solid block
  ramp = 901,      // 16x16 ramp rising to the right
  water = 902,     // 16x16 water block (scaled)
  tall = 903,      // 16x48 door, doorway, marker
  point = 904,     // 20x20 grab point
  sign = 905,      // 20x30 examinable
  actor = 906,     // 20x20 actor, origin at its top-left
};

void add_sprites(eng::Engine& e);

// One field: build as many as a test needs (each resets the game state).
class Stage {
 public:
  Stage();
  ~Stage();
  Stage(const Stage&) = delete;
  Stage& operator=(const Stage&) = delete;

  // Instances with a sprite, scaled: a solid of w x h pixels from (x, y).
  eng::Instance* solid(double x, double y, double w, double h);
  template <class T>
  T* put(int sprite, double x, double y, double xs = 1, double ys = 1) {
    T* i = engine.create<T>(x, y);
    i->sprite_index = sprite;
    i->image_xscale = xs;
    i->image_yscale = ys;
    return i;
  }

  // Inputs: held from now until released; pressed in the first frame held.
  void hold(int input) { down_.insert(input); }
  void release(int input) { down_.erase(input); }
  void tap(int input) {
    hold(input);
    step();
    release(input);
  }
  void step(int frames = 1);
  // Steps until the condition holds or the limit passes; the frames taken.
  template <class F>
  int step_until(F&& done, int limit = 2000) {
    int n = 0;
    while (!done() && n < limit) {
      step();
      ++n;
    }
    return n;
  }
  // Enters a fixture room of tests/rooms by name (the room order is `order`).
  void use_rooms(std::vector<std::string> order);
  void enter(const std::string& room);
  // A room order of empty rooms (w x h) by these names, for rules keyed by a
  // room or by its place in the order; enter them with enter().
  void use_blank_rooms(const std::vector<std::string>& order, double w = 320, double h = 240);

  eng::Engine engine;

 private:
  std::set<int> down_, before_;
  std::shared_ptr<void> blank_rooms_;
};

class Field : public ::testing::Test, public Stage {};

}  // namespace fixture
