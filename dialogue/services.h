#pragma once
// What the dialogue needs of parts of the game that are still being built
// elsewhere: the sound functions, the party and the weapon list, and kinds
// that other subsystems own. Each moves to the real service as it lands.
#include <string>

namespace eng {
class Instance;
}

namespace dlg {

// Plays a sound once at the sounds' priority; the playing sound.
double snd_play(double sound);
void snd_stop(double sound);
bool snd_is_playing(double sound);

bool havechar(int id);
void weaponget(int id);

// The first live instance of a kind named by the game (null when the kind
// is not part of the game or none lives), for kinds other subsystems own.
eng::Instance* first_of(const char* kind_name);
bool exists_of(const char* kind_name);

}  // namespace dlg
