/*
 * Passes sound calls on to eng::audio, turning the double sound numbers into SoundRef, and answers
 * party, weapon and instance questions from global and the engine.
 */
#include "dialogue/services.h"

#include "core/global.h"
#include "engine/audio/audio.h"
#include "engine/runtime/engine.h"

namespace dlg {

namespace {
constexpr int sound_priority = 50;
}

// A sound that cannot play comes back as -1.
double snd_play(double sound) {
  return static_cast<double>(eng::audio().play(static_cast<eng::SoundRef>(sound), sound_priority, false));
}
void snd_stop(double sound) { eng::audio().stop(static_cast<eng::SoundRef>(sound)); }
bool snd_is_playing(double sound) { return eng::audio().is_playing(static_cast<eng::SoundRef>(sound)); }

bool havechar(int id) {
  for (double c : global.char_)
    if (c == id) return true;
  return false;
}

// Uses the first slot that holds 0: {5, 0, 0, 7} becomes {5, id, 0, 7}. With four taken slots
// nothing changes.
void weaponget(int id) {
  for (int i = 0; i < 4; ++i)
    if (global.weapon[i] == 0) {
      global.weapon[i] = id;
      return;
    }
}

eng::Instance* first_of(const char* kind_name) {
  eng::KindId k = eng::KindRegistry::get().find(kind_name);
  return k == eng::no_kind ? nullptr : eng::engine().first(k);
}

bool exists_of(const char* kind_name) { return first_of(kind_name) != nullptr; }

}  // namespace dlg
