#pragma once
// Avery between his first meeting and the day he joins: an actor of his own
// that runs ahead through the last woods room and the town, waits, speaks,
// and at his house plays the evening, the night of the story and the
// morning. Each woods, town and house room he stands in moves the story
// counter on by one, when he walks into a remover or when the room ends with
// him in it. Later he sits in the forest's small house, and after the pit he
// walks back to the protagonist and follows him again.
#include <string>

#include "engine/runtime/engine.h"
#include "overworld/actor.h"

class obj_avery_npc : public obj_npc_parent {
  QM_KIND(obj_avery_npc, obj_npc_parent)
 public:
  double blinkt = 0, jump = 0, con = 0, t = 0;
  double init_yscale = 1, amp = 0.3, siner = 0;
  double sinking = 0;  // 1 while he goes down town0's stair, through the floor
  eng::InstanceId b = eng::noone, f = eng::noone;

  obj_avery_npc();
  void on_create() override;
  void on_begin_update() override;
  void on_update() override;
  void on_timer(int n) override;
  void on_room_end() override;

 private:
  void blink();
  void run_animation();
  void run(double speed);  // the running animation at `speed` pixels a frame
  void walk_left();
  void fade_at_remover();
  void woods9();
  void town0();
  void town2();
  void house_door();
  void evening();
  void night();
  void morning();
  void seated();
  void pit_return();
  void set_sprite(const char* name, double speed);
};

// Whether Avery's actor stays in a room on creation, by the story state.
bool avery_npc_stays(const std::string& room, double plot, double knowledge, bool in_party);
