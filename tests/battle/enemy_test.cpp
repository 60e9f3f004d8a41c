// The enemy side: the real-time hit, mercy, the outcome records and the
// exits, chain kills and the counts kept in game.ini, the spawner's rules
// (proximity, cleared encounters, kills before room_hills26), the leave
// state after an escape, and Rasco's ATB swing.
#include "battle/effects.h"
#include "battle/obj_dmgwriter.h"
#include "battle/obj_rasco_enemy.h"
#include "core/input.h"
#include "core/save.h"
#include "dialogue/obj_writer.h"
#include "engine/io/ini_file.h"
#include "engine/runtime/platform.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using battle_fixture::Battle;

// Answers the platform questions with fixed values, so that a save folder can be installed without
// a real display or system language.
class TestPlatform : public eng::Platform {
 public:
  int display_width() const override { return 1280; }
  int display_height() const override { return 960; }
  std::string system_language() const override { return "en"; }
};

// game.ini in a folder of its own for the test's life.
struct SaveFolder {
  // As a member the folder outlives the destructor's body: the platform that points at it is
  // removed first, then the folder is deleted.
  testing_support::TempDir dir;
  SaveFolder() {
    auto p = std::make_unique<TestPlatform>();
    p->set_save_dir(dir.path().string());
    eng::set_platform(std::move(p));
  }
  ~SaveFolder() { eng::set_platform(nullptr); }
  // The default of -1 stands for a key that was never written, which the tables tell apart from a
  // stored 0.
  static double read(const char* key) { return memory_read_number("Bon", key, -1); }
};

// A plain enemy counted in slot k with that HP (of 50).
obj_enemy_parent* counted(fixture::Stage& s, int k, double x, double hp = 50) {
  auto* e = s.put<obj_enemy_parent>(fixture::actor, x, 380);
  // Without gravity the enemy stays at the height it was put, floor or no floor.
  e->grav = 0;
  // The slot and the instance must name each other: myself gives the index into the global arrays,
  // and einstance[k] gives the id back.
  e->myself = k;
  const auto i = static_cast<size_t>(k);
  global.enemy[i] = 1;
  global.einstance[i] = e->id;
  global.enemy_type[i] = 1;
  global.enemyhp[i] = hp;
  // With 50 as the maximum, a third is 16.67: 16 HP counts as below it, 18 or 20 does not.
  global.enemymaxhp[i] = 50;
  global.enemygild[i] = 10;
  global.enemyxp[i] = 5;
  global.mercymax[i] = 100;
  // One sprite serves for the four looks, so the enemy's shape does not change when its state
  // does.
  e->idlesprite = e->hurtsprite = e->deadsprite = e->sparedsprite = fixture::actor;
  return e;
}

int count_of(fixture::Stage& s, eng::KindId k) { return s.engine.count(k); }

// ---------------------------------------------------------------- the real-time hit

TEST(EnemyHit, RealTimeHitTable) {
  // One row is one hit on an enemy in slot 0: the setup comes first, then the HP, state and mana
  // gain expected after it.
  struct Case {
    const char* what;
    std::array<double, 3> party;
    double flag13, hp, def;
    bool stomp, dodge, inv, leader_down;
    double hp_after, state, mana_gain;
    int counted;  // 1 still in the battle, 0 out, -1 either (a random flee)
    double violence;  // -1 when it depends on the draw
  };
  // The leader strikes with 8 + 2 = 10, stomps with 8, and the follower stomps with 6. So 50 HP
  // become 40, 42 or 44, and 26 become 16, just below a third of 50. An hp_after of -2 means the
  // HP is not compared.
  const Case cases[] = {
      {"a strike with a weapon", {1, 0, 0}, 0, 50, 0, false, false, false, false, 40, 3, 4, 1, 0},
      {"a stomp uses the base attack", {1, 0, 0}, 0, 50, 0, true, false, false, false, 42, 3, 5, 1, 0},
      {"defence above the attack: a 0, mana, no hurt", {1, 0, 0}, 0, 50, 20, false, false, false, false, 50, 0, 4, 1,
       0},
      {"a dodging enemy only dodges", {1, 0, 0}, 0, 50, 0, false, true, false, false, 50, 4, 0, 1, 0},
      {"an invulnerable enemy", {1, 0, 0}, 0, 50, 0, false, false, true, false, 50, 0, 0, 1, 0},
      {"to 0 alone: out (killed, or fled first)", {1, 0, 0}, 0, 8, 0, false, false, false, false, -2, 3, 4, 0, -1},
      {"to 0 with Avery: flees, never killed", {1, 2, 0}, 0, 8, 0, false, false, false, false, -2, 3, 4, 0, 1},
      {"below a third with Avery before the comment: flees", {1, 2, 0}, 0, 26, 0, false, false, false, false, 16,
       3, 4, 0, 1},
      {"above a third stays", {1, 0, 0}, 0, 30, 0, false, false, false, false, 20, 3, 4, 1, 0},
      {"below a third alone: flees by the draw", {1, 0, 0}, 0, 26, 0, false, false, false, false, 16, 3, 4, -1, -1},
      {"with Melphis after the comment: flees by the draw", {1, 4, 0}, 2, 26, 0, false, false, false, false, 16, 3,
       4, -1, -1},
      {"leader down: the follower's stomp, no mana", {1, 2, 0}, 0, 50, 0, true, false, false, true, 44, 3, 0, 1, 0},
  };
  for (const Case& c : cases) {
    fixture::Stage s;
    s.solid(-1000, 400, 3000, 16);
    global.char_ = c.party;
    global.atk[1] = 8;
    global.itematk[1][0] = 2;
    global.atk[2] = 6;
    global.atk[4] = 6;
    global.flag[13] = c.flag13;
    global.mana = 0;
    // The leader settles for a step before the enemy exists, so nothing can hit it before the call
    // under test.
    auto* leader = s.engine.create<obj_mainchar>(200, 352);
    s.step();
    obj_enemy_parent* e = counted(s, 0, 215, c.hp);
    global.enemydef[0] = c.def;
    e->candodge = c.dodge ? 1 : 0;
    e->inv = c.inv ? 1 : 0;
    e->jumped_on_enemy = c.stomp ? 1 : 0;
    // Clearing charmove[0] is what makes the leader count as down here; the follower's attack of 6
    // is then used.
    global.charmove[0] = c.leader_down ? 0 : 1;
    const double mana0 = global.mana;
    // The hit is called directly, so no swing, box or overlap has a part in the result.
    scr_damage_enemy(*e);
    SCOPED_TRACE(c.what);
    if (c.hp_after > -2) EXPECT_DOUBLE_EQ(global.enemyhp[0], c.hp_after);
    EXPECT_DOUBLE_EQ(e->state, c.state);
    EXPECT_DOUBLE_EQ(global.mana - mana0, c.mana_gain);
    if (c.state == 3) EXPECT_DOUBLE_EQ(e->hurttimer, 30);
    if (c.counted >= 0) EXPECT_DOUBLE_EQ(global.enemy[0], c.counted);
    // For the rows left to chance the test does not fix the draw. It checks that the two sides
    // agree: out of the battle with a leavechance of 1 or more, still in it below that.
    if (c.counted < 0) EXPECT_EQ(global.enemy[0] == 0, e->leavechance >= 1) << "flees exactly when the draw says";
    // Violence is compared for an enemy that has left; one still in the battle has no outcome yet.
    if (c.violence >= 0 && global.enemy[0] == 0) EXPECT_DOUBLE_EQ(e->violence, c.violence);
    const int popups = count_of(s, eng::kind_of<obj_dmgwriter>());
    EXPECT_EQ(popups, c.dodge ? 0 : 1) << "a popup, a 0 too, but none for a dodge";
    if (c.inv) EXPECT_DOUBLE_EQ(s.engine.first<obj_dmgwriter>()->type, 9);
    if (c.stomp && !c.leader_down) EXPECT_DOUBLE_EQ(leader->velY, -leader->jumpHeight) << "the stomp bounces";
    // The 2 makes fleeing certain, but it is set by the hit whatever the HP: in the last row the
    // enemy has it at 44 HP and still stays.
    if (c.party[1] == 2 && c.flag13 < 2 && c.state == 3) EXPECT_DOUBLE_EQ(e->leavechance, 2);
  }
}

// A hit that does damage puts the enemy in state 3. With defence 99 he stays in state 0, and so
// the same swing reaches him again in the next frame.
TEST(EnemyHit, AZeroHitHurtsNothingSoTheBoxHitsAgainNextFrame) {
  fixture::Stage s;
  s.solid(-1000, 400, 3000, 16);
  auto* leader = s.engine.create<obj_mainchar>(200, 352);
  s.step();
  obj_enemy_parent* e = counted(s, 0, 225);
  global.enemydef[0] = 99;
  s.step(5);
  s.tap(ACTION);
  // Two frames of the swing give two popups, one for each.
  s.step(2);
  EXPECT_DOUBLE_EQ(leader->attacking, 1);
  EXPECT_EQ(count_of(s, eng::kind_of<obj_dmgwriter>()), 2) << "a red 0 in each frame of the swing so far";
  EXPECT_DOUBLE_EQ(e->state, 0);
}

// ---------------------------------------------------------------- mercy

TEST(EnemyMercy, ClampedWithPopupsSteppingLeft) {
  fixture::Stage s;
  obj_enemy_parent* e = counted(s, 1, 300);
  // hittarget counts the popups of the slot and sets how far left the next one goes, so it has to
  // start from 0 for the first to appear at the enemy's x.
  global.hittarget[1] = 0;
  // The mercy goes 0, 70, then 140 cut to 100; taking 300 away gives -200, raised to 0.
  scr_mercyadd(1, 70);
  scr_mercyadd(1, 70);
  EXPECT_DOUBLE_EQ(global.mercymod[1], 100);
  scr_mercyadd(1, -300);
  EXPECT_DOUBLE_EQ(global.mercymod[1], 0);
  EXPECT_DOUBLE_EQ(global.hittarget[1], 3);
  std::vector<double> xs;
  for (eng::Instance* i : s.engine.all(eng::kind_of<obj_dmgwriter>())) {
    auto* p = static_cast<obj_dmgwriter*>(i);
    EXPECT_DOUBLE_EQ(p->type, 6);
    xs.push_back(p->x);
  }
  // Three popups, 20 px apart: the shift grows with the count, whatever the sign of the amount.
  EXPECT_EQ(xs, (std::vector<double>{e->x, e->x - 20, e->x - 40}));
  // The second call raised the mercy by just 30, from 70 to 100, yet its popup says 70.
  EXPECT_DOUBLE_EQ(static_cast<obj_dmgwriter*>(s.engine.all(eng::kind_of<obj_dmgwriter>())[1])->dmg.as_number(), 70)
      << "the amount asked for, though the clamp cut it";
}

// ---------------------------------------------------------------- outcomes

// One enemy leaves the battle in each of the ways, and the records it leaves.
TEST(EnemyOutcome, OutcomeTable) {
  // The outcome is 1 for violent and 2 for spared. A -1 under spares means the key is absent from
  // game.ini, and a -1 under gild means that two amounts are possible.
  struct Case {
    const char* what;
    std::array<double, 3> party;
    double flag13;
    int how;  // 0 spare, 1 a hit to 0, 2 a hit below a third with Avery
    double outcome, kills, spares, flag40, flag41, flag180;
    bool dead_exit;
    double gild;
  };
  // A flee pays 10 + 2 = 12. It counts as violent in flag 40 but not as a kill in flag 44, and
  // flag 180 rises just in the rows where flag 13 is still 0.
  const Case cases[] = {
      {"spared", {1, 0, 0}, 0, 0, 2, 0, 1, 0, 1, 0, false, 10},
      {"killed alone", {1, 0, 0}, 0, 1, 1, 1, -1, 1, 0, 1, true, -1},
      {"killed alone after the comment", {1, 0, 0}, 2, 1, 1, 1, -1, 1, 0, 0, true, -1},
      {"to 0 with Avery: runs", {1, 2, 0}, 0, 1, 1, 0, -1, 1, 0, 1, false, 12},
      {"to 0 with Melphis after the comment: runs", {1, 4, 0}, 2, 1, 1, 0, -1, 1, 0, 0, false, 12},
      {"fled with Avery", {1, 2, 0}, 0, 2, 1, 0, -1, 1, 0, 1, false, 12},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SaveFolder saves;
    fixture::Stage s;
    s.solid(-1000, 400, 3000, 16);
    global.char_ = c.party;
    global.flag[13] = c.flag13;
    global.atk[1] = 8;
    global.encounter = 1;
    s.engine.create<obj_mainchar>(200, 352);
    s.step();
    // A hit of at least 8 takes 8 HP to 0 or less and 20 HP to 12 or less, which is below a third
    // of 50 but need not be 0.
    obj_enemy_parent* e = counted(s, 0, 215, c.how == 1 ? 8 : 20);
    if (c.how == 0) {
      // Slot k keeps its outcome in flag 51 + k. The spare is played here without the menus, so
      // the 2 has to be there before event 10 runs the exit.
      global.flag[51] = 2;
      s.engine.user_event(*e, 10);
      EXPECT_EQ(count_of(s, eng::kind_of<obj_spareanim>()), 1);
    } else {
      scr_damage_enemy(*e);
      s.step();  // the hurt drawing plays the exit
    }
    EXPECT_EQ(count_of(s, eng::kind_of<obj_enemy_parent>()), 0);
    EXPECT_DOUBLE_EQ(global.flag[51], c.outcome);
    EXPECT_DOUBLE_EQ(global.flag[44], c.kills);
    EXPECT_DOUBLE_EQ(global.flag[40], c.flag40);
    EXPECT_DOUBLE_EQ(global.flag[41], c.flag41);
    EXPECT_DOUBLE_EQ(global.flag[180], c.flag180) << "violent ones before the comment";
    EXPECT_EQ(count_of(s, eng::kind_of<obj_deathanim>()), c.dead_exit ? 1 : 0);
    // The spared row is left out, as its exit was already checked above.
    if (c.how != 0) EXPECT_EQ(count_of(s, eng::kind_of<obj_runanim>()), c.dead_exit ? 0 : 1);
    // The key is written by a kill alone: after a flee or a spare it is still missing and reads
    // -1.
    EXPECT_DOUBLE_EQ(SaveFolder::read("Kills"), c.kills > 0 ? c.kills : -1);
    EXPECT_DOUBLE_EQ(SaveFolder::read("Spares"), c.spares);
    if (c.gild >= 0) EXPECT_DOUBLE_EQ(global.gild, c.gild);
    if (c.gild < 0) EXPECT_TRUE(global.gild == 12 || global.gild == 14) << "10 and 2 x lvl x violence (1 or 2)";
    // With one enemy in the battle it is also the last one out, so its outcome becomes the summary
    // in flag 50.
    EXPECT_DOUBLE_EQ(global.flag[50], c.outcome) << "the last one out writes the summary";
    // The cleared mark sits at 600 plus the encounter number, here 600 + 1.
    EXPECT_DOUBLE_EQ(global.flag[601], 1) << "and clears the encounter";
  }
}

TEST(EnemyOutcome, KillingOneOfThreeChainsTheOthers) {
  SaveFolder saves;
  fixture::Stage s;
  s.solid(-1000, 400, 3000, 16);
  global.encounter = 4;
  s.engine.create<obj_mainchar>(200, 352);
  s.step();
  counted(s, 0, 300);
  obj_enemy_parent* mid = counted(s, 1, 215, 8);
  counted(s, 2, 360);
  // Violence 2 and 0 HP are set by hand to make this a kill. The defeat is recorded first, then
  // the exit is run, and it is the pair that sends the others away.
  mid->violence = 2;
  global.enemyhp[1] = 0;
  scr_enemydefeat(*mid);
  scr_defeatrun(*mid);
  EXPECT_EQ(count_of(s, eng::kind_of<obj_enemy_parent>()), 0) << "the other two ran at once";
  EXPECT_EQ(count_of(s, eng::kind_of<obj_deathanim>()), 1);
  EXPECT_EQ(count_of(s, eng::kind_of<obj_runanim>()), 2);
  // Counts the two enemies chained, not the one killed; the spawner test below sets the same flag
  // as its chains.
  EXPECT_DOUBLE_EQ(global.flag[184], 2);
  EXPECT_DOUBLE_EQ(global.flag[52], 1);
  EXPECT_DOUBLE_EQ(global.flag[53], 1);
  // Three violent defeats but one kill: those who ran add to flag 40 and not to flag 44.
  EXPECT_DOUBLE_EQ(global.flag[40], 3);
  EXPECT_DOUBLE_EQ(global.flag[44], 1);
  // 30 for the three, 4 for the kill with violence 2, and 2 for each of the two who ran: 38.
  EXPECT_DOUBLE_EQ(global.gild, 3 * 10 + 2 * 2 + 2 * 1 + 2 * 1) << "the chained ones with the bonus of a flee";
  EXPECT_DOUBLE_EQ(global.flag[604], 1);
  EXPECT_DOUBLE_EQ(SaveFolder::read("Kills"), 1);
}

TEST(EnemyOutcome, ViolentWinsTheSummaryAndAnEscapeWritesNone) {
  fixture::Stage s;
  global.encounter = 2;
  obj_enemy_parent* a = counted(s, 0, 300);
  obj_enemy_parent* b = counted(s, 1, 330);
  // Slot 0 is marked as spared beforehand; slot 1 gets no mark and must earn its 1 from its low
  // HP.
  global.flag[51] = 2;
  scr_enemydefeat(*a);
  EXPECT_DOUBLE_EQ(global.flag[50], 0) << "not before the last one";
  global.enemyhp[1] = 10;  // below a third
  scr_enemydefeat(*b);
  EXPECT_DOUBLE_EQ(global.flag[52], 1);
  // One spared and one violent: the summary takes the 1, although the 2 was recorded first.
  EXPECT_DOUBLE_EQ(global.flag[50], 1);

  Battle fight;
  fight.enemy(0, 260);
  fight.start();
  // The records are zeroed after the start, so anything the escape wrote would show.
  global.flag[50] = 0;
  global.flag[601] = global.flag[600] = 0;
  scr_battle_leave();
  EXPECT_DOUBLE_EQ(global.flag[50], 0);
  EXPECT_DOUBLE_EQ(global.flag[600], 0);
}

TEST(EnemyOutcome, SparesAndKillsInGameIni) {
  SaveFolder saves;
  fixture::Stage s;
  // Marks the slot as spared and runs the exit, as in the outcome table; two calls in one game
  // must add up.
  auto spare = [&](int k) {
    obj_enemy_parent* e = counted(s, k, 300);
    global.flag[51 + k] = 2;
    s.engine.user_event(*e, 10);
  };
  spare(0);
  spare(1);
  EXPECT_DOUBLE_EQ(SaveFolder::read("Spares"), 2) << "the count including this spare";
  // A kill in this game resets the spares it had.
  obj_enemy_parent* e = counted(s, 2, 300, 0);
  // The game has two spares in flag 41 when this kill comes, which is why the stored 2 drops to 0.
  scr_defeatrun(*e);
  EXPECT_DOUBLE_EQ(SaveFolder::read("Kills"), 1);
  EXPECT_DOUBLE_EQ(SaveFolder::read("Spares"), 0);
  // A new game: no kill in it, but one in an earlier game: spares are no longer written.
  global.flag[44] = global.flag[41] = 0;
  // The kill count of this game is 0 again, but the file still holds Kills=1, and that is enough
  // to keep the new spare out of it.
  spare(0);
  EXPECT_DOUBLE_EQ(SaveFolder::read("Spares"), 0);
  // A kill in a game without spares leaves "Spares" alone.
  memory_write_number("Bon", "Spares", 5);
  // The spare just made raised this count, so it is cleared again to stand for a game without
  // spares.
  global.flag[41] = 0;
  obj_enemy_parent* f = counted(s, 1, 300, 0);
  // The game's own count goes from 0 to 1 and replaces the stored 1; the file does not add up
  // kills over games.
  scr_defeatrun(*f);
  EXPECT_DOUBLE_EQ(SaveFolder::read("Spares"), 5);
  EXPECT_DOUBLE_EQ(SaveFolder::read("Kills"), 1) << "this game's kills";
}

TEST(EnemyOutcome, ArmourTwoGivesAQuarterMoreGild) {
  fixture::Stage s;
  obj_enemy_parent* e = counted(s, 0, 300);
  global.enemy_type[0] = 1;
  s.engine.user_event(*e, 12);
  EXPECT_DOUBLE_EQ(global.enemygild[0], 10);
  global.chararmor[1] = 2;
  s.engine.user_event(*e, 12);
  // 10 x 1.25 is 12.5, which ends up as 12.
  EXPECT_DOUBLE_EQ(global.enemygild[0], 12);
}

// ---------------------------------------------------------------- the spawner

struct Field {
  // A room with a floor and the leader at x 100. Distances to the enemies in the tests below are
  // measured from there unless the leader is moved.
  fixture::Stage s;
  obj_mainchar* leader = nullptr;
  explicit Field(const std::string& room) {
    s.use_blank_rooms({"room_hills1", "room_hills2", "room_hills26", "room_hills27", "room_forest14"}, 1600, 480);
    // The room is entered before anything is put in it, so that the floor, the leader and the
    // controller belong to it and the spawner finds the right room.
    s.enter(room);
    s.solid(-1000, 400, 4000, 16);
    leader = s.engine.create<obj_mainchar>(100, 352);
    s.engine.create<obj_ovcontroller>(0, 0);
  }
  // Creating the spawner brings its enemies at once, so they can be given their shape before the
  // first step. Flags that the spawner reads must be set before this call.
  obj_chaseenemy* spawner(double x) {
    auto* c = s.engine.create<obj_chaseenemy>(x, 330);
    fit();
    return c;
  }
  // The enemies get the fixture's shape.
  void fit() {
    s.engine.with<obj_enemy_parent>([](obj_enemy_parent& e) { e.sprite_index = fixture::actor; });
  }
  obj_rasco_enemy* rasco() { return s.engine.first<obj_rasco_enemy>(); }
  // Both signs are asked for: the flag alone would not show that a controller is there to run the
  // fight.
  bool battle() const { return global.battle == 1 && battle_controller() != nullptr; }
};

TEST(EnemySpawner, SpawnsItsRoomsEncounterAndStartsTheBattleWithin150px) {
  Field f("room_hills1");
  obj_chaseenemy* c = f.spawner(600);
  // The encounter number comes from the room; nothing here passes it in.
  EXPECT_DOUBLE_EQ(c->enc, 1);
  EXPECT_FALSE(c->visible);
  obj_rasco_enemy* r = f.rasco();
  ASSERT_NE(r, nullptr);
  EXPECT_DOUBLE_EQ(r->myself, 0);
  EXPECT_DOUBLE_EQ(r->x, 600);
  EXPECT_DOUBLE_EQ(global.enemyhp[0], 50);
  EXPECT_DOUBLE_EQ(global.enemy[0], 1);
  f.s.step(30);
  EXPECT_FALSE(f.battle()) << "500 px away";
  // 140 px is inside the range of 150, so from here on the taken controls alone hold the battle
  // back.
  f.leader->x = r->x - 140;
  global.interact = 1;
  f.s.step(2);
  EXPECT_FALSE(f.battle()) << "not while the controls are taken";
  global.interact = 0;
  f.s.step();
  EXPECT_TRUE(f.battle());
  EXPECT_EQ(f.s.engine.count(eng::kind_of<obj_chaseenemy>()), 0);
  EXPECT_DOUBLE_EQ(r->mytarget, 4);
}

TEST(EnemySpawner, EncounterThirteenSpawnsNothing) {
  Field f("room_forest14");
  // 100 px from the leader, well within range, so distance cannot be the reason that no battle
  // starts.
  f.spawner(200);
  f.s.step(5);
  EXPECT_EQ(f.s.engine.count(eng::kind_of<obj_enemy_parent>()), 0);
  EXPECT_FALSE(f.battle());
}

TEST(EnemySpawner, TwoEnemiesInRangeInOneFrameStartOneBattle) {
  Field f("room_hills1");
  f.spawner(180);
  // This room's encounter fills slot 0, so the second enemy is entered in slot 1 by hand, with its
  // shape, as the spawner's fitting is already over.
  auto* second = f.s.engine.create<obj_rasco_enemy>(200, 380);
  second->sprite_index = fixture::actor;
  second->myself = 1;
  global.enemy[1] = 1;
  global.einstance[1] = second->id;
  obj_rasco_enemy* first = f.rasco();
  // The two stand 90 and 100 px from the leader, so both see him in the same step; the second must
  // join the battle and not start its own.
  first->x = 190;
  f.s.step();
  EXPECT_TRUE(f.battle());
  EXPECT_EQ(f.s.engine.count(eng::kind_of<obj_battlecontroller>()), 1);
  EXPECT_DOUBLE_EQ(first->mytarget, 4);
  EXPECT_DOUBLE_EQ(second->mytarget, 4);
  EXPECT_DOUBLE_EQ(global.targeted[0], 1);
}

TEST(EnemySpawner, ACleardEncounterWalksHarmlessUntilTheFirstStrike) {
  Field f("room_hills1");
  // Flag 601 is the cleared mark of encounter 1. It is set before the spawner comes, which has its
  // alertcon at 0 from the moment it is created.
  global.flag[601] = 1;
  obj_chaseenemy* c = f.spawner(300);
  EXPECT_DOUBLE_EQ(c->alertcon, 0);
  obj_rasco_enemy* r = f.rasco();
  // No gravity, or he would fall away from the height set below before the strike.
  r->grav = 0;
  f.s.step(3);
  // He overlaps the leader, so touching and nearness are both tested at once.
  r->x = f.leader->x + 20;
  r->y = f.leader->y + 20;
  r->wtimer = 0;  // standing
  f.s.step(3);
  EXPECT_FALSE(f.battle()) << "walks through the leader";
  f.s.tap(ACTION);  // the swing starts; its box is live from the next frame
  EXPECT_FALSE(f.battle());
  f.s.step();
  EXPECT_TRUE(f.battle()) << "the first strike starts it in that frame";
  // The strike that starts the battle also counts as a hit: he is in the hurt state already.
  EXPECT_DOUBLE_EQ(r->state, 3);
}

TEST(EnemySpawner, KillsBeforeHills26LeaveTheEnemiesButNoBattle) {
  struct Case {
    const char* room;
    double kills, chains;
    bool battle;
  };
  // Two kills, or a single chained enemy, switch the battles off before room_hills26; one kill
  // does not. From room_hills26 on, even 5 kills and 3 chained leave them on.
  for (const Case& c : {Case{"room_hills1", 2, 0, false}, Case{"room_hills2", 0, 1, false},
                        Case{"room_hills1", 1, 0, true}, Case{"room_hills26", 2, 0, true},
                        Case{"room_hills27", 5, 3, true}}) {
    SCOPED_TRACE(std::string(c.room) + " kills " + std::to_string(c.kills));
    Field f(c.room);
    global.flag[44] = c.kills;
    global.flag[184] = c.chains;
    f.spawner(300);
    EXPECT_NE(f.rasco(), nullptr) << "the enemies come either way";
    // Without a battle the spawner is gone right after creation, while its enemies remain.
    EXPECT_EQ(f.s.engine.count(eng::kind_of<obj_chaseenemy>()), c.battle ? 1 : 0);
    // He was put 200 px away, out of range; at 60 px a battle must start if one can.
    f.rasco()->x = f.leader->x + 60;
    f.s.step();
    EXPECT_EQ(f.battle(), c.battle);
  }
}

TEST(EnemySpawner, RoomEndEmptiesTheSlots) {
  Field f("room_hills1");
  f.spawner(600);
  f.s.enter("room_hills2");
  // The new room has no spawner, so nothing refills the slots: an id left here would point to an
  // enemy that is gone.
  EXPECT_DOUBLE_EQ(global.enemy[0], 0);
  EXPECT_EQ(global.einstance[0], eng::noone);
  EXPECT_EQ(global.einstance_type[0], eng::no_kind);
}

// ---------------------------------------------------------------- the leave state

TEST(EnemyLeave, AfterAnEscapeAwayFor500FramesThenBackWithTheSameHp) {
  Field f("room_hills1");
  f.spawner(300);
  obj_rasco_enemy* r = f.rasco();
  // 100 px from the enemy, so the first step starts the battle.
  f.leader->x = 200;
  f.s.step();
  ASSERT_TRUE(f.battle());
  // Neither a full 50 nor an empty 0, so that values carried over can be told from values set
  // anew.
  global.enemyhp[0] = 31;
  global.mercymod[0] = 20;
  scr_battle_leave();
  f.s.step(11);
  EXPECT_FALSE(f.battle());
  EXPECT_DOUBLE_EQ(r->type, 0) << "cannot be struck";
  EXPECT_DOUBLE_EQ(r->image_alpha, 0.6);
  f.leader->x = r->x;
  // 11 + 470 = 481 frames since the escape, still short of 500.
  f.s.step(470);
  EXPECT_DOUBLE_EQ(r->leave, 1);
  EXPECT_FALSE(f.battle()) << "left: no battle though the leader stands on it";
  // The leader moves off before the time is up, otherwise the battle would start as soon as the
  // enemy is ready again.
  f.leader->x = r->x + 400;
  // leave is 1 while he is away, 0 once he can fight again and -1 in the next battle.
  f.s.step_until([&] { return r->leave == 0; }, 100);
  EXPECT_DOUBLE_EQ(r->image_alpha, 1);
  EXPECT_DOUBLE_EQ(global.enemy[0], 1);
  f.s.step(20);
  EXPECT_FALSE(f.battle()) << "re-armed, but the leader is far";
  // The pause menu is open when the leader comes near: the battle waits for it.
  global.interact = 5;
  // 100 px is in range, so the open menu is the one thing left that stops the battle.
  f.leader->x = r->x - 100;
  f.s.step(3);
  EXPECT_FALSE(f.battle());
  global.interact = 0;
  f.s.step();
  EXPECT_TRUE(f.battle());
  EXPECT_DOUBLE_EQ(r->leave, -1);
  EXPECT_DOUBLE_EQ(r->type, 1);
  EXPECT_DOUBLE_EQ(global.enemyhp[0], 31);
  EXPECT_DOUBLE_EQ(global.mercymod[0], 20);
  EXPECT_EQ(global.einstance_type[0], eng::kind_of<obj_rasco_enemy>()) << "the slot kinds back";
}

// ---------------------------------------------------------------- Rasco

// Rasco in slot 0 of a fixture battle, which has reached its command phase.
obj_rasco_enemy* rasco_to_command_phase(Battle& b) {
  auto* r = b.s.put<obj_rasco_enemy>(fixture::actor, 300, 380);
  r->myself = 0;
  global.enemy[0] = 1;
  global.enemy_type[0] = 1;
  global.einstance[0] = r->id;
  // Event 12 fills the slot's figures, so the slot number and enemy type come before it, and the
  // battle starts after it.
  b.s.engine.user_event(*r, 12);
  b.start();
  b.to_command_phase();
  return r;
}

TEST(Rasco, TheAtbSwingLandsOnAMemberWithoutContact) {
  Battle b;
  obj_rasco_enemy* r = rasco_to_command_phase(b);
  ASSERT_DOUBLE_EQ(global.myfight, 0);
  const double hp0 = global.hp[1];
  // Ends any invulnerable time still running, which could let the first swing pass without damage.
  global.inv = -1;
  const int frames = b.s.step_until([&] { return global.hp[1] < hp0; }, 700);
  // Half steps double the wait: 25 take 50 frames and 100 take 200, so the hit falls between 450
  // and 630 frames, with 30 of those allowed for the swing.
  EXPECT_GE(frames, 400 + 2 * 25) << "the gauge fills in 400 frames, then 25-100 more in half steps";
  EXPECT_LE(frames, 400 + 2 * 100 + 30);
  EXPECT_DOUBLE_EQ(hp0 - global.hp[1], 8);
}

TEST(Rasco, FlatterFillsHisMercyAndHeSparesHimself) {
  Battle b;
  obj_rasco_enemy* r = rasco_to_command_phase(b);
  // The act is set by hand, as the menus would leave it, so that ending the turn goes to the text
  // phase, 3.
  global.acting[0] = 1;
  r->acting = 1;
  scr_endturn();
  EXPECT_DOUBLE_EQ(global.myfight, 3);
  b.s.step();
  EXPECT_DOUBLE_EQ(global.mercymod[0], 100);
  EXPECT_NE(global.msg[0].find_first_not_of(' '), std::string::npos);
  b.s.step_until([] { return global.myfight != 3; }, 400);
  // Removing the writers stands in for the player closing the text, since no key is pressed here.
  b.s.engine.with<obj_writer>([&](obj_writer& w) { b.s.engine.destroy(w); });
  // He leaves without another command: the full mercy is enough, and the outcome is a spare.
  b.s.step_until([] { return global.enemy[0] == 0; }, 400);
  EXPECT_DOUBLE_EQ(global.flag[51], 2);
  EXPECT_DOUBLE_EQ(global.flag[41], 1);
}

TEST(Rasco, ThreatenTwice) {
  fixture::Stage s;
  auto* r = s.engine.create<obj_rasco_enemy>(0, 0);
  ActReaction a, b;
  // The enemy himself counts the uses: the same act asked twice gives another text and half the
  // mercy, 50 and then 25, so 75 in all and not yet the full 100.
  ASSERT_TRUE(r->act_reaction(2, a));
  ASSERT_TRUE(r->act_reaction(2, b));
  EXPECT_EQ(a.msg0, "battle_act_threaten_use0_r");
  EXPECT_DOUBLE_EQ(a.mercy, 50);
  EXPECT_EQ(b.msg0, "battle_act_threaten_use1_r");
  EXPECT_DOUBLE_EQ(b.mercy, 25);
  // An act he has no answer for is refused with false.
  EXPECT_FALSE(r->act_reaction(5, a));
}

}  // namespace
