/*
 * Owns the instances, loads rooms and drives each frame through a fixed series of passes. Changes
 * noted on an instance collect in changed_, and settle() turns them into membership of the pass
 * lists, so that a pass visits few instances without work for it. Destroying an instance only
 * clears its alive flag; the lists may go on pointing to it until free_removed() takes it out of
 * all of them and frees it. Room changes and restarts are requests too, which step() carries out
 * after the frame's passes are done.
 */
#include "engine/runtime/engine.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/runtime/collision.h"
#include "engine/runtime/log.h"
#include "engine/runtime/mathutil.h"

namespace eng {
namespace {
Engine* current_engine = nullptr;

// Touches only the fields that the room file names; the others keep what make() gave them.
// enter_room() calls this before on_create, so that handler already sees the placed values and has
// the last word.
void apply_builtin_settings(Instance& inst, const Settings& s) {
  auto num = [&](const char* key, auto& field) {
    auto it = s.find(key);
    if (it != s.end()) field = it->second.as_number(field);
  };
  num("depth", inst.depth);
  num("xscale", inst.image_xscale);
  num("yscale", inst.image_yscale);
  num("angle", inst.image_angle);
  num("image_alpha", inst.image_alpha);
  num("image_speed", inst.image_speed);
  num("image_index", inst.image_index);
  if (auto it = s.find("image_blend"); it != s.end())
    inst.image_blend = static_cast<int>(it->second.as_number(inst.image_blend));
  // A sprite may be given by name or by number. An unknown name leaves the kind's own sprite in
  // place; a number is taken as it stands.
  if (auto it = s.find("sprite"); it != s.end()) {
    if (it->second.is_string) {
      const int n = Engine::current().sprites().find(it->second.str);
      if (n >= 0) inst.sprite_index = n;
    } else {
      inst.sprite_index = static_cast<int>(it->second.num);
    }
  }
  if (auto it = s.find("visible"); it != s.end()) inst.visible = it->second.as_number(1) != 0;
}
// An object that names its sprite in the file is scaled so that the sprite's
// collision box fills the object's box there: resizing it in an editor
// resizes it in the game. mirror_x turns it to face left inside the same box
// (its origin moves to the box's right edge).
void apply_box(Instance& inst, const PlacedObject& o) {
  if (o.width <= 0 || o.height <= 0 || !o.settings.count("sprite")) return;
  const SpriteInfo* s = Engine::current().sprites().get(inst.sprite_index);
  if (!s) return;
  // The sprite's box edges are inclusive pixels, hence the + 1: edges 2 and 13 make a box 12 wide,
  // and an object 24 wide then gets a scale of 2.
  const int box_w = s->bbox_right - s->bbox_left + 1, box_h = s->bbox_bottom - s->bbox_top + 1;
  if (box_w <= 0 || box_h <= 0) return;
  const bool mirror = setting_number(o.settings, "mirror_x", 0) != 0;
  // Older files turned it with a negative xscale, the origin staying put.
  const bool turned = mirror || setting_number(o.settings, "xscale", 1) < 0;
  // Of an xscale given in the settings only the sign survives; its size is replaced by the one
  // that fits the box.
  inst.image_xscale = o.width / box_w * (turned ? -1 : 1);
  inst.image_yscale = o.height / box_h;
  // Start and previous position move along with x, so the shift does not look like a movement in
  // the first frame.
  if (mirror) inst.x = inst.xstart = inst.xprevious = o.x + o.width;
}
}  // namespace

Engine::Engine()
    : graphics_(std::make_unique<Graphics>()), collision_(std::make_unique<CollisionWorld>(*this)) {
  // The newest engine becomes the current one. The one it displaces is remembered and comes back
  // when this one is destroyed.
  previous_current_ = current_engine;
  current_engine = this;
  graphics_->set_sprites(&sprites_);
}

Engine::~Engine() {
  // Instances may look at the engine while they go, but tell it nothing more.
  for (auto& i : instances_) i->engine_ = nullptr;
  // Done before current_engine is put back, so an instance that asks for the current engine in its
  // destructor can still get this one.
  instances_.clear();
  if (current_engine == this) current_engine = previous_current_;
}

Engine& Engine::current() {
  if (!current_engine) throw std::logic_error("no engine is running");
  return *current_engine;
}

bool Engine::has_current() { return current_engine != nullptr; }

void Engine::set_graphics(std::unique_ptr<Graphics> g) {
  // Null puts a plain Graphics back, so graphics_ always points to something.
  graphics_ = g ? std::move(g) : std::make_unique<Graphics>();
  // The free draw functions draw with this engine's picture and sprites.
  graphics_->set_sprites(&sprites_);
  graphics_->make_current();
  // Whether a plain sprite is drawn depends on the backend.
  for (auto& i : instances_) i->note_change(change_drawing);
}

void Engine::remove_service(FrameService* s) { services_.erase(std::remove(services_.begin(), services_.end(), s), services_.end()); }

// ---------------------------------------------------------------- data

bool Engine::load_room_order(const std::string& order_file, const std::string& room_dir, std::string& error) {
  std::vector<std::string> names;
  if (!eng::load_room_order(order_file, names, error)) return false;
  set_room_order(std::move(names), room_dir);
  return true;
}

void Engine::set_room_order(std::vector<std::string> names, std::string room_dir) {
  // A room's number is its place in this list, and its file is the folder, the name and .tmj: room
  // "a" in folder "rooms" is read from rooms/a.tmj.
  room_order_ = std::move(names);
  room_dir_ = std::move(room_dir);
}

bool Engine::load_paths(const std::string& file) { return eng::load_paths(file, paths_); }

// ---------------------------------------------------------------- instances

void Engine::index_instance(Instance& inst) {
  // The table grows only as far as the highest kind made so far. A kind beyond its end simply has
  // no instances, which is why count(), first() and all() test the bound before they look.
  if (inst.kind >= static_cast<KindId>(by_kind_.size())) by_kind_.resize(static_cast<size_t>(inst.kind) + 1);
  // Ids only grow, so appending keeps each kind's list in creation order; first() relies on that.
  by_kind_[inst.kind].push_back(&inst);
  by_id_[inst.id] = &inst;
  // The passes its kind handles; the others hear of it through its fields.
  const uint32_t h = KindRegistry::get().handlers(inst.kind);
  inst.handlers_ = h;
  if (h & handles_begin_update) begin_list_.push_back(&inst);
  if (h & handles_update) update_list_.push_back(&inst);
  if (h & handles_end_update) end_list_.push_back(&inst);
  if (h & handles_pre_draw) pre_draw_list_.push_back(&inst);
  if (h & handles_post_draw) post_draw_list_.push_back(&inst);
  inst.engine_ = this;
  inst.pending_ = 0;
  // Reports every kind of change at once, so the next settle() tests the new instance for all the
  // lists that depend on its fields.
  inst.note_change(0xFF);
}

// ---------------------------------------------------------------- the pass lists

namespace {

// A timer runs while it is above 0; both 0 and -1 mean off.
bool has_timer_work(const Instance& i) {
  for (int t : i.timer)
    if (t > 0) return true;
  return false;
}

// Friction alone is no work, since it only slows a speed that is already there.
bool has_motion_work(const Instance& i) {
  return i.hspeed != 0 || i.vspeed != 0 || i.gravity != 0 || i.path.path >= 0;
}

bool has_collision_work(const Instance& i) { return !i.collision_kinds().empty(); }

// One frame, a whole speed and frame 0 (-0 for a backward speed) are left as
// they are by every frame of animation; anything else has work.
bool animation_changes(const Instance& i, bool handles_end) {
  const double speed = i.image_speed;
  if (speed == 0) return false;
  if (handles_end || i.image_number() > 1) return true;
  const double index = i.image_index;
  const bool whole = std::isfinite(speed) && speed == std::floor(speed);
  // At speed 1 the index goes from 0 to 1 and wraps back to 0. At speed -1 it goes to -1 and fmod
  // turns that into -0, which is why the sign is compared as well.
  return !(whole && index == 0 && std::signbit(index) == (speed < 0));
}

// Greater depth comes first and so lies beneath the rest; equal depths go by age. Ids 5 and 3 at
// depth 10 and id 1 at depth 0 are drawn as 3, 5, 1.
bool before_in_draw_order(const Instance* a, const Instance* b) {
  return a->depth > b->depth || (a->depth == b->depth && a->id < b->id);
}

}  // namespace

bool Engine::draws(const Instance& i) const {
  if (!i.visible) return false;
  constexpr uint32_t own = handles_draw_begin | handles_draw | handles_draw_end | handles_draw_screen;
  if (i.handlers_ & own) return true;
  // The built-in draw shows the sprite, and only where there is a picture.
  return i.sprite_index >= 0 && graphics_->drawing();
}

void Engine::join(IdList& list, Instance& inst, ListBit bit) {
  inst.lists_ |= bit;
  auto& v = list.items;
  // The common case of a newer instance goes at the end. No earlier position shifts, so a visit in
  // progress needs no notice of it.
  if (v.empty() || v.back()->id < inst.id) {
    v.push_back(&inst);
    return;
  }
  v.insert(std::lower_bound(v.begin(), v.end(), &inst, [](Instance* a, Instance* b) { return a->id < b->id; }),
           &inst);
  // The insertion shifted the entries behind it; the new version tells a running visit() to look
  // up its place again.
  ++list.version;
}

// Takes out what is dead or no longer has work. The bit in lists_ must go together with the entry:
// if it stayed set, settle() would take the instance for listed and never let it join again.
template <class Keep>
void Engine::prune(std::vector<Instance*>& v, ListBit bit, Keep&& keep) {
  v.erase(std::remove_if(v.begin(), v.end(),
                         [&](Instance* i) {
                           if (i->alive && keep(*i)) return false;
                           i->lists_ &= static_cast<uint8_t>(~bit);
                           return true;
                         }),
          v.end());
}

template <class Keep>
void Engine::prune(IdList& list, ListBit bit, Keep&& keep) {
  prune(list.items, bit, keep);
  ++list.version;
}

void Engine::join_draw(Instance& inst) {
  inst.lists_ |= in_draw;
  if (!drawing_now_) {
    draw_order_.push_back(&inst);  // sorted in at the next draw
  } else if (inst.id >= draw_limit_) {
    draw_waiting_.push_back(&inst);  // made while drawing: not drawn in this frame
  } else {
    // Shown while drawing (made visible): in its place, as if it had been in the order all along.
    draw_order_.insert(std::upper_bound(draw_order_.begin(), draw_order_.end(), &inst, before_in_draw_order), &inst);
    // Makes a running draw_pass() find its place again, as the entries behind the new one have
    // shifted.
    ++draw_version_;
  }
}

// Sorts the queued changes into the lists. It only adds; taking out is left to prune() and
// free_removed(), and the bits in lists_ keep an instance from joining twice. Call it before
// reading one of these lists, because new work is known only to changed_ until then.
void Engine::settle() {
  // Walks by index and reads the size afresh each time, so an entry added meanwhile is handled
  // too, even if the vector's storage moves.
  for (size_t k = 0; k < changed_.size(); ++k) {
    Instance& i = *changed_[k];
    const uint8_t c = i.pending_;
    i.pending_ = 0;
    if (!i.alive) continue;
    // The moved_ flag keeps an instance to one entry a frame, however often its position is
    // written; step() clears it.
    if ((c & change_position) && !i.moved_) {
      i.moved_ = true;
      moved_.push_back(&i);
    }
    if (c & (change_position | change_shape)) collision_->changed(i);
    if ((c & change_timers) && !(i.lists_ & in_timers) && has_timer_work(i)) join(timer_list_, i, in_timers);
    if ((c & change_motion) && !(i.lists_ & in_motion) && has_motion_work(i)) join(motion_list_, i, in_motion);
    if ((c & change_animation) && !(i.lists_ & in_animation) &&
        animation_changes(i, i.handlers_ & handles_animation_end))
      join(animation_list_, i, in_animation);
    if ((c & change_collides) && !(i.lists_ & in_collides) && has_collision_work(i))
      join(collides_list_, i, in_collides);
    if ((c & change_drawing) && !(i.lists_ & in_draw) && draws(i)) join_draw(i);
  }
  changed_.clear();
}

// Settles first so that queued changes count, and leaves out destroyed instances that the lists
// still hold.
Engine::PassSizes Engine::pass_sizes() {
  settle();
  auto live = [](const std::vector<Instance*>& v) {
    return static_cast<size_t>(std::count_if(v.begin(), v.end(), [](Instance* i) { return i->alive; }));
  };
  return PassSizes{live(begin_list_),          live(update_list_),          live(end_list_),
                   live(timer_list_.items),    live(motion_list_.items),    live(collides_list_.items),
                   live(animation_list_.items), live(draw_order_),          live(pre_draw_list_),
                   live(post_draw_list_),      live(moved_)};
}

// Visits a changing list in creation order. Instances that join it during
// the visit are visited when they come after the one being visited, as a
// visit of every instance would; those made during it wait for the next.
template <class Fn>
void Engine::visit(IdList& list, Fn&& fn) {
  const InstanceId limit = next_id_;
  InstanceId last = -1;
  size_t k = 0;
  uint64_t seen = list.version;
  for (;;) {
    // Run before every single visit, because the handler just called may have given other
    // instances work for this same pass.
    settle();
    if (list.version != seen) {
      seen = list.version;
      // Goes on behind the last id visited. After 7 in a list of 3, 7, 9, an instance 5 that joins
      // is passed over this time, while an 8 would come next.
      k = static_cast<size_t>(std::upper_bound(list.items.begin(), list.items.end(), last,
                                               [](InstanceId id, Instance* i) { return id < i->id; }) -
                              list.items.begin());
    }
    if (k >= list.items.size()) break;
    Instance* i = list.items[k++];
    // The list is sorted by id, so everything from here on was made during the visit as well.
    if (i->id >= limit) break;
    last = i->id;
    if (i->alive) fn(*i);
  }
}

Instance* Engine::create(KindId kind, double x, double y) {
  std::unique_ptr<Instance> made = KindRegistry::get().make(kind);
  if (!made) {
    log_line("instance_create: unknown kind " + std::to_string(kind));
    return nullptr;
  }
  Instance& inst = *made;
  inst.id = next_id_++;
  inst.x = inst.xstart = inst.xprevious = x;
  inst.y = inst.ystart = inst.yprevious = y;
  // Stored, indexed and known to the grid before on_create runs, so the handler can already find,
  // count or collide with the new instance. The reference stays good when instances_ grows, as
  // only the owning pointers move.
  instances_.push_back(std::move(made));
  index_instance(inst);
  collision_->on_created(inst);
  inst.on_create();
  // on_create may have destroyed the instance again; the pointer is then still valid, but only
  // until free_removed() runs.
  return &inst;
}

Instance* Engine::create(const std::string& kind_name, double x, double y) {
  const KindId k = KindRegistry::get().find(kind_name);
  if (k == no_kind) {
    log_line("instance_create: unknown kind \"" + kind_name + "\"");
    return nullptr;
  }
  return create(k, x, y);
}

void Engine::destroy(Instance& inst, bool run_destroy_handler) {
  if (!inst.alive) return;
  // Cleared before the handler runs, so a second destroy() from inside on_destroy returns at once.
  inst.alive = false;
  removed_pending_ = true;
  if (run_destroy_handler) {
    inst.on_destroy();
  }
}

// by_id_ keeps a destroyed instance until it is freed, so the alive test is what makes it count as
// gone.
Instance* Engine::find(InstanceId id) const {
  auto it = by_id_.find(id);
  return it != by_id_.end() && it->second->alive ? it->second : nullptr;
}

int Engine::count(KindId k) const {
  int n = 0;
  for (KindId f : KindRegistry::get().family(k))
    if (f < static_cast<KindId>(by_kind_.size()))
      for (Instance* i : by_kind_[f]) n += i->alive ? 1 : 0;
  return n;
}

Instance* Engine::first(KindId k) const {
  Instance* best = nullptr;
  for (KindId f : KindRegistry::get().family(k)) {
    if (f >= static_cast<KindId>(by_kind_.size())) continue;
    for (Instance* i : by_kind_[f])
      if (i->alive) {
        if (!best || i->id < best->id) best = i;
        // The first live entry has the lowest id of its kind, so the rest of this list cannot do
        // better.
        break;
      }
  }
  return best;
}

// Returns a snapshot, which callers may walk while handlers create and destroy instances. They
// must test alive again at each step, since an entry can die after the list was made.
std::vector<Instance*> Engine::all(KindId k) const {
  std::vector<Instance*> out;
  const auto& family = KindRegistry::get().family(k);
  for (KindId f : family)
    if (f < static_cast<KindId>(by_kind_.size()))
      for (Instance* i : by_kind_[f])
        if (i->alive) out.push_back(i);
  // Each kind's list is in order but they were joined one after another; a single list needs no
  // sorting.
  if (family.size() > 1) std::sort(out.begin(), out.end(), [](Instance* a, Instance* b) { return a->id < b->id; });
  return out;
}

std::vector<Instance*> Engine::all() const {
  std::vector<Instance*> out;
  out.reserve(instances_.size());
  for (const auto& i : instances_)
    if (i->alive) out.push_back(i.get());
  return out;
}

void Engine::user_event_all(KindId k, int n) {
  // Instances that a handler creates here do not get the event, and those it destroys before their
  // turn are skipped.
  for (Instance* i : all(k))
    if (i->alive) i->on_user_event(n);
}

size_t Engine::instance_count() const {
  size_t n = 0;
  for (const auto& i : instances_) n += i->alive ? 1 : 0;
  return n;
}

void Engine::free_removed() {
  if (!removed_pending_) return;
  removed_pending_ = false;
  // Empties changed_, which could otherwise still point to instances that are about to be freed.
  settle();
  auto drop_dead = [](std::vector<Instance*>& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [](Instance* i) { return !i->alive; }), list.end());
  };
  for (auto& list : by_kind_) drop_dead(list);
  // Every list of instance pointers the engine keeps has to be named here or handled above; one
  // left out would point to freed memory after this call.
  for (auto* list : {&begin_list_, &update_list_, &end_list_, &pre_draw_list_, &post_draw_list_, &draw_order_,
                     &draw_waiting_, &moved_, &timer_list_.items, &motion_list_.items, &animation_list_.items,
                     &collides_list_.items})
    drop_dead(*list);
  for (auto& i : instances_) {
    if (i->alive) continue;
    by_id_.erase(i->id);
    // The grid is told while the instance still exists, before the erase below frees it.
    collision_->on_removed(*i);
    i->engine_ = nullptr;  // what it writes while it goes is nobody's business
  }
  instances_.erase(std::remove_if(instances_.begin(), instances_.end(), [](const auto& i) { return !i->alive; }),
                   instances_.end());
}

// ---------------------------------------------------------------- rooms

const std::string& Engine::room_name() const { return room_name_of(room_); }

// Returns a reference, so a number outside the list, such as the -1 of having no room, needs an
// empty string that outlives the call.
const std::string& Engine::room_name_of(int index) const {
  static const std::string none;
  return index >= 0 && index < room_count() ? room_order_[index] : none;
}

int Engine::room_index(const std::string& name) const {
  for (int i = 0; i < room_count(); ++i)
    if (room_order_[i] == name) return i;
  return -1;
}

void Engine::goto_room(int index) {
  if (index < 0 || index >= room_count()) {
    log_line("room_goto: no room number " + std::to_string(index));
    return;
  }
  // Only a request: step() enters the room once the frame is over, so the handlers still to run
  // see the old room. A later request in the same frame replaces this one.
  pending_room_ = index;
}

void Engine::goto_room(const std::string& name) {
  const int index = room_index(name);
  if (index < 0) {
    log_line("room_goto: no room named \"" + name + "\"");
    return;
  }
  pending_room_ = index;
}

// Does not wrap round: -1 from room 0 asks for room -1, which is logged and ignored.
void Engine::goto_room_offset(int offset) { goto_room(room_ + offset); }

void Engine::restart_game() { pending_restart_ = true; }

void Engine::end_game() {
  if (ended_) return;
  for (Instance* i : all())
    if (i->alive) i->on_game_end();
  ended_ = true;
}

bool Engine::enter_room(int index) {
  if (index < 0 || index >= room_count()) {
    log_line("room: no room number " + std::to_string(index));
    return false;
  }
  const std::string file = room_dir_ + "/" + room_order_[index] + ".tmj";
  RoomData data;
  std::string error;
  if (!load_room_file(file, data, error)) {
    log_line("room: " + error);
    return false;
  }
  // Check every kind before anything changes, so a bad room leaves the old one standing.
  std::vector<KindId> kinds;
  kinds.reserve(data.objects.size());
  for (const auto& o : data.objects) {
    const KindId k = KindRegistry::get().find(o.kind);
    if (k == no_kind)
      log_line("room: " + file + ": object " + std::to_string(o.source_id) + " names an unknown kind \"" + o.kind +
               "\"; skipped");
    kinds.push_back(k);
  }

  // room_ is -1 before the first room and after a restart, when there is no room to end.
  if (room_ >= 0)
    for (Instance* i : all())
      if (i->alive) {
        i->on_room_end();
      }
  for (auto& i : instances_)
    if (i->alive && !i->persistent) {
      // Set directly and not through destroy(), so leaving a room does not run the on_destroy
      // handlers.
      i->alive = false;
      removed_pending_ = true;
    }
  // The old instances are freed before the new ones are made, so no on_create handler of the new
  // room can come upon them.
  free_removed();

  // The room's number, size and view are set before any object is made, because on_create handlers
  // may read them.
  room_ = index;
  room_width = data.width;
  room_height = data.height;
  background_colour = data.background_colour;
  room_speed = data.speed;
  view = View{0, 0, data.view_w, data.view_h};
  backgrounds = data.backgrounds;
  collision_->mark_stale();

  for (size_t n = 0; n < data.objects.size(); ++n) {
    if (kinds[n] == no_kind) continue;
    const PlacedObject& o = data.objects[n];
    std::unique_ptr<Instance> made = KindRegistry::get().make(kinds[n]);
    Instance& inst = *made;
    inst.id = next_id_++;
    inst.x = inst.xstart = inst.xprevious = o.x;
    inst.y = inst.ystart = inst.yprevious = o.y;
    inst.settings = o.settings;
    // The settings come first, as apply_box() needs the sprite they choose and then overrides the
    // scale they set. Both precede the grid entry and on_create, which thus get the final shape.
    apply_builtin_settings(inst, o.settings);
    apply_box(inst, o);
    instances_.push_back(std::move(made));
    index_instance(inst);
    collision_->on_created(inst);
    inst.on_create();
  }
  // Objects are made one by one, so on_create sees only those placed earlier. on_room_start waits
  // until all exist, and persistent instances from the room before get it too.
  for (Instance* i : all())
    if (i->alive) {
      i->on_room_start();
    }
  return true;
}

// ---------------------------------------------------------------- paths

int Engine::path_index(const std::string& name) const {
  for (size_t i = 0; i < paths_.size(); ++i)
    if (paths_[i].name == name) return static_cast<int>(i);
  return -1;
}

const Path* Engine::path(int index) const {
  return index >= 0 && index < static_cast<int>(paths_.size()) ? &paths_[index] : nullptr;
}

void Engine::path_start(Instance& inst, int path_id, double speed, PathEnd end_action, bool absolute) {
  // Noted before the path is written, which is early enough: settle() looks at the fields only
  // when it runs later.
  inst.note_change(change_motion);
  const Path* p = path(path_id);
  if (!p || p->samples.empty()) {
    inst.path = PathState{};
    return;
  }
  inst.path = PathState{};
  inst.path.path = path_id;
  inst.path.speed = speed;
  inst.path.end_action = end_action;
  inst.path.absolute = absolute;
  inst.path.position = speed < 0 ? 1 : 0;
  const Path::Point start = p->at(0);
  // A relative path is laid so that its start falls on the instance, even when it is travelled
  // backwards. With a path from (0, 0) to (100, 0) and a negative speed, an instance at (40, 10)
  // is put at (140, 10) at once.
  inst.path.origin_x = absolute ? 0 : inst.x - start.x;
  inst.path.origin_y = absolute ? 0 : inst.y - start.y;
  const Path::Point here = p->at(inst.path.position);
  inst.x = inst.path.origin_x + here.x;
  inst.y = inst.path.origin_y + here.y;
}

void Engine::path_end(Instance& inst) { inst.path = PathState{}; }

// ---------------------------------------------------------------- async

void Engine::post_async(InstanceId target, AsyncEvent ev) { async_.push_back(PendingAsync{target, std::move(ev)}); }

// The target noone stands for everyone alive when the event is delivered.
void Engine::post_async_all(AsyncEvent ev) { async_.push_back(PendingAsync{noone, std::move(ev)}); }

void Engine::run_async() {
  if (async_.empty()) return;
  std::vector<PendingAsync> now;
  // Takes the whole queue, so events that handlers post now wait for the next frame and do not
  // grow the list being walked.
  now.swap(async_);
  // An event whose target has gone in the meantime is dropped.
  for (auto& a : now) {
    if (a.target == noone) {
      for (Instance* i : all())
        if (i->alive) i->on_async(a.ev);
    } else if (Instance* i = find(a.target)) {
      i->on_async(a.ev);
    }
  }
}

// ---------------------------------------------------------------- the frame

void Engine::run_pass(const std::vector<Instance*>& list, void (Instance::*handler)()) {
  collision_->mark_stale();
  // Instances made during the pass are appended; they wait for the next one.
  const size_t n = list.size();
  // By index, because a handler that creates an instance may append to this very list and move its
  // storage.
  for (size_t k = 0; k < n; ++k) {
    Instance* i = list[k];
    if (i->alive) (i->*handler)();
  }
}

void Engine::run_timers() {
  visit(timer_list_, [](Instance& inst) {
    Instance* i = &inst;
    // Count every timer down first, then fire the ones that ran out, so a
    // timer that one handler sets is not counted down in the same frame.
    std::array<bool, timer_count> expired{};
    // A timer of 1 fires in this pass, a timer of 3 in the third one counted from now.
    for (int t = 0; t < timer_count; ++t)
      if (i->timer[t] > 0 && --i->timer[t] == 0) {
        i->timer[t] = -1;  // off unless the handler sets it again
        expired[t] = true;
      }
    // Once a handler destroys the instance, its other expired timers stay silent.
    for (int t = 0; t < timer_count && i->alive; ++t)
      if (expired[t]) i->on_timer(t);
  });
  settle();
  prune(timer_list_, in_timers, has_timer_work);
}

// Friction acts first, then gravity, then the speed moves the instance; a path, if there is one,
// has the final say on the position.
void Engine::run_motion() {
  visit(motion_list_, [this](Instance& inst) {
    Instance* i = &inst;
    if (i->friction != 0) {
      const double s = i->speed();
      if (s > 0) {
        // Slows without ever turning round. Speeds of 3 and 4 make 5; a friction of 1 leaves 4, so
        // both are scaled by 0.8 to 2.4 and 3.2.
        const double ns = std::max(0.0, s - i->friction);
        i->hspeed *= ns / s;
        i->vspeed *= ns / s;
      }
    }
    if (i->gravity != 0) i->motion_add(i->gravity_direction, i->gravity);
    i->x += i->hspeed;
    i->y += i->vspeed;

    if (i->path.path >= 0) {
      const Path* p = path(i->path.path);
      if (!p || p->length <= 0) {
        i->path = PathState{};
        return;
      }
      PathState& ps = i->path;
      // The position is a fraction of the path's length: speed 4 on a length of 200 adds 0.02 a
      // frame.
      ps.position += ps.speed / p->length;
      bool ended = false;
      if (ps.position >= 1 || ps.position <= 0) {
        const bool forward = ps.position >= 1;
        ended = true;
        switch (ps.end_action) {
          case PathEnd::stop:
            ps.position = forward ? 1 : 0;
            break;
          // The overshoot is kept: 1.03 becomes 0.03, and going backwards -0.03 becomes 0.97.
          case PathEnd::restart:
            ps.position = forward ? ps.position - 1 : ps.position + 1;
            break;
          // Moves the origin by the span from start to end, so the next round begins where this
          // one finished. A path that ends 100 to the right of its start shifts by 100 each round.
          case PathEnd::keep_going: {
            const Path::Point a = p->at(0), b = p->at(1);
            ps.origin_x += forward ? b.x - a.x : a.x - b.x;
            ps.origin_y += forward ? b.y - a.y : a.y - b.y;
            ps.position = forward ? ps.position - 1 : ps.position + 1;
            break;
          }
          // The overshoot is travelled back: 1.03 becomes 0.97 and -0.03 becomes 0.03, with the
          // speed turned round.
          case PathEnd::reverse:
            ps.position = forward ? 2 - ps.position : -ps.position;
            ps.speed = -ps.speed;
            break;
        }
      }
      const Path::Point here = p->at(ps.position);
      // Replaces what hspeed and vspeed added above.
      i->x = ps.origin_x + here.x;
      i->y = ps.origin_y + here.y;
      if (ended) {
        // Cleared before the handler runs, so that on_path_end can start a new path without having
        // it wiped afterwards.
        if (ps.end_action == PathEnd::stop) ps.path = -1;
        i->on_path_end();
      }
    }
  });
  settle();
  prune(motion_list_, in_motion, has_motion_work);
  for (auto& b : backgrounds) {
    b.x += b.hspeed;
    b.y += b.vspeed;
  }
}

void Engine::run_collisions() {
  collision_->mark_stale();
  visit(collides_list_, [this](Instance& inst) {
    Instance* i = &inst;
    // A copy of its own, which stays as it is whatever the handlers do to the instance.
    const std::vector<KindId> kinds = i->collision_kinds();
    for (KindId kind : kinds) {
      // The matches are gathered before the first handler runs. One that has since been moved away
      // still gets its collision; one that has been destroyed does not. The next kind is queried
      // from wherever the instance stands by then.
      for (Instance* other : collision_->instance_place_list(*i, i->x, i->y, kind)) {
        if (!i->alive) break;
        if (!other->alive) continue;
        i->on_collision(*other);
      }
    }
  });
}

void Engine::run_animation() {
  visit(animation_list_, [](Instance& inst) {
    Instance* i = &inst;
    if (i->image_speed == 0) return;
    const double frames = i->image_number();
    i->image_index += i->image_speed;
    if (i->image_index >= frames || i->image_index < 0) {
      // With 8 frames, 7.5 plus 1 gives 8.5 and wraps to 0.5; 0.25 less 0.5 gives -0.25 and wraps
      // to 7.75. fmod covers steps backwards or over more than one round.
      if (i->image_index >= frames && i->image_index < 2 * frames) i->image_index -= frames;
      else i->image_index = std::fmod(i->image_index, frames);
      if (i->image_index < 0) i->image_index += frames;
      i->on_animation_end();
    }
  });
  settle();
  prune(animation_list_, in_animation,
        [](const Instance& i) { return animation_changes(i, i.handlers_ & handles_animation_end); });
}

// One draw handler over the draw order. Instances shown during it join in
// their places; the one visited last keeps the visit's place.
template <class Handler>
void Engine::draw_pass(Handler handler) {
  std::vector<Instance*>& order = draw_order_;
  size_t k = 0;
  uint64_t seen = draw_version_;
  Instance* last = nullptr;
  for (;;) {
    settle();
    if (draw_version_ != seen) {
      seen = draw_version_;
      // Looks for the instance itself and not for its depth, which a handler may have changed
      // since the order was sorted.
      k = last ? static_cast<size_t>(std::find(order.begin(), order.end(), last) - order.begin()) + 1 : 0;
    }
    if (k >= order.size()) break;
    Instance* i = order[k++];
    last = i;
    // Tested at the moment of the call, since an earlier handler may have hidden or destroyed the
    // instance.
    if (i->alive && i->visible) (i->*handler)();
  }
}

void Engine::run_draw() {
  run_pass(pre_draw_list_, &Instance::on_pre_draw);
  graphics_->begin_picture(background_colour, view.x, view.y, view.w, view.h);
  graphics_->draw_backgrounds(backgrounds, false);

  // Last frame's order, less what no longer draws, plus what does now, put
  // right by an insertion sort: nearly free when few depths changed.
  settle();
  std::vector<Instance*>& order = draw_order_;
  // Instances made during the last frame's drawing come in now and are sorted with the rest.
  order.insert(order.end(), draw_waiting_.begin(), draw_waiting_.end());
  draw_waiting_.clear();
  prune(order, in_draw, [this](const Instance& i) { return draws(i); });
  for (size_t k = 1; k < order.size(); ++k) {
    Instance* item = order[k];
    size_t j = k;
    for (; j > 0 && before_in_draw_order(item, order[j - 1]); --j) order[j] = order[j - 1];
    order[j] = item;
  }
  // From here on join_draw() inserts into the sorted order, and ids from draw_limit_ upwards wait
  // for the next frame.
  drawing_now_ = true;
  draw_limit_ = next_id_;
  // Each pass walks the whole order, so every on_draw_begin comes before the first on_draw.
  draw_pass(&Instance::on_draw_begin);
  draw_pass(&Instance::on_draw);
  draw_pass(&Instance::on_draw_end);
  graphics_->draw_backgrounds(backgrounds, true);

  run_pass(post_draw_list_, &Instance::on_post_draw);
  if (!graphics_->composed_this_frame()) graphics_->compose_default();
  graphics_->begin_screen();
  draw_pass(&Instance::on_draw_screen);
  drawing_now_ = false;
  graphics_->present();
}

void Engine::step() {
  // Only what moved has a new previous position.
  settle();
  // Taken at the start of the frame, so during its passes xprevious and yprevious hold where the
  // last frame left the instance.
  for (Instance* i : moved_) {
    i->moved_ = false;
    i->xprevious = i->x;
    i->yprevious = i->y;
  }
  moved_.clear();
  for (FrameService* s : services_) s->on_frame_begin();
  run_async();
  timers_ran_ = false;
  // The order of the passes matters to handlers: a speed set in on_update moves the instance in
  // the same frame, and collisions are tested where that motion has put it.
  run_pass(begin_list_, &Instance::on_begin_update);
  run_timers();
  timers_ran_ = true;
  run_pass(update_list_, &Instance::on_update);
  run_motion();
  run_collisions();
  run_pass(end_list_, &Instance::on_end_update);
  run_animation();
  run_draw();
  for (FrameService* s : services_) s->on_frame_end();
  // Comes after the last pass, so the pointers that the passes hold stay valid throughout the
  // frame.
  free_removed();

  if (pending_restart_) {
    pending_restart_ = false;
    // A restart overrules a room change asked for in the same frame.
    pending_room_ = -1;
    // Persistent instances go too, unlike in a room change, and no destroy or room end handler
    // runs.
    for (auto& i : instances_) i->alive = false;
    removed_pending_ = true;
    free_removed();
    collision_->clear();
    room_ = -1;
    if (on_restart) on_restart(*this);
  } else if (pending_room_ >= 0) {
    const int target = pending_room_;
    // Cleared before the room is entered, so a goto_room() from one of its handlers stands and is
    // carried out after the next frame.
    pending_room_ = -1;
    enter_room(target);
  }
  ++frame_;
}

}  // namespace eng
