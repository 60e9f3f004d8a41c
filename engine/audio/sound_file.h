#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace eng {

// Sixteen-bit PCM, mono or stereo, interleaved.
struct Pcm {
  int channels = 1;
  int rate = 44100;
  std::vector<int16_t> samples;
  double seconds() const {
    return rate > 0 && channels > 0 ? static_cast<double>(samples.size()) / channels / rate : 0;
  }
};

// What a sound file holds, read from its header only.
struct SoundFileInfo {
  int channels = 0;
  int rate = 0;
  double seconds = 0;
};

// Sound files: RIFF WAVE (8 or 16 bit PCM) and Ogg Vorbis, mono or stereo,
// told apart by their first bytes. False with the reason in `error` for a
// missing, short, garbled or unsupported file.
bool probe_sound_file(const std::string& path, SoundFileInfo& info, std::string& error);
bool decode_sound_file(const std::string& path, Pcm& out, std::string& error);

// Reads an Ogg Vorbis file piece by piece, for music.
class OggStream {
 public:
  static std::unique_ptr<OggStream> open(const std::string& path, std::string& error);
  OggStream() = default;  // closed; use open()
  ~OggStream();
  OggStream(const OggStream&) = delete;
  OggStream& operator=(const OggStream&) = delete;

  int channels() const { return channels_; }
  int rate() const { return rate_; }
  double seconds() const { return seconds_; }
  // Fills up to `frames` sample frames into `out` (interleaved); returns the
  // frames read, 0 at the end, -1 when the file is damaged.
  long read(int16_t* out, long frames);
  bool rewind();

 private:
  struct File;
  std::unique_ptr<File> file_;
  int channels_ = 0;
  int rate_ = 0;
  double seconds_ = 0;
};

}  // namespace eng
