#pragma once
// Small helpers shared by the field objects: the logical inputs as the field
// reads them, sprites by name, kinds by name, and the sound calls the field
// makes.
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"

namespace field {

// The twelve logical inputs, read from the states the frame driver polled
// into the game state this frame.
enum Input : int { DOWN, RIGHT, UP, LEFT, JUMP, ACTION, MENU, GRAB, MAGIC, ENTER, SHIFT, ESCAPE };
inline bool pressed(int n) { return global.input_pressed[static_cast<size_t>(n)] != 0; }
inline bool held(int n) { return global.input_held[static_cast<size_t>(n)] != 0; }

// A sprite by its manifest name; -1 when the manifest lacks it.
inline int sprite(const char* name) { return eng::engine().sprites().find(name); }
// The size of a sprite as drawn with the instance's scales (signed).
double sprite_width(const eng::Instance& inst);
double sprite_height(const eng::Instance& inst);

// Kinds of other parts of the game that the field only removes or counts,
// looked up by name so the field does not depend on their code.
eng::KindId kind_named(const char* name);
void destroy_all(const char* kind_name);
bool exists(const char* kind_name);

// The sounds and music the field asks for. Until the game's audio functions
// are wired in, this keeps the state that the field reads back (what plays,
// at which pitch and gain), on the frame clock.
struct SoundState {
  struct Playing {
    double handle = 0;
    double asset = 0;  // sound number; streams get numbers from 10000 up
    std::string stream;
    double pitch = 1, gain = 1;
    bool loop = false;
  };
  std::vector<Playing> playing;
  std::vector<std::string> streams;  // opened streams: track number - 10000 is the place
  std::vector<double> played;  // every sound number started, in order (tests read it)
  double next_handle = 1;
};
SoundState& sound();
double snd_play(double asset);
double snd_loop(double asset);
void snd_stop(double asset_or_handle);
bool snd_is_playing(double asset_or_handle);
void snd_pitch(double handle, double pitch);
// A stream opened from "music/" + file: a track number to loop.
double mus_init(const std::string& file);
double mus_loop(double track);
void mus_volume(double handle, double gain, double frames);
void mus_stop(double handle);

}  // namespace field
