// The picture composed into the window: scale, border, wide mode, filter.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/global.h"
#include "core/obj_time.h"
#include "engine/assets/sprite_library.h"
#include "engine/gfx/draw.h"
#include "engine/gfx/image.h"
#include "tests/core/game_fixture.h"

namespace {

using core_test::Game;

// A white 1×1 room square at (5, 5): 2×2 picture pixels from (10, 10).
class fx_dot : public eng::Instance {
  QM_KIND(fx_dot, eng::Instance)
 public:
  void on_draw() override {
    eng::draw_set_colour(eng::c_white);
    eng::draw_rectangle(5, 5, 5, 5, false);
  }
};
QM_REGISTER_KIND(fx_dot);

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& o, const Rgb& c) { return o << "(" << c.r << "," << c.g << "," << c.b << ")"; }
Rgb rgb(eng::Pixel p) { return {int(p >> 16 & 255), int(p >> 8 & 255), int(p & 255)}; }

// The window pixel that shows picture pixel (px, py) at scale 2 from (x0, y0).
Rgb shown(const Game& g, int x0, int y0, int px, int py, int dy = 1) {
  return rgb(g.window->window_image().at(x0 + 2 * px, y0 + 2 * py + dy));
}

TEST(Composition, FilterFringesAndScanLines) {
  Game g(1920, 1080);  // a window of 1280×960: the picture at scale 2 from (0, 0)
  g.boot();
  g.steps(3);
  g.engine->background_colour = eng::c_black;  // the room manager colours each room; these pixels read plain black
  global.filter = 1;
  g.engine->create<fx_dot>(0, 0);
  g.step();
  ASSERT_EQ(global.window_scale, 2);
  // Odd picture row 11 is not darkened: the shifted copies add up there.
  const struct {
    int x, y;
    Rgb c;
  } odd_row[] = {
      {9, 11, {255, 28, 66}},    // red, one pixel left
      {10, 11, {255, 255, 66}},  // red + green
      {11, 11, {76, 255, 255}},  // blue + green
      {12, 11, {0, 38, 255}},    // blue, one pixel right
      {13, 11, {0, 0, 0}},
      {10, 13, {0, 0, 0}},
  };
  for (const auto& p : odd_row) EXPECT_EQ(shown(g, 0, 0, p.x, p.y), p.c) << p.x << "," << p.y;
  // Even picture row 12 shows green only below the dot, both window rows darkened by a quarter.
  for (int dy : {0, 1}) {
    const Rgb dark = shown(g, 0, 0, 10, 12, dy);
    EXPECT_NEAR(dark.r, 76 * 0.75, 2);
    EXPECT_NEAR(dark.g, 255 * 0.75, 2);
    EXPECT_EQ(dark.b, 0);
  }
}

TEST(Composition, PlainPictureScaledAndCentred) {
  Game g(1920, 1080);
  g.boot();
  g.steps(3);
  g.engine->background_colour = eng::c_black;  // the room manager colours each room; these pixels read plain black
  g.engine->create<fx_dot>(0, 0);
  g.window->window_set_fullscreen(true);  // 1920×1080: scale 2.25 from (240, 0)
  g.step();
  g.step();
  EXPECT_DOUBLE_EQ(global.window_scale, 2.25);
  const auto& w = g.window->window_image();
  EXPECT_EQ(rgb(w.at(240 + 23, 23)), (Rgb{255, 255, 255}));  // picture (10, 10) at 2.25
  EXPECT_EQ(rgb(w.at(240 + 30, 30)), (Rgb{0, 0, 0}));
  EXPECT_EQ(w.at(100, 500) >> 24, 0u);  // outside the picture: transparent black
  global.gamescale = 1;
  g.step();
  g.step();
  EXPECT_EQ(global.window_scale, 2);
  EXPECT_EQ(rgb(w.at(320 + 21, 60 + 21)), (Rgb{255, 255, 255}));
  EXPECT_EQ(rgb(w.at(320 + 24, 60 + 24)), (Rgb{0, 0, 0}));
}

TEST(Composition, WideModePicture) {
  Game g(1920, 1080);
  g.boot();
  g.steps(3);
  global.border_enabled = 2;
  g.step();
  g.step();
  EXPECT_EQ(g.window->picture_width(), 854);
  EXPECT_EQ(g.engine->view.w, 427);
  EXPECT_EQ(g.engine->view.x, -53);  // a 320-wide room with no leader, shown centred
  EXPECT_EQ(g.window->window_image().w, 1708);
  global.border_enabled = 1;
  g.step();
  g.step();
  EXPECT_EQ(g.engine->view.x, 0);
  EXPECT_EQ(g.engine->view.w, 320);
  EXPECT_EQ(g.window->picture_width(), 640);
}

}  // namespace

namespace {

// A small night scene, so the pictures of the composition show something.
class fx_scenery : public eng::Instance {
  QM_KIND(fx_scenery, eng::Instance)
 public:
  void on_draw() override {
    auto& v = eng::engine().view;
    const double l = v.x, r = v.x + v.w;
    eng::draw_rectangle_colour(l, 0, r, 200, eng::make_colour_rgb(18, 22, 60), eng::make_colour_rgb(18, 22, 60),
                               eng::make_colour_rgb(70, 50, 90), eng::make_colour_rgb(70, 50, 90), false);
    eng::draw_set_colour(eng::make_colour_rgb(240, 236, 200));
    eng::draw_circle(250, 50, 16, false);
    eng::draw_set_colour(eng::make_colour_rgb(22, 50, 40));
    eng::draw_circle(60, 230, 90, false);
    eng::draw_circle(260, 250, 110, false);
    eng::draw_set_colour(eng::make_colour_rgb(30, 70, 56));
    eng::draw_rectangle(l, 200, r, 240, false);
    eng::draw_set_colour(eng::make_colour_rgb(60, 120, 150));
    eng::draw_rectangle(120, 196, 210, 203, false);
    eng::draw_set_colour(eng::c_white);
    eng::draw_set_halign(eng::fa_center);
    eng::draw_text(160, 100, "QUELLMARSH");
    eng::draw_set_halign(eng::fa_left);
  }
};
QM_REGISTER_KIND(fx_scenery);

void save_window(const Game& g, const std::string& name) {
  const char* dir = std::getenv("QM_SCREENSHOT_DIR");
  if (!dir) return;
  eng::Image copy = g.window->window_image();
  for (eng::Pixel& p : copy.px) p |= 0xFF000000;
  std::string error;
  EXPECT_TRUE(eng::save_png(std::string(dir) + "/" + name, copy, error)) << error;
}

void add_border_sprite(Game& g) {
  if (eng::sprite_find("spr_border") >= 0) return;
  eng::SpriteInfo border;
  border.number = 99990;  // clear of the manifest's numbers
  border.name = "spr_border";
  border.width = 1920, border.height = 1080;
  border.xorigin = 320, border.yorigin = 60;
  border.file = "spr_border.png";
  g.engine->sprites().add(border);
}

// Full screen on a 1920×1080 display in each mode. Set QM_SCREENSHOT_DIR to keep the pictures.
TEST(Composition, Pictures) {
  const struct {
    const char* file;
    double border, scale, filter;
    bool border_drawn;
  } cases[] = {
      {"fullscreen_border.png", 1, 1, 0, true},
      {"fullscreen_border_sharp.png", 1, 0, 0, true},
      {"wide.png", 2, 0, 0, false},
      {"filter.png", 1, 1, 1, true},
      {"border_off.png", 0, 1, 0, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    Game g(1920, 1080);
    add_border_sprite(g);
    g.boot();
    g.steps(3);
    g.engine->create<fx_scenery>(0, 0);
    global.border_enabled = c.border;
    global.gamescale = c.scale;
    global.filter = c.filter;
    global.border_alpha = 1;
    g.window->window_set_fullscreen(true);
    g.steps(2);
    const auto& w = g.window->window_image();
    // The border beside the picture, or nothing there.
    if (c.border != 2) {
      EXPECT_EQ((w.at(100, 500) >> 24) != 0, c.border_drawn);
    }
    save_window(g, c.file);
  }
}

}  // namespace
