/*
 * Keeps the game's sounds, music tracks and playing voices and drives them through one
 * AudioBackend. Assets are registered first, by load_manifest, add_sound or open_stream; play then
 * makes a voice that starts with the asset's gain and pitch. The range of a number tells whether
 * it names an asset or a single voice. advance has to run once a frame: it moves the backend's
 * clock, removes finished voices and steps the fades. A voice has the same number here and in the
 * backend, so the two sides must be changed together.
 */
#include "engine/audio/audio.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/audio/openal_backend.h"
#include "engine/audio/virtual_backend.h"
#include "engine/runtime/data_dirs.h"
#include "engine/runtime/log.h"

namespace eng {
namespace {

// Infinity and not-a-number become silence; gains above 1 pass through.
double clamp_gain(double g) { return std::isfinite(g) ? std::max(0.0, g) : 0.0; }
// OpenAL takes pitches above zero; very slow or fast ones are of no use.
double clamp_pitch(double p) { return std::isfinite(p) ? std::clamp(p, 0.01, 10.0) : 1.0; }

std::string data_file(const std::string& source_rel, const std::string& generated_rel) {
  namespace fs = std::filesystem;
  // With an error code given, a folder that cannot be read counts as no file instead of throwing.
  std::error_code ec;
  fs::path real = fs::path(data_dirs().source) / source_rel;
  if (fs::is_regular_file(real, ec)) return real.string();
  return (fs::path(data_dirs().generated) / generated_rel).string();
}

// A plain file name: no folders, nothing hidden.
bool plain_file_name(const std::string& name) {
  // The name is joined to a folder, and a separator could lead out of it; the test for a leading
  // dot also refuses "..".
  return !name.empty() && name.size() < 256 && name.find('/') == std::string::npos &&
         name.find('\\') == std::string::npos && name.find('\0') == std::string::npos && name[0] != '.';
}

}  // namespace

// Begins at the present value, so a fade started in the middle of another goes on without a jump.
void Audio::Fade::start(double target, double ms) {
  // Written as a negation so that not-a-number also lands here and sets the target at once.
  if (!(ms > 0) || !std::isfinite(ms)) {
    value = to = target;
    active = false;
    return;
  }
  from = value;
  to = target;
  elapsed = 0;
  duration = ms;
  active = true;
}

// Moves in a straight line: from 1 to 0 over 500 ms, the value after 125 ms is 0.75. The last step
// returns true as well, so that the caller sends the end value to the backend.
bool Audio::Fade::step(double ms) {
  if (!active) return false;
  elapsed += ms;
  // Frame times add up with rounding error: within a microsecond is the end.
  if (elapsed >= duration - 1e-3) {
    value = to;
    active = false;
  } else {
    value = from + (to - from) * (elapsed / duration);
  }
  return true;
}

Audio::Audio(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<VirtualBackend>()) {}

// The voices can still be stopped here, since backend_ is destroyed after this body.
Audio::~Audio() { stop_all(); }

std::unique_ptr<Audio> Audio::open(bool want_device) {
  if (want_device) {
    std::string error;
    if (auto al = OpenAlBackend::open(error)) return std::make_unique<Audio>(std::move(al));
    log_line("audio: no sound device (" + error + "); the game runs silent");
  }
  return std::make_unique<Audio>(std::make_unique<VirtualBackend>());
}

std::string Audio::sound_file_path(const std::string& file) {
  return data_file("assets/sounds/" + file, "sounds/" + file);
}

std::string Audio::music_file_path(const std::string& file_name) {
  return data_file("music/" + file_name, "music/" + file_name);
}

bool Audio::load_manifest(const std::string& file, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot be read";
    return false;
  }
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("sounds") || !j["sounds"].is_array()) {
    error = file + ": not a sound manifest";
    return false;
  }
  for (const auto& s : j["sounds"]) {
    if (!s.is_object() || !s.contains("number") || !s["number"].is_number_integer() || !s.contains("file") ||
        !s["file"].is_string()) {
      log_line(file + ": a sound without a number or a file is skipped");
      continue;
    }
    int number = s["number"].get<int>();
    std::string name = s.contains("name") && s["name"].is_string() ? s["name"].get<std::string>() : "";
    std::string f = s["file"].get<std::string>();
    // Numbers from first_track on belong to tracks and voices, and a sound placed there would be
    // taken for one of them.
    if (number < 0 || number >= first_track || !plain_file_name(f)) {
      log_line(file + ": sound " + std::to_string(number) + " is skipped (number or file name unusable)");
      continue;
    }
    add_sound(number, name, sound_file_path(f));
  }
  return true;
}

// Registering a number again first ends the voices that play it, as their asset is being replaced.
// The new record starts untried, so its data is loaded by the next play or load_group.
void Audio::add_sound(int number, const std::string& name, const std::string& path) {
  Asset a;
  a.name = name;
  a.path = path;
  for (auto& [id, v] : voices_)
    if (v.asset == number) backend_->stop(id);
  std::erase_if(voices_, [number](const auto& kv) { return kv.second.asset == number; });
  assets_[number] = std::move(a);
  if (!name.empty()) by_name_[name] = number;
}

void Audio::load_group() {
  for (auto& [id, a] : assets_)
    if (!a.stream) ensure_loaded(id, a);
  // Says that loading was attempted, not that it worked. Sounds registered later are loaded at
  // their first play.
  group_loaded_ = true;
}

int Audio::sound_index(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? -1 : static_cast<int>(it->second);
}

// A track that cannot be used still gets a number and is remembered, so asking again neither
// probes the file nor logs a second line; play refuses it.
SoundRef Audio::open_stream(const std::string& file_name) {
  if (auto it = tracks_.find(file_name); it != tracks_.end()) return it->second;
  SoundRef id = next_track_++;
  Asset a;
  a.name = file_name;
  a.stream = true;
  a.path = music_dir_.empty() ? music_file_path(file_name)
                             : (std::filesystem::path(music_dir_) / file_name).string();
  a.tried = true;
  std::string error;
  if (!plain_file_name(file_name)) {
    log_once(a, "music: not a plain file name: " + file_name);
  } else if (!backend_->probe_stream(a.path, a.seconds, error)) {
    log_once(a, "music: " + error);
  } else {
    a.usable = true;
  }
  assets_[id] = std::move(a);
  tracks_[file_name] = id;
  return id;
}

void Audio::log_once(Asset& a, const std::string& error) {
  if (a.logged) return;
  a.logged = true;
  log_line(error);
}

// Tries the backend once for each registration. A failure is remembered too, so a missing file
// does not cost a disk access at each play.
bool Audio::ensure_loaded(SoundRef id, Asset& a) {
  if (a.tried) return a.usable;
  a.tried = true;
  std::string error;
  if (backend_->load_sound(static_cast<int>(id), a.path, a.seconds, error)) {
    a.usable = true;
  } else {
    log_once(a, "sound " + std::to_string(id) + ": " + error);
  }
  return a.usable;
}

Audio::Asset* Audio::asset(SoundRef ref) {
  if (ref >= first_voice) {
    auto v = voices_.find(ref);
    if (v == voices_.end()) return nullptr;
    // A voice number is exchanged for its asset's number, so one lookup serves both kinds.
    ref = v->second.asset;
  }
  auto it = assets_.find(ref);
  return it == assets_.end() ? nullptr : &it->second;
}

const Audio::Asset* Audio::asset(SoundRef ref) const { return const_cast<Audio*>(this)->asset(ref); }

// Returns the numbers as a separate list, so a caller such as stop can erase voices while it walks
// them.
std::vector<SoundRef> Audio::voices_of(SoundRef ref) const {
  std::vector<SoundRef> out;
  if (ref >= first_voice) {
    if (voices_.count(ref)) out.push_back(ref);
    return out;
  }
  for (const auto& [id, v] : voices_)
    if (v.asset == ref) out.push_back(id);
  return out;
}

// The group's part is multiplied in here and not stored in the voice: with a voice at 0.8 and the
// group at 0.5 the backend gets 0.4, while gain() still reports 0.8.
double Audio::effective_gain(const Voice& v) const {
  const Asset* a = asset(v.asset);
  double g = v.gain.value;
  if (a && !a->stream) g *= group_.value;
  return g;
}

SoundRef Audio::play(SoundRef id, int priority, bool loop) {
  // Numbers of playing sounds are refused: a voice cannot be played again, just its asset.
  if (id < 0 || id >= first_voice) return no_sound;
  auto it = assets_.find(id);
  if (it == assets_.end()) return no_sound;
  Asset& a = it->second;
  if (!a.stream && !ensure_loaded(id, a)) return no_sound;
  if (a.stream && !a.usable) return no_sound;

  // The map has no order of age, so the order counter settles ties. With the voices full at
  // priorities 50, 50 and 80, a new 50 takes the place of the older 50, while a new 40 is refused
  // because 50 is higher. The limit is at least 1, so a victim is found.
  if (static_cast<int>(voices_.size()) >= voice_limit_) {
    auto victim = voices_.end();
    for (auto v = voices_.begin(); v != voices_.end(); ++v)
      if (victim == voices_.end() || v->second.priority < victim->second.priority ||
          (v->second.priority == victim->second.priority && v->second.order < victim->second.order))
        victim = v;
    if (victim->second.priority > priority) return no_sound;
    end_voice(victim->first);
  }

  SoundRef voice = next_voice_++;
  Voice v;
  v.asset = id;
  v.priority = priority;
  v.order = order_++;
  v.loop = loop;
  v.pitch = a.pitch;
  v.gain.value = a.gain;
  // Must give the same product as effective_gain, or the loudness would jump when a fade next
  // sends a gain.
  double g = a.gain * (a.stream ? 1 : group_.value);
  std::string error;
  bool ok = a.stream ? backend_->start_stream(voice, a.path, loop, g, v.pitch, error)
                     : backend_->start_sound(voice, static_cast<int>(id), loop, g, v.pitch);
  if (!ok) {
    log_once(a, (a.stream ? "music: " : "sound " + std::to_string(id) + ": ") +
                    (error.empty() ? std::string("cannot be played") : error));
    return no_sound;
  }
  // Stored after the backend has accepted it, so voices_ does not list a sound that failed to
  // start.
  voices_[voice] = v;
  return voice;
}

void Audio::end_voice(SoundRef voice) {
  backend_->stop(voice);
  voices_.erase(voice);
}

void Audio::stop(SoundRef ref) {
  for (SoundRef v : voices_of(ref)) end_voice(v);
}

void Audio::stop_all() {
  for (auto& [id, v] : voices_) backend_->stop(id);
  voices_.clear();
}

void Audio::pause(SoundRef ref) {
  for (SoundRef id : voices_of(ref)) {
    // The numbers come from voices_, so the index operator finds an entry and does not create one.
    voices_[id].paused = true;
    backend_->set_paused(id, true);
  }
}

void Audio::resume(SoundRef ref) {
  for (SoundRef id : voices_of(ref)) {
    voices_[id].paused = false;
    backend_->set_paused(id, false);
  }
}

void Audio::pause_all() {
  for (auto& [id, v] : voices_) {
    v.paused = true;
    backend_->set_paused(id, true);
  }
}

void Audio::resume_all() {
  for (auto& [id, v] : voices_) {
    v.paused = false;
    backend_->set_paused(id, false);
  }
}

bool Audio::is_playing(SoundRef ref) const { return ref >= 0 && !voices_of(ref).empty(); }

bool Audio::is_paused(SoundRef ref) const {
  auto ids = voices_of(ref);
  // An asset is paused when its voices are paused without exception. The test for empty is needed
  // because all_of holds for an empty list.
  return !ids.empty() && std::all_of(ids.begin(), ids.end(), [&](SoundRef id) { return voices_.at(id).paused; });
}

// On an asset the pitch is also kept for later plays; on a playing sound it is gone when that
// voice ends.
void Audio::set_pitch(SoundRef ref, double p) {
  p = clamp_pitch(p);
  if (ref < first_voice)
    if (Asset* a = asset(ref)) a->pitch = p;
  for (SoundRef id : voices_of(ref)) {
    voices_[id].pitch = p;
    backend_->set_pitch(id, p);
  }
}

double Audio::pitch(SoundRef ref) const {
  if (ref >= first_voice) {
    auto v = voices_.find(ref);
    return v == voices_.end() ? 1 : v->second.pitch;
  }
  const Asset* a = asset(ref);
  return a ? a->pitch : 1;
}

// The asset takes the target at once while its voices fade towards it, so a sound started during
// the fade begins at the target gain.
void Audio::set_gain(SoundRef ref, double g, double ms) {
  g = clamp_gain(g);
  if (ref < first_voice)
    if (Asset* a = asset(ref)) a->gain = g;
  for (SoundRef id : voices_of(ref)) {
    Voice& v = voices_[id];
    v.gain.start(g, ms);
    // With a fade running this sends the present value again; advance sends the following ones.
    backend_->set_gain(id, effective_gain(v));
  }
}

double Audio::gain(SoundRef ref) const {
  if (ref >= first_voice) {
    auto v = voices_.find(ref);
    return v == voices_.end() ? 0 : v->second.gain.value;
  }
  const Asset* a = asset(ref);
  return a ? a->gain : 0;
}

void Audio::set_group_gain(double g, double ms) {
  group_.start(clamp_gain(g), ms);
  for (auto& [id, v] : voices_) backend_->set_gain(id, effective_gain(v));
}

// Several voices of one asset can be playing; the highest order marks the newest, whatever order
// the map walks them in.
double Audio::position(SoundRef ref) const {
  SoundRef newest = no_sound;
  uint64_t order = 0;
  for (SoundRef id : voices_of(ref)) {
    const Voice& v = voices_.at(id);
    if (newest == no_sound || v.order > order) {
      newest = id;
      order = v.order;
    }
  }
  return newest == no_sound ? 0 : backend_->position(newest);
}

double Audio::length(SoundRef ref) const {
  const Asset* a = asset(ref);
  return a ? a->seconds : 0;
}

void Audio::on_frame_end() {
  // Fades given in frames become time by the measured rate, so the frame
  // clock runs at that rate too and a fade lasts its frames either way.
  if (Engine::has_current()) backend_->set_frame_rate(Engine::current().measured_fps);
  advance();
}

// The order counts: the clock moves first, then finished voices go, and then the fades step by the
// same milliseconds, so that no gain is sent for a voice that has ended.
void Audio::advance() {
  double ms = backend_->advance_frame();
  // Gathered before ending them, because end_voice erases from the map that this loop walks.
  std::vector<SoundRef> ended;
  for (const auto& [id, v] : voices_)
    if (backend_->finished(id)) ended.push_back(id);
  for (SoundRef id : ended) end_voice(id);

  // Stepped once, outside the loop, or the group would fade faster the more voices there are. When
  // it moved, voices with no fade of their own need their gain sent too.
  bool group_moved = group_.step(ms);
  for (auto& [id, v] : voices_) {
    bool moved = v.gain.step(ms);
    if (moved || group_moved) backend_->set_gain(id, effective_gain(v));
  }
}

namespace {
std::unique_ptr<Audio> current_audio;
}

Audio& audio() {
  if (!current_audio) current_audio = std::make_unique<Audio>();
  return *current_audio;
}

// The former system is destroyed here and stops its voices, so references taken from audio()
// before must not be used afterwards. After a null, the next audio() builds a virtual one.
void set_audio(std::unique_ptr<Audio> a) { current_audio = std::move(a); }

}  // namespace eng
