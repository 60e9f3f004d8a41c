// A fixture room drawn by the software backend and compared with a stored
// picture. Run with QM_UPDATE_GOLDEN=1 to write the stored picture anew
// (and look at it before committing it).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/gfx/draw.h"
#include "engine/gfx/particles.h"
#include "engine/runtime/engine.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace eng;

const std::string golden_file = std::string(QM_TEST_DIR) + "/golden/gfx_fixture.png";

// Sprite numbers of the fixture's own pictures.
constexpr int spr_walker = 1, spr_digits = 2;

// A little walker, 16×24, two frames: a head with one eye looking right, a
// red body and legs apart in frame 1, so mirroring, turning and frames show.
Image walker_strip() {
  Image img(32, 24, 0);
  for (int f = 0; f < 2; ++f)
    for (int y = 0; y < 24; ++y)
      for (int x = 0; x < 16; ++x) {
        const double dx = x - 8 + 0.5, dy = y - 5 + 0.5;
        Pixel p = 0;
        if (dx * dx + dy * dy <= 20) p = 0xFFF0C8A0;                // head
        if (x >= 10 && x <= 11 && y >= 3 && y <= 4) p = 0xFF101010;  // the eye, on the right
        if (y >= 10 && y <= 17 && x >= 4 && x <= 11) p = 0xFFD03030;  // body
        if (y >= 10 && y <= 11 && x >= 12 && x <= 15) p = 0xFFD03030;  // arm forward
        const int spread = f == 0 ? 0 : 2;
        if (y >= 18 && ((x >= 5 - spread && x <= 6 - spread) || (x >= 9 + spread && x <= 10 + spread))) p = 0xFF303060;
        img.at(f * 16 + x, y) = p;
      }
  return img;
}

// Digits 0-9 and "+", 5×7 each, drawn as blocks from a tiny bitmap.
Image digit_strip() {
  static const char* rows[11][7] = {
      {"###", "#.#", "#.#", "#.#", "#.#", "#.#", "###"}, {".#.", "##.", ".#.", ".#.", ".#.", ".#.", "###"},
      {"###", "..#", "..#", "###", "#..", "#..", "###"}, {"###", "..#", "..#", "###", "..#", "..#", "###"},
      {"#.#", "#.#", "#.#", "###", "..#", "..#", "..#"}, {"###", "#..", "#..", "###", "..#", "..#", "###"},
      {"###", "#..", "#..", "###", "#.#", "#.#", "###"}, {"###", "..#", "..#", ".#.", ".#.", ".#.", ".#."},
      {"###", "#.#", "#.#", "###", "#.#", "#.#", "###"}, {"###", "#.#", "#.#", "###", "..#", "..#", "###"},
      {"...", "...", ".#.", "###", ".#.", "...", "..."}};
  Image img(11 * 5, 7, 0);
  for (int g = 0; g < 11; ++g)
    for (int y = 0; y < 7; ++y)
      for (int x = 0; x < 3; ++x)
        if (rows[g][y][x] == '#') img.at(g * 5 + 1 + x, y) = 0xFFFFE070;
  return img;
}

// Draws one part of the fixture from its own draw handler.
class fx_golden_part : public Instance {
  QM_KIND(fx_golden_part, Instance)
 public:
  int part = 0;
  int surface = -1;
  int font = -1;
  void on_draw() override;
};
QM_REGISTER_KIND(fx_golden_part);

void fx_golden_part::on_draw() {
  switch (part) {
    case 0:  // a four-corner gradient behind everything
      draw_rectangle_colour(4, 4, 315, 60, make_colour_rgb(255, 60, 60), make_colour_rgb(60, 200, 255),
                            make_colour_rgb(40, 40, 120), make_colour_rgb(250, 220, 80), false);
      break;
    case 1:  // sprites: plain, scaled, mirrored, turned, second frame, half transparent
      draw_sprite(spr_walker, 0, 10, 70);
      draw_sprite_ext(spr_walker, 0, 34, 62, 1.5, 1.5, 0, c_white, 1);
      draw_sprite_ext(spr_walker, 0, 80, 70, -1, 1, 0, c_white, 1);
      draw_sprite_ext(spr_walker, 1, 100, 78, 1, 1, 30, c_white, 1);
      draw_sprite_ext(spr_walker, 1, 124, 94, 1, -1, 0, make_colour_rgb(120, 255, 120), 0.6);
      break;
    case 2:  // a silhouette, as drop shadows are drawn
      draw_sprite_flat(spr_walker, 0, 150, 72, 1, 1, 0, c_black, 0.5);
      draw_sprite(spr_walker, 0, 148, 70);
      break;
    case 3:  // additive light: overlapping discs add up to white; one soft "screen" disc
      draw_set_blend_mode(BlendMode::add);
      draw_set_colour(make_colour_rgb(220, 0, 0));
      draw_circle(190, 84, 12, false);
      draw_set_colour(make_colour_rgb(0, 220, 0));
      draw_circle(202, 84, 12, false);
      draw_set_colour(make_colour_rgb(0, 0, 220));
      draw_circle(196, 94, 12, false);
      draw_set_blend_mode(BlendMode::screen);
      draw_set_colour(make_colour_rgb(200, 160, 255));
      draw_circle(236, 88, 14, false);
      draw_set_blend_mode(BlendMode::normal);
      draw_set_colour(c_white);
      break;
    case 4: {  // an off-screen picture, drawn three times larger with point sampling
      if (!surface_exists(surface)) surface = surface_create(24, 16);
      surface_set_target(surface);
      draw_clear_alpha(c_black, 0);
      draw_set_colour(make_colour_rgb(255, 200, 0));
      draw_rectangle(0, 0, 23, 15, true);
      draw_set_colour(make_colour_rgb(0, 160, 255));
      draw_line(2, 13, 21, 2);
      draw_sprite(spr_walker, 0, 4, -4);
      surface_reset_target();
      draw_set_colour(c_white);
      draw_surface_ext(surface, 258, 66, 2, 2, 0, c_white, 1);
      break;
    }
    case 5: {  // text: English and Russian, corner colours, alignment, turned, wrapped
      draw_set_font(0);
      draw_text_colour(10, 110, "The quick brown fox, 0123!", c_white, c_yellow, c_red, c_aqua, 1);
      draw_text_colour(10, 126, "Съешь же ещё этих мягких булок", make_colour_rgb(255, 128, 255), c_white,
                       make_colour_rgb(128, 255, 128), c_white, 1);
      draw_set_halign(fa_right);
      draw_set_colour(make_colour_rgb(180, 220, 255));
      draw_text(310, 142, "Right: ЁЖЗ");
      draw_set_halign(fa_center);
      draw_set_valign(fa_middle);
      draw_text_transformed(250, 178, "Turned", 1, 1, 20);
      draw_set_halign(fa_left);
      draw_set_valign(fa_top);
      draw_set_colour(c_white);
      draw_text_ext(10, 146, "A line that wraps at ninety pixels.\nAnd a break.", 13, 90);
      draw_set_font(font_find("fnt_courier"));
      draw_text_transformed_colour(120, 150, "Courier ×2", 2, 2, 0, c_lime, c_lime, c_green, c_green, 1);
      draw_set_font(0);
      break;
    }
    case 6:  // a sprite font, proportional and fixed, with spacing
      if (font < 0) font = font_add_sprite(spr_digits, "0123456789+", true, 1);
      draw_set_font(font);
      draw_text(10, 206, "+1234 567890");
      draw_text_transformed(120, 204, "99", 2, 2, 0);
      draw_set_font(0);
      break;
    case 7:  // bars and lines
      draw_healthbar(180, 206, 240, 212, 65, c_black, c_red, c_lime, 0, true, true);
      draw_healthbar(250, 200, 256, 230, 30, c_black, c_red, c_lime, 3, true, true);
      draw_set_colour(c_white);
      draw_line_width(270, 230, 310, 196, 2);
      draw_rectangle(262, 196, 312, 232, true);
      break;
  }
}

double channel_diff(Pixel a, Pixel b) {
  int worst = 0;
  for (int shift = 0; shift < 24; shift += 8)
    worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
  return worst;
}

TEST(GfxGolden, FixtureRoomMatchesTheStoredPicture) {
  testing_support::TempDir dir;
  std::string error;
  ASSERT_TRUE(save_png(dir.file("walker.png"), walker_strip(), error)) << error;
  ASSERT_TRUE(save_png(dir.file("digits.png"), digit_strip(), error)) << error;

  Engine engine;
  engine.set_graphics(make_graphics(RenderBackend::software, 640, 480));
  auto add = [&](int number, const char* name, int frames, int w, int h, const std::string& file) {
    SpriteInfo s;
    s.number = number;
    s.name = name;
    s.frames = frames;
    s.width = w;
    s.height = h;
    s.file = dir.file(file);
    engine.sprites().add(s);
  };
  add(spr_walker, "fx_walker", 2, 16, 24, "walker.png");
  add(spr_digits, "fx_digits", 11, 5, 7, "digits.png");
  engine.background_colour = make_colour_rgb(24, 20, 40);
  for (int part = 0; part < 8; ++part) {
    auto* p = engine.create<fx_golden_part>(0, 0);
    p->part = part;
    p->depth = -part;
  }
  engine.step();
  const Image& picture = engine.graphics().picture();

  if (std::getenv("QM_UPDATE_GOLDEN")) {
    ASSERT_TRUE(engine.graphics().save_picture_png(golden_file));
    GTEST_SKIP() << "wrote " << golden_file;
  }
  Image golden;
  ASSERT_TRUE(load_png(golden_file, golden, error)) << error;
  ASSERT_EQ(golden.w, picture.w);
  ASSERT_EQ(golden.h, picture.h);
  // A small tolerance: a few pixels may differ by a few steps.
  Image diff(picture.w, picture.h, 0xFF000000);
  int off = 0;
  for (size_t i = 0; i < picture.px.size(); ++i) {
    const double d = channel_diff(picture.px[i], golden.px[i]);
    if (d > 8) {
      ++off;
      diff.px[i] = 0xFFFF0000;
    } else {
      diff.px[i] = 0xFF000000 | ((picture.px[i] >> 2) & 0x3F3F3F);
    }
  }
  if (off > 64) {
    const std::string out = ::testing::TempDir() + "gfx_fixture_diff.png";
    const std::string got = ::testing::TempDir() + "gfx_fixture_got.png";
    save_png(out, diff, error);
    engine.graphics().save_picture_png(got);
    FAIL() << off << " pixels differ; the differences are red in " << out << ", the picture drawn is " << got;
  }
}

}  // namespace
