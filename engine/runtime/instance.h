#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/runtime/kind.h"
#include "engine/runtime/path.h"
#include "engine/runtime/value.h"
#include "engine/runtime/watched.h"

namespace eng {

class Engine;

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

  // The timers: set one to k and it fires k frames later; -1 is off.
  class Timers {
   public:
    explicit Timers(Instance* owner) : owner_(owner) { t_.fill(-1); }
    int& operator[](size_t n) {
      owner_->note_change(change_timers);
      return t_[n];
    }
    int operator[](size_t n) const { return t_[n]; }
    const int* begin() const { return t_.data(); }
    const int* end() const { return t_.data() + t_.size(); }
    static constexpr size_t size() { return timer_count; }

   private:
    Instance* owner_;
    std::array<int, timer_count> t_;
  };

  // Built-in fields. Those that decide which passes have work for an
  // instance are watched: writing them tells the engine.
  Watched<double, change_position> x{this, 0}, y{this, 0};
  double xprevious = 0, yprevious = 0;
  double xstart = 0, ystart = 0;
  Watched<double, change_motion> hspeed{this, 0}, vspeed{this, 0};
  double friction = 0;
  Watched<double, change_motion> gravity{this, 0};
  double gravity_direction = 270;
  Watched<int, change_shape | change_animation | change_drawing> sprite_index{this, -1};
  Watched<double, change_animation> image_index{this, 0};
  Watched<double, change_animation> image_speed{this, 1};
  Watched<double, change_shape> image_xscale{this, 1}, image_yscale{this, 1};
  Watched<double, change_shape> image_angle{this, 0};
  int image_blend = 0xFFFFFF;  // blue-green-red
  double image_alpha = 1;
  Watched<int, change_shape> mask_index{this, -1};        // -1: the sprite's own mask
  Watched<bool, change_shape> mask_enabled{this, true};   // false: never collides
  double depth = 0;
  Watched<bool, change_drawing> visible{this, true};
  bool persistent = false;
  Timers timer{this};
  PathState path;  // set through the engine's path_start and path_end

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

  // Tells the engine that fields of these kinds of change were written.
  void note_change(uint8_t changes) {
    if ((pending_ & changes) == changes) return;
    if (pending_ == 0 && engine_) queue_change();
    pending_ |= changes;
  }

 private:
  friend class Engine;
  void queue_change();

  std::vector<KindId> collision_kinds_;
  // The engine's bookkeeping: where it keeps this instance, and what it has
  // not yet seen of its changes.
  Engine* engine_ = nullptr;
  uint32_t handlers_ = handles_everything;  // of its kind
  uint8_t pending_ = 0;  // changes not yet settled
  uint8_t lists_ = 0;    // the engine's changing lists it is in
  bool moved_ = false;   // in the engine's list of the moved
};

template <class T, uint8_t Changes>
inline void Watched<T, Changes>::note() {
  owner_->note_change(Changes);
}

template <class T>
uint32_t KindHandlers::of() {
  using H = void (Instance::*)();
  uint32_t h = 0;
  auto mine = [&](bool inherited, uint32_t bit) { h |= inherited ? 0 : bit; };
  mine(std::is_same_v<decltype(&T::on_begin_update), H>, handles_begin_update);
  mine(std::is_same_v<decltype(&T::on_update), H>, handles_update);
  mine(std::is_same_v<decltype(&T::on_end_update), H>, handles_end_update);
  mine(std::is_same_v<decltype(&T::on_draw_begin), H>, handles_draw_begin);
  mine(std::is_same_v<decltype(&T::on_draw), H>, handles_draw);
  mine(std::is_same_v<decltype(&T::on_draw_end), H>, handles_draw_end);
  mine(std::is_same_v<decltype(&T::on_draw_screen), H>, handles_draw_screen);
  mine(std::is_same_v<decltype(&T::on_pre_draw), H>, handles_pre_draw);
  mine(std::is_same_v<decltype(&T::on_post_draw), H>, handles_post_draw);
  mine(std::is_same_v<decltype(&T::on_animation_end), H>, handles_animation_end);
  return h;
}

// The sprite of an instance, drawn with its frame, scales, angle, blend and alpha.
void draw_self(const Instance& inst);

}  // namespace eng
