/*
 * Records which sounds a test starts and runs their lengths down by frames instead of by real
 * time. Starting a sound logs its asset and sets a countdown for its voice; each advance_frame
 * lowers the countdowns, and finished reads them. The second class hands such a backend to an
 * eng::Audio, installs that as the current audio and as an engine service, and undoes both when
 * destroyed, so the engine must outlive it.
 */
#pragma once
// A sound output for tests that hears every sound started, with lengths
// given in frames, on the frame clock.
#include <map>
#include <memory>
#include <vector>

#include "engine/audio/audio.h"
#include "engine/runtime/engine.h"

namespace dialogue_test {

class HearingBackend final : public eng::AudioBackend {
 public:
  struct Heard {
    uint64_t frame;
    int asset;
  };
  std::vector<Heard> heard;
  std::map<int, int> frames_of;  // sound length in frames; 3 unless given
  const eng::Engine* engine = nullptr;

  const char* name() const override { return "hearing"; }
  bool load_sound(int asset, const std::string&, double& seconds, std::string&) override {
    seconds = length(asset) / 60.0;
    return true;
  }
  bool probe_stream(const std::string&, double& seconds, std::string&) override {
    seconds = 1;
    return true;
  }
  // The log entry is made at the start call, so stopping a voice later doesn't remove it; without
  // an engine the frame is logged as 0.
  bool start_sound(int64_t voice, int asset, bool, double, double) override {
    heard.push_back({engine ? engine->frame() : 0, asset});
    left_[voice] = length(asset);
    return true;
  }
  bool start_stream(int64_t voice, const std::string&, bool, double, double, std::string&) override {
    left_[voice] = 60;
    return true;
  }
  void stop(int64_t voice) override { left_.erase(voice); }
  void set_paused(int64_t, bool) override {}
  void set_gain(int64_t, double) override {}
  void set_pitch(int64_t, double) override {}
  double position(int64_t) const override { return 0; }
  // A stopped or unknown voice counts as finished. With the default length of 3, a sound ends on
  // the third advance_frame.
  bool finished(int64_t voice) const override {
    auto it = left_.find(voice);
    return it == left_.end() || it->second <= 0;
  }
  double advance_frame() override {
    for (auto& [v, n] : left_) --n;
    return 1000.0 / 60;
  }
  int open_streams() const override { return 0; }

 private:
  int length(int asset) const {
    auto it = frames_of.find(asset);
    return it == frames_of.end() ? 3 : it->second;
  }
  std::map<int64_t, int> left_;
};

// Installs a hearing sound system on an engine for the life of the object.
class Hearing {
 public:
  explicit Hearing(eng::Engine& e, std::map<int, int> lengths = {}) : engine_(e) {
    auto b = std::make_unique<HearingBackend>();
    // The raw pointer has to be taken before the move below gives the backend to the Audio.
    backend_ = b.get();
    backend_->engine = &e;
    backend_->frames_of = std::move(lengths);
    auto audio = std::make_unique<eng::Audio>(std::move(b));
    for (int n : {13, 16, 17, 18, 19, 20, 21, 23, 24, 38, 44, 50}) audio->add_sound(n, "snd" + std::to_string(n), "x");
    audio->load_group();
    audio_ = audio.get();
    eng::set_audio(std::move(audio));
    e.add_service(audio_);
  }
  ~Hearing() {
    engine_.remove_service(audio_);
    eng::set_audio(nullptr);
  }
  HearingBackend& out() { return *backend_; }
  std::vector<int> assets() const {
    std::vector<int> a;
    for (auto& h : backend_->heard) a.push_back(h.asset);
    return a;
  }

 private:
  eng::Engine& engine_;
  HearingBackend* backend_;
  eng::Audio* audio_;
};

}  // namespace dialogue_test
