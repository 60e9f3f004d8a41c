// One-way platforms, water by room, splashes and motes, the spiked ball and
// the enemy markers.
#include <cmath>

#include "core/party.h"
#include "overworld/mainchar.h"
#include "overworld/terrain.h"
#include "tests/overworld/field_fixture.h"

namespace {

using fixture::Stage;

TEST(Platform, TheLeadersFootLineDecidesForEveryKind) {
  // The fixture's figures are 48 high: the grass ledge reads 48 / 1.32 = 36.36.
  struct Case {
    // The kind is a name because the platform is created through the engine's lookup by name,
    // which lets one loop cover all three kinds.
    const char* kind;
    double foot_offset;  // the leader's y + this, rounded, is compared
    double line;         // with the platform's y + this
  };
  // For the grass ledge the leader's y becomes round(300 - 36.36) = 264, and 264 + 36.36 = 300.36
  // rounds to 300, level with the ledge. One pixel lower gives 301 and switches the mask off. For
  // the slope the line is 320, so y is 272.
  for (const Case& c : {Case{"obj_platform", 48, 0}, Case{"object_platform_slope", 48, 20},
                        Case{"obj_platform_grass", 48 / 1.32, 0}}) {
    for (double below : {0.0, 1.0}) {
      Stage s;
      eng::Instance* p = s.engine.create(c.kind, 100, 300);
      p->sprite_index = fixture::tile;
      // The leader stands 400 px to the side of the platform: the mask depends on the height of
      // the feet, not on being above the platform.
      auto* l = s.engine.create<obj_mainchar>(500, 0);
      l->sprite_index = 68;
      // A foot line exactly on the platform's line, or one pixel lower.
      l->y = std::round(300 + c.line - c.foot_offset) + below;
      s.engine.step();
      // The step also runs the leader, who can move in it, so y is set again before on_update is
      // called by hand and compares the exact foot line.
      l->y = std::round(300 + c.line - c.foot_offset) + below;
      p->on_update();
      EXPECT_EQ(p->mask_enabled, below == 0) << c.kind << " foot line " << below << " px below";
    }
  }
}

TEST(Platform, AnActorOnItFallsThroughOnceTheLeaderIsBelow) {
  Stage s;
  s.solid(-1000, 400, 3000, 16);
  auto* p = s.put<obj_platform>(fixture::tile, 300, 340, 4, 0.5);
  // This ledge ends at x 200 and the platform begins at 300, so the leader can be level with the
  // platform without standing on it.
  s.solid(0, 340, 200, 16);  // the leader's ledge, level with the platform
  auto* actor = s.put<obj_npc_parent>(fixture::actor, 310, 300);
  auto* l = s.engine.create<obj_mainchar>(100, 292);  // feet at 340: on the platform's line
  s.step(30);
  // The actor's feet are 20 px below its y: on the platform at 340 it rests at 320, on the floor
  // at 400 it rests at 380. The leader's feet are 48 px below, hence 292 for the platform's line
  // and 352 for the floor.
  EXPECT_DOUBLE_EQ(actor->y, 320) << "stands on the platform while the leader is level with it";
  l->x = 500;
  l->y = 352;  // feet on the floor below
  s.step(30);
  EXPECT_FALSE(p->mask_enabled);
  EXPECT_DOUBLE_EQ(actor->y, 380) << "fell to the floor";
}

// Kind and depth of water by room and start position.
TEST(Water, KindAndDepthByRoomAndPosition) {
  struct Case {
    const char* room;
    double x, y;
    double spec, depth;
  };
  // Depth 60 is what the test sets beforehand, so rows ending in 0, 60 are those where no rule
  // applies. The room_hills1 row uses an x that matters in room_town3 and a y that matters in
  // room_woods7, which shows that the rules belong to their rooms.
  const Case cases[] = {
      {"room_woods7", 300, 212, 1, 200}, {"room_woods7", 300, 210, 0, 360}, {"room_woods7", 300, 230, 0, 60},
      {"room_town3", 566, 150, 2, 200},  {"room_town3", 200, 150, 1, 200},  {"room_town13", 100, 190, 0, 360},
      {"room_town13", 300, 190, 1, 200}, {"room_town13", 40, 190, 0, 60},   {"room_hills1", 566, 212, 0, 60},
  };
  // A room sets the start position and depth before the water is created.
  for (const Case& c : cases) {
    Stage s;
    s.use_blank_rooms({"room_woods7", "room_town3", "room_town13", "room_hills1"});
    s.enter(c.room);
    // The water is built outside the engine so that its position, start position and depth are in
    // place before on_create runs. Making it through the engine would run on_create before the
    // test could set the depth.
    auto w = std::make_unique<obj_water>();
    w->x = w->xstart = c.x;
    w->y = w->ystart = c.y;
    w->depth = 60;
    w->on_create();
    EXPECT_DOUBLE_EQ(w->spec, c.spec) << c.room << " " << c.x << "," << c.y;
    EXPECT_DOUBLE_EQ(w->depth, c.depth) << c.room << " " << c.x << "," << c.y;
  }
}

TEST(Water, MotesRiseFromTheForestsWaterUpToTheirCap) {
  for (const char* room : {"room_forest3", "room_forest4"}) {
    Stage s;
    s.use_blank_rooms({"room_forest3", "room_forest4", "room_forest7"}, 960, 240);
    s.enter(room);
    s.put<obj_water>(fixture::water, 100, 200, 20, 30);
    s.put<obj_water>(fixture::water, 600, 200, 20, 30);
    int most = 0;
    for (int f = 0; f < 200; ++f) {
      s.step();
      most = std::max(most, s.engine.count(eng::kind_of<obj_ct_fallobj>()));
    }
    if (std::string(room) == "room_forest3") {
      EXPECT_EQ(most, 0) << "no motes before room_forest4";
    } else {
      // The peak is 121 and not 122 because the waters act one after the other: at 120 motes the
      // first still adds one, and the second then finds 121 and adds none.
      EXPECT_EQ(most, 121) << "each water adds one while at most 120 exist";
    }
  }
}

TEST(Water, AMoteIsRemovedByGroundOrByRisingToTheTop) {
  Stage s;
  s.solid(0, 100, 320, 16);
  auto* hit = s.engine.create<obj_ct_fallobj>(0, 0);
  hit->x = 50;
  hit->y = 110;  // inside the solid
  auto* free = s.engine.create<obj_ct_fallobj>(0, 0);
  free->x = 200;
  free->y = 80;
  free->sinerfactor = 0;
  s.step();
  EXPECT_FALSE(hit->alive) << "touched ground in its first begin update";
  EXPECT_TRUE(free->visible) << "shown from its first begin update";
  const int frames = s.step_until([&] { return !free->alive; }, 200);
  // From y 80 at 1 px a frame, y is 4 after 76 frames, the first whole value above the limit of 5.
  // The tolerance allows for the frame already stepped before the count began.
  EXPECT_NEAR(frames, 76, 1) << "rises 1 px a frame and goes once above y 5";
}

TEST(Splash, BothTypesGrowFadeAndGo) {
  for (double type : {1.0, 2.0}) {
    Stage s;
    auto* sp = s.engine.create<obj_splash>(100, 200);
    // The type is set after creation, so it has to take effect in the steps that follow.
    sp->type = type;
    const double y2 = sp->y2;
    int frames = 0;
    double top_alpha = 0;
    while (sp->alive && frames < 100) {
      s.step();
      ++frames;
      top_alpha = std::max(top_alpha, sp->image_alpha);
    }
    // 19 frames only grow and 16 fade, 35 together.
    EXPECT_EQ(frames, 35) << "timer 0 ends the growth in frame 20, which fades already: 16 fading frames; type "
                          << type;
    EXPECT_NEAR(top_alpha, 0.8, 1e-9);
    if (type == 1) EXPECT_LT(sp->y2, y2) << "the droplet rose";
    else EXPECT_DOUBLE_EQ(sp->y2, y2);
  }
}

TEST(SpikedBall, HurtsOnlyInTheMiddleOfItsSwing) {
  Stage s;
  global.hp[1] = global.max_hp[1] = 30;
  auto* b = s.engine.create<obj_spikeball>(100, 300);
  int hurts = 0, ends = 0, pass_flips = 0, last_hurt = -10;
  double p = b->p;
  for (int f = 0; f < 700; ++f) {
    s.step();
    // A hit needs inv below 0, as the next test shows. Setting it back each frame means that a
    // frame without a hurt is due to the ball's position and not to the hit before.
    global.inv = -1;
    const double hp = global.hp[1];
    // The hurt event is called directly in every frame, with no leader in the room, so the ball's
    // own rule alone decides where it hurts.
    s.engine.user_event(*b, 0);
    if (global.hp[1] < hp) {
      // From rest it lingers in the middle for its first frames; after that a pass hurts once.
      if (f > 30) {
        ++hurts;
        EXPECT_GT(f - last_hurt, 1) << "one frame per pass, at frame " << f;
      }
      last_hurt = f;
      EXPECT_EQ(std::round(b->y), 300) << "frame " << f;
      EXPECT_DOUBLE_EQ(hp - global.hp[1], 6);
      global.hp[1] = 30;
    }
    if (std::fabs(b->y - 300) > 49) ++ends;
    // p holds the direction of the swing and changes at each turn. 700 frames at about 115 a pass
    // give six turns, and the bounds below allow one either way.
    if (b->p != p) ++pass_flips, p = b->p;
  }
  EXPECT_GE(pass_flips, 5) << "a pass takes about 115 frames";
  EXPECT_LE(pass_flips, 7);
  EXPECT_GE(hurts, 2) << "about once a pass through the middle";
  EXPECT_LE(hurts, pass_flips);
  EXPECT_GT(ends, 0) << "it reached its ends, where it did not hurt";
}

TEST(SpikedBall, NoHurtWhileInvulnerableOrDisarmed) {
  struct Case {
    double inv, active;
    bool hurts;
  };
  // The first case hurts; each of the others changes just one value of it, so each condition is
  // shown to stop the hurt by itself.
  for (const Case& c : {Case{-1, 1, true}, Case{0, 1, false}, Case{-1, 0, false}}) {
    Stage s;
    global.hp[1] = global.max_hp[1] = 30;
    auto* b = s.engine.create<obj_spikeball>(100, 300);
    b->active = c.active;
    global.inv = c.inv;
    s.engine.user_event(*b, 0);
    EXPECT_EQ(global.hp[1] < 30, c.hurts) << "inv " << c.inv << " active " << c.active;
  }
}

TEST(SpikedBall, PlacedMirroredItSwingsAwayFirst) {
  Stage s;
  auto* b = s.engine.create<obj_spikeball>(100, 300);
  b->image_xscale = -1;
  // Creation already ran on_create with a scale of 1, so it is run again after the mirroring. It
  // turns the scale into the direction p and puts the scale back to 1, which keeps the ball itself
  // from being drawn mirrored.
  b->on_create();
  EXPECT_DOUBLE_EQ(b->p, -1);
  EXPECT_DOUBLE_EQ(b->image_xscale, 1);
  s.step(60);
  EXPECT_LT(b->y, 300);
  EXPECT_GT(b->depth, 100) << "behind while going away";
}

TEST(EnemyMarker, MovesItsSlotsEnemyOnceThereIsOne) {
  Stage s;
  auto* e = s.engine.create<obj_npc_parent>(500, 100);
  auto* m = s.engine.create<obj_enemymarker_b>(220, 180);
  s.step();
  EXPECT_TRUE(m->alive) << "waits while its slot is empty";
  global.enemy[1] = 1;
  // This marker serves slot 1. Once the slot is filled, a single step moves the enemy from x 500
  // to the marker's 220 and removes the marker.
  global.einstance[1] = e->id;
  s.step();
  EXPECT_FALSE(m->alive);
  EXPECT_NEAR(e->x, 220, 1e-9);
}

}  // namespace

namespace {

// The grass ledge reads the height of the leader's current sprite: every
// field sprite of the leader shares one canvas height, so the ledge holds in
// every pose (idle, walk, jump, fall, hurt, landing, attack, swing, grab).
TEST(Platform, TheLeadersFieldSpritesShareOneCanvasHeight) {
  // The game's own sprite list is loaded here because the fixture's figures are 48 high by
  // construction and would hide a change in the real ones. A new pose of the leader should be
  // added to the list below.
  eng::SpriteLibrary lib;
  std::string error;
  ASSERT_TRUE(lib.load(std::string(QM_SOURCE_DIR) + "/assets/sprites.json", error)) << error;
  const int poses[] = {leader_sprite::idle,          leader_sprite::walk,        leader_sprite::jump,
                       leader_sprite::fall,          leader_sprite::hurt,        leader_sprite::landing,
                       leader_sprite::attack_armed,  leader_sprite::attack_bare, lib.find("spr_bon_swing"),
                       lib.find("spr_bon_grab_f"),   lib.find("spr_bon_hardland")};
  for (int s : poses) {
    const eng::SpriteInfo* info = lib.get(s);
    // This has to be an ASSERT, since the next line reads through the pointer.
    ASSERT_NE(info, nullptr) << s;
    EXPECT_EQ(info->height, 48) << "sprite " << s;
  }
}

}  // namespace
