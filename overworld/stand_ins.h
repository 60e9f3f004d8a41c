#pragma once
// The least of the battle and the story that the field
// needs before those parts of the game exist: the kinds the field finds or
// makes, and the calls it makes into them. Each piece here gives way to the
// real one when it is built.
#include "core/party.h"
#include "overworld/actor.h"

// ---- battle

// The base of the battle enemies; enemies are actors of type 1.
class obj_enemy_parent : public obj_npc_parent {
  QM_KIND(obj_enemy_parent, obj_npc_parent)
 public:
  obj_enemy_parent() { type = 1; }
  double hits = 0;  // hits taken (the real enemy keeps HP and a hurt state)
};
// The critter enemy, which the stomp never hurts.
class obj_smallenemy : public obj_enemy_parent {
  QM_KIND(obj_smallenemy, obj_enemy_parent)
};
// The encounter spawner: 1 armed, 0 cleared.
class obj_chaseenemy : public eng::Instance {
  QM_KIND(obj_chaseenemy, eng::Instance)
 public:
  double alertcon = 1;
};
// The bullet base: its touch (user event 0) hurts its target while active.
class obj_bulletparent : public eng::Instance {
  QM_KIND(obj_bulletparent, eng::Instance)
 public:
  double active = 1, target = 0, damage = 0;
  double touches = 0;
  void on_user_event(int n) override {
    if (n == 0 && active == 1) touches += 1;
  }
};
// The battle controller exists exactly while a battle runs.
class obj_battlecontroller : public eng::Instance {
  QM_KIND(obj_battlecontroller, eng::Instance)
 public:
  std::array<double, 5> havechar{}, hpcolor{};
  double bcol = 0;
  void on_create() override;
  void on_timer(int n) override;  // 4: brings the field song back after a door
};
// A hit spark that plays once.
class obj_battackeffect : public eng::Instance {
  QM_KIND(obj_battackeffect, eng::Instance)
 public:
  obj_battackeffect() { image_speed = 0.3; }
  void on_end_update() override;
};
// The enemy's share of a hit by the leader's attack or stomp.
void scr_damage_enemy(obj_npc_parent& enemy);
void scr_battle_start(double encounter, double specialbattle);
// The door exit of a battle.
void scr_battle_leave();

// ---- story

// The per-room trigger object; `spec` 1 plays the companion comment.
class obj_room_event : public eng::Instance, public CompanionCommentFields {
  QM_KIND(obj_room_event, eng::Instance)
};
