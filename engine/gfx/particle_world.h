/*
 * Holds the state behind the particle functions: systems with their live particles and emitters,
 * and the types that particles refer to by number. Emitting fills a system's list, updating moves
 * and thins it, and drawing reads it. Each of these steps looks types up by id, so a type can
 * vanish while particles still name it.
 */
#pragma once
#include <map>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/gfx/particles.h"
#include "engine/runtime/random.h"

namespace eng {

class Graphics;

// Start ranges and colour are read once, at birth; increments, wiggles, gravity, scale and opacity
// are read at each update or draw, so changing those alters living particles too.
struct ParticleType {
  int sprite = -1;
  bool animate = false, stretch = false, random_frame = false;
  ParticleShape shape = ParticleShape::pixel;
  double life_min = 100, life_max = 100;
  double speed_min = 0, speed_max = 0, speed_incr = 0, speed_wiggle = 0;
  double dir_min = 0, dir_max = 0, dir_incr = 0, dir_wiggle = 0;
  double ang_min = 0, ang_max = 0, ang_incr = 0, ang_wiggle = 0;
  bool ang_relative = false;
  double size_min = 1, size_max = 1, size_incr = 0, size_wiggle = 0;
  double xscale = 1, yscale = 1;
  double gravity = 0, gravity_dir = 270;
  int colour = 0xFFFFFF;
  double alpha[3] = {1, 1, 1};
  bool additive = false;
};

struct Particle {
  int type = -1;
  double x = 0, y = 0, speed = 0, direction = 0, angle = 0, size = 1;
  double life = 1, lifetime = 1, age = 0, frame = 0, phase = 0;
  int colour = 0xFFFFFF;
};

struct Emitter {
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
  EmitterShape shape = EmitterShape::rectangle;
  int stream_type = -1, stream_number = 0;
};

struct ParticleSystem {
  double depth = 0;
  bool automatic_draw = true;
  InstanceId owner = noone;   // noone: no owner
  InstanceId drawer = noone;  // the instance that draws it at its depth
  std::vector<Particle> particles;
  std::map<int, Emitter> emitters;
  int next_emitter = 0;
};

class ParticleWorld {
 public:
  std::map<int, ParticleSystem> systems;
  std::map<int, ParticleType> types;
  // Ids only count up, so that of a destroyed system or type is not handed out again.
  int next_system = 1, next_type = 1;
  Random fallback_random{20261226};
  Image shapes[6];  // made when first drawn

  void update(ParticleSystem& s);
  void draw(Graphics& g, const ParticleSystem& s);
  void emit(ParticleSystem& s, const Emitter* region, double x, double y, int type, int number, int colour,
            bool use_colour);
};

}  // namespace eng
