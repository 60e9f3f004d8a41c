// Particle systems: motion, life, opacity over life, emitters, drawing at
// their depth among the instances, and freeing with their owner.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/gfx/draw.h"
#include "engine/gfx/particle_world.h"
#include "engine/gfx/particles.h"
#include "engine/runtime/engine.h"

namespace {

using namespace eng;

// Fills a box in its colour when drawn.
class fx_box : public Instance {
  QM_KIND(fx_box, Instance)
 public:
  int colour = c_red;
  void on_draw() override {
    draw_set_colour(colour);
    // Both corners are filled, so the box is 10 pixels wide: created at x 0 it covers 0 to 9,
    // which the depth test relies on when it reads pixel 9.
    draw_rectangle(x, y, x + 9, y + 9, false);
    // The draw colour is shared state; putting white back keeps this box's colour out of whatever
    // is drawn next.
    draw_set_colour(c_white);
  }
};
QM_REGISTER_KIND(fx_box);

class Particles : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.set_graphics(std::make_unique<Graphics>(RenderBackend::software, 64, 48));
    engine.view = View{0, 0, 64, 48};  // one room pixel a picture pixel
    type = part_type_create();
    part_type_shape(type, ParticleShape::square);
    // The size is a scale on a shape 64 pixels wide: 64 * 0.0625 = 4.
    part_type_size(type, 0.0625, 0.0625, 0, 0);  // 4 pixels across
    // Least and greatest life are equal, so a test can tell a particle's age from the number of
    // updates.
    part_type_life(type, 10, 10);
  }
  const ParticleSystem& sys(int id) { return Graphics::current().particles().systems.at(id); }
  // The mask drops the top byte, so tests compare plain 0xRRGGBB values.
  Pixel at(int x, int y) { return engine.graphics().picture().at(x, y) & 0xFFFFFF; }

  Engine engine;
  int type = -1;
};

TEST_F(Particles, MoveByTheirSpeedDirectionAndGravity) {
  const int ps = part_system_create();
  part_type_speed(type, 7, 7, 0, 0);
  // Angles turn counter-clockwise while y grows downwards: 240 degrees points left and down,
  // giving x = 7 * cos 240 = -3.5 and y = +7 * sin 60, about 6.06.
  part_type_direction(type, 240, 240, 0, 0);
  part_particles_create(ps, 100, 0, type, 1);
  part_system_update(ps);
  EXPECT_NEAR(sys(ps).particles[0].x, 100 - 3.5, 1e-9);
  EXPECT_NEAR(sys(ps).particles[0].y, 7 * std::sin(M_PI / 3), 1e-9);

  // Dust: no direction, so it sets off to the right, and falls.
  const int dust = part_type_create();
  part_type_speed(dust, 2, 2, 0, 0);
  part_type_gravity(dust, 0.15, 270);
  part_type_life(dust, 30, 30);
  const int ps2 = part_system_create();
  part_particles_create(ps2, 0, 0, dust, 1);
  // Gravity joins the speed before the move, so the four falls are 0.15, 0.30, 0.45 and 0.60, 1.5
  // in all. Moving first would give only 0.9.
  for (int i = 0; i < 4; ++i) part_system_update(ps2);
  const Particle& p = sys(ps2).particles[0];
  EXPECT_NEAR(p.x, 8, 1e-9);
  EXPECT_NEAR(p.y, 0.15 * (1 + 2 + 3 + 4), 1e-9);
}

TEST_F(Particles, LiveWithinTheirLifeRange) {
  const int ps = part_system_create();
  part_type_life(type, 15, 30);
  part_particles_create(ps, 0, 0, type, 50);
  EXPECT_EQ(part_particles_count(ps), 50);
  // Stops one update short of the shortest life, so not one of the 50 may be gone yet.
  for (int i = 0; i < 14; ++i) part_system_update(ps);
  EXPECT_EQ(part_particles_count(ps), 50);
  // Counting on from 14 brings the total to 30, the longest life, by which all must be gone.
  for (int i = 14; i < 30; ++i) part_system_update(ps);
  EXPECT_EQ(part_particles_count(ps), 0);
}

TEST_F(Particles, OpacityRunsThroughThreeStages) {
  const int ps = part_system_create();
  part_type_alpha3(type, 0, 1, 0);
  part_type_colour1(type, c_white);
  part_particles_create(ps, 20, 20, type, 1);
  // Updates add up over the calls: 0, then 5, then 3 more, so the particle is seen at ages 0, 5
  // and 8.
  auto brightness_after = [&](int frames) {
    for (int i = 0; i < frames; ++i) part_system_update(ps);
    // Starts from black each time; otherwise the earlier, brighter drawing would still show under
    // the fading particle.
    engine.graphics().begin_picture(c_black, 0, 0, 64, 48);
    part_system_drawit(ps);
    return static_cast<int>(at(20, 20) & 0xFF);
  };
  EXPECT_EQ(brightness_after(0), 0);    // born invisible
  EXPECT_EQ(brightness_after(5), 255);  // half its life: fully there
  // Opacity falls from 1 at age 5 to 0 at age 10, so at 8 it is 0.4, and 0.4 * 255 = 102. The
  // tolerance allows for rounding.
  EXPECT_NEAR(brightness_after(3), 102, 2);  // 8 of 10 frames: fading out
}

TEST_F(Particles, EmittersBurstAndStreamInsideTheirRegion) {
  const int ps = part_system_create();
  const int em = part_emitter_create(ps);
  // The bounds go left, right, top, bottom, not corner by corner.
  part_emitter_region(ps, em, 200, 400, 298, 300, EmitterShape::rectangle);
  part_emitter_burst(ps, em, type, 30);
  part_emitter_stream(ps, em, type, 2);
  // The burst gives its 30 once, while the stream adds 2 on each update, hence 32 after one.
  part_system_update(ps);
  EXPECT_EQ(part_particles_count(ps), 32);
  for (const Particle& p : sys(ps).particles) {
    EXPECT_TRUE(p.x >= 200 && p.x <= 400) << p.x;
    EXPECT_TRUE(p.y >= 298 && p.y <= 300) << p.y;
  }
  // Ends the stream but not the particles already born: the next update adds none, and at age 2 of
  // 10 none has died.
  part_emitter_destroy(ps, em);
  part_system_update(ps);
  EXPECT_EQ(part_particles_count(ps), 32);
}

TEST_F(Particles, DrawnAtTheirDepthAmongInstances) {
  auto* back = engine.create<fx_box>(0, 10);  // drawn first
  back->depth = 10;
  back->colour = c_red;
  auto* front = engine.create<fx_box>(16, 10);  // drawn last
  front->depth = -10;
  front->colour = c_blue;
  const int ps = part_system_create(*back);
  // Depth 0 lies between the boxes' 10 and -10, and larger depths are drawn first. The system
  // keeps this depth of its own although the red box owns it.
  part_system_depth(ps, 0);
  part_type_colour1(type, c_lime);
  part_type_size(type, 0.25, 0.25, 0, 0);  // 16 pixels across
  part_type_life(type, 100, 100);
  // Centred on (16, 15) and 16 across, it spans about x 8 to 24, overlapping the right edge of the
  // red box and the left part of the blue one.
  part_particles_create(ps, 16, 15, type, 1);
  engine.step();
  EXPECT_EQ(at(2, 12), 0xFF0000u);   // the red box alone
  EXPECT_EQ(at(9, 15), 0x00FF00u);   // the particle over the red box
  EXPECT_EQ(at(18, 15), 0x0000FFu);  // the blue box over the particle

  part_system_automatic_draw(ps, false);
  engine.step();
  EXPECT_EQ(at(9, 15), 0xFF0000u);  // not drawn unless its owner draws it
}

TEST_F(Particles, FreedWithTheirOwner) {
  auto* owner = engine.create<fx_box>(0, 0);
  const int ps = part_system_create(*owner);
  const int lasting = part_system_create();
  engine.step();
  EXPECT_TRUE(part_system_exists(ps));
  engine.destroy(*owner);
  // The system is looked up only after a step has followed the destroy call.
  engine.step();
  EXPECT_FALSE(part_system_exists(ps));
  EXPECT_TRUE(part_system_exists(lasting));
  engine.step();
  // The one left belongs to the system without an owner, which stays until it is destroyed by
  // hand.
  EXPECT_EQ(engine.count(KindRegistry::get().find("eng_particle_system")), 1);  // its drawer went too
  part_system_destroy(lasting);
  engine.step();
  EXPECT_EQ(engine.count(KindRegistry::get().find("eng_particle_system")), 0);
}

}  // namespace
