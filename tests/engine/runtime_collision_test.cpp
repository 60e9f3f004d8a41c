// Collision masks and queries: boxes from sprites, mirroring, ramps,
// descendants, switched-off masks, the grid with many instances.
#include <gtest/gtest.h>

#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"

namespace {

class fx_solid : public eng::Instance {
  QM_KIND(fx_solid, eng::Instance)
};
QM_REGISTER_KIND(fx_solid);
class fx_ramp : public fx_solid {
  QM_KIND(fx_ramp, fx_solid)
};
QM_REGISTER_KIND(fx_ramp);
class fx_mover : public eng::Instance {
  QM_KIND(fx_mover, eng::Instance)
};
QM_REGISTER_KIND(fx_mover);

enum Sprites { block16 = 1, body = 2, ramp = 3 };

class CollisionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    eng::SpriteInfo b;
    b.number = block16;
    b.width = b.height = 16;
    b.bbox_right = b.bbox_bottom = 15;
    engine.sprites().add(b);
    eng::SpriteInfo m;  // a 10x20 body with its origin at the top centre and a box inset by 1
    m.number = body;
    m.width = 12;
    m.height = 20;
    m.xorigin = 6;
    m.bbox_left = 1;
    m.bbox_right = 10;
    m.bbox_bottom = 19;
    engine.sprites().add(m);
    eng::SpriteInfo r;  // a 16x16 ramp rising to the right: floor at the left bottom, top at the right
    r.number = ramp;
    r.width = r.height = 16;
    r.bbox_right = r.bbox_bottom = 15;
    r.polygon.points = {{0, 16}, {16, 0}, {16, 16}};
    engine.sprites().add(r);
  }
  template <class T>
  T* put(int sprite, double x, double y) {
    T* i = engine.create<T>(x, y);
    i->sprite_index = sprite;
    return i;
  }
  eng::CollisionWorld& c() { return engine.collision(); }
  eng::Engine engine;
};

TEST_F(CollisionTest, BoxesTouchingDoNotMeetOverlappingDo) {
  auto* floor = put<fx_solid>(block16, 0, 100);
  auto* m = put<fx_mover>(body, 8, 80);  // box 3..13 x 80..100: feet exactly on the floor, 5 each side of x
  const auto k = eng::kind_of<fx_solid>();
  struct Case {
    double x, y;
    bool meets;
  };
  for (const Case& cs : {Case{8, 80, false}, Case{8, 81, true}, Case{8, 80.5, true}, Case{-5, 81, false},
                         Case{-4.5, 81, true}, Case{21, 81, false}, Case{20.5, 81, true}}) {
    EXPECT_EQ(c().place_meeting(*m, cs.x, cs.y, k), cs.meets) << cs.x << "," << cs.y;
  }
  EXPECT_EQ(c().instance_place(*m, 8, 81, k), floor);
  const eng::Box b = c().bbox(*m);
  EXPECT_DOUBLE_EQ(b.left, 3);
  EXPECT_DOUBLE_EQ(b.right, 13);
  EXPECT_DOUBLE_EQ(b.bottom, 100);
}

TEST_F(CollisionTest, MirroredAndScaledMasks) {
  auto* m = put<fx_mover>(body, 100, 0);
  m->image_xscale = -1;  // mirrored about the origin; this box is symmetric about it
  eng::Box b = c().bbox(*m);
  EXPECT_DOUBLE_EQ(b.left, 95);
  EXPECT_DOUBLE_EQ(b.right, 105);
  m->image_xscale = 2;
  m->image_yscale = -0.5;
  b = c().bbox(*m);
  EXPECT_DOUBLE_EQ(b.left, 90);
  EXPECT_DOUBLE_EQ(b.right, 110);
  EXPECT_DOUBLE_EQ(b.top, -10);
  EXPECT_DOUBLE_EQ(b.bottom, 0);
}

TEST_F(CollisionTest, RampsAreSlopesNotBoxes) {
  put<fx_ramp>(ramp, 0, 100);  // surface from (0,116) up to (16,100)
  auto* m = put<fx_mover>(block16, 0, 0);
  m->sprite_index = block16;
  const auto k = eng::kind_of<fx_solid>();  // the ramp counts as its parent kind
  struct Case {
    double x, y;
    bool meets;
  };
  // A 16x16 block whose bottom-right corner dips under the slope meets it; above the slope it does not.
  for (const Case& cs : {Case{-8, 92, false}, Case{-8, 93, true}, Case{-16, 100, false}, Case{8, 84, false},
                         Case{8, 85, true}, Case{16, 90, false}}) {
    EXPECT_EQ(c().place_meeting(*m, cs.x, cs.y, k), cs.meets) << cs.x << "," << cs.y;
  }
  EXPECT_NE(c().collision_point(15, 101, k), nullptr);
  EXPECT_EQ(c().collision_point(1, 101, k), nullptr);
  EXPECT_NE(c().collision_line(0, 90, 16, 110, k), nullptr);
  EXPECT_EQ(c().collision_line(0, 90, 5, 100, k), nullptr);
  EXPECT_NE(c().collision_circle(3, 110, 4, k), nullptr);
  EXPECT_EQ(c().collision_circle(2, 104, 3, k), nullptr);
}

TEST_F(CollisionTest, DescendantsSwitchedOffMasksAndFirstCreated) {
  auto* plain = put<fx_solid>(block16, 0, 0);
  auto* slope = put<fx_ramp>(block16, 0, 0);
  const auto solid = eng::kind_of<fx_solid>(), ramp_kind = eng::kind_of<fx_ramp>();
  EXPECT_EQ(c().collision_rectangle(16, 0, 20, 4, solid), nullptr);  // a rectangle on the far edge only touches
  EXPECT_EQ(c().collision_rectangle(2, 2, 4, 4, solid), plain);
  EXPECT_EQ(c().collision_rectangle(2, 2, 4, 4, ramp_kind), slope);
  EXPECT_EQ(c().collision_rectangle_list(2, 2, 4, 4, solid).size(), 2u);
  plain->mask_enabled = false;
  c().mark_stale();
  EXPECT_EQ(c().collision_rectangle(2, 2, 4, 4, solid), slope);
  slope->sprite_index = -1;  // no sprite, no mask
  c().mark_stale();
  EXPECT_EQ(c().collision_rectangle(2, 2, 4, 4, solid), nullptr);
}

TEST_F(CollisionTest, NearestAndGaps) {
  auto* m = put<fx_mover>(block16, 0, 0);
  auto* far = put<fx_solid>(block16, 100, 0);
  auto* near = put<fx_solid>(block16, 40, 30);
  EXPECT_EQ(c().instance_nearest(0, 0, eng::kind_of<fx_solid>()), near);
  EXPECT_DOUBLE_EQ(c().distance_between(*m, *far), 84);
  EXPECT_DOUBLE_EQ(c().distance_between(*m, *near), std::hypot(24, 14));
  EXPECT_DOUBLE_EQ(c().distance_to_object(*m, eng::kind_of<fx_solid>()), std::hypot(24, 14));
  EXPECT_GT(c().distance_to_object(*m, eng::kind_of<fx_ramp>()), 1e9);
}

TEST_F(CollisionTest, GridFindsMoversAfterTheyMove) {
  engine.room_width = 2000;
  engine.room_height = 600;
  for (int i = 0; i < 100; ++i) put<fx_solid>(block16, i * 20.0, 500);
  auto* m = put<fx_mover>(block16, 0, 0);
  auto* walker = put<fx_solid>(block16, 1500, 100);
  const auto k = eng::kind_of<fx_solid>();
  EXPECT_TRUE(c().place_meeting(*m, 200, 490, k));
  EXPECT_FALSE(c().place_meeting(*m, 200, 400, k));
  walker->x = 300;  // a jump across the room within a pass: tell the grid
  walker->y = 400;
  c().moved(*walker);
  EXPECT_EQ(c().instance_place(*m, 300, 400, k), walker);
  walker->x = 320;  // a small step is found without telling
  EXPECT_EQ(c().instance_place(*m, 330, 400, k), walker);
  engine.step();  // the next pass brings the grid up to date
  walker->x = 1000;
  c().mark_stale();
  EXPECT_EQ(c().instance_place(*m, 1000, 400, k), walker);
}

}  // namespace
