#include "dialogue/services.h"

#include "core/global.h"

namespace dlg {

bool pressed(int input) { return input >= 0 && input < input_count && global.input_pressed[input] != 0; }

std::string lang_get(const std::string& key) {
  auto it = global.lang_map.find(key);
  return it == global.lang_map.end() ? "-missingno-/%" : it->second;
}

namespace {
void replace_all(std::string& s, const std::string& slot, const std::string& value) {
  for (size_t at = s.find(slot); at != std::string::npos; at = s.find(slot, at + value.size()))
    s.replace(at, slot.size(), value);
}
}  // namespace

std::string subst(const std::string& text, const std::string& a1, const std::string* a2) {
  std::string s = text;
  replace_all(s, "~1", a1);
  if (a2) replace_all(s, "~2", *a2);
  return s;
}

double snd_play(double) { return 0; }
void snd_stop(double) {}
bool snd_is_playing(double) { return false; }

bool havechar(int id) {
  for (double c : global.char_)
    if (c == id) return true;
  return false;
}

void weaponget(int id) {
  for (int i = 0; i < 4; ++i)
    if (global.weapon[i] == 0) {
      global.weapon[i] = id;
      return;
    }
}

}  // namespace dlg

#include "engine/runtime/engine.h"

namespace dlg {

eng::Instance* first_of(const char* kind_name) {
  eng::KindId k = eng::KindRegistry::get().find(kind_name);
  return k == eng::no_kind ? nullptr : eng::engine().first(k);
}

bool exists_of(const char* kind_name) { return first_of(kind_name) != nullptr; }

}  // namespace dlg
