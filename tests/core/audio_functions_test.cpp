// The game's sound and music functions on the virtual sound backend.
#include <gtest/gtest.h>

#include "core/audio_functions.h"
#include "core/global.h"
#include "engine/audio/audio.h"
#include "engine/audio/virtual_backend.h"
#include "engine/runtime/engine.h"

namespace {

class AudioFunctions : public ::testing::Test {
 protected:
  // Swaps in a fresh virtual backend whose clock runs at fps steps a second. The old service
  // leaves the engine before set_audio replaces the object, or the engine would keep a pointer to
  // a destroyed one.
  void use_rate(double fps) {
    engine.remove_service(&eng::audio());
    eng::set_audio(std::make_unique<eng::Audio>(std::make_unique<eng::VirtualBackend>(fps)));
    engine.add_service(&eng::audio());
    // Fades are converted from frames to time by this rate, so it has to match the backend's or a
    // 60-frame fade would not end after 60 steps.
    engine.measured_fps = fps;
  }
  void SetUp() override {
    scr_initgame();
    use_rate(60);
  }
  // Runs while the engine member still exists, so the service is taken out before its object is
  // destroyed.
  void TearDown() override {
    engine.remove_service(&eng::audio());
    eng::set_audio(nullptr);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine.step();
  }
  int open_streams() { return eng::audio().backend().open_streams(); }
  eng::Engine engine;
};

TEST_F(AudioFunctions, FieldSongPausedUnderABattleTrackAndResumed) {
  global.currentsong[0] = mus_init("mus_town.ogg");
  // Slot 0 holds the track and slot 1 the playing sound; pausing, stopping and position queries
  // take the sound.
  global.currentsong[1] = mus_loop(global.currentsong[0]);
  ASSERT_EQ(snd_is_playing(global.currentsong[1]), 1);
  frames(30);
  const double at_pause = eng::audio().position(static_cast<eng::SoundRef>(global.currentsong[1]));
  EXPECT_NEAR(at_pause, 0.5, 0.02);

  snd_pause(global.currentsong[1]);
  global.batmusic[0] = mus_init("mus_miniboss.ogg");
  global.batmusic[1] = mus_loop_ext(global.batmusic[0], 1);
  EXPECT_EQ(open_streams(), 2);  // both alive, the field song paused
  frames(120);
  EXPECT_EQ(snd_is_playing(global.batmusic[1]), 1);
  // Compared exactly: 120 frames are 2 seconds, and a paused song must not move at all in them.
  EXPECT_DOUBLE_EQ(eng::audio().position(static_cast<eng::SoundRef>(global.currentsong[1])), at_pause);

  snd_stop(global.batmusic[1]);
  snd_resume(global.currentsong[1]);
  frames(30);
  EXPECT_EQ(open_streams(), 1);
  // 30 frames before the pause and 30 after it give 1.0 s; had the song run on underneath, it
  // would stand near 3.0 s after all 180 frames.
  EXPECT_NEAR(eng::audio().position(static_cast<eng::SoundRef>(global.currentsong[1])), 1.0, 0.03);
}

TEST_F(AudioFunctions, ReplacedSongsCloseTheirStreams) {
  const double tracks[] = {mus_init("mus_town.ogg"), mus_init("mus_forest.ogg"), mus_init("mus_menu.ogg")};
  EXPECT_EQ(mus_init("mus_town.ogg"), tracks[0]);  // one track per file
  for (int round = 0; round < 30; ++round) {
    // The old sound is stopped before its slot is overwritten, since its reference is lost
    // afterwards and its stream would stay open, adding one each round.
    snd_stop(global.currentsong[1]);
    global.currentsong[0] = tracks[round % 3];
    global.currentsong[1] = mus_loop(global.currentsong[0]);
    frames(2);
  }
  EXPECT_EQ(open_streams(), 1);
  EXPECT_EQ(snd_is_playing(0), 0);  // an empty slot plays nothing
  EXPECT_EQ(snd_is_playing(mus_init("mus_nowhere.ogg")), 0);
}

TEST_F(AudioFunctions, MusicVolumeSettingScalesSongs) {
  global.flag[16] = 0.5;
  const double song = mus_loop(mus_init("mus_town.ogg"));
  // The gain is the song's own volume times flag[16], so 0.5 × 0.5 gives the 0.25 below.
  auto gain = [&] { return eng::audio().gain(static_cast<eng::SoundRef>(song)); };
  EXPECT_DOUBLE_EQ(gain(), 0.5);
  mus_volume(song, 1, 0);
  EXPECT_DOUBLE_EQ(gain(), 0.5);
  mus_volume(song, 0.5, 0);
  EXPECT_DOUBLE_EQ(gain(), 0.25);
  global.flag[16] = 1;  // a later change reaches a song only when its gain is set again
  EXPECT_DOUBLE_EQ(gain(), 0.25);
}

TEST_F(AudioFunctions, FadesTakeTheirFramesAtAnyFrameRate) {
  for (double fps : {30.0, 60.0}) {
    use_rate(fps);
    const double song = mus_loop(mus_init("mus_forest.ogg"));
    // The length is in frames: 60 of them last 1 s at 60 fps and 2 s at 30, yet the midpoint falls
    // after 30 steps in both.
    snd_volume(song, 0, 60);
    frames(30);
    EXPECT_NEAR(eng::audio().gain(static_cast<eng::SoundRef>(song)), 0.5, 0.02) << fps;
    frames(30);
    EXPECT_NEAR(eng::audio().gain(static_cast<eng::SoundRef>(song)), 0, 1e-9) << fps;
    EXPECT_EQ(snd_is_playing(song), 1) << fps;  // a fade never stops the song
    snd_stop(song);
  }
  EXPECT_DOUBLE_EQ(fade_ms(0), 0);
  engine.measured_fps = 30;
  // 60 frames at 30 a second are 2 s; the measured rate alone was changed, not the backend.
  EXPECT_DOUBLE_EQ(fade_ms(60), 2000);
}

}  // namespace
