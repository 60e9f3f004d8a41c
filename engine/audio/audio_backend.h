#pragma once
#include <cstdint>
#include <string>

namespace eng {

// What the sound system asks of an output. Voices are numbered by the sound
// system; the backend keeps their sources, streams and clocks.
class AudioBackend {
 public:
  virtual ~AudioBackend() = default;
  virtual const char* name() const = 0;

  // Loads a sound whole, to be played later by its asset number.
  virtual bool load_sound(int asset, const std::string& path, double& seconds, std::string& error) = 0;
  // Checks that a music file can be streamed and gives its length; nothing stays open.
  virtual bool probe_stream(const std::string& path, double& seconds, std::string& error) = 0;

  // Starts a voice of a loaded sound, or of a stream opened now from `path`.
  virtual bool start_sound(int64_t voice, int asset, bool loop, double gain, double pitch) = 0;
  virtual bool start_stream(int64_t voice, const std::string& path, bool loop, double gain, double pitch,
                            std::string& error) = 0;
  // Ends a voice and frees what it holds (a stream is closed).
  virtual void stop(int64_t voice) = 0;
  virtual void set_paused(int64_t voice, bool paused) = 0;
  virtual void set_gain(int64_t voice, double gain) = 0;
  virtual void set_pitch(int64_t voice, double pitch) = 0;
  // Seconds into the sound (into one pass of it, for a looped one).
  virtual double position(int64_t voice) const = 0;
  // True once a voice that does not loop has played to its end.
  virtual bool finished(int64_t voice) const = 0;

  // The frames a second that the game runs at, for a backend whose clock is the frame.
  virtual void set_frame_rate(double fps) {}
  // Once a frame: moves the clock on and refills streams. Returns the
  // milliseconds that the frame lasted on this backend's clock.
  virtual double advance_frame() = 0;
  // Streams open now, for checks that nothing is left open.
  virtual int open_streams() const = 0;
};

}  // namespace eng
