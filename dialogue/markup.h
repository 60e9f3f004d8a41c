#pragma once
// The message markup: letters, terminators, line breaks, pauses and the
// three-character control codes that the writer types. Messages are held as
// UTF-32 so that one character is one letter whatever its byte length.
#include <string>
#include <string_view>

#include "engine/runtime/utf8.h"

namespace dlg {

inline std::u32string utf32(std::string_view utf8) { return eng::utf8_decode(utf8); }
inline std::string utf8(std::u32string_view text) { return eng::utf8_encode(text); }

// Character `pos` (counted from 1) of a message, or 0 past either end, so
// that a code cut off by the end of a message reads as "none".
inline char32_t char_at(const std::u32string& s, double pos) {
  if (pos < 1 || pos > static_cast<double>(s.size())) return 0;
  return s[static_cast<size_t>(pos) - 1];
}

// A markup character that must show as itself (a user name, say) is held
// as a private-use letter U+E000 + its code; it is drawn as the character.
constexpr char32_t literal_base = 0xE000;
inline char32_t literal(char32_t c) { return c < 0x80 ? literal_base + c : c; }
inline char32_t shown_as(char32_t c) { return c >= literal_base && c < literal_base + 0x80 ? c - literal_base : c; }
// Whether a character means something to the writer: ends, breaks, pauses, codes.
inline bool is_markup(char32_t c) {
  return c == U'/' || c == U'%' || c == U'&' || c == U'\\' || c == U'^' || c == U'|' || c == U'*' || c == U'~';
}

// Extra frames of the pause code "^" + d: 10..300 for "1".."9", else 0.
int pause_frames(char32_t digit);

// Expression of "\E": 0-9 for "0"-"9", 10-23 for "A"-"N"; -1 otherwise.
int expression_of(char32_t p);
// The parameter character of an expression 0..23 (for the face scripts).
char expression_char(int expression);
// Face id of "\F": 0 none, 1 Avery, 2 Roui, 3 Melphis, 4 Tix, 5 Andriano,
// 6 Kofcy; -1 leaves the face unchanged.
int face_of(char32_t p);
// Style id of "\T", or -1 for no change. `in_battle` picks the battle's
// neutral style for "0".
int style_of(char32_t p, bool in_battle);
// Letter colour of "\c" (blue-green-red), -1 for the style's own colour,
// -2 for a parameter that is not listed.
int colour_of(char32_t p);

// What the layout of one message needs to know of its writer.
struct LayoutInput {
  bool box = false;         // a writer in the dialogue box or the battle text box
  bool talkscene = false;   // a talk scene exists
  double fc = 0, fe = 0, bc = 0;  // portrait state before the message
  int charline = 33;        // letters per line of a free writer
  double x = 0;             // the writer's x
  double writingx = 0;      // line start before the layout
  double view_x = 0;
  double hspace = 7;
};

struct LayoutResult {
  std::u32string text;      // breaks and indent marks inserted
  double fc = 0, fe = 0, bc = 0;  // portrait state after the box's early codes
  double writingx = 0;      // line start after the layout
  bool centred = false;
  int widest = 0;           // letters of the widest line
};

// Word wrap of one message, done once before its first letter shows.
LayoutResult layout_message(const std::u32string& message, const LayoutInput& in);

}  // namespace dlg
