#pragma once
// The room manager: one persistent object that adjusts each room at its
// start by the story state and moves the edge doors for the wide mode.
#include "engine/runtime/instance.h"

class obj_room_manager : public eng::Instance {
  QM_KIND(obj_room_manager, eng::Instance)
 public:
  obj_room_manager() { persistent = true; }
  void on_room_start() override;       // the fix-ups
  void on_user_event(int n) override;  // 0: door shift; 15: the creature
  void on_draw() override;
};

// The wide-mode door shift, run through the room manager when one exists.
void room_manager_door_shift();
// BGR colour from red, green, blue.
constexpr int make_colour_rgb(int r, int g, int b) { return (b << 16) | (g << 8) | r; }
