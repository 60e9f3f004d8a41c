#include "dialogue/markup.h"

#include <algorithm>

namespace dlg {

int pause_frames(char32_t d) {
  static constexpr int frames[] = {10, 20, 30, 40, 60, 80, 120, 180, 300};
  return d >= U'1' && d <= U'9' ? frames[d - U'1'] : 0;
}

int expression_of(char32_t p) {
  if (p >= U'0' && p <= U'9') return static_cast<int>(p - U'0');
  if (p >= U'A' && p <= U'N') return 10 + static_cast<int>(p - U'A');
  return -1;
}

char expression_char(int e) {
  if (e >= 0 && e <= 9) return static_cast<char>('0' + e);
  if (e >= 10 && e <= 23) return static_cast<char>('A' + e - 10);
  return '0';
}

int face_of(char32_t p) {
  switch (p) {
    case U'0': return 0;
    case U'A': return 1;
    case U'R': return 2;
    case U'M': return 3;
    case U'T': return 4;
    case U'D': return 5;
    case U'K': return 6;
    default: return -1;
  }
}

int style_of(char32_t p, bool in_battle) {
  switch (p) {
    case U'0': return in_battle ? 7 : 6;
    case U'A': return 8;
    case U'R': return 9;
    case U'M': return 9;
    case U'm': return 19;
    case U'T': return 10;
    case U'D': return 11;
    case U'K': return 17;
    case U'k': return 20;
    case U'2': return 12;
    case U'3': return 13;
    case U'4': return 14;
    case U'S': return 15;
    case U'6': return 16;
    case U'X': return 40;
    case U'§': return 666;
    default: return -1;
  }
}

namespace {
constexpr int bgr(int r, int g, int b) { return r | (g << 8) | (b << 16); }
}  // namespace

int colour_of(char32_t p) {
  switch (p) {
    case U'A': return bgr(0, 255, 255);
    case U'R': return bgr(255, 0, 0);
    case U'B': return bgr(0, 0, 255);
    case U'Y': return bgr(255, 255, 0);
    case U'G': return bgr(34, 177, 76);
    case U'W': return bgr(255, 255, 255);
    case U'F': return bgr(255, 0, 255);
    case U'X': return bgr(0, 0, 0);
    case U'0': return -1;
    default: return -2;
  }
}

LayoutResult layout_message(const std::u32string& message, const LayoutInput& in) {
  LayoutResult r;
  r.fc = in.fc;
  r.fe = in.fe;
  r.bc = in.bc;
  r.writingx = in.writingx;
  std::u32string s = message;

  int limit = in.charline;
  // The box's line lengths are counted in letters 7 px apart; a style with
  // wider letters (Andriano's 8) fits fewer, or its lines run out of the box.
  const double letter = in.hspace > 7 ? in.hspace : 7;
  auto box_rule = [&] {
    // Beside a portrait the text starts 58 px right and wraps sooner.
    if (r.fc == 0 || in.talkscene) {
      limit = static_cast<int>(33 * 7 / letter);
      r.writingx = in.x;
    } else {
      limit = static_cast<int>(28 * 7 / letter);
      r.writingx = in.x + 58;
    }
  };
  if (in.box) box_rule();

  bool aster = false;
  int count = 0;            // letters of the current line
  size_t last_space = 0;    // message position (from 1) of the line's last space, 0 none
  int count_at_space = 0;   // letters of the line before that space
  auto note_width = [&](int letters) { r.widest = std::max(r.widest, letters); };

  size_t j = 0;  // index of the character being scanned (position j + 1)
  while (j < s.size()) {
    char32_t c = s[j];
    if (c == U'/' || c == U'%') {
      ++j;
      continue;
    }
    if (c == U'^') {
      j += 2;
      continue;
    }
    if (c == U'\\') {
      char32_t code = char_at(s, static_cast<double>(j + 2));
      char32_t p = char_at(s, static_cast<double>(j + 3));
      if (in.box) {
        // The box's portrait codes act before any letter shows, so the
        // portrait is right from the message's first frame.
        if (code == U'E') {
          if (int e = expression_of(p); e >= 0) r.fe = e;
        } else if (code == U'F') {
          if (int f = face_of(p); f >= 0) r.fc = f;
          box_rule();
        } else if (code == U'B') {
          if (p >= U'0' && p <= U'4') r.bc = p - U'0';
        }
      }
      if (code == U'a' && p == U'c') r.centred = true;
      j += 3;
      continue;
    }
    if (c == U'&') {
      note_width(count);
      count = 0;
      last_space = 0;
      ++j;
      if (aster && char_at(s, static_cast<double>(j + 1)) != U'*') {
        s.insert(j, 1, U'|');
        count = 1;  // the mark; with the line's first letter the line holds 2
        ++j;
      }
      continue;
    }
    // A letter, a space or an asterisk.
    if (c == U' ') {
      last_space = j + 1;
      count_at_space = count;
    }
    if (c == U'*') aster = true;
    if (count < limit) {
      ++count;
      ++j;
      continue;
    }
    // The line is full: break at its last space, or before this letter.
    if (last_space >= 3) {
      note_width(count_at_space);
      s[last_space - 1] = U'&';
      j = last_space;  // the scan resumes after the break
      if (aster) s.insert(j++, 1, U'|');
    } else {
      note_width(count);
      s.insert(j, 1, U'&');
      if (aster) s.insert(j + 1, 1, U'|');
      j += aster ? 3 : 2;  // past the break, the mark and the letter
    }
    last_space = 0;
    count = 1;
  }
  note_width(count);

  if (r.centred) r.writingx = in.view_x + 320 - (r.widest * in.hspace) / 2;
  r.text = std::move(s);
  return r;
}

}  // namespace dlg
