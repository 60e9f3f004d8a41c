// One battle frame in the enemy phase: the controller, the leader and two
// followers, three enemies and 200 regular bullets (steering seeds, which
// live until they hit), on a floor, drawn by the null renderer.
#include <benchmark/benchmark.h>

#include "bench/bench_sprites.h"

#include "battle/battle.h"
#include "battle/obj_battlecontroller.h"
#include "battle/obj_bulletregular.h"
#include "battle/obj_enemy_parent.h"
#include "core/global.h"
#include "engine/runtime/engine.h"
#include "overworld/actor.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"

namespace {

void build_battle(eng::Engine& e) {
  for (int n : {68, 69, 70, 67, 82, 98, 64, 65, 83, 21, 28, 27, 24, 23, 26, 29, 46, 9, 11, 13, 14, 15, 16, 18, 31})
    e.sprites().add(bench_sprite(n, 24, 48, 12, {3, 4, 20, 47}));
  e.sprites().add(bench_sprite(900, 20, 20, 0, {0, 0, 19, 19}));
  e.sprites().add(bench_sprite(901, 8, 8, 4, {0, 0, 7, 7}));
  e.room_width = 2000;
  for (int k = 0; k < 100; ++k) e.create<obj_tile>(-500 + 20 * k, 400)->sprite_index = 900;
  global.char_ = {1, 2, 3};
  e.create<obj_mainchar>(200, 352);
  e.create<obj_ovcontroller>(0, 0);
  for (int k = 0; k < 3; ++k) {
    auto* en = e.create<obj_enemy_parent>(260 + 30 * k, 380);
    en->sprite_index = 900;
    en->myself = k;
    global.enemy[static_cast<size_t>(k)] = 1;
    global.enemyhp[static_cast<size_t>(k)] = global.enemymaxhp[static_cast<size_t>(k)] = 50;
    global.einstance[static_cast<size_t>(k)] = en->id;
  }
  for (int k = 0; k < 200; ++k) {
    auto* b = e.create<obj_bulletregular>(-300 + 5 * k, 100 + (k % 7) * 10);
    b->type = 7;
    b->sprite_index = 901;
  }
  e.step();  // the leader puts the view on itself first
  scr_battle_start(0, 0);
  global.mnfight = 2;  // the enemy phase runs
  scr_turntimer(1000000);
}

void BM_BattleFrame(benchmark::State& state) {
  scr_initgame();
  eng::Engine e;
  build_battle(e);
  if (!battle_controller()) state.SkipWithError("no battle");
  for (auto _ : state) {
    global.inv = 1e9;  // the seeds pass through the leader and stay
    e.step();
  }
  if (e.count(eng::kind_of<obj_bulletregular>()) != 200) state.SkipWithError("bullets were lost");
  if (!battle_controller()) state.SkipWithError("the battle ended");
}
BENCHMARK(BM_BattleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
