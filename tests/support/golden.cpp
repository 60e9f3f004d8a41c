/*
 * Checks drawn pictures in tests, either whole against a stored PNG or by counting the pixels near
 * a colour in a region. The whole check settles update mode, a stored picture that does not load
 * and a difference in size before it compares pixels, so the loop can use one pair of coordinates
 * for both pictures. A separate set-up step loads the sprites and gives the engine a software
 * renderer.
 */
#include "tests/support/golden.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/gfx/graphics.h"

namespace testing_support {

::testing::AssertionResult matches_golden(const eng::Image& picture, const std::string& name, int tolerance) {
  const std::string stored = std::string(QM_TEST_DIR) + "/golden/" + name + ".png";
  std::string error;
  // Just the value "1" counts. An update run returns before the stored picture is read, so it
  // compares nothing.
  if (const char* update = std::getenv("QM_UPDATE_GOLDEN"); update && std::string(update) == "1") {
    std::filesystem::create_directories(std::filesystem::path(stored).parent_path());
    if (!eng::save_png(stored, picture, error)) return ::testing::AssertionFailure() << error;
    return ::testing::AssertionSuccess() << "wrote " << stored;
  }
  eng::Image expected;
  const std::string out_dir = (std::filesystem::temp_directory_path() / "qm-golden").string();
  std::filesystem::create_directories(out_dir);
  const std::string actual_file = out_dir + "/" + name + ".actual.png";
  if (!eng::load_png(stored, expected, error)) {
    eng::save_png(actual_file, picture, error);
    return ::testing::AssertionFailure() << "no stored picture " << stored << "; this run's is " << actual_file;
  }
  if (expected.w != picture.w || expected.h != picture.h) {
    eng::save_png(actual_file, picture, error);
    return ::testing::AssertionFailure() << "size " << picture.w << "x" << picture.h << " against the stored "
                                         << expected.w << "x" << expected.h << "; this run's is " << actual_file;
  }
  eng::Image diff(picture.w, picture.h, 0xFF000000u);
  long bad = 0;
  for (int y = 0; y < picture.h; ++y)
    for (int x = 0; x < picture.w; ++x) {
      const eng::Pixel a = picture.at(x, y), b = expected.at(x, y);
      int worst = 0;
      // Steps through the four bytes, alpha included, and keeps the largest difference. The casts
      // keep the subtraction signed: 0x10 against 0x12 gives -2 and then 2, where unsigned values
      // would wrap.
      for (int shift = 0; shift < 32; shift += 8)
        worst = std::max(worst, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
      if (worst > tolerance) {
        ++bad;
        diff.at(x, y) = 0xFFFF0000u;
      } else {
        // A quarter of each channel's brightness; the mask drops the bits shifted in from the
        // channel above, so 0xFF804020 becomes 0xFF201008.
        diff.at(x, y) = 0xFF000000u | ((a >> 2) & 0x3F3F3F);
      }
    }
  if (bad == 0) return ::testing::AssertionSuccess();
  eng::save_png(actual_file, picture, error);
  const std::string diff_file = out_dir + "/" + name + ".diff.png";
  eng::save_png(diff_file, diff, error);
  return ::testing::AssertionFailure() << bad << " pixels differ from " << stored << "; see " << actual_file
                                       << " and " << diff_file;
}

int count_near(const eng::Image& picture, int x1, int y1, int x2, int y2, int r, int g, int b, int tolerance) {
  int n = 0;
  // Clamped to the picture, so a region outside it or with its ends reversed counts 0.
  for (int y = std::max(0, y1); y <= std::min(picture.h - 1, y2); ++y)
    for (int x = std::max(0, x1); x <= std::min(picture.w - 1, x2); ++x) {
      const eng::Pixel p = picture.at(x, y);  // 0xAARRGGBB
      const int pr = (p >> 16) & 0xFF, pg = (p >> 8) & 0xFF, pb = p & 0xFF;
      n += std::abs(pr - r) < tolerance && std::abs(pg - g) < tolerance && std::abs(pb - b) < tolerance;
    }
  return n;
}

bool use_game_pictures(eng::Engine& engine, std::string& error) {
  if (!engine.sprites().load(std::string(QM_SOURCE_DIR) + "/assets/sprites.json", error)) return false;
  engine.set_graphics(eng::make_graphics(eng::RenderBackend::software, 640, 480));
  // Comes after set_graphics, since the library must go to the new graphics.
  engine.graphics().set_sprites(&engine.sprites());
  return true;
}

}  // namespace testing_support
