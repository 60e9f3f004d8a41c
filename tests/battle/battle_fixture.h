#pragma once
// A battle on the overworld tests' field: a floor, the leader and the
// controller with the party asked for, and fixture enemies that keep the
// enemy protocol (they decide in their begin update, take the requested
// enemy phase, arm the turn timer once a phase, answer an ACT and end the
// battle text phase).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "battle/battle.h"
#include "battle/obj_battlecontroller.h"
#include "battle/obj_enemy_parent.h"
#include "core/global.h"
#include "engine/audio/audio.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "tests/overworld/field_fixture.h"

namespace battle_fixture {

class fx_enemy : public obj_enemy_parent {
  QM_KIND(fx_enemy, obj_enemy_parent)
 public:
  uint64_t act_end_frame = 0;
  double kind_type = 1;  // its enemy type  // the frame it ended the battle text phase
  void on_begin_update() override;
  void on_user_event(int n) override;
};

// Runs `fn` in its normal update (it is made after the controller, so it runs after it).
class fx_probe : public eng::Instance {
  QM_KIND(fx_probe, eng::Instance)
 public:
  std::function<void()> normal, end;
  void on_update() override {
    if (normal) normal();
  }
  void on_end_update() override {
    if (end) end();
  }
};

struct Battle {
  fixture::Stage s;
  obj_mainchar* leader = nullptr;
  obj_ovcontroller* ov = nullptr;

  explicit Battle(std::array<double, 3> chars = {1, 0, 0}, bool sound = false);
  ~Battle();
  // An enemy of that slot at x on the floor, counted in the battle.
  fx_enemy* enemy(int slot, double x, double type = 1);
  // Starts the battle with the enemies made so far and runs its first frame.
  obj_battlecontroller* start(double kind = 0);
  obj_battlecontroller* bc() { return battle_controller(); }
  obj_caterpillarchar* follower(int slot) { return s.engine.find<obj_caterpillarchar>(global.cinstance[slot]); }
  // Runs the enemy phase until its timer is full, then the end key: the command phase is open after it.
  void to_command_phase();
  bool sound_on = false;
};

}  // namespace battle_fixture
