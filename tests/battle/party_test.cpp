// The party in battle mode: the Support bonus and its return, the heal flash
// and its stars, the item pose, and a follower's Special played once.
#include <cmath>

#include "battle/obj_dmgwriter.h"
#include "battle/obj_heal_stars.h"
#include "core/input.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle_fixture::Battle;

TEST(BattleParty, SupportRaisesTheDefenceByTheLevelAndGivesItBackExactly) {
  struct Case {
    double lvl, def, raised;
  };
  // The bonus is raised less def: 3 at levels 1 and 2, and 9 at level 4, where 2 becomes 11.
  for (const Case& c : {Case{1, 0, 3}, Case{2, 1, 4}, Case{4, 2, 11}}) {
    Battle b({1, 2, 0});
    global.lvl = c.lvl;
    b.enemy(0, 260);
    b.start();
    global.battledef[0] = c.def;
    global.battledef[1] = 5;
    b.leader->support = 1;
    b.s.step();
    EXPECT_DOUBLE_EQ(global.battledef[0], c.raised) << "level " << c.lvl;
    // Were the bonus added every frame, these 40 steps would show it.
    b.s.step(40);
    EXPECT_DOUBLE_EQ(global.battledef[0], c.raised) << "taken once, however long it lasts";
    EXPECT_DOUBLE_EQ(global.battledef[1], 5) << "the others' defence never changes";
    b.to_command_phase();  // each command phase ends the shield
    // One more frame lets the leader act on the ended shield before the values are read.
    b.s.step();
    EXPECT_DOUBLE_EQ(b.leader->support, 0);
    EXPECT_DOUBLE_EQ(global.battledef[0], c.def);
    EXPECT_DOUBLE_EQ(global.battledef[1], 5);
  }
}

TEST(BattleParty, SupportHeldWhenThePartyEscapesIsGivenBack) {
  Battle b({1, 2, 0});
  b.enemy(0, 260);
  b.start();
  global.battledef[0] = 1;
  b.leader->support = 1;
  b.s.step();
  ASSERT_DOUBLE_EQ(global.battledef[0], 4);
  // No step follows, so leaving the battle must itself return the bonus, 4 back to 1. support_held
  // at 0 shows that nothing is left to be returned a second time.
  scr_battle_leave();
  EXPECT_DOUBLE_EQ(global.battledef[0], 1);
  EXPECT_DOUBLE_EQ(b.leader->support_held, 0);
  EXPECT_DOUBLE_EQ(b.leader->support, 0);
}

TEST(BattleParty, HealFlashLastsNineteenFramesWithItsStarsInTheFourth) {
  Battle b;
  const auto stars = [&] { return b.s.engine.exists_kind(eng::kind_of<obj_heal_stars>()); };
  b.leader->heal = 1;
  int frames = 0, stars_at = 0;
  // The limit of 100 turns a flash that never ends into a failed check instead of an endless loop.
  while (b.leader->heal == 1 && frames < 100) {
    b.s.step();
    ++frames;
    // Only the first frame with stars is kept, as they outlive it.
    if (stars() && stars_at == 0) stars_at = frames;
  }
  EXPECT_EQ(frames, 19);
  EXPECT_EQ(stars_at, 4);
  int count = 0;
  b.s.engine.with<obj_heal_stars>([&](obj_heal_stars& s) {
    ++count;
    EXPECT_EQ(s.target, b.leader->id);
  });
  EXPECT_EQ(count, 1) << "made once";
  // The stars vanish with their member.
  b.s.step();
  b.s.engine.destroy(*b.leader);
  b.s.step();
  EXPECT_FALSE(stars());
}

// The leader at 10 HP uses item 1 on itself; returns in the first frame of its pose.
void leader_uses_item_1(Battle& b) {
  b.enemy(0, 260);
  b.start();
  b.to_command_phase();
  // Set once the command phase has opened, so that the turn's heal cannot add to it. hp goes by
  // character number, while the three arrays below go by party slot.
  global.hp[1] = 10;
  global.charaction = {4, 0, 0};
  global.charspecial = {1, 0, 0};
  global.chartarget = {0, 0, 0};
  global.charturn = 0;
  // The command is written straight into the arrays, and ending the turn from slot 0 starts the
  // action phase without the menus.
  scr_endturn();
  b.s.step_until([&] { return b.leader->bstate == 4; }, 30);
  ASSERT_DOUBLE_EQ(b.leader->bstate, 4);
}

TEST(BattleParty, TheItemAppliesInTheFrameItsPoseCompletes) {
  Battle b;
  leader_uses_item_1(b);
  // The helper returns in the pose's first frame; 29 steps later it still holds, and the next one
  // completes it.
  b.s.step(29);
  EXPECT_DOUBLE_EQ(b.leader->sprite_index, 421) << "the item-use pose";
  EXPECT_DOUBLE_EQ(b.leader->bstate, 4);
  EXPECT_DOUBLE_EQ(global.hp[1], 10) << "not before the pose has played";
  b.s.step();
  EXPECT_DOUBLE_EQ(global.hp[1], 20) << "item 1 heals 10";
  EXPECT_DOUBLE_EQ(b.leader->bstate, 0) << "and the pose ends in the same frame";
  EXPECT_DOUBLE_EQ(b.leader->heal, 1);
}

TEST(BattleParty, AnItemChosenAfterTheLastEnemyLeftIsNotApplied) {
  Battle b;
  leader_uses_item_1(b);
  // The slot is emptied while the pose is running, so the check for a remaining enemy has to
  // happen when the item is applied and not when it was chosen.
  global.enemy[0] = 0;
  b.s.step_until([&] { return b.leader->bstate != 4; }, 60);
  EXPECT_DOUBLE_EQ(b.leader->bstate, 0) << "the pose still ends";
  EXPECT_DOUBLE_EQ(global.hp[1], 10);
}

TEST(BattleParty, AFollowersSpecialRunsOnce) {
  struct Case {
    double code;
    double mercy;
    double bstate_after;  // 7 Charisma keeps its pose
    double sparecon;
  };
  // Code 203 sets the enemy's sparecon to 1 and leaves Avery in state 7. Code 101 against a mercy
  // of 0 leaves sparecon at 0 and returns her to state 0.
  for (const Case& c : {Case{203, 0, 7, 1}, Case{101, 0, 0, 0}}) {
    Battle b({1, 2, 0});
    auto* e = b.enemy(0, 260);
    b.start();
    b.to_command_phase();
    global.mercymod[0] = c.mercy;
    global.charspecial[1] = c.code;
    global.chartarget[1] = 0;
    obj_caterpillarchar* avery = b.follower(1);
    ASSERT_NE(avery, nullptr);
    avery->bstate = 2;
    b.s.step();
    EXPECT_DOUBLE_EQ(avery->bstate, c.bstate_after) << c.code;
    EXPECT_DOUBLE_EQ(e->sparecon, c.sparecon);
    // Cleared by hand, so that a second run of the Special within the next five frames would set
    // it again and be seen.
    e->sparecon = 0;
    b.s.step(5);
    EXPECT_DOUBLE_EQ(e->sparecon, 0) << "not run again";
  }
}

}  // namespace

namespace {

TEST(BattleParty, ItemHealsInBattle) {
  struct Case {
    double code, hp_before, hp_after, shown;
  };
  // Item 5 heals its catalogue's 30; a full member still shows the amount asked.
  for (const Case& c : {Case{1, 5, 15, 10}, Case{2, 5, 10, 5}, Case{3, 5, 20, 15}, Case{4, 5, 20, 15},
                        Case{5, 5, 30, 30}, Case{1, 30, 30, 10}}) {
    Battle b;
    b.enemy(0, 260);
    b.start();
    global.hp[1] = c.hp_before;
    global.chartarget[0] = 0;
    // Called directly, so the heal is applied at once, without the pose.
    scr_skill(*b.leader, c.code, 0);
    EXPECT_DOUBLE_EQ(global.hp[1], c.hp_after) << "item " << c.code;
    auto* p = b.s.engine.first<obj_dmgwriter>();
    ASSERT_NE(p, nullptr);
    EXPECT_DOUBLE_EQ(p->type, 10);
    // The popup shows the amount before the cap: item 5 at 5 HP shows 30 although only 25 fit
    // under the maximum of 30.
    EXPECT_DOUBLE_EQ(p->dmg.num, c.shown);
    EXPECT_DOUBLE_EQ(b.leader->heal, 1) << "the heal flash starts";
  }
}

}  // namespace
