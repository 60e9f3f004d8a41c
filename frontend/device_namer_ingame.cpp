/*
 * Lets the player spell a character's name on a letter grid, then closes itself. on_draw() does
 * most of the work: it paints, reads the input and edits global.charname in place, while
 * on_update() rebuilds the grid. DONE clears condition[0]; alpha[0] then rises with the draws,
 * on_update() sets the end timer once it reaches 1, and on_timer() resumes the dialogue and
 * destroys the object. Names are UTF-8, so the helpers count letters, not bytes.
 */
#include "frontend/device_namer_ingame.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_face.h"
#include "engine/gfx/draw.h"
#include "overworld/doors.h"
#include "frontend/screens.h"

QM_REGISTER_KIND(device_namer_ingame);

namespace {

const char* const english_capitals[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
                                        "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z"};
const char* const english_small[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m",
                                     "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y", "z"};
// The Russian alphabet as the grid lays it out; the last row starts Щ Ь Ы Ъ.
const char* const russian_capitals[] = {"А", "Б", "В", "Г", "Д", "Е", "Ё", "Ж", "З", "И", "Й", "К", "Л",
                                        "М", "Н", "О", "П", "Р", "С", "Т", "У", "Ф", "Х", "Ц", "Ч", "Ш",
                                        "Щ", "Ь", "Ы", "Ъ", "Э", "Ю", "Я"};
const char* const russian_small[] = {"а", "б", "в", "г", "д", "е", "ё", "ж", "з", "и", "й", "к", "л",
                                     "м", "н", "о", "п", "р", "с", "т", "у", "ф", "х", "ц", "ч", "ш",
                                     "щ", "ь", "ы", "ъ", "э", "ю", "я"};

constexpr double cell = 16;

// Ж is the bytes D0 96: 0x96 & 0xC0 is 0x80, a continuation, while 0xD0 & 0xC0 is 0xC0, the start
// of a letter.
bool continuation_byte(unsigned char c) { return (c & 0xC0) == 0x80; }

}  // namespace

size_t name_length(const std::string& s) {
  size_t n = 0;
  for (unsigned char c : s)
    if (!continuation_byte(c)) ++n;
  return n;
}

void name_pop(std::string& s) {
  while (!s.empty() && continuation_byte(static_cast<unsigned char>(s.back()))) s.pop_back();
  // The loop has removed the continuation bytes, so this takes the letter's first byte: Ж goes
  // whole, and an A goes as its single byte.
  if (!s.empty()) s.pop_back();
}

// Cuts where the first surplus letter starts, so no letter is split. With a limit of 9, ten
// two-byte Cyrillic letters are cut at byte 18; a shorter name is left as it is.
void name_cut(std::string& s, size_t letters) {
  size_t n = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    if (continuation_byte(static_cast<unsigned char>(s[i]))) continue;
    if (n == letters) {
      s.resize(i);
      return;
    }
    ++n;
  }
}

void device_namer_ingame::build_grid(bool capitals) {
  const bool ru = global.lang == "ru";
  letter.clear();
  if (ru) {
    for (const char* l : capitals ? russian_capitals : russian_small) letter.emplace_back(l);
  } else {
    for (const char* l : capitals ? english_capitals : english_small) letter.emplace_back(l);
  }
  letter_count = static_cast<double>(letter.size());
}

void device_namer_ingame::on_create() {
  char_ = 1;
  build_grid(true);
  text = {scr_lang_get_string("device_namer_backspace"), scr_lang_get_string("device_namer_done")};
  pos = {0, 0};
  remfc = global.fc;
}

void device_namer_ingame::on_update() {
  const int c = static_cast<int>(char_);
  // An empty name gets capitals, any other small letters, so erasing back to nothing brings the
  // capitals back. Both alphabets of a language have the same length and order, so the cursor
  // stays on the same letter.
  if (c >= 0 && c < character_count) build_grid(global.charname[c].empty());
  // alpha[0] stays at 1 after the fade; without end_set_ each further update would set the timer
  // again.
  if (!end_set_ && alpha[0] >= 1) {
    timer[end_timer] = 1;
    end_set_ = true;
  }
}

void device_namer_ingame::on_timer(int n) {
  if (n != end_timer) return;
  auto& e = eng::engine();
  // Without a dialogue box global.msc and global.fc stay as they are, and only the fade-in and the
  // destroy follow.
  if (auto* box = e.first<obj_dialoguer>()) {
    e.with<obj_face>([&](obj_face& f) { e.destroy(f); });
    e.destroy(box->writer);
    global.fc = remfc;
    global.msc += 0.5;
    scr_text(global.msc);
    box->on_user_event(0);
  }
  make_fadein(-0.04);
  e.destroy(*this);
}

void device_namer_ingame::on_draw() {
  auto& e = eng::engine();
  const eng::View& v = e.view;
  const double ws = screens::ws();
  const int c = static_cast<int>(char_);
  // 0 is refused too, because c - 1 serves as the image index below.
  if (c < 1 || c >= character_count) return;
  std::string& name = global.charname[c];
  // Read once for the whole draw: when DONE clears condition[0] in step 7, the grid is already
  // painted, and the closing cover starts to rise in the next draw.
  const bool running = condition[0] == 1;

  // 1-2. The room goes dark.
  if (running && m_alpha < 1) m_alpha = std::min(1.0, m_alpha + 0.05);
  screens::draw_view_cover(m_alpha);
  // 3. The character and the name.
  const int font = eng::draw_get_font();
  const double old_alpha = eng::draw_get_alpha();
  const int colour = eng::draw_get_colour();
  scr_lang_draw_set_font("main");
  const double px = v.x + ws + 104, py = v.y + 44;
  eng::draw_sprite_ext(eng::sprite_find("spr_mapmenu_char"), c - 1, px, py, 1, 1, 0, eng::c_white, m_alpha);
  eng::draw_set_alpha(m_alpha);
  eng::draw_set_colour(eng::c_white);
  draw_text_shadow(px + 42, py + 4, name, 1);
  // 4. The closing cover.
  if (!running) alpha[0] = std::min(1.0, alpha[0] + 0.05);
  screens::draw_view_cover(alpha[0]);
  // 5. The grid.
  const double gx = v.x + ws + 56, gy = v.y + 112;
  if (running) {
    eng::draw_sprite_ext(eng::sprite_find("spr_cursor"), std::floor(cur_shine / 10), gx + cell * pos[0] - 9,
                         gy + cell * pos[1] + 3, 1, 1, 0, eng::make_colour_rgb(128, 128, 128), m_alpha - 0.2);
    eng::draw_set_alpha(m_alpha);
    for (size_t i = 0; i < letter.size(); ++i)
      draw_text_shadow(gx + cell * (i % columns), gy + cell * static_cast<double>(i / columns), letter[i], 1);
    draw_text_shadow(gx + cell * erase_column(), gy + cell * 2, text[0], 1);
    draw_text_shadow(gx + cell * done_column(), gy + cell * 2, text[1], 1);
  }
  eng::draw_set_colour(colour);
  eng::draw_set_alpha(old_alpha);
  eng::draw_set_font(font);

  // 6. A cursor on an empty cell of the last row goes to ERASE or DONE.
  if (pos[1] == 2) {
    const int col = static_cast<int>(pos[0]);
    if (global.lang == "ru") {
      if (col == 8 || col == 11 || col == 12) pos[0] = done_column();
      if (col == 9) pos[0] = erase_column();
    } else {
      if (col >= 0 && col <= 2) pos[0] = erase_column();
      if (col >= 3) pos[0] = done_column();
    }
  }
  // 7. Confirm.
  if ((control_pressed(JUMP) == 1 || control_pressed(ENTER) == 1) && onebuffer < 0) {
    // Step 9 takes this to 0, so the next draw refuses a confirm and the one after it, at -1,
    // accepts again.
    onebuffer = 1;
    if (running) {
      // Counts the cells row by row, as the grid is painted, so it indexes letter directly.
      // Indices past the last letter are left to ERASE and DONE.
      const int cell_index = static_cast<int>(pos[1] * columns + pos[0]);
      if (cell_index < static_cast<int>(letter.size())) {
        name += letter[static_cast<size_t>(cell_index)];
      } else if (pos[1] == 2 && pos[0] == erase_column()) {
        name_pop(name);
        snd_play(42);
      } else if (pos[1] == 2 && pos[0] == done_column() && name_length(name) > 1) {
        // DONE needs at least two letters; with fewer the press has no effect on the name or the
        // page.
        m_alpha -= 0.02;
        // Step 8 tests condition[0] itself and not running, so clearing it here also keeps this
        // draw from moving the cursor or erasing a letter.
        condition[0] = 0;
      }
    }
  }
  // 8. Moves and cancel, not debounced.
  if (condition[0] == 1) {
    if (global.lang != "ru" && pos[1] == 2) {
      if (control_pressed(LEFT) == 1) pos[0] = erase_column(), snd_play(40);
      if (control_pressed(RIGHT) == 1) pos[0] = done_column(), snd_play(40);
    }
    if (control_pressed(LEFT) == 1 && pos[0] > 0) pos[0] -= 1, snd_play(40);
    if (control_pressed(RIGHT) == 1 && pos[0] < columns - 1) pos[0] += 1, snd_play(40);
    if (control_pressed(UP) == 1 && pos[1] > 0) pos[1] -= 1, snd_play(40);
    if (control_pressed(DOWN) == 1 && pos[1] < rows - 1) pos[1] += 1, snd_play(40);
    if (control_pressed(ACTION) == 1 || control_pressed(SHIFT) == 1) {
      name_pop(name);
      snd_play(42);
    }
    // Step 7 appends without a limit; this cut in the same draw drops a tenth letter again.
    name_cut(name, 9);
  }
  // 9.
  onebuffer -= 1;
  cur_shine += 1;
}
