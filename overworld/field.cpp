#include "overworld/field.h"

#include <algorithm>

namespace field {

double sprite_width(const eng::Instance& inst) {
  const eng::SpriteInfo* s = eng::engine().sprites().get(inst.sprite_index);
  return s ? s->width * inst.image_xscale : 0;
}

double sprite_height(const eng::Instance& inst) {
  const eng::SpriteInfo* s = eng::engine().sprites().get(inst.sprite_index);
  return s ? s->height * inst.image_yscale : 0;
}

eng::KindId kind_named(const char* name) { return eng::KindRegistry::get().find(name); }

void destroy_all(const char* kind_name) {
  const eng::KindId k = kind_named(kind_name);
  if (k == eng::no_kind) return;
  for (eng::Instance* i : eng::engine().all(k))
    if (i->alive) eng::engine().destroy(*i);
}

bool exists(const char* kind_name) {
  const eng::KindId k = kind_named(kind_name);
  return k != eng::no_kind && eng::engine().exists_kind(k);
}

// ---- sound

namespace {
constexpr double first_handle = 100000;  // above every sound and stream number
}

SoundState& sound() {
  static SoundState s;
  return s;
}

double snd_play(double asset) {
  SoundState& s = sound();
  if (s.next_handle < first_handle) s.next_handle = first_handle;
  SoundState::Playing p;
  p.handle = s.next_handle++;
  p.asset = asset;
  s.playing.push_back(p);
  s.played.push_back(asset);
  return p.handle;
}

double snd_loop(double asset) {
  const double h = snd_play(asset);
  sound().playing.back().loop = true;
  return h;
}

static bool matches(const SoundState::Playing& p, double id) { return p.handle == id || p.asset == id; }

void snd_stop(double id) {
  auto& v = sound().playing;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return matches(p, id); }), v.end());
}

bool snd_is_playing(double id) {
  for (const auto& p : sound().playing)
    if (matches(p, id)) return true;
  return false;
}

void snd_pitch(double handle, double pitch) {
  for (auto& p : sound().playing)
    if (matches(p, handle)) p.pitch = pitch;
}

double mus_init(const std::string& file) {
  SoundState& s = sound();
  s.streams.push_back(file);
  return 10000 + static_cast<double>(s.streams.size() - 1);
}

double mus_loop(double track) {
  SoundState& s = sound();
  const double h = snd_loop(track);
  SoundState::Playing& p = s.playing.back();
  const size_t place = static_cast<size_t>(track - 10000);
  if (track >= 10000 && place < s.streams.size()) p.stream = s.streams[place];
  p.gain = global.flag[16];
  return h;
}

void mus_volume(double handle, double gain, double frames) {
  for (auto& p : sound().playing)
    if (p.handle == handle) p.gain = gain;
}

void mus_stop(double handle) {
  auto& v = sound().playing;
  v.erase(std::remove_if(v.begin(), v.end(), [&](const auto& p) { return p.handle == handle; }), v.end());
}

}  // namespace field
