/*
 * Turns table files into entries and a list of issues, so that a bad line is reported and dropped
 * while the rest is kept. read_table_dir lists and sorts a folder's .txt files and hands the
 * content of each to parse_table_text, which cuts it into lines, checks the encoding, then the
 * key, and resolves the escapes last. Both append to the same TextTable, and duplicate keys stay
 * in for the caller to judge.
 */
#include "core/lang_table.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace lang {

bool valid_utf8(std::string_view s) {
  size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = 0;
    char32_t cp = 0;
    if (c < 0x80) {
      ++i;
      continue;
    } else if ((c & 0xE0) == 0xC0) {
      extra = 1, cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      extra = 2, cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      extra = 3, cp = c & 0x07;
    } else {
      return false;
    }
    // The last continuation byte sits at i + extra and must lie inside the text: a lone C3 gives 0
    // + 1 >= 1 and is refused before s[i + k] could read past the end.
    if (i + extra >= s.size()) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char d = static_cast<unsigned char>(s[i + k]);
      if ((d & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (d & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point.
    static constexpr char32_t least[] = {0, 0x80, 0x800, 0x10000};
    // C0 80, for example, decodes to 0, below the 0x80 that a two-byte form must reach.
    if (cp < least[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return false;
    i += extra + 1;
  }
  return true;
}

namespace {

bool key_char(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Resolves "#n" and "#z"; false on any other "#".
bool unescape(std::string_view raw, std::string& out, std::string& why) {
  out.clear();
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] != '#') {
      out.push_back(raw[i]);
      continue;
    }
    char next = i + 1 < raw.size() ? raw[i + 1] : '\0';
    if (next == 'n') {
      out += "\r\n";
    } else if (next == 'z') {
      out += "\xE2\x80\x8B";  // U+200B
    } else {
      why = next ? std::string("unknown escape \"#") + next + "\"" : "\"#\" at the end of the text";
      return false;
    }
    // Steps over the escape letter, so "A#nB" becomes A, CR LF, B with no stray n.
    ++i;
  }
  return true;
}

}  // namespace

void parse_table_text(std::string_view content, const std::string& file, TextTable& out) {
  auto issue = [&](int line, std::string message) { out.issues.push_back({file, line, std::move(message)}); };
  if (content.substr(0, 3) == "\xEF\xBB\xBF") {
    issue(1, "byte-order mark at the start of the file");
    // Left in place, the mark would stick to the first line, and a key there would fail key_char.
    content.remove_prefix(3);
  }
  int number = 0;
  size_t pos = 0;
  while (pos < content.size()) {
    size_t end = content.find('\n', pos);
    if (end == std::string_view::npos) end = content.size();
    std::string_view line = content.substr(pos, end - pos);
    pos = end + 1;
    // Counted before any line is skipped, so reported numbers match the file, blank lines and
    // comments included.
    ++number;
    if (!line.empty() && line.back() == '\r') {
      issue(number, "CR at the end of the line");
      line.remove_suffix(1);
    }
    if (line.empty() || line.front() == '#') continue;
    if (!valid_utf8(line)) {
      issue(number, "not valid UTF-8; line skipped");
      continue;
    }
    // The first " = " splits the line: "A = B = C" gives key A and text "B = C". With two spaces
    // before the sign, one stays in the key, which is then refused.
    size_t eq = line.find(" = ");
    if (eq == std::string_view::npos) {
      issue(number, "no \" = \" between key and text; line skipped");
      continue;
    }
    std::string_view key = line.substr(0, eq);
    if (key.empty() || !std::all_of(key.begin(), key.end(), key_char)) {
      issue(number, "key \"" + std::string(key) + "\" is not letters, digits and underscores; line skipped");
      continue;
    }
    TextEntry entry{std::string(key), {}, file, number};
    std::string why;
    if (!unescape(line.substr(eq + 3), entry.text, why)) {
      issue(number, why + "; line skipped");
      continue;
    }
    out.entries.push_back(std::move(entry));
  }
}

TextTable read_table_dir(const std::string& dir) {
  namespace fs = std::filesystem;
  TextTable table;
  std::error_code ec;
  std::vector<fs::path> files;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file() && it->path().extension() == ".txt") files.push_back(it->path());
  // An error halfway through the listing also ends here, so a partly listed folder yields no
  // entries.
  if (ec || files.empty()) {
    table.issues.push_back({dir, 0, "no table files"});
    return table;
  }
  // Directory iteration has no fixed order; sorting keeps the entry order, and so which duplicate
  // comes first, the same on every run.
  std::sort(files.begin(), files.end());
  for (const fs::path& p : files) {
    std::error_code size_ec;
    if (fs::file_size(p, size_ec) > max_table_file_bytes || size_ec) {
      table.issues.push_back({p.string(), 0, "too large or unreadable; skipped"});
      continue;
    }
    std::ifstream in(p, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) {
      table.issues.push_back({p.string(), 0, "cannot be read"});
      continue;
    }
    parse_table_text(text.str(), (p.parent_path().filename() / p.filename()).string(), table);
  }
  return table;
}

}  // namespace lang
