#pragma once
#include <string>
#include <string_view>

namespace eng {

// Letters of a UTF-8 text; a broken or cut sequence (also an overlong form,
// a surrogate or a code above U+10FFFF) gives one U+FFFD and reading goes on
// at the next byte. The encoder writes U+FFFD for a surrogate or a code above
// U+10FFFF.
std::u32string utf8_decode(std::string_view text);
std::string utf8_encode(std::u32string_view text);
std::string utf8_encode(char32_t letter);

}  // namespace eng
