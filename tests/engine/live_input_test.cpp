// Taps shorter than a frame: a press and its release within one poll reach
// the game as held in the next frame and released in the one after.
#include "engine/runtime/live_input.h"

#include <gtest/gtest.h>


#include "engine/runtime/engine.h"

namespace {

struct Sdl {
  Sdl() { SDL_Init(SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER); }
  ~Sdl() { SDL_Quit(); }
};

void push_key(SDL_Keycode k, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.keysym.sym = k;
  SDL_PushEvent(&e);
}

void push_finger(SDL_FingerID id, bool down, float x, float y) {
  SDL_Event e{};
  e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  SDL_PushEvent(&e);
}

// SDL's events turned into frames as the runner does: the poll, then the engine's edges.
struct Frames {
  eng::Engine engine;
  eng::LiveInput live{engine};
  eng::InputPoll poll;
  eng::DeviceState state;
  eng::InputDevices in;
  void step() {
    poll.begin(state);
    live.pump(state, poll);
    in.advance(state);
  }
};

TEST(QuickTaps, KeyAndTouchWithinOnePollArePressedInTheNextFrame) {
  Sdl sdl;
  Frames f;
  const eng::DeviceState& state = f.state;
  const eng::InputDevices& in = f.in;
  f.step();

  int seen_pressed = 0, seen_released = 0, touched = 0;
  for (int tap = 0; tap < 20; ++tap) {
    push_key(SDLK_z, true);
    push_key(SDLK_z, false);
    push_finger(7, true, 0.5f, 0.25f);
    push_finger(7, false, 0.5f, 0.25f);
    f.step();
    seen_pressed += in.key_pressed(SDLK_z);
    touched += state.touches[0].down && state.touches[0].x == 320 && state.touches[0].y == 120;
    f.step();
    seen_released += in.key_released(SDLK_z) && !state.touches[0].down;
  }
  EXPECT_EQ(seen_pressed, 20);
  EXPECT_EQ(seen_released, 20);
  EXPECT_EQ(touched, 20);

  // A key held across polls is released when it is let go, and a press,
  // release and press again within one poll stays held.
  push_key(SDLK_x, true);
  f.step();
  EXPECT_TRUE(in.key_pressed(SDLK_x));
  push_key(SDLK_x, false);
  f.step();
  EXPECT_TRUE(in.key_released(SDLK_x));
  push_key(SDLK_c, true);
  push_key(SDLK_c, false);
  push_key(SDLK_c, true);
  f.step();
  f.step();
  EXPECT_TRUE(in.key_held(SDLK_c));
}

TEST(QuickTaps, PadButtonWithinOnePollIsPressedInTheNextFrame) {
  Sdl sdl;
  const int device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                               SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(device, 0) << SDL_GetError();
  SDL_Joystick* joy = SDL_JoystickOpen(device);
  ASSERT_TRUE(joy) << SDL_GetError();
  Frames f;
  const eng::InputDevices& in = f.in;
  f.step();
  ASSERT_EQ(in.pad_count(), 1) << "the virtual pad was not opened as a game controller";

  int pressed = 0, released = 0;
  for (int tap = 0; tap < 20; ++tap) {
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 1);
    SDL_JoystickUpdate();
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_A, 0);
    SDL_JoystickUpdate();
    f.step();
    pressed += in.pad_pressed(0, SDL_CONTROLLER_BUTTON_A);
    f.step();
    released += !in.pad_held(0, SDL_CONTROLLER_BUTTON_A);
  }
  EXPECT_EQ(pressed, 20);
  EXPECT_EQ(released, 20);
  SDL_JoystickClose(joy);
  SDL_JoystickDetachVirtual(device);
}

}  // namespace
