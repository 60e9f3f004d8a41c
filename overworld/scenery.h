#pragma once
// The rooms' scenery: the background scroller and the props it moves, still
// props that pick their look by room, the view shake, and the ambient
// effects (rain, fog, lights, leaves, shadows, waterfalls, owls, fireflies).
#include <array>
#include <vector>

#include "core/effects.h"
#include "engine/runtime/engine.h"

// ---- parallax

class obj_backgrounderparent : public eng::Instance {
  QM_KIND(obj_backgrounderparent, eng::Instance)
 public:
  obj_backgrounderparent() { visible = false; }
};
// Sets each background layer's offset from the view: stored + view × speed.
class obj_backgrounder_standart : public obj_backgrounderparent {
  QM_KIND(obj_backgrounder_standart, obj_backgrounderparent)
 public:
  std::array<double, 7> scrollspeed{0.5, 0.325, 0.25, 0.125, 0.95, 1.5, 1.125};
  std::array<double, 7> bgx{}, bgy{};
  void on_create() override;
  void on_user_event(int n) override;
};

// A prop moved against its layer's change of each frame, by `factor`.
class obj_layer_prop : public eng::Instance {
  QM_KIND(obj_layer_prop, eng::Instance)
 public:
  obj_layer_prop() { image_speed = 0; }
  void on_begin_update() override;
  void on_end_update() override;

 protected:
  int layer_ = 0;
  double factor_ = 0;
  bool follow_y_ = false;  // y moves by (recorded − current y offset) / 2.25 the other way
  bool still_ = false;     // does not move at all
  double rec_x_ = 0, rec_y_ = 0;
};
class obj_darkwoods_foreground : public obj_layer_prop {
  QM_KIND(obj_darkwoods_foreground, obj_layer_prop)
 public:
  void on_create() override;
};
class obj_forest_foreground : public obj_layer_prop {
  QM_KIND(obj_forest_foreground, obj_layer_prop)
 public:
  void on_create() override;
  void on_draw() override;
};
class obj_bg_elements_misc : public obj_layer_prop {
  QM_KIND(obj_bg_elements_misc, obj_layer_prop)
 public:
  void on_create() override;
};
class obj_lightrays : public obj_layer_prop {
  QM_KIND(obj_lightrays, obj_layer_prop)
 public:
  void on_create() override;
  void on_draw() override;
};
// Sits on background layer 0: its start position plus the layer's offset.
class obj_moon : public eng::Instance {
  QM_KIND(obj_moon, eng::Instance)
 public:
  obj_moon() { image_speed = 0; }
  void on_create() override;
  void on_draw() override;
};

// ---- props that pick a still frame or sprite by room

class obj_town_banners : public eng::Instance {
  QM_KIND(obj_town_banners, eng::Instance)
 public:
  obj_town_banners() { image_speed = 0; }
  void on_create() override;
};
class obj_table : public eng::Instance {
  QM_KIND(obj_table, eng::Instance)
 public:
  obj_table() { image_speed = 0; }
  void on_create() override;
};
class obj_chair : public eng::Instance {
  QM_KIND(obj_chair, eng::Instance)
 public:
  void on_create() override;
};
class obj_blanket_red : public eng::Instance {
  QM_KIND(obj_blanket_red, eng::Instance)
 public:
  obj_blanket_red() { image_speed = 0; }
  void on_create() override;
};
class obj_window_curtains : public eng::Instance {
  QM_KIND(obj_window_curtains, eng::Instance)
 public:
  obj_window_curtains() { image_speed = 0; }
  void on_create() override;
};
// A street lamp; placed lit (frame 0) it hangs a pulsing light by its head.
class obj_streetlamp : public eng::Instance {
  QM_KIND(obj_streetlamp, eng::Instance)
 public:
  obj_streetlamp() { image_speed = 0; }
  void on_create() override;
};

// ---- the view shake

class obj_shaker : public eng::Instance {
  QM_KIND(obj_shaker, eng::Instance)
 public:
  obj_shaker() { visible = false; }
  double camera = 0, camerax = 0, cameray = 0;
  double shakespeed = 2, shakesign = 1, shakex = 4, shakey = 4;
  double active = 0, permashake = 0;
  void on_update() override;
  void on_timer(int n) override;
  void on_destroy() override;
};

// ---- weather and light

class obj_rain : public eng::Instance {
  QM_KIND(obj_rain, eng::Instance)
 public:
  double spd = 1;
  int system = -1, type = -1;
  void on_create() override;
  void on_timer(int n) override;
  void on_draw() override;
  void on_destroy() override;
};
class obj_fog : public eng::Instance {
  QM_KIND(obj_fog, eng::Instance)
 public:
  double xx = 0, yy = 0, xxspeed = 0.5;
  void on_create() override;
  void on_draw() override;
  void on_game_end() override;
};
// A glow that sends out a slow flare every 240 frames.
class obj_light : public eng::Instance {
  QM_KIND(obj_light, eng::Instance)
 public:
  int system = -1, type = -1;
  void on_create() override;
  void on_timer(int n) override;
  void on_draw() override;
  void on_room_end() override;
  void on_destroy() override;
};
// One emitter of falling leaves that lives across the forest's rooms.
class obj_falling_leaves : public eng::Instance {
  QM_KIND(obj_falling_leaves, eng::Instance)
 public:
  obj_falling_leaves() { persistent = true; }
  double spd = 40;
  int system = -1, type = -1;
  void on_create() override;
  void on_timer(int n) override;
  void on_room_start() override;
  void on_destroy() override;
};

// ---- shadows and ambient props

// Draws a silhouette under every instance it took at its creation.
class obj_shadowmaker : public eng::Instance, public ShadowPass {
  QM_KIND(obj_shadowmaker, eng::Instance)
 public:
  std::vector<eng::InstanceId> obj;
  double obj_max = 0;
  int color = 0x200000;  // RGB (0, 0, 32)
  double alp = 0.7, m_walking = 0, w_x = 0;
  void on_create() override;
  void on_draw() override;
  void shadow_add(eng::InstanceId id) override;
};
class obj_waterfall : public eng::Instance {
  QM_KIND(obj_waterfall, eng::Instance)
 public:
  double anim = 0;
  void on_create() override;
  void on_draw() override;
};
// Ground in front of the party that fades while the leader is behind it.
class obj_foreground_tiles_disappearing : public eng::Instance {
  QM_KIND(obj_foreground_tiles_disappearing, eng::Instance)
 public:
  void on_create() override;
  void on_update() override;
};
class obj_owl_eyes : public eng::Instance {
  QM_KIND(obj_owl_eyes, eng::Instance)
 public:
  double timer_ = 0, al = 0;
  void on_create() override;
  void on_draw() override;
};
class obj_firefly : public eng::Instance {
  QM_KIND(obj_firefly, eng::Instance)
 public:
  void on_create() override;
  void on_draw() override;
};
class obj_mirror : public eng::Instance {
  QM_KIND(obj_mirror, eng::Instance)
 public:
  void on_draw() override;
};
// Follows the leader; while it exists the picture is tinted.
class obj_dark_halo : public eng::Instance {
  QM_KIND(obj_dark_halo, eng::Instance)
 public:
  void on_create() override;
  void on_update() override;
};
// A line on every row and column of a 320 × 240 view.
class obj_crt_filter : public eng::Instance {
  QM_KIND(obj_crt_filter, eng::Instance)
 public:
  void on_draw() override {}
  void on_draw_end() override;
};
