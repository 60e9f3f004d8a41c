// The followers on the leader's trail, the overworld controller's party
// tables, play time, window colours and battle request, and the HP boxes.
#include <cmath>
#include <cstdlib>

#include "engine/gfx/draw.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "tests/support/golden.h"

#include "core/input.h"
#include "overworld/charbox.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "overworld/room_manager.h"
#include "overworld/stand_ins.h"
#include "tests/overworld/field_fixture.h"

namespace {

using fixture::Stage;

// A leader on a floor at y 400 with the party `chars`, and the controller that makes the followers.
struct Party {
  // Built before the constructor body runs, so its reset of the game state cannot undo the party
  // set there.
  Stage s;
  obj_mainchar* leader = nullptr;
  obj_ovcontroller* ctl = nullptr;
  explicit Party(std::array<double, 3> chars) {
    // Must be in place before the controller exists, as the controller makes the followers from
    // it.
    global.char_ = chars;
    s.solid(-1000, 400, 4000, 16);
    leader = s.engine.create<obj_mainchar>(200, 352);
    ctl = s.engine.create<obj_ovcontroller>(0, 0);
    s.step(3);
  }
  // Looks the id up anew on each call and gives null for a slot without a follower, so tests that
  // use the result directly must have filled that slot.
  obj_caterpillarchar* follower(int slot) { return s.engine.find<obj_caterpillarchar>(global.cinstance[slot]); }
};

TEST(Controller, PartyTablesAndFollowers) {
  struct Case {
    std::array<double, 3> chars;
    double total;
    const char* slot1;
    const char* slot2;
  };
  // Each case lists character numbers by slot, with 0 for an empty one: {1, 4, 2} puts Melphis (4)
  // in slot 1 and Avery (2) in slot 2.
  for (const Case& c : {Case{{1, 0, 0}, 1, "", ""}, Case{{1, 4, 2}, 3, "Melphis", "Avery"},
                        Case{{1, 3, 5}, 3, "Roui", "Tix"}, Case{{1, 2, 0}, 2, "Avery", ""}}) {
    Party p(c.chars);
    EXPECT_DOUBLE_EQ(p.ctl->chartotal, c.total);
    EXPECT_EQ(global.cinstance[0], p.leader->id);
    const char* names[] = {c.slot1, c.slot2};
    for (int slot = 1; slot <= 2; ++slot) {
      auto* f = p.follower(slot);
      if (*names[slot - 1] == 0) {
        EXPECT_EQ(f, nullptr);
        continue;
      }
      ASSERT_NE(f, nullptr);
      EXPECT_EQ(f->char_, names[slot - 1]);
      EXPECT_DOUBLE_EQ(f->myself, slot);
      // The place on the trail the follower reads, 12 or 24; the delay test below sees the
      // matching first moves in frames 13 and 25.
      EXPECT_DOUBLE_EQ(f->target, 12 * slot);
      // Drawn behind the leader (larger depth is further back), slot 2 behind slot 1.
      EXPECT_GT(f->depth, slot == 1 ? p.leader->depth : p.follower(1)->depth) << f->char_;
    }
    // charpos is the inverse of the party list, indexed by character number less one: for {1, 4,
    // 2}, charpos[3] is 1 and charpos[1] is 2.
    for (int slot = 0; slot < 3; ++slot) {
      const auto ch = static_cast<size_t>(c.chars[static_cast<size_t>(slot)]);
      if (ch > 0) {
        EXPECT_DOUBLE_EQ(p.ctl->charpos[ch - 1], slot);
      }
    }
  }
}

TEST(Followers, TrailDelayOfTwelveFramesPerSlot) {
  Party p({1, 2, 3});
  const double start = p.follower(1)->x;
  p.s.hold(RIGHT);
  const int one = p.s.step_until([&] { return p.follower(1)->x != start; });
  EXPECT_EQ(one, 13) << "slot 1 moves once 12 moving frames are recorded";
  // The second count starts where the first stopped, so the two are added: 13 + 12 = 25.
  const int two = one + p.s.step_until([&] { return p.follower(2)->x != start; });
  EXPECT_EQ(two, 25);
  EXPECT_DOUBLE_EQ(p.follower(1)->image_xscale, 1);
}

TEST(Followers, NoneStaysInTheAirWhenTheLeaderStopsMidJump) {
  Party p({1, 2, 3});
  p.s.hold(RIGHT);
  p.s.step(10);
  p.s.hold(JUMP);
  p.s.step(20);
  // Both keys go up during the jump, so the leader comes down without input. The followers must
  // still reach the floor: 352 is its top, 400, less the 48 pixels of a figure.
  p.s.release(JUMP);
  p.s.release(RIGHT);
  p.s.step(200);
  for (int slot : {1, 2}) {
    EXPECT_DOUBLE_EQ(p.follower(slot)->grounded, 1) << slot;
    EXPECT_DOUBLE_EQ(p.follower(slot)->y, 352) << slot;
  }
}

TEST(Followers, SnapBack) {
  Party p({1, 2, 0});
  auto* f = p.follower(1);
  // Boxes are 18 wide: a follower 36 px right of the leader stands 18 px from it.
  for (double gap : {18.0, 19.0}) {
    // The gap is measured between boxes, so the origins are 36 and then 37 pixels apart; one pixel
    // decides between staying and teleporting.
    f->x = p.leader->x + 18 + gap;
    f->image_alpha = 1;
    // Fires the event directly instead of stepping, so nothing else moves the follower between the
    // setup and the checks.
    p.s.engine.user_event(*f, 0);
    if (gap == 18) {
      EXPECT_DOUBLE_EQ(f->x, p.leader->x + 36) << "stays";
    } else {
      EXPECT_DOUBLE_EQ(f->x, p.leader->x) << "teleported";
      EXPECT_DOUBLE_EQ(f->image_alpha, 0);
      // Entry 74 lies far beyond slot 1's target of 12: the trail is rewritten too, so the
      // follower does not walk back through old positions.
      EXPECT_DOUBLE_EQ(f->folx[74], p.leader->x);
    }
  }
  // Ten frames of 0.1 complete the fade and two are spare; the sum of tenths is inexact, hence the
  // tolerance.
  p.s.step(12);
  EXPECT_NEAR(f->image_alpha, 1, 1e-9) << "fades back in by 0.1 a frame";
}

TEST(Followers, FadeOutWhileTheLeaderSwings) {
  Party p({1, 2, 0});
  // Sets the caught state by hand, without a grab point or a path.
  p.leader->grab = 2;
  p.s.step(12);
  // Near zero this comparison leaves practically no room for rounding, so the fade has to end on 0
  // itself.
  EXPECT_DOUBLE_EQ(p.follower(1)->image_alpha, 0);
  p.leader->grab = 0;
  p.s.step(12);
  EXPECT_NEAR(p.follower(1)->image_alpha, 1, 1e-9);
}

TEST(Followers, OnlyTurnInThePartysTurn) {
  Party p({1, 2, 0});
  auto* f = p.follower(1);
  global.battle = 1;
  global.mnfight = 0;
  p.s.step();
  // Read after one battle frame, so that settling into battle mode does not count as movement.
  const double x = f->x;
  // A shift the follower would trail in the field; here it may take over only the facing.
  p.leader->x += 40;
  global.dir = -1;
  p.s.step(30);
  EXPECT_DOUBLE_EQ(f->x, x);
  EXPECT_DOUBLE_EQ(f->dir[0], -1);
  EXPECT_DOUBLE_EQ(f->battlemode, 1);
}

TEST(Controller, BoxesSlideInAndVanishAtOnce) {
  Party p({1, 0, 0});
  p.ctl->tp = -1;
  p.ctl->charcon = 1;
  p.s.step(10);
  // Each frame covers 0.3 of the remaining way, so from -1 the rest is 31 * 0.7^10, about 0.88
  // pixels. The two bounds together pin the rate.
  EXPECT_NEAR(p.ctl->tp, 30, 1) << "within a pixel after 10 frames";
  EXPECT_GT(30 - p.ctl->tp, 0.5);
  EXPECT_DOUBLE_EQ(p.ctl->drawchar, 1);
  EXPECT_FALSE(p.ctl->last_charbox.empty());
  p.ctl->tp = 10;
  p.ctl->charcon = 0;
  p.s.step();
  EXPECT_DOUBLE_EQ(p.ctl->drawchar, 0);
  EXPECT_TRUE(p.ctl->last_charbox.empty()) << "hidden in that frame";
  p.ctl->charcon = 1;
  // Read again instead of assumed to be 10, so the check holds whatever the hidden frame did to
  // it. From 10 the next frame would give 16.
  const double from = p.ctl->tp;
  p.s.step();
  EXPECT_NEAR(p.ctl->tp, from + (30 - from) * 0.3, 1e-9) << "slides on from where it was";
  EXPECT_DOUBLE_EQ(p.ctl->tp1, -2) << "no strip outside a battle's party phases";
}

TEST(Controller, PlayTimeWindowColoursAndTheBattleRequest) {
  Party p({1, 0, 0});
  const double t = global.time;
  global.interact = 5;
  p.s.step(10);
  EXPECT_DOUBLE_EQ(global.time, t + 10) << "counts while the menu is open";
  global.interact = 0;
  // Flags 5, 6 and 7 are the red, green and blue of the window colour, taken over within one
  // frame.
  global.flag[5] = 10, global.flag[6] = 20, global.flag[7] = 30;
  p.s.step();
  EXPECT_EQ(global.window_col, make_colour_rgb(10, 20, 30));
  global.interact = 3;
  scr_battle_start(1, 0);
  // The event comes on top of a battle start already made; the two together may leave only one
  // battle controller.
  p.s.engine.user_event(*p.ctl, 0);
  EXPECT_EQ(p.s.engine.count(eng::kind_of<obj_battlecontroller>()), 1) << "never a second one";
  EXPECT_DOUBLE_EQ(global.interact, 0);
  EXPECT_DOUBLE_EQ(global.battle, 1);
}

TEST(HpBoxes, Layout) {
  // Arguments are the party size and the slot. Two boxes stand 110 pixels apart, three stand 108
  // apart.
  EXPECT_DOUBLE_EQ(charbox_x(1, 0), 112);
  EXPECT_DOUBLE_EQ(charbox_x(2, 0), 60);
  EXPECT_DOUBLE_EQ(charbox_x(2, 1), 170);
  EXPECT_DOUBLE_EQ(charbox_x(3, 0), 14);
  EXPECT_DOUBLE_EQ(charbox_x(3, 1), 122);
  EXPECT_DOUBLE_EQ(charbox_x(3, 2), 230);
  for (double mode : {1.0, 2.0}) {
    Party p({1, 2, 3});
    // Set after the Party is built, because the Stage constructor puts the mode back to 1.
    global.border_enabled = mode;
    p.ctl->charcon = 1;
    p.s.step(20);
    // Mode 2 moves the boxes 53 pixels further from the view's left edge; taking that off lets
    // both modes share one expected list.
    const double vx = p.s.engine.view.x + (mode == 2 ? 53 : 0);
    std::vector<double> lines;
    for (const CharboxStep& st : p.ctl->last_charbox)
      if (st.kind == CharboxStep::line) lines.push_back(st.x1 - vx);
    EXPECT_EQ(lines, (std::vector<double>{14, 122, 230})) << "border mode " << mode;
  }
}

TEST(HpBoxes, NumberColours) {
  struct Case {
    double hp;
    int colour;
  };
  // With a maximum of 30 the colour changes between 7 and 8, on either side of a quarter (7.5);
  // zero and anything below it are red.
  for (const Case& c : {Case{7, make_colour_rgb(255, 255, 0)}, Case{8, make_colour_rgb(163, 73, 164)},
                        Case{0, make_colour_rgb(255, 0, 0)}, Case{-15, make_colour_rgb(255, 0, 0)}})
    EXPECT_EQ(charbox_number_colour(c.hp, 30), c.colour) << c.hp;
  Party p({1, 0, 0});
  global.hp[1] = -15;
  p.ctl->charcon = 1;
  p.s.step();
  bool shown = false;
  for (const CharboxStep& st : p.ctl->last_charbox) shown |= st.kind == CharboxStep::label && st.text == "-15";
  EXPECT_TRUE(shown) << "negative HP keeps its minus";
}

TEST(HpBoxes, TheLagBarFollowsByHalfAPointAndStops) {
  Party p({1, 0, 0});
  p.ctl->charcon = 1;
  global.hp[1] = 20;
  p.s.step(10);
  // The lag value starts at the full 30 and loses 0.5 a frame: 25 after 10 frames, 20 after 20.
  EXPECT_DOUBLE_EQ(p.ctl->curhp[1], 25);
  p.s.step(10);
  EXPECT_DOUBLE_EQ(p.ctl->curhp[1], 20);
  global.hp[1] = 20.25;  // a gap that is not a whole half point
  p.s.step(3);
  EXPECT_DOUBLE_EQ(p.ctl->curhp[1], 20.25) << "stops on the HP instead of jittering around it";
  // The lag value climbs by the same half point, to 20.75 in this frame, while the HP bar shows 30
  // at once.
  global.hp[1] = 30;
  p.s.step();
  // A member has two bars in the list, and the one with has_back is the lag bar. Both pointers
  // point into last_charbox, so no frame may be stepped while they are in use.
  const CharboxStep* lag = nullptr;
  const CharboxStep* bar = nullptr;
  for (const CharboxStep& st : p.ctl->last_charbox)
    if (st.kind == CharboxStep::bar) (st.has_back ? lag : bar) = &st;
  ASSERT_TRUE(lag && bar);
  EXPECT_GT(bar->fill, lag->fill) << "after a heal the green bar stands above the white one";
  EXPECT_EQ(bar->colour, make_colour_rgb(34, 177, 76));
}

TEST(HpBoxes, TheLineLightsOnTheMembersTurn) {
  Party p({1, 2, 0});
  p.ctl->charcon = 1;
  // charturn counts slots from 0, so 1 is the second member; the first keeps the neutral bcol.
  global.charturn = 1;
  p.s.step();
  std::vector<int> colours;
  for (const CharboxStep& st : p.ctl->last_charbox)
    if (st.kind == CharboxStep::line) colours.push_back(st.colour);
  // Stops here on a wrong count, since the lines below index both entries.
  ASSERT_EQ(colours.size(), 2u);
  EXPECT_EQ(colours[0], static_cast<int>(p.ctl->bcol));
  EXPECT_EQ(colours[1], static_cast<int>(p.ctl->hpcolor[1])) << "Avery's colour on her turn";
}

}  // namespace

namespace {

// The boxes as a player sees them, with the game's own sprites and HP font.
TEST(HpBoxes, AsAPlayerSeesThem) {
  // Uses a bare engine, not a Stage, whose fixture sprites would take the place of the game's
  // pictures.
  eng::Engine engine;
  std::string error;
  ASSERT_TRUE(testing_support::use_game_pictures(engine, error)) << error;
  scr_initgame();
  // This and the party values follow scr_initgame, which resets the game state.
  global.border_enabled = 1;
  global.hpfont = eng::font_add_sprite(279, "0123456789+-", false, 2);
  global.char_ = {1, 2, 3};
  global.hp[1] = 30;
  global.hp[2] = 5;  // a fifth: yellow numbers, a short green bar
  global.hp[3] = 0;  // down: red numbers, no green bar
  auto* leader = engine.create<obj_mainchar>(160, 100);
  // There is no floor here; without gravity the leader stays at y 100.
  leader->grav = 0;
  auto* ctl = engine.create<obj_ovcontroller>(0, 0);
  ctl->charcon = 1;
  // Enough frames for the slide to finish: 31 * 0.7^30 is under a thousandth of a pixel.
  for (int f = 0; f < 30; ++f) engine.step();
  const eng::Image& pic = engine.graphics().picture();
  // Written only when QM_PICTURE_OUT is set, for a look by eye; the checks below do not depend on
  // it.
  if (const char* out = std::getenv("QM_PICTURE_OUT")) eng::save_png(out, pic, error);
  // The picture is the view at twice its size; boxes at 14, 122 and 230, their bars from x0 + 41 to x0 + 72.
  const auto box = [](double x0) { return static_cast<int>(2 * x0); };
  const int bar_top = 2 * 20, bar_bottom = 2 * 24;
  // The area holds 63 x 9 = 567 pixels, bounds included, so 150 leaves room for whatever is drawn
  // over the bar.
  EXPECT_GT(testing_support::count_near(pic, box(14 + 41), bar_top, box(14 + 72), bar_bottom, 34, 177, 76), 150) << "full green bar";
  EXPECT_EQ(testing_support::count_near(pic, box(230 + 41), bar_top, box(230 + 72), bar_bottom, 34, 177, 76), 0) << "the down member";
  EXPECT_GT(testing_support::count_near(pic, box(122), 0, box(122 + 76), 2 * 30, 255, 255, 0), 10) << "yellow numbers";
  EXPECT_GT(testing_support::count_near(pic, box(230), 0, box(230 + 76), 2 * 30, 255, 0, 0), 10) << "red numbers";
  // The icons sit inside their window, which starts at row 4: nothing of them shows above it.
  for (double x0 : {14.0, 122.0, 230.0}) {
    const int x1 = box(x0 + 4), x2 = box(x0 + 29), rows = 2 * 4;
    // Every pixel above the window must be black: for the box at 14, columns 36 to 86 over 8 rows
    // make 51 * 8 = 408.
    EXPECT_EQ(testing_support::count_near(pic, x1, 0, x2, rows - 1, 0, 0, 0), (x2 - x1 + 1) * rows) << x0;
  }
}

}  // namespace
