/*
 * Builds a sine tone in memory and writes it as a WAVE file, a 44-byte header and then the
 * samples, so that tests know the exact length of what they play.
 */
#pragma once
#include <cmath>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

// A 16-bit mono WAVE file of a quiet tone lasting `seconds`.
inline void write_test_wave(const std::string& path, double seconds, int rate = 22050) {
  auto frames = static_cast<uint32_t>(std::lround(seconds * rate));
  std::vector<int16_t> pcm(frames);
  for (uint32_t i = 0; i < frames; ++i) pcm[i] = static_cast<int16_t>(8000 * std::sin(i * 0.05));
  auto put32 = [](std::ofstream& o, uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
  auto put16 = [](std::ofstream& o, uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
  std::ofstream o(path, std::ios::binary);
  o.write("RIFF", 4);
  // The size counts what follows this field: 36 header bytes and two per sample. Half a second at
  // the default rate gives 36 + 22050 = 22086.
  put32(o, 36 + frames * 2);
  o.write("WAVEfmt ", 8);
  put32(o, 16);
  put16(o, 1);
  put16(o, 1);
  put32(o, static_cast<uint32_t>(rate));
  put32(o, static_cast<uint32_t>(rate) * 2);
  put16(o, 2);
  put16(o, 16);
  o.write("data", 4);
  put32(o, frames * 2);
  o.write(reinterpret_cast<const char*>(pcm.data()), static_cast<std::streamsize>(pcm.size() * 2));
}
