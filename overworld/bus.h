#pragma once
// The bus stop of the town and the ride in the bus.
#include <string>

#include "engine/runtime/engine.h"

// From plot 10 on (and on the distrust route) a bus waits at the stop: its
// solid body, its steps and the door into it.
class obj_bus : public eng::Instance {
  QM_KIND(obj_bus, eng::Instance)
 public:
  obj_bus() { image_speed = 0; }
  void on_create() override;
};

// The ride: the party boards as markers, the landscape scrolls by with
// bumps, the companions talk on the first ride, the bus stops, everyone
// walks out and the screen fades to the next room.
class obj_bus_foreground : public eng::Instance {
  QM_KIND(obj_bus_foreground, eng::Instance)
 public:
  obj_bus_foreground() { depth = 100; }
  double s_timer = 0, d_timer = 0;
  std::string nextroom = "room42";
  eng::InstanceId b = eng::noone, a = eng::noone, r = eng::noone;
  void on_create() override;
  void on_update() override;
  void on_room_end() override;
};
