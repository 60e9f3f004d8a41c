#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace soundgen {

constexpr int sample_rate = 22050;

// A small, stable random sequence: the same seed gives the same tune on
// every machine and compiler.
class Rng {
 public:
  explicit Rng(uint64_t seed) : s_(seed * 0x9E3779B97F4A7C15ull + 1) {}
  uint64_t next() {
    s_ ^= s_ << 13;
    s_ ^= s_ >> 7;
    s_ ^= s_ << 17;
    return s_;
  }
  double uniform() { return static_cast<double>(next() >> 11) / static_cast<double>(1ull << 53); }
  int below(int n) { return n > 0 ? static_cast<int>(next() % static_cast<uint64_t>(n)) : 0; }

 private:
  uint64_t s_;
};

// One voice of a synthesised sound: a wave (sine, square, pulse, saw,
// triangle, noise) gliding from `f` to `f_end`, placed at `at` for `dur`
// seconds, shaped by attack, release, exponential decay, vibrato, tremolo
// and one-pole low- and high-pass filters.
struct Layer {
  std::string wave = "sine";
  double f = 440, f_end = -1;
  double at = 0, dur = 0.1;
  double attack = 0.004, release = 0.02, decay = 0;
  double gain = 0.5, duty = 0.5;
  double vibrato_rate = 0, vibrato_depth = 0;  // Hz, fraction of the frequency
  double tremolo_rate = 0, tremolo_depth = 0;  // Hz, 0..1
  double lowpass = 0, lowpass_end = -1, highpass = 0;
  uint64_t seed = 1;
};

Layer layer_from_json(const nlohmann::json& j);
// Adds a layer into `out` (grown as needed).
void render_layer(const Layer& l, std::vector<float>& out);
// A sound from its recipe: {"layers": [...], "loop": false, "gain": 1}.
std::vector<float> render_sound(const nlohmann::json& recipe);
// A looping or once-played tune from a music recipe.
std::vector<float> render_tune(const nlohmann::json& recipe);

// Peak-normalised to `peak` (never louder than the recipe asked, a quiet sound stays quiet).
void limit_peak(std::vector<float>& pcm, double peak);
// Wraps whatever lies past `loop_len` samples onto the start, so that the
// loop joins without a click.
void wrap_tail(std::vector<float>& pcm, size_t loop_len);

bool write_wave(const std::string& path, const std::vector<float>& pcm, std::string& error);
bool write_ogg(const std::string& path, const std::vector<float>& pcm, uint64_t serial, std::string& error);

}  // namespace soundgen
