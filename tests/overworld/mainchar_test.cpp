// The leader in the field: jump heights, coyote and buffer frames, landings,
// water, the swing, examine and attack, the stomp, regeneration, the view.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "core/input.h"
#include "overworld/actor.h"
#include "overworld/doors.h"
#include "overworld/examine.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "overworld/room_manager.h"
#include "overworld/scenery.h"
#include "overworld/stand_ins.h"
#include "overworld/terrain.h"
#include "tests/overworld/field_fixture.h"

namespace {

using fixture::Field;
using fixture::Stage;

// A leader standing on a wide floor whose top is at y 400, past its start-up debounce.
obj_mainchar* leader_on_floor(Stage& s, double x = 200) {
  s.solid(-1000, 400, 3000, 16);
  auto* l = s.engine.create<obj_mainchar>(x, 352);
  s.step(3);
  return l;
}

// Peak height of a jump from rest with JUMP held for `frames` frames (0: held throughout).
double jump_peak(int frames) {
  Stage s;
  auto* l = leader_on_floor(s);
  const double start = l->y;
  double top = start;
  s.hold(JUMP);
  for (int f = 0; f < 120; ++f) {
    if (frames > 0 && f == frames) s.release(JUMP);
    s.step();
    top = std::min(top, double(l->y));
  }
  EXPECT_DOUBLE_EQ(l->y, start) << "lands again";
  return start - top;
}

TEST(Leader, JumpHeightsFromRest) {
  EXPECT_DOUBLE_EQ(jump_peak(0), 75) << "held";
  EXPECT_DOUBLE_EQ(jump_peak(1), 10) << "tapped: 5 + 3 + 1 + 1";
  EXPECT_DOUBLE_EQ(jump_peak(3), 20) << "held through 2 airborne frames";
  EXPECT_DOUBLE_EQ(jump_peak(4), 25);
  EXPECT_DOUBLE_EQ(jump_peak(6), 34);
}

// Walks right off a ledge and presses JUMP in air frame `k` (the first frame off the ground is 1).
bool jumps_in_air_frame(int k) {
  Stage s;
  s.solid(-1000, 400, 1210, 16);  // the ledge ends at x 210
  s.solid(-1000, 900, 3000, 16);
  auto* l = s.engine.create<obj_mainchar>(150, 352);
  s.step(3);
  s.hold(RIGHT);
  s.step_until([&] { return l->grounded == 0; });  // that frame was air frame 1
  s.release(RIGHT);
  s.step(k - 2);
  s.hold(JUMP);
  s.step();
  return std::fabs(l->velY + l->jumpHeight) < 1e-9;
}

TEST(Leader, CoyoteFrames) {
  EXPECT_TRUE(jumps_in_air_frame(2));
  EXPECT_TRUE(jumps_in_air_frame(7));
  EXPECT_FALSE(jumps_in_air_frame(8));
}

// Drops the leader from 100 px above the floor and taps JUMP `before` frames
// before its first frame on the ground; whether it jumps in that frame.
bool buffered_jump(int before) {
  int landing = 0;
  {
    Stage s;
    s.solid(-1000, 400, 3000, 16);
    auto* l = s.engine.create<obj_mainchar>(200, 252);
    landing = s.step_until([&] { return l->grounded == 1; });
  }
  Stage s;
  s.solid(-1000, 400, 3000, 16);
  auto* l = s.engine.create<obj_mainchar>(200, 252);
  s.step(landing - before - 1);
  s.tap(JUMP);
  s.step(before);
  EXPECT_DOUBLE_EQ(l->grounded, 1) << "the landing frame";
  return std::fabs(l->velY + l->jumpHeight) < 1e-9;
}

TEST(Leader, JumpBuffer) {
  for (int d = 1; d <= 7; ++d) EXPECT_TRUE(buffered_jump(d)) << d << " frames before";
  EXPECT_FALSE(buffered_jump(8));
}

TEST(Leader, JumpPressedDuringTheDebounceIsNotBuffered) {
  Stage s;
  s.solid(-1000, 400, 3000, 16);
  auto* l = s.engine.create<obj_mainchar>(200, 352);
  s.tap(JUMP);  // onebuffer is still 2
  s.step(5);
  EXPECT_DOUBLE_EQ(l->y, 352);
}

TEST(Leader, HardLandingAfterSixtyFramesOfFalling) {
  // Find the drops whose falls last 59 and 60 frames.
  for (double drop = 300; drop < 420; drop += 1) {
    Stage s;
    s.solid(-1000, 1000, 3000, 16);
    auto* l = s.engine.create<obj_mainchar>(200, 952 - drop);
    double fall = 0;  // the frames of falling counted before the landing frame
    for (int f = 0; f < 500 && !(l->landed == 1 && l->land_timer > 0); ++f) {
      fall = l->falltimer;
      s.step();
    }
    if (fall < 59) continue;
    if (fall == 59) {
      EXPECT_DOUBLE_EQ(l->h_land, 0) << "a fall of 59 frames lands softly";
      continue;
    }
    EXPECT_EQ(fall, 60) << "drop " << drop;
    EXPECT_DOUBLE_EQ(l->h_land, 1);
    EXPECT_TRUE(s.engine.exists_kind(eng::kind_of<obj_shaker>()));
    s.hold(RIGHT);
    s.hold(JUMP);
    const int stunned = s.step_until([&] { return l->h_land == 0; });
    EXPECT_EQ(stunned, 80) << "stunned for 80 frames";
    EXPECT_DOUBLE_EQ(l->y, 952) << "no jump while stunned";
    s.step(4);
    EXPECT_GT(l->x, 200) << "walks again";
    EXPECT_GT(drop, 350);
    EXPECT_LT(drop, 370);
    return;
  }
  FAIL() << "no drop gave a 60-frame fall";
}

// Seconds a frame of the leader over `frames` frames.
template <class F>
double seconds_a_frame(Stage& s, int frames, F&& each) {
  const auto start = std::chrono::steady_clock::now();
  for (int f = 0; f < frames; ++f) {
    s.step();
    each();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / frames;
}

TEST(Leader, ALongFallReachesItsTerminalSpeedAndCostsNoMoreThanWalking) {
  // Walking along a long floor.
  Stage ground;
  ground.solid(-1000, 400, 400000, 16);
  auto* walker = ground.engine.create<obj_mainchar>(200, 352);
  ground.step(3);
  ground.hold(RIGHT);
  const double walking = seconds_a_frame(ground, 20000, [] {});
  EXPECT_GT(walker->x, 50000);

  // Falling down a shaft with no bottom, walls on both sides.
  Stage shaft;
  shaft.solid(100, -1000, 16, 2000000);
  shaft.solid(260, -1000, 16, 2000000);
  auto* faller = shaft.engine.create<obj_mainchar>(160, 0);
  double fastest = 0;
  const double falling = seconds_a_frame(shaft, 100000, [&] { fastest = std::max(fastest, faller->velY); });
  EXPECT_DOUBLE_EQ(fastest, fall_speed_max);
  EXPECT_GT(faller->y, 100000 * fall_speed_max * 0.9);
  EXPECT_DOUBLE_EQ(faller->x, 160) << "the walls were never crossed";
  EXPECT_LT(falling, 2 * walking) << "a frame of falling " << falling * 1e6 << " us, of walking " << walking * 1e6;
}

TEST(Leader, AFastFallStopsOnTheFloorAsPixelStepsWould) {
  // Floors of every thickness from 1 pixel, met at the terminal speed: the
  // leader lands on top of each, however its stride falls.
  for (double thick = 1; thick <= 16; thick += 5)
    for (double offset = 0; offset < 16; offset += 3) {
      Stage s;
      s.solid(-1000, 2000 + offset, 3000, thick);
      auto* l = s.engine.create<obj_mainchar>(200, 0);
      s.step_until([&] { return l->grounded == 1; }, 1000);
      const eng::Box box = s.engine.collision().bbox(*l);
      EXPECT_DOUBLE_EQ(box.bottom, 2000 + offset) << "thickness " << thick << ", offset " << offset;
    }
}

// A pool (depth 60 unless told) from x 200 whose surface is at y 300, with
// ground at `deep` below the surface; dry land on the left at the surface.
struct Pool {
  Stage s;
  obj_mainchar* l = nullptr;
  obj_water* water = nullptr;
  Pool(double deep, double depth = 60) {
    s.solid(-1000, 300, 1200, 16);
    s.solid(200, 300 + deep, 800, 16);
    water = s.put<obj_water>(fixture::water, 200, 300, 50, 20);
    water->depth = depth;
    l = s.engine.create<obj_mainchar>(150, 252);
    s.step(3);
  }
  void wade_in() {
    s.hold(RIGHT);
    s.step(25);
    s.release(RIGHT);
  }
};

TEST(Leader, SwimsBetweenElevenAndFortyPixelsDeep) {
  struct Case {
    double deep, depth;
    bool swims;
  };
  for (const Case& c : {Case{20, 60, true}, Case{40, 60, true}, Case{10, 60, false}, Case{30, 200, false},
                        Case{30, 360, false}}) {
    Pool p(c.deep, c.depth);
    p.wade_in();
    p.s.step(60);
    EXPECT_EQ(p.l->in_water == 1, c.swims) << c.deep << " px at depth " << c.depth;
    EXPECT_DOUBLE_EQ(p.l->drowned, 0);
    if (c.swims) {
      EXPECT_DOUBLE_EQ(p.l->grav, 0.06);
      EXPECT_DOUBLE_EQ(p.l->moveSpeed, 2);
      EXPECT_DOUBLE_EQ(p.l->jumpHeight, 3.6);
    }
  }
}

TEST(Leader, DrownsAndReturnsToItsLastLanding) {
  Pool p(60);
  const double land_x = p.l->xpos_d, land_y = p.l->ypos_d;
  EXPECT_DOUBLE_EQ(land_y, 252);
  p.s.hold(RIGHT);
  p.s.step_until([&] { return p.l->drowned == 1; });
  p.s.release(RIGHT);
  EXPECT_DOUBLE_EQ(global.interact, 1);
  EXPECT_DOUBLE_EQ(global.hp[1], 25) << "a sixth of the maximum, once";
  const double sink_from = p.l->y;
  p.s.step(80);
  EXPECT_DOUBLE_EQ(p.l->y, sink_from + 40) << "sinks half a pixel a frame for 80 frames";
  EXPECT_FALSE(p.s.engine.exists_kind(eng::kind_of<obj_fadeout>()));
  p.s.step(25);
  EXPECT_DOUBLE_EQ(p.l->drowned, 1) << "the first cover turns black in its 25th frame";
  p.s.step();
  EXPECT_DOUBLE_EQ(p.l->drowned, 0);
  // Back on the last landing spot (the hurt display still pushes it in this frame).
  EXPECT_NEAR(p.l->x, land_x, 6);
  EXPECT_NEAR(p.l->y, land_y, 3);
  EXPECT_DOUBLE_EQ(global.interact, 0);
  EXPECT_FALSE(p.s.engine.exists_kind(eng::kind_of<obj_fadeout>()));
  const int clear = p.s.step_until([&] { return !p.s.engine.exists_kind(eng::kind_of<obj_persistentfadein>()); });
  EXPECT_EQ(clear, 12) << "the fade-in clears in 13 drawn frames";
  EXPECT_DOUBLE_EQ(global.hp[1], 25);
}

TEST(Leader, NeverDrownsBelowOneHp) {
  for (double hp : {3.0, 1.0}) {
    Pool p(60);
    global.hp[1] = hp;
    p.s.hold(RIGHT);
    p.s.step_until([&] { return p.l->drowned == 1; });
    EXPECT_DOUBLE_EQ(global.hp[1], 1) << hp;
  }
}

TEST(Leader, KnockbackWhenHurt) {
  // The push (velY -3, velX -6 without input or -4 with it, against the facing)
  // comes before the frame's speed steps: velX then decays by 0.65 or
  // approaches 3 by 0.34; gravity makes velY -2.8, which the short hop cuts
  // to -1 with JUMP up.
  struct Case {
    double myfight;
    bool held_right;
    double velX, velY;
  };
  for (const Case& c : {Case{-1, false, -6 * 0.35, -1}, Case{-1, true, -4 + 7 * 0.34, -1}, Case{0, false, 0, 0}}) {
    Stage s;
    auto* l = leader_on_floor(s);
    global.myfight = c.myfight;
    if (c.held_right) s.hold(RIGHT);
    l->hurt = 1;
    l->hurttimer = 0;
    s.step();
    EXPECT_NEAR(l->velX, c.velX, 1e-9) << "myfight " << c.myfight << (c.held_right ? ", RIGHT held" : "");
    EXPECT_NEAR(l->velY, c.velY, 1e-9) << "myfight " << c.myfight << (c.held_right ? ", RIGHT held" : "");
  }
}

TEST(Leader, ADrowningBegunUnderAFadeInIsCutAndBeginsAgain) {
  Pool p(60);
  p.s.hold(RIGHT);
  p.s.step_until([&] { return p.l->drowned == 1; });
  p.s.release(RIGHT);
  make_fadein(-0.04);  // a cover of other origin (an arrival, the menu's flash)
  p.s.step();
  EXPECT_DOUBLE_EQ(p.l->d_t, 0) << "cut at once";
  EXPECT_DOUBLE_EQ(p.l->drowned, 1) << "and begun again while still deep enough";
}

TEST(Leader, SwingFromAGrabPoint) {
  Stage s;
  s.solid(-1000, 400, 3000, 16);
  global.skill[1][0] = 2;
  auto* gp = s.put<obj_grab_point>(fixture::point, 260, 340);
  auto* l = s.engine.create<obj_mainchar>(200, 352);
  s.step(3);
  s.tap(GRAB);
  EXPECT_DOUBLE_EQ(l->grab, 1);
  const int reach = s.step_until([&] { return l->grab == 2; }, 20);
  EXPECT_EQ(reach, 6) << "caught once the reach animation (0.72 a frame) stands at frame 4";
  EXPECT_DOUBLE_EQ(gp->grab, 1);
  EXPECT_DOUBLE_EQ(l->pth, 0);
  EXPECT_GE(l->path.path, 0);
  // The catch puts the leader 55 px left of the point, then the path carries it under the point.
  double lowest = 0;
  const int swing = s.step_until([&] {
    lowest = std::max(lowest, double(l->y));
    return l->pth == 1;
  });
  EXPECT_NEAR(l->x, gp->x + 73, 4) << "the first swing ends 73 px right of the point";
  EXPECT_NEAR(lowest, gp->y + 48, 2);
  EXPECT_GT(swing, 40);
  s.tap(MENU);
  EXPECT_DOUBLE_EQ(global.interact, 0) << "the pause menu does not open while swinging";
  s.step_until([&] { return l->pth == 0; });
  EXPECT_NEAR(l->x, gp->x - 55, 4) << "and back";
  s.tap(JUMP);
  EXPECT_DOUBLE_EQ(l->grab, 0);
  EXPECT_DOUBLE_EQ(gp->grab, 0);
  EXPECT_LT(l->path.path, 0);
  EXPECT_DOUBLE_EQ(l->velY, -l->jumpHeight);
  EXPECT_DOUBLE_EQ(l->y, std::ceil(l->y));
}

TEST(Leader, ReachWithoutAPointMisses) {
  Stage s;
  auto* l = leader_on_floor(s);
  global.skill[1][3] = 2;
  s.tap(GRAB);
  const int miss = s.step_until([&] { return l->grab == 0; }, 30);
  EXPECT_LT(miss, 12);
  Stage other;
  auto* unskilled = leader_on_floor(other);
  other.tap(GRAB);
  EXPECT_DOUBLE_EQ(unskilled->grab, 0) << "GRAB needs the grab skill";
}

class fx_sign : public obj_interactable {
  QM_KIND(fx_sign, obj_interactable)
 public:
  int examined = 0;
  void on_user_event(int n) override {
    if (n == 0) ++examined;
  }
};
QM_REGISTER_KIND(fx_sign);

TEST(Leader, ExamineBeforeAttack) {
  Stage s;
  auto* l = leader_on_floor(s);
  auto* sign = s.put<fx_sign>(fixture::sign, 210, 360);
  s.tap(ACTION);
  EXPECT_EQ(sign->examined, 1);
  EXPECT_DOUBLE_EQ(sign->myinteract, 1);
  EXPECT_DOUBLE_EQ(l->attacking, 0);
  // In the air in front of it: nothing at all, and the next frame is blocked.
  s.step(2);
  s.hold(JUMP);
  s.step(3);
  s.release(JUMP);
  s.tap(ACTION);
  EXPECT_EQ(sign->examined, 1);
  EXPECT_DOUBLE_EQ(l->attacking, 0);
  EXPECT_DOUBLE_EQ(l->onebuffer, 0);
  s.engine.destroy(*sign);
  s.step(60);
  s.tap(ACTION);
  EXPECT_DOUBLE_EQ(l->attacking, 1) << "with nothing to examine ACTION attacks";
  s.step_until([&] { return l->attacking == 0; }, 40);
  EXPECT_DOUBLE_EQ(l->attacking, 0) << "until the attack animation's last frame";
}

TEST(Leader, AWallSparksOncePerAttackAndPushesBack) {
  struct Case {
    const char* what;
    int sparks;
  };
  for (const Case& c : {Case{"wall", 1}, Case{"platform", 0}, Case{"door", 0}}) {
    Stage s;
    auto* l = leader_on_floor(s);
    const std::string what = c.what;
    if (what == "wall") s.solid(215, 300, 16, 100);
    if (what == "platform") s.put<obj_platform>(fixture::tile, 215, 360, 1, 0.5);
    if (what == "door") s.put<obj_door_a>(fixture::tall, 215, 300, 1, 2);
    s.tap(ACTION);
    int recoil = 0, sparks = 0;
    for (int f = 0; f < 30; ++f) {
      s.step();
      if (l->hittimer > 0) ++recoil;
      sparks = s.engine.count(eng::kind_of<obj_battackeffect>()) > 0 ? 1 : sparks;
    }
    EXPECT_EQ(sparks, c.sparks) << what;
    if (c.sparks) {
      EXPECT_EQ(recoil, 5) << "hittimer 5 counts down over five frames";
      EXPECT_LT(l->x, 200) << "pushed back from the wall";
    }
  }
}

TEST(Leader, StompAndAttackOnEnemies) {
  struct Case {
    bool critter;
    bool stomped;
  };
  for (const Case& c : {Case{false, true}, Case{true, false}}) {
    Stage s;
    s.solid(-1000, 400, 3000, 16);
    obj_enemy_parent* e = c.critter ? s.put<obj_smallenemy>(fixture::actor, 190, 380)
                                    : s.put<obj_enemy_parent>(fixture::actor, 190, 380);
    e->grav = 0;
    global.enemy[0] = 1;
    global.enemyhp[0] = global.enemymaxhp[0] = 50;
    auto* l = s.engine.create<obj_mainchar>(200, 300);
    s.step_until([&] { return e->state == 3 || l->grounded == 1; }, 100);
    EXPECT_EQ(e->state == 3, c.stomped) << (c.critter ? "critter" : "enemy");
    if (c.stomped) {
      EXPECT_DOUBLE_EQ(l->velY, -l->jumpHeight) << "bounced";
    }
  }
  Stage s;
  auto* l = leader_on_floor(s);
  auto* critter = s.put<obj_smallenemy>(fixture::actor, 215, 380);
  critter->grav = 0;
  critter->t = -1;  // no bump: it would push the leader out of reach
  global.enemy[0] = 1;
  global.enemyhp[0] = global.enemymaxhp[0] = 50;
  s.put<obj_marker>(fixture::actor, 212, 380)->grav = 0;  // an actor that ignores hits does not hide it
  s.tap(ACTION);
  s.step(3);
  EXPECT_DOUBLE_EQ(critter->state, 3) << "the attack box hits the critter";
  EXPECT_DOUBLE_EQ(l->attacking, 1);
}

TEST(Leader, Regeneration) {
  struct Case {
    double hp;
    int first;  // frames to the first point, -1 none
  };
  for (const Case& c : {Case{25, 271}, Case{29, 271}, Case{24, -1}}) {
    Stage s;
    auto* l = leader_on_floor(s);
    global.hp[1] = c.hp;
    l->dmgtimer = 360;
    const int frames = s.step_until([&] { return global.hp[1] > c.hp; }, 600);
    if (c.first < 0) {
      EXPECT_DOUBLE_EQ(global.hp[1], c.hp) << c.hp;
      continue;
    }
    EXPECT_EQ(frames, c.first) << c.hp;
    if (c.hp < 29) {
      EXPECT_EQ(s.step_until([&] { return global.hp[1] > c.hp + 1; }), 91);
    }
  }
}

TEST(Leader, WideModeWidensTheRoomAndMovesItsEdgeDoors) {
  Stage s;
  s.engine.create<obj_room_manager>(0, 0);
  auto* left = s.put<obj_door_b>(fixture::tall, -20, 352);
  auto* right = s.put<obj_door_a>(fixture::tall, 320, 352);
  auto* l = leader_on_floor(s, 160);
  global.border_enabled = 2;
  s.engine.view.w = 427;
  s.step();
  EXPECT_DOUBLE_EQ(s.engine.room_width, 374);
  EXPECT_DOUBLE_EQ(left->x, -73);
  EXPECT_DOUBLE_EQ(right->x, 374);
  EXPECT_DOUBLE_EQ(s.engine.view.x, l->x - 213);
  global.border_enabled = 1;
  s.engine.view.w = 320;
  s.step();
  EXPECT_DOUBLE_EQ(s.engine.room_width, 320);
  EXPECT_DOUBLE_EQ(left->x, -20);
  EXPECT_DOUBLE_EQ(right->x, 320);
  EXPECT_DOUBLE_EQ(s.engine.view.x, l->x - 160);
  EXPECT_DOUBLE_EQ(s.engine.view.y, l->y - 120);
}

TEST(Leader, PauseMenuOpensAndCloses) {
  Stage s;
  auto* l = leader_on_floor(s);
  s.tap(MENU);
  EXPECT_DOUBLE_EQ(global.interact, 0) << "no controller to run the menu in this room";
  s.step(3);
  s.engine.create<obj_ovcontroller>(0, 0);
  s.tap(MENU);
  EXPECT_DOUBLE_EQ(global.interact, 5);
  auto* flash = s.engine.first<obj_persistentfadein>();
  ASSERT_NE(flash, nullptr);
  EXPECT_DOUBLE_EQ(flash->fadespeed, -0.08);
  s.step(3);
  EXPECT_DOUBLE_EQ(global.interact, 5) << "the opening press does not close it";
  s.tap(MENU);
  EXPECT_DOUBLE_EQ(global.interact, 0);
  EXPECT_GE(l->onebuffer, 0) << "the leader's debounce from the opening still holds";
}

}  // namespace
