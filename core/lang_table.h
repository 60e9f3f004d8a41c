#pragma once
// The text tables' file form: UTF-8 lines "key = text", read in file order.
// "#n" in a text stands for CR LF and "#z" for a zero-width space; blank lines
// and lines starting with "#" are comments. Used by the language service and
// by the table lint, so it depends on nothing but the standard library.
#include <string>
#include <string_view>
#include <vector>

#include "engine/runtime/utf8.h"

namespace lang {

struct TextEntry {
  std::string key;
  std::string text;  // escapes resolved
  std::string file;
  int line = 0;
};

struct TableIssue {
  std::string file;
  int line = 0;
  std::string message;
};

struct TextTable {
  std::vector<TextEntry> entries;  // file order, duplicates kept
  std::vector<TableIssue> issues;  // lines that were skipped or look wrong
};

// Appends the entries of one file's content. A line that cannot be read as an
// entry is skipped and reported; nothing else is dropped.
void parse_table_text(std::string_view content, const std::string& file, TextTable& out);

// A table file is a few dozen kilobytes; anything far larger is not one.
inline constexpr unsigned long long max_table_file_bytes = 4ull << 20;

// Reads every "*.txt" of a folder, in file-name order. A missing folder, or a
// file too large to be a table, is an issue, not a failure.
TextTable read_table_dir(const std::string& dir);

// True when the text is well-formed UTF-8.
bool valid_utf8(std::string_view s);

// The code points of a well-formed UTF-8 text.
inline std::u32string decode_utf8(std::string_view s) { return eng::utf8_decode(s); }

}  // namespace lang
