#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/audio.h"
#include "engine/audio/openal_backend.h"
#include "engine/audio/sound_file.h"
#include "engine/io/files.h"
#include "tests/support/temp_dir.h"

namespace {

// OpenAL Soft with its wave writer as the device: what the game plays ends
// up in a file. The library reads its settings once a process, so every test
// here shares one output file, written anew by each device that opens.
struct WaveDevice {
  testing_support::TempDir dir;
  std::string out = dir.file("out.wav");
  WaveDevice() {
    const std::string conf = dir.file("alsoft.conf");
    std::ofstream(conf) << "[general]\ndrivers = wave\nchannels = stereo\nsample-type = int16\nfrequency = 44100\n"
                        << "[wave]\nfile = " << out << "\n";
    setenv("ALSOFT_CONF", conf.c_str(), 1);
    setenv("ALSOFT_DRIVERS", "wave", 1);
  }
};

const std::string& wave_output() {
  static WaveDevice device;
  return device.out;
}

// The loudness of the samples of a 16-bit WAVE file, and its length in seconds.
void measure(const std::string& path, double& rms, double& seconds) {
  eng::Pcm pcm;
  std::string error;
  rms = seconds = 0;
  ASSERT_TRUE(eng::decode_sound_file(path, pcm, error)) << error;
  double sum = 0;
  for (int16_t s : pcm.samples) sum += static_cast<double>(s) * s;
  rms = pcm.samples.empty() ? 0 : std::sqrt(sum / static_cast<double>(pcm.samples.size()));
  seconds = pcm.seconds();
}

// Plays in real time, polled as the frame loop would.
void run_frames(eng::Audio& audio, int frames) {
  for (int i = 0; i < frames; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(16));
    audio.advance();
  }
}

}  // namespace

TEST(OpenAl, AGeneratedTrackAndASoundReachTheDevice) {
  const std::string& out = wave_output();
  double rms = 0, seconds = 0;
  {
    std::string error;
    auto backend = eng::OpenAlBackend::open(error);
    ASSERT_TRUE(backend) << error;
    eng::OpenAlBackend& al = *backend;
    eng::Audio audio(std::move(backend));
    std::string manifest_error;
    ASSERT_TRUE(audio.load_manifest(std::string(QM_SOURCE_DIR) + "/assets/sounds.json", manifest_error));
    audio.load_group();

    eng::SoundRef track = audio.open_stream("mus_menu.ogg");
    eng::SoundRef song = audio.play(track, 90, true);
    ASSERT_NE(song, eng::no_sound);
    eng::SoundRef blip = audio.play(41, 50, false);
    ASSERT_NE(blip, eng::no_sound);
    EXPECT_EQ(al.open_streams(), 1);
    run_frames(audio, 45);
    EXPECT_FALSE(audio.is_playing(blip)) << "a sound of a tenth of a second still plays";
    EXPECT_GT(audio.position(song), 0.3);
    // Paused, the stream holds its place.
    audio.pause(song);
    double held = audio.position(song);
    run_frames(audio, 10);
    EXPECT_NEAR(audio.position(song), held, 0.02);
    audio.resume(song);
    run_frames(audio, 10);
    EXPECT_GT(audio.position(song), held);
    audio.stop(song);
    EXPECT_EQ(al.open_streams(), 0);
  }  // closing the device finishes the file
  measure(out, rms, seconds);
  std::printf("wave output: %.2f s, rms %.0f\n", seconds, rms);
  EXPECT_GT(seconds, 0.5);
  EXPECT_GT(rms, 300) << "the file holds no sound";
}

TEST(OpenAl, ALongStreamIsRefilledAndLoops) {
  wave_output();
  std::string error;
  auto backend = eng::OpenAlBackend::open(error);
  ASSERT_TRUE(backend) << error;
  eng::Audio audio(std::move(backend));
  eng::SoundRef track = audio.open_stream("mus_jingle1.ogg");  // a short tune: it loops within the test
  const double length = audio.length(track);
  ASSERT_GT(length, 0);
  ASSERT_LT(length, 6);
  eng::SoundRef song = audio.play(track, 90, true);
  audio.set_pitch(song, 4);  // four times as fast: through the end sooner
  run_frames(audio, static_cast<int>(length / 4 * 60 * 1.5));
  EXPECT_TRUE(audio.is_playing(song));
  EXPECT_LT(audio.position(song), length);
  eng::SoundRef once = audio.play(track, 90, false);
  audio.set_pitch(once, 4);
  run_frames(audio, static_cast<int>(length / 4 * 60 * 1.5));
  EXPECT_FALSE(audio.is_playing(once));
  EXPECT_TRUE(audio.is_playing(song));
}

// A tune that begins mid-wave fades in, and a stop takes the gain down before
// the voice ends: no jump in the device's output at either end.
TEST(OpenAl, MusicStartsAndStopsWithoutAClick) {
  const std::string& out = wave_output();
  {
    std::string error;
    auto backend = eng::OpenAlBackend::open(error);
    ASSERT_TRUE(backend) << error;
    eng::Audio audio(std::move(backend));
    run_frames(audio, 5);
    eng::SoundRef song = audio.play(audio.open_stream("mus_consequences.ogg"), 90, true);  // begins at -0.37
    ASSERT_NE(song, eng::no_sound);
    run_frames(audio, 30);
    audio.stop(song);
    EXPECT_FALSE(audio.is_playing(song));
    run_frames(audio, 12);
  }
  eng::Pcm pcm;
  std::string error;
  ASSERT_TRUE(eng::decode_sound_file(out, pcm, error)) << error;
  const auto& s = pcm.samples;
  size_t first = 0, last = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (std::abs(s[i]) > 64) {
      if (!first) first = i;
      last = i;
    }
  ASSERT_GT(last, first);
  double peak = 0, step = 0, edge_step = 0;
  for (size_t i = first + 1; i <= last; ++i) peak = std::max(peak, std::abs(static_cast<double>(s[i])));
  for (size_t i = 1; i < s.size(); ++i) {
    const double d = std::abs(static_cast<double>(s[i]) - s[i - 1]);
    const bool edge = i < first + 2 * pcm.channels + 2 || i + 2 * pcm.channels + 2 > last;
    (edge ? edge_step : step) = std::max(edge ? edge_step : step, d);
  }
  std::printf("peak %.0f, largest step %.0f inside, %.0f at the ends; first %d last %d\n", peak, step, edge_step,
              s[first], s[last]);
  EXPECT_LT(edge_step, peak / 8);
  EXPECT_LT(std::abs(s[first]), peak / 8);
  EXPECT_LT(std::abs(s[last]), peak / 8);
}
