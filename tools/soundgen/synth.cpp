/*
 * Turns JSON recipes into mono float samples and saves them as WAV or Ogg Vorbis. Voices of both
 * sounds and tunes end in render_layer, which adds them into one shared buffer that grows as
 * needed, so parts can be rendered in any order and overlap freely. render_sound reads its layers
 * straight from the recipe and then only turns down a peak that is too high; render_tune composes
 * melody, pad, arpeggio, bass and drums, and scales the mix to a fixed peak. Looped results have
 * their overhang folded back onto the start before the level is set. Both writers fill a ".tmp"
 * file beside the target and hand it to finish_file.
 */
#include "synth.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace soundgen {
namespace {

constexpr double two_pi = 6.283185307179586;

// A missing key, a value of another type or a j that is not an object all give the fallback, so a
// recipe names only what it changes. text does the same for strings.
double num(const nlohmann::json& j, const char* key, double fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string text(const nlohmann::json& j, const char* key, const std::string& fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : fallback;
}

// Expects phase in [0, 1), one full cycle; an unknown wave name falls through to a sine. Only
// "pulse" reads duty: at 0.25 it is 1.5 for a quarter of the cycle and -0.5 for the rest, which
// averages to zero.
double wave_at(const std::string& wave, double phase, double duty) {
  if (wave == "square") return phase < 0.5 ? 1 : -1;
  // A narrow pulse is mostly low: lifted by its mean, it carries no DC offset.
  if (wave == "pulse") return (phase < duty ? 1 : -1) - (2 * duty - 1);
  if (wave == "saw") return 2 * phase - 1;
  if (wave == "triangle") return phase < 0.5 ? 4 * phase - 1 : 3 - 4 * phase;
  return std::sin(two_pi * phase);
}

// MIDI numbering in equal temperament: 69 is 440 Hz, twelve more doubles it, and 60 gives about
// 261.6 Hz.
double midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69) / 12); }

}  // namespace

// Each field's fallback is the value a fresh Layer already holds, so the defaults live in the
// struct alone.
Layer layer_from_json(const nlohmann::json& j) {
  Layer l;
  l.wave = text(j, "wave", l.wave);
  l.f = num(j, "f", l.f);
  l.f_end = num(j, "f_end", l.f_end);
  l.at = num(j, "at", l.at);
  l.dur = num(j, "dur", l.dur);
  l.attack = num(j, "attack", l.attack);
  l.release = num(j, "release", l.release);
  l.decay = num(j, "decay", l.decay);
  l.gain = num(j, "gain", l.gain);
  l.duty = num(j, "duty", l.duty);
  l.lowpass = num(j, "lowpass", l.lowpass);
  l.lowpass_end = num(j, "lowpass_end", l.lowpass_end);
  l.highpass = num(j, "highpass", l.highpass);
  l.seed = static_cast<uint64_t>(num(j, "seed", 1));
  // A [rate, depth] pair. An array of another length is ignored, but a non-number inside a pair
  // makes get throw. Tremolo follows the same form.
  if (auto v = j.find("vibrato"); v != j.end() && v->is_array() && v->size() == 2) {
    l.vibrato_rate = (*v)[0].get<double>();
    l.vibrato_depth = (*v)[1].get<double>();
  }
  if (auto v = j.find("tremolo"); v != j.end() && v->is_array() && v->size() == 2) {
    l.tremolo_rate = (*v)[0].get<double>();
    l.tremolo_depth = (*v)[1].get<double>();
  }
  return l;
}

// Renders sample by sample in the order oscillator, low-pass, high-pass, envelope, gain. Samples
// are added to what `out` holds and nothing is clipped here, so callers set the level once the mix
// is complete.
void render_layer(const Layer& l, std::vector<float>& out) {
  const auto n = static_cast<size_t>(std::max(0.0, l.dur) * sample_rate);
  const auto start = static_cast<size_t>(std::max(0.0, l.at) * sample_rate);
  if (n == 0) return;
  // Only ever grows: a short layer placed early must not cut off a longer one already mixed.
  if (out.size() < start + n) out.resize(start + n, 0.0f);
  // The floor of 1 Hz keeps the glide's division by f0 valid. An end value of zero or less means
  // no glide, and lowpass_end works the same way.
  const double f0 = std::max(1.0, l.f);
  const double f1 = l.f_end > 0 ? l.f_end : f0;
  const double lp0 = l.lowpass, lp1 = l.lowpass_end > 0 ? l.lowpass_end : l.lowpass;
  Rng rng(l.seed);
  double phase = 0, lp = 0, hp_lp = 0;
  for (size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / sample_rate;
    const double frac = static_cast<double>(i) / static_cast<double>(n);
    // Equal ratios in equal times: from 140 to 45 Hz the halfway point is about 79 Hz, not the
    // arithmetic mean of 92.5.
    double f = f0 * std::pow(f1 / f0, frac);  // glides sound even in pitch
    if (l.vibrato_depth > 0) f *= 1 + l.vibrato_depth * std::sin(two_pi * l.vibrato_rate * t);
    // Phase is accumulated rather than computed as f * t, so a changing frequency bends the wave
    // without jumps. Dropping the whole part keeps it in the range wave_at needs.
    phase += f / sample_rate;
    phase -= std::floor(phase);
    double s = l.wave == "noise" ? rng.uniform() * 2 - 1 : wave_at(l.wave, phase, l.duty);
    if (lp0 > 0) {
      const double cutoff = lp0 + (lp1 - lp0) * frac;
      // Smoothing factor of a one-pole filter: at 900 Hz and this sample rate it is about 0.23, so
      // each sample moves the output 23% of the way to the input. It is recomputed per sample
      // because the cutoff may sweep.
      const double a = 1 - std::exp(-two_pi * cutoff / sample_rate);
      lp += a * (s - lp);
      s = lp;
    }
    if (l.highpass > 0) {
      // The high-pass is the signal minus its own low-passed copy, held in hp_lp apart from the
      // low-pass state.
      const double a = 1 - std::exp(-two_pi * l.highpass / sample_rate);
      hp_lp += a * (s - hp_lp);
      s -= hp_lp;
    }
    // The stages multiply, so attack and release may overlap in a short layer. The release is the
    // last part of dur, not time added after it.
    double env = 1;
    if (l.attack > 0) env *= std::min(1.0, t / l.attack);
    if (l.release > 0) env *= std::min(1.0, (l.dur - t) / l.release);
    if (l.decay > 0) env *= std::exp(-l.decay * t);
    // Starts at full level and dips to 1 - depth once per cycle, so tremolo never makes a layer
    // louder.
    if (l.tremolo_depth > 0) env *= 1 - l.tremolo_depth * (0.5 - 0.5 * std::cos(two_pi * l.tremolo_rate * t));
    out[start + i] += static_cast<float>(s * env * l.gain);
  }
}

// Scales down only: with a peak of 0.9, a maximum of 1.8 halves every sample, while a maximum of
// 0.5 changes nothing.
void limit_peak(std::vector<float>& pcm, double peak) {
  float m = 0;
  for (float s : pcm) m = std::max(m, std::abs(s));
  if (m > peak && m > 0) {
    const auto k = static_cast<float>(peak / m);
    for (float& s : pcm) s *= k;
  }
}

void wrap_tail(std::vector<float>& pcm, size_t loop_len) {
  // A buffer that is too short is padded with silence, so the result has exactly loop_len samples
  // in every case. A loop_len of 0 empties it and never reaches the modulo below.
  if (loop_len == 0 || pcm.size() <= loop_len) {
    pcm.resize(loop_len, 0.0f);
    return;
  }
  // The modulo lets a tail longer than the loop go round again: with a loop of 100 and 250
  // samples, 100-199 and then 200-249 both land from index 0 on.
  for (size_t i = loop_len; i < pcm.size(); ++i) pcm[(i - loop_len) % loop_len] += pcm[i];
  pcm.resize(loop_len);
}

std::vector<float> render_sound(const nlohmann::json& recipe) {
  std::vector<float> pcm;
  if (auto layers = recipe.find("layers"); layers != recipe.end() && layers->is_array())
    for (const auto& lj : *layers) render_layer(layer_from_json(lj), pcm);
  // A recipe without audible layers still yields about 50 ms of silence, so the result is not
  // empty at this point.
  if (pcm.empty()) pcm.assign(sample_rate / 20, 0.0f);
  // A looped sound has the length its recipe names and joins its end to its start.
  if (double loop = num(recipe, "loop", 0); loop > 0) wrap_tail(pcm, static_cast<size_t>(loop * sample_rate));
  // Must follow wrap_tail, since folding the tail onto the start can raise the peak.
  limit_peak(pcm, 0.9);
  return pcm;
}

// ---- tunes

namespace {

// Semitones above the root for the seven degrees; any unknown mode is major. Tune::note divides
// degrees by 7 and indexes this list, so every scale must keep exactly seven entries.
std::vector<int> scale_of(const std::string& mode) {
  if (mode == "minor") return {0, 2, 3, 5, 7, 8, 10};
  if (mode == "dorian") return {0, 2, 3, 5, 7, 9, 10};
  if (mode == "phrygian") return {0, 1, 3, 5, 7, 8, 10};
  if (mode == "lydian") return {0, 2, 4, 6, 7, 9, 11};
  if (mode == "mixolydian") return {0, 2, 4, 5, 7, 9, 10};
  if (mode == "harmonic") return {0, 2, 3, 5, 7, 8, 11};
  return {0, 2, 4, 5, 7, 9, 11};
}

// The time and pitch grid that the parts share. A step is half a beat, and degrees count scale
// notes from the root, seven to the octave. scale and chords must be filled before note or chord
// is called.
struct Tune {
  double beat = 0.5;  // seconds
  int beats = 4, bars = 8, steps_per_bar = 8;
  double root = 60;
  std::vector<int> scale, chords;
  double swing = 0;

  // step may run past the bar, as it does in two-bar phrases. Swing delays the odd steps only:
  // with a beat of 0.5 s and swing 0.6, step 1 moves from 0.25 s to 0.4 s.
  double step_time(int bar, int step) const {
    double t = (bar * beats + step * 0.5) * beat;
    if (step % 2 == 1) t += swing * beat * 0.5;
    return t;
  }
  double note(int degree, int octave) const {
    // Rounds down for negative degrees too, where plain division would round towards zero: degree
    // -1 gives octave -1 and d = 6, the seventh just below the root.
    int oct = degree >= 0 ? degree / 7 : (degree - 6) / 7;
    int d = degree - oct * 7;
    return root + 12 * (oct + octave) + scale[static_cast<size_t>(d)];
  }
  int chord(int bar) const { return chords[static_cast<size_t>(bar) % chords.size()]; }
  bool in_chord(int degree, int bar) const {
    // Distance above the chord's root within one octave, made non-negative before the test. Over
    // chord 4, degree 1 gives -3, then 4, so it counts as the fifth.
    int rel = ((degree - chord(bar)) % 7 + 7) % 7;
    return rel == 0 || rel == 2 || rel == 4;
  }
  int nearest_chord_tone(int degree, int bar) const {
    // Searches outward and tries the lower neighbour first: over chord 0, degree 3 goes to 2 and
    // degree 6 to 7.
    for (int d = 0; d < 4; ++d) {
      if (in_chord(degree - d, bar)) return degree - d;
      if (in_chord(degree + d, bar)) return degree + d;
    }
    return degree;
  }
};

// step and length count half beats from the start of the phrase, not of the bar.
struct Note {
  int step = 0, length = 1, degree = 0;
};

// A two-bar phrase: a rhythm and a contour that walks the scale and lands on
// chord tones on the strong beats.
std::vector<Note> make_phrase(const Tune& tune, int first_bar, double density, Rng& rng) {
  std::vector<Note> notes;
  const int steps = tune.steps_per_bar * 2;
  int degree = tune.nearest_chord_tone(rng.below(5), first_bar);
  for (int s = 0; s < steps;) {
    const bool strong = s % tune.steps_per_bar == 0 || (tune.beats == 4 && s % 4 == 0);
    const double p = strong ? 0.95 : density;
    // The draw comes before the s == 0 test, so the random sequence advances even where a note is
    // certain. The first step always sounds, so a phrase is never empty.
    if (rng.uniform() < p || s == 0) {
      int len = 1 + rng.below(strong ? 4 : 2);
      // A note may cross the bar line but not the end of the phrase.
      len = std::min(len, steps - s);
      int move = rng.below(5) - 2;
      if (rng.uniform() < 0.15) move *= 2;
      // The clamp comes before the snap to a chord tone, so a strong note can still end one degree
      // outside -2..9.
      degree = std::clamp(degree + move, -2, 9);
      int bar = first_bar + s / tune.steps_per_bar;
      if (strong) degree = tune.nearest_chord_tone(degree, bar);
      notes.push_back({s, len, degree});
      s += len;
    } else {
      ++s;
    }
  }
  return notes;
}

struct Instrument {
  std::string wave = "triangle";
  double gain = 0.3, duty = 0.5, lowpass = 0, vibrato = 0, octave = 0;
};

Instrument instrument(const nlohmann::json& j, const Instrument& fallback) {
  Instrument in = fallback;
  if (!j.is_object()) return in;
  in.wave = text(j, "wave", in.wave);
  in.gain = num(j, "gain", in.gain);
  in.duty = num(j, "duty", in.duty);
  in.lowpass = num(j, "lowpass", in.lowpass);
  in.vibrato = num(j, "vibrato", in.vibrato);
  in.octave = num(j, "octave", in.octave);
  return in;
}

void play_note(std::vector<float>& out, const Instrument& in, double midi, double at, double dur, double attack,
               double release, double decay) {
  Layer l;
  l.wave = in.wave;
  l.f = midi_hz(midi);
  l.at = at;
  // The release is added to the held time, so the note keeps its full level for dur and fades
  // afterwards; neighbouring notes overlap by that fade.
  l.dur = dur + release;
  l.attack = attack;
  l.release = release;
  l.decay = decay;
  l.gain = in.gain;
  l.duty = in.duty;
  l.lowpass = in.lowpass;
  if (in.vibrato > 0) {
    l.vibrato_rate = 5.5;
    l.vibrato_depth = in.vibrato;
  }
  render_layer(l, out);
}

// The kick is a sine falling quickly in pitch; the others are filtered noise, so seed decides
// their exact sound. Any kind other than "kick" or "snare" plays as a hat.
void drum(std::vector<float>& out, const std::string& kind, double at, double gain, uint64_t seed) {
  Layer l;
  l.at = at;
  l.seed = seed;
  if (kind == "kick") {
    l.wave = "sine";
    l.f = 140;
    l.f_end = 45;
    l.dur = 0.18;
    l.decay = 18;
    l.gain = 0.7 * gain;
  } else if (kind == "snare") {
    l.wave = "noise";
    l.dur = 0.16;
    l.decay = 22;
    l.highpass = 900;
    l.lowpass = 6000;
    l.gain = 0.45 * gain;
  } else {
    l.wave = "noise";
    l.dur = 0.05;
    l.decay = 60;
    l.highpass = 5000;
    l.gain = 0.22 * gain;
  }
  render_layer(l, out);
}

}  // namespace

std::vector<float> render_tune(const nlohmann::json& r) {
  Tune tune;
  // The clamps keep the beat finite and the buffer bounded whatever the recipe says. Tempo 100
  // gives a beat of 0.6 s.
  const double tempo = std::clamp(num(r, "tempo", 100), 30.0, 240.0);
  tune.beat = 60.0 / tempo;
  tune.beats = static_cast<int>(std::clamp(num(r, "beats", 4), 2.0, 6.0));
  tune.steps_per_bar = tune.beats * 2;
  tune.bars = static_cast<int>(std::clamp(num(r, "bars", 8), 1.0, 32.0));
  tune.root = num(r, "root", 60);
  tune.scale = scale_of(text(r, "mode", "major"));
  tune.swing = std::clamp(num(r, "swing", 0), 0.0, 0.6);
  if (auto c = r.find("chords"); c != r.end() && c->is_array() && !c->empty())
    for (const auto& d : *c) tune.chords.push_back(d.get<int>());
  // Tune::chord takes the bar modulo the list's size, so the list must not stay empty.
  if (tune.chords.empty()) tune.chords = {0, 4, 5, 3};
  const bool ending = r.value("ending", false);
  const double density = std::clamp(num(r, "density", 0.5), 0.0, 1.0);
  Rng rng(static_cast<uint64_t>(num(r, "seed", 1)));

  const Instrument lead = instrument(r.value("lead", nlohmann::json()), {"triangle", 0.32, 0.5, 0, 0, 0});
  // Bass, pad and arpeggio sound only if the recipe holds an object for them, even an empty one;
  // the lead always plays, on its defaults if need be.
  const bool has_bass = r.contains("bass") && r["bass"].is_object();
  const Instrument bass = instrument(r.value("bass", nlohmann::json()), {"triangle", 0.35, 0.5, 900, 0, -2});
  const bool has_pad = r.contains("pad") && r["pad"].is_object();
  const Instrument pad = instrument(r.value("pad", nlohmann::json()), {"saw", 0.07, 0.5, 1200, 0, -1});
  const bool has_arp = r.contains("arp") && r["arp"].is_object();
  const Instrument arp = instrument(r.value("arp", nlohmann::json()), {"square", 0.08, 0.25, 2500, 0, 0});
  const std::string bass_style = has_bass ? text(r["bass"], "style", "roots") : "";
  const std::string drums = text(r, "drums", "none");
  const double legato = num(r, "legato", 0.9);

  std::vector<float> out;
  const double step = tune.beat / 2;

  // Melody: phrases A A' B A'' over every four bars (shorter tunes take a part of it).
  const std::vector<Note> a = make_phrase(tune, 0, density, rng);
  // Drawn from the same generator as the first phrase, so swapping the two calls would change the
  // tune a seed gives. It is composed against the chords of bars 4 and 5, where it is first heard.
  const std::vector<Note> b = make_phrase(tune, 4, density, rng);
  for (int bar0 = 0; bar0 < tune.bars; bar0 += 2) {
    const int part = (bar0 / 2) % 4;
    std::vector<Note> phrase = part == 2 ? b : a;
    if (part == 1 || part == 3) {
      // The answer keeps the first bar and varies the second.
      Rng var(static_cast<uint64_t>(bar0 * 7919 + 17));
      // A whole new phrase is composed over this pair's chords, but only its second bar is used.
      // Its generator depends on the bar alone, so the main one is not disturbed.
      std::vector<Note> tail = make_phrase(tune, bar0, density, var);
      std::erase_if(phrase, [&](const Note& n) { return n.step >= tune.steps_per_bar; });
      for (const Note& n : tail)
        if (n.step >= tune.steps_per_bar) phrase.push_back(n);
    }
    const bool last = bar0 + 2 >= tune.bars;
    for (size_t i = 0; i < phrase.size(); ++i) {
      Note n = phrase[i];
      const int bar = bar0 + n.step / tune.steps_per_bar;
      // Notes are in step order, so the first one past the end means the rest are too. This
      // happens when the number of bars is odd.
      if (bar >= tune.bars) break;
      const bool strong = n.step % tune.steps_per_bar == 0 || (tune.beats == 4 && n.step % 4 == 0);
      // A reused phrase may now sit over other chords than it was composed for, so its strong
      // notes are fitted again to the current bar.
      int degree = strong ? tune.nearest_chord_tone(n.degree, bar) : n.degree;
      if (last && i + 1 == phrase.size()) degree = 7 * (degree / 7);  // the last note of the round is the tonic
      const double at = tune.step_time(bar0, n.step);
      play_note(out, lead, tune.note(degree, static_cast<int>(lead.octave)), at, n.length * step * legato, 0.012,
                0.09, 1.2);
    }
  }

  for (int bar = 0; bar < tune.bars; ++bar) {
    const int c = tune.chord(bar);
    const double bar_at = bar * tune.beats * tune.beat;
    const double bar_len = tune.beats * tune.beat;
    if (has_pad)
      for (int k : {0, 2, 4})
        play_note(out, pad, tune.note(c + k, static_cast<int>(pad.octave)), bar_at, bar_len * 0.98, 0.25, 0.3, 0);
    if (has_arp) {
      // The six-note pattern restarts at each bar: with four beats there are 16 notes, two full
      // rounds and four more. These times ignore swing.
      const int per_bar = tune.steps_per_bar * 2;  // sixteenths
      const int pattern[] = {0, 2, 4, 7, 4, 2};
      for (int s = 0; s < per_bar; ++s)
        play_note(out, arp, tune.note(c + pattern[s % 6], static_cast<int>(arp.octave)), bar_at + s * step / 2,
                  step / 2 * 0.7, 0.003, 0.03, 6);
    }
    if (has_bass) {
      const int o = static_cast<int>(bass.octave);
      if (bass_style == "eighths") {
        for (int s = 0; s < tune.steps_per_bar; ++s)
          play_note(out, bass, tune.note(c, o), tune.step_time(bar, s), step * 0.7, 0.005, 0.04, 2);
      } else if (bass_style == "walk") {
        const int walk[] = {0, 2, 4, 5};
        for (int q = 0; q < tune.beats; ++q)
          play_note(out, bass, tune.note(c + walk[q % 4], o), bar_at + q * tune.beat, tune.beat * 0.8, 0.005, 0.05, 1.5);
      } else if (bass_style == "drone") {
        play_note(out, bass, tune.note(0, o), bar_at, bar_len, 0.1, 0.2, 0);
      } else if (bass_style == "oom") {
        play_note(out, bass, tune.note(c, o), bar_at, tune.beat * 0.9, 0.005, 0.05, 2);
        for (int q = 1; q < tune.beats; ++q)
          play_note(out, bass, tune.note(c + 4, o + 1), bar_at + q * tune.beat, tune.beat * 0.4, 0.005, 0.04, 4);
      } else {
        play_note(out, bass, tune.note(c, o), bar_at, tune.beat * 1.8, 0.005, 0.06, 0.8);
        play_note(out, bass, tune.note(c + 4, o), bar_at + 2 * tune.beat, tune.beat * 1.6, 0.005, 0.06, 0.8);
      }
    }
    if (drums != "none") {
      const double soft = drums == "soft" || drums == "swing" ? 0.55 : 1.0;
      for (int s = 0; s < tune.steps_per_bar; ++s) {
        const double at = tune.step_time(bar, s);
        // A bar has at most 12 steps, so steps 64 apart per bar never share a seed here and
        // successive noise hits differ.
        const uint64_t seed = static_cast<uint64_t>(bar * 64 + s + 1);
        const bool beat_start = s % 2 == 0;
        const int beat_no = s / 2;
        if (beat_start && (beat_no == 0 || (tune.beats == 4 && beat_no == 2))) drum(out, "kick", at, soft, seed);
        if (drums == "battle" && s == 5) drum(out, "kick", at, soft, seed);
        if ((drums == "march" || drums == "battle") && beat_start && beat_no % 2 == 1) drum(out, "snare", at, soft, seed);
        if (drums == "swing" && beat_start && beat_no % 2 == 1) drum(out, "snare", at, 0.35, seed);
        drum(out, "hat", at, soft * (beat_start ? 1.0 : 0.6), seed);
        if (drums == "battle") drum(out, "hat", at + step / 2, 0.5, seed + 7);
      }
    }
  }

  // Exact musical length, without the releases that ring past it. Eight bars of four beats at
  // tempo 100 last 19.2 s.
  const auto loop_len = static_cast<size_t>(tune.bars * tune.beats * tune.beat * sample_rate);
  if (ending) {
    // A once-played tune ends on a held tonic chord and rings out.
    const double end_at = tune.bars * tune.beats * tune.beat;
    for (int k : {0, 2, 4, 7})
      play_note(out, has_pad ? pad : lead, tune.note(k, static_cast<int>(lead.octave) - (k == 7 ? 0 : 1)), end_at,
                tune.beat * 2, 0.01, 1.2, 1.0);
    // Leaves at least 1.5 s after the last bar; max keeps this from cutting a longer ring-out.
    out.resize(std::max(out.size(), loop_len + static_cast<size_t>(1.5 * sample_rate)), 0.0f);
  } else {
    wrap_tail(out, loop_len);
  }
  // Every tune at one loudness.
  float m = 0;
  for (float s : out) m = std::max(m, std::abs(s));
  // Unlike limit_peak this also raises quiet tunes, to a peak of 0.7. A silent buffer is left
  // alone to avoid dividing by zero.
  if (m > 0)
    for (float& s : out) s *= 0.7f / m;
  return out;
}

// ---- files

namespace {

// Writes beside the target, then renames: a build cut short leaves no half file.
bool finish_file(const std::string& temp, const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    // The message is built first, because remove reuses ec and would overwrite the reason for the
    // failed rename.
    error = "cannot write " + path + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

// The clamp keeps the product within 16 bits; full scale is symmetric, so -1 becomes -32767.
int16_t to16(float s) { return static_cast<int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767)); }

}  // namespace

bool write_wave(const std::string& path, const std::vector<float>& pcm, std::string& error) {
  const std::string temp = path + ".tmp";
  {
    // The inner block closes the stream before finish_file renames the file, so buffered samples
    // are on their way to disk first.
    std::ofstream o(temp, std::ios::binary | std::ios::trunc);
    // Writes byte by byte, lowest first, as RIFF requires, whatever the byte order of the machine.
    auto put32 = [&o](uint32_t v) {
      for (int i = 0; i < 4; ++i) o.put(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    auto put16 = [&o](uint16_t v) {
      o.put(static_cast<char>(v & 0xff));
      o.put(static_cast<char>(v >> 8));
    };
    const auto bytes = static_cast<uint32_t>(pcm.size() * 2);
    o.write("RIFF", 4);
    // The RIFF size counts everything after this field: 36 header bytes plus the samples. One
    // second of sound has 44100 data bytes, so 44136 is stored.
    put32(36 + bytes);
    o.write("WAVEfmt ", 8);
    put32(16);
    put16(1);
    put16(1);
    put32(sample_rate);
    put32(sample_rate * 2);
    put16(2);
    put16(16);
    o.write("data", 4);
    put32(bytes);
    for (float s : pcm) put16(static_cast<uint16_t>(to16(s)));
    if (!o) {
      error = "cannot write " + temp;
      return false;
    }
  }
  return finish_file(temp, path, error);
}

bool write_ogg(const std::string& path, const std::vector<float>& pcm, uint64_t serial, std::string& error) {
  const std::string temp = path + ".tmp";
  std::FILE* f = std::fopen(temp.c_str(), "wb");
  if (!f) {
    error = "cannot create " + temp;
    return false;
  }
  vorbis_info vi;
  vorbis_info_init(&vi);
  if (vorbis_encode_init_vbr(&vi, 1, sample_rate, 0.3f) != 0) {
    std::fclose(f);
    vorbis_info_clear(&vi);
    error = "the Vorbis encoder refused its settings";
    return false;
  }
  vorbis_comment vc;
  vorbis_comment_init(&vc);
  vorbis_comment_add_tag(&vc, "ENCODER", "quellmarsh soundgen");
  vorbis_dsp_state vd;
  vorbis_block vb;
  vorbis_analysis_init(&vd, &vi);
  vorbis_block_init(&vd, &vb);
  ogg_stream_state os;
  // The mask keeps the stream's serial number non-negative as an int.
  ogg_stream_init(&os, static_cast<int>(serial & 0x7fffffff));
  ogg_page og;
  ogg_packet op;
  bool ok = true;
  // After one failed write the remaining ones are skipped, yet encoding runs on to its normal end,
  // so the cleanup below is the single way out.
  auto write_page = [&]() {
    ok = ok && std::fwrite(og.header, 1, static_cast<size_t>(og.header_len), f) == static_cast<size_t>(og.header_len);
    ok = ok && std::fwrite(og.body, 1, static_cast<size_t>(og.body_len), f) == static_cast<size_t>(og.body_len);
  };
  {
    ogg_packet header, comments, codebooks;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codebooks);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    // The three header packets are flushed to pages of their own, because Vorbis audio must begin
    // on a fresh page.
    ogg_stream_packetin(&os, &codebooks);
    while (ogg_stream_flush(&os, &og) != 0) write_page();
  }
  size_t at = 0;
  bool eos = false;
  while (!eos) {
    const size_t chunk = std::min<size_t>(4096, pcm.size() - at);
    if (chunk == 0) {
      // Zero samples tells the encoder that the input is over; it then marks its last packet, and
      // the page carrying that mark ends the outer loop.
      vorbis_analysis_wrote(&vd, 0);
    } else {
      float** buf = vorbis_analysis_buffer(&vd, static_cast<int>(chunk));
      std::copy(pcm.begin() + static_cast<std::ptrdiff_t>(at), pcm.begin() + static_cast<std::ptrdiff_t>(at + chunk),
                buf[0]);
      vorbis_analysis_wrote(&vd, static_cast<int>(chunk));
      at += chunk;
    }
    // One chunk may complete no block, one or several, so each stage is drained before more input
    // is given.
    while (vorbis_analysis_blockout(&vd, &vb) == 1) {
      vorbis_analysis(&vb, nullptr);
      vorbis_bitrate_addblock(&vb);
      while (vorbis_bitrate_flushpacket(&vd, &op) != 0) {
        ogg_stream_packetin(&os, &op);
        while (!eos && ogg_stream_pageout(&os, &og) != 0) {
          write_page();
          if (ogg_page_eos(&og)) eos = true;
        }
      }
    }
  }
  ogg_stream_clear(&os);
  vorbis_block_clear(&vb);
  vorbis_dsp_clear(&vd);
  vorbis_comment_clear(&vc);
  // The info structure goes last, since the encoder state cleared above was set up from it.
  vorbis_info_clear(&vi);
  // Closing can fail while flushing buffered data, so its result counts. fclose stands first so
  // that it runs even when ok is already false.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) {
    error = "cannot write " + temp;
    std::error_code ec;
    std::filesystem::remove(temp, ec);
    return false;
  }
  return finish_file(temp, path, error);
}

}  // namespace soundgen
