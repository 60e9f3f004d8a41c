// The software backend drawing one frame of 300 sprites and 200 letters into
// the 640×480 picture (a 320×240 view at twice its size). Target: under 3 ms.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/assets/sprite_library.h"
#include "engine/gfx/draw.h"

namespace {

using namespace eng;

void BM_SoftwareFrame300Sprites200Letters(benchmark::State& state) {
  SpriteLibrary sprites;
  std::string error;
  if (!sprites.load(std::string(QM_SOURCE_DIR) + "/assets/sprites.json", error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  Graphics g(RenderBackend::software, 640, 480);
  g.set_sprites(&sprites);
  g.make_current();
  // Figures, props and effects of the overworld: party, townsfolk, enemies.
  const int kinds[] = {68, 69, 21, 24, 9, 111, 128, 170, 177, 196, 201, 220, 309, 413, 411};
  struct Placed {
    int sprite;
    double x, y, xscale, frame;
  };
  std::vector<Placed> placed;
  for (int i = 0; i < 300; ++i)
    placed.push_back({kinds[i % 15], static_cast<double>((i * 37) % 300), static_cast<double>((i * 53) % 200),
                      i % 2 ? 1.0 : -1.0, static_cast<double>(i % 4)});
  for (const Placed& p : placed) g.sprite_image(p.sprite);  // pictures load once, before timing
  const std::string line = "The quick brown fox jumps over a dog. 0123456789";  // 40 letters a line
  const std::string text = line.substr(0, 40);
  draw_set_font(0);
  string_width(text);

  for (auto _ : state) {
    g.begin_picture(make_colour_rgb(20, 30, 40), 0, 0, 320, 240);
    for (const Placed& p : placed) draw_sprite_ext(p.sprite, p.frame, p.x, p.y, p.xscale, 1, 0, c_white, 1);
    for (int l = 0; l < 5; ++l) draw_text(10, 160 + l * 14, text);
    benchmark::DoNotOptimize(g.picture().px.data());
  }
  state.SetLabel("picture 640x480, 300 sprites, 200 letters");
}
BENCHMARK(BM_SoftwareFrame300Sprites200Letters)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
