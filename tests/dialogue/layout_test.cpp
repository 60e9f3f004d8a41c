// Word wrap of one message: breaks at the last space or hard, the asterisk
// indent, the box's portrait shift and its early portrait codes.
#include <gtest/gtest.h>

#include <string>

#include "dialogue/markup.h"

namespace {

// One row of the wrap table. Only box, fc and talkscene vary between rows; the line limit, x and
// starting writingx are fixed in the test body.
struct WrapCase {
  const char* what;
  std::string message;
  bool box;
  double fc;
  bool talkscene;
  std::string expected;
  double writingx;  // line start after the layout (writer x is 100)
};

std::string x_(int n) { return std::string(static_cast<size_t>(n), 'x'); }
const std::string words8 = "abcd abcd abcd abcd abcd abcd abcd abcd";  // 39 letters

class Wrap : public ::testing::TestWithParam<WrapCase> {};

TEST_P(Wrap, LaysOutTheMessage) {
  const WrapCase& c = GetParam();
  dlg::LayoutInput in;
  in.box = c.box;
  in.fc = c.fc;
  in.talkscene = c.talkscene;
  // A free writer fits 33 letters on a line. The box rows get the same charline, yet break at 28
  // with a portrait.
  in.charline = 33;
  in.x = 100;
  in.writingx = 100;
  dlg::LayoutResult r = dlg::layout_message(dlg::utf32(c.message), in);
  EXPECT_EQ(dlg::utf8(r.text), c.expected) << c.what;
  EXPECT_EQ(r.writingx, c.writingx) << c.what;
}

// In the last-space row the 34th letter falls inside the seventh word, so the break goes back to
// the space after the sixth: that space becomes "&" and 29 letters stay on the line. In the row
// with a space at 3, the line after that break takes 32 letters before the hard break, which
// leaves 6 of the 38. With a portrait, the start moves from 100 to 158.
INSTANTIATE_TEST_SUITE_P(
    Cases, Wrap,
    ::testing::Values(
        WrapCase{"short line stays", "Hello./%", false, 0, false, "Hello./%", 100},
        WrapCase{"breaks at the last space", words8 + "/", false, 0, false,
                 "abcd abcd abcd abcd abcd abcd&abcd abcd/", 100},
        WrapCase{"no space: hard break before the 34th", x_(40), false, 0, false, x_(33) + "&" + x_(7), 100},
        WrapCase{"a space at 2 is no candidate", "a " + x_(38), false, 0, false, "a " + x_(31) + "&" + x_(7), 100},
        WrapCase{"a space at 3 is", "ab " + x_(38), false, 0, false, "ab&" + x_(38).substr(0, 32) + "&" + x_(6),
                 100},
        WrapCase{"codes and terminators count nothing", "\\TA\\E1" + x_(33) + "^5/%", false, 0, false,
                 "\\TA\\E1" + x_(33) + "^5/%", 100},
        WrapCase{"asterisk indents later lines", "* Hi.&Two&Three/", false, 0, false, "* Hi.&|Two&|Three/", 100},
        WrapCase{"no indent after &*", "* Hi.&* Yo/", false, 0, false, "* Hi.&* Yo/", 100},
        WrapCase{"none before the first asterisk", "Hi&* Yo&No/", false, 0, false, "Hi&* Yo&|No/", 100},
        WrapCase{"wrapped asterisk line gets the mark", "* " + words8, false, 0, false,
                 "* abcd abcd abcd abcd abcd abcd&|abcd abcd", 100},
        WrapCase{"box without portrait: 33 at x", x_(34), true, 0, false, x_(33) + "&x", 100},
        WrapCase{"box with portrait: 28 at x+58", x_(30), true, 1, false, x_(28) + "&xx", 158},
        WrapCase{"talk scene: 33 at x", x_(34), true, 1, true, x_(33) + "&x", 100},
        WrapCase{"face code shifts the rest of the scan", "\\FA" + x_(30), true, 0, false, "\\FA" + x_(28) + "&xx",
                 158},
        WrapCase{"Cyrillic letters count one each", "Щщ Жж " + std::string(30 * 2, 'a').substr(0, 30), false, 0,
                 false, "Щщ Жж&" + std::string(30, 'a'), 100}));

TEST(Layout, WiderLettersWrapSoonerInTheBox) {
  // Andriano's style sets its letters 8 px apart: 24 fit beside a portrait, 28 without.
  dlg::LayoutInput in;
  in.box = true;
  // charline keeps its default here. Between the two calls only fc changes, so the move from 24
  // letters to 28 comes from the portrait alone.
  in.x = in.writingx = 100;
  in.hspace = 8;
  in.fc = 5;
  EXPECT_EQ(dlg::utf8(dlg::layout_message(dlg::utf32(x_(30)), in).text), x_(24) + "&" + x_(6));
  in.fc = 0;
  EXPECT_EQ(dlg::utf8(dlg::layout_message(dlg::utf32(x_(30)), in).text), x_(28) + "&" + x_(2));
}

// The layout reads the leading codes ahead of typing and returns them, so the box can know its
// portrait before a letter shows. Here T gives face 4, and the digits give expression 5 and bc 3.
TEST(Layout, BoxCodesActBeforeAnyLetter) {
  dlg::LayoutInput in;
  in.box = true;
  in.x = 10;
  dlg::LayoutResult r = dlg::layout_message(dlg::utf32("\\FT\\E5\\B3Hey/"), in);
  EXPECT_EQ(r.fc, 4);
  EXPECT_EQ(r.fe, 5);
  EXPECT_EQ(r.bc, 3);
  // A free writer leaves the portrait alone until the codes are typed.
  in.box = false;
  r = dlg::layout_message(dlg::utf32("\\FT\\E5Hey/"), in);
  EXPECT_EQ(r.fc, 0);
}

TEST(Layout, CentringUsesTheWidestLine) {
  dlg::LayoutInput in;
  in.view_x = 0;
  in.hspace = 10;
  dlg::LayoutResult r = dlg::layout_message(dlg::utf32("\\acABCD&AB/"), in);
  EXPECT_TRUE(r.centred);
  EXPECT_EQ(r.widest, 4);
  // The wider line has 4 letters of 10 px, 40 px in all, so it starts half of that, 20 px, left of
  // 320. The shorter line AB has no say, and the centring code itself isn't counted as letters.
  EXPECT_EQ(r.writingx, 320 - 20);
}

TEST(Markup, Utf8RoundTripAndBrokenBytes) {
  const std::string s = "Ёж «é» щ";
  // Eight characters, the two spaces included, though most of them take two bytes in UTF-8.
  EXPECT_EQ(dlg::utf32(s).size(), 8u);
  EXPECT_EQ(dlg::utf8(dlg::utf32(s)), s);
  EXPECT_EQ(dlg::utf32("a\xD0").size(), 2u);  // a cut sequence is one letter
  // Positions count from 1: in a two-letter text both 3 and 0 lie outside, and both read as 0
  // instead of failing.
  EXPECT_EQ(dlg::char_at(dlg::utf32("ab"), 3), 0u);
  EXPECT_EQ(dlg::char_at(dlg::utf32("ab"), 0), 0u);
}

TEST(Markup, CodeParameters) {
  EXPECT_EQ(dlg::pause_frames(U'1'), 10);
  EXPECT_EQ(dlg::pause_frames(U'8'), 180);
  EXPECT_EQ(dlg::pause_frames(U'9'), 300);
  EXPECT_EQ(dlg::pause_frames(U'0'), 0);
  // Expressions run through the digits and then the letters: A would be 10, so N is 10 + 13 = 23,
  // the last one accepted; O is refused with -1.
  EXPECT_EQ(dlg::expression_of(U'N'), 23);
  EXPECT_EQ(dlg::expression_of(U'O'), -1);
  EXPECT_EQ(dlg::face_of(U'K'), 6);
  EXPECT_EQ(dlg::face_of(U'1'), -1);
  EXPECT_EQ(dlg::style_of(U'0', false), 6);
  EXPECT_EQ(dlg::style_of(U'0', true), 7);
  EXPECT_EQ(dlg::style_of(U'§', false), 666);
  EXPECT_EQ(dlg::style_of(U'q', false), -1);
  // The first colour component sits in the lowest byte, the third in the highest. The two refusals
  // below differ, -1 for "0" and -2 for "Q", so a plain test for a negative value would merge
  // them.
  EXPECT_EQ(dlg::colour_of(U'G'), 34 | (177 << 8) | (76 << 16));
  EXPECT_EQ(dlg::colour_of(U'0'), -1);
  EXPECT_EQ(dlg::colour_of(U'Q'), -2);
}

}  // namespace
