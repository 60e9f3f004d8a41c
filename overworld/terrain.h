#pragma once
// The pieces of terrain that behave: one-way platforms, water with its
// splash and rising motes, the swinging spiked ball and the enemy markers.
#include "core/party.h"
#include "engine/runtime/engine.h"
#include "overworld/actor.h"
#include "overworld/stand_ins.h"

// A one-way platform: solid while the leader's foot line is at or above its
// top, passable otherwise, for every actor alike. It draws its plank itself.
class obj_platform : public obj_tile {
  QM_KIND(obj_platform, obj_tile)
 public:
  void on_create() override;
  void on_update() override;
  void on_draw() override;

 protected:
  // The leader's foot line as this platform reads it, and the line it compares with.
  virtual double foot_line(const eng::Instance& leader) const;
  virtual double top_line() const { return y; }
  virtual const char* shape_name() const { return "spr_platform"; }
  int shape_ = -1;  // -1: the instance's own sprite is its shape
};
// A sloped plank: solid while the foot line is at most 20 px below its y.
class object_platform_slope : public obj_platform {
  QM_KIND(object_platform_slope, obj_platform)

 protected:
  double top_line() const override { return y + 20; }
  const char* shape_name() const override { return "spr_platform_slope"; }
};
// A grass ledge: the foot line is the leader's y plus its sprite's height / 1.32.
class obj_platform_grass : public obj_platform {
  QM_KIND(obj_platform_grass, obj_platform)

 protected:
  double foot_line(const eng::Instance& leader) const override;
};

// Water: a pool (`spec` 0), a river (1) or a fountain (2). Only water left at
// depth 60 is swum in; `splashed` holds off a second splash for 14 frames.
class obj_water : public eng::Instance {
  QM_KIND(obj_water, eng::Instance)
 public:
  double splashed = 0;
  double siner = 0;
  double spec = 0;
  void on_create() override;
  void on_timer(int n) override {
    if (n == 0) splashed = 0;
  }
  void on_draw() override;
};

// The entry splash: a column with a rising droplet (`type` 1) or a small splash (2).
class obj_splash : public eng::Instance {
  QM_KIND(obj_splash, eng::Instance)
 public:
  double type = 1;
  double t = 0;
  double y2 = 0;
  void on_create() override;
  void on_update() override;
  void on_timer(int n) override;
  void on_draw() override;
};

// A rising mote over the forest's water (and in the narrated story): a small
// turning pentagon that wobbles up and shrinks away.
class obj_ct_fallobj : public eng::Instance {
  QM_KIND(obj_ct_fallobj, eng::Instance)
 public:
  double rotspeed = 0, siner = 0, sinerfactor = 0;
  void on_create() override;
  void on_begin_update() override;
  void on_update() override;
  void on_draw() override;
};

// The spiked ball on its vine: swings toward the viewer and away, and hurts
// the whole party when touched at the middle of its swing.
class obj_spikeball : public obj_bulletparent {
  QM_KIND(obj_spikeball, obj_bulletparent)
 public:
  double p = 1, amt = 0;
  void on_create() override;
  void on_update() override;
  void on_user_event(int n) override;
  void on_draw() override;
};

// Where enemy slot `myself` of the room's encounter starts.
class obj_enemymarker_a : public eng::Instance {
  QM_KIND(obj_enemymarker_a, eng::Instance)
 public:
  obj_enemymarker_a() { visible = false; }
  double myself = 0;
  void on_update() override;
};
class obj_enemymarker_b : public obj_enemymarker_a {
  QM_KIND(obj_enemymarker_b, obj_enemymarker_a)
 public:
  obj_enemymarker_b() { myself = 1; }
};
class obj_enemymarker_c : public obj_enemymarker_a {
  QM_KIND(obj_enemymarker_c, obj_enemymarker_a)
 public:
  obj_enemymarker_c() { myself = 2; }
};

// A limit and goal of enemy movement: the miniboss's post, the spider's
// turning point, the boss's steering marker (the sign of its horizontal
// scale tells him to climb or dive). Invisible; its box is its sprite's.
class obj_tile_enemy : public eng::Instance {
  QM_KIND(obj_tile_enemy, eng::Instance)
 public:
  obj_tile_enemy() { visible = false; }
  void on_create() override;
};
// A jump point for the spider's run (and for Avery's actor).
class obj_enemy_jump_pos : public eng::Instance {
  QM_KIND(obj_enemy_jump_pos, eng::Instance)
 public:
  obj_enemy_jump_pos() { visible = false; }
  void on_create() override;
};

namespace field {
// Whether the current room comes at or after `room` in the room order.
bool from_room(const char* room);
}  // namespace field
