// The shared drawing helpers as a player sees them, against a stored picture.
#include <gtest/gtest.h>

#include "core/draw_functions.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"
#include "tests/support/golden.h"

namespace {

TEST(DrawFunctionsPicture, WindowsTextIconsAndPlayTime) {
  eng::Engine engine;
  std::string error;
  ASSERT_TRUE(engine.sprites().load(std::string(QM_SOURCE_DIR) + "/assets/sprites.json", error)) << error;
  engine.set_graphics(eng::make_graphics(eng::RenderBackend::software, 640, 480));
  auto& g = engine.graphics();
  g.begin_picture(0x231016, 0, 0, 320, 240);

  // Four corner colours at full and at half opacity; a window too small for edges.
  draw_window(8, 8, 150, 80, 0x0000FF, 0x00FF00, 0xFF0000, 0xFFFFFF, 1);
  draw_window(160, 8, 312, 80, 0x400000, 0x400000, 0x802020, 0x802020, 0.5);
  draw_window(8, 90, 20, 102, 0x808080, 0x808080, 0x808080, 0x808080, 1);
  draw_window_charbox(30, 88, 140, 120, 0x000000, 0x000000, 0x303030, 0x303030, 1);

  eng::draw_set_colour(eng::c_white);
  eng::draw_set_font(0);
  draw_text_shadow(16, 16, "Shadowed text", 1);
  draw_text_shadow(16, 40, "Тень и буквы", 2);
  eng::draw_set_colour(eng::c_yellow);
  draw_text_outline(168, 16, "Outlined", eng::c_black);
  draw_text_outline2(168, 40, "Контур", eng::c_red);
  const int colour_before = eng::draw_get_colour();

  eng::draw_set_colour(eng::c_white);
  for (int i = 0; i < 8; ++i) draw_item_icon(16 + i * 20, 130, i);
  eng::draw_set_colour(0x40FF40);
  for (int i = 8; i < 16; ++i) draw_item_icon(16 + (i - 8) * 20, 150, i);

  eng::draw_set_colour(eng::c_white);
  draw_text_shadow(16, 180, scr_timedisplay(3599 * 60 + 30 * 3600 * 60 / 60), 1);
  draw_text_shadow(16, 200, scr_timedisplay(36000 * 60), 1);

  EXPECT_EQ(colour_before, eng::c_yellow);  // the helpers leave the colour as they found it
  EXPECT_EQ(eng::draw_get_alpha(), 1);
  EXPECT_TRUE(testing_support::matches_golden(g.picture(), "draw_functions"));
}

}  // namespace
