#include <gtest/gtest.h>

#include "core/global.h"
#include "core/input.h"
#include "core/obj_gamecontroller.h"
#include "core/obj_time.h"
#include "engine/runtime/log.h"
#include "tests/core/game_fixture.h"

namespace {

using core_test::Game;

// Records what a reader sees of JUMP in its begin and normal updates.
double seen_in_begin = -1, seen_in_update = -1;
class fx_input_reader : public eng::Instance {
  QM_KIND(fx_input_reader, eng::Instance)
 public:
  // The key also skips the splash; the reader goes along into the menu.
  fx_input_reader() { persistent = true; }
  void on_begin_update() override { seen_in_begin = control_pressed(JUMP); }
  void on_update() override { seen_in_update = control_pressed(JUMP); }
};
QM_REGISTER_KIND(fx_input_reader);

TEST(FrameDriver, WindowSizedByTheMultiplier) {
  Game g(1920, 1080);
  g.boot();
  EXPECT_EQ(g.engine->first<obj_time>()->window_size_multiplier, 2);
  EXPECT_EQ(g.window->windowed_w, 1280);
  EXPECT_EQ(g.window->windowed_h, 960);
  EXPECT_EQ(g.window->centred, 0);
  g.step();  // frame 0
  g.step();  // frame 1: centred
  EXPECT_EQ(g.window->centred, 1);
  EXPECT_EQ(global.window_scale, 2);
  global.border_enabled = 2;
  g.step();
  EXPECT_EQ(g.window->windowed_w, 1708);
  EXPECT_EQ(g.window->windowed_h, 960);
  EXPECT_EQ(g.window->picture_width(), 854);
  g.step();
  EXPECT_DOUBLE_EQ(global.window_scale, 2);
}

TEST(FrameDriver, FullScreenFromTheSettingsAtFrame20) {
  Game g;
  g.dir.write("true_config.ini", "[SCREEN]\nFULLSCREEN=1\n");
  g.dir.write("game.ini", "");
  g.boot();
  g.steps(19);
  EXPECT_FALSE(g.window->fullscreen);
  g.step();
  EXPECT_TRUE(g.window->fullscreen);
}

TEST(FrameDriver, F4AndTheToggleRequestActNextFrame) {
  Game g(1920, 1080);
  g.boot();
  g.steps(25);
  ASSERT_FALSE(g.window->fullscreen);
  g.devices.keys = {SDLK_F4};
  g.step();
  EXPECT_FALSE(g.window->fullscreen);  // requested in this frame's update
  g.step();                            // still held: one press toggles once
  EXPECT_TRUE(g.window->fullscreen);
  EXPECT_NE(g.config().find("FULLSCREEN=1"), std::string::npos);
  g.devices.keys.clear();
  g.steps(3);
  EXPECT_TRUE(g.window->fullscreen);

  const int centred = g.window->centred;
  g.engine->first<obj_time>()->fullscreen_toggle = 1;
  g.step();  // seen in this frame's update
  EXPECT_TRUE(g.window->fullscreen);
  g.step();
  EXPECT_FALSE(g.window->fullscreen);
  EXPECT_EQ(g.engine->first<obj_time>()->fullscreen_toggle, 0);
  EXPECT_NE(g.config().find("FULLSCREEN=0"), std::string::npos);
  EXPECT_EQ(g.window->windowed_w, 1280);
  EXPECT_EQ(g.window->centred, centred);
  g.step();
  EXPECT_EQ(g.window->centred, centred + 1);  // one frame later
  g.steps(3);
  EXPECT_FALSE(g.window->fullscreen);
}

// F11 and Alt+Enter switch as F4 does; Enter alone or Alt alone do not.
TEST(FrameDriver, F11AndAltEnterSwitchFullScreen) {
  const std::vector<std::pair<std::set<SDL_Keycode>, bool>> cases = {
      {{SDLK_F11}, true}, {{SDLK_LALT, SDLK_RETURN}, true}, {{SDLK_RALT, SDLK_RETURN}, true},
      {{SDLK_RETURN}, false}, {{SDLK_LALT}, false}};
  for (const auto& [keys, switches] : cases) {
    Game g(1920, 1080);
    g.boot();
    g.steps(25);
    ASSERT_FALSE(g.window->fullscreen);
    g.devices.keys = keys;
    g.steps(2);
    EXPECT_EQ(g.window->fullscreen, switches) << *keys.begin();
  }
}

TEST(FrameDriver, ReadersInABeginUpdateSeeThePreviousFrame) {
  Game g;
  g.boot();
  g.steps(3);
  g.engine->create<fx_input_reader>(0, 0);
  g.step();
  g.devices.keys = {SDLK_z};
  g.step();
  EXPECT_EQ(seen_in_begin, 0);
  EXPECT_EQ(seen_in_update, 1);
  g.step();
  EXPECT_EQ(seen_in_begin, 1);
  EXPECT_EQ(seen_in_update, 0);
}

TEST(FrameDriver, BorderFadesInFortyFramesAndDiesWithTheMode) {
  Game g;
  g.boot();
  g.steps(3);
  auto* driver = g.engine->first<obj_time>();
  driver->borderfade = 1;
  g.steps(39);
  EXPECT_LT(global.border_alpha, 1);  // in a window too
  g.step();
  EXPECT_EQ(global.border_alpha, 1);
  EXPECT_EQ(driver->borderfade, 0);
  global.border_enabled = 0;
  g.step();
  EXPECT_EQ(global.border_alpha, 0);
}

eng::AsyncEvent notice(const std::string& what, int pad) {
  eng::AsyncEvent ev;
  ev.type = "system";
  ev.fields["event_type"] = eng::Value(what);
  ev.fields["pad_index"] = eng::Value(static_cast<double>(pad));
  return ev;
}

TEST(GamepadTracker, NoticesAndReplacement) {
  Game g;
  g.boot();
  g.step();
  auto* tracker = g.engine->first<obj_gamecontroller>();
  ASSERT_NE(tracker, nullptr);
  g.devices.pads.resize(2);
  for (auto& p : g.devices.pads) p.connected = true;
  g.devices.pads[0].description = "Wireless Controller";
  g.devices.pads[1].description = "Xbox Controller";

  // Connected at start, but no notice yet: the 90-frame check leaves it off.
  g.steps(95);
  EXPECT_EQ(tracker->gamepad_active, 0);

  eng::log_capture_begin();
  g.engine->post_async_all(notice("gamepad discovered", 1));
  g.step();
  std::string log = eng::log_capture_end();
  EXPECT_EQ(tracker->gamepad_active, 1);
  EXPECT_EQ(tracker->gamepad_id, 1);
  EXPECT_EQ(tracker->gamepad_type, 0);
  EXPECT_NE(log.find("***** Event = gamepad discovered\n***** GAMEPAD DESCRIPTION: = Xbox Controller\n"),
            std::string::npos)
      << log;

  // The idle pad lost: the pad in use stays on.
  eng::log_capture_begin();
  g.engine->post_async_all(notice("gamepad lost", 0));
  g.step();
  log = eng::log_capture_end();
  EXPECT_NE(log.find("***** Event = gamepad lost\n"), std::string::npos);
  EXPECT_EQ(tracker->gamepad_active, 1);

  g.engine->post_async_all(notice("gamepad discovered", 0));
  g.step();
  EXPECT_EQ(tracker->gamepad_type, 1);
  EXPECT_EQ(getbuttonsprite(32770, 0), 325);

  // Its pad gone: off at once, the next connected pad at the next check.
  g.devices.pads[0] = eng::PadState{};
  g.engine->post_async_all(notice("gamepad lost", 0));
  g.step();
  EXPECT_EQ(tracker->gamepad_active, 0);
  g.steps(90);
  EXPECT_EQ(tracker->gamepad_active, 1);
  EXPECT_EQ(tracker->gamepad_id, 1);

  // A discovered notice for a pad that is not there changes nothing.
  g.engine->post_async_all(notice("gamepad discovered", 5));
  g.step();
  EXPECT_EQ(tracker->gamepad_id, 1);
}

TEST(GamepadTracker, PadInputCountsWhileActive) {
  Game g;
  g.boot();
  g.step();
  g.devices.pads.resize(1);
  g.devices.pads[0].connected = true;
  g.devices.pads[0].buttons[SDL_CONTROLLER_BUTTON_B] = true;
  g.step();
  EXPECT_EQ(control_held(JUMP), 0);
  g.engine->post_async_all(notice("gamepad discovered", 0));
  g.step();
  EXPECT_EQ(control_held(JUMP), 1);
}

}  // namespace
