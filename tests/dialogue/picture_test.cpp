// The dialogue box as the player sees it: top and bottom, with and without a
// portrait, English and Russian, normal and wide, against stored pictures.
#include <gtest/gtest.h>

#include "dialogue/obj_choicer.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/font.h"
#include "engine/gfx/graphics.h"
#include "tests/dialogue/dialogue_fixture.h"
#include "tests/support/golden.h"

namespace {

using namespace dialogue_test;

struct Shot {
  const char* name;
  bool wide;
  double side;
  std::vector<std::string> messages;
};

class Picture : public World, public ::testing::WithParamInterface<Shot> {
 protected:
  void SetUp() override {
    World::SetUp();
    std::string error;
    ASSERT_TRUE(engine.sprites().load(std::string(QM_SOURCE_DIR) + "/assets/sprites.json", error)) << error;
  }
};

TEST_P(Picture, Box) {
  const Shot& s = GetParam();
  global.border_enabled = s.wide ? 2 : 1;
  engine.set_graphics(eng::make_graphics(eng::RenderBackend::software, s.wide ? 854 : 640, 480));
  engine.view.w = s.wide ? 427 : 320;
  engine.view.x = s.wide ? -53 : 0;
  engine.background_colour = 0x503828;
  fill(s.messages);
  engine.create<obj_dialoguer>(0, 0)->side = s.side;
  // Type the message out and let the portrait grow to full size.
  for (int f = 0; f < 400 && !(live_writer() && live_writer()->halt != 0); ++f) step();
  steps(25);
  ASSERT_NE(live_writer(), nullptr);
  EXPECT_TRUE(testing_support::matches_golden(engine.graphics().picture(), s.name));
}

TEST_F(World, TalkScenePicture) {
  std::string error;
  ASSERT_TRUE(engine.sprites().load(std::string(QM_SOURCE_DIR) + "/assets/sprites.json", error)) << error;
  engine.set_graphics(eng::make_graphics(eng::RenderBackend::software, 640, 480));
  fill({"\\TX \\FA \\E0 \\F1 \\TA %", "\\B2I found you by the old mill. The light is nice here./"});
  scr_talkscene_start(0);
  for (int f = 0; f < 120; ++f) step();
  EXPECT_TRUE(testing_support::matches_golden(engine.graphics().picture(), "dialogue_talkscene"));
}

// The ink of a glyph: its first and last used columns.
std::pair<int, int> ink_of(const eng::Glyph& g) {
  int left = g.image.w, right = -1;
  for (int x = 0; x < g.image.w; ++x)
    for (int y = 0; y < g.image.h; ++y)
      if (g.image.at(x, y) >> 24) left = std::min(left, x), right = std::max(right, x);
  return {left, right};
}

// The typing moves the pen by a fixed advance plus each letter's correction;
// every letter of the dialogue fonts is as much wider than "n" as that
// correction, from the same place, so each gap after a letter is the same.
TEST(Letters, DialogueFontsFitTheLetterCorrections) {
  eng::Graphics graphics(eng::RenderBackend::software, 640, 480);
  const std::u32string letters =
      U"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхчшщъыьэюяABCDEFGHIJKLMNOPRSTUVWXYZabcdefghklmnoprsuvwxyz";
  for (int font : {0, 2, 4}) {
    eng::Font* f = graphics.fonts().get(font);
    ASSERT_NE(f, nullptr);
    const auto [n_left, n_right] = ink_of(*f->glyph(U'n'));
    for (char32_t c : letters) {
      const eng::Glyph* g = f->glyph(c);
      ASSERT_NE(g, nullptr);
      const auto [left, right] = ink_of(*g);
      const int correction = static_cast<int>(scr_hspace(c));
      const std::string name = eng::utf8_encode(c) + " in font " + std::to_string(font);
      if (correction != 0) {
        EXPECT_EQ(left, n_left) << name;
        EXPECT_EQ(right - left, n_right - n_left + correction) << name;
        EXPECT_EQ(g->advance, f->glyph(U'n')->advance + correction) << name;
      } else {
        // The rest keep their own shapes, none wider than "n" but for a tail
        // (or the lean of the slanted font's capitals).
        EXPECT_LE(right, n_right + (font == 4 ? 2 : 1)) << name;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Shots, Picture,
    ::testing::Values(
        Shot{"dialogue_top_en", false, 0,
             {"* The wind hums through the reeds. It sounds almost like a song, if you stand still "
              "long enough to hear it./"}},
        Shot{"dialogue_bottom_ru_portrait", false, 1,
             {"\\TX \\FA \\E1 \\F1 \\TA %", "Щенок? Нет, это просто ветер в камышах. Пойдём, уже темнеет./"}},
        Shot{"dialogue_top_ru_portrait_wide", true, 0,
             {"\\TX \\FT \\E0 \\F1 \\TT %", "* Ёлки-палки! Ты \\cYправда\\c0 хочешь сыграть ещё раз?/"}},
        Shot{"dialogue_bottom_en_wide_choice", true, 1,
             {"Do you want to pluck a branch?&&   Yes&   No\\C2"}},
        // Every letter whose width the typing corrects, among ordinary ones.
        Shot{"dialogue_letters_en", false, 0,
             {"* Something moves. William, Paula and Pip wait by the mill. MAMA WILL LIMP. Mimi plays in it./"}},
        Shot{"dialogue_letters_ru", false, 0,
             {"* Старый куст шуршит. Жук, щука, фонарь, юла, мышь, дым, подъезд. ЖШФЩЮМДЫЪ./"}}));

}  // namespace
