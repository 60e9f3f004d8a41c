#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_backend.h"
#include "engine/runtime/engine.h"

namespace eng {

// A sound asset (its number), a music track (a number from first_track on)
// or a playing sound (a number from first_voice on, never reused). Functions
// given an asset act on it and on all its playing sounds; given a playing
// sound, on that one.
using SoundRef = int64_t;
constexpr SoundRef no_sound = -1;

// Every sound and music stream of the game, on one backend: OpenAL for real
// output, or the virtual one on the frame clock. A bounded set of voices: a
// new sound takes the voice of the lowest priority (the oldest of equals),
// and does not play when every voice is held at a higher priority. Gain
// fades run on the backend's clock and never stop a sound. Every sound that
// is not streamed belongs to the sound group, whose gain multiplies theirs.
// The engine polls it once a frame as a FrameService.
class Audio final : public FrameService {
 public:
  static constexpr SoundRef first_track = 50000;
  static constexpr SoundRef first_voice = 1000000;
  static constexpr int default_voice_limit = 48;

  // Null: the virtual backend at 60 frames a second.
  explicit Audio(std::unique_ptr<AudioBackend> backend = nullptr);
  ~Audio() override;
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // The real output when a device opens (and `want_device`), else the
  // virtual one; never waits for a device.
  static std::unique_ptr<Audio> open(bool want_device);
  AudioBackend& backend() { return *backend_; }
  const char* backend_name() const { return backend_->name(); }

  // ---- assets
  // Registers every sound of assets/sounds.json: {"sounds": [{"number": 40,
  // "name": "snd_menu_move", "file": "snd_menu_move.wav"}, ...]}; a file in
  // the source tree's assets/sounds/ wins over the generated placeholder.
  bool load_manifest(const std::string& file, std::string& error);
  void add_sound(int number, const std::string& name, const std::string& path);
  // Loads the data of every registered sound (start-up waits for this). A
  // missing or damaged file logs one line; that sound then plays nothing.
  void load_group();
  bool group_loaded() const { return group_loaded_; }
  int sound_index(const std::string& name) const;  // -1 when unknown
  // The track of "music/<file name>" (a real file in the source tree's music/
  // wins over the generated placeholder); the same name gives the same track.
  // Each playing of a track opens its own stream, closed when it stops.
  SoundRef open_stream(const std::string& file_name);
  // Tracks opened from now on come from this folder alone (tests; empty: the game's folders).
  void set_music_dir(std::string dir) { music_dir_ = std::move(dir); }
  static std::string sound_file_path(const std::string& file);
  static std::string music_file_path(const std::string& file_name);

  // ---- playing
  // The playing sound, or no_sound when the asset cannot play or no voice is free.
  SoundRef play(SoundRef asset, int priority, bool loop);
  void stop(SoundRef ref);
  void stop_all();
  void pause(SoundRef ref);
  void resume(SoundRef ref);
  void pause_all();
  void resume_all();
  bool is_playing(SoundRef ref) const;  // a paused sound is still playing
  bool is_paused(SoundRef ref) const;
  void set_pitch(SoundRef ref, double pitch);
  double pitch(SoundRef ref) const;
  // Moves the gain to `gain` over `ms` milliseconds (0: at once).
  void set_gain(SoundRef ref, double gain, double ms = 0);
  double gain(SoundRef ref) const;
  void set_group_gain(double gain, double ms = 0);
  double group_gain() const { return group_.value; }
  // Seconds into a playing sound (an asset: its newest playing sound).
  double position(SoundRef ref) const;
  // Seconds of one pass of an asset or of a playing sound's asset; 0 unknown.
  double length(SoundRef ref) const;
  int voices_in_use() const { return static_cast<int>(voices_.size()); }
  void set_voice_limit(int n) { voice_limit_ = n > 0 ? n : 1; }

  // ---- the frame
  // Polled by the engine: the virtual clock runs at the measured frame rate.
  void on_frame_end() override;
  void advance();

 private:
  struct Fade {
    double value = 1, from = 1, to = 1, elapsed = 0, duration = 0;
    bool active = false;
    void start(double target, double ms);
    bool step(double ms);  // true while it moved
  };
  struct Asset {
    std::string name, path;
    bool stream = false, tried = false, usable = false, logged = false;
    double seconds = 0, gain = 1, pitch = 1;
  };
  struct Voice {
    SoundRef asset = no_sound;
    int priority = 0;
    uint64_t order = 0;
    bool loop = false, paused = false;
    double pitch = 1;
    Fade gain;
  };

  Asset* asset(SoundRef ref);
  const Asset* asset(SoundRef ref) const;
  bool ensure_loaded(SoundRef id, Asset& a);
  void log_once(Asset& a, const std::string& error);
  double effective_gain(const Voice& v) const;
  // The voices that a reference names.
  std::vector<SoundRef> voices_of(SoundRef ref) const;
  void end_voice(SoundRef voice);

  std::unique_ptr<AudioBackend> backend_;
  std::unordered_map<SoundRef, Asset> assets_;
  std::unordered_map<std::string, SoundRef> by_name_;
  std::unordered_map<std::string, SoundRef> tracks_;
  std::unordered_map<SoundRef, Voice> voices_;
  SoundRef next_track_ = first_track;
  SoundRef next_voice_ = first_voice;
  uint64_t order_ = 0;
  int voice_limit_ = default_voice_limit;
  Fade group_;
  bool group_loaded_ = false;
  std::string music_dir_;
};

// The sound system that game code uses: the virtual one until the runner
// sets the real one.
Audio& audio();
void set_audio(std::unique_ptr<Audio> a);

}  // namespace eng
