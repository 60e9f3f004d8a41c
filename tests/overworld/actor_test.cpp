// The side-view actor physics: steps and slopes, gravity from rest, the
// freeze outside the view, the hit hook.
#include "overworld/actor.h"
#include "overworld/stand_ins.h"
#include "tests/overworld/field_fixture.h"

namespace {

using fixture::Field;
using fixture::Stage;

// A 20x20 actor (origin top-left) standing on a floor at y 200, walking right at `speed`.
obj_npc_parent* walker(Stage& s, double speed) {
  auto* a = s.put<obj_npc_parent>(fixture::actor, 40, 180);
  a->velX = speed;
  return a;
}

TEST(ActorPhysics, StepsAndDrops) {
  struct Case {
    const char* what;
    double rise;  // the ground from x 100 on stands this much higher (negative: lower)
    double end_y;
    bool stopped;
  };
  for (const Case& c : {Case{"2-px step climbed", 2, 178, false}, Case{"3-px step stops", 3, 180, true},
                        Case{"2-px drop followed", -2, 182, false}, Case{"1-px step climbed", 1, 179, false}}) {
    Stage s;
    s.solid(0, 200, 100, 16);
    s.solid(100, 200 - c.rise, 200, 16);
    auto* a = walker(s, 2);
    s.step(60);
    EXPECT_DOUBLE_EQ(a->y, c.end_y) << c.what;
    if (c.stopped) {
      EXPECT_DOUBLE_EQ(a->velX, 0) << c.what;
      EXPECT_DOUBLE_EQ(a->x + 20, 100) << c.what << ": stands against the step";
    } else {
      EXPECT_GT(a->x, 150) << c.what;
    }
  }
}

TEST(ActorPhysics, ADropOfThreeWalksOffAtFullSpeedAndFallsNextFrame) {
  Stage s;
  s.solid(0, 200, 100, 16);
  s.solid(100, 203, 200, 16);
  auto* a = walker(s, 2);
  // The box leaves the upper floor once its left edge passes x 100.
  while (a->x < 98) s.step();
  s.step();  // both pixels of this frame lie beyond the edge, with no ground within 2 px
  EXPECT_DOUBLE_EQ(a->x, 100);
  EXPECT_DOUBLE_EQ(a->y, 180);
  EXPECT_DOUBLE_EQ(a->grounded, 1);
  s.step();
  EXPECT_DOUBLE_EQ(a->x, 102) << "still walking at full speed";
  EXPECT_DOUBLE_EQ(a->grounded, 0) << "falling from the next frame on";
  s.step(30);
  EXPECT_DOUBLE_EQ(a->y, 183);
}

TEST(ActorPhysics, GravityFromRestAndHalfSpeeds) {
  Stage s;
  auto* a = s.put<obj_npc_parent>(fixture::actor, 100, 50);
  s.step(2);
  EXPECT_DOUBLE_EQ(a->y, 50) << "0.2 and 0.4 move nothing";
  s.step();
  EXPECT_DOUBLE_EQ(a->y, 51) << "0.6 moves one pixel in the third airborne frame";
  EXPECT_EQ(step_count(0.5), 1) << "halves round up";
  EXPECT_EQ(step_count(2.99), 3);
  EXPECT_EQ(step_count(-0.4), 0);

  auto* hanging = s.put<obj_marker>(fixture::actor, 200, 50);
  hanging->grav = 0;
  s.step(100);
  EXPECT_DOUBLE_EQ(hanging->y, 50);
}

TEST(ActorPhysics, FrozenOutsideTheViewWhileTheMenuHoldsTheControls) {
  Stage s;
  s.solid(-400, 200, 1600, 16);
  auto* near = walker(s, 1);
  auto* far = s.put<obj_npc_parent>(fixture::actor, 600, 180);
  far->velX = 1;
  global.interact = 5;
  s.step(10);
  EXPECT_DOUBLE_EQ(near->x, 50) << "in view: keeps walking";
  EXPECT_DOUBLE_EQ(far->x, 600) << "more than 100 px outside: frozen";
  s.engine.view.x = 400;  // the view comes near while the menu is still open
  s.step(10);
  EXPECT_DOUBLE_EQ(far->x, 600);
  global.interact = 0;
  s.step(10);
  EXPECT_DOUBLE_EQ(far->x, 610);
}

TEST(ActorPhysics, HitHook) {
  Stage s;
  auto* marker = s.put<obj_marker>(fixture::actor, 0, 0);
  auto* enemy = s.put<obj_enemy_parent>(fixture::actor, 50, 0);
  global.enemy[0] = 1;
  global.enemyhp[0] = global.enemymaxhp[0] = 50;
  auto* cleared = s.engine.create<obj_chaseenemy>(0, 0);
  auto* other = s.engine.create<obj_chaseenemy>(0, 0);
  cleared->alertcon = 0;
  other->alertcon = 0;
  s.engine.user_event(*marker, 0);
  EXPECT_DOUBLE_EQ(cleared->alertcon, 0) << "an actor that ignores hits changes nothing";
  s.engine.user_event(*enemy, 0);
  EXPECT_DOUBLE_EQ(enemy->state, 3) << "the hit rule ran: hurt";
  EXPECT_DOUBLE_EQ(cleared->alertcon, 1) << "a hit on an enemy of a cleared encounter arms every spawner";
  EXPECT_DOUBLE_EQ(other->alertcon, 1);
}

TEST(ActorPhysics, GroundAheadProbe) {
  Stage s;
  s.solid(0, 200, 100, 16);
  auto* a = s.put<obj_npc_parent>(fixture::actor, 20, 180);
  EXPECT_TRUE(scr_enemy_tiles(*a));
  a->x = 95;  // the probe runs from x + 10 to x + 50: past the edge only
  EXPECT_FALSE(scr_enemy_tiles(*a));
  a->x = 20;
  s.put<obj_enemy_parent>(fixture::actor, 50, 200);
  EXPECT_FALSE(scr_enemy_tiles(*a)) << "an enemy in the way";
  EXPECT_TRUE(scr_offscreen(500, 100, 100));
  EXPECT_FALSE(scr_offscreen(400, 100, 100));
}

}  // namespace
