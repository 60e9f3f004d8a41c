#pragma once
// Start-up: placed in the first room, it settles the settings file, gives the
// game state its defaults, makes the objects that live across rooms and,
// once the sound group has loaded, goes on to the intro or the menu.
#include "engine/runtime/engine.h"

#include <string>
#include <vector>

// Steps 1-9 of start-up, also used to start a test run straight in a room.
void game_startup();

// Test tooling (--set): "NAME=VALUE" assignments that every following
// game_startup applies on the new game's state. Returns false with the reason
// when one of them cannot be applied; then none is kept.
bool set_startup_assignments(const std::vector<std::string>& assignments, std::string& error);

class obj_initializer final : public eng::Instance {
  QM_KIND(obj_initializer, eng::Instance)
 public:
  void on_create() override { game_startup(); }
  void on_begin_update() override;
  void on_draw() override {}

  // Whether the sound group has loaded; tests may hold start-up back with it.
  static inline bool (*sound_group_ready)() = nullptr;

 private:
  bool left_ = false;
};
