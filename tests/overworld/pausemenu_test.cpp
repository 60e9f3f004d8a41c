// The pause menu: closing and cancel, the pages' rules (items, equipment,
// skills, settings, controls), the sliders and the gallery.
#include <SDL2/SDL.h>

#include "core/config.h"
#include "core/input.h"
#include "core/items.h"
#include "core/save.h"
#include "dialogue/obj_writer.h"
#include "engine/audio/audio.h"
#include "engine/io/ini_file.h"
#include "engine/runtime/platform.h"
#include "overworld/doors.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "overworld/pausemenu_draw.h"
#include "overworld/pausemenu_rules.h"
#include "tests/overworld/field_fixture.h"
#include "tests/support/temp_dir.h"

namespace {

using fixture::Stage;
using namespace pausemenu;

// A leader on a floor, the room's controller, and the menu opened by the leader.
struct Menu {
  // Members are destroyed in reverse order, so the stage and its objects are gone before the temp
  // folder object is; keep dir ahead of s.
  testing_support::TempDir dir;
  std::string old_save_dir;
  Stage s;
  obj_mainchar* leader = nullptr;
  obj_ovcontroller* ctl = nullptr;

  // The save folder is redirected and the party written before the leader and the controller are
  // created, so both start with them in place. Tests that need other globals set them after this
  // constructor and before open().
  explicit Menu(std::array<double, 3> chars = {1, 0, 0}) {
    old_save_dir = eng::platform().save_dir();
    eng::platform().set_save_dir(dir.path().string());
    global.char_ = chars;
    s.solid(-1000, 400, 4000, 16);
    leader = s.engine.create<obj_mainchar>(200, 352);
    ctl = s.engine.create<obj_ovcontroller>(0, 0);
    s.step(5);
  }
  // The platform object outlives the test, so without this later tests would go on using this
  // test's temp folder.
  ~Menu() { eng::platform().set_save_dir(old_save_dir); }

  void open() {
    s.tap(MENU);
    s.step(3);
  }
  // A press and two frames after it, so that the next press counts on its own.
  void press(int input) {
    s.tap(input);
    s.step(2);
  }
  // A raw key going down for one frame (the controls page reads the devices).
  void key(SDL_Keycode k) {
    // Feeds a state that holds only k, runs one frame on it, then feeds two empty states before
    // the closing frames, so the key is up again when the next press comes.
    eng::DeviceState d;
    d.keys = {k};
    s.engine.input().advance(d);
    s.step();
    s.engine.input().advance({});
    s.engine.input().advance({});
    s.step(2);
  }
  // Callers compare this count before and after a close instead of testing it against zero, so a
  // cover left over from the opening is not taken for a new one.
  int fades() { return s.engine.count(eng::kind_of<obj_persistentfadein>()); }
};

// global.interact is 5 while the menu is up and 0 in play; num[1] is the page, 0 for the top page
// and 1 for ITEMS. The first press is a bare tap and not open(), so that interact is also read
// right after it.
TEST(PauseMenu, OpeningPressNeverClosesAndMenuClosesOnlyFromTheTopPage) {
  Menu m;
  m.s.tap(MENU);
  EXPECT_DOUBLE_EQ(global.interact, 5);
  m.s.step(3);
  EXPECT_DOUBLE_EQ(global.interact, 5) << "the opening press does not close it";
  m.press(JUMP);  // ITEMS
  EXPECT_DOUBLE_EQ(m.ctl->num[1], 1);
  m.press(MENU);
  EXPECT_DOUBLE_EQ(global.interact, 5) << "MENU on another page does nothing";
  EXPECT_DOUBLE_EQ(m.ctl->num[1], 1);
  m.press(ESCAPE);
  EXPECT_DOUBLE_EQ(m.ctl->num[1], 1);
  m.press(ACTION);
  EXPECT_DOUBLE_EQ(m.ctl->num[1], 0) << "cancel goes back to the top page";
  EXPECT_DOUBLE_EQ(global.interact, 5);
  m.press(MENU);
  EXPECT_DOUBLE_EQ(global.interact, 0);
}

TEST(PauseMenu, CloseRequestsOnTheTopPageByKeyAndDebounce) {
  struct Case {
    int input;
    bool in_debounce;  // onebuffer not below zero, as right after a confirm
    bool closes;
    bool fade_cover;
  };
  // Two rows stand out. ESCAPE in the debounce is the one request that is refused, and SHIFT in
  // the debounce closes the menu but adds no fade cover. The other six close with a cover.
  for (const Case& c : {Case{MENU, false, true, true}, Case{MENU, true, true, true}, Case{ESCAPE, false, true, true},
                        Case{ESCAPE, true, false, false}, Case{ACTION, false, true, true},
                        Case{ACTION, true, true, true}, Case{SHIFT, false, true, true},
                        Case{SHIFT, true, true, false}}) {
    // Each case gets its own menu, because most of them close it and leave a cover behind, which
    // would spoil the count for the next row.
    Menu m;
    m.open();
    const int fades_before = m.fades();
    // Written after open() and right before the tap, so that none of the opening frames can change
    // it before the press arrives.
    if (c.in_debounce) m.ctl->onebuffer = 1;
    m.s.tap(c.input);
    SCOPED_TRACE(testing::Message() << "input " << c.input << (c.in_debounce ? " in the debounce" : ""));
    EXPECT_DOUBLE_EQ(global.interact, c.closes ? 0 : 5);
    EXPECT_EQ(m.fades() > fades_before, c.fade_cover);
    if (c.closes) {
      // This is the leader's own onebuffer, not the controller's counter that the case has just
      // set.
      EXPECT_GE(m.leader->onebuffer, 0) << "the leader keeps its debounce from the opening";
    }
  }
}

TEST(PauseMenu, CancelGoesUpOneLevelAndDropsAMemberChoice) {
  Menu m;
  // The bag must hold something before the list is entered: with no items the tab stays shut and
  // num[3] would never become 1.
  global.item[0] = 1;
  global.item[1] = 2;
  m.open();
  m.press(JUMP);  // ITEMS, items tab
  m.press(JUMP);  // the list
  EXPECT_DOUBLE_EQ(m.ctl->num[3], 1);
  m.press(JUMP);  // choose the member for Muesli Bar
  // num[4] and charselect name the same member in two ways. num[4] counts from 1 with 0 for none,
  // charselect counts from 0 with -1 for none, so member 1 gives 1 here and 0 on the next line.
  EXPECT_DOUBLE_EQ(m.ctl->num[4], 1);
  EXPECT_DOUBLE_EQ(global.charselect, 0);
  // One cancel drops two levels here: the member mark and the open list go together, while the
  // page stays on ITEMS. The second SHIFT then leaves the page, and the menu itself remains open.
  m.press(SHIFT);
  EXPECT_DOUBLE_EQ(m.ctl->num[4], 0);
  EXPECT_DOUBLE_EQ(m.ctl->num[3], 0) << "from a member choice, one cancel returns to the tab row";
  EXPECT_DOUBLE_EQ(m.ctl->num[1], 1);
  EXPECT_DOUBLE_EQ(global.charselect, -1);
  m.press(SHIFT);
  EXPECT_DOUBLE_EQ(m.ctl->num[1], 0);
  EXPECT_DOUBLE_EQ(global.interact, 5);
}

TEST(PauseMenu, TopCursorKeptInTheRoomAndContentsFadeInWithoutGliding) {
  Menu m;
  m.open();
  m.press(DOWN);
  m.press(DOWN);
  m.press(MENU);
  ASSERT_DOUBLE_EQ(global.interact, 0);
  m.s.step(4);
  m.s.tap(MENU);
  EXPECT_DOUBLE_EQ(m.ctl->num[0], 2) << "reopened on the entry last chosen";
  // Rows are 16 apart, so entry 2 stands at 38 + 32 = 70. The value is read straight after the
  // tap, when a cursor gliding down from entry 0 would still be short of it.
  EXPECT_DOUBLE_EQ(m.ctl->cy, 38 + 16 * 2) << "no glide while the contents fade in";
  m.s.step(4);
  EXPECT_DOUBLE_EQ(m.ctl->w_alpha, 1);
}

TEST(PauseMenu, UsingItemsClosesTheListUpAndFollowsIt) {
  Menu m;
  // HP starts far enough below the maximum that the whole gain shows: 5 becomes 13, a gain of 8,
  // well under 30, so no cap can hide a wrong amount.
  global.hp[1] = 5;
  global.max_hp[1] = 30;
  global.item = {1, 2, 4, 5, 0, 0, 0, 0, 0, 0, 0};
  m.open();
  m.press(JUMP);
  m.press(JUMP);
  m.press(RIGHT);  // slot 1: Cookies, for the whole party
  EXPECT_DOUBLE_EQ(m.ctl->itemcoord, 1);
  m.press(JUMP);
  EXPECT_DOUBLE_EQ(m.ctl->num[4], 4) << "an item for the whole party marks everyone";
  // From the mark for everyone, UP goes to the last member, which in a party of one is member 1.
  // The item is then used with that single mark, to show that the mark does not narrow whom it
  // heals.
  m.press(UP);
  EXPECT_DOUBLE_EQ(m.ctl->num[4], 1) << "the mark wraps within a party of one";
  m.press(JUMP);
  EXPECT_DOUBLE_EQ(global.hp[1], 13) << "the whole party is healed whatever member is marked";
  EXPECT_EQ(global.item[0], 1);
  EXPECT_EQ(global.item[1], 4) << "slots 2 and 3 move up one";
  EXPECT_EQ(global.item[2], 5);
  EXPECT_EQ(global.item[3], 0);
  // The cursor keeps its slot number, so after the bag closes up it stands on item 4, which moved
  // down from slot 2. The list stays open because items are left.
  EXPECT_DOUBLE_EQ(m.ctl->itemcoord, 1);
  EXPECT_DOUBLE_EQ(m.ctl->num[3], 1);
  // the last items: the cursor steps back and the emptied list returns to the tab row
  global.item = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  // The bag was rewritten behind an open list whose cursor stood on slot 1. That slot is empty
  // now, and the cursor must come back to slot 0 without any press.
  m.s.step(2);
  EXPECT_DOUBLE_EQ(m.ctl->itemcoord, 0);
  // The first press marks the party and the second uses the last item. The bag is then empty, so
  // the menu itself sets num[3] back to 0, with no cancel.
  m.press(JUMP);
  m.press(JUMP);
  EXPECT_EQ(global.item[0], 0);
  EXPECT_DOUBLE_EQ(m.ctl->num[3], 0);
  m.press(JUMP);
  EXPECT_DOUBLE_EQ(m.ctl->num[3], 0) << "no items: the tab does not open";
  m.press(RIGHT);
  m.press(JUMP);
  EXPECT_DOUBLE_EQ(m.ctl->num[3], 1) << "the equipment tab always opens";
}

TEST(PauseMenu, MemberStepWrapsWithinTheParty) {
  // The arguments are the current mark, the party size and the step. 4 is the mark for everyone: a
  // step back from it lands on the last member, so on 1, 2 or 3 by party size, and a step forward
  // lands on member 1.
  EXPECT_DOUBLE_EQ(member_step(4, 1, -1), 1);
  EXPECT_DOUBLE_EQ(member_step(4, 2, -1), 2);
  EXPECT_DOUBLE_EQ(member_step(4, 2, 1), 1);
  EXPECT_DOUBLE_EQ(member_step(4, 3, -1), 3);
  EXPECT_DOUBLE_EQ(member_step(1, 3, -1), 3);
  EXPECT_DOUBLE_EQ(member_step(3, 3, 1), 1);
  EXPECT_DOUBLE_EQ(member_step(1, 1, 1), 1);
}

TEST(PauseMenu, EquippingTable) {
  // weapons: 1 Stick (anyone), 2 the player character's, 3 Melphis's glove, 4 Wooden Sword;
  // armour: 1 Bandage, 2 bracelet (anyone), 3 hat (Avery's)
  struct Case {
    // 1 picks the weapon arrays; any other value is read as armour below, and the table uses 2.
    int column;
    // m is the character's number and indexes charweapon or chararmor directly. worn is the piece
    // that character has on, and slot is the piece in bag slot 2; 0 means empty in both.
    double m, worn, slot;
    // Allowed does not mean that something changes: Avery may choose an empty slot with a weapon
    // on, yet keeps it. That is why the outcome is checked through worn_after and slot_after as
    // well.
    bool allowed;
    double worn_after, slot_after;
  };
  const Case cases[] = {
      {1, 1, 0, 1, true, 1, 0},   // equip
      {1, 1, 1, 0, true, 0, 1},   // the player character unequips into the bag
      {1, 2, 1, 0, true, 1, 0},   // anyone else: allowed, and nothing changes
      {1, 1, 4, 1, true, 1, 4},   // swap
      {1, 2, 0, 2, false, 0, 2},  // someone else's weapon
      {1, 4, 0, 3, false, 0, 3},  // Melphis takes no weapon, not even his own
      {1, 3, 0, 1, false, 0, 1},  // nor Roui
      {1, 1, 0, 0, true, 0, 0},   // both empty
      {2, 2, 0, 3, true, 3, 0},   // Avery's hat
      {2, 1, 0, 3, false, 0, 3},
      {2, 3, 1, 0, true, 0, 1},  // any member unequips armour
      {2, 1, 1, 2, true, 2, 1},  // swap
  };
  for (const Case& c : cases) {
    // Runs before the worn piece and the bag slot are written, so that those two values are the
    // ones the case is judged on.
    scr_initgame();
    const auto m = static_cast<size_t>(c.m);
    (c.column == 1 ? global.charweapon : global.chararmor)[m] = c.worn;
    (c.column == 1 ? global.weapon : global.armor)[2] = c.slot;
    SCOPED_TRACE(testing::Message() << "column " << c.column << " member " << c.m << " worn " << c.worn << " slot "
                                    << c.slot);
    // The check comes before the apply, since the apply may swap the pieces that the answer
    // depends on. It must also leave both as they are: if it swapped them itself, the apply would
    // start from the wrong state and the values after it would not match.
    EXPECT_EQ(equip_check(c.column, c.m, 2).allowed, c.allowed);
    const EquipOutcome o = equip_apply(c.column, c.m, 2);
    EXPECT_EQ(o.allowed, c.allowed);
    EXPECT_DOUBLE_EQ((c.column == 1 ? global.charweapon : global.chararmor)[m], c.worn_after);
    EXPECT_DOUBLE_EQ((c.column == 1 ? global.weapon : global.armor)[2], c.slot_after);
  }
}

TEST(PauseMenu, EquippingOnThePageRebuildsTheBonusCache) {
  Menu m({1, 2, 0});
  // Both pieces are written straight into the globals and not through the page. The Bandage, 1,
  // lies in the bag and the bracelet, 2, is on Avery, so the swap has to leave 2 in the bag and 1
  // on her.
  global.armor[0] = 1;
  global.chararmor[2] = 2;  // Avery wears the bracelet
  m.open();
  m.press(JUMP);
  m.press(RIGHT);
  m.press(JUMP);   // equipment list, weapons column
  m.press(RIGHT);  // armour
  m.press(JUMP);   // member 1
  m.press(DOWN);   // Avery
  EXPECT_DOUBLE_EQ(m.ctl->num[4], 2);
  m.press(JUMP);
  EXPECT_DOUBLE_EQ(global.chararmor[2], 1) << "swapped";
  EXPECT_DOUBLE_EQ(global.armor[0], 2);
  // itemdef is stored apart from chararmor, so changing the worn piece alone would leave it stale.
  // The first index is the character, here 2 for Avery.
  EXPECT_DOUBLE_EQ(global.itemdef[2][1], 1) << "the cache follows at once";
  EXPECT_DOUBLE_EQ(m.ctl->num[4], 0);
  EXPECT_DOUBLE_EQ(m.ctl->num[3], 1) << "back in the list on the same row";
}

TEST(PauseMenu, SkillListHoldRepeatAndBattleSkill) {
  Menu m({1, 0, 0});
  // Row 0 is Talk and row 1 is Glide; the rows with 0 are empty, but the cursor still walks over
  // them. The 999 at index 10 is not a row, so the last place the cursor can reach is 9.
  global.skill[1] = {1, 4, 0, 0, 0, 0, 0, 0, 0, 0, 999};  // Talk, Glide (a field skill)
  global.battleskill[1] = 1;
  m.open();
  m.press(DOWN);
  m.press(JUMP);  // ABILITIES
  ASSERT_DOUBLE_EQ(m.ctl->num[1], 2);
  m.press(JUMP);  // the skill list
  ASSERT_DOUBLE_EQ(m.ctl->num[3], 1);
  m.press(DOWN);
  m.press(JUMP);
  EXPECT_DOUBLE_EQ(global.battleskill[1], 1) << "a field skill is refused";
  // Back to row 0, so that the hold below needs exactly nine steps to reach row 9.
  m.press(UP);
  m.s.hold(DOWN);
  int frames = 0;
  // The limit of 100 frames ends the loop if the cursor stalls, so the test fails on the frame
  // count instead of hanging.
  while (m.ctl->num[7] < 9 && frames < 100) {
    m.s.step();
    ++frames;
  }
  // Nine steps are needed: one in frame 1, one in frame 16, then seven more at 4 frames each, so
  // 16 + 28 = 44.
  EXPECT_EQ(frames, 44) << "a step at the press, at the 16th frame held, then every 4th";
  // The key is still held, and ten frames are more than two repeat intervals, so a cursor that
  // wrapped or ran on would show it.
  m.s.step(10);
  EXPECT_DOUBLE_EQ(m.ctl->num[7], 9) << "and it stops at the last row";
  m.s.release(DOWN);
}

TEST(PauseMenu, SliderStepsAtTheEnds) {
  double v = 0.95;
  // Five steps of 0.01 lead from 0.95 to 1. Adding 0.01 in binary gathers small rounding errors,
  // so the end has to be reached by clamping and not by hitting it exactly.
  for (int i = 0; i < 5; ++i) v = slider_step(v, 1);
  EXPECT_DOUBLE_EQ(v, 1);
  EXPECT_EQ(percent(v), 100);
  EXPECT_DOUBLE_EQ(slider_step(1, 1), 1);
  EXPECT_DOUBLE_EQ(slider_step(0, -1), 0);
  EXPECT_DOUBLE_EQ(slider_step(1, -1), 0.99);
  // a long slide drifts off the grid; the ends still hold
  v = 1;
  // A hundred steps cover the whole range and the other fifty push against the end. After so many
  // subtractions the value need not be exactly 0, so the test asks for the bound and for the
  // percentage shown, not for an exact value.
  for (int i = 0; i < 150; ++i) v = slider_step(v, -1);
  EXPECT_GE(v, 0);
  EXPECT_EQ(percent(v), 0);
  for (int i = 0; i < 150; ++i) v = slider_step(v, 1);
  EXPECT_LE(v, 1);
  EXPECT_EQ(percent(v), 100);
  EXPECT_DOUBLE_EQ(colour_step(255, 1), 255);
  EXPECT_DOUBLE_EQ(colour_step(0, -1), 0);
}

TEST(PauseMenu, VolumeEditOnTheSettingsPage) {
  Menu m;
  // Close to the top on purpose: five steps reach 1, so the last frames of the hold below push
  // against the end.
  global.flag[16] = 0.95;
  m.open();
  m.press(DOWN);
  m.press(DOWN);
  m.press(JUMP);  // CONFIG
  ASSERT_DOUBLE_EQ(m.ctl->num[1], 4);
  m.press(JUMP);  // the box
  EXPECT_DOUBLE_EQ(m.ctl->num[5], 1);
  m.press(JUMP);  // edit music
  EXPECT_DOUBLE_EQ(m.ctl->num[3], 1);
  m.s.hold(RIGHT);
  m.s.step(8);
  m.s.release(RIGHT);
  EXPECT_DOUBLE_EQ(global.flag[16], 1);
  EXPECT_DOUBLE_EQ(m.ctl->muschange, 1);
  m.press(JUMP);  // the edit ends; the box stays
  m.press(DOWN);  // the sound row
  m.press(JUMP);
  m.s.hold(LEFT);
  m.s.step(10);
  m.s.release(LEFT);
  // Ten frames held are ten steps of 0.01 down from 1. Unlike the list cursor, a slider has no
  // repeat delay. The tolerance covers the rounding of the repeated subtraction.
  EXPECT_NEAR(global.flag[17], 0.9, 1e-9);
  EXPECT_NEAR(eng::audio().group_gain(), 0.9, 1e-9) << "the sound group follows at once";
  // The gain belongs to the shared audio object and outlives this menu, so it is put back before
  // later tests run.
  eng::audio().set_group_gain(1);
  // The sound row is still being edited, so this one cancel ends the edit and closes the box
  // together, and only the page is left.
  m.press(ACTION);
  EXPECT_DOUBLE_EQ(m.ctl->num[5], 0) << "cancel from an edit closes the box";
  EXPECT_DOUBLE_EQ(m.ctl->num[3], 0);
  EXPECT_DOUBLE_EQ(m.ctl->muschange, 0);
  EXPECT_DOUBLE_EQ(m.ctl->num[1], 4);
}

TEST(PauseMenu, SettingsCyclesWriteTheSettingsFile) {
  EXPECT_DOUBLE_EQ(next_text_speed(2), 3);
  EXPECT_DOUBLE_EQ(next_text_speed(3), 1);
  EXPECT_DOUBLE_EQ(next_text_speed(1), 2);
  Menu m;
  global.border_enabled = 1;
  m.open();
  m.press(DOWN);
  m.press(DOWN);
  m.press(JUMP);
  for (int i = 0; i < 5; ++i) m.press(DOWN);  // Border
  ASSERT_DOUBLE_EQ(m.ctl->num[8], 5);
  // Starting from 1 the setting goes to 2, wraps to 0 and comes back to 1. Since it ends where it
  // began, the file is read after each press. The default of -1 is none of the three values, so a
  // missing key fails too.
  for (double want : {2.0, 0.0, 1.0}) {
    m.press(JUMP);
    m.s.step(2);
    EXPECT_DOUBLE_EQ(global.border_enabled, want);
    EXPECT_DOUBLE_EQ(config_read_number("SCREEN", "BORDER", -1), want) << "rewritten at each step";
  }
  m.press(DOWN);  // Fullscreen Scaling: only in full screen
  m.press(JUMP);
  EXPECT_DOUBLE_EQ(global.gamescale, 0);
}

TEST(PauseMenu, BorderClampIsSkippedForAViewWiderThanTheRoom) {
  // The view keeps its centre when its width changes between 427 and 320, so x moves by half the
  // difference, 53.5. 100 + 53.5 is 153.5; 300 + 53.5 is held at 640 - 320 = 320; 10 - 53.5 is
  // held at 0. In the last case a view of 427 cannot fit a room of 320, so -53 - 53.5 = -106.5
  // stays.
  EXPECT_DOUBLE_EQ(border_view_x(100, 1, 2, 320, 640), 153.5);
  EXPECT_DOUBLE_EQ(border_view_x(300, 1, 2, 320, 640), 320) << "held within the room";
  EXPECT_DOUBLE_EQ(border_view_x(10, 2, 0, 427, 640), 0);
  EXPECT_DOUBLE_EQ(border_view_x(-53, 2, 0, 427, 320), -106.5) << "no place in the room: left as it is";
}

TEST(PauseMenu, ReturnToTitleWaitsForAFadeThatRunsAlready) {
  Menu m;
  bool restarted = false;
  // The callback only raises a flag, which lets the wait at the end stop on the frame in which the
  // restart is asked for.
  m.s.engine.on_restart = [&](eng::Engine&) { restarted = true; };
  auto* fade = m.s.engine.create<obj_fadeout>(0, 0);
  // Slow enough that this fade-out is still running after all the presses that lead to the return
  // row; a fade that had ended would leave nothing to wait for.
  fade->fadespeed = 0.01;
  m.open();
  m.press(DOWN);
  m.press(DOWN);
  m.press(JUMP);
  for (int i = 0; i < 7; ++i) m.press(DOWN);
  m.press(JUMP);
  EXPECT_DOUBLE_EQ(m.ctl->page, 9);
  EXPECT_EQ(m.s.engine.count(eng::kind_of<obj_fadeout>()), 1) << "no second fade-out";
  EXPECT_DOUBLE_EQ(config_read_number("SKIPINTRO", "SKIPINTRO", 0), 1);
  // On the settings page ACTION would go back, and MENU is the key that closes the top page. Here
  // both must be ignored, since leaving the menu now would give control back while the restart is
  // pending.
  m.press(ACTION);
  m.press(MENU);
  EXPECT_DOUBLE_EQ(global.interact, 5) << "no input while returning";
  EXPECT_DOUBLE_EQ(m.ctl->num[1], 4);
  double alpha = 0;  // the fade's opacity as the last frame before the restart left it
  m.s.step_until(
      [&] {
        // The opacity is sampled only while no restart has come, so the fade is not touched
        // afterwards and alpha keeps the value of the frame before.
        if (!restarted) alpha = fade->image_alpha;
        return restarted;
      },
      200);
  EXPECT_TRUE(restarted);
  EXPECT_GE(alpha, 1) << "the restart comes once the screen is black";
}

TEST(PauseMenu, BindingTable) {
  struct Case {
    int row;
    int key;
    std::vector<std::pair<int, double>> expect;  // input, key code
  };
  // defaults: DOWN 40, RIGHT 39, UP 38, LEFT 37, JUMP 90 (Z), ACTION 88 (X), MENU 32, GRAB 67, MAGIC 68
  const Case cases[] = {
      {JUMP, 88, {{JUMP, 88}, {ACTION, 90}}},                // ACTION's key: the two swap
      {GRAB, 16, {{GRAB, 16}, {SHIFT, -1}, {ENTER, 13}}},    // Shift bound: SHIFT off
      {MAGIC, 13, {{MAGIC, 13}, {ENTER, -1}, {SHIFT, 16}}},  // Enter bound: ENTER off
      {MENU, 81, {{MENU, 81}, {ESCAPE, 27}}},
  };
  for (const Case& c : cases) {
    // Each row starts from the default bindings, so a swap made by one case cannot leak into the
    // next.
    global.input_k = ShellState{}.input_k;
    // A key held by another row is swapped: JUMP takes 88 and ACTION gets JUMP's old 90. Keys 16
    // and 13 are different: SHIFT or ENTER is set to -1 and does not receive the old key of the
    // row.
    bind_key(c.row, c.key);
    for (auto [input, code] : c.expect)
      EXPECT_DOUBLE_EQ(global.input_k[static_cast<size_t>(input)], code)
          << "row " << c.row << " key " << c.key << " input " << input;
  }
  // Shift bound and then replaced: SHIFT is Shift again
  global.input_k = ShellState{}.input_k;
  // There is no reset between these two calls. The first sets SHIFT to -1, and the second has to
  // notice that 16 has become free and give it back.
  bind_key(GRAB, 16);
  bind_key(GRAB, 81);
  EXPECT_DOUBLE_EQ(global.input_k[SHIFT], 16);
  // captures: the last of the scan order wins; Enter and Escape end the wait with nothing
  EXPECT_EQ(capture_key({65, 90}, false).key, 90);
  EXPECT_EQ(capture_key({90, 37}, false).key, 37) << "arrows come after the letters";
  // A capture has two results: the key, which may be absent, and whether the wait is over. Enter
  // gives no key but ends the wait, while an empty set gives neither, so the page goes on waiting.
  EXPECT_FALSE(capture_key({13}, false).key);
  EXPECT_TRUE(capture_key({13}, false).ends_wait);
  EXPECT_FALSE(capture_key({27, 65}, false).key);
  EXPECT_FALSE(capture_key({65}, true).key) << "a Windows key held";
  EXPECT_FALSE(capture_key({}, false).ends_wait);
  // the left trigger sets the flag, which stays when it is bound elsewhere
  double flag = 0;
  global.input_g = ShellState{}.input_g;
  bind_pad(JUMP, 32775, flag);
  EXPECT_DOUBLE_EQ(flag, 1);
  EXPECT_DOUBLE_EQ(global.input_g[JUMP], 32775);
  bind_pad(ACTION, 32775, flag);
  EXPECT_DOUBLE_EQ(global.input_g[JUMP], 32771) << "swapped with ACTION's former button";
  EXPECT_DOUBLE_EQ(flag, 1);
  // The second list is the scan order, which is not numeric, as 32774 comes last. Of the two
  // buttons held, 32775 stands later in it than 32770 and so wins.
  EXPECT_EQ(capture_pad({32770, 32775}, {32769, 32770, 32771, 32772, 32773, 32775, 32774}), 32775);
  // every key the page can capture has a caption
  scr_ascii_input_names();
  for (int k : {44, 47, 59, 61, 92, 93, 96, 90, 13})
    EXPECT_NE(bound_key_caption(k), "") << k;
  // The binding tables are global and no fixture is used here, so the defaults are put back by
  // hand for the tests that follow.
  global.input_k = ShellState{}.input_k;
  global.input_g = ShellState{}.input_g;
}

TEST(PauseMenu, ControlsPageCapturesSwapsAndDoneWritesTheFileWhole) {
  Menu m;
  global.input_k = ShellState{}.input_k;
  // Not 0, so that the file read back below shows that its name follows the chosen file.
  global.filechoice = 2;
  m.open();
  m.press(DOWN);
  m.press(DOWN);
  m.press(JUMP);  // CONFIG
  m.press(DOWN);
  m.press(JUMP);  // Controls
  ASSERT_DOUBLE_EQ(m.ctl->page, 1);
  m.press(ACTION);
  EXPECT_DOUBLE_EQ(m.ctl->page, 1) << "cancel does nothing on the controls page";
  for (int i = 0; i < 4; ++i) m.press(DOWN);  // JUMP's row
  m.press(JUMP);
  EXPECT_DOUBLE_EQ(m.ctl->control_select_con, 1);
  // The wait is fed through key(), since a capture reads the raw devices. Enter must end it and
  // leave JUMP on its old 90.
  m.key(SDLK_RETURN);
  EXPECT_DOUBLE_EQ(m.ctl->control_select_con, 0) << "Enter ends the wait";
  EXPECT_DOUBLE_EQ(global.input_k[JUMP], 90);
  m.press(JUMP);
  m.key(SDLK_x);  // ACTION's key
  EXPECT_DOUBLE_EQ(global.input_k[JUMP], 88);
  EXPECT_DOUBLE_EQ(global.input_k[ACTION], 90);
  EXPECT_DOUBLE_EQ(m.ctl->control_select_con, 0);
  // JUMP is row 4, so five steps down reach row 9, which is Done.
  for (int i = 0; i < 5; ++i) m.press(DOWN);  // Done
  ASSERT_DOUBLE_EQ(m.ctl->num[9], 9);
  m.press(ENTER);
  EXPECT_DOUBLE_EQ(m.ctl->page, 0);
  EXPECT_DOUBLE_EQ(m.ctl->num[8], 1) << "back on Controls";
  const eng::IniFile ini(binding_file_name(2));
  // Every input is looked for in both sections, not only the two that were swapped: the file has
  // to be complete even for bindings that nobody touched.
  for (int n = 0; n < input_count; ++n) {
    EXPECT_TRUE(ini.key_exists("KEYBOARD_CONTROLS", std::to_string(n)));
    EXPECT_TRUE(ini.key_exists("GAMEPAD_CONTROLS", std::to_string(n)));
  }
  EXPECT_DOUBLE_EQ(ini.read_number("KEYBOARD_CONTROLS", "4", 0), 88);
  EXPECT_DOUBLE_EQ(ini.read_number("KEYBOARD_CONTROLS", "5", 0), 90);
  EXPECT_TRUE(ini.key_exists("SHOULDERLB_REASSIGN", "SHOULDERLB_REASSIGN"));
  global.input_k = ShellState{}.input_k;
}

TEST(PauseMenu, DescriptionsAreShownAsLetters) {
  Stage s;
  // msg[1] is bait. If the % still worked as a message mark, the writer would move on to it, and
  // msgno and the number of letters would both be wrong.
  global.msg[0] = plain_letters("Gives 25% more / less");
  global.msg[1] = "stale";
  auto* w = s.engine.create<obj_writer>(0, 0);
  s.step(120);
  ASSERT_TRUE(s.engine.exists(w->id));
  EXPECT_DOUBLE_EQ(w->msgno, 0) << "a % never moves on to the next message";
  EXPECT_EQ(w->letters.size(), std::string("Gives 25% more / less").size());
  // and a long one still wraps at its spaces
  const std::string long_text = "Restores 50% of a member's HP and calms the enemies a little.";
  global.msg[0] = plain_letters(long_text);
  auto* w2 = s.engine.create<obj_writer>(0, 40);
  s.step(3);
  const size_t at = w2->mystring.find(U'&');
  ASSERT_NE(at, std::u32string::npos);
  // One index is used on both strings. This holds because each letter stays one character through
  // plain_letters, and because the wrap puts the & in place of a space instead of inserting it.
  EXPECT_EQ(long_text[at], ' ');
}

TEST(PauseMenu, GalleryMovesAmongCollectedArtsAndClosesToPlay) {
  Menu m;
  // flag[2000 + n] says that art n is collected, and flag[2200] holds the art on show. With art 0
  // alone, LEFT and RIGHT find nowhere else to go.
  global.flag[2000] = 1;
  global.flag[2200] = 0;
  m.open();
  m.press(JUMP);
  m.press(RIGHT);
  m.press(RIGHT);
  m.press(JUMP);  // the key list
  m.press(JUMP);  // the scrapbook
  ASSERT_DOUBLE_EQ(global.interact, 6);
  m.press(LEFT);
  m.press(RIGHT);
  EXPECT_DOUBLE_EQ(global.flag[2200], 0) << "only art 0 is collected";
  // Collected while the gallery is open. RIGHT then has to pass over arts 1 to 3, which are
  // missing, and land on 4.
  global.flag[2004] = 1;
  m.press(RIGHT);
  EXPECT_DOUBLE_EQ(global.flag[2200], 4);
  m.press(JUMP);
  EXPECT_DOUBLE_EQ(m.ctl->hide, 1);
  // The gallery was opened from ITEMS, yet the close gives interact 0 and not 5. The page must be
  // reset as well, or the next opening would start on ITEMS.
  m.press(ACTION);
  EXPECT_DOUBLE_EQ(global.interact, 0) << "straight back to play";
  m.s.step(3);
  m.s.tap(MENU);
  EXPECT_DOUBLE_EQ(global.interact, 5);
  EXPECT_DOUBLE_EQ(m.ctl->num[1], 0) << "the menu opens on the top page";
}

}  // namespace
