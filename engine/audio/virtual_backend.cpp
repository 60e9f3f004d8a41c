/*
 * Plays sounds as clocks alone: a voice holds a length and a position, and advance_frame() moves
 * the position until the length is reached. load_sound() must have measured an asset before
 * start_sound() can use it, while start_stream() measures its file at the start and keeps no file
 * open. Gain is stored but has no effect on timing.
 */
#include "engine/audio/virtual_backend.h"

#include <cmath>

#include "engine/audio/sound_file.h"

namespace eng {

bool VirtualBackend::load_sound(int asset, const std::string& path, double& seconds, std::string& error) {
  SoundFileInfo info;
  if (!probe_sound_file(path, info, error)) return false;
  lengths_[asset] = seconds = info.seconds;
  return true;
}

bool VirtualBackend::probe_stream(const std::string& path, double& seconds, std::string& error) {
  auto s = OggStream::open(path, error);
  if (!s) return false;
  seconds = s->seconds();
  return true;
}

bool VirtualBackend::start_sound(int64_t voice, int asset, bool loop, double gain, double pitch) {
  auto it = lengths_.find(asset);
  if (it == lengths_.end()) return false;
  // The last four flags are loop, paused, stream and done; an id already in use starts afresh.
  voices_[voice] = Voice{it->second, 0, gain, pitch, loop, false, false, false};
  return true;
}

bool VirtualBackend::start_stream(int64_t voice, const std::string& path, bool loop, double gain, double pitch,
                                  std::string& error) {
  double seconds = 0;
  if (!probe_stream(path, seconds, error)) return false;
  voices_[voice] = Voice{seconds, 0, gain, pitch, loop, false, true, false};
  return true;
}

void VirtualBackend::set_paused(int64_t voice, bool paused) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.paused = paused;
}
void VirtualBackend::set_gain(int64_t voice, double gain) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.gain = gain;
}
void VirtualBackend::set_pitch(int64_t voice, double pitch) {
  if (auto it = voices_.find(voice); it != voices_.end()) it->second.pitch = pitch;
}

double VirtualBackend::position(int64_t voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0 : it->second.position;
}

// An unknown or stopped voice counts as finished.
bool VirtualBackend::finished(int64_t voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() || it->second.done;
}

double VirtualBackend::voice_gain(int64_t voice) const {
  auto it = voices_.find(voice);
  return it == voices_.end() ? 0 : it->second.gain;
}

double VirtualBackend::advance_frame() {
  const double dt = 1.0 / frame_rate_;
  // Frame steps add up with rounding error; an end this close counts as reached.
  constexpr double slack = 1e-9;
  for (auto& [id, v] : voices_) {
    if (v.paused || v.done) continue;
    // A 0.5 second sound at pitch 1 and 60 frames a second ends on the 30th step; pitch 2 halves
    // that to 15.
    v.position += dt * v.pitch;
    if (v.position >= v.length - slack) {
      if (v.loop && v.length > 0) {
        v.position = std::fmod(v.position, v.length);
        // fmod leaves a position just short of the length as it is, so that case is set to the
        // start by hand.
        if (v.position > v.length - slack) v.position = 0;
      } else {
        v.position = v.length;
        v.done = true;
      }
    }
  }
  return 1000.0 / frame_rate_;
}

int VirtualBackend::open_streams() const {
  int n = 0;
  for (const auto& [id, v] : voices_) n += v.stream ? 1 : 0;
  return n;
}

}  // namespace eng
