// The regular bullet's movement types, its touch, the bomb's burst and the
// spike hazard, on the overworld tests' field with the real leader.
#include <cmath>

#include "battle/effects.h"
#include "battle/obj_bulletregular.h"
#include "engine/runtime/mathutil.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle_fixture::Battle;

obj_bulletregular* bullet(Battle& b, double type, double x, double y) {
  auto* r = b.s.engine.create<obj_bulletregular>(x, y);
  r->type = type;
  r->sprite_index = fixture::point;  // 20 x 20 from its top-left
  r->target = 0;
  r->damage = 4;
  return r;
}

// A stone the size of the game's: 10 x 10 about its middle, a 6 x 6 box.
int stone(Battle& b) {
  eng::SpriteInfo s;
  s.number = 950;
  s.width = s.height = 10;
  s.xorigin = s.yorigin = 5;
  s.bbox_left = s.bbox_top = 2;
  s.bbox_right = s.bbox_bottom = 7;
  if (!b.s.engine.sprites().get(950)) b.s.engine.sprites().add(s);
  return 950;
}

bool gone(Battle& b, eng::InstanceId id) { return !b.s.engine.exists(id); }

// Where the bullets aim at the leader: the top of what they touch (its box less the 10 px inset).
double aim_y(Battle& b) { return b.s.engine.collision().bbox(*b.leader).top + 10; }

// The heading toward a point, as the bullets aim.
double heading(const eng::Instance& from, double x, double y) { return eng::point_direction(from.x, from.y, x, y); }

TEST(Bullets, EachMovementTypeAimsWaitsAndLeavesByItsRule) {
  // The leader stands at (200, 352); the view holds it.
  {  // 0: rises toward (x + 5, y - 30) at 1, then flies at the leader's (x, y + 10) at 2.5
    Battle b;
    auto* r = bullet(b, 0, 100, 300);
    b.s.step();
    EXPECT_NEAR(r->speed(), 1, 1e-9);
    EXPECT_NEAR(r->direction(), heading(*r, 105, 270) , 1) << "toward the point above";
    const int rise = b.s.step_until([&] { return r->phase == 1; }, 100);
    EXPECT_NEAR(rise, 29, 2) << "about 30 frames up";
    EXPECT_NEAR(r->speed(), 2.5, 1e-9);
    const double aimed = eng::point_direction(r->xprevious, r->yprevious, b.leader->x, aim_y(b) + 10);
    EXPECT_NEAR(r->direction(), aimed, 2);
    EXPECT_NEAR(r->image_angle, r->direction() - 90, 1e-9);
    const double d = r->direction();
    b.leader->x += 40;  // it flies straight on
    b.s.step(5);
    EXPECT_DOUBLE_EQ(r->direction(), d);
  }
  {  // 0 leaves only 60 px past the view
    Battle b;
    const eng::View& v = b.s.engine.view;
    auto* r = bullet(b, 0, v.x - 59, 300);
    r->phase = 1;
    r->motion_set(180, 2.5);
    const eng::InstanceId id = r->id;
    b.s.step();
    EXPECT_FALSE(gone(b, id));
    b.s.step();
    EXPECT_TRUE(gone(b, id));
  }
  {  // 1: first frame takes the leader's x, flies at its own ypoint; leaves at the view's edge
    Battle b;
    auto* r = bullet(b, 1, 60, 300);
    r->ypoint = 330;
    b.s.step();
    EXPECT_DOUBLE_EQ(r->xpoint, b.leader->x);
    EXPECT_DOUBLE_EQ(r->phase, 1);
    EXPECT_NEAR(r->direction(), eng::point_direction(r->xprevious, r->yprevious, b.leader->x, 330), 1e-6);
    EXPECT_NEAR(r->speed(), 2.5, 1e-9);
    const eng::InstanceId id = r->id;
    const eng::View& v = b.s.engine.view;
    r->x = v.x + v.w + 0.5;
    r->hspeed = 0, r->vspeed = 0;
    b.s.step();
    EXPECT_TRUE(gone(b, id));
  }
  {  // 2: up to its point at 2, drifts on for t frames, then at the leader at 2.5
    Battle b;
    auto* r = bullet(b, 2, 150, 330);
    r->ypoint = 310;
    r->xpoint = 150;
    r->t = 20;
    const int up = b.s.step_until([&] { return r->phase == 1; }, 100);
    EXPECT_NEAR(up, 10, 1) << "20 px at 2";
    const double drift = r->direction();
    b.s.step(10);
    EXPECT_DOUBLE_EQ(r->phase, 1);
    EXPECT_DOUBLE_EQ(r->direction(), drift);
    EXPECT_NEAR(r->speed(), 2, 1e-9);
    b.s.step_until([&] { return r->phase == 2; }, 100);
    EXPECT_NEAR(r->speed(), 2.5, 1e-9);
    EXPECT_NEAR(r->image_angle, r->direction() - 90, 1e-9);
  }
  {  // 3: a point to its right: it waits at once, at rest
    Battle b;
    auto* r = bullet(b, 3, 150, 330);
    r->xpoint = 250;
    r->ypoint = 300;
    r->t = 5;
    b.s.step();
    EXPECT_DOUBLE_EQ(r->phase, 1);
    EXPECT_DOUBLE_EQ(r->speed(), 0);
    EXPECT_DOUBLE_EQ(r->x, 150);
    b.s.step(5);
    EXPECT_DOUBLE_EQ(r->phase, 2);
    EXPECT_NEAR(r->speed(), 2.5, 1e-9);
  }
  {  // 3: a point to its left: approaches at 2 while right of it
    Battle b;
    auto* r = bullet(b, 3, 150, 330);
    r->xpoint = 130;
    r->ypoint = 330;
    b.s.step();
    EXPECT_DOUBLE_EQ(r->phase, 0);
    EXPECT_NEAR(r->x, 148, 1e-9);
  }
  {  // 4: the web ball closes on xpoint by 1.5, falls 5 a frame, and bursts into eight stars on the ground
    Battle b;
    auto* r = bullet(b, 4, 100, 300);
    r->xpoint = 103;
    r->sprite_index = fixture::tile;  // 16 high: lands when its bottom is at 399
    b.s.step();
    EXPECT_DOUBLE_EQ(r->x, 101.5);
    EXPECT_DOUBLE_EQ(r->y, 305);
    EXPECT_DOUBLE_EQ(r->image_angle, 2);
    b.s.step();
    EXPECT_DOUBLE_EQ(r->x, 103);
    const eng::InstanceId id = r->id;
    b.s.step_until([&] { return gone(b, id); }, 40);
    EXPECT_TRUE(gone(b, id));
    const auto stars = b.s.engine.all(eng::kind_of<obj_damage_stars>());
    ASSERT_EQ(stars.size(), 8u);
    for (eng::Instance* s : stars) {
      EXPECT_DOUBLE_EQ(s->gravity, 0.2);
      EXPECT_GE(s->image_angle, 30);
      EXPECT_LT(s->image_angle, 150);
    }
  }
  {  // 6: fire flies at 4 and leaves the room's sides
    Battle b;
    auto* r = bullet(b, 6, 5, 300);
    r->motion_set(180, 1);
    const eng::InstanceId id = r->id;
    b.s.step();
    EXPECT_NEAR(r->speed(), 4, 1e-9);
    EXPECT_NEAR(r->image_angle, 180, 1e-9);
    b.s.step(2);
    EXPECT_TRUE(gone(b, id));
  }
  {  // 7: rises 30 px at 1, then steers toward the leader by 8 % of the angle a frame, never leaving by the view
    Battle b;
    auto* r = bullet(b, 7, 300, 360);
    b.s.step();
    EXPECT_DOUBLE_EQ(r->t, 90);
    const int up = b.s.step_until([&] { return r->phase == 2; }, 100);
    EXPECT_NEAR(up, 30, 1);
    EXPECT_NEAR(r->y, 330, 1.01);
    const double before = r->t;
    const double want = eng::point_direction(r->x, r->y, b.leader->x, aim_y(b) + 12);
    b.s.step();
    EXPECT_NEAR(r->t - before, (want - before) * 0.08, 0.05);
    EXPECT_DOUBLE_EQ(r->image_angle, std::ceil(r->t));
    r->x = b.s.engine.view.x - 500;
    b.s.step(3);
    EXPECT_TRUE(b.s.engine.exists(r->id)) << "only a hit or fading removes a seed";
  }
}

TEST(Bullets, AimedShotsMeetALeaderWhoStandsStill) {
  // Thrown from a Falter's height 150 px away, fired from a bush, waiting and turning.
  struct Case {
    double type, x, y, t;
  };
  for (const Case& c : {Case{0, 50, 356, 0}, Case{0, 350, 356, 0}, Case{7, 60, 372, 0}, Case{2, 120, 360, 10}}) {
    SCOPED_TRACE(c.type);
    Battle b;
    global.inv = -1;
    auto* r = bullet(b, c.type, c.x, c.y);
    r->sprite_index = stone(b);
    r->t = c.t;
    r->ypoint = c.y - 30;
    r->xpoint = c.x + 5;
    const eng::InstanceId id = r->id;
    b.s.step_until([&] { return gone(b, id); }, 600);
    EXPECT_TRUE(gone(b, id));
    EXPECT_DOUBLE_EQ(global.hp[1], 26) << "it landed";
  }
}

TEST(Bullets, TouchHurtsWhenActiveAndAnInactiveOneFadesOrVanishes) {
  struct Case {
    double active, type;
    double hp_after;  // of 30
    bool removed;
  };
  for (const Case& c : {Case{1, 0, 26, true}, Case{0, 0, 30, true}, Case{1, 5, 26, false}, Case{0, 7, 30, true}}) {
    Battle b;
    global.inv = -1;
    // The leader's box (191-208, 356-399) less its insets; a 20 x 20 bullet over it.
    auto* r = bullet(b, c.type, 190, 362);
    r->active = c.active;
    r->t = 100;  // a bomb's fuse
    const eng::InstanceId id = r->id;
    b.s.step();
    SCOPED_TRACE(c.type);
    EXPECT_DOUBLE_EQ(global.hp[1], c.hp_after);
    EXPECT_EQ(gone(b, id), c.removed);
    if (c.active == 1) {
      EXPECT_DOUBLE_EQ(b.ov->charcon, 1) << "the HP boxes show";
    }
  }
  {  // out of the leader's reach, an inactive bullet fades out over 10 frames, still moving
    Battle b;
    auto* r = bullet(b, 6, 100, 200);
    r->motion_set(0, 4);
    r->active = 0;
    b.s.step(9);
    EXPECT_TRUE(b.s.engine.exists(r->id));
    EXPECT_NEAR(r->x, 136, 1e-9);
    b.s.step();
    EXPECT_FALSE(b.s.engine.exists(r->id));
  }
}

TEST(Bullets, BombKeepsFallingAfterAHitAndBurstsOnTheGroundOrAtTheEndOfItsFuse) {
  {  // touches the leader: hurts once, falls on, bursts on the ground
    Battle b;
    global.inv = -1;
    auto* r = bullet(b, 5, 190, 362);
    r->t = 200;
    r->sprite_index = fixture::tile;
    r->active = 1;
    b.s.step();
    EXPECT_DOUBLE_EQ(global.hp[1], 26);
    EXPECT_DOUBLE_EQ(r->image_speed, 0.1);
    const eng::InstanceId id = r->id;
    const double y = r->y;
    b.s.step();
    EXPECT_DOUBLE_EQ(r->y, y + 3);
    b.s.step_until([&] { return gone(b, id); }, 20);
    ASSERT_TRUE(gone(b, id));
    EXPECT_NEAR(r->y + 16, 400, 3) << "on the ground";
    EXPECT_EQ(b.s.engine.count(eng::kind_of<obj_bulletregular>()), 6);
  }
  {  // an inactive bomb whose fuse runs out in the air bursts there into six active fires
    Battle b;
    auto* r = bullet(b, 5, 40, 100);
    r->t = 4;
    r->active = 0;
    const eng::InstanceId id = r->id;
    b.s.step(5);
    ASSERT_TRUE(gone(b, id));
    EXPECT_DOUBLE_EQ(r->y, 115) << "five falls of 3: the fuse ran 4, 3, 2, 1, 0";
    std::vector<double> headings;
    for (eng::Instance* i : b.s.engine.all(eng::kind_of<obj_bulletregular>())) {
      auto* f = static_cast<obj_bulletregular*>(i);
      EXPECT_DOUBLE_EQ(f->type, 6);
      EXPECT_DOUBLE_EQ(f->active, 1);
      EXPECT_DOUBLE_EQ(f->target, 4);
      EXPECT_DOUBLE_EQ(f->damage, 6);
      EXPECT_NEAR(f->speed(), 4, 1e-9);
      headings.push_back(std::round(f->direction()));
    }
    EXPECT_EQ(headings, (std::vector<double>{0, 60, 120, 180, 240, 300}));
  }
}

TEST(Spikes, HurtTheWholePartyBy3Or5ByRoomAndNeverBelow1) {
  struct Case {
    const char* room;
    double damage;
    double hp_before, hp_after;  // the leader's; DEF 0
  };
  for (const Case& c : {Case{"room_hills4", 3, 30, 27}, Case{"room_forest1", 5, 30, 25},
                        Case{"room_forest9", 5, 30, 25}, Case{"room_hills4", 3, 2.5, 1},
                        Case{"room_forest1", 5, 4, 1}}) {
    SCOPED_TRACE(c.room);
    Battle b({1, 2, 0});
    b.s.use_blank_rooms({"room_woods1", "room_hills4", "room_forest1", "room_forest9"}, 2000, 600);
    b.s.enter(c.room);
    b.s.solid(-3000, 400, 8000, 16);
    auto* leader = b.s.engine.create<obj_mainchar>(200, 352);
    b.s.engine.create<obj_ovcontroller>(0, 0);
    b.s.step(3);
    auto* sp = b.s.engine.create<obj_spikes>(190, 380);
    sp->sprite_index = fixture::point;
    EXPECT_DOUBLE_EQ(sp->damage, c.damage);
    EXPECT_DOUBLE_EQ(sp->target, 4);
    global.hp[1] = c.hp_before;
    global.hp[2] = 30;
    global.inv = -1;
    (void)leader;
    b.s.step();
    EXPECT_DOUBLE_EQ(global.hp[1], c.hp_after);
    EXPECT_DOUBLE_EQ(global.hp[2], 30 - c.damage + global.def[2]) << "every member";
    EXPECT_TRUE(b.s.engine.exists(sp->id)) << "spikes stay";
  }
  {  // the end of an enemy phase disables them for one frame only
    Battle b;
    auto* sp = b.s.engine.create<obj_spikes>(-400, 0);
    sp->active = 0;
    b.s.step();
    EXPECT_DOUBLE_EQ(sp->active, 1);
  }
}

}  // namespace
