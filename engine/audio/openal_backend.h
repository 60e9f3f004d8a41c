#pragma once
#include <chrono>
#include <deque>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/audio/sound_file.h"

struct ALCdevice_struct;
struct ALCcontext_struct;

namespace eng {

// Real output through OpenAL Soft. Sounds are loaded whole into buffers;
// music streams from Ogg Vorbis through a few queued buffers that each frame
// refills, so a stream survives a frame that comes late by up to about a second.
class OpenAlBackend final : public AudioBackend {
 public:
  // Null (and the reason) when no device or context opens.
  static std::unique_ptr<OpenAlBackend> open(std::string& error);
  OpenAlBackend() = default;  // no device; use open()
  ~OpenAlBackend() override;
  OpenAlBackend(const OpenAlBackend&) = delete;
  OpenAlBackend& operator=(const OpenAlBackend&) = delete;

  const char* name() const override { return "openal"; }
  bool load_sound(int asset, const std::string& path, double& seconds, std::string& error) override;
  bool probe_stream(const std::string& path, double& seconds, std::string& error) override;
  bool start_sound(int64_t voice, int asset, bool loop, double gain, double pitch) override;
  bool start_stream(int64_t voice, const std::string& path, bool loop, double gain, double pitch,
                    std::string& error) override;
  void stop(int64_t voice) override;
  void set_paused(int64_t voice, bool paused) override;
  void set_gain(int64_t voice, double gain) override;
  void set_pitch(int64_t voice, double pitch) override;
  double position(int64_t voice) const override;
  bool finished(int64_t voice) const override;
  double advance_frame() override;
  int open_streams() const override;

  static constexpr int stream_buffers = 4;
  static constexpr int stream_buffer_frames = 8192;

 private:
  struct Stream {
    std::unique_ptr<OggStream> file;
    std::string path;
    unsigned buffers[stream_buffers] = {};
    std::deque<std::pair<unsigned, long>> queued;  // buffer and the first frame it holds
    long next_frame = 0;                            // frame of the file that the next read gives
    bool loop = false, at_end = false, damaged = false;
    bool fresh = true;  // nothing read yet: the first samples fade in
  };
  struct Voice {
    unsigned source = 0;
    bool paused = false;
    std::unique_ptr<Stream> stream;
  };
  // A stopped voice whose gain went to 0, ended a few frames later so that
  // the mixer's gain ramp, not a cut, takes it out of the wave.
  struct Release {
    unsigned source = 0;
    std::unique_ptr<Stream> stream;
    int frames_left = 0;
  };
  static constexpr int release_frames = 4;
  // The first samples of a stream, faded in from silence.
  static constexpr double fade_in_seconds = 0.01;
  void end_source(unsigned source, Stream* stream);
  unsigned take_source();
  bool fill(Stream& s, unsigned buffer);
  void pump(Voice& v);

  ALCdevice_struct* device_ = nullptr;
  ALCcontext_struct* context_ = nullptr;
  std::unordered_map<int, unsigned> buffers_;  // asset -> buffer
  std::unordered_map<int64_t, Voice> voices_;
  std::vector<Release> releases_;
  std::vector<unsigned> free_sources_;
  std::vector<int16_t> scratch_;
  std::chrono::steady_clock::time_point last_frame_{};
  bool clock_started_ = false;
};

}  // namespace eng
