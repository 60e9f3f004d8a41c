#pragma once
#include <SDL2/SDL.h>

#include <array>
#include <map>
#include <string>

#include "engine/runtime/input.h"

namespace eng {

class Engine;

// Turns SDL's events into the device state of the next frame, and passes
// pad and window notices on. Keys, pad buttons and touches all come from
// events, through the frame's poll, so a tap shorter than a frame counts.
class LiveInput {
 public:
  explicit LiveInput(Engine& engine) : engine_(engine) {}
  ~LiveInput();
  LiveInput(const LiveInput&) = delete;
  LiveInput& operator=(const LiveInput&) = delete;

  // Reads every waiting event into `state` (the poll begun by the caller).
  void pump(DeviceState& state, InputPoll& poll);
  void handle(const SDL_Event& e, DeviceState& state, InputPoll& poll);

 private:
  struct OpenPad {
    SDL_GameController* controller = nullptr;
    int slot = 0;
  };
  void open_pad(int device, DeviceState& state);
  void close_pad(SDL_JoystickID id, DeviceState& state);
  void touch(const SDL_TouchFingerEvent& f, bool down, DeviceState& state, InputPoll& poll);
  void notify(const std::string& what, int slot);

  Engine& engine_;
  std::map<SDL_JoystickID, OpenPad> pads_;
  std::array<SDL_FingerID, touch_point_count> fingers_{};
};

}  // namespace eng
