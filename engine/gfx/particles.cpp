/*
 * Implements the particle functions on top of the world kept by the current graphics. Callers hold
 * integer ids that are looked up afresh on each call, and an unknown id makes the call do nothing
 * or return a neutral value. With an engine running, a new system gets a helper instance that
 * updates it at the start of a frame and draws it at its depth; without one, the caller updates
 * and draws by hand. Types are shared between systems, while particles and emitters belong to one
 * system and go with it.
 */
#include "engine/gfx/particles.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/sprite_library.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/particle_world.h"
#include "engine/runtime/engine.h"

namespace eng {

std::unique_ptr<ParticleWorld> make_particle_world() { return std::make_unique<ParticleWorld>(); }

namespace {

ParticleWorld& world() { return Graphics::current().particles(); }

Random& rng() { return Engine::has_current() ? Engine::current().random() : world().fallback_random; }

// An empty or reversed range gives lo and draws no number, so widening a range from a single value
// also shifts the random values that later calls receive.
double between(double lo, double hi) { return hi > lo ? rng().random_range(lo, hi) : lo; }

ParticleSystem* system_of(int id) {
  auto it = world().systems.find(id);
  return it == world().systems.end() ? nullptr : &it->second;
}
ParticleType* type_of(int id) {
  auto it = world().types.find(id);
  return it == world().types.end() ? nullptr : &it->second;
}

// Updates and draws one system at its depth; frees the system when its owner is gone.
class ParticleSystemDrawer final : public Instance {
 public:
  static constexpr std::string_view kind_name = "eng_particle_system";
  static constexpr std::string_view parent_kind_name = "";
  int system = -1;

  void on_begin_update() override {
    ParticleSystem* s = system_of(system);
    if (!s) {
      engine().destroy(*this);
      return;
    }
    if (s->owner != noone && !engine().exists(s->owner)) {
      // Erases the system and asks the engine to destroy this very instance, so s dangles
      // afterwards and the method has to return at once.
      part_system_destroy(system);
      return;
    }
    world().update(*s);
    depth = s->depth;
  }
  void on_draw() override {
    ParticleSystem* s = system_of(system);
    // The owner may have gone since the last update, so it is checked again; the system then stays
    // unseen until it is freed.
    if (s && s->automatic_draw && (s->owner == noone || engine().exists(s->owner)))
      world().draw(Graphics::current(), *s);
  }
};
QM_REGISTER_KIND(ParticleSystemDrawer);

int create_system(InstanceId owner) {
  ParticleWorld& w = world();
  const int id = w.next_system++;
  // The reference stays good while the engine creates the instance below, since std::map does not
  // move its elements when others are added.
  ParticleSystem& s = w.systems[id];
  s.owner = owner;
  if (Engine::has_current()) {
    if (auto* d = static_cast<ParticleSystemDrawer*>(engine().create(kind_of<ParticleSystemDrawer>(), 0, 0))) {
      d->system = id;
      d->persistent = true;  // it goes with its system, not with the room
      d->mask_enabled = false;
      s.drawer = d->id;
    }
  }
  return id;
}

// The shapes are white; 64 pixels across like a sprite, the pixel one pixel.
const Image& shape_image(ParticleWorld& w, ParticleShape shape) {
  // Built on first use and then kept by the world. The shape is the index, so a new ParticleShape
  // needs a larger array as well as a case below.
  Image& img = w.shapes[static_cast<int>(shape)];
  if (!img.empty()) return img;
  if (shape == ParticleShape::pixel) return img = Image(1, 1, 0xFFFFFFFF);
  img = Image(64, 64, 0);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const double dx = x + 0.5 - 32, dy = y + 0.5 - 32, r = std::hypot(dx, dy) / 32;
      double a = 0;
      switch (shape) {
        case ParticleShape::square: a = 1; break;
        case ParticleShape::disk: a = r <= 1 ? 1 : 0; break;
        case ParticleShape::ring: a = r <= 1 && r >= 0.8 ? 1 : 0; break;
        case ParticleShape::star: {
          // The cosine of 2.5 times the angle peaks in size every 72 degrees, which gives five
          // points: the edge is at 1 on a tip (angle 0) and at 0.45 halfway between two, at 36
          // degrees.
          const double ang = std::atan2(dy, dx), edge = 0.45 + 0.55 * std::pow(std::abs(std::cos(2.5 * ang)), 3);
          a = r <= edge ? 1 : 0;
          break;
        }
        case ParticleShape::flare: {
          // A soft glow with a bright heart and four thin rays.
          const double glow = std::max(0.0, 1 - r) * std::max(0.0, 1 - r);
          const double rays = std::max(0.0, 1 - r) * (std::exp(-std::abs(dx) * 0.6) + std::exp(-std::abs(dy) * 0.6));
          a = std::min(1.0, glow + rays * 0.6);
          break;
        }
        case ParticleShape::pixel: break;
      }
      img.at(x, y) = static_cast<Pixel>(std::lround(a * 255)) << 24 | 0xFFFFFF;
    }
  return img;
}

// A sine over the particle's age, about 12.6 updates a cycle. Callers add it to a temporary and do
// not store it, so it swings around the base value instead of piling up; the random phase keeps
// particles from swinging in step.
double wiggle(double amount, const Particle& p) { return amount == 0 ? 0 : amount * std::sin(p.age * 0.5 + p.phase); }

}  // namespace

void ParticleWorld::emit(ParticleSystem& s, const Emitter* region, double x, double y, int type_id, int number,
                         int colour, bool use_colour) {
  ParticleType* t = type_of(type_id);
  if (!t) return;
  for (int i = 0; i < number; ++i) {
    Particle p;
    p.type = type_id;
    if (region) {
      double u = between(0, 1), v = between(0, 1);
      if (region->shape == EmitterShape::ellipse) {
        // Uniform over the ellipse: pick points in the unit disc.
        const double a = between(0, 2 * M_PI), r = std::sqrt(between(0, 1));
        // The square root evens out the density: a quarter of the draws lie below 0.25 and so give
        // r below 0.5, the inner half radius, which holds a quarter of the area.
        u = 0.5 + std::cos(a) * r / 2;
        v = 0.5 + std::sin(a) * r / 2;
      } else if (region->shape == EmitterShape::line) {
        v = u;
      }
      p.x = region->xmin + (region->xmax - region->xmin) * u;
      p.y = region->ymin + (region->ymax - region->ymin) * v;
    } else {
      p.x = x;
      p.y = y;
    }
    // Whole updates and at least 1, so draw can divide by lifetime; a range of 0 to 0.4 still
    // gives 1.
    p.lifetime = p.life = std::max(1.0, std::round(between(t->life_min, t->life_max)));
    p.speed = between(t->speed_min, t->speed_max);
    p.direction = between(t->dir_min, t->dir_max);
    p.angle = between(t->ang_min, t->ang_max);
    p.size = between(t->size_min, t->size_max);
    p.colour = use_colour ? colour : t->colour;
    p.phase = between(0, 2 * M_PI);
    if (t->sprite >= 0 && t->random_frame) {
      const SpriteInfo* info = Graphics::current().sprite_info(t->sprite);
      p.frame = info ? static_cast<double>(rng().irandom(std::max(1, info->frames) - 1)) : 0;
    }
    s.particles.push_back(p);
  }
}

void ParticleWorld::update(ParticleSystem& s) {
  // Streams run before the ageing loop, so a new particle takes its first step in this same
  // update: one with life 100 leaves it with 99.
  for (auto& [id, e] : s.emitters) {
    if (e.stream_type < 0 || e.stream_number == 0) continue;
    int n = e.stream_number;
    // For -4 this asks for irandom(3) and emits one particle when the answer is 0, a chance of 1
    // in 4.
    if (n < 0) n = rng().irandom(-n - 1) == 0 ? 1 : 0;
    emit(s, &e, 0, 0, e.stream_type, n, 0, false);
  }
  for (Particle& p : s.particles) {
    const ParticleType* t = type_of(p.type);
    if (!t) {
      p.life = 0;
      continue;
    }
    p.life -= 1;
    p.age += 1;
    if (p.life <= 0) continue;
    p.speed = std::max(0.0, p.speed + t->speed_incr);
    p.direction += t->dir_incr;
    p.angle += t->ang_incr;
    p.size = std::max(0.0, p.size + t->size_incr);
    if (t->gravity != 0) {
      // Gravity bends the motion: add it as a vector and read speed and direction back.
      const double rad = p.direction * M_PI / 180, g = t->gravity_dir * M_PI / 180;
      // Screen y grows downwards, hence the minus signs on the sines. Speed 3 to the right with
      // gravity 4 at 270 degrees gives vx 3 and vy 4, so speed 5 and a direction of about -53
      // degrees, down and to the right.
      const double vx = std::cos(rad) * p.speed + std::cos(g) * t->gravity;
      const double vy = -std::sin(rad) * p.speed - std::sin(g) * t->gravity;
      p.speed = std::hypot(vx, vy);
      // At zero speed there is no angle to read back, so the old direction is kept for later
      // steps.
      if (p.speed > 0) p.direction = std::atan2(-vy, vx) * 180 / M_PI;
    }
    const double speed = p.speed + wiggle(t->speed_wiggle, p);
    const double dir = (p.direction + wiggle(t->dir_wiggle, p)) * M_PI / 180;
    p.x += std::cos(dir) * speed;
    p.y -= std::sin(dir) * speed;
  }
  s.particles.erase(std::remove_if(s.particles.begin(), s.particles.end(), [](const Particle& p) { return p.life <= 0; }),
                    s.particles.end());
}

void ParticleWorld::draw(Graphics& g, const ParticleSystem& s) {
  if (!g.drawing()) return;
  // The mode is set anew for each particle, so the caller's is put back at the end; a return from
  // inside the loop would leak a particle's mode into later drawing.
  const BlendMode saved = g.state().blend;
  for (const Particle& p : s.particles) {
    const ParticleType* t = type_of(p.type);
    if (!t) continue;
    // Runs from 0 at birth towards 1. With opacities 1, 0.5, 0 and a lifetime of 100, a remaining
    // life of 75 gives 0.25 here and an opacity of 1 - 0.5 * 0.5 = 0.75.
    const double life = 1 - p.life / p.lifetime;
    const double alpha = life < 0.5 ? t->alpha[0] + (t->alpha[1] - t->alpha[0]) * life * 2
                                    : t->alpha[1] + (t->alpha[2] - t->alpha[1]) * (life - 0.5) * 2;
    if (alpha <= 0) continue;
    const double size = std::max(0.0, p.size + wiggle(t->size_wiggle, p));
    const double angle = p.angle + wiggle(t->ang_wiggle, p) + (t->ang_relative ? p.direction : 0);
    g.state().blend = t->additive ? BlendMode::add : BlendMode::normal;
    const Pixel c = pixel_of(p.colour, alpha);
    const Pixel colours[4] = {c, c, c, c};
    if (t->sprite >= 0) {
      const SpriteInfo* info = g.sprite_info(t->sprite);
      if (!info) continue;
      double frame = p.frame;
      // Stretched, 8 frames at half life give frame 4 and a random start frame is ignored;
      // otherwise one frame is added per update, counting from p.frame.
      if (t->animate) frame = t->stretch ? life * info->frames : p.frame + p.age;
      g.draw_sprite_general(t->sprite, frame, 0, 0, info->width, info->height, info->xorigin, info->yorigin, p.x, p.y,
                            size * t->xscale, size * t->yscale, angle, colours, false);
      continue;
    }
    const Image& img = shape_image(*this, t->shape);
    const double rad = angle * M_PI / 180, cs = std::cos(rad), sn = std::sin(rad);
    const double hw = img.w / 2.0 * size * t->xscale, hh = img.h / 2.0 * size * t->yscale;
    const double lx[4] = {-hw, hw, hw, -hw}, ly[4] = {-hh, -hh, hh, hh};
    Quad q;
    for (int k = 0; k < 4; ++k) {
      // Turns the corner about the particle's centre, counter-clockwise on a screen whose y grows
      // downwards: at 90 degrees a point at (hw, 0) lands at (0, -hw), straight up.
      q.x[k] = p.x + lx[k] * cs + ly[k] * sn;
      q.y[k] = p.y - lx[k] * sn + ly[k] * cs;
      q.colour[k] = c;
    }
    g.draw_quad(q, Source{&img, 0, 0, img.w, img.h, false});
  }
  g.state().blend = saved;
}

// ---- systems

int part_system_create() { return create_system(noone); }
int part_system_create(const Instance& owner) { return create_system(owner.id); }

void part_system_destroy(int system) {
  ParticleSystem* s = system_of(system);
  if (!s) return;
  // Read before the erase, which frees *s.
  const InstanceId drawer = s->drawer;
  world().systems.erase(system);
  if (drawer != noone && Engine::has_current()) engine().destroy(drawer);
}

bool part_system_exists(int system) { return system_of(system) != nullptr; }

void part_system_depth(int system, double depth) {
  ParticleSystem* s = system_of(system);
  if (!s) return;
  // The drawer is told right away, as it would otherwise take over the new depth only at its next
  // update.
  s->depth = depth;
  if (s->drawer != noone && Engine::has_current())
    if (Instance* d = engine().find(s->drawer)) d->depth = depth;
}

void part_system_automatic_draw(int system, bool on) {
  if (ParticleSystem* s = system_of(system)) s->automatic_draw = on;
}
void part_system_drawit(int system) {
  if (ParticleSystem* s = system_of(system)) world().draw(Graphics::current(), *s);
}
void part_system_update(int system) {
  // With an engine running this comes on top of the drawer's own update, so particles move and age
  // one extra step.
  if (ParticleSystem* s = system_of(system)) world().update(*s);
}
void part_particles_clear(int system) {
  if (ParticleSystem* s = system_of(system)) s->particles.clear();
}
int part_particles_count(int system) {
  ParticleSystem* s = system_of(system);
  return s ? static_cast<int>(s->particles.size()) : 0;
}
void part_particles_create(int system, double x, double y, int type, int number) {
  if (ParticleSystem* s = system_of(system)) world().emit(*s, nullptr, x, y, type, number, 0, false);
}
void part_particles_create_colour(int system, double x, double y, int type, int colour, int number) {
  if (ParticleSystem* s = system_of(system)) world().emit(*s, nullptr, x, y, type, number, colour, true);
}

// ---- types

int part_type_create() {
  const int id = world().next_type++;
  world().types[id] = ParticleType{};
  return id;
}
// Living particles of the type stay in their systems for now: draw skips them and the next update
// removes them.
void part_type_destroy(int type) { world().types.erase(type); }
bool part_type_exists(int type) { return type_of(type) != nullptr; }

void part_type_sprite(int type, int sprite, bool animate, bool stretch, bool random) {
  if (ParticleType* t = type_of(type)) {
    t->sprite = sprite;
    t->animate = animate;
    t->stretch = stretch;
    t->random_frame = random;
  }
}
void part_type_shape(int type, ParticleShape shape) {
  if (ParticleType* t = type_of(type)) {
    t->shape = shape;
    // draw prefers a sprite whenever the index is 0 or more, so it has to be cleared for the shape
    // to show.
    t->sprite = -1;
  }
}
void part_type_life(int type, double min, double max) {
  if (ParticleType* t = type_of(type)) t->life_min = min, t->life_max = std::max(min, max);
}
void part_type_speed(int type, double min, double max, double increase, double wiggle) {
  if (ParticleType* t = type_of(type))
    t->speed_min = min, t->speed_max = std::max(min, max), t->speed_incr = increase, t->speed_wiggle = wiggle;
}
void part_type_direction(int type, double min, double max, double increase, double wiggle) {
  // Ranges do not wrap at 360: 350 to 10 collapses to a fixed 350, while 350 to 370 spreads over
  // twenty degrees around the right.
  if (ParticleType* t = type_of(type))
    t->dir_min = min, t->dir_max = std::max(min, max), t->dir_incr = increase, t->dir_wiggle = wiggle;
}
void part_type_orientation(int type, double min, double max, double increase, double wiggle, bool relative) {
  if (ParticleType* t = type_of(type))
    t->ang_min = min, t->ang_max = std::max(min, max), t->ang_incr = increase, t->ang_wiggle = wiggle,
    t->ang_relative = relative;
}
void part_type_size(int type, double min, double max, double increase, double wiggle) {
  if (ParticleType* t = type_of(type))
    t->size_min = min, t->size_max = std::max(min, max), t->size_incr = increase, t->size_wiggle = wiggle;
}
void part_type_scale(int type, double xscale, double yscale) {
  if (ParticleType* t = type_of(type)) t->xscale = xscale, t->yscale = yscale;
}
void part_type_gravity(int type, double amount, double direction) {
  if (ParticleType* t = type_of(type)) t->gravity = amount, t->gravity_dir = direction;
}
void part_type_colour1(int type, int colour) {
  if (ParticleType* t = type_of(type)) t->colour = colour & 0xFFFFFF;
}
void part_type_alpha1(int type, double alpha) { part_type_alpha3(type, alpha, alpha, alpha); }
void part_type_alpha3(int type, double start, double middle, double end) {
  if (ParticleType* t = type_of(type)) t->alpha[0] = start, t->alpha[1] = middle, t->alpha[2] = end;
}
void part_type_blend(int type, bool additive) {
  if (ParticleType* t = type_of(type)) t->additive = additive;
}

// ---- emitters

int part_emitter_create(int system) {
  ParticleSystem* s = system_of(system);
  if (!s) return -1;
  const int id = s->next_emitter++;
  s->emitters[id] = Emitter{};
  return id;
}
void part_emitter_destroy(int system, int emitter) {
  if (ParticleSystem* s = system_of(system)) s->emitters.erase(emitter);
}
void part_emitter_region(int system, int emitter, double xmin, double xmax, double ymin, double ymax,
                         EmitterShape shape) {
  ParticleSystem* s = system_of(system);
  // Checked first because operator[] would quietly add an emitter for an unknown id.
  if (!s || !s->emitters.count(emitter)) return;
  Emitter& e = s->emitters[emitter];
  e.xmin = xmin, e.xmax = xmax, e.ymin = ymin, e.ymax = ymax, e.shape = shape;
}
void part_emitter_burst(int system, int emitter, int type, int number) {
  ParticleSystem* s = system_of(system);
  if (!s || !s->emitters.count(emitter)) return;
  world().emit(*s, &s->emitters[emitter], 0, 0, type, number, 0, false);
}
void part_emitter_stream(int system, int emitter, int type, int number) {
  ParticleSystem* s = system_of(system);
  if (!s || !s->emitters.count(emitter)) return;
  // The type is not checked here: while it does not exist the stream emits nothing. A number of 0
  // stops the stream.
  s->emitters[emitter].stream_type = type;
  s->emitters[emitter].stream_number = number;
}

}  // namespace eng
