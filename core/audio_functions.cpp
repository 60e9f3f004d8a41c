/*
 * Puts the engine's audio system behind functions that take and return plain doubles, where 0
 * stands for no sound. A number passes through ref on its way in, and what the engine starts or
 * opens comes back through played. Effects and music differ in priority and in volume: only the
 * music side reads the setting in flag 16.
 */
#include "core/audio_functions.h"

#include "core/global.h"
#include "engine/audio/audio.h"

namespace {

// Zero, negative numbers and NaN all fail this test and become no_sound, which the callers below
// check before touching a voice.
eng::SoundRef ref(double sound) { return sound > 0 ? static_cast<eng::SoundRef>(sound) : eng::no_sound; }

double played(eng::SoundRef v) { return v == eng::no_sound ? 0 : static_cast<double>(v); }

double music_volume() { return global.flag[16]; }

}  // namespace

double fade_ms(double frames) {
  // 30 frames last 500 ms at 60 frames a second and 1000 ms at a measured 30. The fallback of 60
  // also keeps a rate not yet measured, 0, out of the division.
  if (!(frames > 0)) return 0;
  const double fps = eng::Engine::has_current() && eng::engine().measured_fps > 0 ? eng::engine().measured_fps : 60;
  return frames * 1000.0 / fps;
}

double snd_play(double sound) { return played(eng::audio().play(ref(sound), sound_priority, false)); }

double snd_loop(double sound) { return played(eng::audio().play(ref(sound), sound_priority, true)); }

void snd_stop(double sound) {
  if (ref(sound) != eng::no_sound) eng::audio().stop(ref(sound));
}

void snd_pause(double sound) {
  if (ref(sound) != eng::no_sound) eng::audio().pause(ref(sound));
}

void snd_resume(double sound) {
  if (ref(sound) != eng::no_sound) eng::audio().resume(ref(sound));
}

double snd_is_playing(double sound) {
  return ref(sound) != eng::no_sound && eng::audio().is_playing(ref(sound)) ? 1 : 0;
}

void snd_pitch(double sound, double pitch) {
  if (ref(sound) != eng::no_sound) eng::audio().set_pitch(ref(sound), pitch);
}

void snd_volume(double sound, double gain, double frames) {
  if (ref(sound) != eng::no_sound) eng::audio().set_gain(ref(sound), gain, fade_ms(frames));
}

double mus_init(const std::string& file_name) { return played(eng::audio().open_stream(file_name)); }

double mus_loop(double track) {
  const eng::SoundRef v = eng::audio().play(ref(track), song_priority, true);
  // The setting is read once, at the start; a later change of flag 16 reaches this voice only
  // through another gain call such as mus_volume.
  if (v != eng::no_sound) eng::audio().set_gain(v, music_volume(), 0);
  return played(v);
}

double mus_play(double track) {
  const eng::SoundRef v = eng::audio().play(ref(track), song_priority, false);
  if (v != eng::no_sound) eng::audio().set_gain(v, music_volume(), 0);
  return played(v);
}

double mus_loop_ext(double track, double factor) {
  if (ref(track) != eng::no_sound) {
    eng::audio().set_gain(ref(track), factor * music_volume(), 0);
    eng::audio().set_pitch(ref(track), factor);
  }
  return mus_loop(track);
}

void mus_volume(double sound, double gain, double frames) { snd_volume(sound, gain * music_volume(), frames); }
