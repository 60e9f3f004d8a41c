#pragma once
// What the dialogue needs of the rest of the game that is still being built
// elsewhere: inputs, texts, sounds, the party and drawing. Each function here
// is a thin stand-in that moves to the real service as that lands.
#include <string>

namespace dlg {

// control_pressed of a logical input (0-11).
bool pressed(int input);

// The text of a language key, "-missingno-/%" when absent.
std::string lang_get(const std::string& key);
// Every "~1" replaced by a1, then every "~2" by a2 (when given).
std::string subst(const std::string& text, const std::string& a1, const std::string* a2 = nullptr);

double snd_play(double sound);
void snd_stop(double sound);
bool snd_is_playing(double sound);

bool havechar(int id);
void weaponget(int id);

}  // namespace dlg

namespace eng {
class Instance;
}

namespace dlg {
// The first live instance of a kind named by the game (null when the kind
// is not part of the game or none lives), for kinds other subsystems own.
eng::Instance* first_of(const char* kind_name);
bool exists_of(const char* kind_name);
}  // namespace dlg
