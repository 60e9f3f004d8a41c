#pragma once
// Doors, doorways, arrival markers and the black covers of a room change.
#include <string>

#include "engine/runtime/instance.h"

// Every door counts as this class; user event 0 starts the room change,
// timer 0 makes it.
class obj_doorparent : public eng::Instance {
  QM_KIND(obj_doorparent, eng::Instance)
 public:
  double touched = 0;
  void on_user_event(int n) override;
  void on_timer(int n) override;
  // The entrance code (1-7) and whether the song fades at the touch and stops at the change.
  virtual int code() const { return 0; }
  virtual bool musfade() const { return false; }
};

#define QM_DOOR(NAME, CODE, FADE)                       \
  class NAME : public obj_doorparent {                  \
    QM_KIND(NAME, obj_doorparent)                       \
   public:                                              \
    int code() const override { return CODE; }          \
    bool musfade() const override { return FADE; }      \
  };
QM_DOOR(obj_door_a, 1, false)
QM_DOOR(obj_door_b, 2, false)
QM_DOOR(obj_door_c, 3, false)
QM_DOOR(obj_door_d, 4, false)
QM_DOOR(obj_door_e, 5, false)
QM_DOOR(obj_door_f, 6, false)
QM_DOOR(obj_door_a_musfade, 1, true)
QM_DOOR(obj_door_b_musfade, 2, true)
QM_DOOR(obj_door_c_musfade, 3, true)
QM_DOOR(obj_door_d_musfade, 4, true)
#undef QM_DOOR

// The door of the per-room door table.
class obj_door_x : public obj_doorparent {
  QM_KIND(obj_door_x, obj_doorparent)
 public:
  int code() const override { return 7; }
  void on_user_event(int n) override;
  void on_timer(int n) override;
};

// Arrival markers: where the leader appears after a door of each code.
#define QM_MARKER(NAME)               \
  class NAME : public eng::Instance { \
    QM_KIND(NAME, eng::Instance)      \
  };
QM_MARKER(obj_marker_a)
QM_MARKER(obj_marker_b)
QM_MARKER(obj_marker_c)
QM_MARKER(obj_marker_d)
QM_MARKER(obj_marker_e)
QM_MARKER(obj_marker_f)
QM_MARKER(obj_marker_x)
#undef QM_MARKER

// The marker kind of an entrance code, no_kind outside 1-7.
eng::KindId arrival_marker_kind(double code);
// The room-order offset of an entrance code 1-6 (0 for others).
int entrance_offset(double code);

// Where a door-table door leads from a room, and whether the song stops.
struct DoorTableRow {
  std::string destination;  // "" when the room has no row
  bool stop_song = false;
};
DoorTableRow door_table(const std::string& room, double door_y, double room_height);

// A doorway: UP or DOWN in it makes the room's door at the leader.
class obj_door_entrance : public eng::Instance {
  QM_KIND(obj_door_entrance, eng::Instance)
 public:
  double touched = 0;
  double type = -1;
  eng::InstanceId b = eng::noone;
  void on_create() override;
  void on_update() override;
  void on_draw() override;
};

// The fade-out cover: black over the room, darker by `fadespeed` each drawn frame.
class obj_fadeout : public eng::Instance {
  QM_KIND(obj_fadeout, eng::Instance)
 public:
  obj_fadeout() {
    depth = -10000;
    image_alpha = 0;
  }
  double fadespeed = 0.04;
  void on_draw() override;
};

// The fade-in cover: starts black, survives the room change and clears.
class obj_persistentfadein : public eng::Instance {
  QM_KIND(obj_persistentfadein, eng::Instance)
 public:
  obj_persistentfadein() {
    depth = -10000;
    persistent = true;
  }
  double fadespeed = -0.04;
  void on_draw() override;
  void on_room_start() override;
};
obj_persistentfadein* make_fadein(double fadespeed);
