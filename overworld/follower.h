#pragma once
// A companion walking behind the leader on the leader's recorded trail.
#include <array>
#include <string>

#include "engine/runtime/instance.h"
#include "overworld/actor.h"
#include "overworld/party_member.h"

constexpr int trail_length = 76;

// Sprite numbers of one character's poses.
struct FollowerSprites {
  int idle, battle_idle, item, walk, jump, fall, hurt, landing, down, attack;
};
const FollowerSprites& follower_sprites(const std::string& character);

class obj_caterpillarchar : public eng::Instance, public PartyMember {
  QM_KIND(obj_caterpillarchar, eng::Instance)
 public:
  obj_caterpillarchar();

  double myself = 0;
  double target = 12;
  std::string char_ = "Avery";
  eng::InstanceId parent = eng::noone;
  std::array<double, trail_length> folx{}, foly{}, dir{};
  double velY = 0, grav = 0.2;
  double grounded = 0, landed = 1, land_timer = 0;
  double walk = 0, move = 0;
  double blinkt = -0.9;
  double dmgsnd = 53;
  double deadsprite = 31;

  void on_create() override;
  void on_update() override;
  void on_end_update() override;
  void on_draw() override;
  void on_user_event(int n) override;  // 0: snap back onto the leader
  void on_animation_end() override;

 private:
  void draw_hurt();
  int previous_sprite_ = -1;
};

// Puts a follower on the leader and fills its trail with that place.
void scr_cinstance_teleport(obj_caterpillarchar& self);
