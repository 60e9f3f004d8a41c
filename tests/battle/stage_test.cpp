// The battle stage's upkeep and panel slides, and the mana bar.
#include <cmath>

#include "battle/obj_manabar.h"
#include "core/input.h"
#include "overworld/actor.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle_fixture::Battle;
using battle_fixture::fx_enemy;

TEST(BattleStage, PanelsSlideInWithTheCommandPhaseAndTheLeaderTurnsToTheEnemy) {
  Battle b;
  global.dir = 1;
  fx_enemy* e = b.enemy(0, 120);  // to the leader's left, facing right at him
  e->dir = 1;
  obj_battlecontroller* bc = b.start();
  EXPECT_DOUBLE_EQ(bc->intro, 2) << "the enemy phase keeps the panels out";
  EXPECT_NEAR(bc->tp, -1, 0.2) << "the top panel stays closed";
  // The tap of MENU opens the command phase once turntimer has reached its maximum, so the test
  // waits for that first.
  b.s.step_until([] { return global.turntimer >= global.turntimer_max; }, 500);
  b.s.tap(MENU);
  b.s.step();
  ASSERT_DOUBLE_EQ(bc->intro, 1);
  // One frame adds 39 × 0.3 = 11.7 to the resting -32, so lp stands at -20.3.
  EXPECT_NEAR(bc->lp, -32 + 39 * 0.3, 1e-9) << "one frame of the slide from where the buttons rest";
  // The leading 1 is the step already run above; the wait itself has to come to 42 for the total
  // of 43.
  const int frames = 1 + b.s.step_until([&] { return bc->intro == 0; }, 100);
  EXPECT_EQ(frames, 43) << "the slide-in, counted from the opening frame";
  EXPECT_NEAR(bc->tp, 69, 1e-4);
  EXPECT_DOUBLE_EQ(global.dir, -1) << "the leader faces the enemy";
  EXPECT_DOUBLE_EQ(b.leader->image_xscale, -1);
}

TEST(BattleStage, WithASpiderTheEnemiesTurnToTheLeader) {
  Battle b;
  global.dir = 1;
  // At 260 the enemy stands to the leader's right and starts out facing away from him, so the -1
  // checked below is a real turn. The last argument gives it type 4, the spider's.
  fx_enemy* e = b.enemy(0, 260, 4);
  e->dir = 1;
  b.start();
  b.to_command_phase();
  EXPECT_DOUBLE_EQ(e->dir, -1);
  EXPECT_DOUBLE_EQ(global.dir, 1) << "the leader is not turned";
}

TEST(BattleStage, CoveringFollowerAndCorpseMarkers) {
  Battle b({1, 2, 3});
  b.enemy(0, 260);
  obj_battlecontroller* bc = b.start();
  b.s.step(30);
  // Distances go by slot, 12 px for each place behind the leader.
  EXPECT_DOUBLE_EQ(b.follower(1)->target, 12);
  EXPECT_DOUBLE_EQ(b.follower(2)->target, 24);
  // HP is indexed by character number but scr_dead takes the party slot: character 1 fills slot 0
  // here, so hp[1] goes with scr_dead(0), and hp[2] with scr_dead(1) below.
  global.hp[1] = -15;
  scr_dead(0);
  b.s.step();
  EXPECT_DOUBLE_EQ(b.follower(1)->target, 0) << "slot 1 takes the leader's spot";
  EXPECT_DOUBLE_EQ(b.follower(2)->target, 24) << "slot 2 keeps its distance";
  global.hp[2] = -10;
  scr_dead(1);
  b.s.step();
  EXPECT_DOUBLE_EQ(b.follower(2)->target, 0) << "with slot 1 down too, slot 2 covers";
  // The downed leader lies down as a marker once it has landed and is opaque.
  b.s.step_until([&] { return !b.leader->visible; }, 120);
  EXPECT_FALSE(b.leader->visible);
  // The controller keeps an instance id for each slot, not a pointer, so the marker is looked up
  // afresh and a marker that has gone reads as null.
  auto* marker = b.s.engine.find<obj_marker>(bc->m[0]);
  ASSERT_NE(marker, nullptr);
  EXPECT_EQ(marker->sprite_index, static_cast<int>(b.leader->deadsprite));
  EXPECT_DOUBLE_EQ(marker->x, b.leader->x);
  // Revived, the leader is shown again at once and the marker goes.
  global.hp[1] = 10;
  scr_revive(0);
  b.s.step();
  EXPECT_TRUE(b.leader->visible);
  EXPECT_EQ(b.s.engine.find<obj_marker>(bc->m[0]), nullptr);
  EXPECT_DOUBLE_EQ(b.follower(2)->target, 24) << "the leader stands: the standing follower goes back";
  EXPECT_DOUBLE_EQ(b.follower(1)->target, 0) << "a downed follower is left where it lies";
}

TEST(BattleStage, WarnedEnemiesDodgeOnlyInNormalBattles) {
  struct Case {
    double flag13, companion, kind;
    double candodge;
  };
  // The first two cases dodge, with companion 2 or 4. Each of the other three changes one
  // condition of the first: the flag, the companion, then the battle kind.
  for (const Case& c : {Case{2, 2, 0, 1}, Case{2, 4, 0, 1}, Case{1, 2, 0, 0}, Case{2, 5, 0, 0}, Case{2, 2, 1, 0}}) {
    Battle b({1, c.companion, 0});
    // Set before the start, because candodge is checked straight after it with no frame in
    // between.
    global.flag[13] = c.flag13;
    fx_enemy* e = b.enemy(0, 260);
    b.start(c.kind);
    EXPECT_DOUBLE_EQ(e->candodge, c.candodge) << c.flag13 << " " << c.companion << " " << c.kind;
  }
}

TEST(ManaBar, SlidesInCountsToTheMpAndCapsIt) {
  Battle b;
  b.enemy(0, 260);
  global.mana = 0;
  b.start();
  auto* bar = b.s.engine.first<obj_manabar>();
  ASSERT_NE(bar, nullptr);
  bar->xxx = 20;  // still sliding in
  b.s.step();
  EXPECT_DOUBLE_EQ(bar->xxx, 16) << "4 px a frame";
  // Five more steps of 4 would take 16 to -4, so this also checks the stop at 0.
  b.s.step(5);
  EXPECT_DOUBLE_EQ(bar->xxx, 0) << "in: it stops at the edge";
  global.mana = 8;
  b.s.step();
  EXPECT_DOUBLE_EQ(bar->apparent, 8) << "within 10: at once";
  // The target is updated before the shown value within a frame, so current already moves toward
  // the new 8.
  EXPECT_DOUBLE_EQ(bar->current, 2) << "then the shown value steps toward it";
  b.s.step(4);
  EXPECT_DOUBLE_EQ(bar->current, 8);
  // 50 is 42 away from 8, beyond the reach of 10, so apparent creeps to 9 and current closes the
  // gap of 1 in the same frame.
  global.mana = 50;
  b.s.step();
  EXPECT_DOUBLE_EQ(bar->apparent, 9) << "farther: one a frame";
  EXPECT_DOUBLE_EQ(bar->current, 9);
  // Putting apparent at the MP already leaves just the step of current to measure; the maximum of
  // 80 keeps the 60 clear of the cap.
  bar->apparent = 60;
  bar->current = 0;
  global.mana = 60;
  global.maxmana = 80;
  b.s.step();
  EXPECT_DOUBLE_EQ(bar->current, 9) << "a difference of 60 moves 9";
  global.mana = 90;
  b.s.step();
  // The cap is written back to global.mana itself, not just to what the bar shows.
  EXPECT_DOUBLE_EQ(global.mana, 80) << "capped at the maximum";
}

TEST(ManaBar, KeyPromptOnlyOnceTheTimerIsFullAndLeavesAfterTheBattle) {
  Battle b;
  b.enemy(0, 260);
  b.start();
  auto* bar = b.s.engine.first<obj_manabar>();
  b.s.step(100);
  // At 80 the prompt is fully out; smaller values bring it in.
  EXPECT_DOUBLE_EQ(bar->rp, 80);
  b.s.step_until([] { return global.turntimer >= global.turntimer_max; }, 500);
  b.s.step(5);
  EXPECT_LT(bar->rp, 80) << "the prompt slides in";
  b.s.tap(MENU);
  b.s.step();
  EXPECT_DOUBLE_EQ(bar->rp, 80);
  scr_battle_leave();
  EXPECT_EQ(bar->timer[0], 160);
  // One frame more than the 160 of the timer, so the bar has removed itself by then.
  b.s.step(161);
  EXPECT_FALSE(b.s.engine.exists_kind(eng::kind_of<obj_manabar>()));
}

}  // namespace
