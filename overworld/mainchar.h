#pragma once
// The leader: the player character in the field.
#include "engine/runtime/instance.h"
#include "overworld/actor.h"
#include "overworld/party_member.h"

// Sprite numbers of the leader's poses.
namespace leader_sprite {
constexpr int idle = 68, walk = 69, jump = 70, fall = 67, hurt = 82, landing = 98, down = 83;
constexpr int attack_armed = 64, attack_bare = 65, dust = 309;
}  // namespace leader_sprite

// It is also the attacker of its own drowning (target and damage of the field hit).
class obj_mainchar : public eng::Instance, public Mover, public PartyMember, public AttackerFields {
  QM_KIND(obj_mainchar, eng::Instance)
 public:
  obj_mainchar();

  double moveSpeed = 3, grav = 0.2, jumpHeight = 5.6;
  double inputX = 0;
  double landed = 1, land_timer = 0, falltimer = 0;
  double coyote_time = 8, jump_t = 0;
  double wallhit = 0, hittimer = 0;
  double grab = 0, pth = 0;
  eng::InstanceId grab_obj = eng::noone;
  double h_land = 0, h_land_timer = 0;
  double drowned = 0, d_t = 0;
  double xpos_d = 0, ypos_d = 0;
  double onebuffer = 2;
  double cutscene = 0;
  double attackanim = leader_sprite::attack_bare, dmgsnd = 14;
  double walkanim = leader_sprite::walk, deadsprite = leader_sprite::down;

  void on_create() override;
  void on_update() override;
  void on_end_update() override;
  void on_draw() override;
  void on_path_end() override;
  void on_animation_end() override;

  // The facing that boxes extend in: the drawn horizontal scale's sign.
  double f() const { return image_xscale < 0 ? -1 : 1; }

 private:
  void arrive();
  void drowning_steps();
  void free_play();
  void start_drowning();
  void break_swing();
  void choose_sprite();
  void point_view();
  void set_sprite(int s, double speed);
  int previous_sprite_ = -1;
};

// The swing anchor.
class obj_grab_point : public eng::Instance {
  QM_KIND(obj_grab_point, eng::Instance)
 public:
  obj_grab_point() { image_speed = 0.2; }
  double grab = 0;
  void on_draw() override;
};

// 1 when the mover stands in swimmable water (with the entry splash).
double scr_in_water(eng::Instance& self, double velY);
void scr_draw_char_hiteffect(const eng::Instance& member, int slot);
