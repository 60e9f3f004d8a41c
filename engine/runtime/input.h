#pragma once
#include <SDL2/SDL.h>

#include <array>
#include <cstdint>
#include <iosfwd>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace eng {

constexpr int pad_button_count = SDL_CONTROLLER_BUTTON_MAX;
constexpr int pad_axis_count = SDL_CONTROLLER_AXIS_MAX;
constexpr int touch_point_count = 5;

struct PadState {
  bool connected = false;
  std::string description;
  std::array<bool, pad_button_count> buttons{};
  std::array<double, pad_axis_count> axes{};  // -1..1 (triggers 0..1)
};

struct TouchPoint {
  bool down = false;
  double x = 0, y = 0;  // window pixels
};

// The raw state of the input devices in one frame, from SDL events or from
// an input script. The game turns it into its own logical inputs.
struct DeviceState {
  std::set<SDL_Keycode> keys;  // keys held
  std::vector<PadState> pads;  // by slot
  std::array<TouchPoint, touch_point_count> touches{};
};

class InputDevices {
 public:
  const DeviceState& now() const { return now_; }
  const DeviceState& before() const { return before_; }

  bool key_held(SDL_Keycode k) const { return now_.keys.count(k) > 0; }
  bool key_pressed(SDL_Keycode k) const { return key_held(k) && !before_.keys.count(k); }
  bool key_released(SDL_Keycode k) const { return !key_held(k) && before_.keys.count(k); }
  bool any_key() const { return !now_.keys.empty(); }
  bool any_key_pressed() const;
  int pad_count() const { return static_cast<int>(now_.pads.size()); }
  const PadState* pad(int slot) const;
  bool pad_held(int slot, int button) const;
  bool pad_pressed(int slot, int button) const;
  double pad_axis(int slot, int axis) const;

  // The frame loop: the state of the new frame replaces the current one.
  void advance(const DeviceState& next) {
    before_ = now_;
    now_ = next;
  }
  DeviceState& editable() { return now_; }

 private:
  DeviceState now_, before_;
};

// Gathers the device changes that arrive between two frames into the state of
// the next frame. A press and its release within one poll are not lost: the
// next frame sees the key, pad button or touch held, the frame after it released.
class InputPoll {
 public:
  // Starts the poll for a new frame: what was pressed and released within the
  // last poll is released now (unless it was pressed again).
  void begin(DeviceState& state);
  void key(DeviceState& state, SDL_Keycode k, bool down);
  void pad_button(DeviceState& state, int slot, int button, bool down);
  // A touch point of a slot: `p.down` false when the finger lifts.
  void touch(DeviceState& state, int slot, const TouchPoint& p);

 private:
  std::set<SDL_Keycode> pressed_keys_, late_keys_;
  std::set<std::pair<int, int>> pressed_buttons_, late_buttons_;  // slot, button
  std::array<bool, touch_point_count> touched_{};
  std::array<bool, touch_point_count> late_lift_{};
};

// A scripted input: "FRAME press KEY", "FRAME release KEY", "FRAME tap KEY [N]".
// KEY is an SDL key name or pad:<button>.
class InputScript {
 public:
  struct Event {
    uint64_t frame = 0;
    bool down = false;
    bool quick = false;  // the release of a tap of no length: after the frame's presses
    bool is_pad = false;
    SDL_Keycode key = SDLK_UNKNOWN;
    int button = -1;
  };
  // Returns false with `error` ("line N: ...") on the first line that does not parse.
  bool parse(const std::string& text, std::string& error);
  bool parse(std::istream& in, std::string& error);
  // A regular file of at most max_file_bytes, read as a stream; false with
  // the reason otherwise.
  bool load(const std::string& file, std::string& error);
  static constexpr uint64_t max_file_bytes = 8u << 20;
  // Applies every event of `frame` to the state: releases, then presses, then
  // the releases of taps of no length (a press and release within one poll).
  void apply(uint64_t frame, DeviceState& state, InputPoll& poll) const;
  // The same, as the only input: starts the frame's poll itself.
  void apply(uint64_t frame, DeviceState& state) {
    own_poll_.begin(state);
    apply(frame, state, own_poll_);
  }
  bool uses_pad() const { return uses_pad_; }
  uint64_t last_frame() const { return last_frame_; }

 private:
  std::multimap<uint64_t, Event> events_;
  InputPoll own_poll_;
  bool uses_pad_ = false;
  uint64_t last_frame_ = 0;
};

// Writes the changes between frames in the input-script format.
class InputRecorder {
 public:
  void record(uint64_t frame, const DeviceState& before, const DeviceState& now);
  const std::string& text() const { return text_; }
  // A whole-file write: a failed one leaves the old file, with the reason in `error`.
  bool save(const std::string& file, std::string* error = nullptr) const;

 private:
  std::string text_ = "# recorded input\n";
};

// Key and pad-button names of the script format.
SDL_Keycode key_from_name(const std::string& name);
std::string key_name(SDL_Keycode k);
int pad_button_from_name(const std::string& name);  // -1 unknown
std::string pad_button_name(int button);

}  // namespace eng
