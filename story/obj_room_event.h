#pragma once
// The per-room story trigger: placed in a room it holds that room's small
// story rule (the turn-backs that keep the player where the story allows,
// the miniboss in room_hills20B_miniboss); made with `spec` 1 by a violent
// victory or an arrival it plays the companions' comment, made with `spec` 2
// by the miniboss's removal it plays Avery's departure.
// Avery's morning makes one in room_town_averyhouse1 for the caption that
// ends the day.
#include "core/party.h"
#include "story/scene.h"

class obj_room_event : public obj_scene, public CompanionCommentFields {
  QM_KIND(obj_room_event, obj_scene)
 public:
  void on_update() override;

 private:
  void comment();
  void turn_back();
  void miniboss();
  void departure();
  void morning_caption();
};

// What a comment object says at a stage with a party: the lines it opens
// (none: nothing to say) and the stage it leaves.
struct CompanionComment {
  int face = 0;  // 1 Avery, 3 Melphis, 0 nothing to say
  int expression = 0;
  std::vector<std::string> keys;
  double next_stage = 0;
};
CompanionComment companion_comment(double stage, bool avery, bool melphis);

// One turn-back rule of a placed trigger, for its room and x.
struct TurnBack {
  bool active = false;      // the guard holds
  bool wall = false;        // a wall stands while it holds
  double wall_x = 0, wall_scale = 12;
  bool left = true;         // fires at the trigger x or less (else or more)
  bool above = false;       // also at the trigger's y or above
  bool grounded = true;     // only with the leader on the ground
  bool speaks = true;       // a line is shown (and the leader put back)
  double back_x = 0;
  int face = 0, expression = 0;  // 0 no portrait, 1 Avery, 3 Melphis
  std::string key;
};
TurnBack turn_back_rule(const std::string& room, double x, double y);
