// One frame of a field room: the leader walking to and fro and jumping, two
// followers on its trail, the controller with the HP boxes shown, and 200
// solids (a floor of blocks, ledges and a ramp); and the same room with a
// background scroller and 40 scenery props.
#include <benchmark/benchmark.h>

#include "bench/bench_sprites.h"

#include <cmath>

#include "core/global.h"
#include "core/input.h"
#include "engine/runtime/engine.h"
#include "overworld/actor.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "overworld/scenery.h"

namespace {

void build_room(eng::Engine& e, bool scenery = false) {
  for (int n : {68, 69, 70, 67, 82, 98, 64, 65, 21, 28, 27, 24, 23, 26, 29, 46, 9, 11, 13, 14, 15, 16, 18})
    e.sprites().add(bench_sprite(n, 24, 48, 12, {3, 4, 20, 47}));
  e.sprites().add(bench_sprite(900, 20, 20, 0, {0, 0, 19, 19}));
  eng::SpriteInfo ramp = bench_sprite(901, 20, 20, 0, {0, 0, 19, 19});
  ramp.polygon.points = {{0, 20}, {20, 0}, {20, 20}};
  e.sprites().add(ramp);
  e.room_width = 2000;
  int made = 0;
  auto solid = [&](int spr, double x, double y) {
    auto* t = e.create<obj_tile>(x, y);
    t->sprite_index = spr;
    ++made;
  };
  for (int k = 0; k < 150; ++k) solid(900, -500 + 20 * k, 400);          // the floor
  for (int k = 0; k < 40; ++k) solid(900, 200 + 60 * k, 300 - 20 * (k % 3));  // ledges overhead
  for (int k = 0; k < 9; ++k) solid(900, -500 + 2 * 20 * k, 380);       // bumps
  solid(901, 100, 380);
  global.char_ = {1, 2, 3};
  e.create<obj_mainchar>(0, 352);
  if (scenery) {
    // The scroller before the controller, then 40 props of the kinds the rooms hold most.
    e.create<obj_backgrounder_standart>(0, 0);
    for (int k = 0; k < 10; ++k) e.create<obj_darkwoods_foreground>(-400 + 200 * k, 250)->depth = -60;
    for (int k = 0; k < 10; ++k) e.create<obj_lightrays>(-300 + 200 * k, 0)->depth = -40;
    for (int k = 0; k < 8; ++k) e.create<obj_streetlamp>(-350 + 240 * k, 336)->depth = 120;
    for (int k = 0; k < 6; ++k) e.create<obj_owl_eyes>(-200 + 300 * k, 60)->depth = 800;
    for (int k = 0; k < 6; ++k) e.create<obj_firefly>(-250 + 300 * k, 320);
  }
  auto* c = e.create<obj_ovcontroller>(0, 0);
  c->charcon = 1;
  if (made != 200) std::abort();
}

void run_frames(benchmark::State& state, bool scenery) {
  scr_initgame();
  eng::Engine e;
  build_room(e, scenery);
  uint64_t frame = 0;
  for (auto _ : state) {
    // Right for 90 frames, left for 90, a jump every 40.
    const bool right = (frame / 90) % 2 == 0;
    global.input_held.fill(0);
    global.input_pressed.fill(0);
    global.input_held[right ? RIGHT : LEFT] = 1;
    global.input_held[JUMP] = frame % 40 < 10;
    global.input_pressed[JUMP] = frame % 40 == 0;
    e.step();
    ++frame;
  }
  state.SetItemsProcessed(state.iterations());
  // Shows that the party moved: the leader's and the last follower's distance walked from x 0.
  auto* leader = e.first<obj_mainchar>();
  double far = 0;
  for (eng::Instance* f : e.all(eng::kind_of<obj_caterpillarchar>())) far = std::max(far, std::abs(f->x));
  state.counters["leader_x"] = leader ? leader->x : -1;
  state.counters["follower_x"] = far;
}

void BM_OverworldFrame(benchmark::State& state) { run_frames(state, false); }
void BM_OverworldFrameWithScenery(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_OverworldFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OverworldFrameWithScenery)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
