/*
 * Holds the texts of the current language and answers lookups by key, along with the sprite and
 * font choices that go with a language. A language switch flips global.lang, saves it, then reads
 * that language's table directory and moves the finished map into global.lang_map. Text lookups
 * read the map while the sprite choice reads global.lang, so the two have to change together.
 */
#include "core/lang.h"

#include <array>

#include "core/global.h"
#include "core/lang_table.h"
#include "engine/gfx/draw.h"
#include "engine/io/ini_file.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/data_dirs.h"
#include "engine/runtime/log.h"

namespace {

// The default folder is worked out on the first call, even when that call comes from
// lang_set_text_dir. A changed folder shows only at the next table build.
std::string& text_dir() {
  static std::string dir = eng::data_dirs().source + "/text";
  return dir;
}

void build_table(const std::string& code) {
  lang::TextTable table = lang::read_table_dir(text_dir() + "/" + code);
  // Issues are logged and do not stop the build: whatever entries were read still replace the old
  // table.
  for (const lang::TableIssue& i : table.issues)
    eng::log_line("text table " + i.file + (i.line ? ":" + std::to_string(i.line) : "") + ": " + i.message);
  LangMap fresh;
  fresh.reserve(table.entries.size());
  // try_emplace leaves an existing key alone, which is what makes the first text win.
  for (lang::TextEntry& e : table.entries) fresh.try_emplace(std::move(e.key), std::move(e.text));
  // The old table is freed here; nothing looks a text up until the new one is whole.
  global.lang_map = std::move(fresh);
}

// Rewrites one key of the settings file, keeping the rest; whole or not at all.
void write_lang_setting(const std::string& code) {
  eng::IniFile ini(lang_settings_file);
  ini.write_string("LANG", "LANG", code);
  ini.close();  // a failed write leaves the old file and says so in the log
}

}  // namespace

void LANG_TEXTDATA_EN() { build_table("en"); }
void LANG_TEXTDATA_RU() { build_table("ru"); }

std::string scr_lang_get_string(std::string_view key) {
  auto it = global.lang_map.find(std::string(key));
  return it == global.lang_map.end() ? std::string(lang_missing_text) : it->second;
}

std::string lang_subst(std::string_view text, std::initializer_list<std::string_view> values) {
  std::string out(text);
  int n = 0;
  for (std::string_view value : values) {
    const std::string slot = "~" + std::to_string(++n);
    // The search resumes after the inserted value, so a value that itself holds "~1" is not
    // replaced again without end.
    for (size_t at = out.find(slot); at != std::string::npos; at = out.find(slot, at + value.size())) out.replace(at, slot.size(), value);
  }
  return out;
}

void scr_change_lang() {
  global.lang = global.lang == "en" ? "ru" : "en";
  write_lang_setting(global.lang);
  if (global.lang == "ru")
    LANG_TEXTDATA_RU();
  else
    LANG_TEXTDATA_EN();
}

double scr_lang_set_sprite(std::string_view name) {
  struct Pair {
    std::string_view name;
    double en, ru;
  };
  // The town banners have their Russian picture at the lower number, so adding 1 to the English
  // number is no substitute for the table.
  static constexpr std::array<Pair, 7> pairs{{{"spr_hpname", 271, 272},
                                               {"spr_manalogo", 286, 287},
                                               {"spr_menu_captions", 256, 257},
                                               {"spr_bmessage", 277, 278},
                                               {"spr_town_banners", 379, 378},
                                               {"spr_titlecard", 307, 308},
                                               {"spr_avery_support", 314, 315}}};
  for (const Pair& p : pairs)
    if (p.name == name) return global.lang == "ru" ? p.ru : p.en;
  int number = eng::sprite_find(std::string(name));
  // The engine's own sprite list is asked only when the first search fails and an engine exists.
  if (number < 0 && eng::Engine::has_current()) number = eng::engine().sprites().find(std::string(name));
  return number;
}

void scr_lang_draw_set_font(std::string_view font) {
  if (font == "main") {
    eng::draw_set_font(0);
    return;
  }
  int id = eng::font_find(std::string(font));
  // An unknown font name leaves the current font in place.
  if (id >= 0) eng::draw_set_font(id);
}

void scr_lang_draw_set_font(int font) { eng::draw_set_font(font); }

void lang_set_text_dir(std::string dir) { text_dir() = std::move(dir); }
const std::string& lang_text_dir() { return text_dir(); }
