/*
 * Turns device changes or a text script into per-frame input state, and answers queries by
 * comparing the current frame's state with the previous one. A poll starts with InputPoll::begin,
 * then key, pad and touch changes edit a DeviceState that the caller keeps from frame to frame. A
 * release that follows a press in the same poll waits for the next begin, so the press is visible
 * for a frame. InputScript parses lines into events keyed by frame and sends them through the same
 * poll, while InputRecorder writes frame differences back as script lines.
 */
#include "engine/runtime/input.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/io/files.h"

namespace eng {

bool InputDevices::any_key_pressed() const {
  for (SDL_Keycode k : now_.keys)
    if (!before_.keys.count(k)) return true;
  return false;
}

// The pointer leads into now_.pads, so don't keep it across advance() or a change made through
// editable().
const PadState* InputDevices::pad(int slot) const {
  return slot >= 0 && slot < pad_count() ? &now_.pads[slot] : nullptr;
}

bool InputDevices::pad_held(int slot, int button) const {
  const PadState* p = pad(slot);
  return p && p->connected && button >= 0 && button < pad_button_count && p->buttons[button];
}

// The pad_held check comes first because it also proves the button index is in range. A slot that
// did not exist last frame counts as up, so a button already down when its pad first appears is
// reported as pressed.
bool InputDevices::pad_pressed(int slot, int button) const {
  if (!pad_held(slot, button)) return false;
  const bool was = slot < static_cast<int>(before_.pads.size()) && before_.pads[slot].buttons[button];
  return !was;
}

double InputDevices::pad_axis(int slot, int axis) const {
  const PadState* p = pad(slot);
  return p && p->connected && axis >= 0 && axis < pad_axis_count ? p->axes[axis] : 0.0;
}

// ---- a poll

void InputPoll::begin(DeviceState& state) {
  // The postponed releases must land before the new poll's events, or they would undo a fresh
  // press of the same key.
  for (SDL_Keycode k : late_keys_) state.keys.erase(k);
  for (auto [slot, button] : late_buttons_)
    if (slot < static_cast<int>(state.pads.size())) state.pads[slot].buttons[button] = false;
  for (int i = 0; i < touch_point_count; ++i)
    if (late_lift_[i]) state.touches[i].down = false;
  // With the pressed sets empty, a release in this poll of something pressed in an earlier one
  // takes effect directly.
  pressed_keys_.clear();
  late_keys_.clear();
  pressed_buttons_.clear();
  late_buttons_.clear();
  touched_ = {};
  late_lift_ = {};
}

void InputPoll::key(DeviceState& state, SDL_Keycode k, bool down) {
  if (down) {
    state.keys.insert(k);
    pressed_keys_.insert(k);
    // Down, up, down within one poll ends held: the second press cancels the postponed release.
    late_keys_.erase(k);
  } else if (pressed_keys_.count(k)) {
    late_keys_.insert(k);  // held for the coming frame, released in the next poll
  } else {
    state.keys.erase(k);
  }
}

// Grows the pad list to reach the slot but does not mark the pad connected; pad_held reports false
// until that is set elsewhere.
void InputPoll::pad_button(DeviceState& state, int slot, int button, bool down) {
  if (slot < 0 || button < 0 || button >= pad_button_count) return;
  if (slot >= static_cast<int>(state.pads.size())) state.pads.resize(slot + 1);
  const std::pair<int, int> b{slot, button};
  if (down) {
    state.pads[slot].buttons[button] = true;
    pressed_buttons_.insert(b);
    late_buttons_.erase(b);
  } else if (pressed_buttons_.count(b)) {
    late_buttons_.insert(b);
  } else {
    state.pads[slot].buttons[button] = false;
  }
}

void InputPoll::touch(DeviceState& state, int slot, const TouchPoint& p) {
  if (slot < 0 || slot >= touch_point_count) return;
  TouchPoint& t = state.touches[slot];
  if (p.down) {
    t = p;
    touched_[slot] = true;
    late_lift_[slot] = false;
  } else if (touched_[slot]) {
    // Lifted where it went down: held there for the coming frame.
    t.x = p.x;
    t.y = p.y;
    late_lift_[slot] = true;
  } else {
    t = p;
  }
}

// ---- names

SDL_Keycode key_from_name(const std::string& name) {
  if (name.empty()) return SDLK_UNKNOWN;
  SDL_Keycode k = SDL_GetKeyFromName(name.c_str());
  // SDL key codes for letters are the lowercase characters, hence the lowering of a single
  // character that SDL did not recognise by name.
  if (k == SDLK_UNKNOWN && name.size() == 1) k = static_cast<SDL_Keycode>(std::tolower(static_cast<unsigned char>(name[0])));
  return k;
}

std::string key_name(SDL_Keycode k) {
  const char* n = SDL_GetKeyName(k);
  return n ? n : "";
}

int pad_button_from_name(const std::string& name) {
  const SDL_GameControllerButton b = SDL_GameControllerGetButtonFromString(name.c_str());
  return b == SDL_CONTROLLER_BUTTON_INVALID ? -1 : static_cast<int>(b);
}

std::string pad_button_name(int button) {
  const char* n = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(button));
  return n ? n : "";
}

// ---- the script

namespace {

// Twelve digits at most keeps std::stoull from throwing, and a frame plus a tap length stays below
// 2,000,000,000,000, far inside 64 bits.
bool all_digits(const std::string& t) {
  return !t.empty() && t.size() <= 12 &&
         std::all_of(t.begin(), t.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

std::string trimmed(const std::string& t) {
  const auto b = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
  return b == std::string::npos ? "" : t.substr(b, e - b + 1);
}

// A stream buffer that gives at most `limit` bytes of another one and notes
// when there was more.
class LimitedBuf : public std::streambuf {
 public:
  LimitedBuf(std::streambuf& source, uint64_t limit) : source_(source), left_(limit) {}
  bool over() const { return over_; }

 protected:
  // Refills the buffer from the source, taking no more than what is left of the limit. Once
  // nothing is left, it peeks at the source without consuming, which tells input of exactly the
  // limit (over_ stays false) from longer input.
  int_type underflow() override {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    if (left_ == 0) {
      over_ = over_ || source_.sgetc() != traits_type::eof();
      return traits_type::eof();
    }
    const std::streamsize n = source_.sgetn(buf_, static_cast<std::streamsize>(std::min<uint64_t>(sizeof buf_, left_)));
    if (n <= 0) return traits_type::eof();
    left_ -= static_cast<uint64_t>(n);
    setg(buf_, buf_, buf_ + n);
    return traits_type::to_int_type(*gptr());
  }

 private:
  std::streambuf& source_;
  uint64_t left_;
  bool over_ = false;
  char buf_[1 << 14];
};

// A key of the script: an SDL key name, or pad:<button>.
bool parse_key(const std::string& name, InputScript::Event& ev) {
  if (name.rfind("pad:", 0) == 0) {
    ev.is_pad = true;
    ev.button = pad_button_from_name(name.substr(4));
    return ev.button >= 0;
  }
  ev.is_pad = false;
  ev.key = key_from_name(name);
  return ev.key != SDLK_UNKNOWN;
}

}  // namespace

bool InputScript::parse(const std::string& text, std::string& error) {
  std::istringstream in(text);
  return parse(in, error);
}

bool InputScript::parse(std::istream& in, std::string& error) {
  std::string line;
  int number = 0;
  // Events are gathered in locals and moved into the members only after the last line parses, so a
  // failed parse leaves the earlier script in place.
  std::multimap<uint64_t, Event> events;
  bool uses_pad = false;
  uint64_t last = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (const auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
    std::istringstream words(line);
    std::string frame_text, verb, rest;
    if (!(words >> frame_text)) continue;  // blank
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number) + ": " + why;
      return false;
    };
    if (!all_digits(frame_text)) return fail("expected a frame number, got \"" + frame_text + "\"");
    const uint64_t frame = std::stoull(frame_text);
    if (!(words >> verb) || (verb != "press" && verb != "release" && verb != "tap"))
      return fail("expected press, release or tap");
    // The key is the whole remainder of the line, since SDL names such as "Left Shift" contain
    // spaces.
    std::getline(words, rest);
    rest = trimmed(rest);
    if (rest.empty()) return fail("expected a key");
    Event ev;
    uint64_t count = 1;
    if (!parse_key(rest, ev)) {
      // A tap may end with its length in frames.
      const auto space = rest.find_last_of(" \t");
      const std::string tail = space == std::string::npos ? "" : rest.substr(space + 1);
      if (verb != "tap" || !all_digits(tail) || !parse_key(trimmed(rest.substr(0, space)), ev))
        return fail("unknown key \"" + rest + "\"");
      count = std::stoull(tail);
    } else if (verb == "tap") {
      // "tap 1 5" is key 1 for 5 frames; "tap 1" is key 1 for one frame.
      const auto space = rest.find_last_of(" \t");
      // The shorter reading wins only if it also names a key: in "tap Keypad 1" the part "Keypad"
      // is no key, so this stays the keypad's 1 for one frame.
      Event shorter;
      if (space != std::string::npos && all_digits(rest.substr(space + 1)) &&
          parse_key(trimmed(rest.substr(0, space)), shorter)) {
        ev = shorter;
        count = std::stoull(rest.substr(space + 1));
      }
    }
    uses_pad = uses_pad || ev.is_pad;
    if (verb == "press" || verb == "tap") {
      ev.frame = frame;
      ev.down = true;
      events.emplace(frame, ev);
    }
    if (verb == "release" || verb == "tap") {
      // "10 tap Z 5" presses at frame 10 and releases at 15, so Z is held for frames 10 to 14.
      // With a length of 0 both events fall on frame 10, and quick marks the release to be applied
      // after the press.
      ev.frame = verb == "tap" ? frame + count : frame;
      ev.down = false;
      ev.quick = verb == "tap" && count == 0;
      events.emplace(ev.frame, ev);
    }
    last = std::max(last, ev.frame);
  }
  events_ = std::move(events);
  uses_pad_ = uses_pad;
  last_frame_ = last;
  return true;
}

bool InputScript::load(const std::string& file, std::string& error) {
  // Only a regular file of a bounded size: a device or a pipe could feed the
  // parser for ever, and a folder reads as nothing.
  std::ifstream in;
  struct stat st {};
  // O_NONBLOCK keeps the open of a pipe without a writer from waiting. A folder can be opened
  // read-only too, so the file type is checked afterwards.
  const int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    error = file + ": cannot be opened: " + std::strerror(errno);
    return false;
  }
  const bool stat_ok = ::fstat(fd, &st) == 0;
  ::close(fd);
  if (!stat_ok || !S_ISREG(st.st_mode)) {
    error = file + ": not a regular file";
    return false;
  }
  if (static_cast<uint64_t>(st.st_size) > max_file_bytes) {
    error = file + ": larger than the limit of " + std::to_string(max_file_bytes >> 20) + " MiB";
    return false;
  }
  in.open(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be opened";
    return false;
  }
  // Read line by line, never more than the limit even when the file grows meanwhile.
  LimitedBuf limited(*in.rdbuf(), max_file_bytes);
  std::istream bounded(&limited);
  if (!parse(bounded, error)) {
    error = file + ": " + error;
    return false;
  }
  // At the limit the parser just sees an end of input, and a script cut there may still parse, so
  // success counts only once this check has passed.
  if (limited.over()) {
    error = file + ": larger than the limit of " + std::to_string(max_file_bytes >> 20) + " MiB";
    events_.clear();
    return false;
  }
  return true;
}

void InputScript::apply(uint64_t frame, DeviceState& state, InputPoll& poll) const {
  auto [from, to] = events_.equal_range(frame);
  // Releases first, so a release and a press of one key in one frame leave
  // it held; a tap of no length is let go after its press, within the poll.
  for (int pass = 0; pass < 3; ++pass)
    for (auto it = from; it != to; ++it) {
      const Event& ev = it->second;
      // In the release pass, a quick release would come before its own press and the key would
      // stay held. After the press, the poll postpones it to the next begin.
      const int its_pass = ev.down ? 1 : ev.quick ? 2 : 0;
      if (its_pass != pass) continue;
      if (ev.is_pad) {
        // Scripted buttons go to slot 0, which must exist and be connected for pad_held to see
        // them.
        if (state.pads.empty()) state.pads.resize(1);
        PadState& pad = state.pads[0];
        if (!pad.connected) {
          pad.connected = true;
          pad.description = "Scripted pad";
        }
        poll.pad_button(state, 0, ev.button, ev.down);
      } else {
        poll.key(state, ev.key, ev.down);
      }
    }
}

// ---- recording

void InputRecorder::record(uint64_t frame, const DeviceState& before, const DeviceState& now) {
  const std::string f = std::to_string(frame);
  for (SDL_Keycode k : before.keys)
    if (!now.keys.count(k)) text_ += f + " release " + key_name(k) + "\n";
  for (SDL_Keycode k : now.keys)
    if (!before.keys.count(k)) text_ += f + " press " + key_name(k) + "\n";
  // A missing pad is compared as one with every button up, so a pad that vanishes with a button
  // down still yields a release line. Only slot 0 is recorded, and only its buttons.
  const PadState none;
  const PadState& was = before.pads.empty() ? none : before.pads[0];
  const PadState& is = now.pads.empty() ? none : now.pads[0];
  for (int b = 0; b < pad_button_count; ++b)
    if (was.buttons[b] != is.buttons[b])
      text_ += f + (is.buttons[b] ? " press pad:" : " release pad:") + pad_button_name(b) + "\n";
}

bool InputRecorder::save(const std::string& file, std::string* error) const {
  return write_path_whole(file, [this](const FilePut& put) { return put(text_); }, error);
}

}  // namespace eng
