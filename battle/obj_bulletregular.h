#pragma once
// The regular bullet of the enemies, with its eight movement types, and the
// spike hazard placed in rooms.
#include "battle/obj_bulletparent.h"

// Movement types: 0 the Falter's arc, 1 the straight shot, 2 and 3 the
// wait-and-turn shots (approaching from below and from the right), 4 the web
// ball, 5 the bomb, 6 a bomb's fire, 7 the steering seed. The creator sets
// `type`, `target`, `damage`, the picture and the type's fields right after
// creation. Its velocity (hspeed/vspeed) persists and is applied after the
// normal update.
class obj_bulletregular : public obj_bulletparent {
  QM_KIND(obj_bulletregular, obj_bulletparent)
 public:
  double type = 0, phase = 0, t = 0;
  double xpoint = 0, ypoint = 0;
  void on_create() override;
  void on_update() override;
  // 0: it touched the leader: an active one hurts; every one but a bomb goes.
  void on_user_event(int n) override;

  // Sets the velocity toward a point at a speed.
  void aim(double px, double py, double spd);
  // Bursts a bomb: six fire bullets, its sound and the explosion; removes it.
  void burst();
};

// Spikes: hurt the whole party by the field rule (3, or 5 from room_forest1
// on); always active again in the next normal update.
class obj_spikes : public obj_bulletparent {
  QM_KIND(obj_spikes, obj_bulletparent)
 public:
  void on_create() override;
  void on_update() override;
};
