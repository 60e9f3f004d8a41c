#pragma once
// The pit in the forest, in three visits steered by the pit state
// (flag 26): in room_forest23a Avery blows the rocks with a firecracker and
// the ground gives way; in room_forest23b both fall, Avery lands on his tail
// and the leader falls on out of the room without him; back in
// room_forest23b later, Avery greets the leader, Kofcy looks in and flies
// off, and Avery joins again.
#include "story/scene.h"

// The thrown firecracker: an actor whose picture spins while its body, upright,
// lands and slides on the ground.
class obj_firecracker_prop : public obj_marker {
  QM_KIND(obj_firecracker_prop, obj_marker)
 public:
  double spin = 0;  // degrees, counter-clockwise
  void on_update() override;  // on the ground it slows to a stop
  void on_draw() override;
};

class obj_firecracker_cutscene : public obj_scene {
  QM_KIND(obj_firecracker_cutscene, obj_scene)
 public:
  obj_firecracker_cutscene();

  // 1 the firecracker (23a), 2 the fall (23b, pit state 0), 3 the return (23b, pit state 1).
  int visit = 0;
  double ct = 0;
  double wa = 0;  // the white cover's opacity
  eng::InstanceId wall = eng::noone, expl = eng::noone;
  double xx = 0, yy = 0;
  double shake_timer = 30, shake_amount = 1, tile_layer = 199;
  double p_x1 = 200, p_x2 = 400, p_y_top = 300, p_y_bot = 320;
  int parts = -1, part_kind = -1, emit_top = -1, emit_bottom = -1;
  double fuse = 0, rumble = 0, bounce = 0;  // playing sounds
  double follower_x = 0;  // where Avery's follower stood as the fall began
  bool screamed = false, ran_off = false, following = false;
  int picture = -1;     // the frozen picture of visit 1
  int last_sprite = -1; // Avery's pose at the end of the previous frame

  void on_create() override;
  void on_update() override;
  void on_end_update() override;
  void on_timer(int n) override;
  void on_draw() override;
  void on_destroy() override;

 private:
  void firecracker();
  void fall();
  void pit_return();
  void follow_fall();
};
