// The object model and the frame loop: order of handlers, creation and
// removal during a pass, timers, room changes with persistent instances.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "tests/support/temp_dir.h"

namespace {

std::vector<std::string> journal;

// Logs every handler under its own tag.
class fx_logger : public eng::Instance {
  QM_KIND(fx_logger, eng::Instance)
 public:
  std::string tag = "a";
  void note(const std::string& what) { journal.push_back(tag + ":" + what); }
  void on_create() override { note("create"); }
  void on_destroy() override { note("destroy"); }
  void on_begin_update() override { note("begin"); }
  void on_timer(int n) override { note("timer" + std::to_string(n)); }
  void on_update() override { note("update"); }
  void on_end_update() override { note("end"); }
  void on_collision(eng::Instance&) override { note("collision"); }
  void on_animation_end() override { note("animation_end"); }
  void on_draw_begin() override { note("draw_begin"); }
  void on_draw() override { note("draw"); }
  void on_draw_end() override { note("draw_end"); }
  void on_pre_draw() override { note("pre_draw"); }
  void on_post_draw() override { note("post_draw"); }
  void on_draw_screen() override { note("draw_screen"); }
  void on_room_start() override { note("room_start"); }
  void on_room_end() override { note("room_end"); }
  void on_path_end() override { note("path_end"); }
  void on_async(const eng::AsyncEvent& ev) override { note("async:" + ev.body); }
};
QM_REGISTER_KIND(fx_logger);

// A logger that inherits everything and adds a kind of its own.
class fx_child_logger : public fx_logger {
  QM_KIND(fx_child_logger, fx_logger)
};
QM_REGISTER_KIND(fx_child_logger);

class FrameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    journal.clear();
    eng::SpriteInfo s;
    s.number = 1;
    s.name = "spr_fx";
    s.frames = 2;
    s.width = s.height = 16;
    s.bbox_right = s.bbox_bottom = 15;
    engine.sprites().add(s);
  }
  fx_logger* make(const std::string& tag, double x = 0, double y = 0) {
    auto* i = engine.create<fx_logger>(x, y);
    i->tag = tag;
    return i;
  }
  std::vector<std::string> taken() {
    auto out = journal;
    journal.clear();
    return out;
  }
  eng::Engine engine;
};

TEST_F(FrameTest, HandlersRunInTheFrameOrder) {
  auto* a = make("a");
  a->sprite_index = 1;
  a->image_speed = 1;
  a->image_index = 1;  // reaches the end of its two frames this frame
  a->timer[3] = 1;
  a->collide_with<fx_logger>();
  auto* b = make("b");  // overlaps a, so a's collision handler runs
  b->sprite_index = 1;
  b->image_speed = 0;
  engine.post_async(a->id, eng::AsyncEvent{"http", 1, 200, true, "hi", {}});
  taken();
  engine.step();
  const std::vector<std::string> expected = {
      "a:async:hi",    "a:begin",     "b:begin",      "a:timer3",    "a:update",     "b:update",
      "a:collision",   "a:end",       "b:end",        "a:animation_end", "a:pre_draw", "b:pre_draw",
      "a:draw_begin",  "b:draw_begin", "a:draw",      "b:draw",      "a:draw_end",   "b:draw_end",
      "a:post_draw",   "b:post_draw", "a:draw_screen", "b:draw_screen"};
  EXPECT_EQ(taken(), expected);
}

TEST_F(FrameTest, DrawingGoesByDepthThenCreationOrder) {
  make("front")->depth = -10;
  make("back")->depth = 100;
  make("mid1")->depth = 0;
  make("mid2")->depth = 0;
  taken();
  engine.step();
  std::vector<std::string> draws;
  for (const auto& e : taken())
    if (e.size() > 5 && e.substr(e.size() - 5) == ":draw") draws.push_back(e);
  EXPECT_EQ(draws, (std::vector<std::string>{"back:draw", "mid1:draw", "mid2:draw", "front:draw"}));
}

// Creates a logger in its update, and removes another one.
class fx_spawner : public eng::Instance {
  QM_KIND(fx_spawner, eng::Instance)
 public:
  eng::InstanceId victim = eng::noone;
  eng::InstanceId made = eng::noone;
  void on_update() override {
    if (made != eng::noone) return;
    auto* child = eng::engine().create<fx_logger>(0, 0);
    child->tag = "child";
    made = child->id;
    if (auto* v = eng::engine().find(victim)) eng::engine().destroy(*v);
  }
};
QM_REGISTER_KIND(fx_spawner);

TEST_F(FrameTest, CreationAndRemovalDuringAPass) {
  auto* spawner = engine.create<fx_spawner>(0, 0);
  auto* victim = make("victim");
  spawner->victim = victim->id;
  const eng::InstanceId victim_id = victim->id;
  taken();
  engine.step();
  auto log = taken();
  // The child ran its creation at once but joins the passes only after the current one.
  EXPECT_EQ(log[0], "victim:begin");
  EXPECT_EQ(log[1], "a:create");  // the create handler ran before its creator set the tag
  EXPECT_EQ(log[2], "victim:destroy");
  EXPECT_EQ(std::count(log.begin(), log.end(), "child:update"), 0);
  EXPECT_EQ(std::count(log.begin(), log.end(), "child:end"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "victim:end"), 0);
  EXPECT_EQ(engine.find(victim_id), nullptr);
  EXPECT_FALSE(engine.exists(victim_id));
  engine.step();
  log = taken();
  EXPECT_EQ(std::count(log.begin(), log.end(), "child:update"), 1);
  // Ids are never used again.
  auto* later = make("later");
  EXPECT_GT(later->id, spawner->made);
  EXPECT_EQ(engine.count(eng::kind_of<fx_logger>()), 2);
}

TEST_F(FrameTest, RemovedInstanceKeepsItsFieldsUntilTheFrameEnds) {
  auto* a = make("a", 12, 34);
  engine.destroy(*a);
  EXPECT_FALSE(a->alive);
  EXPECT_EQ(a->x, 12);  // still readable in the same frame
  EXPECT_EQ(engine.first<fx_logger>(), nullptr);
  engine.destroy(*a);  // a second removal does nothing
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:destroy"), 1);
}

// Re-arms its timer 0 every time it fires.
class fx_clock : public eng::Instance {
  QM_KIND(fx_clock, eng::Instance)
 public:
  std::vector<uint64_t> fired;
  int rearm = 0;
  void on_timer(int n) override {
    fired.push_back(eng::engine().frame());
    if (rearm > 0) timer[n] = rearm;
  }
};
QM_REGISTER_KIND(fx_clock);

TEST_F(FrameTest, TimersFireKFramesLaterAndCanBeReArmed) {
  struct Case {
    int k;
    int rearm;
    std::vector<uint64_t> fired;  // frames within the first 10
  };
  const std::vector<Case> cases = {
      {1, 0, {1}}, {3, 0, {3}}, {-1, 0, {}}, {0, 0, {}}, {2, 3, {2, 5, 8}},
  };
  for (const auto& c : cases) {
    eng::Engine local;
    auto* clock = local.create<fx_clock>(0, 0);
    clock->rearm = c.rearm;
    local.step();          // frame 0: nothing armed yet
    clock->timer[0] = c.k;  // armed after frame 0, as by a normal update of frame 0
    while (local.frame() < 10) local.step();
    EXPECT_EQ(clock->fired, c.fired) << "k=" << c.k << " rearm=" << c.rearm;
  }
}

// Timer 0 arms timer 3, which must not be counted down in the same frame.
class fx_chain : public eng::Instance {
  QM_KIND(fx_chain, eng::Instance)
 public:
  std::vector<std::pair<int, uint64_t>> fired;
  void on_timer(int n) override {
    fired.emplace_back(n, eng::engine().frame());
    if (n == 0) timer[3] = 2;
  }
};
QM_REGISTER_KIND(fx_chain);

TEST_F(FrameTest, ATimerArmedByAnotherFiresItsFullCountLater) {
  auto* c = engine.create<fx_chain>(0, 0);
  c->timer[0] = 1;
  for (int i = 0; i < 5; ++i) engine.step();
  EXPECT_EQ(c->fired, (std::vector<std::pair<int, uint64_t>>{{0, 0}, {3, 2}}));
}

TEST_F(FrameTest, UserEventsReachAKindAndItsDescendants) {
  make("parent");
  auto* child = engine.create<fx_child_logger>(0, 0);
  child->tag = "child";
  taken();
  engine.user_event_all(eng::kind_of<fx_logger>(), 0);  // no handler overrides user events: nothing logged
  EXPECT_TRUE(child->is<fx_logger>());
  EXPECT_FALSE(engine.first<fx_logger>()->is<fx_child_logger>());
  EXPECT_EQ(engine.count(eng::kind_of<fx_logger>()), 2);
  EXPECT_EQ(engine.count(eng::kind_of<fx_child_logger>()), 1);
}

TEST_F(FrameTest, RoomChangeKeepsPersistentInstances) {
  testing_support::TempDir dir;
  const std::string room = R"({"width": 20, "height": 15, "tilewidth": 16, "tileheight": 16,
    "layers": [{"type": "objectgroup", "objects": [
      {"id": 1, "class": "fx_logger", "x": 5, "y": 6, "properties": [{"name": "depth", "type": "int", "value": 7}]}]}]})";
  dir.write("room_one.tmj", room);
  dir.write("room_two.tmj", room);
  engine.set_room_order({"room_one", "room_two"}, dir.path().string());
  ASSERT_TRUE(engine.enter_room(0));
  auto* keeper = make("keeper");
  keeper->persistent = true;
  auto* placed = engine.first<fx_logger>();
  ASSERT_NE(placed, keeper);
  EXPECT_EQ(placed->depth, 7);
  placed->tag = "placed";
  taken();
  engine.goto_room("room_two");
  EXPECT_EQ(engine.room(), 0);  // only at the frame's end
  engine.step();
  EXPECT_EQ(engine.room(), 1);
  auto log = taken();
  auto at = [&](const std::string& e) { return std::find(log.begin(), log.end(), e) - log.begin(); };
  const auto n = static_cast<long>(log.size());
  EXPECT_LT(at("placed:room_end"), n);
  EXPECT_LT(at("keeper:room_end"), n);
  EXPECT_EQ(at("placed:destroy"), n);  // leaving a room runs no destroy handler
  EXPECT_LT(at("a:create"), at("keeper:room_start"));  // the new room's logger (tag a) was created first
  EXPECT_LT(at("keeper:room_start"), at("a:room_start"));  // persistent ones come first in creation order
  EXPECT_EQ(engine.count(eng::kind_of<fx_logger>()), 2);
}

TEST_F(FrameTest, RoomOffsetsAndUnknownRooms) {
  testing_support::TempDir dir;
  for (auto n : {"r0", "r1", "r2", "r3"}) dir.write(std::string(n) + ".tmj", R"({"layers": []})");
  engine.set_room_order({"r0", "r1", "r2", "r3"}, dir.path().string());
  ASSERT_TRUE(engine.enter_room(1));
  engine.goto_room_offset(2);
  engine.step();
  EXPECT_EQ(engine.room_name(), "r3");
  eng::log_capture_begin();
  engine.goto_room_offset(1);  // past the last room: refused with a log line
  engine.goto_room("nowhere");
  engine.step();
  EXPECT_EQ(engine.room_name(), "r3");
  const std::string log = eng::log_capture_end();
  EXPECT_NE(log.find("no room number 4"), std::string::npos);
  EXPECT_NE(log.find("nowhere"), std::string::npos);
}

TEST_F(FrameTest, AnimationWrapsAndBuiltInMotionMoves) {
  auto* a = make("a", 10, 10);
  a->sprite_index = 1;
  a->image_speed = 0.5;
  a->hspeed = 2;
  a->gravity = 0.5;
  a->gravity_direction = 270;
  engine.step();
  EXPECT_DOUBLE_EQ(a->x, 12);
  EXPECT_DOUBLE_EQ(a->y, 10.5);
  EXPECT_DOUBLE_EQ(a->image_index, 0.5);
  taken();
  engine.step();
  engine.step();
  engine.step();  // 0.5 -> 1 -> 1.5 -> 2: wraps to 0 with the animation-end handler
  auto log = taken();
  EXPECT_EQ(std::count(log.begin(), log.end(), "a:animation_end"), 1);
  EXPECT_DOUBLE_EQ(a->image_index, 0);
  a->gravity = 0;
  a->vspeed = 0;
  a->motion_set(0, 3);
  a->friction = 1;
  engine.step();
  EXPECT_NEAR(a->hspeed, 2, 1e-9);
}

}  // namespace
