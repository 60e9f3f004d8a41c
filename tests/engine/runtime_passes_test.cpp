// Each pass visits only the instances that have work in it: the kinds that
// handle it, or the instances whose fields give them work. The lists follow
// every write of those fields, and what a pass does is what a visit of every
// instance would do.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"

namespace {

std::vector<std::string> seen;

// No handler at all: a floor tile.
class px_idle : public eng::Instance {
  QM_KIND(px_idle, eng::Instance)
};
QM_REGISTER_KIND(px_idle);

// Only an update handler, declared where the kind's own section is private.
class px_walker : public eng::Instance {
  QM_KIND(px_walker, eng::Instance)
  void on_update() override { x += 1; }
};
QM_REGISTER_KIND(px_walker);

// Inherits its parent's handler: still in the update pass.
class px_walker_child : public px_walker {
  QM_KIND(px_walker_child, px_walker)
};
QM_REGISTER_KIND(px_walker_child);

// Records its timers and draws; its timer 0 arms the timer of another, and
// its draw begin shows another.
class px_actor : public eng::Instance {
  QM_KIND(px_actor, eng::Instance)
 public:
  std::string tag;
  eng::Instance* arm = nullptr;
  eng::Instance* show = nullptr;
  void on_timer(int n) override {
    seen.push_back(tag + ":timer" + std::to_string(n));
    if (arm) arm->timer[0] = 1;
  }
  void on_draw_begin() override {
    seen.push_back(tag + ":draw_begin");
    if (show) show->visible = true;
  }
  void on_draw() override { seen.push_back(tag + ":draw"); }
};
QM_REGISTER_KIND(px_actor);

class Passes : public ::testing::Test {
 protected:
  void SetUp() override {
    seen.clear();
    for (int n : {1, 2}) {
      eng::SpriteInfo s;
      s.number = n;
      s.frames = n == 1 ? 1 : 4;
      s.width = s.height = 16;
      s.bbox_right = s.bbox_bottom = 15;
      engine.sprites().add(s);
    }
  }
  px_idle* idle(double x = 0, double y = 0) {
    auto* i = engine.create<px_idle>(x, y);
    i->sprite_index = 1;
    return i;
  }
  px_actor* actor(const std::string& tag, double depth = 0) {
    auto* a = engine.create<px_actor>(0, 0);
    a->tag = tag;
    a->depth = depth;
    return a;
  }
  eng::Engine engine;
};

TEST_F(Passes, InstancesWithoutWorkAreInNoPass) {
  for (int i = 0; i < 500; ++i) idle(i * 16.0, 400);
  engine.create<px_walker>(0, 0);
  engine.create<px_walker_child>(0, 0);
  engine.step();
  engine.step();
  const auto n = engine.pass_sizes();
  EXPECT_EQ(n.update, 2u) << "the walker and its child, which inherits the handler";
  EXPECT_EQ(n.moved, 2u);
  for (size_t count : {n.begin_update, n.end_update, n.timers, n.motion, n.collisions, n.animation, n.drawn,
                       n.pre_draw, n.post_draw})
    EXPECT_EQ(count, 0u);
}

TEST_F(Passes, FieldsBringAnInstanceIntoAPassAndItLeavesWhenTheWorkIsDone) {
  auto* i = idle();
  engine.step();
  auto n = engine.pass_sizes();
  ASSERT_EQ(n.timers + n.motion + n.animation + n.drawn, 0u);

  i->timer[4] = 2;
  i->hspeed = 1;
  i->image_speed = 0.5;  // a fraction of a frame a step: the frame index changes
  EXPECT_EQ(engine.pass_sizes().timers, 1u);
  EXPECT_EQ(engine.pass_sizes().motion, 1u);
  EXPECT_EQ(engine.pass_sizes().animation, 1u);
  engine.step();
  engine.step();
  EXPECT_EQ(i->timer[4], -1);
  EXPECT_DOUBLE_EQ(i->x, 2);
  EXPECT_DOUBLE_EQ(i->image_index, 0);
  i->hspeed = 0;
  i->image_speed = 1;  // a whole speed on a one-frame sprite leaves frame 0 as it is
  engine.step();
  n = engine.pass_sizes();
  EXPECT_EQ(n.timers + n.motion + n.animation, 0u);
  EXPECT_DOUBLE_EQ(i->x, 2);

  // A sprite of four frames animates; a path moves.
  i->sprite_index = 2;
  engine.step();
  EXPECT_DOUBLE_EQ(i->image_index, 1);
  EXPECT_EQ(engine.pass_sizes().animation, 1u);

  // With a picture to draw into, a visible sprite is drawn; hidden, it is not.
  engine.set_graphics(std::make_unique<eng::Graphics>(eng::RenderBackend::software, 64, 48));
  engine.step();
  EXPECT_EQ(engine.pass_sizes().drawn, 1u);
  i->visible = false;
  engine.step();
  EXPECT_EQ(engine.pass_sizes().drawn, 0u);
  i->visible = true;
  i->sprite_index = -1;
  engine.step();
  EXPECT_EQ(engine.pass_sizes().drawn, 0u);

  // Removed, it leaves every list at the frame's end.
  i->sprite_index = 2;
  i->timer[0] = 5;
  i->vspeed = 1;
  engine.step();
  engine.destroy(*i);
  engine.step();
  n = engine.pass_sizes();
  EXPECT_EQ(n.timers + n.motion + n.animation + n.drawn + n.moved, 0u);
}

TEST_F(Passes, ATimerArmedDuringThePassCountsWhereAVisitOfAllWould) {
  // a arms b (made after it: counted down in the same pass) and c arms a
  // (made before it: its count starts in the next frame), as one visit of
  // every instance in creation order does.
  auto* a = actor("a");
  auto* b = actor("b");
  auto* c = actor("c");
  a->arm = b;
  c->arm = a;
  a->timer[1] = 1;
  c->timer[1] = 1;
  engine.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"a:timer1", "b:timer0", "c:timer1", "a:draw_begin", "b:draw_begin",
                                            "c:draw_begin", "a:draw", "b:draw", "c:draw"}));
  seen.clear();
  engine.step();
  EXPECT_EQ(seen.front(), "a:timer0");
}

TEST_F(Passes, AnInstanceShownDuringTheDrawIsDrawnInItsPlace) {
  // front is drawn last (depth -10); back shows it in its draw begin, and
  // hides it again at the next frame.
  auto* back = actor("back", 10);
  auto* front = actor("front", -10);
  auto* middle = actor("middle", 0);
  front->visible = false;
  back->show = front;
  engine.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"back:draw_begin", "middle:draw_begin", "front:draw_begin", "back:draw",
                                            "middle:draw", "front:draw"}));
  // Shown by one drawn after it, it misses the rest of that pass and is in
  // the next ones.
  seen.clear();
  back->show = nullptr;
  back->visible = false;
  front->show = back;
  middle->depth = 20;  // sorted in before the draw: middle, back, front
  engine.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"middle:draw_begin", "front:draw_begin", "middle:draw", "back:draw",
                                            "front:draw"}));
}

TEST_F(Passes, ASolidMovedFarByAnotherIsFoundWhereItNowIs) {
  // The grid hears of every write of a position, however far it moves.
  std::vector<px_idle*> floor;
  for (int i = 0; i < 60; ++i) floor.push_back(idle(i * 16.0, 400));
  auto* probe = idle(2000, 0);
  engine.room_width = 4000;
  engine.room_height = 480;
  engine.step();
  auto& c = engine.collision();
  EXPECT_EQ(c.collision_point(3008, 100, eng::kind_of<px_idle>(), probe), nullptr);
  floor[5]->x = 3000;
  floor[5]->y = 96;
  engine.step();
  EXPECT_EQ(c.collision_point(3008, 100, eng::kind_of<px_idle>(), probe), floor[5]);
  EXPECT_EQ(c.collision_point(88, 404, eng::kind_of<px_idle>(), probe), nullptr);
  // Its previous position is where the frame found it.
  EXPECT_DOUBLE_EQ(floor[5]->xprevious, 3000);
  floor[5]->x = 3016;
  EXPECT_DOUBLE_EQ(floor[5]->xprevious, 3000);
  engine.step();
  EXPECT_DOUBLE_EQ(floor[5]->xprevious, 3016);
}

}  // namespace
