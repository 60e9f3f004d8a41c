// The command menus on the real controller: cursor memory, the turn order,
// reserved item lists, whole-party items, refused Specials, ACTs, and the
// menu attack against the fixture enemy.
#include <cmath>

#include "battle/obj_dmgwriter.h"
#include "core/audio_functions.h"
#include "core/input.h"
#include "core/lang.h"
#include "engine/gfx/draw.h"
#include "dialogue/obj_writer.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle_fixture::Battle;
using battle_fixture::fx_enemy;

// A key press, then the frames the longest debounce needs before the next confirm.
void press(Battle& b, int input) {
  b.s.tap(input);
  b.s.step(2);
}

// Through the action phase and the next enemy phase into the next command phase.
void next_command_phase(Battle& b) {
  // The wait for mnfight 2 comes first, so that to_command_phase() starts from the enemy phase
  // that follows the committed commands. It is limited to 600 frames.
  b.s.step_until([] { return global.mnfight == 2; }, 600);
  b.to_command_phase();
}

// The second index is the party slot that is choosing, so each member has its own cursor on every
// page. The tests here read slot 0, the leader.
double cursor(int page, int slot) { return global.bmenucoord[page][slot]; }

// Opens the command phase with the party and enemies asked for.
struct Menu {
  Battle b;
  std::vector<fx_enemy*> enemies;
  explicit Menu(std::array<double, 3> chars = {1, 0, 0}, std::vector<int> slots = {0}, bool sound = false)
      : b(chars, sound) {
    // The slot also sets the place: slot 0 stands at x 260, slot 1 at 290 and slot 2 at 320. The
    // pointers are kept in the order of the list, so enemies[0] is the first slot asked for, not
    // always slot 0.
    for (int k : slots) enemies.push_back(b.enemy(k, 260 + 30 * k));
  }
  // Kept apart from the constructor so that a test can set the inventory, HP or mana in between,
  // before the battle starts. The ASSERT leaves only this function when it fails; the calling test
  // runs on.
  void open() {
    b.start();
    b.to_command_phase();
    b.s.step(2);
    ASSERT_DOUBLE_EQ(global.myfight, 0);
  }
};

TEST(BattleMenus, CursorMemoryHoldsWithinAPhaseAndStartsAtZeroInTheNext) {
  Menu m({1, 0, 0}, {0, 1});
  m.open();
  press(m.b, DOWN);
  press(m.b, DOWN);
  press(m.b, DOWN);  // Spare
  EXPECT_DOUBLE_EQ(cursor(0, 0), 3);
  press(m.b, JUMP);
  EXPECT_DOUBLE_EQ(global.bmenuno, 12);
  // From slot 0 with two enemies UP lands on slot 1, so the target cursor wraps around.
  press(m.b, UP);
  EXPECT_DOUBLE_EQ(cursor(12, 0), 1);
  press(m.b, ACTION);
  EXPECT_DOUBLE_EQ(global.bmenuno, 0);
  EXPECT_DOUBLE_EQ(cursor(0, 0), 3) << "the button cursor stayed";
  press(m.b, JUMP);
  EXPECT_DOUBLE_EQ(global.bmenuno, 12);
  EXPECT_DOUBLE_EQ(cursor(12, 0), 1) << "and so did the target cursor";
  press(m.b, DOWN);  // back to slot 0
  press(m.b, JUMP);  // spare Rasco 0 (not spareable: the command is only committed)
  EXPECT_DOUBLE_EQ(global.charaction[0], 2);
  // charspecial holds the code of whatever was chosen: 101 for this spare, 100 for an attack, 203
  // for Charisma, and the item's own number for an item.
  EXPECT_DOUBLE_EQ(global.charspecial[0], 101);
  EXPECT_DOUBLE_EQ(global.faceaction[0], 4);
  EXPECT_DOUBLE_EQ(global.chartarget[0], 0);
  EXPECT_DOUBLE_EQ(global.myfight, 1) << "the only member committed: the action phase";
  next_command_phase(m.b);
  EXPECT_DOUBLE_EQ(global.myfight, 0);
  for (int page : {0, 12}) EXPECT_DOUBLE_EQ(cursor(page, 0), 0) << "page " << page;
}

TEST(BattleMenus, TargetCursorFindsTheOnlyEnemyAndRestsThereSilently) {
  Menu m({1, 0, 0}, {2}, true);
  m.open();
  press(m.b, JUMP);  // Attack
  EXPECT_DOUBLE_EQ(global.bmenuno, 1);
  EXPECT_DOUBLE_EQ(cursor(1, 0), 2) << "corrected onto the enemy of slot 2";
  // Sound 40 is stopped first; if the confirm or the correction had left it playing, the checks
  // below would blame the arrow keys.
  snd_stop(40);
  for (int key : {UP, DOWN, LEFT, RIGHT}) {
    m.b.s.tap(key);
    EXPECT_DOUBLE_EQ(cursor(1, 0), 2);
    EXPECT_EQ(snd_is_playing(40), 0) << "no sound for a move that cannot happen";
  }
}

TEST(BattleMenus, TwoMembersReserveItemsFromOneInventory) {
  struct Case {
    std::array<double, 11> inventory;
    double first_pick_entry;
    bool second_has_items;
    std::array<double, 3> after;  // inventory entries 0-2 when the phase closes
  };
  // In the first case the leader takes entry 1 (item 4) of 1, 4, 5. Avery is then offered 1 and 5
  // and takes the 5, which leaves only the 1. In the second case the leader reserves the single
  // item, so Avery's list is empty and she attacks.
  for (const Case& c : {Case{{1, 4, 5}, 1, true, {1, 0, 0}}, Case{{1, 0, 0}, 0, false, {0, 0, 0}}}) {
    Menu m({1, 2, 0});
    global.item = c.inventory;
    m.open();
    press(m.b, DOWN);
    press(m.b, DOWN);
    press(m.b, JUMP);  // Items
    ASSERT_DOUBLE_EQ(global.bmenuno, 4);
    if (c.first_pick_entry == 1) press(m.b, RIGHT);
    EXPECT_DOUBLE_EQ(cursor(4, 0), c.first_pick_entry);
    press(m.b, JUMP);  // a one-member item: its target
    ASSERT_DOUBLE_EQ(global.bmenuno, 7);
    press(m.b, JUMP);  // on the leader
    EXPECT_DOUBLE_EQ(global.charturn, 1);
    EXPECT_DOUBLE_EQ(global.charaction[0], 4);
    EXPECT_DOUBLE_EQ(global.faceaction[0], 3);
    // The command stores the item's number and not its place in the list, since the place differs
    // between the members' lists.
    EXPECT_DOUBLE_EQ(global.charspecial[0], c.inventory[static_cast<size_t>(c.first_pick_entry)]);
    auto* bc = battle_controller();
    for (size_t k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(global.item[k], c.inventory[k]) << "nothing used yet";
    // tempitem has one list for each party slot, and a 0 in its first entry means that the list is
    // empty.
    EXPECT_EQ(bc->tempitem[1][0] != 0, c.second_has_items);
    press(m.b, DOWN);
    press(m.b, DOWN);
    press(m.b, JUMP);  // Avery's Items
    if (!c.second_has_items) {
      EXPECT_DOUBLE_EQ(global.bmenuno, 0) << "an empty list: the button does nothing";
      // The refused button left the cursor on Items, entry 2, so two moves up bring it back to
      // Attack.
      press(m.b, UP);
      press(m.b, UP);
      press(m.b, JUMP);  // attack instead
      press(m.b, JUMP);
    } else {
      ASSERT_DOUBLE_EQ(global.bmenuno, 4);
      EXPECT_DOUBLE_EQ(bc->tempitem[1][0], 1);
      EXPECT_DOUBLE_EQ(bc->tempitem[1][1], 5) << "the leader's pick is not offered";
      press(m.b, RIGHT);
      press(m.b, JUMP);
      press(m.b, JUMP);
    }
    EXPECT_DOUBLE_EQ(global.myfight, 1);
    // The picks leave the inventory when the last member commits, not when the item is later
    // applied in the action phase.
    for (size_t k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(global.item[k], c.after[k]) << "entry " << k;
  }
}

TEST(BattleMenus, WholePartyItemsSkipTheTargetAndDownedMembersCanBeChosen) {
  for (double id : {1.0, 2.0, 3.0, 4.0, 5.0}) {
    Menu m({1, 2, 0});
    global.item = {id};
    // hp is indexed by character number and chardead by party slot, so this line and the next both
    // describe Avery: character 2 in slot 1.
    global.hp[2] = -20;  // still down after the turn's heal of an eighth
    global.chardead[1] = 1;
    m.open();
    ASSERT_DOUBLE_EQ(global.charturn, 0);
    press(m.b, DOWN);
    press(m.b, DOWN);
    press(m.b, JUMP);
    press(m.b, JUMP);
    const bool whole = id == 2 || id == 3;
    if (whole) {
      EXPECT_DOUBLE_EQ(global.charaction[0], 4) << "item " << id << " is committed at once";
      // No second turn comes in between: the downed member does not choose, so the leader's commit
      // closes the phase.
      EXPECT_DOUBLE_EQ(global.myfight, 1);
      continue;
    }
    ASSERT_DOUBLE_EQ(global.bmenuno, 7) << "item " << id;
    // UP from the leader in slot 0 wraps around to slot 1.
    press(m.b, UP);
    EXPECT_DOUBLE_EQ(cursor(7, 0), 1) << "the downed member is a target";
    press(m.b, JUMP);
    EXPECT_DOUBLE_EQ(global.chartarget[0], 1);
    EXPECT_DOUBLE_EQ(global.charspecial[0], id);
  }
}

TEST(BattleMenus, ItemGridMoves) {
  struct Case {
    int count;
    double from;
    int key;
    double to;
  };
  // UP adds two and DOWN takes two away: 2 goes to 4, and 4 back to 2. With 7 items UP from 5
  // would reach 7, past the end, and lands on the last entry, 6. With 3 items UP from 1 would
  // reach 3 and the cursor stays on 1. LEFT and RIGHT move by one and stop at both ends.
  for (const Case& c : {Case{7, 5, UP, 6}, Case{3, 1, UP, 1}, Case{7, 2, UP, 4}, Case{7, 4, DOWN, 2},
                        Case{3, 0, RIGHT, 1}, Case{3, 2, RIGHT, 2}, Case{3, 1, LEFT, 0}, Case{1, 0, LEFT, 0}}) {
    Menu m;
    global.item = {};
    // Only the number of filled entries matters here, so they all hold the same item; 0 marks an
    // empty entry.
    for (int k = 0; k < c.count; ++k) global.item[static_cast<size_t>(k)] = 1;
    m.open();
    press(m.b, DOWN);
    press(m.b, DOWN);
    press(m.b, JUMP);
    ASSERT_DOUBLE_EQ(global.bmenuno, 4);
    // Written after the page has opened, so that the one key below is the only move measured.
    global.bmenucoord[4][0] = c.from;
    m.b.s.tap(c.key);
    EXPECT_DOUBLE_EQ(cursor(4, 0), c.to) << c.count << " items, from " << c.from << " key " << c.key;
  }
}

TEST(BattleMenus, ASpecialAboveTheManaIsRefusedWithAFlash) {
  Menu m({2, 0, 0}, {0}, true);  // Avery leads: Charisma costs a quarter of 50, 13
  // battleskill is indexed by character number, so this sets Avery's Special although she stands
  // in slot 0.
  global.battleskill[2] = 3;
  global.mana = 5;
  m.open();
  press(m.b, DOWN);
  // Silenced before the key, so that sound 41 playing afterwards must come from this confirm.
  snd_stop(41);
  // A plain tap, because press() runs two more frames and the flash, which loses one each frame,
  // would no longer read 80.
  m.b.s.tap(JUMP);
  EXPECT_EQ(snd_is_playing(41), 1);
  EXPECT_EQ(snd_is_playing(43), 1) << "then the refusal";
  EXPECT_DOUBLE_EQ(global.bmenuno, 0) << "the page stays";
  auto* bc = battle_controller();
  EXPECT_DOUBLE_EQ(bc->mana_flash, 80);
  m.b.s.step(79);
  EXPECT_DOUBLE_EQ(bc->mana_flash, 1);
  m.b.s.step();
  EXPECT_DOUBLE_EQ(bc->mana_flash, 0);
  EXPECT_DOUBLE_EQ(global.manaselect, 0);

  // With the mana: previewed, cancelled, previewed again and paid at the commit.
  global.mana = 20;
  press(m.b, JUMP);
  EXPECT_DOUBLE_EQ(global.bmenuno, 3);
  EXPECT_DOUBLE_EQ(global.manaselect, 13);
  press(m.b, ACTION);
  EXPECT_DOUBLE_EQ(global.bmenuno, 0);
  EXPECT_DOUBLE_EQ(global.manaselect, 0) << "cancelling clears the preview";
  press(m.b, JUMP);
  // manaselect only shows the cost. The mana itself drops at the commit, from 20 by 13 to 7.
  EXPECT_DOUBLE_EQ(global.mana, 20) << "not taken while chosen";
  press(m.b, JUMP);
  EXPECT_DOUBLE_EQ(global.mana, 7);
  EXPECT_DOUBLE_EQ(global.charspecial[0], 203);
  EXPECT_DOUBLE_EQ(global.faceaction[0], 2);
  EXPECT_DOUBLE_EQ(global.manaselect, 0);
}

TEST(BattleMenus, AnActOpensTheBattleTextPhaseAfterTheLastMember) {
  Menu m({1, 2, 0});
  m.open();
  press(m.b, DOWN);
  press(m.b, JUMP);  // Talk: the ACT target
  ASSERT_DOUBLE_EQ(global.bmenuno, 11);
  press(m.b, JUMP);
  ASSERT_DOUBLE_EQ(global.bmenuno, 9);
  press(m.b, RIGHT);  // Threaten
  press(m.b, JUMP);
  // The enemy keeps which ACT was chosen, counted from 1, so cursor entry 1 is stored as 2.
  // global.acting marks the party slot that acts.
  EXPECT_DOUBLE_EQ(m.enemies[0]->acting, 2);
  EXPECT_DOUBLE_EQ(global.acting[0], 1);
  EXPECT_DOUBLE_EQ(global.charaction[0], 9);
  EXPECT_DOUBLE_EQ(global.faceaction[0], 2);
  EXPECT_DOUBLE_EQ(global.charturn, 1) << "Avery chooses next";
  EXPECT_DOUBLE_EQ(global.myfight, 0);
  press(m.b, JUMP);
  press(m.b, JUMP);  // Avery attacks
  // One ACT among the commands is enough to open phase 3 in place of 1, even though the last
  // commit was an attack.
  EXPECT_DOUBLE_EQ(global.myfight, 3) << "the battle text phase";
}

TEST(BattleMenus, AnAutomaticMemberNeverChooses) {
  Menu m({1, 4, 0});
  m.open();
  // These two confirms are the leader's Attack and its target. Nothing is pressed for slot 1,
  // whose charaction stays 0.
  press(m.b, JUMP);
  press(m.b, JUMP);
  EXPECT_DOUBLE_EQ(global.myfight, 1) << "after the leader the phase closes";
  EXPECT_DOUBLE_EQ(global.charaction[1], 0);
}

TEST(BattleMenus, BattleTextWriterPlace) {
  for (double mode : {1.0, 2.0}) {
    Menu m;
    m.open();
    global.border_enabled = mode;
    global.msg[0] = "%%";
    obj_writer* w = scr_battletext_default();
    // The wide mode moves only x: the writer starts 59 px from the view's left edge instead of 6,
    // at the same height.
    const double ws = mode == 2 ? 53 : 0;
    EXPECT_DOUBLE_EQ(w->xstart, m.b.s.engine.view.x + ws + 6);
    EXPECT_DOUBLE_EQ(w->ystart, m.b.s.engine.view.y + 186);
    EXPECT_DOUBLE_EQ(w->dialoguer, 1);
    EXPECT_DOUBLE_EQ(w->facer, 1);
    EXPECT_EQ(battle_controller()->battlewriter, w->id);
    m.b.s.engine.destroy(*w);
  }
}

// ---------------------------------------------------------------- the menu attack

TEST(BattleAttack, AttackCommitAndMenuAttackOnTheFixtureEnemy) {
  Menu m;
  m.open();
  press(m.b, JUMP);
  press(m.b, JUMP);
  EXPECT_DOUBLE_EQ(global.charaction[0], 1);
  EXPECT_DOUBLE_EQ(global.charspecial[0], 100);
  EXPECT_DOUBLE_EQ(global.faceaction[0], 1);
  const double mana = global.mana;
  // Stops in the frame of the hit. The checks below depend on it, since hurttimer counts down from
  // there.
  m.b.s.step_until([] { return global.enemyhp[0] < 50; }, 40);
  EXPECT_DOUBLE_EQ(global.enemyhp[0], 42) << "ATK 8 against DEF 0";
  EXPECT_DOUBLE_EQ(global.mana, mana + 4) << "a tenth of 50, less the level";
  EXPECT_DOUBLE_EQ(global.hittarget[0], 1);
  EXPECT_DOUBLE_EQ(m.enemies[0]->state, 3);
  EXPECT_DOUBLE_EQ(m.enemies[0]->hurttimer, 29) << "30, and one counted in its drawing";
  EXPECT_DOUBLE_EQ(m.b.leader->attacking, 1) << "the swing starts with it";
  bool popup = false;
  // One match among all the popups is enough, in whatever order they are visited. A staggered
  // popup would not start at the enemy's own x.
  m.b.s.engine.with<obj_dmgwriter>([&](obj_dmgwriter& p) { popup = popup || p.xstart == m.enemies[0]->x; });
  EXPECT_TRUE(popup) << "the first popup is not staggered";
  next_command_phase(m.b);
  EXPECT_DOUBLE_EQ(global.hittarget[0], 0) << "the staggering starts again each turn";
}

TEST(BattleAttack, RetargetingTakesTheNextPresentSlot) {
  struct Case {
    std::array<double, 3> present;
    double chosen, to, cancel;
  };
  // The search starts at the chosen slot, goes up and wraps after 2. With slots 0 and 2 present, 1
  // becomes 2; with only slot 1 present, 2 passes over 0 and ends on 1. With none present the
  // result is 3, which is no slot, and the cancel value 1 tells the caller not to use it.
  for (const Case& c : {Case{{1, 1, 1}, 1, 1, 0}, Case{{1, 0, 1}, 1, 2, 0}, Case{{1, 1, 0}, 2, 0, 0},
                        Case{{0, 1, 0}, 2, 1, 0}, Case{{0, 0, 0}, 0, 3, 1}}) {
    global.enemy = c.present;
    global.chartarget[0] = c.chosen;
    EXPECT_DOUBLE_EQ(scr_retarget(0), c.cancel);
    EXPECT_DOUBLE_EQ(global.chartarget[0], c.to);
    // scr_retarget_skill makes the same search but works on the variable passed to it, which it
    // changes in place.
    double star = c.chosen;
    global.chartarget[1] = 7;
    EXPECT_DOUBLE_EQ(scr_retarget_skill(star), c.cancel);
    EXPECT_DOUBLE_EQ(star, c.to);
  }
}

}  // namespace

namespace {

// ---------------------------------------------------------------- the tutorial

TEST(BattleTutorial, TextsFollowThePhasesAndEndWithTheFirstActionPhase) {
  for (std::array<double, 3> party : {std::array<double, 3>{1, 0, 0}, std::array<double, 3>{1, 2, 0}}) {
    Menu m(party);
    // open() is not used, because the first texts belong to the enemy phase that it would run
    // past.
    m.b.start();
    auto* bc = battle_controller();
    m.b.s.step(5);
    EXPECT_DOUBLE_EQ(bc->b_tutorial, 0) << "the first enemy phase";
    m.b.s.step_until([] { return global.turntimer >= global.turntimer_max; }, 500);
    m.b.s.step();
    EXPECT_DOUBLE_EQ(bc->b_tutorial, 1) << "the bar is full";
    m.b.s.tap(MENU);
    m.b.s.step(2);
    EXPECT_DOUBLE_EQ(bc->b_tutorial, 2) << "the party's turn";
    press(m.b, JUMP);
    // A plain tap, so that the text number is read before the two frames that let the phase move
    // on. With a lone leader this commit already closes the phase, so text 2 stays and text 3 is
    // never reached.
    m.b.s.tap(JUMP);  // the leader attacks
    const bool pair = party[1] != 0;
    EXPECT_DOUBLE_EQ(bc->b_tutorial, pair ? 3 : 2) << "text 3 only while the second member chooses";
    m.b.s.step(2);
    EXPECT_DOUBLE_EQ(global.flag[185], pair ? 0 : 1);
    if (pair) {
      press(m.b, JUMP);
      press(m.b, JUMP);
    }
    EXPECT_DOUBLE_EQ(global.flag[185], 1) << "done for good once the action phase runs";
  }
}

TEST(BattleTutorial, PadGlyphsStandInTheirGapsInBothLanguages) {
  for (const char* lang : {"en", "ru"}) {
    Menu m;
    global.lang = lang;
    if (global.lang == "ru")
      LANG_TEXTDATA_RU();
    else
      LANG_TEXTDATA_EN();
    m.b.start();
    for (int n : {0, 1, 2}) {
      // The second argument asks for the pad version, whose buttons are pictures placed in gaps of
      // the text. Without it the keys are named in the text itself and there are no glyphs.
      const auto t = battle_controller()->tutorial_text(n, true);
      ASSERT_EQ(t.glyphs.size(), n == 2 ? 3u : 1u) << lang << " text " << n;
      const auto keys = battle_controller()->tutorial_text(n, false);
      EXPECT_TRUE(keys.glyphs.empty());
      EXPECT_NE(keys.text.find('['), std::string::npos) << "key captions in brackets";
      for (const auto& g : t.glyphs) {
        EXPECT_GT(g.x, 0) << "inside its line";
        // Each glyph stands one pixel below the top of its line, so y less 1 must be a whole
        // multiple of the line height.
        EXPECT_EQ(std::fmod(g.y - 1, eng::string_height("A")), 0) << "on a line";
      }
    }
    // Puts the English text table back, so that the Russian one is not left for later tests.
    LANG_TEXTDATA_EN();
  }
}

}  // namespace
