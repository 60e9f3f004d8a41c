// The UTF-8 decoder and encoder: every broken form is one stand-in letter.
#include "engine/runtime/utf8.h"

#include <gtest/gtest.h>

namespace {

TEST(Utf8, BrokenFormsGiveTheStandIn) {
  const std::pair<std::string, std::u32string> cases[] = {
      {"a\xD0\x81z", U"aЁz"},
      {"\xF0\x9F\x90\xB8", U"\U0001F438"},
      {"\xF4\x8F\xBF\xBF", U"\U0010FFFF"},          // the last code point
      {"\xEF\xBF\xBD", U"\uFFFD"},
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                // overlong '/'
      {"\xC1\xBF", U"\uFFFD\uFFFD"},
      {"\xE0\x80\xAF", U"\uFFFD\uFFFD\uFFFD"},      // overlong, three bytes
      {"\xF0\x80\x80\xAF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},      // high surrogate
      {"\xED\xBF\xBF", U"\uFFFD\uFFFD\uFFFD"},      // low surrogate
      {"\xED\x9F\xBF", U"\uD7FF"},                  // just below the surrogates
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // U+110000
      {"\xF7\xBF\xBF\xBF", U"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"\xFF", U"\uFFFD"},
      {"a\xD0", U"a\uFFFD"},                        // cut at the end
      {"\xE2\x82z", U"\uFFFD\uFFFDz"},
  };
  for (const auto& [bytes, letters] : cases) EXPECT_EQ(eng::utf8_decode(bytes), letters) << bytes;
}

TEST(Utf8, EncoderRoundTripsAndRefusesNonLetters) {
  const std::u32string text = U"Ёж «é» щ \U0001F438 \U0010FFFF";
  EXPECT_EQ(eng::utf8_decode(eng::utf8_encode(text)), text);
  EXPECT_EQ(eng::utf8_encode(char32_t{0xD800}), "\xEF\xBF\xBD");
  EXPECT_EQ(eng::utf8_encode(char32_t{0x110000}), "\xEF\xBF\xBD");
}

}  // namespace
