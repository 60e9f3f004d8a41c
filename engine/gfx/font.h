#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/image.h"
#include "engine/runtime/utf8.h"

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Graphics;

// One letter: its picture (white, the line's full height, top at the line's
// top) and how far the pen moves after it.
struct Glyph {
  Image image;
  int offset_x = 0;  // where the picture starts relative to the pen
  int advance = 0;
};

// A text font: a pixel font file, or a sprite font cut from a glyph strip.
class Font {
 public:
  virtual ~Font() = default;
  // Null when the font has no such letter and no stand-in for it.
  virtual const Glyph* glyph(char32_t c) = 0;
  virtual int line_height() = 0;
  const std::string& name() const { return name_; }

 protected:
  std::string name_;
};

// The game's letter-width corrections: how many pixels wider than an
// ordinary letter each letter is drawn (0 for most). In text fonts marked
// "fit" in the manifest those letters take the ink width and place of "n"
// plus their correction, so a text typed with a fixed advance plus the
// correction keeps even gaps.
using LetterWidths = int (*)(char32_t letter);
void set_letter_widths(LetterWidths widths);
// A glyph's picture with its ink `ink_width` columns wide, starting at column
// `left` of a picture `width` wide: columns inside the letter are repeated or
// dropped where they change its shape least.
Image refit_glyph(const Image& glyph, int ink_width, int left, int width);

// Every font by id. The text fonts come from assets/fonts.json; sprite fonts
// are added at run time.
class FontSet {
 public:
  explicit FontSet(Graphics& graphics) : graphics_(graphics) {}
  ~FontSet();

  // Reads {"fonts": [{"id": 0, "name": "main", "file": "...", "strike": 0}, ...]}.
  // A font whose file is missing falls back to the first one that opens.
  bool load_manifest(const std::string& file, std::string& error);
  int find(const std::string& name);  // -1 unknown
  Font* get(int id);                   // the main font when the id is unknown
  // Glyphs are the sprite's frames in the order of `glyphs` (UTF-8).
  // Proportional fonts take each frame's opaque width; `sep` is extra space between letters.
  int add_sprite_font(int sprite, const std::string& glyphs, bool proportional, int sep);
  void remove(int id);

 private:
  void ensure_loaded();
  Graphics& graphics_;
  bool loaded_ = false;
  std::unordered_map<int, std::unique_ptr<Font>> fonts_;
  std::unordered_map<std::string, int> by_name_;
  int next_id_ = 100;
};

// UTF-8 to code points; a broken byte becomes U+FFFD.

}  // namespace eng
