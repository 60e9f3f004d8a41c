// The battle's phases on the real frame order: the enemy phase and its end
// key, the command phase's opening, the action phase's timetable after a
// commit and after an ACT, victory, escape, the door exit and defeat.
#include <cmath>

#include "battle/obj_bulletparent.h"
#include "battle/obj_dmgwriter.h"
#include "battle/obj_manabar.h"
#include "core/audio_functions.h"
#include "core/input.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_writer.h"
#include "overworld/doors.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle_fixture::Battle;
using battle_fixture::fx_enemy;
using battle_fixture::fx_probe;

// Two globals carry the phase. mnfight is 1 while an enemy phase is requested, 2 while it runs and
// 0 in the party's turn; myfight is -1 during the enemy phase, 0 with the menus open, 3 for the
// ACT text, 1 for the action phase and 7 after victory. The timer already reads 1 when start
// returns, so 417 more frames give 418.
TEST(BattleFlow, EnemyPhaseLastsUntilTheEndKeyAfterTheTimerIsFull) {
  Battle b;
  b.enemy(0, 260);
  auto* bullet = b.s.engine.create<obj_bulletparent>(-500, 0);
  b.s.engine.create<obj_bulletgenparent>(0, 0);
  obj_battlecontroller* bc = b.start();
  ASSERT_NE(bc, nullptr);
  EXPECT_DOUBLE_EQ(global.mnfight, 2) << "the first enemy took the requested phase before the controller counted";
  EXPECT_DOUBLE_EQ(global.myfight, -1);
  EXPECT_DOUBLE_EQ(global.turntimer, 1);
  b.s.step(417);
  EXPECT_DOUBLE_EQ(global.turntimer, 418);
  // The tap runs a frame of its own. The three frames after it show that an early press is
  // dropped, not kept until the timer reaches 420.
  b.s.tap(MENU);  // at 419: too early
  b.s.step(3);
  EXPECT_DOUBLE_EQ(global.mnfight, 2);
  EXPECT_DOUBLE_EQ(bullet->active, 1);
  EXPECT_DOUBLE_EQ(global.turntimer, 420) << "held once full";
  b.s.tap(SHIFT);
  EXPECT_DOUBLE_EQ(bullet->active, 0) << "the bullets stop hurting at once";
  EXPECT_FALSE(b.s.engine.exists_kind(eng::kind_of<obj_bulletgenparent>()));
  EXPECT_DOUBLE_EQ(global.mnfight, 2);
  b.s.step();
  EXPECT_DOUBLE_EQ(global.mnfight, 0) << "the command phase opens in the next frame";
  EXPECT_DOUBLE_EQ(global.myfight, 0);
  EXPECT_DOUBLE_EQ(global.charturn, 0);
  EXPECT_DOUBLE_EQ(bc->intro, 1);
}

TEST(BattleFlow, TheEndKeyOpensTheCommandPhaseWithItsSoundOnce) {
  Battle b({1, 0, 0}, true);
  b.enemy(0, 260);
  b.start();
  b.s.step_until([] { return global.turntimer >= 420; });
  // This frame only takes the key; the phase opens in the next one, so the sound cannot have
  // started yet. The second tap supplies that next frame, and its press must not disturb the
  // opening.
  b.s.tap(MENU);
  EXPECT_EQ(snd_is_playing(46), 0);
  b.s.tap(MENU);  // a second press in the same phase
  EXPECT_EQ(snd_is_playing(46), 1) << "sound 46 with the command phase";
  EXPECT_DOUBLE_EQ(global.myfight, 0);
  EXPECT_DOUBLE_EQ(battle_controller()->reset, 0);
}

TEST(BattleFlow, CommandPhaseHealsTheDownedAndChoosesTheFirstWhoCan) {
  struct Case {
    std::array<double, 3> chars;
    double leader_hp;
    // The -1 in the last case is a filler: when the phase closes at once, charturn is not
    // compared.
    double first;       // charturn after the opening
    double myfight;     // 0 a menu is open, 1 the phase closed at once
    double popup_type;  // of the leader's heal, 0 none
    double hp_after;
  };
  // 30 HP: an eighth is 4; a revival gives at least a sixth, 5.
  for (const Case& c : {Case{{1, 2, 0}, 20, 0, 0, 0, 20}, Case{{1, 2, 0}, -15, 1, 0, 3, -11},
                        Case{{1, 2, 0}, -3, 0, 0, 5, 5}, Case{{1, 4, 0}, -15, -1, 1, 3, -11}}) {
    // An eighth of 30 is 3.75, rounded up to 4. From -15 that gives -11, still down, so the turn
    // goes to slot 1. From -3 it would give 1, which counts as a revival and is raised to 5. In
    // the last case slot 1 holds character 4, who gets no menu; with the leader still down nobody
    // can choose, and the phase goes straight to the action phase.
    Battle b(c.chars);
    b.enemy(0, 260);
    b.start();
    global.item[0] = 1;
    // hp is indexed by character number, chardead by party slot: the leader is character 1 in slot
    // 0, hence the two different indices.
    global.hp[1] = c.leader_hp;
    if (c.leader_hp <= 0) global.chardead[0] = 1;
    b.to_command_phase();
    EXPECT_DOUBLE_EQ(global.hp[1], c.hp_after) << c.leader_hp;
    if (c.myfight == 0) {
      EXPECT_DOUBLE_EQ(global.charturn, c.first) << c.leader_hp;
    }
    EXPECT_DOUBLE_EQ(global.myfight, c.myfight) << c.leader_hp;
    EXPECT_DOUBLE_EQ(global.item[0], 1) << "the inventory is unchanged";
    auto* popup = b.s.engine.first<obj_dmgwriter>();
    if (c.popup_type == 0) {
      EXPECT_EQ(popup, nullptr);
    } else {
      ASSERT_NE(popup, nullptr);
      EXPECT_DOUBLE_EQ(popup->type, c.popup_type);
    }
  }
}

// When the skill phase is made and when each member is started and the phase ends, in frames from its making.
struct Timetable {
  std::vector<int> starts;  // in slot order of the starts
  // Stays -1 if the phase has not ended within the watched frames, so a stuck battle fails the
  // comparison instead of looping forever.
  int end = -1;
};

// Steps the battle until mnfight leaves 0, so it has to be called while the party's turn is still
// on. The caller passes the frame all counts start from and each slot's resting bstate, against
// which a change marks the member's start.
Timetable watch(Battle& b, uint64_t made, std::array<double, 3> before) {
  Timetable t;
  std::array<bool, 3> started{};
  const uint64_t until = made + 400;
  while (b.s.engine.frame() < until && t.end < 0) {
    b.s.step();
    // The counter has already moved past the frame just stepped, hence the minus 1.
    const int at = static_cast<int>(b.s.engine.frame() - 1 - made);
    for (int s = 0; s < 3; ++s) {
      PartyMember* pm = party_member(s);
      // An attack is carried out in the frame it is handed over: its swing shows it.
      const bool acting = pm && (pm->bstate != before[static_cast<size_t>(s)] || pm->attacking == 1);
      // The latch lists each member once, at the first frame seen acting, even though the acting
      // state lasts for many frames.
      if (acting && !started[static_cast<size_t>(s)]) {
        started[static_cast<size_t>(s)] = true;
        t.starts.push_back(at);
      }
    }
    if (global.mnfight != 0) t.end = at;
  }
  return t;
}

// Each acting member takes 45 frames and the first starts at 10, so three give 10, 55, 100 and the
// end at 145. An idle member between two acting ones costs one frame: 10 + 45 + 1 = 56, then 101.
// Idle members before the first or after the last add nothing, so a lone middle member starts at
// 10 and ends at 55. With nobody acting the phase still lasts 56 frames.
TEST(BattleFlow, ActionPhaseTimetableAfterACommit) {
  struct Case {
    std::array<double, 3> action;
    std::vector<int> starts;
    int end;
  };
  for (const Case& c : {Case{{1, 1, 1}, {10, 55, 100}, 145}, Case{{1, 0, 1}, {10, 56}, 101},
                        Case{{0, 1, 0}, {10}, 55}, Case{{0, 0, 0}, {}, 56}}) {
    Battle b({1, 2, 3});
    b.enemy(0, 260);
    // The last member commits in the normal update before the controller's slides, as the menus do.
    auto* probe = b.s.engine.create<fx_probe>(0, 0);
    uint64_t made = 0;
    b.start();
    b.to_command_phase();
    probe->normal = [&] {
      // The hook runs on every frame, so it must commit only once and only while the menus are
      // open; a second commit would move the frame the counts start from.
      if (made != 0 || global.myfight != 0) return;
      global.charaction = c.action;
      global.charturn = 2;
      made = b.s.engine.frame();
      scr_endturn();
    };
    b.s.step();
    ASSERT_NE(made, 0u);
    EXPECT_DOUBLE_EQ(global.myfight, 1);
    const Timetable t = watch(b, made, {0, 0, 0});
    EXPECT_EQ(t.starts, c.starts);
    EXPECT_EQ(t.end, c.end);
    EXPECT_DOUBLE_EQ(global.mnfight, 1) << "the next enemy phase is requested";
    EXPECT_DOUBLE_EQ(global.myfight, -1);
  }
}

// Here the frames count from the end of the ACT's text, not from the commit. The member who acted
// is not started again and takes no time: the other two start at 10 and 55 and the phase ends at
// 100. An ACT alone leaves nobody to start and ends at 56, like a turn in which nobody acts.
TEST(BattleFlow, ActionPhaseTimetableAfterAnAct) {
  struct Case {
    std::array<double, 3> chars;
    std::array<double, 3> action;
    std::vector<int> starts;
    int end;
  };
  for (const Case& c : {Case{{1, 0, 0}, {9, 0, 0}, {}, 56}, Case{{1, 2, 3}, {9, 1, 1}, {10, 55}, 100}}) {
    Battle b(c.chars);
    fx_enemy* e = b.enemy(0, 260);
    auto* probe = b.s.engine.create<fx_probe>(0, 0);
    uint64_t text_from = 0;
    obj_battlecontroller* bc = b.start();
    b.to_command_phase();
    probe->normal = [&] {
      if (text_from != 0 || global.myfight != 0) return;
      global.charaction = c.action;
      global.acting[0] = 1;
      e->acting = 1;
      global.charturn = 2;
      text_from = b.s.engine.frame();
      scr_endturn();
    };
    b.s.step();
    ASSERT_NE(text_from, 0u);
    EXPECT_DOUBLE_EQ(global.myfight, 3) << "the battle text phase";
    // The bottom box is full after 15 frames and its writer opens in the next.
    const int full = b.s.step_until([&] { return bc->bp >= bc->bpy; }, 100);
    EXPECT_EQ(full, 15);
    EXPECT_FALSE(b.s.engine.exists_kind(eng::kind_of<obj_writer>()));
    b.s.step();
    EXPECT_DOUBLE_EQ(bc->drawwriter, 1);
    b.s.step_until([&] { return e->act_end_frame != 0; }, 300);
    ASSERT_NE(e->act_end_frame, 0u);
    EXPECT_GE(e->act_end_frame - text_from, 70u) << "the reaction stays at least 70 frames";
    EXPECT_DOUBLE_EQ(global.myfight, 1);
    const Timetable t = watch(b, e->act_end_frame, {0, 0, 0});
    EXPECT_EQ(t.starts, c.starts);
    EXPECT_EQ(t.end, c.end);
  }
}

TEST(BattleFlow, TheLastEnemyGoneBeforeTheSecondMemberWinsTheBattle) {
  Battle b({1, 2, 0});
  b.enemy(0, 260);
  b.start();
  b.to_command_phase();
  global.charaction = {1, 1, 0};
  global.charturn = 1;
  scr_endturn();
  // The first member is started before the slot is cleared, so the win has to come from within a
  // running action phase, not from its opening.
  b.s.step_until([] { return party_member(0)->bstate == 1; }, 30);
  global.enemy[0] = 0;  // the first member's blow took it out
  bool second = false;
  // Long enough for the second member's start, due 45 frames after the first, and for the 49
  // frames of the victory, so a late start would still be caught.
  for (int f = 0; f < 120; ++f) {
    b.s.step();
    second = second || party_member(1)->bstate != 0;
  }
  EXPECT_FALSE(second) << "the second member does not act";
  EXPECT_DOUBLE_EQ(global.battle, 0) << "won";
  EXPECT_EQ(battle_controller(), nullptr);
}

TEST(BattleFlow, VictoryEndsFortyNineFramesAfterItsStep) {
  struct Case {
    double kind;
    double interact_after;  // -1: unchanged
    double cutscene_after;
  };
  for (const Case& c : {Case{0, 0, 0}, Case{1, -1, 0}, Case{2, -1, 1}}) {
    Battle b({1, 2, 0}, true);
    global.currentsong[0] = mus_init("mus_town.ogg");
    global.currentsong[1] = mus_loop(global.currentsong[0]);
    // Kind 2 finds its flag and its track already prepared by the caller; for kind 1 the flag is
    // expected to be set without the test's help.
    if (c.kind == 2) {
      global.flag[14] = 1;
      global.batmusic[0] = mus_init("mus_vskofcy.ogg");
    }
    b.enemy(0, 260);
    obj_battlecontroller* bc = b.start(c.kind);
    ASSERT_NE(bc, nullptr);
    const double field_song = global.currentsong[1];
    if (c.kind > 0) {
      EXPECT_DOUBLE_EQ(global.flag[14], 1);
      EXPECT_EQ(snd_is_playing(global.batmusic[1]), 1) << "the battle's own track";
      EXPECT_TRUE(eng::audio().is_paused(static_cast<eng::SoundRef>(field_song))) << "the field song waits";
    }
    b.to_command_phase();
    scr_endturn();  // nobody acts: the action phase
    b.s.step(5);
    global.hp[2] = -5;  // Avery lies down
    global.chardead[1] = 1;
    // A value that is neither 0 nor a default outcome, so that a victory which resets interact can
    // be told from one that leaves it alone.
    global.interact = 4;
    global.enemy[0] = 0;  // and the enemy is gone
    b.s.step();
    ASSERT_DOUBLE_EQ(bc->victoried, 1);
    EXPECT_DOUBLE_EQ(global.myfight, 7);
    EXPECT_DOUBLE_EQ(global.mnfight, -1);
    EXPECT_DOUBLE_EQ(global.hp[2], std::ceil(25.0 / 6)) << "downed members stand again";
    // Kept now, so that the check ten frames later asks about this very track whatever the global
    // holds by then.
    const double battle_song = global.batmusic[1];
    int frames = 0;
    while (battle_controller() && frames < 200) {
      b.s.step();
      ++frames;
      if (c.kind > 0 && frames == 10) {
        EXPECT_EQ(snd_is_playing(battle_song), 0) << "the battle track is gone after 10 frames";
        EXPECT_FALSE(eng::audio().is_paused(static_cast<eng::SoundRef>(field_song)));
      }
    }
    EXPECT_EQ(frames, 49);
    EXPECT_DOUBLE_EQ(global.battle, 0);
    EXPECT_FALSE(b.s.engine.exists_kind(eng::kind_of<obj_enemy_parent>()));
    EXPECT_DOUBLE_EQ(global.flag[14], 0);
    EXPECT_DOUBLE_EQ(global.interact, c.interact_after < 0 ? 4 : c.interact_after) << "kind " << c.kind;
    EXPECT_DOUBLE_EQ(b.leader->cutscene, c.cutscene_after);
    if (c.kind > 0) {
      EXPECT_GT(eng::audio().gain(static_cast<eng::SoundRef>(field_song)), 0.9) << "the field song is back";
    }
  }
}

// The counted slots must run from slot 0 without a gap: {1,1,0} escapes, while {0,1,1} and {1,0,1}
// do not, though every enemy is equally far out. An enemy of type 4 blocks the escape at any of
// these distances.
TEST(BattleFlow, EscapeByRunningNeedsTheCountedSlotsOutOfView) {
  struct Case {
    double border;
    std::array<double, 3> counted;
    double beyond;  // px past the view's left edge, beyond the margin (negative: inside it)
    bool spider;
    bool escapes;
  };
  for (const Case& c : {Case{1, {1, 0, 0}, 1, false, true}, Case{1, {1, 0, 0}, -1, false, false},
                        Case{2, {1, 0, 0}, 1, false, true}, Case{2, {1, 0, 0}, -1, false, false},
                        Case{1, {1, 1, 0}, 1, false, true}, Case{1, {1, 1, 1}, 1, false, true},
                        Case{1, {0, 1, 1}, 1, false, false}, Case{1, {1, 0, 1}, 1, false, false},
                        Case{1, {1, 0, 0}, 1, true, false}}) {
    Battle b;
    global.border_enabled = c.border;
    b.s.engine.view.w = c.border == 2 ? 427 : 320;
    b.s.step();
    for (int k = 0; k < 3; ++k)
      if (c.counted[static_cast<size_t>(k)] == 1) b.enemy(k, 260, c.spider ? 4 : 1);
    b.start();
    // The margin is the view's width over 3.5, rounded up: 320 gives 91.43, so 92, and 427 gives
    // exactly 122.
    const double margin = c.border == 2 ? 122 : 92;
    EXPECT_DOUBLE_EQ(std::ceil(b.s.engine.view.w / 3.5), margin);
    for (int k = 0; k < 3; ++k)
      if (auto* e = b.s.engine.find<fx_enemy>(global.einstance[static_cast<size_t>(k)])) {
        // The half pixel keeps the position off the limit itself: beyond 1 puts the enemy 1.5 px
        // outside the margin, beyond -1 leaves it 0.5 px inside. Without gravity it stays where it
        // is put.
        e->x = b.s.engine.view.x - margin - c.beyond - 0.5;
        e->grav = 0;
      }
    b.s.step(2);
    EXPECT_EQ(global.battle == 0, c.escapes) << c.border << " " << c.counted[0] << c.counted[1] << c.counted[2]
                                             << " beyond " << c.beyond << (c.spider ? " spider" : "");
    if (c.escapes) {
      EXPECT_DOUBLE_EQ(global.enemy[0], 0);
      auto* e = b.s.engine.first<fx_enemy>();
      EXPECT_DOUBLE_EQ(e->leave, 1);
      EXPECT_DOUBLE_EQ(e->type, 0);
      b.s.step(10);
      EXPECT_EQ(battle_controller(), nullptr) << "gone 10 frames after the escape";
      EXPECT_TRUE(b.s.engine.exists_kind(eng::kind_of<fx_enemy>())) << "the enemies stay in the room";
    }
  }
}

TEST(BattleFlow, DoorExitOfAMinibossBattle) {
  Battle b({1, 0, 0}, true);
  b.s.use_rooms({"hall0", "hall1", "hall2", "hall3", "hall4", "hall5", "hall6"});
  b.s.enter("hall3");
  b.s.step(3);
  global.currentsong[0] = mus_init("mus_town.ogg");
  global.currentsong[1] = mus_loop(global.currentsong[0]);
  const double field_song = global.currentsong[1];
  // Entering the room brings its own leader, so the fixture's pointer is renewed before anything
  // is placed relative to it.
  b.leader = b.s.engine.first<obj_mainchar>();
  b.enemy(0, b.leader->x + 60);
  b.start(1);
  ASSERT_NE(battle_controller(), nullptr);
  EXPECT_DOUBLE_EQ(global.flag[14], 1);
  auto* d = static_cast<obj_doorparent*>(b.s.engine.create(eng::kind_of<obj_door_a>(), 20, 152));
  d->sprite_index = fixture::tall;
  // The door is moved onto the leader, so he touches it without walking; the place it was created
  // at does not matter.
  d->x = b.leader->x - 8;
  d->y = b.leader->y;
  const std::string before = b.s.engine.room_name();
  bool song_back_before_change = false;
  // The flag is overwritten on each frame spent in the old room, so it ends up holding the state
  // of the last frame before the change.
  b.s.step_until([&] {
    if (b.s.engine.room_name() == before)
      song_back_before_change = !eng::audio().is_paused(static_cast<eng::SoundRef>(field_song));
    return b.s.engine.room_name() != before;
  }, 80);
  EXPECT_NE(b.s.engine.room_name(), before);
  EXPECT_TRUE(song_back_before_change) << "the field song is back before the room changes";
  b.s.step();
  EXPECT_DOUBLE_EQ(global.battle, 0);
  EXPECT_DOUBLE_EQ(global.myfight, -1);
  EXPECT_DOUBLE_EQ(global.mnfight, -1);
  EXPECT_EQ(battle_controller(), nullptr);
}

// An attacker that fells whoever it hits.
struct Blow : AttackerFields {};

TEST(BattleFlow, FallingInTheCommandPhaseClosesTheMenus) {
  Battle b;
  b.enemy(0, 260);
  b.start();
  b.to_command_phase();
  ASSERT_DOUBLE_EQ(global.myfight, 0);
  global.msg[0] = "Hello/%";
  b.s.engine.create<obj_writer>(0, 0);
  b.s.engine.create<obj_face>(0, 0);
  global.inv = -1;
  // 999 is far above the leader's HP, so one hit is enough. No frame is stepped after it: the
  // writer, the face and the menus must be gone when scr_damage returns, and the game over object
  // must already exist.
  Blow blow;
  blow.target = 0;
  blow.damage = 999;
  scr_damage(blow);
  EXPECT_FALSE(b.s.engine.exists_kind(eng::kind_of<obj_writer>())) << "the battle writer goes";
  EXPECT_FALSE(b.s.engine.exists_kind(eng::kind_of<obj_face>()));
  EXPECT_NE(global.myfight, 0) << "the menus are closed";
  EXPECT_TRUE(b.s.engine.exists_kind(eng::KindRegistry::get().find("obj_gameover")));
}

}  // namespace

namespace {

// The action just played took the last enemy out without clearing its slot
// (it left, or spared itself): the enemy phase it asks for has nobody to
// take it, and the battle must still end.
TEST(BattleFlow, AnEnemyPhaseWithItsEnemiesGoneEndsTheBattle) {
  Battle b;
  fx_enemy* e = b.enemy(0, 260);
  ASSERT_NE(b.start(), nullptr);
  b.to_command_phase();
  b.s.engine.destroy(*e);
  // The state the action phase leaves behind when it asks for the enemy phase, set by hand while
  // slot 0 still counts an enemy that no longer exists.
  global.myfight = -1;
  global.mnfight = 1;
  b.s.step(2);
  EXPECT_DOUBLE_EQ(global.enemy[0], 0);
  EXPECT_NE(global.mnfight, 1) << "the phase no longer waits for an enemy that is gone";
  for (int f = 0; f < 600 && global.battle != 0; ++f) {
    // Each tap also advances the battle, so the 600 rounds are a bound on the wait, not an exact
    // frame count.
    if (f % 10 == 0) b.s.tap(JUMP);  // through the victory text
    b.s.step();
  }
  EXPECT_DOUBLE_EQ(global.battle, 0) << "the battle ended";
}

}  // namespace
