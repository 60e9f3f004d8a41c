#pragma once
#include <string>
#include <string_view>

namespace eng {

// The MD5 digest of a text's UTF-8 bytes, as 32 lower-case hex digits
// (web APIs sign their requests with it).
std::string md5_hex(std::string_view utf8);

}  // namespace eng
