#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/runtime/kind.h"
#include "engine/runtime/path.h"
#include "engine/runtime/value.h"

namespace eng {

using InstanceId = int64_t;
constexpr InstanceId noone = -4;
constexpr int timer_count = 12;

// An answer that arrives inside the frame loop (a web request's reply,
// a device notice).
struct AsyncEvent {
  std::string type;  // "http", "system", ...
  int request_id = -1;
  int status = 0;    // http status; 0 when no answer came
  bool ok = false;
  std::string body;
  Settings fields;   // other named values of the notice
};

// A game object. Kinds derive from it (or from their base kind) and override
// the handlers they need; a kind that does not override one inherits its
// parent's.
class Instance {
 public:
  static constexpr std::string_view kind_name = "";

  Instance() = default;
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  virtual ~Instance() = default;

  // Identity, set by the engine.
  InstanceId id = noone;
  KindId kind = no_kind;
  bool alive = true;  // false once removed; fields stay readable until the frame ends

  bool is(KindId k) const { return KindRegistry::get().is_a(kind, k); }
  template <class T>
  bool is() const { return is(kind_of<T>()); }
  const std::string& kind_name_str() const { return KindRegistry::get().name(kind); }

  // Built-in fields.
  double x = 0, y = 0;
  double xprevious = 0, yprevious = 0;
  double xstart = 0, ystart = 0;
  double hspeed = 0, vspeed = 0;
  double friction = 0;
  double gravity = 0;
  double gravity_direction = 270;
  int sprite_index = -1;
  double image_index = 0;
  double image_speed = 1;
  double image_xscale = 1, image_yscale = 1;
  double image_angle = 0;
  int image_blend = 0xFFFFFF;  // blue-green-red
  double image_alpha = 1;
  int mask_index = -1;         // -1: the sprite's own mask
  bool mask_enabled = true;    // false: never collides
  double depth = 0;
  bool visible = true;
  bool persistent = false;
  std::array<int, timer_count> timer{-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
  PathState path;

  // Speed and direction are another view of hspeed and vspeed.
  double speed() const;
  double direction() const;
  void set_speed(double s);
  void set_direction(double d);
  void motion_set(double dir, double spd);
  void motion_add(double dir, double spd);

  // Frames of the current sprite (1 when it has none).
  int image_number() const;

  // Kinds whose collision handler this instance wants, checked every frame.
  void collide_with(KindId k);
  template <class T>
  void collide_with() { collide_with(kind_of<T>()); }
  const std::vector<KindId>& collision_kinds() const { return collision_kinds_; }

  // Handlers.
  virtual void on_create() {}
  virtual void on_destroy() {}
  virtual void on_begin_update() {}
  virtual void on_update() {}
  virtual void on_end_update() {}
  virtual void on_timer(int n) {}
  virtual void on_user_event(int n) {}
  virtual void on_collision(Instance& other) {}
  virtual void on_draw_begin() {}
  virtual void on_draw();  // draws the own sprite
  virtual void on_draw_end() {}
  virtual void on_draw_screen() {}  // over the screen, after composition
  virtual void on_pre_draw() {}
  virtual void on_post_draw() {}
  virtual void on_room_start() {}
  virtual void on_room_end() {}
  virtual void on_animation_end() {}
  virtual void on_path_end() {}
  virtual void on_game_end() {}
  virtual void on_async(const AsyncEvent& ev) {}

  // The per-instance settings of the room file (kind fields by name), filled
  // before on_create. Built-in settings (depth, scales, angle, blend, alpha)
  // are applied to the fields after construction and before on_create, so a
  // kind gives its defaults in its constructor and the room's values win.
  Settings settings;

 private:
  std::vector<KindId> collision_kinds_;
};

// The sprite of an instance, drawn with its frame, scales, angle, blend and alpha.
void draw_self(const Instance& inst);

}  // namespace eng
