#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/sprite_library.h"
#include "engine/gfx/graphics.h"
#include "engine/runtime/input.h"
#include "engine/runtime/instance.h"
#include "engine/runtime/path.h"
#include "engine/runtime/random.h"
#include "engine/runtime/room.h"

namespace eng {

class CollisionWorld;

// A service polled by the frame loop (sound clock, web requests).
class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual void on_frame_begin() {}  // before the begin updates
  virtual void on_frame_end() {}    // after the frame's passes
};

struct View {
  double x = 0, y = 0, w = 320, h = 240;
};

// The running world: instances, the current room and the frame loop.
class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that game code runs in (the last one made and not yet gone).
  static Engine& current();
  static bool has_current();

  // ---- data
  // Reads the room order (a room's number is its line) and the room folder.
  bool load_room_order(const std::string& order_file, const std::string& room_dir, std::string& error);
  void set_room_order(std::vector<std::string> names, std::string room_dir);
  bool load_paths(const std::string& file);
  SpriteLibrary& sprites() { return sprites_; }
  const SpriteLibrary& sprites() const { return sprites_; }

  // ---- instances
  Instance* create(KindId kind, double x, double y);
  template <class T>
  T* create(double x, double y) { return static_cast<T*>(create(kind_of<T>(), x, y)); }
  Instance* create(const std::string& kind_name, double x, double y);  // null and a log line when unknown
  // Removes at once: the destroy handler runs now, the instance is skipped from now on.
  void destroy(Instance& inst, bool run_destroy_handler = true);
  void destroy(InstanceId id) {
    if (Instance* i = find(id)) destroy(*i);
  }

  Instance* find(InstanceId id) const;  // null for a removed or unknown id
  template <class T>
  T* find(InstanceId id) const {
    Instance* i = find(id);
    return i && i->is(kind_of<T>()) ? static_cast<T*>(i) : nullptr;
  }
  bool exists(InstanceId id) const { return find(id) != nullptr; }
  bool exists_kind(KindId k) const { return first(k) != nullptr; }
  int count(KindId k) const;
  Instance* first(KindId k) const;  // first created live instance of the kind or a descendant
  template <class T>
  T* first() const { return static_cast<T*>(first(kind_of<T>())); }
  // Live instances of a kind and its descendants, in creation order, as of now.
  std::vector<Instance*> all(KindId k) const;
  std::vector<Instance*> all() const;
  template <class T, class F>
  void with(F&& fn) {
    for (Instance* i : all(kind_of<T>()))
      if (i->alive) fn(*static_cast<T*>(i));
  }
  void user_event(Instance& inst, int n) { inst.on_user_event(n); }
  void user_event_all(KindId k, int n);
  size_t instance_count() const;

  // ---- rooms
  int room() const { return room_; }
  const std::string& room_name() const;
  const std::string& room_name_of(int index) const;
  int room_index(const std::string& name) const;  // -1 unknown
  int room_count() const { return static_cast<int>(room_order_.size()); }
  // Take effect at the end of the frame.
  void goto_room(int index);
  void goto_room(const std::string& name);
  void goto_room_offset(int offset);
  void restart_game();
  void end_game();
  bool ended() const { return ended_; }
  // Enters a room at once (start-up and tests). Returns false with a log line
  // when the room cannot be loaded.
  bool enter_room(int index);

  double room_width = 320, room_height = 240;
  int background_colour = 0;
  double room_speed = 60;
  // Frames a second as measured while the game runs in a window; the base
  // rate until one is measured, and always in headless runs.
  double measured_fps = 60;
  View view;
  std::array<BackgroundLayer, background_layer_count> backgrounds{};

  // ---- the frame
  void step();
  uint64_t frame() const { return frame_; }
  // Whether this frame's timer pass has run: a timer set before it is
  // counted down once in this frame already.
  bool timers_ran_this_frame() const { return timers_ran_; }
  InputDevices& input() { return input_; }
  Random& random() { return random_; }

  // ---- paths
  int path_index(const std::string& name) const;
  const Path* path(int index) const;
  void path_start(Instance& inst, int path, double speed, PathEnd end_action, bool absolute);
  void path_end(Instance& inst);

  // ---- outside
  Graphics& graphics() { return *graphics_; }
  void set_graphics(std::unique_ptr<Graphics> g);
  void add_service(FrameService* s) { services_.push_back(s); }
  void remove_service(FrameService* s);
  // Queues an answer for an instance; it is handed over in the next frame's
  // async step (an instance gone by then gets nothing).
  void post_async(InstanceId target, AsyncEvent ev);
  // Queues a notice for every instance.
  void post_async_all(AsyncEvent ev);
  // Called by the game when it restarts: what makes the first state.
  std::function<void(Engine&)> on_restart;

  CollisionWorld& collision() { return *collision_; }

  // Brings every pass's list of instances up to date with the watched fields
  // written since the last time. The frame loop and the collision queries
  // call it; a test may, to look at the lists.
  void settle();
  // How many instances each pass would visit now (after a settle), for tests.
  struct PassSizes {
    size_t begin_update, update, end_update, timers, motion, collisions, animation, drawn, pre_draw, post_draw, moved;
  };
  PassSizes pass_sizes();

 private:
  friend class CollisionWorld;
  friend class Instance;
  // The instances of a pass whose membership changes with their fields, in
  // creation order; `version` counts insertions before the end.
  struct IdList {
    std::vector<Instance*> items;
    uint64_t version = 0;
  };
  enum ListBit : uint8_t { in_timers = 1, in_motion = 2, in_animation = 4, in_collides = 8, in_draw = 16 };
  void join(IdList& list, Instance& inst, ListBit bit);
  // Drops from a list what is gone or no longer has work (`keep` false).
  template <class Keep>
  void prune(std::vector<Instance*>& list, ListBit bit, Keep&& keep);
  template <class Keep>
  void prune(IdList& list, ListBit bit, Keep&& keep);
  template <class Fn>
  void visit(IdList& list, Fn&& fn);
  void join_draw(Instance& inst);
  template <class Handler>
  void draw_pass(Handler handler);
  bool draws(const Instance& inst) const;
  void run_pass(const std::vector<Instance*>& list, void (Instance::*handler)());
  void run_timers();
  void run_motion();
  void run_collisions();
  void run_animation();
  void run_draw();
  void run_async();
  void free_removed();
  void index_instance(Instance& inst);

  std::vector<std::unique_ptr<Instance>> instances_;  // creation order
  std::unordered_map<InstanceId, Instance*> by_id_;
  std::vector<std::vector<Instance*>> by_kind_;  // exact kind, creation order
  InstanceId next_id_ = 100000;
  bool removed_pending_ = false;

  std::vector<std::string> room_order_;
  std::string room_dir_;
  int room_ = -1;
  int pending_room_ = -1;
  bool pending_restart_ = false;
  bool ended_ = false;

  uint64_t frame_ = 0;
  bool timers_ran_ = true;  // outside a frame (room entry, tests) the next count is the next frame's
  InputDevices input_;
  Random random_;
  SpriteLibrary sprites_;
  std::vector<Path> paths_;
  std::unique_ptr<Graphics> graphics_;
  std::unique_ptr<CollisionWorld> collision_;
  std::vector<FrameService*> services_;
  // Each pass visits only the instances that have work in it: the kinds
  // that handle it, or those whose fields give it work (a timer running,
  // motion, animation, a picture to draw).
  std::vector<Instance*> begin_list_, update_list_, end_list_, pre_draw_list_, post_draw_list_;
  IdList timer_list_, motion_list_, animation_list_, collides_list_;
  std::vector<Instance*> changed_;  // written since the last settle
  std::vector<Instance*> moved_;    // moved since the frame began
  std::vector<Instance*> draw_order_;    // by depth, kept between frames
  std::vector<Instance*> draw_waiting_;  // made while drawing: drawn from the next frame
  bool drawing_now_ = false;
  InstanceId draw_limit_ = 0;
  uint64_t draw_version_ = 0;
  struct PendingAsync {
    InstanceId target;  // noone: every instance
    AsyncEvent ev;
  };
  std::vector<PendingAsync> async_;
  Engine* previous_current_ = nullptr;
};

// The current engine, for game code.
inline Engine& engine() { return Engine::current(); }

}  // namespace eng
