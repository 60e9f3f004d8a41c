#include <gtest/gtest.h>

#include "core/obj_time.h"

namespace {

using namespace frame_rules;

TEST(FrameRules, WindowMultiplier) {
  const struct {
    double w, h;
    int m;
  } cases[] = {
      {640, 480, 1},   {1280, 960, 1},  {1281, 961, 2}, {1281, 960, 1}, {1920, 1080, 2},
      {1921, 1441, 3}, {2561, 1921, 4}, {3201, 2401, 5}, {7680, 4320, 5}, {0, 0, 1},
  };
  for (const auto& c : cases) EXPECT_EQ(window_multiplier(c.w, c.h), c.m) << c.w << "x" << c.h;
}

TEST(FrameRules, FullScreenScaleAndCorner) {
  // A 1920×1080 display in full screen.
  const struct {
    double sw, gamescale, border;
    double scale, x0, y0;
  } cases[] = {
      {640, 1, 1, 2, 320, 60},
      {640, 0, 1, 2.25, 240, 0},
      {640, 1, 0, 2, 320, 60},
      // The wide mode ignores whole-number scaling.
      {854, 1, 2, 1920.0 / 854, 0, 0},
      {854, 0, 2, 1920.0 / 854, 0, 0},
  };
  for (const auto& c : cases) {
    const double s = picture_scale(1920, 1080, c.sw, 480, c.gamescale, c.border);
    EXPECT_DOUBLE_EQ(s, c.scale) << c.sw << " " << c.gamescale << " " << c.border;
    const Corner k = picture_corner(1920, 1080, c.sw, 480, s);
    EXPECT_EQ(k.x, c.x0);
    EXPECT_EQ(k.y, c.y0);
  }
  // A window of the multiplied size: the picture fills it at the multiplier.
  EXPECT_EQ(picture_scale(1280, 960, 640, 480, 0, 1), 2);
}

TEST(FrameRules, BorderFade) {
  double alpha = 0, fading = 1;
  int frames = 0;
  while (fading == 1 && frames < 100) {
    border_fade(alpha, fading, 1);
    ++frames;
  }
  EXPECT_EQ(frames, 40);
  EXPECT_EQ(alpha, 1);
  // Idle: nothing moves.
  alpha = 0.5;
  border_fade(alpha, fading, 1);
  EXPECT_EQ(alpha, 0.5);
  // Leaving border mode 1 takes the border away at once, fading or not.
  for (double mode : {0.0, 2.0}) {
    alpha = 0.6, fading = 1;
    border_fade(alpha, fading, mode);
    EXPECT_EQ(alpha, 0);
  }
}

TEST(FrameRules, ViewForTheBorderMode) {
  const struct {
    eng::View before;
    double room_w, mode;
    bool cutscene;
    double w, x;
  } cases[] = {
      {{0, 0, 320, 240}, 320, 2, false, 427, -53},   // wide, nobody holds the view
      {{-53, 0, 427, 240}, 320, 0, false, 320, 0},   // and back
      {{-53, 0, 427, 240}, 320, 1, false, 320, 0},
      {{40, 0, 160, 240}, 320, 2, true, 160, 40},    // a scene's zoom is kept
      {{100, 0, 320, 240}, 800, 2, false, 427, 100}, // a wider room keeps its x
      {{0, 0, 500, 240}, 800, 0, false, 320, 0},
      {{0, 0, 700, 240}, 800, 1, false, 640, 0},
      {{0, 0, 640, 240}, 800, 1, false, 640, 0},
      {{0, 0, 160, 240}, 320, 0, false, 160, 0},
  };
  for (const auto& c : cases) {
    eng::View v = c.before;
    fit_view(v, c.room_w, c.mode, c.cutscene);
    EXPECT_EQ(v.w, c.w) << c.before.w << " mode " << c.mode;
    EXPECT_EQ(v.x, c.x) << c.before.w << " mode " << c.mode;
  }
}

}  // namespace
