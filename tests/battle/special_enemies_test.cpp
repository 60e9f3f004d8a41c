// The special enemies on the battle field with the game's own pictures:
// Wevr's attack choice, her ATK marks, her web balls and the blocked
// escape; Andriano's pattern choice, shot timing, scripted spare and the
// story counter; Kofcy's three enemy phases, the light trick and the
// departure that wins the battle.
#include <set>

#include "battle/obj_andriano_miniboss.h"
#include "battle/obj_bulletregular.h"
#include "battle/obj_kofcy_boss.h"
#include "battle/obj_wevr_enemy.h"
#include "core/audio_functions.h"
#include "core/input.h"
#include "core/lang.h"
#include "dialogue/obj_writer.h"
#include "engine/audio/audio.h"
#include "engine/runtime/random.h"
#include "overworld/scenery.h"
#include "overworld/follower.h"
#include "overworld/terrain.h"
#include "story/obj_room_event.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle_fixture::Battle;

// The fixture's floor is at y 400; the game's sprites and texts replace the stand-ins.
void real_sprites(Battle& b) {
  std::string error;
  ASSERT_TRUE(b.s.engine.sprites().load(std::string(QM_SOURCE_DIR) + "/assets/sprites.json", error)) << error;
  LANG_TEXTDATA_EN();  // the answers and the turns are typed from the table
}

// An enemy of kind T counted in slot k, its stats loaded from its type.
template <class T>
T* spawn(Battle& b, int k, double x, double y, double type) {
  auto* e = b.s.engine.create<T>(x, y);
  const auto i = static_cast<size_t>(k);
  e->myself = k;
  global.enemy[i] = 1;
  global.enemy_type[i] = type;
  global.einstance[i] = e->id;
  b.s.engine.user_event(*e, 12);
  return e;
}

// A seed whose first draw of 1..4 is not 3 (Charisma's sparing roll).
uint64_t seed_not_sparing() {
  for (uint64_t s = 1;; ++s) {
    eng::Random r(s);
    if (r.irandom_range(1, 4) != 3) return s;
  }
}

bool writer() { return eng::engine().exists_kind(eng::kind_of<obj_writer>()); }

// ---------------------------------------------------------------- Wevr

TEST(Wevr, AttackChoice) {
  struct Case {
    double hp, max_hp, coin;
    bool ceiling;
    double attack;
  };
  const Case cases[] = {
      {10, 50, 1, false, 0},  // at a fifth of the HP or less: web balls
      {11, 50, 1, false, 1},  {11, 50, 0, false, 0},
      {10, 50, 0, true, 1},   // a ceiling turns them into the run
      {50, 50, 0, true, 1},
  };
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(obj_wevr_enemy::choose_attack(c.hp, c.max_hp, c.coin, c.ceiling), c.attack)
        << c.hp << "/" << c.max_hp << " coin " << c.coin << " ceiling " << c.ceiling;
}

TEST(Wevr, UnderACeilingSheAlwaysRuns) {
  Battle b;
  real_sprites(b);
  auto* w = spawn<obj_wevr_enemy>(b, 0, 320, 300, 4);
  b.s.solid(250, 200, 140, 16);
  global.hp[1] = 2;  // low HP would otherwise always give web balls
  for (int i = 0; i < 20; ++i) {
    w->phase_start();
    EXPECT_DOUBLE_EQ(w->attack_no, 1);
  }
}

TEST(Wevr, ActsAndCharismaMoveHerAttackOnceEachWay) {
  Battle b;
  real_sprites(b);
  auto* w = spawn<obj_wevr_enemy>(b, 0, 320, 300, 4);
  ASSERT_DOUBLE_EQ(global.enemyatk[0], 10);
  ActReaction r;
  ASSERT_TRUE(w->act_reaction(2, r));  // Threaten
  EXPECT_EQ(r.msg0, "battle_act_threaten_use_w");
  EXPECT_DOUBLE_EQ(r.mercy, 20);
  EXPECT_DOUBLE_EQ(global.enemyatk[0], 11);
  EXPECT_DOUBLE_EQ(w->at, 2) << "the attack-up mark";
  w->act_reaction(4, r);  // Joke: already raised
  EXPECT_DOUBLE_EQ(r.mercy, 25);
  EXPECT_DOUBLE_EQ(global.enemyatk[0], 11);
  b.s.engine.random().seed(seed_not_sparing());
  w->sparecon = 1;
  w->skill_effect(1);  // Charisma lowers it
  ASSERT_TRUE(w->alive);
  EXPECT_DOUBLE_EQ(w->at, 1) << "the attack-down mark";
  EXPECT_DOUBLE_EQ(global.enemyatk[0], std::max(3.0, 11 - 2 * w->sparerandom));
  const double lowered = global.enemyatk[0];
  w->act_reaction(4, r);  // a later Joke raises it by 2
  EXPECT_DOUBLE_EQ(global.enemyatk[0], lowered + 2);
  EXPECT_DOUBLE_EQ(w->at, 2);
}

TEST(Wevr, WebBallDamageFollowsHerAttack) {
  Battle b;
  real_sprites(b);
  auto* w = spawn<obj_wevr_enemy>(b, 0, 320, 300, 4);
  for (auto [atk, damage] : {std::pair{10.0, 8.0}, {11.0, 9.0}, {12.0, 10.0}, {3.0, 3.0}}) {
    global.enemyatk[0] = atk;
    b.s.engine.user_event(*w, 4);
    obj_bulletregular* ball = nullptr;
    b.s.engine.with<obj_bulletregular>([&](obj_bulletregular& o) { ball = &o; });
    ASSERT_NE(ball, nullptr);
    EXPECT_DOUBLE_EQ(ball->type, 4);
    EXPECT_DOUBLE_EQ(ball->damage, damage) << "attack " << atk;
    EXPECT_DOUBLE_EQ(ball->xpoint, b.leader->x) << "aimed where the leader is";
    b.s.engine.destroy(*ball);
  }
}

TEST(Wevr, HangingWhenTheRunIsChosenSheLetsGoAndRunsAsSheFalls) {
  Battle b;
  real_sprites(b);
  auto* w = spawn<obj_wevr_enemy>(b, 0, 500, 250, 4);
  scr_battle_start(9, 0);
  ASSERT_DOUBLE_EQ(w->web, 1);
  w->attack_no = 1;
  w->attacked = 1;  // the choice is made: the run
  b.s.step();
  EXPECT_DOUBLE_EQ(w->web, 0) << "let go in the first frame";
  b.s.step();
  EXPECT_NE(w->velX, 0) << "running from the next";
  EXPECT_GT(w->velY, 0) << "while falling";
  b.s.step_until([&] { return w->grounded == 1; }, 200);
  EXPECT_EQ(w->grounded, 1);
}

TEST(Wevr, WhileSheIsCountedThePartyCannotRunAway) {
  Battle b;
  real_sprites(b);
  b.enemy(0, 2600);  // far out of view
  auto* w = spawn<obj_wevr_enemy>(b, 1, 2700, 300, 4);
  scr_battle_start(0, 0);
  global.enemy_type = {1, 4, 0};  // encounter 0 has no slots of its own
  b.s.step(30);
  EXPECT_DOUBLE_EQ(global.battle, 1) << "no escape while the spider is in the battle";
  global.enemy[1] = 0;  // she has left it
  b.s.engine.destroy(*w);
  b.s.step(3);
  EXPECT_DOUBLE_EQ(global.battle, 0) << "then the escape test applies";
}

// ---------------------------------------------------------------- Andriano

TEST(Andriano, PatternChoice) {
  // A leader of 40 HP: above ceil(40 / 2.25) = 18 any of the three.
  for (double roll : {0.0, 1.0, 2.0}) {
    EXPECT_DOUBLE_EQ(obj_andriano_miniboss::choose_pattern(18, 40, roll), 0);
    EXPECT_DOUBLE_EQ(obj_andriano_miniboss::choose_pattern(19, 40, roll), roll);
  }
}

// A miniboss battle with Andriano on his post at x 330, in view and out of
// his wings' reach of the leader at 200.
struct Miniboss {
  Battle b;
  obj_andriano_miniboss* a = nullptr;
  explicit Miniboss(std::array<double, 3> chars = {1, 0, 0}) : b(chars) {
    real_sprites(b);
    b.s.engine.create<obj_tile_enemy>(330, 408);
    a = spawn<obj_andriano_miniboss>(b, 0, 330, 354, 3);
    scr_battle_start(6, 1);
  }
};

TEST(Andriano, ShotsAtFiftyThenEveryHundredFrames) {
  Miniboss m;
  std::set<eng::InstanceId> seen;
  std::vector<int> volleys;  // frame of the phase, bullets
  std::vector<int> sizes;
  for (int f = 1; f <= 360; ++f) {
    m.b.s.step();
    int fresh = 0;
    m.b.s.engine.with<obj_bulletregular>([&](obj_bulletregular& o) { fresh += seen.insert(o.id).second; });
    if (fresh) volleys.push_back(f), sizes.push_back(fresh);
  }
  ASSERT_EQ(volleys.size(), 4u);
  EXPECT_EQ(volleys[0], 51) << "the first after 50 frames";
  for (size_t i = 1; i < volleys.size(); ++i) EXPECT_EQ(volleys[i] - volleys[i - 1], 100);
  const int expected = m.a->attack_no == 2 ? 5 : 3;
  for (int n : sizes) EXPECT_EQ(n, expected) << "one pattern for the whole phase";
}

TEST(Andriano, AtbFullFromTheCommandPhaseShootsInTheFirstFrame) {
  Miniboss m;
  m.b.s.step();
  m.a->atb = 100;
  m.b.s.engine.with<obj_bulletregular>([](obj_bulletregular& o) { eng::engine().destroy(o); });
  m.b.s.step();
  EXPECT_GT(m.b.s.engine.count(eng::kind_of<obj_bulletregular>()), 0);
}

TEST(Andriano, ScriptedSpareBringsTheFalterAndMakesSlotOneSpare) {
  Miniboss m({1, 2, 0});
  m.b.to_command_phase();
  global.mercymod[0] = 80;
  // Convince, as the ACT menu leaves it: the battle text phase.
  m.a->acting = 3;
  global.myfight = 3;
  std::map<int, double> falter_x;  // message: its x when the message ended
  bool before = false, box_seen = false;
  const double andriano_x = m.a->x;
  for (int f = 0; f < 3000 && global.myfight == 3; ++f) {
    box_seen = box_seen || writer();
    const double n = scr_get_msgno();
    obj_marker* fm = m.b.s.engine.find<obj_marker>(m.a->falter);
    if (fm) falter_x[static_cast<int>(n)] = fm->x;
    if (n >= 0 && n < 3 && fm) before = true;
    // Hold the Falter's lines until he has come to stand.
    const bool walking_in = n >= 3 && n < 5 && fm && fm->x > andriano_x - 18;
    if (writer() && !walking_in && f % 20 == 0) m.b.s.tap(JUMP);
    else m.b.s.step();
    if (box_seen && !writer()) break;
  }
  EXPECT_FALSE(before) << "no Falter before message 3";
  ASSERT_TRUE(falter_x.count(3)) << "the Falter comes at message 3";
  EXPECT_NEAR(falter_x[4], andriano_x - 18, 2) << "and stands beside Andriano through message 4";
  ASSERT_TRUE(falter_x.count(5));
  EXPECT_GT(falter_x[5], falter_x[4]) << "and walks off from message 5";
  EXPECT_DOUBLE_EQ(global.faceaction[1], 4);
  EXPECT_DOUBLE_EQ(global.chartarget[1], 0);
  EXPECT_DOUBLE_EQ(global.charaction[1], 2);
  EXPECT_DOUBLE_EQ(global.charspecial[1], 101) << "slot 1 spares him";
  // The action phase plays slot 1's spare: the battle is won, the story
  // counter rises by exactly one and the spare is counted.
  const double plot = global.plot, spares = global.flag[41];
  const eng::InstanceId aid = m.a->id;
  m.b.s.step_until([] { return battle_controller() == nullptr; }, 600);
  EXPECT_EQ(m.b.s.engine.find(aid), nullptr) << "spared";
  EXPECT_EQ(battle_controller(), nullptr);
  EXPECT_DOUBLE_EQ(global.plot, plot + 1);
  EXPECT_DOUBLE_EQ(global.flag[41], spares + 1);
  EXPECT_DOUBLE_EQ(global.flag[51], 2) << "his outcome: spared";
}

TEST(Andriano, WithABeatenFalterNobodyPleadsAndNothingIsForced) {
  Miniboss m({1, 2, 0});
  global.flag[181] = 1;
  m.b.to_command_phase();
  global.mercymod[0] = 80;
  m.a->acting = 3;
  global.myfight = 3;
  for (int f = 0; f < 1500 && (global.myfight == 3); ++f) {
    if (writer() && f % 20 == 0) m.b.s.tap(JUMP);
    else m.b.s.step();
    EXPECT_EQ(m.b.s.engine.find<obj_marker>(m.a->falter), nullptr);
  }
  EXPECT_DOUBLE_EQ(global.charaction[1], 0) << "nothing forced";
  EXPECT_TRUE(m.a->alive) << "he waits at full mercy";
}

TEST(Andriano, LeavingByADoorRaisesNothingAndWithoutAPostHeStandsWhereHeWasMade) {
  Battle b;
  real_sprites(b);
  b.s.use_blank_rooms({"room_one", "room_two"});
  b.s.enter("room_one");
  b.s.solid(-3000, 400, 8000, 16);
  auto* a = b.s.engine.create<obj_andriano_miniboss>(500, 354);
  a->myself = 0;
  global.enemy[0] = 1;
  global.enemy_type[0] = 3;
  global.einstance[0] = a->id;
  b.s.engine.user_event(*a, 12);
  b.s.engine.create<obj_mainchar>(100, 352);
  b.s.engine.create<obj_ovcontroller>(0, 0);
  b.s.step();
  scr_battle_start(6, 1);
  for (int f = 0; f < 120; ++f) {
    b.s.step();
    EXPECT_NEAR(a->x, 500, 12) << "no post: he keeps to his creation point";
  }
  const double plot = global.plot;
  b.s.enter("room_two");
  b.s.step(2);
  EXPECT_DOUBLE_EQ(global.plot, plot) << "a door out of the battle raises nothing";
}

TEST(Andriano, AViolentEndWithAveryDueMakesTheDepartureScene) {
  Miniboss m({1, 2, 0});
  global.flag[182] = 1;
  m.b.s.engine.destroy(*m.a);
  obj_room_event* ev = m.b.s.engine.first<obj_room_event>();
  ASSERT_NE(ev, nullptr);
  EXPECT_DOUBLE_EQ(ev->spec, 2);
}

// ---------------------------------------------------------------- Kofcy

TEST(Kofcy, ThreeEnemyPhasesTheLightTrickAndTheDeparture) {
  Battle b({1, 4, 0}, true);
  real_sprites(b);
  global.max_hp[1] = global.hp[1] = 9999;  // the leader outlives the attacks
  global.currentsong[0] = mus_init("mus_town.ogg");
  global.currentsong[1] = mus_loop(global.currentsong[0]);
  const double xp = global.xp, gild = global.gild, spares = global.flag[41];
  obj_kofcy_boss* k = scr_kofcy_boss_battle(660, 150);
  ASSERT_NE(battle_controller(), nullptr);
  EXPECT_DOUBLE_EQ(battle_controller()->boss, 1) << "the boss icon";
  EXPECT_DOUBLE_EQ(global.enemyhp[0], 150);
  const eng::InstanceId kid = k->id;
  int phases = 0;
  bool was_phase = false, trick_seen = false, tracks_stopped = true;
  std::set<double> attacks;
  for (int f = 0; f < 12000 && battle_controller(); ++f) {
    const bool phase = global.mnfight == 2;
    if (phase && !was_phase) ++phases;
    was_phase = phase;
    if (auto* kk = b.s.engine.find<obj_kofcy_boss>(kid)) {
      if (phase) attacks.insert(kk->attack_no);
      if (kk->con >= 2.5) {
        trick_seen = true;
        tracks_stopped = tracks_stopped && snd_is_playing(global.currentsong[1]) == 0 &&
                         snd_is_playing(global.batmusic[1]) == 0;
      }
    }
    if (phase && global.turntimer >= global.turntimer_max) {
      b.s.tap(MENU);
    } else if (global.mnfight == 0 && global.myfight == 0) {
      scr_endturn();  // nobody acts
      b.s.step();
    } else if (writer() && f % 15 == 0) {
      b.s.tap(JUMP);
    } else {
      b.s.step();
    }
  }
  EXPECT_EQ(phases, 3) << "three enemy phases with attacks";
  EXPECT_TRUE(attacks.count(0) || attacks.count(1));
  EXPECT_TRUE(trick_seen);
  EXPECT_TRUE(tracks_stopped) << "the light trick stops the field song and the battle music for good";
  EXPECT_EQ(battle_controller(), nullptr) << "the departure wins the battle";
  EXPECT_EQ(b.s.engine.find(kid), nullptr);
  EXPECT_DOUBLE_EQ(global.flag[41], spares + 1) << "counted as one spare";
  EXPECT_DOUBLE_EQ(global.flag[608], 1) << "encounter 8 cleared";
  EXPECT_DOUBLE_EQ(global.xp, xp);
  EXPECT_DOUBLE_EQ(global.gild, gild);
  EXPECT_EQ(b.leader->cutscene, 1) << "the scene keeps the leader";
}

// A fixture room of tests/rooms entered with the game's sprites and texts.
struct Room : fixture::Stage {
  Room(const char* name, std::array<double, 3> chars) {
    global.char_ = chars;
    std::string error;
    EXPECT_TRUE(engine.sprites().load(std::string(QM_SOURCE_DIR) + "/assets/sprites.json", error)) << error;
    LANG_TEXTDATA_EN();
    use_rooms({name});
    enter(name);
    step(2);
  }
  obj_mainchar* leader() { return engine.first<obj_mainchar>(); }
  // Plays on: the enemy phases run out, nobody acts, every box is paged on.
  template <class F>
  void play_until(F&& done, int limit) {
    for (int f = 0; f < limit && !done(); ++f) {
      if (global.mnfight == 2 && global.turntimer >= global.turntimer_max) {
        tap(MENU);
      } else if (global.mnfight == 0 && global.myfight == 0) {
        scr_endturn();
        step();
      } else if (writer() && f % 15 == 0) {
        tap(JUMP);
      } else {
        step();
      }
    }
  }
};

TEST(Kofcy, AnActBeforeAPhaseGetsHisOneLineAndADownMelphisStandsForTheNextTurn) {
  Room r("room_hills33", {1, 4, 0});
  global.max_hp[1] = global.hp[1] = 9999;
  obj_kofcy_boss* k = scr_kofcy_boss_battle(660, 100);
  // The first turn and its enemy phase, to the command phase.
  r.play_until([] { return global.mnfight == 0 && global.myfight == 0; }, 3000);
  ASSERT_DOUBLE_EQ(k->turn, 1);
  // An ACT on him (Flatter), as the menus leave it; Melphis is down meanwhile.
  k->acting = 1;
  global.myfight = 3;
  global.hp[4] = 0;
  global.chardead[1] = 1;
  r.play_until([] { return global.myfight != 3; }, 1000);
  EXPECT_EQ(global.msg[0], scr_lang_get_string("battle_act_use_k"));
  EXPECT_DOUBLE_EQ(global.mercymod[0], 1);
  // The next enemy phase opens with his next dialogue turn.
  r.play_until([&] { return k->turn == 2; }, 1000);
  EXPECT_DOUBLE_EQ(k->turn, 2);
  EXPECT_DOUBLE_EQ(global.myfight, 3) << "a dialogue turn, not yet the phase";
  EXPECT_DOUBLE_EQ(global.hp[4], std::ceil(global.max_hp[4] / 6)) << "Melphis up again before the text";
}

TEST(Kofcy, WithoutMelphisTheTrickIsSkippedAndTheArenasWallNeverKeepsHimFromLeaving) {
  Room r("room_hills33", {1, 0, 0});
  global.max_hp[1] = global.hp[1] = 9999;
  obj_kofcy_boss* k = scr_kofcy_boss_battle(660, 100);
  k->turn = 3;  // straight to the last two turns
  const eng::InstanceId kid = k->id;
  r.play_until([] { return battle_controller() == nullptr; }, 6000);
  EXPECT_EQ(r.engine.find(kid), nullptr) << "he flew off through the wall at the view's right end";
  EXPECT_EQ(battle_controller(), nullptr);
  EXPECT_EQ(r.engine.count(eng::kind_of<obj_marker>()), 0) << "no marker made for an absent Melphis";
  EXPECT_DOUBLE_EQ(global.flag[608], 1);
}

TEST(MinibossRoom, AViolentEndAfterTwoEarlierSendsAveryAway) {
  global.plot = 12;
  Room r("room_hills20B_miniboss", {1, 2, 4});
  global.plot = 12;
  global.flag[40] = 2;  // two violent defeats before
  global.flag[13] = 2;  // the companions have spoken about them
  auto* a = r.engine.first<obj_andriano_miniboss>();
  ASSERT_NE(a, nullptr) << "the fixture's spawner makes him";
  r.leader()->x = 700;
  r.step(2);
  ASSERT_NE(battle_controller(), nullptr);
  EXPECT_DOUBLE_EQ(global.specialbattle, 1);
  // Struck down: with companions about he flees, a violent end.
  global.enemyhp[0] = 1;
  r.engine.user_event(*a, 0);
  r.play_until([] { return global.flag[182] == 2; }, 4000);
  EXPECT_DOUBLE_EQ(global.flag[182], 2) << "Avery has left";
  EXPECT_DOUBLE_EQ(global.plot, 13);
  EXPECT_EQ(global.char_, (Numbers<3>{1, 4, 0})) << "Melphis stays, in slot 1";
  EXPECT_EQ(r.engine.count(eng::kind_of<obj_caterpillarchar>()), 1);
  EXPECT_DOUBLE_EQ(global.interact, 0);
  EXPECT_EQ(r.engine.count(eng::kind_of<obj_marker>()), 0);
}

}  // namespace
