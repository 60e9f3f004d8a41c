#pragma once
// The table lint: checks the English and Russian tables against the key
// catalogue (text/keys.txt) and against the keys that the game's code looks
// up. The tool tools/tablelint runs it over the real files; the tests run it
// over small fixtures.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/lang_table.h"

namespace lang {

struct Finding {
  bool error = true;  // false: a note (families to come, the census)
  std::string where;  // "file:line" or "" for the whole
  std::string message;
};

// How a text is shown; its form follows from that.
enum class TextKind { label, name, desc, caption, box, choice };

struct KeyRow {
  std::string key;
  TextKind kind = TextKind::label;
  std::set<int> slots;              // the slot numbers the text holds
  int lines_en = 1, lines_ru = 1;   // lines joined by CR LF
  std::string end;                  // the exact ending a box message must have, "" any terminator
  int choices = 0;
  int option_lines = 0;             // lines the options take, when one option runs over two
  bool pct = false;                 // a literal "%" stands inside
  std::string script_en, script_ru; // "" own language; "ru", "en" or "latin" otherwise
  bool codes_differ = false;
  int wrap = 0;                     // letters a line where the box message starts (33 or 28), 0 unchecked
  bool talk = false;                // typed in a talk scene: 33 letters whatever the face
  int line = 0;
};

// A key pattern: exact, "prefix*", or "stem{a..b}rest".
struct KeyPattern {
  std::string text;
  bool matches(std::string_view key) const;
  size_t weight() const;  // longer patterns are more specific
};

struct Family {
  std::string name;
  int ref_en = 0, ref_ru = 0, ref_neither = 0;
  bool done = false;
  std::vector<KeyPattern> patterns;
};

struct Census {
  std::string what;  // ru-only, neither, en-holds-ru, ru-holds-en
  int count = 0;
  std::vector<KeyPattern> patterns;
  std::set<std::string> except;
  bool matches(std::string_view key) const;
};

struct Catalogue {
  std::string file;
  std::vector<Family> families;
  std::vector<Census> census;
  std::set<std::string> twice;
  std::vector<KeyPattern> unshown;
  std::vector<KeyRow> rows;
  std::map<std::string, size_t> row_of;  // key -> index into rows

  const Family* family_of(std::string_view key) const;
  const KeyRow* row(std::string_view key) const;
  bool is_unshown(std::string_view key) const;
};

// Reads the catalogue; faults of its own go into `findings`.
Catalogue parse_catalogue(std::string_view content, const std::string& file, std::vector<Finding>& findings);

struct SourceFile {
  std::string path;
  std::string content;
};

// Every check. Errors make the lint fail; notes say what is still to come and
// how the tables stand against the reference census.
std::vector<Finding> lint_tables(const TextTable& en, const TextTable& ru, const Catalogue& catalogue,
                                 const std::vector<SourceFile>& sources);

// How the dialogue box's writer lays a message out: the number of lines, and
// the line on which each explicit line break ("&") starts a new line. Starts
// at `wrap` letters a line; a face code switches to 28 (33 for "\F0") unless
// the message is typed in a talk scene.
struct BoxLayout {
  int lines = 1;
  std::vector<int> break_lines;  // for every "&" of the text, the line it opens
};
BoxLayout lay_out_box_message(const std::string& text, int wrap, bool talk);

// The keys the code looks up by literal ("key") or by a literal prefix
// ("prefix" + id), with where.
struct KeyUse {
  std::string key;
  bool prefix = false;
  std::string where;
};
std::vector<KeyUse> find_key_uses(const SourceFile& source);

}  // namespace lang
