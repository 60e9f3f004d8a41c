// One frame of a busy room: solids on a floor and ledges, movers stepping one
// pixel at a time against them, idle instances. The cost should not grow
// with the number of solids.
#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"

namespace {

class bench_solid : public eng::Instance {
  QM_KIND(bench_solid, eng::Instance)
};
QM_REGISTER_KIND(bench_solid);

class bench_idle : public eng::Instance {
  QM_KIND(bench_idle, eng::Instance)
 public:
  void on_draw() override {}
};
QM_REGISTER_KIND(bench_idle);

// Walks back and forth, falls, and steps a pixel at a time like an actor.
class bench_mover : public eng::Instance {
  QM_KIND(bench_mover, eng::Instance)
 public:
  double vx = 3, vy = 0;
  void on_update() override {
    auto& c = eng::engine().collision();
    const auto solid = eng::kind_of<bench_solid>();
    vy = std::min(vy + 0.5, 8.0);
    const int sx = vx > 0 ? 1 : -1;
    for (int n = static_cast<int>(std::lround(std::fabs(vx))); n > 0; --n) {
      if (c.place_meeting(*this, x + sx, y, solid)) {
        vx = -vx;
        break;
      }
      x += sx;
    }
    const int sy = vy > 0 ? 1 : -1;
    for (int n = static_cast<int>(std::lround(std::fabs(vy))); n > 0; --n) {
      if (c.place_meeting(*this, x, y + sy, solid)) {
        vy = 0;
        break;
      }
      y += sy;
    }
  }
  void on_draw() override {}
};
QM_REGISTER_KIND(bench_mover);

void build_room(eng::Engine& e, int solids) {
  eng::SpriteInfo block;
  block.number = 1;
  block.width = block.height = 16;
  block.bbox_right = block.bbox_bottom = 15;
  e.sprites().add(block);
  eng::SpriteInfo body = block;
  body.number = 2;
  body.width = 12;
  body.height = 24;
  body.bbox_right = 11;
  body.bbox_bottom = 23;
  e.sprites().add(body);
  // A floor, posts and floating ledges, over a room that grows with them.
  const double width = solids * 16.0 / 2;
  e.room_width = width;
  e.room_height = 480;
  for (int i = 0; i < solids; ++i) {
    auto* s = e.create<bench_solid>((i / 2) * 16.0, 400);
    s->sprite_index = 1;
    if (i % 10 == 1) s->y = 384;
    else if (i % 2 == 1) s->y = 200 + (i % 7) * 24;
  }
  for (int i = 0; i < 60; ++i) {
    auto* m = e.create<bench_mover>(20 + i * (width - 40) / 60, 100);
    m->sprite_index = 2;
    m->vx = i % 2 ? 3 : -2;
  }
  for (int i = 0; i < 100; ++i) e.create<bench_idle>(i * 3.0, 50);
}

void BM_Frame(benchmark::State& state) {
  eng::Engine e;
  build_room(e, static_cast<int>(state.range(0)));
  for (int i = 0; i < 60; ++i) e.step();  // let everyone land
  for (auto _ : state) e.step();
  state.SetLabel(std::to_string(state.range(0)) + " solids, 60 movers, 100 idle");
}
BENCHMARK(BM_Frame)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMicrosecond);

// The movers' queries alone: 60 movers asking for a solid one pixel below and beside them.
void BM_MoverQueries(benchmark::State& state) {
  eng::Engine e;
  build_room(e, static_cast<int>(state.range(0)));
  for (int i = 0; i < 60; ++i) e.step();
  const auto movers = e.all(eng::kind_of<bench_mover>());
  const auto solid = eng::kind_of<bench_solid>();
  for (auto _ : state)
    for (eng::Instance* m : movers) {
      benchmark::DoNotOptimize(e.collision().place_meeting(*m, m->x, m->y + 1, solid));
      benchmark::DoNotOptimize(e.collision().place_meeting(*m, m->x + 1, m->y, solid));
    }
  state.SetItemsProcessed(state.iterations() * 120);
}
BENCHMARK(BM_MoverQueries)->Arg(300)->Arg(600)->Arg(1200)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
