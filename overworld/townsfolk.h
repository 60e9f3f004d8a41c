#pragma once
// The people and animals of the towns and hills: townsfolk who talk from the
// second day on, walkers, the cat and the owl, and the creature that is only
// glimpsed on the distrust route.
#include <string>

#include "overworld/actor.h"
#include "overworld/examine.h"

// A talking townsperson. Its placed facing is its room scale's sign.
class obj_npc_room : public obj_interactable {
  QM_KIND(obj_npc_room, obj_interactable)
 public:
  obj_npc_room() { image_speed = 0; }
  double dir = 1;
  double talkspeed = 0;  // the animation speed remembered at the examine
  double blink = 0;
  double talked = 0;
  void on_create() override;
  void on_user_event(int n) override;
  void on_begin_update() override;
  void on_update() override;
};

// Whether a talking townsperson stays in a room on the current state, and
// the sprite it wears there (-1: none for that room).
bool npc_room_stays(const std::string& room);

// A townsperson who strolls back and forth.
class obj_walkingnpc : public obj_npc_parent {
  QM_KIND(obj_walkingnpc, obj_npc_parent)
 public:
  obj_walkingnpc() { image_speed = 0; }
  double wtimer = 0;
  double outfit = 0;
  void on_create() override;
  void on_begin_update() override;

 private:
  void draw_walk();
};
// The outfit (0-5) of a walker at x in a room of that width.
double walker_outfit(const std::string& room, double x, double room_width);

// Walkers that touch it fade out and go.
class obj_npc_buster : public eng::Instance {
  QM_KIND(obj_npc_buster, eng::Instance)
 public:
  obj_npc_buster();
  // Hidden also where a room places it shown (an editor's default).
  void on_create() override { visible = false; }
};

class obj_cat : public obj_interactable {
  QM_KIND(obj_cat, obj_interactable)
 public:
  obj_cat();
  double t = 0;
  void on_begin_update() override;
  void on_user_event(int n) override;
};

class obj_owl : public obj_interactable {
  QM_KIND(obj_owl, obj_interactable)
 public:
  obj_owl();
  void on_user_event(int n) override;
};

// The fleeting creature: waits unseen at the far marker, runs off the moment
// it is in view, and is gone at the room's edge; once in each half of the world.
class obj_enothgil : public obj_npc_parent {
 public:
  static constexpr std::string_view kind_name = "_ENOTHGIL";
  static constexpr std::string_view parent_kind_name = obj_npc_parent::kind_name;
  obj_enothgil();
  double touched = 0;
  double offscreen = 0;
  double ind = 0;
  double dir = 1;
  double at_edge = 0;
  void on_create() override;
  void on_begin_update() override;
  void on_update() override;
};
