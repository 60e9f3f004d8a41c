#pragma once
// Particle systems: each holds its particles and emitters, is drawn at its
// own depth among the instances (or by its owner, when automatic drawing is
// off), and is freed with its owner. Particle types say how a particle looks
// and moves; one type may serve many systems. Angles are degrees,
// counter-clockwise, 0 pointing right; speeds are pixels a frame.
#include <memory>

#include "engine/runtime/instance.h"

namespace eng {

enum class ParticleShape { pixel, square, disk, ring, star, flare };
enum class EmitterShape { rectangle, ellipse, line };

// ---- systems
int part_system_create();                       // lives until destroyed
int part_system_create(const Instance& owner);  // destroyed with its owner too
void part_system_destroy(int system);
bool part_system_exists(int system);
void part_system_depth(int system, double depth);
// Off: the system is still updated every frame but drawn only by part_system_drawit.
void part_system_automatic_draw(int system, bool on);
void part_system_drawit(int system);
// One frame of motion and ageing, and the emitters' streams; the frame loop
// calls it for every system, tests call it by hand.
void part_system_update(int system);
void part_particles_clear(int system);
int part_particles_count(int system);
void part_particles_create(int system, double x, double y, int type, int number);
void part_particles_create_colour(int system, double x, double y, int type, int colour, int number);

// ---- types
int part_type_create();
void part_type_destroy(int type);
bool part_type_exists(int type);
// A sprite instead of a shape: animated over the frames (stretched over the
// whole life, or a frame a step), or one random frame for each particle.
void part_type_sprite(int type, int sprite, bool animate, bool stretch, bool random);
void part_type_shape(int type, ParticleShape shape);
void part_type_life(int type, double min, double max);
// Each of speed, direction, orientation and size: a random start between min
// and max, a change each frame and a wiggle (an oscillation of that size).
void part_type_speed(int type, double min, double max, double increase, double wiggle);
void part_type_direction(int type, double min, double max, double increase, double wiggle);
// relative: the picture also turns with the direction of motion.
void part_type_orientation(int type, double min, double max, double increase, double wiggle, bool relative);
void part_type_size(int type, double min, double max, double increase, double wiggle);
void part_type_scale(int type, double xscale, double yscale);
void part_type_gravity(int type, double amount, double direction);
void part_type_colour1(int type, int colour);
void part_type_alpha1(int type, double alpha);
// Opacity at birth, at half its life and at its end, in between linearly.
void part_type_alpha3(int type, double start, double middle, double end);
void part_type_blend(int type, bool additive);

// ---- emitters of a system: a region to emit from, a burst now or a stream every frame
int part_emitter_create(int system);
void part_emitter_destroy(int system, int emitter);
void part_emitter_region(int system, int emitter, double xmin, double xmax, double ymin, double ymax,
                         EmitterShape shape);
void part_emitter_burst(int system, int emitter, int type, int number);
// Every frame `number` particles; a negative number gives one with a chance of 1 in -number.
void part_emitter_stream(int system, int emitter, int type, int number);

// Everything that the particle functions keep; one per graphics.
class ParticleWorld;
std::unique_ptr<ParticleWorld> make_particle_world();

}  // namespace eng
