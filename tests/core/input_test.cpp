/*
 * Runs device states through poll_inputs() and reads the outcome with control_pressed(),
 * control_held() and control_released(). The fixture resets the shared state before each test, and
 * each poll() stands for one frame, so a test changes dev, polls and then looks. The pure helpers
 * for choosing a pad, captions, button pictures and key codes are called directly, without a poll.
 */
#include "core/input.h"

#include <gtest/gtest.h>

#include "core/keys.h"

namespace {

eng::PadState connected_pad() {
  eng::PadState p;
  p.connected = true;
  return p;
}

// Resets bindings, captions and states for each test.
class Inputs : public ::testing::Test {
 protected:
  // The fresh Global comes first because scr_initgame() leaves key bindings as they are; a binding
  // changed by one test would otherwise reach the next.
  void SetUp() override {
    global = Global{};
    scr_initgame();
    scr_ascii_input_names();
  }
  // One call is one frame. Only the present devices are passed in, so a press or release shows by
  // contrast with what the previous poll left behind.
  void poll(bool pad_active = false) {
    PollSource src;
    src.devices = &dev;
    src.gamepad_active = pad_active;
    poll_inputs(src);
  }
  eng::DeviceState dev;
};

TEST_F(Inputs, EdgesOverFrames) {
  // Z held for three frames, then let go for two.
  const struct {
    bool held;
    double pressed, is_held, released;
  } frames[] = {{true, 1, 1, 0}, {true, 0, 1, 0}, {true, 0, 1, 0}, {false, 0, 0, 1}, {false, 0, 0, 0}};
  // The press shows in frame 1 alone and the release in frame 4 alone, while held stays 1 through
  // frames 1 to 3.
  for (const auto& f : frames) {
    if (f.held)
      dev.keys.insert(SDLK_z);
    else
      dev.keys.clear();
    poll();
    EXPECT_EQ(control_pressed(JUMP), f.pressed);
    EXPECT_EQ(control_held(JUMP), f.is_held);
    EXPECT_EQ(control_released(JUMP), f.released);
  }
}

TEST_F(Inputs, OutOfRangeInputsReadZero) {
  global.input_pressed.fill(1);
  global.input_held.fill(1);
  global.input_released.fill(1);
  // Valid inputs are the whole numbers 0 to 11. The arrays are full of ones, so a zero proves that
  // nothing was read, and 2.5 is not rounded to a neighbour.
  for (double n : {-1.0, 12.0, 100.0, 2.5}) {
    EXPECT_EQ(control_pressed(n), 0) << n;
    EXPECT_EQ(control_held(n), 0) << n;
    EXPECT_EQ(control_released(n), 0) << n;
  }
  EXPECT_EQ(control_held(11), 1);
}

TEST_F(Inputs, DefaultKeys) {
  const std::pair<SDL_Keycode, int> keys[] = {
      {SDLK_DOWN, DOWN},   {SDLK_RIGHT, RIGHT}, {SDLK_UP, UP},          {SDLK_LEFT, LEFT},
      {SDLK_z, JUMP},      {SDLK_x, ACTION},    {SDLK_SPACE, MENU},     {SDLK_c, GRAB},
      {SDLK_d, MAGIC},     {SDLK_RETURN, ENTER}, {SDLK_RSHIFT, SHIFT},  {SDLK_ESCAPE, ESCAPE},
  };
  for (auto [key, input] : keys) {
    dev.keys = {key};
    poll();
    // All inputs are checked for each key, so a key that also set off a second input would fail
    // here.
    for (int n = 0; n < input_count; ++n) EXPECT_EQ(control_held(n), n == input ? 1 : 0) << key << " " << n;
  }
}

TEST_F(Inputs, AliasTurnedOff) {
  // Shift bound to ACTION: the SHIFT alias is off and Shift gives ACTION only.
  global.input_k[ACTION] = 16;
  global.input_k[SHIFT] = vk_none;
  // Left Shift yields the codes 16 and 160, so a binding to the general code 16 catches it.
  dev.keys = {SDLK_LSHIFT};
  poll();
  EXPECT_EQ(control_held(ACTION), 1);
  EXPECT_EQ(control_held(SHIFT), 0);
}

TEST_F(Inputs, StickThresholdAndPadOnlyWhileActive) {
  dev.pads = {connected_pad()};
  auto& pad = dev.pads[0];
  // The threshold itself counts: 0.4 is a push and 0.39 is not. Positive y is down. The last case
  // repeats the first with the pad not in use.
  const struct {
    double x, y;
    int input;
    bool active;
    double expected;
  } cases[] = {
      {0, 0.4, DOWN, true, 1},    {0, 0.39, DOWN, true, 0},  {0, -0.4, UP, true, 1},    {0.5, 0, RIGHT, true, 1},
      {-0.45, 0, LEFT, true, 1},  {0, 0.4, DOWN, false, 0},
  };
  for (const auto& c : cases) {
    // Each case starts as if nothing had been held the frame before.
    global.input_held.fill(0);
    pad.axes[SDL_CONTROLLER_AXIS_LEFTX] = c.x;
    pad.axes[SDL_CONTROLLER_AXIS_LEFTY] = c.y;
    poll(c.active);
    EXPECT_EQ(control_held(c.input), c.expected) << c.x << "," << c.y;
  }
  // The stick counts for the directions only; other inputs never see it.
  EXPECT_EQ(scr_gamepad_axis_check(pad, JUMP, 0.4), 0);
}

TEST_F(Inputs, PadButtonsAndTriggers) {
  dev.pads = {connected_pad()};
  auto& pad = dev.pads[0];
  pad.buttons[SDL_CONTROLLER_BUTTON_B] = true;  // 32770, JUMP
  pad.buttons[SDL_CONTROLLER_BUTTON_DPAD_DOWN] = true;
  pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 0.8;  // 32776, GRAB
  poll(true);
  EXPECT_EQ(control_held(JUMP), 1);
  EXPECT_EQ(control_held(DOWN), 1);
  EXPECT_EQ(control_held(GRAB), 1);
  EXPECT_EQ(control_held(ACTION), 0);
  // A trigger is an axis read as a button: 0.8 was held and 0.2 is not, so this poll reports a
  // release.
  pad.axes[SDL_CONTROLLER_AXIS_TRIGGERRIGHT] = 0.2;
  poll(true);
  EXPECT_EQ(control_released(GRAB), 1);
  // 999 is no button, whatever is held.
  EXPECT_FALSE(pad_code_held(pad, pad_none));
  // Pad buttons count for nothing while no pad is in use.
  global.input_held.fill(0);
  poll(false);
  EXPECT_EQ(control_held(JUMP), 0);
}

TEST_F(Inputs, Repick) {
  eng::DeviceState d;
  d.pads.resize(3);
  // The pad in use stays: nothing changes, not even a turned-off tracker.
  d.pads[1].connected = true;
  d.pads[2].connected = true;
  // The tracker's off state comes back unchanged although two pads are connected; a pad that is
  // merely present does not turn input on.
  auto c = repick_gamepad(d, false, 1);
  EXPECT_FALSE(c.active);
  EXPECT_EQ(c.id, 1);
  // Its pad gone: the lowest connected one.
  d.pads[1].connected = false;
  c = repick_gamepad(d, true, 1);
  EXPECT_TRUE(c.active);
  EXPECT_EQ(c.id, 2);
  // None left: pad input off.
  d.pads[2].connected = false;
  c = repick_gamepad(d, true, 2);
  EXPECT_FALSE(c.active);
}

TEST_F(Inputs, KeyCaptions) {
  int named = 0;
  for (const auto& c : global.asc_def) named += !c.empty();
  EXPECT_EQ(named, 104);
  // Codes without a caption, negative or huge codes and fractions give empty text; 12.5 does not
  // borrow the caption of 12.
  const std::pair<double, std::string> cases[] = {
      {32, "Space"}, {37, "←"},  {90, "Z"},  {48, "0"},    {105, "Numpad 9"}, {123, "F12"}, {220, "\\"},
      {-1, ""},      {0, ""},    {47, ""},   {223, ""},    {256, ""},         {1e9, ""},    {12.5, ""}, {12, "Numpad 5 (nmlk off)"},
  };
  for (const auto& [code, text] : cases) EXPECT_EQ(key_caption(code), text) << code;
}

TEST_F(Inputs, Glyphs) {
  EXPECT_EQ(button_glyph(32770, false), 326);
  EXPECT_EQ(button_glyph(32770, true), 325);
  EXPECT_EQ(button_glyph(32784, true), 336);
  // 32785 is one past 32784, which still has its own picture, and 999 is the code for no button.
  for (double code : {999.0, -1.0, 0.0, 32768.0, 32785.0}) {
    EXPECT_EQ(button_glyph(code, false), glyph_fallback);
    EXPECT_EQ(button_glyph(code, true), glyph_fallback);
  }
}

TEST(Keys, SdlToVirtualKeys) {
  // Keys with a left and a right side give the general code first, then the sided one. An unknown
  // key gives an empty list.
  const std::pair<SDL_Keycode, std::vector<int>> cases[] = {
      {SDLK_a, {65}},           {SDLK_9, {57}},      {SDLK_F4, {115}},       {SDLK_LSHIFT, {16, 160}},
      {SDLK_RALT, {18, 165}},   {SDLK_KP_7, {103}},  {SDLK_QUOTE, {222}},    {SDLK_KP_ENTER, {13}},
      {SDLK_UNKNOWN, {}},
  };
  for (const auto& [key, codes] : cases) EXPECT_EQ(vk_codes_of(key), codes) << key;
  eng::DeviceState before, now;
  now.keys = {SDLK_LCTRL, SDLK_q};
  // Codes come in ascending order, not grouped by key: Left Ctrl gives 17 and 162, with 81 for Q
  // between them.
  EXPECT_EQ(vk_pressed_all(before, now), (std::vector<int>{17, 81, 162}));
  EXPECT_TRUE(vk_held(now, 17));
  EXPECT_FALSE(vk_held(now, vk_none));
  before.keys = {SDLK_RCTRL};
  // Right Ctrl already held the general code 17, so adding Left Ctrl is no new press of it; 162
  // belongs to the left key alone and is new.
  EXPECT_FALSE(vk_pressed(before, now, 17));
  EXPECT_TRUE(vk_pressed(before, now, 162));
}

}  // namespace
