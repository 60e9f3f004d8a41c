#pragma once
// The game's sound and music functions: fixed priorities, the music volume
// of the settings, and fades given in frames.
#include <string>

// A sound is its number; a playing sound or a track is the number that the
// sound system gave it. 0 stands for none.
double snd_play(double sound);
double snd_loop(double sound);
void snd_stop(double sound);
void snd_pause(double sound);
void snd_resume(double sound);
double snd_is_playing(double sound);
void snd_pitch(double sound, double pitch);
// Moves the gain to `gain` over `frames` frames (0: at once); the sound keeps playing.
void snd_volume(double sound, double gain, double frames);

// A track of "music/" + file name.
double mus_init(const std::string& file_name);
double mus_loop(double track);
double mus_play(double track);
double mus_loop_ext(double track, double factor);
void mus_volume(double sound, double gain, double frames);

// Milliseconds of a fade of `frames` frames at the measured frame rate.
double fade_ms(double frames);

constexpr int sound_priority = 50;
constexpr int song_priority = 90;
