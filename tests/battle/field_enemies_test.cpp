// Falter, Kvist, the critter, Glowfang and the creepy eye on the overworld
// tests' field: distance kept and one stone at a time, the seeds' shared
// cap, the party turn's stop, the ACT answers, the critter's one in ten, its
// flight and its bump, the flap and the eye's short life.
#include <cmath>

#include "battle/creatures.h"
#include "battle/obj_bulletregular.h"
#include "battle/obj_falter_enemy.h"
#include "core/input.h"
#include "core/lang.h"
#include "engine/gfx/particles.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle_fixture::Battle;

// An enemy of that kind counted in slot k, on the floor at x, its type's stats loaded.
template <class T>
T* spawn(Battle& b, int k, double x, double type) {
  auto* e = b.s.put<T>(fixture::actor, x, 380);
  e->myself = k;
  const auto i = static_cast<size_t>(k);
  global.enemy[i] = 1;
  global.einstance[i] = e->id;
  global.enemy_type[i] = type;
  b.s.engine.user_event(*e, 12);
  return e;
}

// The battle of an encounter whose slots the spawned enemies fill.
void begin(Battle& b, double encounter) {
  scr_battle_start(encounter, 0);
  b.s.step();
}

int regular_bullets(Battle& b) { return b.s.engine.count(eng::kind_of<obj_bulletregular>()); }

// A still regular bullet far from everyone (a seed left over from another enemy).
void other_bullet(Battle& b) {
  auto* r = b.s.engine.create<obj_bulletregular>(-2000, 0);
  r->type = 9;  // no movement of its own
}

TEST(Falter, KeepsItsDistanceAndThrowsOneStoneAtATime) {
  for (int slot : {0, 1}) {
    SCOPED_TRACE(slot);
    Battle b;
    auto* f = spawn<obj_falter_enemy>(b, slot, 410, 2);  // in view, farther than its distance
    begin(b, 5);
    EXPECT_DOUBLE_EQ(f->range, 160 + 20 * slot);
    EXPECT_LT(f->velX, 0) << "walks toward the leader from afar";
    b.s.step_until([&] { return regular_bullets(b) > 0; }, 300);
    EXPECT_NEAR(f->box_distance_to(*b.leader), f->range, 3) << "stops at its distance";
    ASSERT_EQ(regular_bullets(b), 1);
    auto* stone = b.s.engine.first<obj_bulletregular>();
    EXPECT_DOUBLE_EQ(stone->type, 0);
    EXPECT_DOUBLE_EQ(stone->damage, 3) << "its attack";
    EXPECT_DOUBLE_EQ(stone->image_xscale, -1) << "mirrored by its facing";
    EXPECT_DOUBLE_EQ(f->state, 1);
    b.s.step(20);
    EXPECT_EQ(regular_bullets(b), 1) << "the next only once this one is gone";
    b.s.engine.destroy(*stone);
    b.s.step(2);
    EXPECT_EQ(regular_bullets(b), 1) << "and then at once";
  }
}

TEST(Falter, AfterAnEscapeAWalkingFalterWalksOnAndAStandingOneStands) {
  Battle b;
  auto* f = spawn<obj_falter_enemy>(b, 0, 410, 2);
  begin(b, 5);
  b.s.step();
  ASSERT_LT(f->velX, 0) << "walking toward the leader";
  const double v = f->velX;
  scr_battle_leave();
  b.s.step(20);
  EXPECT_DOUBLE_EQ(f->leave, 1);
  EXPECT_DOUBLE_EQ(f->velX, v) << "nothing of its behaviour runs while it is away";
  f->leave = -1;  // one that never left a battle stands in the field
  b.s.step();
  EXPECT_DOUBLE_EQ(f->velX, 0);
}

TEST(Falter, ItsStoneStopsHurtingInTheCommandPhaseAndFades) {
  Battle b;
  auto* f = spawn<obj_falter_enemy>(b, 0, 420, 2);
  begin(b, 5);
  b.s.step_until([&] { return regular_bullets(b) > 0; }, 300);
  b.to_command_phase();
  auto* stone = b.s.engine.first<obj_bulletregular>();
  if (stone) EXPECT_DOUBLE_EQ(stone->active, 0);
  b.s.step(12);
  EXPECT_EQ(regular_bullets(b), 0);
  EXPECT_EQ(f->b, eng::noone);
}

TEST(FieldEnemies, ActAnswersAndTheirMercy) {
  LANG_TEXTDATA_EN();
  struct Case {
    bool kvist;
    double act;
    const char* key;
    double mercy;
  };
  const Case cases[] = {
      {false, 1, "battle_act_flatter_use0_f", 1},  {false, 2, "battle_act_threaten_use0_f", 1},
      {false, 3, "battle_act_convince_use0_f", 100}, {false, 4, "battle_act_flatter_use0_f", 1},
      {true, 1, "battle_act_flatter_use0_b", 50},  {true, 2, "battle_act_threaten_use0_b", 25},
      {true, 3, "battle_act_convince_use0_b", 50}, {true, 4, "battle_act_joke_use0_b", 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    Battle b;
    obj_enemy_parent* e = c.kvist ? static_cast<obj_enemy_parent*>(spawn<obj_bush_enemy>(b, 0, 420, 6))
                                  : spawn<obj_falter_enemy>(b, 0, 420, 2);
    begin(b, c.kvist ? 12 : 5);
    global.msg[0] = "";
    e->acting = c.act;
    global.myfight = 3;
    global.mnfight = 0;
    b.s.step();
    EXPECT_EQ(global.msg[0], scr_lang_get_string(c.key));
    EXPECT_NE(global.msg[0].find("/%"), std::string::npos);
    EXPECT_DOUBLE_EQ(global.mercymod[0], c.mercy);
  }
}

TEST(Kvist, StandsAsABushThenSeedsWhileFewerThanFiveRegularBulletsFly) {
  {  // before the battle: the first still frame of its idle picture
    Battle b;
    auto* k = spawn<obj_bush_enemy>(b, 0, 380, 6);
    b.s.step(30);
    EXPECT_DOUBLE_EQ(k->siner, 0.12) << "held at 0 each frame, then one draw's step";
    EXPECT_DOUBLE_EQ(k->velX, 0);
  }
  struct Case {
    int others;  // regular bullets of other enemies already flying
    int seeds;   // its own after the 65th frame
  };
  for (const Case& c : {Case{0, 1}, Case{4, 1}, Case{5, 0}}) {
    SCOPED_TRACE(c.others);
    Battle b;
    auto* k = spawn<obj_bush_enemy>(b, 0, 380, 6);
    for (int n = 0; n < c.others; ++n) other_bullet(b);
    begin(b, 12);  // its first frame of the phase: atb 100
    EXPECT_DOUBLE_EQ(k->atb, 101);
    b.s.step(64);
    EXPECT_EQ(regular_bullets(b), c.others) << "not yet";
    b.s.step();
    EXPECT_EQ(regular_bullets(b), c.others + c.seeds) << "65 frames after the phase's first";
    if (c.seeds == 1) {
      EXPECT_DOUBLE_EQ(k->atb, 1);
      EXPECT_DOUBLE_EQ(k->state, 1);
    }
  }
  {  // two Kvists share the cap: never more than five regular bullets from them
    Battle b;
    spawn<obj_bush_enemy>(b, 0, 360, 6);
    spawn<obj_bush_enemy>(b, 1, 400, 6);
    for (int n = 0; n < 4; ++n) other_bullet(b);
    begin(b, 11);
    b.s.step(70);
    EXPECT_EQ(regular_bullets(b), 5) << "the first to fire fills the cap";
  }
}

TEST(Kvist, PartyTurnStopsTheBulletsOnceThenItsGaugeFiresFromSixty) {
  Battle b;
  auto* k = spawn<obj_bush_enemy>(b, 0, 380, 6);
  begin(b, 12);
  b.s.step(70);
  ASSERT_EQ(regular_bullets(b), 1);
  b.s.step_until([&] { return regular_bullets(b) == 0; }, 400);  // its seed hit or faded
  b.s.step_until([] { return global.turntimer >= 420; }, 500);
  other_bullet(b);  // one still flying as the party turn begins
  b.s.tap(MENU);
  b.s.step(2);  // the command phase opens; Kvist sees it in its next begin update
  EXPECT_DOUBLE_EQ(k->attack_no, -1);
  EXPECT_DOUBLE_EQ(k->atb, 60.25) << "from 60, and the gauge's first step";
  EXPECT_DOUBLE_EQ(b.s.engine.first<obj_bulletregular>()->active, 0);
  b.s.step(12);
  EXPECT_EQ(regular_bullets(b), 0);
  // Its gauge from 60: 160 frames to 100, then 2 x btimer_max; the seed of the command phase flies.
  b.s.step_until([&] { return regular_bullets(b) > 0; }, 600);
  ASSERT_EQ(regular_bullets(b), 1);
  b.s.step(5);
  EXPECT_DOUBLE_EQ(b.s.engine.first<obj_bulletregular>()->active, 1) << "later seeds of the turn fly";
}

TEST(Kvist, FirstCommandPhaseSeedFadesWhenNoBulletWasLeft) {
  Battle b;
  auto* k = spawn<obj_bush_enemy>(b, 0, 380, 6);
  begin(b, 12);
  b.to_command_phase();
  for (eng::Instance* i : b.s.engine.all(eng::kind_of<obj_bulletregular>())) b.s.engine.destroy(*i);
  b.s.step();
  ASSERT_DOUBLE_EQ(k->attack_no, 1) << "no bullet was left as the turn began";
  k->atb = 100;
  k->btimer_max = 1;
  k->btimer = 0.5;
  b.s.step();  // the gauge fires a seed
  ASSERT_EQ(regular_bullets(b), 1);
  b.s.step();
  EXPECT_DOUBLE_EQ(b.s.engine.first<obj_bulletregular>()->active, 0) << "made inactive on the next frame";
  EXPECT_DOUBLE_EQ(k->atb, 60.25) << "its gauge restarts from 60 (and runs in the same frame)";
}

TEST(Kvist, GrimGrinAddsFiveTimesTheNextLevelAndAHitScattersTenLeaves) {
  Battle b;
  auto* k = spawn<obj_bush_enemy>(b, 0, 380, 6);
  begin(b, 12);
  global.lvl = 2;
  k->sparecon = 2;
  b.s.step();
  EXPECT_DOUBLE_EQ(global.mercymod[0], 15);
  EXPECT_DOUBLE_EQ(k->sparecon, 0);
  b.s.engine.user_event(*k, 3);
  EXPECT_EQ(eng::part_particles_count(k->leaves), 10);
}

TEST(Critter, AfterAKillOnlyOneInTenStays) {
  for (double kills : {0.0, 1.0}) {
    Battle b;
    int stayed = 0;
    global.flag[44] = kills;
    for (int n = 0; n < 1000; ++n) {
      auto* c = b.s.engine.create<obj_smallenemy>(-1000, 0);
      if (c->alive) {
        ++stayed;
        b.s.engine.destroy(*c);
      }
    }
    if (kills == 0) EXPECT_EQ(stayed, 1000);
    else EXPECT_NEAR(stayed, 100, 35);
  }
}

TEST(Critter, StruckWithAveryItFleesBelowTenAndClearsNoEncounter) {
  Battle b({1, 2, 0});
  global.atk[1] = 8;
  global.encounter = 1;
  global.flag[601] = 0;
  auto* c = b.s.put<obj_smallenemy>(fixture::actor, 260, 380);
  EXPECT_DOUBLE_EQ(global.enemyhp[0], 30);
  EXPECT_DOUBLE_EQ(c->myself, 0);
  const double xp = global.xp;
  for (double left : {22.0, 14.0}) {
    scr_damage_enemy(*c);
    EXPECT_DOUBLE_EQ(global.enemyhp[0], left);
    EXPECT_DOUBLE_EQ(global.enemy[0], 1) << "not below 10 yet";
    c->state = 0;
  }
  scr_damage_enemy(*c);
  EXPECT_DOUBLE_EQ(global.enemyhp[0], 6);
  EXPECT_DOUBLE_EQ(global.enemy[0], 0) << "fled";
  EXPECT_DOUBLE_EQ(c->violence, 1);
  b.s.step(2);
  EXPECT_FALSE(b.s.engine.exists(c->id)) << "its exit";
  EXPECT_DOUBLE_EQ(global.xp, xp + 3);
  EXPECT_DOUBLE_EQ(global.flag[601], 0) << "the last spawner's encounter stays armed";
}

TEST(Critter, WalksBackAndForthAndBumpsTheLeaderAway) {
  Battle b;
  auto* c = b.s.put<obj_smallenemy>(fixture::actor, 240, 380);
  b.s.step(3);
  EXPECT_DOUBLE_EQ(std::fabs(c->velX), 1);
  c->x = b.leader->x + 8;  // onto the leader, on its right
  c->velX = -1;
  b.s.step();
  EXPECT_DOUBLE_EQ(c->t, 4) << "a four-frame bump";
  b.s.step();
  EXPECT_DOUBLE_EQ(c->t, 3);
  EXPECT_DOUBLE_EQ(c->velX, 2) << "hops away from the leader";
  EXPECT_LT(b.leader->velY, 0) << "and pushes it back, up";
  b.s.step_until([&] { return c->t == 0 && c->grounded == 1; }, 60);
  b.s.step(2);
  EXPECT_DOUBLE_EQ(c->velX, 1) << "on the ground it walks on at 1 in the thrown direction";
}

TEST(Glowfang, FlapsAboutTwoHundredSeventyThenTwoHundredEightyFrames) {
  Battle b;
  auto* g = b.s.engine.create<obj_glowfang_enemy>(100, 100);
  const int first = b.s.step_until([&] { return g->p == 1; }, 1000);
  EXPECT_NEAR(first, 270, 3);
  EXPECT_NEAR(g->image_yscale, 0.9, 1e-3);
  const int second = b.s.step_until([&] { return g->p == 0; }, 1000);
  EXPECT_NEAR(second, 284, 3);

  EXPECT_FALSE(g->is<obj_npc_parent>());
}

TEST(CreepyEye, FadesInInASecondPlaysOnceAndGoes) {
  Battle b;
  eng::SpriteInfo s;
  s.number = 951;
  s.frames = 40;
  s.width = s.height = 48;
  b.s.engine.sprites().add(s);
  auto* e = b.s.engine.create<obj_creepyeye>(100, 100);
  e->sprite_index = 951;
  b.s.step(29);
  EXPECT_DOUBLE_EQ(e->image_alpha, 0);
  b.s.step();
  EXPECT_DOUBLE_EQ(e->image_alpha, 0.5);
  b.s.step(30);
  EXPECT_DOUBLE_EQ(e->image_alpha, 1);
  EXPECT_DOUBLE_EQ(e->image_speed, 1);
  const eng::InstanceId id = e->id;
  const int played = b.s.step_until([&] { return !b.s.engine.exists(id); }, 200);
  EXPECT_NEAR(played, 40, 1);
  EXPECT_FALSE(e->is<obj_npc_parent>());
}

}  // namespace
