// The language table: a build (what start-up and a language switch cost) at
// the size of the full tables, and a lookup (what every drawn label costs).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "core/global.h"
#include "core/lang.h"

namespace {

// About the size of a full table: 1,100 entries of some 100 letters in 15 files.
std::string make_full_size_tables() {
  auto dir = std::filesystem::temp_directory_path() / "qm_bench_lang";
  for (const char* code : {"en", "ru"}) {
    std::filesystem::create_directories(dir / code);
    for (int f = 0; f < 15; ++f) {
      std::ofstream out(dir / code / ("f" + std::to_string(10 + f) + ".txt"));
      for (int i = 0; i < 74; ++i)
        out << "obj_scene" << f << "_" << i << " = \\TA\\FA\\E1A line of dialogue^2, long enough to stand for a "
            << "typical message of the box, ~1./\n";
    }
  }
  return dir.string();
}

void BM_BuildFullSizeTable(benchmark::State& state) {
  static const std::string dir = make_full_size_tables();
  std::string old = lang_text_dir();
  lang_set_text_dir(dir);
  for (auto _ : state) {
    LANG_TEXTDATA_EN();
    benchmark::DoNotOptimize(global.lang_map.size());
  }
  state.counters["entries"] = static_cast<double>(global.lang_map.size());
  lang_set_text_dir(old);
}
BENCHMARK(BM_BuildFullSizeTable)->Unit(benchmark::kMillisecond);

void BM_Lookup(benchmark::State& state) {
  LANG_TEXTDATA_EN();
  for (auto _ : state) benchmark::DoNotOptimize(scr_lang_get_string("ovcontroller_create_config_m6"));
}
BENCHMARK(BM_Lookup);

}  // namespace

BENCHMARK_MAIN();
