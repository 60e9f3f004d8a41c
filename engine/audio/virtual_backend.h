#pragma once
#include <unordered_map>

#include "engine/audio/audio_backend.h"

namespace eng {

// Output to nowhere, on the frame clock: each frame is 1/frame_rate seconds
// and a sound plays for its length divided by its pitch. Serves headless runs
// and any run without an audio device, so game logic that waits for a sound
// to end behaves as it would with sound.
class VirtualBackend final : public AudioBackend {
 public:
  explicit VirtualBackend(double frame_rate = 60) : frame_rate_(frame_rate > 0 ? frame_rate : 60) {}
  const char* name() const override { return "virtual"; }
  void set_frame_rate(double fps) override { frame_rate_ = fps > 0 ? fps : 60; }
  double frame_rate() const { return frame_rate_; }

  bool load_sound(int asset, const std::string& path, double& seconds, std::string& error) override;
  bool probe_stream(const std::string& path, double& seconds, std::string& error) override;
  bool start_sound(int64_t voice, int asset, bool loop, double gain, double pitch) override;
  bool start_stream(int64_t voice, const std::string& path, bool loop, double gain, double pitch,
                    std::string& error) override;
  void stop(int64_t voice) override { voices_.erase(voice); }
  void set_paused(int64_t voice, bool paused) override;
  void set_gain(int64_t voice, double gain) override;
  void set_pitch(int64_t voice, double pitch) override;
  double position(int64_t voice) const override;
  bool finished(int64_t voice) const override;
  double advance_frame() override;
  int open_streams() const override;

  // The gain that a voice plays at now, for tests.
  double voice_gain(int64_t voice) const;

 private:
  struct Voice {
    double length = 0;
    double position = 0;
    double gain = 1, pitch = 1;
    bool loop = false, paused = false, stream = false, done = false;
  };
  double frame_rate_ = 60;
  std::unordered_map<int, double> lengths_;
  std::unordered_map<int64_t, Voice> voices_;
};

}  // namespace eng
