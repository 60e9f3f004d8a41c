// The view shake, parallax and the props moved by a layer, and the ambient
// effects' rules.
#include <cmath>
#include <vector>

#include "engine/gfx/particles.h"
#include "overworld/ovcontroller.h"
#include "overworld/scenery.h"
#include "tests/overworld/field_fixture.h"

namespace {

using fixture::Stage;

// The view's offset from where it was, frame by frame, while a shaker made with these values lives.
std::vector<std::array<double, 2>> shake(double speed, double sx, double sy, int frames, bool remove_at = false,
                                         int remove_frame = 0) {
  // The shaker here runs against a view that starts at 100, 50 instead of 0, 0, so the offsets
  // also prove that it adds to the view's position and does not overwrite it.
  Stage s;
  s.engine.view.x = 100;
  s.engine.view.y = 50;
  auto* k = s.engine.create<obj_shaker>(0, 0);
  k->shakespeed = speed;
  k->shakex = sx;
  k->shakey = sy;
  std::vector<std::array<double, 2>> out;
  for (int f = 0; f < frames; ++f) {
    // Removal comes before the step of the same frame, so entry remove_frame of the result is the
    // first one without a shaker. The alive check skips a shaker that has already ended by itself.
    if (remove_at && f == remove_frame && k->alive) s.engine.destroy(*k);
    s.step();
    out.push_back({s.engine.view.x - 100, s.engine.view.y - 50});
  }
  return out;
}

TEST(Shaker, OffsetTables) {
  struct Case {
    const char* what;
    double speed, sx, sy;
    std::vector<double> xs, ys;  // the offset after each frame
  };
  // Each offset is held for speed frames before the next one: with speed 2 and strength 4 the
  // pairs are 4, -4, 3, -2, then 0. With speed 4 and strength 2 the view is at 2 for four frames,
  // at -2 for four, then back. A strength of 0 keeps that axis still.
  const Case cases[] = {
      {"defaults", 2, 4, 4, {4, 4, -4, -4, 3, 3, -2, -2, 0, 0}, {4, 4, -4, -4, 3, 3, -2, -2, 0, 0}},
      {"the bus's bump", 4, 0, 2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, {2, 2, 2, 2, -2, -2, -2, -2, 0, 0}},
  };
  for (const Case& c : cases) {
    // The length of xs sets how many frames run, and ys is read with the same index, so both lists
    // of a case must be equally long.
    const auto got = shake(c.speed, c.sx, c.sy, static_cast<int>(c.xs.size()));
    for (size_t f = 0; f < c.xs.size(); ++f) {
      EXPECT_DOUBLE_EQ(got[f][0], c.xs[f]) << c.what << " frame " << f;
      EXPECT_DOUBLE_EQ(got[f][1], c.ys[f]) << c.what << " frame " << f;
    }
  }
}

TEST(Shaker, RemovedMidwayOrLastingForever) {
  // Uninterrupted, frame 3 would still read -4, as in the defaults case above, so a 0 there can
  // only come from the removal.
  const auto cut = shake(2, 4, 4, 6, true, 3);
  EXPECT_DOUBLE_EQ(cut[2][0], -4);
  EXPECT_DOUBLE_EQ(cut[3][0], 0) << "removal puts the view back at once";
  EXPECT_DOUBLE_EQ(cut[5][1], 0);

  Stage s;
  auto* k = s.engine.create<obj_shaker>(0, 0);
  k->permashake = 1;
  s.step(300);
  EXPECT_TRUE(k->alive);
  // The sign depends on where in the swing frame 300 falls, so only the size is compared. A shake
  // with the default values is back at 0 by its ninth frame.
  EXPECT_DOUBLE_EQ(std::fabs(s.engine.view.x), 4) << "full strength still";
}

TEST(Parallax, LayerOffsetsFollowTheView) {
  Stage s;
  // The layers get different starting positions before the scroller exists, and the view moves
  // only after it was made. Each layer must then end at its own start plus the view's position
  // times its speed: layer 3 at 30 + 200 * 0.125 = 55.
  for (size_t i = 0; i < 7; ++i) s.engine.backgrounds[i].x = 10.0 * static_cast<double>(i);
  s.engine.backgrounds[0].y = -30;
  auto* b = s.engine.create<obj_backgrounder_standart>(0, 0);
  s.engine.view.x = 200;
  s.engine.view.y = 40;
  s.engine.user_event(*b, 0);
  const double speeds[] = {0.5, 0.325, 0.25, 0.125, 0.95, 1.5, 1.125};
  for (size_t i = 0; i < 7; ++i)
    EXPECT_DOUBLE_EQ(s.engine.backgrounds[i].x, 10.0 * static_cast<double>(i) + 200 * speeds[i]) << "layer " << i;
  EXPECT_DOUBLE_EQ(s.engine.backgrounds[0].y, -30 + 40 * 0.5);
}

// A foreground in a room with or without a scroller while the view moves right by 8 a frame.
TEST(Parallax, PropsMoveAgainstTheirLayerOnlyWithAScroller) {
  for (bool scroller : {true, false}) {
    Stage s;
    if (scroller) s.engine.create<obj_backgrounder_standart>(0, 0);
    s.engine.create<obj_ovcontroller>(0, 0);
    auto* fg = s.engine.create<obj_darkwoods_foreground>(300, 100);
    auto* rays = s.engine.create<obj_lightrays>(300, 100);
    for (int f = 0; f < 10; ++f) {
      s.engine.view.x += 8;
      s.step();
    }
    // Layer 0 follows at half the view's speed, so 8 px of view make 4 px of layer. Over ten
    // frames the foreground ends at 300 - 10 * 1.25 * 4 = 250 and the rays at 290; without a
    // scroller the layer stays put and so do both props.
    const double layer_step = scroller ? 8 * 0.5 : 0;
    EXPECT_NEAR(s.engine.backgrounds[0].x, scroller ? 80 * 0.5 : 0, 1e-9);
    EXPECT_NEAR(fg->x, 300 - 10 * 1.25 * layer_step, 1e-9) << (scroller ? "with" : "without") << " a scroller";
    EXPECT_NEAR(rays->x, 300 - 10 * 0.25 * layer_step, 1e-9);
  }
}

TEST(Scenery, TheMoonSits27PxFurtherRightInTheWideMode) {
  double seen[2];
  for (int wide = 0; wide < 2; ++wide) {
    Stage s;
    // The value 2 selects the wide mode. With the layer at 12 the moon belongs at 185 in the
    // narrow mode and at 212 in the wide one.
    global.border_enabled = wide ? 2 : 1;
    s.engine.backgrounds[0].x = 12;
    auto* m = s.engine.create<obj_moon>(200, 40);
    s.step();
    seen[wide] = m->x;
  }
  EXPECT_DOUBLE_EQ(seen[0], 12 + 200 - 27);
  EXPECT_DOUBLE_EQ(seen[1] - seen[0], 27);
}

TEST(Scenery, RainAndFogAreGoneFromPlot8) {
  // The two values sit on either side of the limit: 7 is the last whole plot with weather, 8 the
  // first without.
  for (double plot : {7.0, 8.0}) {
    Stage s;
    global.plot = plot;
    auto* r = s.engine.create<obj_rain>(0, 0);
    auto* f = s.engine.create<obj_fog>(0, 0);
    s.step(5);
    EXPECT_EQ(r->alive, plot < 8) << "rain at plot " << plot;
    EXPECT_EQ(f->alive, plot < 8) << "fog at plot " << plot;
    if (plot < 8) {
      EXPECT_GT(eng::part_particles_count(r->system), 0) << "drops fall";
    }
  }
}

TEST(Scenery, OwlEyesStayHiddenUntilTheirTimerReaches100) {
  Stage s;
  auto* o = s.engine.create<obj_owl_eyes>(0, 0);
  o->timer_ = 0;  // a cycle from its start
  int hidden = 0;
  while (o->al == 0 && hidden < 1000) {
    s.step();
    ++hidden;
  }
  // The loop also counts the frame in which al first leaves 0. That frame and the 49 below make
  // the 50 frames of fading in, 0.02 a frame.
  EXPECT_EQ(hidden, 200);
  s.step(49);
  EXPECT_NEAR(o->al, 1, 1e-9) << "fully shown after 50 frames";
  const int rest = s.step_until([&] { return o->timer_ == 0; }, 1000);
  EXPECT_NEAR(200 + 49 + rest, 700, 1) << "one cycle";
}

TEST(Scenery, OneLeafEmitterLivesAcrossTheForestsRooms) {
  Stage s;
  s.use_blank_rooms({"room_woods1", "room_forest1", "room_forest3", "room_forest_smallhouse2"});
  s.enter("room_forest1");
  auto* first = s.engine.create<obj_falling_leaves>(0, 0);
  auto* second = s.engine.create<obj_falling_leaves>(0, 0);
  EXPECT_FALSE(second->alive) << "a second emitter removes itself";
  s.step(200);
  // At one leaf every 40 frames, 200 frames give about five; asking for four leaves room for where
  // in the interval the first one falls.
  EXPECT_GE(eng::part_particles_count(first->system), 4) << "one leaf every 40 frames";
  s.enter("room_forest3");
  EXPECT_TRUE(first->alive) << "lives across rooms";
  s.enter("room_forest_smallhouse2");
  EXPECT_FALSE(first->alive) << "not in the small house";
}

TEST(Scenery, NoLeavesFallOnTheEndScreen) {
  Stage s;
  s.use_blank_rooms({"room_forest1", "room_forest44", "room_act_ii_end"});
  s.enter("room_forest44");
  auto* leaves = s.engine.create<obj_falling_leaves>(0, 0);
  s.step(200);
  s.enter("room_act_ii_end");
  EXPECT_FALSE(leaves->alive);
  // The count covers every emitter, so it also fails if another one has taken the place of the
  // removed one.
  EXPECT_EQ(s.engine.count(eng::kind_of<obj_falling_leaves>()), 0);
}

}  // namespace
