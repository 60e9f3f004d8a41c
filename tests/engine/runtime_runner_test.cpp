// The headless runner: a run is a function of its seed and its input script.
#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/runtime/runner.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

double wander_x = 0;

// Wanders at random, faster while Z is held, and leaves crumbs.
class fx_wanderer : public eng::Instance {
  QM_KIND(fx_wanderer, eng::Instance)
 public:
  void on_update() override {
    auto& e = eng::engine();
    x += static_cast<double>(e.random().irandom_range(-2, 2)) * (e.input().key_held(SDLK_z) ? 3 : 1);
    wander_x = x;
    if (e.input().key_pressed(SDLK_x)) e.create("fx_crumb", x, y);
    if (e.frame() == 50) e.goto_room("room_two");
  }
};
QM_REGISTER_KIND(fx_wanderer);
class fx_crumb : public eng::Instance {
  QM_KIND(fx_crumb, eng::Instance)
};
QM_REGISTER_KIND(fx_crumb);

struct MiniGame {
  TempDir dir;
  eng::GameHooks hooks;
  MiniGame() {
    const std::string room = R"({"layers": [{"type": "objectgroup", "objects": [
      {"id": 1, "class": "fx_wanderer", "x": 100, "y": 50, "properties": [{"name": "persistent", "value": 1}]}]}]})";
    dir.write("rooms/room_one.tmj", room);
    dir.write("rooms/room_two.tmj", R"({"layers": []})");
    dir.write("rooms/order.txt", "room_one\nroom_two\n");
    hooks.start = [this](eng::Engine& e, const eng::RunOptions&) {
      std::string error;
      if (!e.load_room_order(dir.file("rooms/order.txt"), dir.file("rooms"), error)) return false;
      if (!e.enter_room(0)) return false;
      e.first(eng::kind_of<fx_wanderer>())->persistent = true;
      return true;
    };
    hooks.dump_globals = [] { return nlohmann::json{{"wander_x", wander_x}}; };
  }
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "quellmarsh");
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return eng::run_main(static_cast<int>(argv.size()), argv.data(), hooks);
  }
};

TEST(Runner, SameSeedAndScriptGiveTheSameDump) {
  MiniGame game;
  const auto script = game.dir.write("in.txt", "10 tap Z 20\n40 tap X\n60 tap X\n70 press Z\n");
  auto dump = [&](const std::string& seed, const std::string& name) {
    const std::string file = game.dir.file(name);
    EXPECT_EQ(game.run({"--headless", "--frames", "120", "--seed", seed, "--input", script, "--dump-state", file}), 0);
    return testing_support::read_file(file);
  };
  const std::string first = dump("5", "a.json"), second = dump("5", "b.json"), other = dump("6", "c.json");
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  const auto j = nlohmann::json::parse(first);
  EXPECT_EQ(j["frame"], 120);
  EXPECT_EQ(j["room"], "room_two");
  EXPECT_EQ(j["room_index"], 1);
  EXPECT_TRUE(j["globals"]["wander_x"].is_number());
  EXPECT_EQ(j["instances"]["fx_wanderer"], 1);  // persistent, so it came along
  EXPECT_EQ(j["instances"]["fx_crumb"], 1);  // the crumb of frame 40 stayed in room_one
}

TEST(Runner, RecordedInputReplaysTheSameRun) {
  MiniGame game;
  const auto script = game.dir.write("in.txt", "3 tap X\n5 press Z\n30 release Z\n31 tap X 4\n");
  const auto rec = game.dir.file("rec.txt");
  ASSERT_EQ(game.run({"--headless", "--frames", "45", "--seed", "1", "--input", script, "--record", rec,
                      "--dump-state", game.dir.file("a.json")}), 0);
  ASSERT_EQ(game.run({"--headless", "--frames", "45", "--seed", "1", "--input", rec, "--dump-state",
                      game.dir.file("b.json")}), 0);
  EXPECT_EQ(testing_support::read_file(game.dir.file("a.json")), testing_support::read_file(game.dir.file("b.json")));
}

TEST(Runner, BadScriptAndUnknownOptionExitWithTwo) {
  MiniGame game;
  const auto bad = game.dir.write("bad.txt", "1 press Z\n2 squeeze Z\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(game.run({"--headless", "--input", bad}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(game.run({"--wings"}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("usage:"), std::string::npos);
}

TEST(Runner, AnOutputThatCannotBeWrittenExitsWithOne) {
  // A test or a script relying on the picture or the dump learns that it is missing.
  MiniGame game;
  const std::string nowhere = game.dir.file("no/such/folder/");
  testing::internal::CaptureStderr();
  EXPECT_EQ(game.run({"--headless", "--frames", "5", "--screenshot", "2:" + nowhere + "a.png"}), 1);
  EXPECT_EQ(game.run({"--headless", "--frames", "5", "--dump-state", nowhere + "d.json"}), 1);
  EXPECT_EQ(game.run({"--headless", "--frames", "5", "--screenshot", "9:" + game.dir.file("late.png")}), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("a.png"), std::string::npos);
  EXPECT_NE(said.find("late.png not written"), std::string::npos);
  EXPECT_EQ(game.run({"--headless", "--frames", "5", "--screenshot", "2:" + game.dir.file("a.png")}), 0);
}

}  // namespace
