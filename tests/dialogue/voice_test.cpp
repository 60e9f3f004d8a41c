// Voice blips: which letters sound, the text-speed-1 rule, Kofcy's voices
// and the silent style.
#include <gtest/gtest.h>

#include <set>

#include "tests/dialogue/dialogue_fixture.h"
#include "tests/dialogue/hearing.h"

namespace {

using namespace dialogue_test;

class Voice : public World {
 protected:
  // Types message 1 (after an empty message 0, so that its first letter is
  // typed, not shown at creation) and gives the letters that blipped.
  std::string blipped(Hearing& h, const std::string& text, int frames = 120) {
    obj_writer* w = writer({"%", text});
    std::vector<std::string> seen_at;  // letters shown after each frame
    std::string out;
    size_t heard = 0;
    for (int f = 0; f < frames && w->alive; ++f) {
      step();
      while (heard < h.out().heard.size()) {
        // The blip belongs to the last letter shown in its frame.
        std::string s = shown(*w);
        out += s.empty() ? "?" : std::string(1, s.back());
        ++heard;
      }
    }
    return out;
  }
};

TEST_F(Voice, LettersBlipAndPunctuationIsSilent) {
  Hearing h(engine);
  global.typer = 6;
  EXPECT_EQ(blipped(h, "Hi, you./"), "iyou");  // a message's first letter comes with its first tick
  for (int a : h.assets()) EXPECT_EQ(a, 44);
}

TEST_F(Voice, LineBreakSoundsTheLetterAfterIt) {
  Hearing h(engine);
  global.typer = 6;
  EXPECT_EQ(blipped(h, "ab&cd/"), "bcd");
}

TEST_F(Voice, AtTextSpeedOneAPlayingVoiceIsNotCut) {
  Hearing h(engine, {{44, 5}});
  global.flag[12] = 1;
  global.typer = 6;
  blipped(h, "abcdefghijklmnop/");
  const auto& heard = h.out().heard;
  ASSERT_GE(heard.size(), 2u);
  for (size_t i = 1; i < heard.size(); ++i) EXPECT_EQ(heard[i].frame - heard[i - 1].frame, 5u);
  EXPECT_LT(heard.size(), 8u);
}

TEST_F(Voice, KofcyBlipsEverySecondLetterInThreeVoices) {
  Hearing h(engine);
  global.typer = 17;
  std::string s = blipped(h, "abcdefghijkl/");
  EXPECT_EQ(s, "bdfhjl");
  for (int a : h.assets()) EXPECT_TRUE(a >= 19 && a <= 21) << a;
  const std::vector<int> assets = h.assets();
  std::set<int> voices(assets.begin(), assets.end());
  EXPECT_GT(voices.size(), 1u);
}

TEST_F(Voice, KofcyAtTextSpeedThreeBlipsEveryLetter) {
  Hearing h(engine);
  global.flag[12] = 3;
  global.typer = 17;
  EXPECT_EQ(blipped(h, "abcdef/"), "abcdef");
}

TEST_F(Voice, FixedRateStyleIsSilent) {
  Hearing h(engine);
  global.typer = 666;
  global.flag[12] = 1;
  obj_writer* w = writer({"%", "abcdef/"});
  EXPECT_EQ(w->rate, 3);
  steps(40);
  EXPECT_EQ(shown(*w), "abcdef");
  EXPECT_TRUE(h.out().heard.empty());
}

TEST_F(Voice, MessageSoundPlaysOncePerMessage) {
  Hearing h(engine);
  global.typer = 666;  // no blips in the way
  writer({"\\S0ab\\S1/", "\\S2c/%"});
  steps(40);
  EXPECT_EQ(h.assets(), std::vector<int>{38});
  step({JUMP});
  steps(20);
  EXPECT_EQ(h.assets(), (std::vector<int>{38, 38}));
}

TEST_F(Voice, SkipSilencesTheVoiceOver) {
  Hearing h(engine, {{50, 600}});
  global.typer = 6;
  obj_writer* w = writer({"A long message to be cut short/"});
  eng::SoundRef vo = eng::audio().play(50, 50, false);
  steps(7);
  ASSERT_TRUE(eng::audio().is_playing(vo));
  step({ACTION});  // a tick's frame: its blip check stops the voice-over
  EXPECT_FALSE(eng::audio().is_playing(vo));
  EXPECT_EQ(w->halt, 1);
}

}  // namespace
