#pragma once
// The language service: the table of the current language (`global.lang_map`)
// built from text/en or text/ru, looked up by key, with substitution slots
// ("~1", "~2", ...) filled by the callers.
#include <initializer_list>
#include <string>
#include <string_view>

// What a lookup gives for a key the current table lacks. Its "/%" makes a
// writer wait for confirm and close.
inline constexpr std::string_view lang_missing_text = "-missingno-/%";

// Replace the language table whole with the English or the Russian entries,
// in file order; the first text of a key wins.
void LANG_TEXTDATA_EN();
void LANG_TEXTDATA_RU();

// The text under the key in the current table, exactly as stored, or
// lang_missing_text.
std::string scr_lang_get_string(std::string_view key);

// The text with every "~1" replaced by the first value, then every "~2" by
// the second, and so on; slots above the values given stay as written.
std::string lang_subst(std::string_view text, std::initializer_list<std::string_view> values);
template <class... Values>
std::string scr_get_subst_string(std::string_view text, const Values&... values) {
  static_assert(sizeof...(Values) >= 1, "give at least one value");
  return lang_subst(text, {std::string_view(values)...});
}

// Toggles the language ("en" becomes "ru", anything else "en"), writes it to
// [LANG] LANG of "true_config.ini" and builds the new language's table.
void scr_change_lang();

// The number of the sprite of that name in the current language: the seven
// pictures with words on them have an English and a Russian version; any
// other name gives the sprite of that name (-1 when unknown).
double scr_lang_set_sprite(std::string_view name);

// Sets the drawing font. "main" is the main font (font 0) in both languages:
// it carries the Latin and the Cyrillic letters. Any other value is used as
// the font itself (a font name, or a font id).
void scr_lang_draw_set_font(std::string_view font);
void scr_lang_draw_set_font(int font);

// Where the tables are read from: the folder holding en/ and ru/. Tests point
// it at fixture tables.
void lang_set_text_dir(std::string dir);
const std::string& lang_text_dir();

// The settings file the language is written to.
inline constexpr std::string_view lang_settings_file = "true_config.ini";
