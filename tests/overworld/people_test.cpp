// Townsfolk, walkers, the creature and the shop counters.
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/shops.h"
#include "overworld/townsfolk.h"
#include "tests/overworld/field_fixture.h"
#include "tests/overworld/things_fixture.h"

using fixture::Stage;
using things_test::Rooms;

// ---------------------------------------------------------------- townsfolk

TEST(Townsfolk, CreationGuards) {
  struct Case {
    const char* room;
    // melphis and avery are yes or no switches, turned below into the party entries 4 and 2. The
    // other values go into the globals as they are.
    double day2, kills, plot, melphis, avery, violent, falter;
    bool stays;
  };
  // The conditions depend on the room. A violent count of 3 does not matter in room_hills11, while
  // 1 is enough to remove the person in room_hills29. Pairs of rows mark the plot limits: 14 stays
  // and 15 goes in room_hills24, 17 stays and 18 goes in room_forest13.
  const Case cases[] = {
      {"room_town3", 1, 0, 0, 0, 0, 0, 0, true},
      {"room_town3", 0, 0, 0, 0, 0, 0, 0, false},  // before day 2
      {"room_town6", 1, 1, 0, 0, 0, 0, 0, false},  // after a kill
      {"room_hills11", 1, 0, 20, 0, 0, 3, 0, true},
      {"room_hills24", 1, 0, 14, 0, 0, 0, 0, true},
      {"room_hills24", 1, 0, 15, 0, 0, 0, 0, false},
      {"room_hills29", 1, 0, 14, 1, 0, 0, 0, true},
      {"room_hills29", 1, 0, 14, 0, 0, 0, 0, false},  // no Melphis
      {"room_hills29", 1, 0, 14, 1, 0, 1, 0, false},  // a violent defeat
      {"room_hills29", 1, 0, 14, 1, 0, 0, 1, false},  // a Falter beaten
      {"room_forest13", 1, 0, 17, 1, 0, 0, 0, true},
      {"room_forest13", 1, 0, 18, 1, 0, 0, 0, false},
      {"room_forest13", 1, 0, 17, 1, 1, 0, 0, false},  // Avery in the party
  };
  for (const Case& c : cases) {
    Stage s;
    Rooms rooms(s, {c.room});
    // All the conditions have to be set before create, because the object decides at its creation
    // whether it stays; exists is asked without a single frame in between.
    global.flag[4] = c.day2;
    global.flag[44] = c.kills;
    global.plot = c.plot;
    global.char_ = {1, c.melphis ? 4.0 : 0.0, c.avery ? 2.0 : 0.0};
    global.flag[40] = c.violent;
    global.flag[181] = c.falter;
    auto* p = s.engine.create<obj_npc_room>(100, 100);
    EXPECT_EQ(s.engine.exists(p->id), c.stays) << c.room << " plot " << c.plot;
  }
}

TEST(Townsfolk, TalkFacesTheLeaderAndTheDotsWaitThenClose) {
  Stage s;
  Rooms rooms(s, {"room_town6"});
  global.flag[4] = 1;
  global.plot = 15;
  auto* leader = s.engine.create<obj_mainchar>(40, 100);
  auto* p = s.engine.create<obj_npc_room>(100, 100);
  p->dir = -1;  // placed facing left
  scr_interact(*p);
  EXPECT_EQ(global.msg[0], ".../%");
  EXPECT_EQ(global.interact, 1);
  s.step(3);
  EXPECT_EQ(p->image_xscale, -1) << "the leader stands left of it";
  leader->x = 200;
  s.step();
  EXPECT_EQ(p->image_xscale, 1) << "turns to the leader while it talks";
  // This wait is meant to run out. The condition is that the dialogue has gone, and after 200
  // frames it must still be there, because only the confirm below may close it.
  s.step_until([&] { return d_ex() == 0; }, 200);
  EXPECT_GT(d_ex(), 0) << "the dots wait for confirm";
  s.tap(JUMP);
  s.step(4);
  EXPECT_EQ(d_ex(), 0);
  EXPECT_EQ(global.interact, 0);
  // The leader still stands on the right at 200, so -1 can only come from the placed dir and not
  // from facing the leader.
  EXPECT_EQ(p->image_xscale, -1) << "back to its placed facing";
}

TEST(Townsfolk, ThePostmanWearsHisUniformWhereHisLinesAre) {
  for (const char* room : {"room_lidgard0", "room_lidgard20"}) {
    Stage s;
    Rooms rooms(s, {room});
    global.flag[4] = 1;
    auto* p = s.engine.create<obj_npc_room>(100, 100);
    ASSERT_TRUE(s.engine.exists(p->id)) << room;
    EXPECT_EQ(p->sprite_index, field::sprite("spr_npc_postman")) << room;
    scr_interact(*p);
    if (std::string(room) == "room_lidgard0") {
      // Compared through the string table and not with written-out text, so the test holds when
      // the wording changes.
      EXPECT_EQ(global.msg[0], scr_lang_get_string("obj_npc_room21"));
      EXPECT_EQ(global.msg[2], scr_lang_get_string("obj_npc_room23"));
    } else {
      // He wears the uniform in this room too, but his conversation holds nothing except the
      // closing mark.
      EXPECT_EQ(global.msg[0], "%%");
    }
  }
}

TEST(Townsfolk, BlinksOnlyWhileTalking) {
  Stage s;
  Rooms rooms(s, {"room_town3"});
  global.flag[4] = 1;
  global.plot = 12;
  auto* p = s.engine.create<obj_npc_room>(100, 100);
  bool shut = false;
  // No conversation is started. The result is gathered over all the frames, because a blink would
  // be over long before the last one.
  for (int f = 0; f < 400; ++f) {
    s.step();
    shut = shut || p->image_index == 1;
  }
  EXPECT_FALSE(shut);
}

TEST(Walker, CycleAndTown7) {
  Stage s;
  Rooms rooms(s, {"room_town5", "room_town7"});
  global.flag[4] = 1;
  s.solid(-200, 200, 2000, 40);
  auto* w = s.engine.create<obj_walkingnpc>(300, 156);
  EXPECT_GE(w->wtimer, 150);
  EXPECT_LT(w->wtimer, 350);
  // The walker may set off either way, so only the size of the speed is compared.
  const double speed = std::fabs(w->velX);
  EXPECT_TRUE(speed == 1 || speed == 1.25 || speed == 1.5);
  EXPECT_EQ(w->outfit, 2) << "left half of room_town5";
  // Copied before any step, since the timer runs down while the walker moves. It is below 350, so
  // the limit of 400 frames on the wait is enough.
  const double timer = w->wtimer;
  const int walked = s.step_until([&] { return w->velX == 0; }, 400);
  EXPECT_NEAR(walked, timer, 1.5);
  const int stood = s.step_until([&] { return w->velX != 0; }, 400);
  EXPECT_EQ(stood, 150);

  s.enter("room_town7");
  // A short floor this time, from -200 to 300, so that there is a ledge within reach. At speed 1
  // the walker needs about 400 frames to get from 200 to the left end.
  s.solid(-200, 200, 500, 40);
  auto* t7 = s.engine.create<obj_walkingnpc>(200, 156);
  EXPECT_EQ(t7->velX, -1);
  bool stopped = false, turned = false;
  // 1200 frames are more than three times the longest timer, so a walker that still counted down
  // would have stopped at least once.
  for (int f = 0; f < 1200; ++f) {
    s.step();
    stopped = stopped || t7->velX == 0;
    turned = turned || t7->velX > 0;
  }
  EXPECT_FALSE(stopped) << "the timer never runs down in room_town7";
  EXPECT_TRUE(turned) << "it turns at the ledge";

  global.flag[4] = 0;
  auto* early = s.engine.create<obj_walkingnpc>(100, 156);
  EXPECT_FALSE(s.engine.exists(early->id)) << "walkers come from day 2";
}

TEST(Walker, OutfitTable) {
  struct Case {
    const char* room;
    double x, width, outfit;
  };
  // room_town3 is divided along x: 300, 380 and 500 of 960 give three different outfits. In
  // room_woods2 the result differs between x 100 at width 720 and x 0 at width 2000.
  for (const Case& c : {Case{"room_town3", 300, 960, 1}, Case{"room_town3", 380, 960, 3}, Case{"room_town3", 500, 960, 4},
                        Case{"room_town16", 680, 960, 2}, Case{"room_hills26", 100, 960, 1},
                        Case{"room_town_minimarket", 200, 320, 3}, Case{"room_woods2", 100, 720, 2},
                        Case{"room_woods2", 0, 2000, 5}})
    EXPECT_EQ(walker_outfit(c.room, c.x, c.width), c.outfit) << c.room << " " << c.x;
}

// ---------------------------------------------------------------- the creature

TEST(Creature, WaitsUnseenRunsInViewAndFadesAtTheEdge) {
  Stage s;
  Rooms rooms(s, {"room_hills12"});
  global.flag[3] = 2;
  s.engine.view = {0, 0, 320, 240};
  s.engine.room_width = 640;
  auto* c = static_cast<obj_enothgil*>(s.engine.create("_ENOTHGIL", 500, 100));
  s.step(10);
  EXPECT_DOUBLE_EQ(c->x, 500) << "off view: frozen";
  // The view is 320 wide and now covers 300 to 620, which takes in the creature at 500. Before, it
  // ended at 320.
  s.engine.view.x = 300;
  s.step();
  EXPECT_DOUBLE_EQ(c->x, 501.5) << "in view: runs";
  global.interact = 5;
  s.step(5);
  EXPECT_DOUBLE_EQ(c->x, 501.5) << "the pause menu freezes it";
  global.interact = 1;
  s.step();
  // One more frame at 1.5, from 501.5 to 503. The five frames under the pause menu added nothing.
  EXPECT_DOUBLE_EQ(c->x, 503) << "a conversation does not";
  // Placed just short of the room's right edge at 640, so that a single frame is enough to set
  // at_edge.
  c->x = 636;
  s.step();
  EXPECT_EQ(c->at_edge, 1);
  global.interact = 3;  // a room change freezes it, but it fades all the same
  s.step_until([&] { return !s.engine.exists(c->id); }, 5);
  EXPECT_FALSE(s.engine.exists(c->id));
  EXPECT_EQ(global.flag[6660], 1);
  // The flag set by the first run is read at creation, so the second creature is gone at once,
  // without a step.
  auto* again = s.engine.create("_ENOTHGIL", 500, 100);
  EXPECT_FALSE(s.engine.exists(again->id)) << "once in each half of the world";
}

// ---------------------------------------------------------------- shops

namespace {

// rooms is built from s, so s has to be declared first; members are built in the order of their
// declaration.
struct Shop {
  Stage s;
  Rooms rooms;
  obj_shopcounter* counter = nullptr;
  explicit Shop(const char* room, const char* kind) : rooms(s, {room}) {
    counter = static_cast<obj_shopcounter*>(s.engine.create(kind, 100, 100));
    // Set by hand in place of talking to the counter: interact 1 with the counter in the room is
    // what starts a visit.
    global.interact = 1;
    s.step(2);
  }
  void tap(int input) {
    s.tap(input);
    s.step(3);
  }
};

}  // namespace

TEST(Shop, BuyTable) {
  struct Case {
    double gild;
    int ware;        // at the cash register: 0 Muesli Bar 20, 2 Bandage 50
    int items, armours;  // filled slots
    bool bought;
  };
  // The rows test the limits: 19 is one short of the price of 20 and 20 just pays it. Ten items
  // fill the item bag, but a Bandage can still be bought, because armour has its own bag; that one
  // takes a fourth piece and refuses a fifth.
  for (const Case& c : {Case{19, 0, 0, 1, false}, Case{20, 0, 0, 1, true}, Case{100, 0, 10, 1, false},
                        Case{100, 2, 10, 3, true}, Case{100, 2, 0, 4, false}}) {
    Shop shop("room_town_minimarket", "obj_cashregister");
    global.gild = c.gild;
    global.item.fill(0);
    global.armor.fill(0);
    // The filler is item 4 and not the Muesli Bar's 1, so a bought bar can be told apart from what
    // was there.
    for (int i = 0; i < c.items; ++i) global.item[static_cast<size_t>(i)] = 4;
    for (int i = 0; i < c.armours; ++i) global.armor[static_cast<size_t>(i)] = 1;
    shop.tap(JUMP);  // Buy
    for (int i = 0; i < c.ware; ++i) shop.tap(DOWN);
    shop.tap(JUMP);
    const double price = c.ware == 0 ? 20 : 50;
    EXPECT_EQ(global.gild, c.bought ? c.gild - price : c.gild) << c.gild << " " << c.ware;
    if (c.ware == 0 && c.bought) {
      // The purchase goes into the first empty slot, whose index equals the number of slots filled
      // before.
      EXPECT_EQ(global.item[static_cast<size_t>(c.items)], 1);
    }
    if (c.ware == 2 && c.bought) {
      EXPECT_EQ(global.armor[static_cast<size_t>(c.armours)], 1);
    }
  }
}

TEST(Shop, EnterIsBackAndOnlyTheBackRowCloses) {
  Shop shop("room_town_minimarket", "obj_cashregister");
  global.gild = 100;
  shop.tap(ENTER);
  EXPECT_EQ(shop.counter->menu, obj_shopcounter::top) << "back on the top page does nothing";
  EXPECT_EQ(global.interact, 1);
  shop.tap(JUMP);
  EXPECT_EQ(shop.counter->menu, obj_shopcounter::buy);
  shop.tap(ENTER);
  EXPECT_EQ(shop.counter->menu, obj_shopcounter::top);
  EXPECT_EQ(global.gild, 100) << "ENTER never buys";
  shop.tap(DOWN);
  shop.tap(JUMP);
  EXPECT_EQ(shop.counter->menu, obj_shopcounter::sell);
  shop.tap(DOWN);
  EXPECT_EQ(shop.counter->menuc[1], 0) << "the buy-only sell page has no cursor";
  shop.tap(ACTION);
  // The top cursor still stands on Sell, row 1, so one step down reaches the back row, 2. menuc[2]
  // belongs to the top page and keeps that row for the next visit.
  shop.tap(DOWN);
  shop.tap(JUMP);
  EXPECT_EQ(global.interact, 0);
  // A new visit opens on the top page with the cursor on the row it left by.
  global.interact = 1;
  shop.s.step();
  EXPECT_EQ(shop.counter->menu, obj_shopcounter::top);
  EXPECT_EQ(shop.counter->menuc[2], 2);
}

TEST(Shop, TraderSellsAtCatalogueValues) {
  Shop shop("room_forest4", "obj_shopkeeper2");
  auto* t = static_cast<obj_shopkeeper2*>(shop.counter);
  // Skips the greeting and the question: mode 1 is the open shop, and a onebuffer below zero lets
  // the first key count at once.
  t->shopmode = 1;
  t->onebuffer = -1;
  global.gild = 0;
  global.item = {1, 4, 5, 0, 0, 0, 0, 0, 0, 0, 999};
  global.weapon = {1, 2, 3, 4, 999, 0};
  shop.tap(DOWN);
  shop.tap(JUMP);  // Sell
  shop.tap(JUMP);  // Sell items
  ASSERT_EQ(t->menu, obj_shopcounter::item_sale);
  shop.tap(DOWN);
  shop.tap(JUMP);  // slot 1: the Cheesecake, 15
  EXPECT_EQ(global.gild, 15);
  EXPECT_EQ(global.item[0], 1);
  EXPECT_EQ(global.item[1], 5);
  EXPECT_EQ(global.item[2], 0);
  // The cursor stayed on slot 1 after the sale, so one step up reaches the bar in slot 0, and 15 +
  // 30 makes 45.
  shop.tap(UP);
  shop.tap(JUMP);  // the Muesli Bar sells for its catalogue 30, whatever it cost
  EXPECT_EQ(global.gild, 45);
  shop.tap(ENTER);
  EXPECT_EQ(t->menu, obj_shopcounter::top) << "back from a sale page goes to the top page";
  shop.tap(JUMP);
  shop.tap(DOWN);
  shop.tap(JUMP);  // Sell equipment
  ASSERT_EQ(t->menu, obj_shopcounter::equipment_sale);
  shop.tap(JUMP);  // the Stick in weapon slot 0, 10
  EXPECT_EQ(global.gild, 55);
  // Unlike the item bag, which closed up after its sale, the weapon bag keeps its places, so the
  // other weapons stay at their indices.
  EXPECT_EQ(global.weapon[0], 0) << "the gap stays";
  EXPECT_EQ(global.weapon[1], 2);
  shop.tap(JUMP);
  EXPECT_EQ(global.gild, 55) << "an empty slot sells nothing";
}

TEST(Shop, TraderKeysActFromTheThirdFrame) {
  // A key in frame 1 or 2 after the answer is ignored; one in frame 3 acts.
  for (int frame = 1; frame <= 3; ++frame) {
    Shop shop("room_forest4", "obj_shopkeeper2");
    auto* t = static_cast<obj_shopkeeper2*>(shop.counter);
    // Calls the hook directly, in place of playing the conversation up to its answer.
    message_set_hooks().shop_answer(1);
    EXPECT_EQ(t->shopmode, 1);
    EXPECT_EQ(t->onebuffer, 2);
    shop.s.step();  // the answer's own frame
    // onebuffer starts at 2 and keys are refused until it is below zero. The answer's own frame
    // leaves 1, and frames 1 and 2 leave 0 and -1, so the tap in frame 3 is the first to act. For
    // frame 1 no extra frame is stepped here.
    shop.s.step(frame - 1);
    shop.s.tap(JUMP);
    EXPECT_EQ(t->menu, frame < 3 ? obj_shopcounter::top : obj_shopcounter::buy) << "frame " << frame;
  }
}

TEST(Shop, TraderGreetsAsksAndLeavesOnNo) {
  Shop shop("room_forest4", "obj_shopkeeper2");
  auto* t = static_cast<obj_shopkeeper2*>(shop.counter);
  shop.s.step_until([&] { return d_ex() != 0; }, 200);
  EXPECT_EQ(t->shopmode, -1);
  EXPECT_EQ(global.msc, 66);
  EXPECT_EQ(global.msg[2], scr_lang_get_string("obj_shopkeeper2_2"));
  // The farewell: set 67's top answer.
  global.choice = 0;
  // The answer is read from global.choice, so it has to be set before this call, which moves the
  // trader to mode 2.
  scr_text(67);
  EXPECT_EQ(t->shopmode, 2);
  // The dialogue is removed by hand and not read to its end. With it gone, the trader needs one
  // frame to go from mode 2 to 0 and give control back to the player.
  shop.s.engine.with<obj_dialoguer>([&](obj_dialoguer& d) { shop.s.engine.destroy(d); });
  shop.s.step();
  EXPECT_EQ(t->shopmode, 0);
  EXPECT_EQ(global.interact, 0);
}
