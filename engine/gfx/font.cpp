/*
 * Turns font files and sprite strips into cached glyph pictures that share one Font interface.
 * FontSet loads the manifest on first use and wraps each opened font in a TtfFont, with a
 * FittedFont around it when the entry asks for fitting; sprite fonts join the same id table later.
 * A glyph request is answered from the font's cache or else rendered, cut or refitted once and
 * kept. The returned glyph pointers belong to the font, so they die when its id is removed or
 * replaced.
 */
#include "engine/gfx/font.h"

#include <SDL_ttf.h>

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/assets/sprite_library.h"
#include "engine/gfx/graphics.h"
#include "engine/runtime/log.h"

namespace eng {

namespace {

bool ttf_ready() {
  // The static runs the initialisation once and keeps its result, so a failed start is not tried
  // again; TTF_WasInit covers a library that is already running.
  static const bool ok = TTF_WasInit() || TTF_Init() == 0;
  return ok;
}

// Takes ownership of the TTF_Font and closes it on destruction.
class TtfFont final : public Font {
 public:
  TtfFont(std::string name, TTF_Font* font) : font_(font) { name_ = std::move(name); }
  ~TtfFont() override {
    if (font_) TTF_CloseFont(font_);
  }
  int line_height() override { return TTF_FontLineSkip(font_); }
  // A letter the font lacks gets a copy of the "?" glyph under its own cache entry. The test
  // against "?" ends the recursion when the font has no "?" either; null is then cached and
  // returned.
  const Glyph* glyph(char32_t c) override {
    auto it = cache_.find(c);
    if (it != cache_.end()) return it->second.get();
    std::unique_ptr<Glyph> g;
    if (TTF_GlyphIsProvided32(font_, c)) g = render(c);
    else if (c != U'?') {
      const Glyph* q = glyph(U'?');
      if (q) g = std::make_unique<Glyph>(*q);
    }
    return (cache_[c] = std::move(g)).get();
  }

 private:
  std::unique_ptr<Glyph> render(char32_t c) {
    auto g = std::make_unique<Glyph>();
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    TTF_GlyphMetrics32(font_, c, &minx, &maxx, &miny, &maxy, &advance);
    g->advance = advance;
    // Solid rendering: one colour, no smoothing; index 0 is the background.
    SDL_Surface* s = TTF_RenderGlyph32_Solid(font_, c, SDL_Color{255, 255, 255, 255});
    if (s) {
      g->image = Image(s->w, s->h);
      SDL_LockSurface(s);
      for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, not by width, because SDL may pad each row of a surface.
        const auto* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
        for (int x = 0; x < s->w; ++x)
          if (row[x]) g->image.at(x, y) = 0xFFFFFFFF;
      }
      SDL_UnlockSurface(s);
      SDL_FreeSurface(s);
    }
    return g;
  }
  TTF_Font* font_;
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> cache_;
};

// The first and last columns with ink; false for a blank picture.
bool ink_span(const Image& image, int& left, int& right) {
  auto used = [&](int x) {
    for (int y = 0; y < image.h; ++y)
      if (image.at(x, y) >> 24) return true;
    return false;
  };
  left = 0;
  right = image.w - 1;
  while (left < image.w && !used(left)) ++left;
  while (right > left && !used(right)) --right;
  return left < image.w;
}

LetterWidths& letter_widths() {
  static LetterWidths widths = nullptr;
  return widths;
}

// A text font whose letters take the widths the game's corrections give them.
class FittedFont final : public Font {
 public:
  // The name is read through base_, since the parameter has already been moved from.
  explicit FittedFont(std::unique_ptr<Font> base) : base_(std::move(base)) { name_ = base_->name(); }
  int line_height() override { return base_->line_height(); }
  const Glyph* glyph(char32_t c) override {
    const Glyph* g = base_->glyph(c);
    const LetterWidths widths = letter_widths();
    // Without a widths function, or with a correction of 0, the base glyph is returned untouched
    // and nothing is cached here.
    const int change = g && widths ? widths(c) : 0;
    const Glyph* n = base_->glyph(U'n');
    if (change == 0 || !n) return g;
    auto it = cache_.find(c);
    if (it != cache_.end()) return it->second.get();
    int left = 0, right = 0;
    ink_span(n->image, left, right);
    // Say the ink of "n" fills columns 1 to 5 of a picture 7 wide. A correction of 2 then gives 5
    // - 1 + 1 + 2 = 7 ink columns, starting at column 1 of a picture 9 wide, and the advance of
    // "n" also grows by 2.
    const int ink = right - left + 1 + change;
    auto fitted = std::make_unique<Glyph>(*g);
    fitted->image = refit_glyph(g->image, std::max(1, ink), left, std::max(1, n->image.w + change));
    fitted->offset_x = n->offset_x;
    fitted->advance = n->advance + change;
    return (cache_[c] = std::move(fitted)).get();
  }

 private:
  std::unique_ptr<Font> base_;
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> cache_;
};

// Keeps a reference to Graphics and looks the sprite up when needed, so Graphics must outlive the
// font.
class SpriteFont final : public Font {
 public:
  SpriteFont(Graphics& g, int sprite, const std::string& glyphs, bool proportional, int sep)
      : graphics_(g), sprite_(sprite), proportional_(proportional), sep_(sep) {
    name_ = "sprite font " + std::to_string(sprite);
    const std::u32string letters = utf8_decode(glyphs);
    // emplace keeps the first entry, so a letter listed twice uses its earlier frame.
    for (size_t i = 0; i < letters.size(); ++i) frame_of_.emplace(letters[i], static_cast<int>(i));
  }
  int line_height() override {
    const SpriteInfo* info = graphics_.sprite_info(sprite_);
    return info ? info->height : 1;
  }
  const Glyph* glyph(char32_t c) override {
    auto it = cache_.find(c);
    if (it != cache_.end()) return it->second.get();
    return (cache_[c] = cut(c)).get();
  }

 private:
  std::unique_ptr<Glyph> cut(char32_t c) {
    const SpriteInfo* info = graphics_.sprite_info(sprite_);
    if (!info) return nullptr;
    auto g = std::make_unique<Glyph>();
    auto f = frame_of_.find(c);
    if (f == frame_of_.end()) {
      // A letter the strip lacks moves the pen like a blank glyph.
      if (c != U' ') return nullptr;
      g->advance = info->width + sep_;
      return g;
    }
    const Image& strip = graphics_.sprite_image(sprite_);
    const int frames = std::max(1, info->frames);
    const int fw = strip.w / frames, fh = strip.h;
    // Frames lie side by side in the strip. Letters beyond the last frame wrap around: with 10
    // frames, letter index 12 is cut from frame 2.
    const int x0 = (f->second % frames) * fw;
    int left = 0, right = fw - 1;
    if (proportional_) {
      auto column_used = [&](int x) {
        for (int y = 0; y < fh; ++y)
          if (strip.at(x0 + x, y) >> 24) return true;
        return false;
      };
      while (left < fw && !column_used(left)) ++left;
      while (right > left && !column_used(right)) --right;
      // A blank frame has no ink to measure, so it takes its left part: a frame 8 wide keeps
      // columns 0 to 4.
      if (left >= fw) left = 0, right = fw / 2;
    }
    // The strip may be drawn larger than the manifest says; glyphs keep the manifest's size.
    const double sx = static_cast<double>(info->width) / std::max(1, fw);
    g->image = Image(right - left + 1, fh);
    for (int y = 0; y < fh; ++y)
      for (int x = left; x <= right; ++x) g->image.at(x - left, y) = strip.at(x0 + x, y);
    // The advance is in manifest pixels: with frames 16 wide in the strip and 8 in the manifest,
    // 10 columns advance 5 plus sep.
    g->advance = static_cast<int>(std::lround((right - left + 1) * sx)) + sep_;
    return g;
  }
  Graphics& graphics_;
  int sprite_;
  bool proportional_;
  int sep_;
  std::unordered_map<char32_t, int> frame_of_;
  std::unordered_map<char32_t, std::unique_ptr<Glyph>> cache_;
};

}  // namespace

// Fitted glyphs already cached keep the width they were made with, so a new function affects only
// letters not yet fitted.
void set_letter_widths(LetterWidths widths) { letter_widths() = widths; }

Image refit_glyph(const Image& glyph, int ink_width, int at, int width) {
  int left = 0, right = 0;
  // A blank glyph has no columns to repeat or drop and comes back unchanged, whatever widths were
  // asked for.
  if (!ink_span(glyph, left, right)) return glyph;
  std::vector<std::vector<uint32_t>> cols;
  for (int x = left; x <= right; ++x) {
    std::vector<uint32_t> col(glyph.h);
    for (int y = 0; y < glyph.h; ++y) col[y] = glyph.at(x, y);
    cols.push_back(std::move(col));
  }
  auto count = [](const std::vector<uint32_t>& col) {
    int n = 0;
    for (uint32_t p : col) n += (p >> 24) != 0;
    return n;
  };
  // Counts the repeats each column has taken part in; it must be edited in step with cols so that
  // the indexes keep matching.
  std::vector<int> repeats(cols.size(), 0);
  const double centre = (static_cast<double>(cols.size()) - 1) / 2;
  const int change = ink_width - static_cast<int>(cols.size());
  for (int step = 0; step < std::abs(change); ++step) {
    const int n = static_cast<int>(cols.size());
    // The outer columns are never touched, so with fewer than three there is nothing left to
    // change and the ink may miss the requested width.
    if (n < 3) break;
    // Widening repeats the inner column with the least ink (a gap between
    // strokes, or a flat bar), spreading over the gaps; narrowing drops an
    // inner column that is the same as its neighbour, or else the lightest.
    int best = -1;
    double best_score = 1e9;
    for (int x = 1; x + 1 < n; ++x) {
      // Ink dominates the score, and distance from the centre only breaks near ties. Widening five
      // columns with 7, 1, 1, 1, 7 inked pixels by two repeats column 2 first (score 10 against
      // 10.1). Its two copies then cost 25 more, so column 1 is repeated next.
      double score = count(cols[x]) * 10.0 + std::abs(x - centre) * 0.1;
      if (change > 0) score += repeats[x] * 25.0;
      // The 100 outweighs ten inked pixels, so a column with an identical neighbour usually goes
      // before a unique one.
      if (change < 0 && cols[x] != cols[x - 1] && cols[x] != cols[x + 1]) score += 100;
      if (score < best_score) best_score = score, best = x;
    }
    if (change > 0) {
      cols.insert(cols.begin() + best, cols[best]);
      repeats.insert(repeats.begin() + best, 0);
      ++repeats[best];
      ++repeats[best + 1];
    } else {
      cols.erase(cols.begin() + best);
      repeats.erase(repeats.begin() + best);
    }
  }
  // The picture grows past the requested width if the ink would not fit, which keeps the writes
  // below inside it.
  Image out(std::max(width, at + static_cast<int>(cols.size())), glyph.h);
  for (size_t x = 0; x < cols.size(); ++x)
    for (int y = 0; y < glyph.h; ++y) out.at(at + static_cast<int>(x), y) = cols[x][y];
  return out;
}

FontSet::~FontSet() = default;

void FontSet::ensure_loaded() {
  if (loaded_) return;
  // Set before loading, so a missing or bad manifest is reported once and not on every lookup.
  loaded_ = true;
  std::string error;
  const std::string file = find_data_file("fonts.json");
  if (file.empty() || !load_manifest(file, error)) log_line("fonts: " + (file.empty() ? "fonts.json is missing" : error));
}

bool FontSet::load_manifest(const std::string& file, std::string& error) {
  // A direct call counts as the load too, which stops ensure_loaded from reading the default
  // manifest over it.
  loaded_ = true;
  std::ifstream in(file, std::ios::binary);
  // With exceptions off, a syntax error yields a discarded value, which the next test catches.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!in || doc.is_discarded() || !doc.is_object() || !doc.contains("fonts") || !doc["fonts"].is_array()) {
    error = file + ": not a font manifest";
    return false;
  }
  if (!ttf_ready()) {
    error = std::string("fonts: ") + TTF_GetError();
    return false;
  }
  std::vector<std::string> fallbacks;
  if (doc.contains("fallback") && doc["fallback"].is_array())
    for (const auto& f : doc["fallback"])
      if (f.is_string()) fallbacks.push_back(f.get<std::string>());
  for (const auto& f : doc["fonts"]) {
    if (!f.is_object() || !f.contains("id") || !f["id"].is_number_integer() || !f.contains("name") ||
        !f["name"].is_string())
      continue;
    const int id = f["id"].get<int>();
    const std::string name = f["name"].get<std::string>();
    const int strike = f.contains("strike") && f["strike"].is_number_integer() ? f["strike"].get<int>() : 0;
    std::vector<std::string> files;
    if (f.contains("file") && f["file"].is_string()) files.push_back(f["file"].get<std::string>());
    // The entry's own file is tried first, then the shared fallbacks in manifest order.
    files.insert(files.end(), fallbacks.begin(), fallbacks.end());
    TTF_Font* font = nullptr;
    for (const std::string& candidate : files) {
      std::string path = candidate;
      if (!path.empty() && path[0] != '/') path = find_data_file("fonts/" + candidate);
      if (path.empty()) continue;
      font = TTF_OpenFont(path.c_str(), strike);
      if (font) {
        if (candidate != files.front()) log_line("fonts: " + name + " uses the fallback " + path);
        break;
      }
    }
    if (!font) {
      log_line("fonts: no file opens for " + name);
      // A font that cannot be opened is skipped, and the load still returns true, so success does
      // not mean every entry exists.
      continue;
    }
    std::unique_ptr<Font> text_font = std::make_unique<TtfFont>(name, font);
    if (f.value("fit", false)) text_font = std::make_unique<FittedFont>(std::move(text_font));
    // A repeated id replaces the earlier font and destroys its glyphs.
    fonts_[id] = std::move(text_font);
    by_name_[name] = id;
  }
  return true;
}

int FontSet::find(const std::string& name) {
  ensure_loaded();
  auto it = by_name_.find(name);
  return it == by_name_.end() ? -1 : it->second;
}

Font* FontSet::get(int id) {
  ensure_loaded();
  auto it = fonts_.find(id);
  if (it != fonts_.end()) return it->second.get();
  // An unknown id falls back to font 0, then to whichever font the map yields first; null means no
  // font is loaded at all.
  it = fonts_.find(0);
  if (it != fonts_.end()) return it->second.get();
  return fonts_.empty() ? nullptr : fonts_.begin()->second.get();
}

int FontSet::add_sprite_font(int sprite, const std::string& glyphs, bool proportional, int sep) {
  ensure_loaded();
  const int id = next_id_++;
  fonts_[id] = std::make_unique<SpriteFont>(graphics_, sprite, glyphs, proportional, sep);
  return id;
}

void FontSet::remove(int id) {
  // Run-time ids start at 100, so lower ids stay loaded whatever the caller passes.
  if (id >= 100) fonts_.erase(id);
}

}  // namespace eng
