/*
 * Checks the game's sounds and music as files and as playing voices. The first two tests compare
 * the manifest with fixed lists, load everything through eng::Audio, and decode the samples to
 * examine loop joins, loudness and offset. The third plays streams on a virtual backend, where
 * time passes only through advance(), so the frame counts are exact. The last feeds in unusable
 * tracks. Log capture surrounds the loading, since a bad asset shows itself as a logged line and
 * not as an exception.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/audio/audio.h"
#include "engine/audio/sound_file.h"
#include "engine/audio/virtual_backend.h"
#include "engine/runtime/log.h"
#include "io_temp_dir.h"

namespace {

const std::string manifest = std::string(QM_SOURCE_DIR) + "/assets/sounds.json";

// A missing or malformed manifest makes parse throw, which fails the calling test instead of
// letting it pass over an empty list.
nlohmann::json read_manifest() {
  std::ifstream in(manifest);
  return nlohmann::json::parse(in);
}

}  // namespace

TEST(SoundAssets, EverySoundOfTheManifestLoads) {
  // The numbers that the game plays (menus, voices, scenes, battles).
  const std::set<int> used = {1,  9,  10, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 27, 28, 29, 31, 33, 34,
                              35, 36, 37, 38, 40, 41, 42, 43, 44, 46, 48, 50, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61,
                              62, 63, 64, 65, 66, 67, 68, 69, 70, 71, 72, 73, 75, 76, 77, 78, 79, 80, 81, 82, 83};
  // A set drops repeated numbers silently, so the count catches a slip made while editing the
  // list.
  ASSERT_EQ(used.size(), 65u);
  eng::Audio audio;
  std::string error;
  ASSERT_TRUE(audio.load_manifest(manifest, error)) << error;
  eng::log_capture_begin();
  audio.load_group();
  EXPECT_EQ(eng::log_capture_end(), "");
  std::set<std::string> names;
  for (const auto& s : read_manifest()["sounds"]) {
    int n = s["number"].get<int>();
    std::string name = s["name"].get<std::string>();
    // This direction finds manifest entries that the game does not play; the loop over used
    // further down finds played numbers that the manifest lacks.
    EXPECT_TRUE(used.count(n)) << "sound " << n << " is not one the game uses";
    EXPECT_TRUE(names.insert(name).second) << "name used twice: " << name;
    EXPECT_EQ(audio.sound_index(name), n);
    EXPECT_GT(audio.length(n), 0.01) << name;
    EXPECT_LT(audio.length(n), 5.0) << name;
  }
  for (int n : used) EXPECT_GT(audio.length(n), 0) << "sound " << n << " is missing";
  // Looped sounds (rain, waves, the craft's drone, the gossip) join their end to their start.
  for (const auto& s : read_manifest()["sounds"]) {
    if (!s["recipe"].contains("loop")) continue;
    eng::Pcm pcm;
    ASSERT_TRUE(eng::decode_sound_file(eng::Audio::sound_file_path(s["file"].get<std::string>()), pcm, error)) << error;
    // The largest step between neighbouring samples sets the limit for the join. Samples 0, 300,
    // 500, 200 have a largest step of 300 and a join of 200, so they pass; ending on 400 instead
    // would make the join 400 and fail.
    double step = 0;
    for (size_t i = 1; i < pcm.samples.size(); ++i)
      step = std::max(step, std::abs(static_cast<double>(pcm.samples[i]) - pcm.samples[i - 1]));
    EXPECT_LE(std::abs(static_cast<double>(pcm.samples.front()) - pcm.samples.back()), step) << s["name"];
  }
  EXPECT_EQ(audio.sound_index("vo_kofcy"), 19);
  EXPECT_EQ(audio.sound_index("snd_kofcy_flying_machine"), 22);
}

TEST(SoundAssets, EveryTrackStreamsAndTheLoopedOnesJoinWithoutAClick) {
  const std::vector<std::string> tracks = {
      "mus_21points.ogg",    "mus_avery.ogg",          "mus_avery_reprise.ogg",
      "mus_chill.ogg",       "mus_consequences.ogg",   "mus_costofexperience.ogg",
      "mus_darkwoods.ogg",   "mus_forest.ogg",         "mus_forest_fireflies.ogg",
      "mus_friendship.ogg",  "mus_friendship_hugs.ogg", "mus_gameover.ogg",
      "mus_jingle1.ogg",     "mus_kofcy.ogg",          "mus_meanwhile.ogg",
      "mus_menu.ogg",        "mus_miniboss.ogg",       "mus_mystery.ogg",
      "mus_mystery_reprise.ogg", "mus_quiet_avery.ogg", "mus_story.ogg",
      "mus_theworldofdarkness.ogg", "mus_town.ogg",    "mus_truelightpower.ogg",
      "mus_vskofcy.ogg",     "mus_walkingunderthestars.ogg"};
  // Tracks marked "ending" play through once, so they are excused from the join check below. An
  // entry without the key counts as looped.
  std::set<std::string> once;
  for (const auto& m : read_manifest()["music"])
    if (m.value("ending", false)) once.insert(m["file"].get<std::string>());
  eng::Audio audio;
  eng::log_capture_begin();
  // A fingerprint is the sample count paired with the rounded loudness, so two tracks clash only
  // when both agree.
  std::set<std::pair<long, long>> fingerprints;
  for (const std::string& t : tracks) {
    eng::SoundRef track = audio.open_stream(t);
    // Opening a track again must return the same reference, not a second stream.
    EXPECT_EQ(audio.open_stream(t), track);
    EXPECT_GT(audio.length(track), 1.0) << t;
    eng::Pcm pcm;
    std::string error;
    ASSERT_TRUE(eng::decode_sound_file(eng::Audio::music_file_path(t), pcm, error)) << error;
    double sum = 0, step = 0, total = 0;
    for (size_t i = 1; i < pcm.samples.size(); ++i) {
      total += pcm.samples[i];
      sum += static_cast<double>(pcm.samples[i]) * pcm.samples[i];
      step = std::max(step, std::abs(static_cast<double>(pcm.samples[i]) - pcm.samples[i - 1]));
    }
    // Root mean square in raw sample units: with full scale at 32767, the limit of 1000 is about 3
    // percent. The offset limit of 0.005 is about 164 units on the same scale.
    const double rms = std::sqrt(sum / static_cast<double>(pcm.samples.size()));
    EXPECT_GT(rms, 1000) << t << " is nearly silent";
    // Centred on zero: an offset would thump at every start and stop.
    EXPECT_LT(std::abs(total / static_cast<double>(pcm.samples.size()) / 32767), 0.005) << t << " has a DC offset";
    if (!once.count(t)) {
      // The jump from the last sample back to the first is no larger than
      // the largest step inside the tune.
      const double join = std::abs(static_cast<double>(pcm.samples.front()) - pcm.samples.back());
      EXPECT_LE(join, step) << t << " clicks where it loops";
    }
    // No two tracks alike.
    EXPECT_TRUE(fingerprints.insert({static_cast<long>(pcm.samples.size()), std::lround(rms)}).second) << t;
  }
  EXPECT_EQ(eng::log_capture_end(), "");
}

TEST(SoundAssets, StreamsLiveSideBySideAndCloseWhenTheyStop) {
  auto backend = std::make_unique<eng::VirtualBackend>(60);
  // The reference is taken before ownership moves into audio, and it stays valid only as long as
  // audio lives.
  eng::VirtualBackend& b = *backend;
  eng::Audio audio(std::move(backend));
  eng::SoundRef field = audio.open_stream("mus_town.ogg");
  eng::SoundRef battle = audio.open_stream("mus_miniboss.ogg");
  eng::SoundRef jingle = audio.open_stream("mus_jingle1.ogg");
  eng::SoundRef song = audio.play(field, 90, true);
  // Paused before any advance(), so its position must still be 0 much later. A paused stream stays
  // open, which is why three are counted below.
  audio.pause(song);
  eng::SoundRef fight = audio.play(battle, 90, true);
  eng::SoundRef once = audio.play(jingle, 90, false);
  EXPECT_EQ(b.open_streams(), 3);
  // The jingle ends by itself and its stream goes with it.
  const int jingle_frames = static_cast<int>(std::ceil(audio.length(jingle) * 60));
  // The frame count is rounded up: a length of 2.01 seconds is 120.6 frames, and stopping at 120
  // would leave the jingle still playing.
  for (int i = 0; i < jingle_frames; ++i) audio.advance();
  EXPECT_FALSE(audio.is_playing(once));
  EXPECT_EQ(b.open_streams(), 2);
  // The paused song waits where it was under the looping battle track.
  for (int i = 0; i < 60 * 60; ++i) audio.advance();
  EXPECT_TRUE(audio.is_playing(song));
  EXPECT_EQ(audio.position(song), 0);
  EXPECT_TRUE(audio.is_playing(fight));
  audio.stop(fight);
  audio.resume(song);
  EXPECT_EQ(b.open_streams(), 1);
  // A stream is never in the sound group.
  audio.set_group_gain(0);
  // The sound group is now at gain 0, yet the song keeps its full gain of 1.
  EXPECT_EQ(b.voice_gain(song), 1);
  audio.stop_all();
  EXPECT_EQ(b.open_streams(), 0);
}

TEST(SoundAssets, AMissingOrDamagedTrackPlaysNothingAndLogsOneLine) {
  TempSaveDir dir;
  // Both temporaries close at the end of their statements, so the files are fully written before
  // audio opens them. This one starts with the Ogg signature and then holds filler, while the next
  // lacks even the signature.
  std::ofstream(dir.path("mus_bad.ogg"), std::ios::binary) << "OggS" << std::string(3000, '\x55');
  std::ofstream(dir.path("mus_text.ogg"), std::ios::binary) << "just words";
  eng::Audio audio;
  audio.set_music_dir(dir.dir.string());
  // The first name is never created, and the last one points outside the music directory. Both
  // must end like the damaged files.
  for (const char* name : {"mus_gone.ogg", "mus_bad.ogg", "mus_text.ogg", "../mus_menu.ogg"}) {
    eng::log_capture_begin();
    eng::SoundRef t = audio.open_stream(name);
    // Playing three times shows that the failure is logged once for the track, not once for each
    // attempt.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(audio.play(t, 90, true), eng::no_sound) << name;
    EXPECT_FALSE(audio.is_playing(t));
    std::string log = eng::log_capture_end();
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << name << ": " << log;
  }
}
