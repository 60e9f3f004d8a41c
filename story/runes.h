#pragma once
// The rune gates of the hills: a fence with a wall behind it that opens for
// good once the room's rune buttons are pressed (examined) in the right order.
#include <array>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "overworld/examine.h"

// One room's gate: its flag, wall, fence, buttons by x and the answer.
struct RuneGate {
  std::string room;
  int flag = 0;
  double wall_x = 0, wall_y = 0, fence_x = 0, fence_y = 0;
  std::vector<double> button_x;  // the value of a button is its place here
  std::vector<double> answer;
};
// The gate of a room, or null.
const RuneGate* rune_gate(const std::string& room);
// A button's value in its room by its x, -1 when it has none.
double rune_value(const RuneGate& gate, double x);

class obj_runespuzzle : public eng::Instance {
  QM_KIND(obj_runespuzzle, eng::Instance)
 public:
  std::array<double, 5> r{};
  double cur_r = 0;
  double won = 0;
  eng::InstanceId f_tile = eng::noone, fence = eng::noone;

  obj_runespuzzle() { visible = false; }
  void on_create() override;
  void on_update() override;
};

class obj_runespuzzle_button : public obj_interactable {
  QM_KIND(obj_runespuzzle_button, obj_interactable)
 public:
  obj_runespuzzle_button();
  void on_create() override;
  void on_user_event(int n) override;  // 0: the press
};
