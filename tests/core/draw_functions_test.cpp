// The shared drawing helpers' rules, and the effect objects.
#include <gtest/gtest.h>

#include <cmath>

#include "core/draw_functions.h"
#include "core/effects.h"

namespace {

TEST(DrawFunctions, PlayTimeText) {
  const std::vector<std::pair<double, std::string>> cases = {
      {0, "0:00:00"},          {59, "0:00:00"},          {60, "0:00:01"},       {3599, "0:00:59"},
      {3600, "0:01:00"},       {3599 * 60, "0:59:59"},   {215999, "0:59:59"},   {216000, "1:00:00"},
      {36000 * 60, "10:00:00"}, {3600000, "16:40:00"}, {599.5 * 3600, "9:59:30"}};
  for (const auto& [frames, text] : cases) EXPECT_EQ(scr_timedisplay(frames), text) << frames;
}

TEST(DrawFunctions, PlayTimesOutOfRangeShowWhatTheCardsCanHold) {
  // Times read from a damaged file: never negative, never past 9999:59:59.
  const std::vector<std::pair<double, std::string>> cases = {
      {1e308, "9999:59:59"}, {-1e12, "0:00:00"}, {std::nan(""), "0:00:00"},
      {-1, "0:00:00"},       {1e12, "9999:59:59"}, {HUGE_VAL, "9999:59:59"}};
  for (const auto& [frames, text] : cases) EXPECT_EQ(scr_timedisplay(frames), text) << frames;
}

TEST(DrawFunctions, CyclingColourComponentsRunAtTheirOwnSpeeds) {
  std::array<double, 3> c{0, 0, 0}, u{0, 0, 0};
  double color = -1;
  scr_colorcycle(c, u, color);
  EXPECT_EQ(c, (std::array<double, 3>{0.5, 1, 1.5}));
  EXPECT_EQ(u, (std::array<double, 3>{1, 1, 1}));
  for (int i = 0; i < 200; ++i) scr_colorcycle(c, u, color);
  // Blue, the fastest, has turned at the top and is falling; red still rises.
  EXPECT_EQ(u[0], 1);
  EXPECT_EQ(u[2], 0);
  EXPECT_LE(c[2], 255.5);
  EXPECT_EQ(eng::colour_get_red(static_cast<int>(color)), static_cast<int>(std::lround(c[0])));
}

TEST(Effects, AfterimageFadesAndAnimationPlaysOnce) {
  eng::Engine engine;
  eng::SpriteInfo s;
  s.number = 7;
  s.frames = 3;
  engine.sprites().add(s);
  eng::Instance* caller = engine.create("obj_animation", 10, 20);
  caller->sprite_index = 7;
  caller->image_speed = 0;
  caller->image_index = 2;
  caller->image_xscale = -1;
  caller->depth = 5;
  obj_afterimage* a = scr_afterimage(*caller, 0.25, 0x00FF00);
  EXPECT_EQ(a->depth, 6);
  EXPECT_EQ(a->image_index, 2);
  EXPECT_EQ(a->image_xscale, -1);
  EXPECT_EQ(a->image_blend, 0x00FF00);
  const eng::InstanceId id = a->id;
  for (int i = 0; i < 4; ++i) engine.step();  // 0.75, 0.5, 0.25, 0
  EXPECT_TRUE(engine.exists(id));
  engine.step();  // below 0
  EXPECT_FALSE(engine.exists(id));

  scr_animation(0, 0, 7, 0.5);
  int frames_alive = 0;
  while (engine.count(eng::kind_of<obj_animation>()) > 1 && frames_alive < 100) {
    engine.step();
    ++frames_alive;
  }
  EXPECT_EQ(frames_alive, 6);  // three frames at half a frame a step
  scr_shadowadd(id);           // no shadow pass: nothing happens

  obj_marker* m = scr_marker(40, 50, 7);
  EXPECT_EQ(m->sprite_index, 7);
  EXPECT_EQ(m->image_speed, 0);
  EXPECT_TRUE(m->is<obj_npc_parent>());  // moves by the actor physics
}

}  // namespace
