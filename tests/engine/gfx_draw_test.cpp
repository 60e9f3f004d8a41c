/*
 * Checks the drawing functions by reading single pixels of a picture rendered in software. The
 * draw functions take no Graphics argument: they act on the object last made current, so SetUp
 * registers the sprites, makes its own object current and begins a picture before a test draws.
 * Coordinates are room pixels, scaled by picture size over view size, which is two picture pixels
 * per room pixel in the fixture's view, while at() takes picture pixels. The last two tests use a
 * Graphics of their own: one that draws nothing, and one whose saved picture is read back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/sprite_library.h"
#include "engine/gfx/draw.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace eng;

// A software picture 640×480 over a 320×240 view, with two small sprites
// whose pictures are written to a temporary folder.
class GfxDraw : public ::testing::Test {
 protected:
  void SetUp() override {
    // 4×2, two frames: frame 0 red on the left half, blue on the right; frame 1 all green.
    Image strip(8, 2, 0);
    // Pixels are 0xAARRGGBB. The frames lie side by side: columns 0 to 3 are frame 0, 4 to 7 frame
    // 1.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 8; ++x) strip.at(x, y) = x < 2 ? 0xFFFF0000 : x < 4 ? 0xFF0000FF : 0xFF00FF00;
    write("arrow.png", strip);
    // 2×2 with a transparent corner: the silhouette's shape.
    Image corner(2, 2, 0xFFFFFFFF);
    corner.at(1, 1) = 0;
    write("corner.png", corner);
    // The width is that of one frame, not of the file: the 8-pixel strip holds two frames of 4.
    sprites_.add(info(1, "spr_arrow", 2, 4, 2, "arrow.png"));
    sprites_.add(info(2, "spr_corner", 1, 2, 2, "corner.png"));
    g_.set_sprites(&sprites_);
    g_.make_current();
    g_.begin_picture(c_black, 0, 0, 320, 240);
  }
  void write(const std::string& name, const Image& img) {
    std::string error;
    ASSERT_TRUE(save_png(dir_.file(name), img, error)) << error;
  }
  SpriteInfo info(int number, const std::string& name, int frames, int w, int h, const std::string& file) {
    SpriteInfo i;
    i.number = number;
    i.name = name;
    i.frames = frames;
    i.width = w;
    i.height = h;
    i.file = dir_.file(file);
    return i;
  }
  // Drops the opacity byte, so the tests compare plain 0xRRGGBB.
  Pixel at(int x, int y) const { return g_.picture().at(x, y) & 0xFFFFFF; }

  // Members are destroyed in reverse order: g_ goes first, while the sprite library it was given
  // by pointer and the folder of pictures still exist.
  testing_support::TempDir dir_;
  SpriteLibrary sprites_;
  Graphics g_{RenderBackend::software, 640, 480};
};

TEST_F(GfxDraw, RectanglesCoverBothCornersAtTwiceTheViewSize) {
  draw_set_colour(c_white);
  // Both corners count, so this is 3 × 2 room pixels: picture columns 20 to 25 and rows 20 to 23.
  // The checks sit on the last pixel inside and the first ones outside.
  draw_rectangle(10, 10, 12, 11, false);
  EXPECT_EQ(at(20, 20), 0xFFFFFFu);
  EXPECT_EQ(at(25, 23), 0xFFFFFFu);
  EXPECT_EQ(at(26, 23), 0u);
  EXPECT_EQ(at(25, 24), 0u);
  EXPECT_EQ(at(19, 20), 0u);

  draw_set_colour(c_red);
  draw_rectangle(40, 40, 43, 43, true);  // outline only
  EXPECT_EQ(at(80, 80), 0xFF0000u);
  EXPECT_EQ(at(87, 87), 0xFF0000u);
  // The outline is one room pixel wide, two in the picture. Pixel 83 belongs to room pixel 41,
  // inside the frame.
  EXPECT_EQ(at(83, 83), 0u);
}

TEST_F(GfxDraw, NarrowViewScalesUpWithPointSampling) {
  g_.begin_picture(c_black, 100, 50, 160, 120);  // four picture pixels per room pixel
  // The sprite stands at the view's corner, so its two red columns fill picture pixels 0 to 7 and
  // the two blue ones 8 to 15, with no mixed colour between them.
  draw_sprite(1, 0, 100, 50);
  EXPECT_EQ(at(0, 0), 0xFF0000u);
  EXPECT_EQ(at(7, 7), 0xFF0000u);
  EXPECT_EQ(at(8, 0), 0x0000FFu);
  EXPECT_EQ(at(15, 7), 0x0000FFu);
  EXPECT_EQ(at(16, 0), 0u);
}

TEST_F(GfxDraw, SpritesMirrorTurnAndPickFrames) {
  // Drawn at room (50, 50), the plain sprite covers picture columns 100 to 107. Mirroring flips it
  // about that point, not about its middle, so it moves to 92 to 99 with red nearest the point. A
  // quarter turn keeps the same pivot: the columns become 100 to 103 and the rows 92 to 99. With
  // two frames, 3 and -1 both come out as frame 1.
  struct Case {
    const char* what;
    double frame, xscale, angle;
    int px, py;  // a picture pixel
    Pixel expect;
  } cases[] = {
      {"left half red", 0, 1, 0, 100, 100, 0xFF0000},
      {"right half blue", 0, 1, 0, 106, 100, 0x0000FF},
      {"mirrored: red on the right", 0, -1, 0, 98, 100, 0xFF0000},
      {"mirrored: blue on the left", 0, -1, 0, 93, 100, 0x0000FF},
      {"frame 1 is green", 1, 1, 0, 100, 100, 0x00FF00},
      {"frames wrap", 3, 1, 0, 106, 100, 0x00FF00},
      {"negative frames wrap", -1, 1, 0, 106, 100, 0x00FF00},
      // Turned a quarter counter-clockwise, the sprite's right end points up.
      {"turned: blue above", 0, 1, 90, 101, 93, 0x0000FF},
      {"turned: red below blue", 0, 1, 90, 101, 97, 0xFF0000},
      {"turned: nothing to the right", 0, 1, 90, 106, 100, 0},
  };
  for (const Case& c : cases) {
    g_.begin_picture(c_black, 0, 0, 320, 240);
    draw_sprite_ext(1, c.frame, 50, 50, c.xscale, 1, c.angle, c_white, 1);
    EXPECT_EQ(at(c.px, c.py), c.expect) << c.what;
  }
}

TEST_F(GfxDraw, BlendColourOpacityAndSilhouette) {
  draw_clear(make_colour_rgb(0, 0, 200));
  // The tint turns the white sprite red, then half opacity mixes it with what is behind: 255 × 0.5
  // is about 128, and 200 × 0.5 = 100 of the blue stays.
  draw_sprite_ext(2, 0, 10, 10, 1, 1, 0, make_colour_rgb(255, 0, 0), 0.5);
  const Pixel tinted = at(20, 20);
  EXPECT_NEAR(static_cast<int>(tinted >> 16), 128, 1);  // half of the red
  EXPECT_NEAR(static_cast<int>(tinted & 0xFF), 100, 1);  // half of the blue behind
  // The flat form takes just the shape from the sprite, so its white pixels come out pure green.
  draw_sprite_flat(2, 0, 50, 10, 1, 1, 0, make_colour_rgb(0, 255, 0), 1);
  EXPECT_EQ(at(100, 20), 0x00FF00u);
  EXPECT_EQ(at(102, 22), 0x0000C8u);  // the transparent corner stays see-through
}

TEST_F(GfxDraw, BlendModes) {
  const int grey = make_colour_rgb(100, 100, 100);
  struct Case {
    BlendMode mode;
    int red_after;  // red channel after drawing red 200 at opacity 0.5 over grey 100
  } cases[] = {
      {BlendMode::normal, 150},
      {BlendMode::add, 200},              // 100 + 200 × 0.5
      {BlendMode::screen, 100 + 22},      // 200 × 0.5 + 100 × (1 − 200/255)
  };
  for (const Case& c : cases) {
    draw_clear(grey);
    draw_set_blend_mode(c.mode);
    draw_set_colour(make_colour_rgb(200, 0, 0));
    draw_set_alpha(0.5);
    draw_rectangle(0, 0, 3, 3, false);
    draw_set_blend_mode(BlendMode::normal);
    draw_set_alpha(1);
    // Normal gives 200 × 0.5 + 100 × 0.5 = 150. One step either way allows for rounding.
    EXPECT_NEAR(static_cast<int>(at(2, 2) >> 16), c.red_after, 1) << static_cast<int>(c.mode);
  }
}

TEST_F(GfxDraw, FourCornerGradient) {
  // The colours go clockwise from the top left.
  draw_rectangle_colour(0, 0, 99, 99, c_red, c_lime, c_blue, c_black, false);
  auto channel = [&](int x, int y, int shift) { return static_cast<int>((at(x, y) >> shift) & 0xFF); };
  EXPECT_GE(channel(0, 0, 16), 250);      // top-left red
  EXPECT_GE(channel(199, 0, 8), 250);     // top-right green
  EXPECT_GE(channel(199, 199, 0), 250);   // bottom-right blue
  EXPECT_LE(at(0, 199) >> 16, 3u);        // bottom-left black
  // 255 / 4 is about 64. A fill split into two plain triangles would mix just two opposite corners
  // here and give about 128 or 0.
  EXPECT_NEAR(channel(100, 100, 16), 64, 3);  // the middle is a quarter of each corner
  EXPECT_NEAR(channel(100, 100, 8), 64, 3);
  EXPECT_NEAR(channel(100, 100, 0), 64, 3);
}

TEST_F(GfxDraw, SurfacesDrawScaledAndComeBackAfterFree) {
  const int s = surface_create(4, 4);
  ASSERT_TRUE(surface_exists(s));
  ASSERT_TRUE(surface_set_target(s));
  // Opacity 0 everywhere, so that only the yellow point shows when the surface is drawn.
  draw_clear_alpha(c_black, 0);
  draw_set_colour(c_yellow);
  draw_point(1, 1);  // surface pixels: no view scaling
  surface_reset_target();
  EXPECT_EQ(surface_get_width(s), 4);
  // Surface pixel 1 starts at room 10 + 3 = 13, which is picture pixel 26, and ends at 31.
  draw_surface_ext(s, 10, 10, 3, 3, 0, c_white, 1);  // 3 room pixels each, 6 picture pixels
  EXPECT_EQ(at(26, 26), 0xFFFF00u);
  EXPECT_EQ(at(31, 31), 0xFFFF00u);
  EXPECT_EQ(at(32, 32), 0u);
  EXPECT_EQ(at(25, 25), 0u);
  surface_free(s);
  EXPECT_FALSE(surface_exists(s));
  // A refused target leaves the picture as the target, which the last draw of this test relies on.
  EXPECT_FALSE(surface_set_target(s));
  const int again = surface_create(4, 4);  // made again: a new id, the old one stays gone
  EXPECT_NE(again, s);
  EXPECT_FALSE(surface_exists(s));
  draw_set_colour(c_white);
  draw_point(0, 0);  // still drawing into the picture
  EXPECT_EQ(at(0, 0), 0xFFFFFFu);
}

TEST_F(GfxDraw, CaptureCopiesThePictureIntoASprite) {
  draw_set_colour(c_aqua);
  draw_rectangle(0, 0, 1, 1, false);  // picture pixels 0-3
  // The capture counts picture pixels: the 2 × 2 room rectangle is 4 × 4 here. Drawn as a sprite,
  // those 4 become room pixels and cover 8.
  const int spr = sprite_create_from_surface(picture_surface(), 0, 0, 4, 4, 0, 0);
  ASSERT_TRUE(sprite_exists(spr));
  EXPECT_EQ(sprite_get_width(spr), 4);
  // With the picture wiped first, the colour found below can only come from the sprite's own copy.
  draw_clear(c_black);
  draw_sprite(spr, 0, 100, 100);
  EXPECT_EQ(at(200, 200), 0x00FFFFu);
  EXPECT_EQ(at(207, 207), 0x00FFFFu);
  sprite_delete(spr);
  EXPECT_FALSE(sprite_exists(spr));
}

TEST_F(GfxDraw, DrawFunctionsLeaveTheStateAsTheyFoundIt) {
  // No call under test is given orange or 0.4, so a colour or opacity left behind would show.
  draw_set_colour(c_orange);
  draw_set_alpha(0.4);
  draw_set_font(0);
  draw_set_halign(fa_center);
  draw_set_valign(fa_bottom);
  draw_sprite_ext(1, 0, 5, 5, 2, 2, 30, c_red, 0.5);
  draw_sprite_flat(1, 0, 5, 5, 1, 1, 0, c_blue, 1);
  draw_rectangle_colour(0, 0, 5, 5, c_red, c_red, c_blue, c_blue, true);
  draw_text_colour(5, 5, "Привет", c_red, c_red, c_blue, c_blue, 1);
  draw_text_ext_transformed(5, 5, "a b c", 10, 20, 2, 2, 45);
  draw_healthbar(0, 0, 10, 2, 50, c_black, c_red, c_lime, 0, true, true);
  EXPECT_EQ(draw_get_colour(), c_orange);
  EXPECT_DOUBLE_EQ(draw_get_alpha(), 0.4);
  EXPECT_EQ(draw_get_font(), 0);
  EXPECT_EQ(draw_get_halign(), fa_center);
  EXPECT_EQ(draw_get_valign(), fa_bottom);
  EXPECT_EQ(draw_get_blend_mode(), BlendMode::normal);
}

TEST_F(GfxDraw, HealthBarFillsFromTheChosenSide) {
  // The bar spans room columns 0 to 9 and is half full from the right: 5 to 9, which is picture 10
  // to 19. Both level colours are red, so the level does not alter the colour.
  draw_healthbar(0, 0, 9, 0, 50, c_black, c_red, c_red, 1, false, false);  // from the right
  EXPECT_EQ(at(19, 0), 0xFF0000u);
  EXPECT_EQ(at(10, 0), 0xFF0000u);
  EXPECT_EQ(at(9, 0), 0u);
}

TEST_F(GfxDraw, TextMeasuresWrapsAndBreaksLines) {
  const double w = string_width("ab");
  EXPECT_GT(w, 0);
  EXPECT_DOUBLE_EQ(string_width("abab"), 2 * w);
  EXPECT_DOUBLE_EQ(string_width("Пп"), w);  // Cyrillic comes from the same pixel font
  const double line = string_height("a");
  EXPECT_DOUBLE_EQ(string_height("a\nb"), 2 * line);
  // A carriage return with a line feed is one break, not two.
  EXPECT_DOUBLE_EQ(string_height("a\r\nb"), 2 * line);
  // The limit is exactly the width of two words, and a line that just fits is kept: two lines of
  // 20 each.
  EXPECT_DOUBLE_EQ(string_height_ext("aa aa aa", 20, string_width("aa aa")), 40);
  EXPECT_DOUBLE_EQ(string_height_ext("aa aa aa", 20, -1), 20);
  // A word longer than the width keeps its own line.
  EXPECT_DOUBLE_EQ(string_width_ext("aaaaaa b", -1, w), string_width("aaaaaa"));
}

TEST_F(GfxDraw, TextIsDrawnWithAlignment) {
  draw_set_colour(c_white);
  draw_set_halign(fa_right);
  draw_text(100, 10, "W");
  draw_set_halign(fa_left);
  int left = 640, right = -1;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 640; ++x)
      if (at(x, y)) left = std::min(left, x), right = std::max(right, x);
  EXPECT_LT(right, 200);  // ends at x 100 (picture 200)
  // string_width counts room pixels, hence twice as many in the picture.
  EXPECT_GT(left, 200 - 2 * static_cast<int>(string_width("W")) - 1);
}

TEST_F(GfxDraw, BackgroundLayersTileFromTheirOffsets) {
  const Image* bg = g_.background_image(17);
  ASSERT_NE(bg, nullptr);
  std::array<BackgroundLayer, background_layer_count> layers{};
  BackgroundLayer& tiled = layers[2];
  tiled.visible = true;
  tiled.image = 17;
  tiled.x = -6;
  tiled.y = -20;
  tiled.htiled = true;
  BackgroundLayer& front = layers[5];
  // Copied for the same offsets and tiling; the image and the pass differ.
  front = tiled;
  front.foreground = true;
  front.image = 5;
  g_.begin_picture(c_black, 1000, 0, 320, 240);  // the view far to the right of the image's first copy
  g_.draw_backgrounds(layers, false);
  for (int px : {0, 101, 333, 639}) {
    const int room_x = 1000 + px / 2, room_y = 50;
    // The image column is room x less the offset of -6, wrapped to the width; the second modulo
    // keeps a negative remainder in range. Rows do not wrap: 50 + 20 = 70.
    const int ix = ((room_x + 6) % bg->w + bg->w) % bg->w, iy = room_y + 20;
    EXPECT_EQ(at(px, room_y * 2), bg->at(ix, iy) & 0xFFFFFF) << px;
  }
  EXPECT_EQ(at(10, 2 * (bg->h - 20) + 1), 0u);  // not tiled downwards: black below the image
  // The foreground layer waits for the foreground pass.
  const Pixel before = at(300, 100);
  g_.draw_backgrounds(layers, true);
  EXPECT_NE(at(300, 100), before);
}

TEST(GfxNull, DrawsNothingButKeepsStateAndMeasures) {
  // Built with no backend named, this object still keeps drawing state and measures text, but
  // begin_picture leaves its pixels opaque black instead of red.
  Graphics null;
  null.make_current();
  null.begin_picture(c_red, 0, 0, 320, 240);
  draw_set_colour(c_lime);
  draw_rectangle(0, 0, 100, 100, false);
  draw_text(0, 0, "hello");
  EXPECT_EQ(draw_get_colour(), c_lime);
  EXPECT_EQ(null.picture().at(0, 0), 0xFF000000u);  // never cleared, never drawn
  EXPECT_GT(string_width("hello"), 0);
  EXPECT_FALSE(null.save_picture_png("/tmp/never.png"));
}

TEST(GfxSoftware, ScreenshotIsTheOpaquePicture) {
  Graphics g(RenderBackend::software, 64, 48);
  g.make_current();
  g.begin_picture(make_colour_rgb(10, 20, 30), 0, 0, 32, 24);
  const std::string file = ::testing::TempDir() + "/gfx_shot.png";
  ASSERT_TRUE(g.save_picture_png(file));
  Image back;
  std::string error;
  ASSERT_TRUE(load_png(file, back, error)) << error;
  EXPECT_EQ(back.w, 64);
  // 10, 20, 30 are 0A, 14, 1E, with full opacity in front. The width of 64 above is the picture's,
  // not the view's 32.
  EXPECT_EQ(back.at(5, 5), 0xFF0A141Eu);
  std::filesystem::remove(file);
}

}  // namespace
