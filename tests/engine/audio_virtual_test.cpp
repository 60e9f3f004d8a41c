/*
 * Checks the sound system's rules for time, gain, pause and voices by counting frames: in the
 * fixture one advance() moves the virtual backend on by a sixtieth of a second. The fixture writes
 * its sounds to a temporary folder, registers them by number and loads them; a test then plays
 * one, steps the frames and asks for its state by the returned reference or by the asset's number.
 * The raw backend pointer shows the gain that reaches a voice. Two tests stand apart: one feeds
 * damaged files to the decoder, the other lets the engine's step drive the sound.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "audio_test_files.h"
#include "engine/audio/audio.h"
#include "engine/audio/sound_file.h"
#include "engine/audio/virtual_backend.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "io_temp_dir.h"

using namespace std::string_literals;

namespace {

// A sound system on the virtual backend with sounds of known lengths:
// 1 lasts one second, 2 half a second, 3 ten seconds.
struct VirtualAudio : ::testing::Test {
  TempSaveDir dir;
  eng::VirtualBackend* backend = nullptr;
  std::unique_ptr<eng::Audio> audio;

  void SetUp() override {
    auto b = std::make_unique<eng::VirtualBackend>(60);
    // Taken before the move below: audio then owns the backend, and this pointer is valid just as
    // long as audio lives.
    backend = b.get();
    audio = std::make_unique<eng::Audio>(std::move(b));
    const std::pair<int, double> sounds[] = {{1, 1.0}, {2, 0.5}, {3, 10.0}};
    for (auto [n, seconds] : sounds) {
      std::string path = dir.path("s" + std::to_string(n) + ".wav");
      write_test_wave(path, seconds);
      audio->add_sound(n, "snd_" + std::to_string(n), path);
    }
    audio->load_group();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) audio->advance();
  }
  // Frames until a playing sound ends, at most `limit`.
  int frames_until_end(eng::SoundRef v, int limit = 10000) {
    // The limit keeps a looped or paused sound from hanging the test; for such a sound the limit
    // itself comes back.
    int n = 0;
    while (audio->is_playing(v) && n < limit) {
      audio->advance();
      ++n;
    }
    return n;
  }
};

}  // namespace

TEST_F(VirtualAudio, PlaysForItsLengthDividedByItsPitch) {
  struct Case {
    int sound;
    double pitch;
    int frames;
  };
  // Frames are seconds × 60 / pitch: half a second at pitch 0.5 gives 0.5 × 60 / 0.5 = 60.
  const Case cases[] = {{1, 1, 60}, {1, 0.5, 120}, {2, 1, 30}, {2, 0.5, 60}, {2, 2, 15}, {1, 0.25, 240}};
  for (const Case& c : cases) {
    eng::SoundRef v = audio->play(c.sound, 50, false);
    ASSERT_NE(v, eng::no_sound);
    audio->set_pitch(v, c.pitch);
    frames(c.frames - 1);
    EXPECT_TRUE(audio->is_playing(v)) << "sound " << c.sound << " pitch " << c.pitch << " ended early";
    frames(1);
    EXPECT_FALSE(audio->is_playing(v)) << "sound " << c.sound << " pitch " << c.pitch << " plays too long";
    // Asked by asset number, the answer covers every playing sound of it, so no voice may be left
    // over.
    EXPECT_FALSE(audio->is_playing(c.sound));
  }
  EXPECT_DOUBLE_EQ(audio->length(1), 1.0);
  EXPECT_DOUBLE_EQ(audio->length(2), 0.5);
}

TEST_F(VirtualAudio, AFadeReachesItsLevelAtItsLastFrameAndKeepsPlaying) {
  struct Case {
    double from, to;
  };
  for (Case c : {Case{1, 0}, Case{1, 0.3}, Case{0, 1}, Case{0.5, 2}}) {
    eng::SoundRef v = audio->play(3, 50, false);
    audio->set_gain(v, c.from, 0);
    audio->set_gain(v, c.to, 1000.0);  // 60 frames at 60 a second
    frames(30);
    // The ramp is linear: from 0.5 to 2 the gain is 1.25 after 30 of 60 frames.
    EXPECT_NEAR(audio->gain(v), (c.from + c.to) / 2, 1e-9);
    frames(29);
    EXPECT_NE(audio->gain(v), c.to) << "reached its level before frame 60";
    frames(1);
    // Compared exactly: the last frame has to land on the level itself, not on a sum of steps that
    // rounding leaves near it.
    EXPECT_EQ(audio->gain(v), c.to);
    EXPECT_EQ(backend->voice_gain(v), c.to);
    // Each case uses 120 of the sound's 600 frames, so it cannot have ended by itself; a fade to 0
    // leaves it playing in silence.
    frames(60);
    EXPECT_TRUE(audio->is_playing(v));
    EXPECT_EQ(audio->gain(v), c.to);
    audio->stop(v);
  }
}

TEST_F(VirtualAudio, PauseKeepsThePosition) {
  eng::SoundRef v = audio->play(1, 50, false);
  frames(15);
  EXPECT_NEAR(audio->position(v), 0.25, 1e-9);
  audio->pause(v);
  frames(500);
  EXPECT_TRUE(audio->is_playing(v));
  EXPECT_TRUE(audio->is_paused(v));
  EXPECT_NEAR(audio->position(v), 0.25, 1e-9);
  audio->resume(v);
  // 60 frames less the 15 played; the 500 paused ones cost nothing.
  EXPECT_EQ(frames_until_end(v), 45);
}

TEST_F(VirtualAudio, ALoopedSoundNeverEnds) {
  eng::SoundRef v = audio->play(2, 50, true);
  // The sound lasts 30 frames, so it wraps more than 3000 times, and the position has to stay
  // within one pass.
  frames(100000);
  EXPECT_TRUE(audio->is_playing(v));
  EXPECT_GE(audio->position(v), 0);
  EXPECT_LT(audio->position(v), 0.5);
  audio->stop(v);
  EXPECT_FALSE(audio->is_playing(v));
}

TEST_F(VirtualAudio, AssetsAndPlayingSounds) {
  // One reference type names both an asset and a single playing sound of it; two plays of asset 3
  // give two references.
  eng::SoundRef a = audio->play(3, 50, false);
  eng::SoundRef b = audio->play(3, 50, false);
  eng::SoundRef other = audio->play(1, 50, true);
  EXPECT_NE(a, b);
  // A playing sound alone.
  audio->pause(a);
  EXPECT_TRUE(audio->is_paused(a));
  EXPECT_FALSE(audio->is_paused(b));
  EXPECT_FALSE(audio->is_paused(3));  // not every one of them
  audio->set_gain(b, 0.5);
  EXPECT_EQ(audio->gain(a), 1);
  // The asset: every playing sound of it, and the ones started later.
  audio->set_gain(3, 0.25, 0);
  audio->set_pitch(3, 0.5);
  EXPECT_EQ(audio->gain(a), 0.25);
  // b had 0.5 of its own: the asset's gain replaces it, where multiplying would give 0.125.
  EXPECT_EQ(audio->gain(b), 0.25);
  EXPECT_EQ(audio->pitch(b), 0.5);
  eng::SoundRef c = audio->play(3, 50, false);
  EXPECT_EQ(audio->gain(c), 0.25);
  EXPECT_EQ(audio->pitch(c), 0.5);
  EXPECT_EQ(audio->gain(other), 1);
  audio->stop(3);
  EXPECT_FALSE(audio->is_playing(a));
  EXPECT_FALSE(audio->is_playing(c));
  EXPECT_TRUE(audio->is_playing(other));
  // A stopped or unknown sound and "no song" are not playing and take every call.
  for (eng::SoundRef r : {a, eng::SoundRef{0}, eng::no_sound, eng::SoundRef{999}, eng::SoundRef{5000000}}) {
    EXPECT_FALSE(audio->is_playing(r));
    audio->stop(r);
    audio->pause(r);
    audio->set_gain(r, 0.5, 10);
    audio->set_pitch(r, 2);
    EXPECT_EQ(audio->position(r), 0);
  }
  EXPECT_EQ(audio->play(999, 50, false), eng::no_sound);
  audio->pause_all();
  frames(200);
  EXPECT_TRUE(audio->is_playing(other));
  audio->resume_all();
  EXPECT_FALSE(audio->is_paused(other));
}

TEST_F(VirtualAudio, TheSoundGroupGainMultipliesEverySound) {
  eng::SoundRef v = audio->play(3, 50, false);
  audio->set_gain(v, 0.5);
  audio->set_group_gain(0.5, 0);
  // 0.5 of the sound × 0.5 of the group; gain(v) reports just the first factor.
  EXPECT_DOUBLE_EQ(backend->voice_gain(v), 0.25);
  EXPECT_EQ(audio->gain(v), 0.5);  // its own gain stays
  audio->set_group_gain(1, 1000);
  // The group gain fades as a sound's does: 1000 ms are 60 frames, and the voice then carries 0.5
  // × 1.
  frames(60);
  EXPECT_DOUBLE_EQ(backend->voice_gain(v), 0.5);
  EXPECT_EQ(audio->group_gain(), 1);
  audio->set_group_gain(0, 0);
  eng::SoundRef later = audio->play(1, 50, false);
  EXPECT_EQ(backend->voice_gain(later), 0);
  EXPECT_TRUE(audio->is_playing(later));  // silent, not stopped
}

TEST_F(VirtualAudio, ANewSoundTakesTheVoiceOfTheLowestPriority) {
  audio->set_voice_limit(3);
  eng::SoundRef song = audio->play(3, 90, true);
  eng::SoundRef first = audio->play(3, 50, false);
  eng::SoundRef second = audio->play(3, 50, false);
  eng::SoundRef third = audio->play(1, 50, false);  // takes the oldest of the 50s
  EXPECT_TRUE(audio->is_playing(song));
  EXPECT_FALSE(audio->is_playing(first));
  EXPECT_TRUE(audio->is_playing(second));
  EXPECT_TRUE(audio->is_playing(third));
  EXPECT_EQ(audio->play(1, 10, false), eng::no_sound);  // every voice is held higher
  EXPECT_EQ(audio->voices_in_use(), 3);
  // The voices now hold 90, 50 and 50. The newcomer takes from the lowest priority, not from its
  // equal at 90, and of the two 50s the older one, second, gives way.
  eng::SoundRef boss = audio->play(3, 90, true);
  EXPECT_TRUE(audio->is_playing(song));
  EXPECT_TRUE(audio->is_playing(boss));
  EXPECT_FALSE(audio->is_playing(second));
  EXPECT_TRUE(audio->is_playing(third));
}

TEST_F(VirtualAudio, AMissingOrDamagedSoundPlaysNothingAndLogsOneLine) {
  std::ofstream(dir.path("bad.wav"), std::ios::binary) << "RIFF\x10\0\0\0WAVEjunk";
  audio->add_sound(7, "snd_missing", dir.path("nothing_here.wav"));
  audio->add_sound(8, "snd_bad", dir.path("bad.wav"));
  // The capture spans the load and three rounds of plays, yet two lines are expected: each bad
  // sound is reported once, however often it is played.
  eng::log_capture_begin();
  audio->load_group();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(audio->play(7, 50, false), eng::no_sound);
    EXPECT_EQ(audio->play(8, 50, false), eng::no_sound);
  }
  std::string log = eng::log_capture_end();
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 2) << log;
  EXPECT_NE(log.find("nothing_here.wav"), std::string::npos);
  EXPECT_NE(log.find("bad.wav"), std::string::npos);
  EXPECT_EQ(audio->sound_index("snd_bad"), 8);
  EXPECT_EQ(audio->sound_index("snd_none"), -1);
}

TEST(SoundFiles, BadWaveFiles) {
  TempSaveDir dir;
  auto header = [](uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits) {
    // The s suffix keeps the zero bytes, where a plain literal would end at the first one. The
    // RIFF size stays 0, and the good cases have to decode all the same.
    std::string h = "RIFF\0\0\0\0WAVEfmt \x10\0\0\0"s;
    auto put = [&h](uint32_t v, int n) {
      // Low byte first whatever the machine's order: 22050 is 0x5622 and becomes 22 56 00 00.
      for (int i = 0; i < n; ++i) h.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
    };
    put(format, 2);
    put(channels, 2);
    put(rate, 4);
    put(rate * channels * bits / 8, 4);
    put(channels * bits / 8, 2);
    put(bits, 2);
    return h;
  };
  std::string data8 = "data\x04\0\0\0\x80\x90\xa0\xb0"s;
  struct Case {
    const char* what;
    std::string bytes;
    bool ok;
  };
  // Each bad header differs from an accepted form in one field. A data chunk that claims 65535
  // bytes but holds two still decodes.
  const Case cases[] = {
      {"empty", "", false},
      {"only RIFF", "RIFF", false},
      {"not PCM", header(3, 1, 22050, 16) + data8, false},
      {"six channels", header(1, 6, 22050, 16) + data8, false},
      {"24 bits", header(1, 1, 22050, 24) + data8, false},
      {"rate 0", header(1, 1, 0, 16) + data8, false},
      {"no data chunk", header(1, 1, 22050, 8), false},
      {"data chunk longer than the file", header(1, 1, 22050, 8) + "data\xff\xff\0\0\x80\x90"s, true},
      {"8-bit mono", header(1, 1, 22050, 8) + data8, true},
      {"Ogg header, garbage after", "OggS" + std::string(200, 'x'), false},
      {"random bytes", std::string(300, '\x7f'), false},
  };
  for (const Case& c : cases) {
    std::string path = dir.path("x.wav");
    // The unnamed stream closes at the end of this statement, so the bytes are written out before
    // the decoder opens the file.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
    eng::Pcm pcm;
    std::string error;
    EXPECT_EQ(eng::decode_sound_file(path, pcm, error), c.ok) << c.what << ": " << error;
    if (!c.ok) {
      EXPECT_FALSE(error.empty()) << c.what;
    }
  }
}

TEST(AudioInTheFrameLoop, TheVirtualClockRunsAtTheMeasuredFrameRate) {
  TempSaveDir dir;
  write_test_wave(dir.path("one_second.wav"), 1.0);
  eng::Engine engine;
  eng::Audio audio;  // the virtual backend
  audio.add_sound(5, "snd_test", dir.path("one_second.wav"));
  engine.add_service(&audio);
  struct Case {
    double fps;
    int frames;
  };
  for (Case c : {Case{60, 60}, Case{30, 30}}) {
    // The rate sets how much time one step stands for: a second of sound takes 60 steps at 60 and
    // 30 at 30.
    engine.measured_fps = c.fps;
    eng::SoundRef v = audio.play(5, 50, false);
    audio.set_gain(v, 0, 500);  // half a second
    int frames = 0;
    // The cap turns a clock that stands still into a failed count instead of an endless loop.
    while (audio.is_playing(v) && frames < 1000) {
      engine.step();
      ++frames;
      if (frames == c.frames / 2) {
        EXPECT_EQ(audio.gain(v), 0) << "at " << c.fps << " frames a second";
      }
    }
    EXPECT_EQ(frames, c.frames) << "at " << c.fps << " frames a second";
  }
  // audio is declared after engine and so destroyed before it; the engine has to let go of it
  // first.
  engine.remove_service(&audio);
}
