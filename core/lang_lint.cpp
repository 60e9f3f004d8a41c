/*
 * Checks the English and Russian text tables against a catalogue of keys and against the code that
 * looks them up. parse_catalogue turns the catalogue into families, census lines and rows, one per
 * key; lint_tables then takes the first text of each catalogued key through read_markup and the
 * form, script and layout checks, and goes on to compare the languages, the presence of keys, the
 * lookups in the sources and the census. Problems do not stop the run: they are gathered as
 * findings, either errors or plain notes. The catalogue has to be parsed first, since the checks
 * take their expectations from it.
 */
#include "core/lang_lint.h"

#include <algorithm>
#include <array>
#include <regex>
#include <sstream>

namespace lang {

// ---- patterns and the catalogue

namespace {

// Takes decimal digits only, with no sign and no spaces. The limit of six digits keeps the value
// under 1,000,000, so the int can't overflow. On failure out keeps its old value.
bool parse_int(std::string_view s, int& out) {
  if (s.empty() || s.size() > 6) return false;
  int v = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  out = v;
  return true;
}

std::vector<std::string> split_words(std::string_view line) {
  std::vector<std::string> words;
  std::istringstream in{std::string(line)};
  for (std::string w; in >> w;) words.push_back(w);
  return words;
}

std::string at(const std::string& file, int line) { return file + ":" + std::to_string(line); }

}  // namespace

// A pattern has one of three forms: a number range in braces, a prefix ending in "*", or the exact
// key. "menu_{1..12}_t" takes "menu_7_t": the stem "menu_" and the rest "_t" are cut away and 7
// lies between 1 and 12, both ends included. "menu_07_t" is refused for its leading zero. A
// malformed range matches nothing, and a "*" after the braces is an ordinary character.
bool KeyPattern::matches(std::string_view key) const {
  size_t brace = text.find('{');
  if (brace != std::string::npos) {
    size_t dots = text.find("..", brace), close = text.find('}', brace);
    int a = 0, b = 0;
    if (dots == std::string::npos || close == std::string::npos || dots > close ||
        !parse_int(std::string_view(text).substr(brace + 1, dots - brace - 1), a) ||
        !parse_int(std::string_view(text).substr(dots + 2, close - dots - 2), b))
      return false;
    std::string_view stem = std::string_view(text).substr(0, brace), rest = std::string_view(text).substr(close + 1);
    // The length test must come before the middle is cut out: for a key shorter than stem and rest
    // together the subtraction below would wrap round.
    if (key.substr(0, stem.size()) != stem || key.size() < stem.size() + rest.size()) return false;
    std::string_view middle = key.substr(stem.size(), key.size() - stem.size() - rest.size());
    if (key.substr(key.size() - rest.size()) != rest) return false;
    int v = 0;
    if (!parse_int(middle, v) || (middle.size() > 1 && middle[0] == '0')) return false;
    return v >= a && v <= b;
  }
  if (!text.empty() && text.back() == '*') return key.substr(0, text.size() - 1) == std::string_view(text).substr(0, text.size() - 1);
  return key == text;
}

// Ranks patterns by how closely they describe a key. For "shop_buy_1", "shop_*" weighs 6 and
// "shop_buy_*" weighs 10, so the narrower one wins; the exact key weighs 1010 and beats both.
size_t KeyPattern::weight() const {
  bool exact = text.find('{') == std::string::npos && (text.empty() || text.back() != '*');
  return exact ? 1000 + text.size() : text.size();
}

// An exception is a whole key, not a pattern, and it overrides the patterns of its census line.
bool Census::matches(std::string_view key) const {
  if (except.count(std::string(key))) return false;
  return std::any_of(patterns.begin(), patterns.end(), [&](const KeyPattern& p) { return p.matches(key); });
}

// Gives the family with the heaviest matching pattern, or null. Only a strictly greater weight
// replaces the best so far, so on a tie the family listed first wins. The pointer leads into the
// families vector and holds only while that vector is unchanged.
const Family* Catalogue::family_of(std::string_view key) const {
  const Family* best = nullptr;
  size_t best_weight = 0;
  for (const Family& f : families)
    for (const KeyPattern& p : f.patterns)
      if (p.matches(key) && p.weight() > best_weight) best = &f, best_weight = p.weight();
  return best;
}

// Null means that the key is not catalogued.
const KeyRow* Catalogue::row(std::string_view key) const {
  auto it = row_of.find(std::string(key));
  return it == row_of.end() ? nullptr : &rows[it->second];
}

bool Catalogue::is_unshown(std::string_view key) const {
  return std::any_of(unshown.begin(), unshown.end(), [&](const KeyPattern& p) { return p.matches(key); });
}

// The first word of a line decides its kind: family, census, twice, unshown, or else the key of a
// row. A line that can't be read is reported as an error and skipped, and parsing goes on, so one
// run shows the faults of the whole catalogue. The caller gets whatever could be read and must
// look at the findings to learn whether it is complete.
Catalogue parse_catalogue(std::string_view content, const std::string& file, std::vector<Finding>& findings) {
  Catalogue cat;
  cat.file = file;
  auto fault = [&](int line, std::string message) { findings.push_back({true, at(file, line), std::move(message)}); };
  std::istringstream in{std::string(content)};
  int number = 0;
  std::vector<std::pair<int, std::string>> row_lines;
  for (std::string line; std::getline(in, line);) {
    // Counted before blank lines and remarks are skipped, so that findings point at the true line.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::vector<std::string> w = split_words(line);
    if (w.empty() || w[0][0] == '#') continue;
    if (w[0] == "family") {
      Family f;
      // Six fixed words and at least one pattern make seven, and the size test also guards the
      // indexes after it. In "family menu 120 118 2 done menu_*" the only pattern is word 6.
      if (w.size() < 7 || !parse_int(w[2], f.ref_en) || !parse_int(w[3], f.ref_ru) || !parse_int(w[4], f.ref_neither) ||
          (w[5] != "done" && w[5] != "coming")) {
        fault(number, "family line: family NAME EN RU NEITHER done|coming PATTERN...");
        continue;
      }
      f.name = w[1];
      f.done = w[5] == "done";
      for (size_t i = 6; i < w.size(); ++i) f.patterns.push_back({w[i]});
      cat.families.push_back(std::move(f));
    } else if (w[0] == "census") {
      Census c;
      if (w.size() < 4 || !parse_int(w[2], c.count)) {
        fault(number, "census line: census WHAT COUNT PATTERN...");
        continue;
      }
      c.what = w[1];
      for (size_t i = 3; i < w.size(); ++i) {
        // "!menu_3" after "menu_*" leaves that one key out of the census.
        if (w[i][0] == '!')
          c.except.insert(w[i].substr(1));
        else
          c.patterns.push_back({w[i]});
      }
      cat.census.push_back(std::move(c));
    } else if (w[0] == "twice") {
      for (size_t i = 1; i < w.size(); ++i) cat.twice.insert(w[i]);
    } else if (w[0] == "unshown") {
      for (size_t i = 1; i < w.size(); ++i) cat.unshown.push_back({w[i]});
    } else {
      row_lines.emplace_back(number, line);
    }
  }
  // Rows last, so that they can be checked against every family.
  for (const auto& [line_no, line] : row_lines) {
    std::vector<std::string> w = split_words(line);
    KeyRow r;
    r.key = w[0];
    r.line = line_no;
    static const std::map<std::string, TextKind> kinds = {{"label", TextKind::label},     {"name", TextKind::name},
                                                          {"desc", TextKind::desc},       {"caption", TextKind::caption},
                                                          {"box", TextKind::box},         {"choice", TextKind::choice}};
    if (w.size() < 2 || !kinds.count(w[1])) {
      fault(line_no, r.key + ": kind must be label, name, desc, caption, box or choice");
      continue;
    }
    r.kind = kinds.at(w[1]);
    bool ok = true;
    // Stops at the first bad attribute, so a row reports one of them at most and is then dropped.
    for (size_t i = 2; i < w.size() && ok; ++i) {
      const std::string& a = w[i];
      size_t eq = a.find('=');
      // Without "=" the whole word is the name and the value is empty, which is how the flags such
      // as pct are recognised.
      std::string name = a.substr(0, eq), value = eq == std::string::npos ? "" : a.substr(eq + 1);
      int n = 0;
      if (name == "slots") {
        // "slots=1,3" gives the set 1 and 3; a single bad number spoils the whole attribute.
        std::istringstream vs(value);
        for (std::string s; std::getline(vs, s, ',');)
          if (parse_int(s, n) && n >= 1 && n <= 3)
            r.slots.insert(n);
          else
            ok = false;
      } else if (name == "lines" || name == "lines.en" || name == "lines.ru") {
        ok = parse_int(value, n) && n >= 1 && n <= 3;
        // Plain "lines" sets both languages, while "lines.en" and "lines.ru" each set their own
        // and leave the other as it was.
        if (name != "lines.ru") r.lines_en = n;
        if (name != "lines.en") r.lines_ru = n;
      } else if (name == "end") {
        r.end = value;
        // Attributes are split at whitespace, so an ending with a space in it is written with "_":
        // "end=_/%" stands for a space followed by "/%".
        std::replace(r.end.begin(), r.end.end(), '_', ' ');
        ok = !value.empty();
      } else if (name == "choices") {
        ok = parse_int(value, r.choices) && r.choices >= 1 && r.choices <= 3;
      } else if (name == "optlines") {
        ok = parse_int(value, r.option_lines) && r.option_lines >= 1 && r.option_lines <= 3;
      } else if (name == "pct" && value.empty()) {
        r.pct = true;
      } else if (name == "codes-differ" && value.empty()) {
        r.codes_differ = true;
      } else if (name == "wrap") {
        ok = parse_int(value, r.wrap) && (r.wrap == 33 || r.wrap == 28);
      } else if (name == "talk" && value.empty()) {
        r.talk = true;
      } else if ((name == "script.en" && value == "ru") || (name == "script.ru" && (value == "en" || value == "latin"))) {
        (name == "script.en" ? r.script_en : r.script_ru) = value;
      } else {
        ok = false;
      }
      if (!ok) fault(line_no, r.key + ": bad attribute \"" + a + "\"");
    }
    if (!ok) continue;
    // From here to the family test a fault is reported but the row is kept, so its texts are still
    // checked and its key does not also show up as uncatalogued.
    if ((r.lines_en > 1 || r.lines_ru > 1) && r.kind != TextKind::label && r.kind != TextKind::desc)
      fault(line_no, r.key + ": only labels and descriptions are drawn on several lines");
    // Catches both directions: a choice without a count, and a count on another kind.
    if ((r.kind == TextKind::choice) != (r.choices > 0))
      fault(line_no, r.key + ": a choice, and only a choice, gives choices=N");
    if ((r.wrap || r.talk) && r.kind != TextKind::box && r.kind != TextKind::choice)
      fault(line_no, r.key + ": only box messages and choices are laid out in the box");
    if (!cat.family_of(r.key)) fault(line_no, r.key + ": belongs to no family");
    // The earlier row stays in force.
    if (cat.row_of.count(r.key)) {
      fault(line_no, r.key + ": catalogued twice");
      continue;
    }
    // The size before the push is the index the row is about to get. An index stays right when the
    // vector grows and moves its rows, where a pointer would not. The key must be used here,
    // before the row is moved from.
    cat.row_of[r.key] = cat.rows.size();
    cat.rows.push_back(std::move(r));
  }
  return cat;
}

// ---- the markup of one text

namespace {

std::string utf8(char32_t c) { return eng::utf8_encode(c); }

std::string hex(char32_t c) {
  static const char digits[] = "0123456789ABCDEF";
  std::string s = "U+";
  // Four digits up to U+FFFF and six above, so 0x301 gives "U+0301".
  for (int shift = c > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4) s.push_back(digits[(c >> shift) & 0xF]);
  return s;
}

// The parameters the writer gives a meaning to, per code letter.
const std::u32string* code_params(char32_t letter) {
  static const std::u32string E = U"0123456789ABCDEFGHIJKLMN", F = U"0ARMTDK", B = U"01234",
                              T = U"0ARMmTDKk2346SX\u00A7", c = U"ARBYGWFX0", C = U"123";
  switch (letter) {
    case U'E': return &E;
    case U'F': return &F;
    case U'B': return &B;
    case U'T': return &T;
    case U'c': return &c;
    case U'C': return &C;
    // Null lets read_markup tell an unknown code from a known code with a wrong parameter.
    default: return nullptr;
  }
}

// Covers the whole Cyrillic block, wider than what printable accepts: a Cyrillic letter outside
// the Russian alphabet counts as Cyrillic and is still reported as missing from the fonts.
bool cyrillic(char32_t c) { return c >= 0x400 && c <= 0x4FF; }
bool latin(char32_t c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == 0xE9 || c == 0xE0; }

// Letters and signs that the game's fonts carry.
bool printable(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return true;
  // The two forms of the letter yo lie outside the unbroken run of the other Russian letters and
  // need tests of their own.
  if ((c >= 0x410 && c <= 0x44F) || c == 0x401 || c == 0x451) return true;  // the Russian alphabet
  switch (c) {
    case 0x201F: case 0x201D: case 0x201C:  // ‟ ” “
    case 0xAB: case 0xBB:                    // « »
    case 0xE9: case 0xE0: case 0xA7:         // é à §
    case 0x200B:                             // zero-width space, one letter wide in the writer
      return true;
    default:
      return false;
  }
}

// What read_markup learns from one text, kept apart from any row so that two languages can be
// compared directly.
struct Markup {
  std::vector<std::string> codes;  // every code but pauses and slots, in order
  // Counts repeats: a text with "~1" twice differs from its translation with "~1" once. check_form
  // reduces this to a set, since the catalogue only says which numbers occur.
  std::multiset<int> slots;
  bool writer_code = false;        // any code the writer acts on
  // Line joins, one fewer than the lines of the text.
  int crlf = 0;
  bool cyrillic = false, latin = false;
  std::vector<std::string> faults;
};

// Walks the text by code points, not bytes, and takes each mark together with the characters that
// belong to it. Faults are collected and reading goes on, so one text can give several. Which
// marks a text may carry depends on its kind and is left to check_form.
Markup read_markup(const std::string& text) {
  Markup m;
  std::u32string s = decode_utf8(text);
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    char32_t next = i + 1 < s.size() ? s[i + 1] : 0;
    // Tested first, because advice to write the letter composed helps more than the general fault
    // about the fonts.
    if (c >= 0x300 && c <= 0x36F) {
      m.faults.push_back("a combining mark (" + hex(c) + "): write the letter composed");
    } else if (c == '\\') {
      const std::u32string* params = code_params(next);
      // At the end of the text next and param are 0, which the tests below report as an unknown
      // code or parameter.
      char32_t param = i + 2 < s.size() ? s[i + 2] : 0;
      if (next && std::u32string(U"sSIa").find(next) != std::u32string::npos) {
        m.faults.push_back("code \\" + utf8(next) + " is not used in the tables");
      } else if (!params) {
        m.faults.push_back("unknown code \"\\" + (next ? utf8(next) : std::string()) + "\"");
      } else if (!param || params->find(param) == std::u32string::npos) {
        m.faults.push_back("code \\" + utf8(next) + " with unknown parameter \"" + (param ? utf8(param) : "") + "\"");
      } else {
        m.codes.push_back("\\" + utf8(next) + utf8(param));
        m.writer_code = true;
      }
      // The letter and parameter are passed over even when the code is bad, so one mistake is not
      // reported again as stray characters.
      i += 2;
    } else if (c == '^') {
      // A pause marks the text as having writer codes but is not put in codes, so the two
      // languages may pause at different places.
      if (next >= '1' && next <= '9')
        m.writer_code = true, ++i;
      else
        m.faults.push_back("\"^\" without a digit 1 to 9");
    } else if (c == '~') {
      // The digit is consumed with the "~", so "~1" is one slot and no loose 1 is left behind.
      if (next >= '1' && next <= '3')
        m.slots.insert(static_cast<int>(next - '0')), ++i;
      else
        m.faults.push_back("\"~\" not followed by 1, 2 or 3");
    } else if (c == '&' || c == '*') {
      m.codes.push_back(utf8(c));
      m.writer_code = true;
    } else if (c == '|') {
      m.faults.push_back("the indent mark \"|\"");
    } else if (c == '#') {
      m.faults.push_back("a \"#\"");
    } else if (c == '\r' && next == '\n') {
      // Stepping over the LF keeps it from being reported as a lone one on the next round.
      ++m.crlf, ++i;
    } else if (c == '\r' || c == '\n') {
      m.faults.push_back("a lone CR or LF (lines are joined by CR LF, #n)");
    } else if (!printable(c)) {
      m.faults.push_back("character " + hex(c) + " that the fonts do not carry");
    }
    // c is still the character that began this step, so the letters inside a code do not count:
    // "\cR" in a Russian text does not make it Latin.
    if (cyrillic(c)) m.cyrillic = true;
    if (latin(c)) m.latin = true;
  }
  return m;
}

// Tries the longer endings first. "Hi/%" must give "/%"; with the single "%" tested earlier, the
// "/" would be left in the body and reported as an early halt.
std::string terminator(const std::string& t) {
  auto ends = [&](std::string_view e) { return t.size() >= e.size() && t.compare(t.size() - e.size(), e.size(), e) == 0; };
  if (ends("%%")) return "%%";
  if (ends("/%")) return "/%";
  if (ends("/")) return "/";
  if (ends("%")) return "%";
  return "";
}

bool has_any(std::string_view s, std::string_view chars) { return s.find_first_of(chars) != std::string_view::npos; }

// The checks of one text against its row, in one language.
void check_form(const KeyRow& row, const std::string& text, const Markup& m, int lines, std::vector<std::string>& faults) {
  const std::string term = terminator(text);
  const bool text_code = m.writer_code;
  switch (row.kind) {
    // A name obeys the rules for a label and, on top of them, holds no slot.
    case TextKind::name:
      if (!m.slots.empty()) faults.push_back("a name holds no slot");
      [[fallthrough]];
    case TextKind::label:
      if (text_code) faults.push_back("a label carries no writer code (\\x, ^d, &, *)");
      if (!term.empty()) faults.push_back("a label ends with no terminator");
      break;
    case TextKind::desc:
      if (text_code) faults.push_back("a description carries no markup");
      // "Heals 50%" passes only when its row has pct; "/" is refused either way.
      if (has_any(text, "/") || (!row.pct && has_any(text, "%")))
        faults.push_back("\"/\" or \"%\" in a typed text halts or ends it early");
      break;
    case TextKind::caption:
      if (has_any(text, "/%")) faults.push_back("a caption carries no terminator and no \"/\" or \"%\"");
      break;
    case TextKind::box: {
      std::string body;
      // A row with its own ending is held to exactly that one; otherwise any of the four
      // terminators will do. The ending is cut off first, so that only a "/" or "%" inside the
      // message is reported.
      if (!row.end.empty()) {
        if (text.size() < row.end.size() || text.compare(text.size() - row.end.size(), row.end.size(), row.end) != 0)
          faults.push_back("must end with \"" + row.end + "\"");
        body = text.substr(0, text.size() >= row.end.size() ? text.size() - row.end.size() : 0);
      } else if (term.empty()) {
        faults.push_back("a box message ends with \"/\", \"/%\", \"%\" or \"%%\"");
      } else {
        body = text.substr(0, text.size() - term.size());
      }
      if (has_any(body, "/") || (!row.pct && has_any(body, "%")))
        faults.push_back("\"/\" or \"%\" before the end halts or ends the message early");
      break;
    }
    case TextKind::choice: {
      // The closing code is three bytes long, a backslash, "C" and one digit, which is the 3 used
      // below.
      std::string code = "\\C" + std::to_string(row.choices);
      if (text.size() < 3 || text.compare(text.size() - 3, 3, code) != 0) {
        faults.push_back("a choice ends with \"" + code + "\" and nothing after it");
        break;
      }
      std::string body = text.substr(0, text.size() - 3);
      if (has_any(body, "/%")) faults.push_back("a choice carries no terminator");
      std::vector<std::string> parts;
      size_t from = 0;
      for (size_t amp; (amp = body.find('&', from)) != std::string::npos; from = amp + 1)
        parts.push_back(body.substr(from, amp - from));
      parts.push_back(body.substr(from));
      int options = 0;
      // Counts back from the last part and stops at the first one without three spaces. "Go?&
      // Yes&   No" splits into three parts and gives 2 options. Part 0, the text before the first
      // "&", is never counted.
      for (size_t i = parts.size(); i-- > 1 && parts[i].compare(0, 3, "   ") == 0;) ++options;
      // optlines is for choices whose options take a different number of lines than there are
      // choices; without it each choice has one line.
      const int option_lines = row.option_lines ? row.option_lines : row.choices;
      if (options != option_lines)
        faults.push_back("its last " + std::to_string(option_lines) + " line(s) must be the options, each \"&\" and three spaces");
      break;
    }
  }
  // A text without CR LF is one line, so two lines need exactly one join.
  if (m.crlf + 1 != lines)
    faults.push_back(lines == 1 ? "CR LF stands only in labels drawn on several lines"
                                : "must be " + std::to_string(lines) + " lines joined by CR LF");
  std::set<int> found(m.slots.begin(), m.slots.end());
  if (found != row.slots) {
    auto list = [](const std::set<int>& s) {
      std::string out;
      for (int n : s) out += (out.empty() ? "~" : " ~") + std::to_string(n);
      return out.empty() ? std::string("none") : out;
    };
    faults.push_back("slots " + list(found) + " where the catalogue gives " + list(row.slots));
  }
  if (!text.empty() && text.back() == ' ') faults.push_back("ends with a space");
}

// A box message fits the box's four lines; a choice puts its first option on
// line 3 (one or two options) or line 2 (three), where the cursor opens. Slots
// are tried with names of 2 and of 9 letters.
void check_layout(const KeyRow& row, const std::string& text, std::vector<std::string>& faults) {
  // Only rows that give a width or are marked talk have a known layout to test.
  if (!row.wrap && !row.talk) return;
  // A short and a long name show both ends: the long one can push a text onto an extra line, and
  // either can shift where the options land.
  for (const char* name : {"Ab", "Abcdefghi"}) {
    std::string filled = text;
    for (const char* slot : {"~1", "~2", "~3"})
      for (size_t at; (at = filled.find(slot)) != std::string::npos;) filled.replace(at, 2, name);
    BoxLayout l = lay_out_box_message(filled, row.wrap ? row.wrap : 33, row.talk);
    // Index 2 is the closing zero of "Ab" but a letter in the longer name, which tells the two
    // apart.
    std::string with = row.slots.empty() ? "" : std::string(" with a ") + (name[2] ? "9" : "2") + "-letter name";
    if (l.lines > 4) faults.push_back("takes " + std::to_string(l.lines) + " lines of the box's 4" + with);
    const int option_lines = row.option_lines ? row.option_lines : row.choices;
    if (row.kind == TextKind::choice && static_cast<int>(l.break_lines.size()) >= option_lines) {
      int first = l.break_lines[l.break_lines.size() - static_cast<size_t>(option_lines)];
      int want = row.choices == 3 ? 2 : 3;
      if (first != want)
        faults.push_back("its first option stands on line " + std::to_string(first) + ", not on line " +
                         std::to_string(want) + " where the cursor opens" + with);
    }
    // Without slots the second name would lay out the same text and repeat its faults.
    if (row.slots.empty()) break;
  }
}

// An empty script means that the text should be in the table's own language. The Russian side then
// objects only to Latin letters with no Cyrillic at all, so a mixed text or one of digits alone
// passes. A row marked as an exception is held to it, so a text translated later shows up until
// its mark is removed.
void check_script(const std::string& lang, const KeyRow& row, const Markup& m, std::vector<std::string>& faults) {
  const std::string& other = lang == "en" ? row.script_en : row.script_ru;
  if (lang == "en") {
    if (other.empty() && m.cyrillic) faults.push_back("Cyrillic in the English table");
    if (other == "ru" && !m.cyrillic) faults.push_back("catalogued as Russian text, but holds no Cyrillic");
  } else {
    if (other.empty() && m.latin && !m.cyrillic) faults.push_back("no Cyrillic in the Russian table");
    if (!other.empty() && m.cyrillic) faults.push_back("catalogued as Latin text, but holds Cyrillic");
  }
}

}  // namespace

// Plays through how the message fills the box, letter by letter, and gives the line count along
// with the lines that hard breaks lead to. "&" starts a line at once; otherwise a line breaks when
// a letter no longer fits. Codes, pauses, "/" and "%" take no width. Slots must be filled in
// beforehand, as they are counted like ordinary letters.
BoxLayout lay_out_box_message(const std::string& text, int wrap, bool talk) {
  BoxLayout out;
  std::u32string s = decode_utf8(text);
  // With talk the width stays 33 throughout: both the wrap given and the face codes below are
  // ignored.
  int limit = talk ? 33 : wrap, count = 0;
  long last_space = -1;
  bool star = false;
  for (size_t i = 0; i < s.size(); ++i) {
    char32_t c = s[i];
    if (c == '/' || c == '%') continue;
    if (c == '^' && i + 1 < s.size()) {
      ++i;
      continue;
    }
    if (c == '\\' && i + 2 < s.size()) {
      // "\F0" widens the line to 33 and any other "\F" narrows it to 28, from this point on.
      if (s[i + 1] == 'F' && !talk) limit = s[i + 2] == '0' ? 33 : 28;
      i += 2;
      continue;
    }
    if (c == '&') {
      out.break_lines.push_back(++out.lines);
      // Once a "*" has appeared, a new line that does not begin with its own "*" starts one letter
      // in.
      count = star && i + 1 < s.size() && s[i + 1] != '*' ? 1 : 0;  // the continuation indent
      // A later break must not go back to a space on a line that is already finished.
      last_space = -1;
      continue;
    }
    if (c == ' ') last_space = static_cast<long>(i);
    if (c == '*') star = true;
    if (count < limit) {
      ++count;
      continue;
    }
    // A full line breaks at its last space (from the third character on),
    // or right before this letter.
    ++out.lines;
    // Index 2 is counted from the start of the whole text, so the space in an opening "* " is no
    // place to break, while any space on a later line is.
    if (last_space >= 2) {
      // Goes back to the space, so the word after it is counted afresh on the new line. A space
      // that itself overflows is simply swallowed by the break.
      i = static_cast<size_t>(last_space);
      count = star ? 1 : 0;
    } else {
      // The letter that did not fit is already on the new line, hence 1, or 2 with the indent.
      count = star ? 2 : 1;
    }
    // Without this a word longer than a line would send the loop back to the same space forever.
    last_space = -1;
  }
  return out;
}

// ---- key uses in the code

std::vector<KeyUse> find_key_uses(const SourceFile& source) {
  // Finds only calls whose argument begins with a string literal free of backslashes. A "+" after
  // the literal marks it as the beginning of a key: a call with "item_" + n is recorded as the
  // prefix "item_".
  static const std::regex use(R"re(scr_lang_get_string\s*\(\s*"([^"\\]*)"\s*(\+)?)re");
  std::vector<KeyUse> uses;
  const std::string& s = source.content;
  for (auto it = std::sregex_iterator(s.begin(), s.end(), use); it != std::sregex_iterator(); ++it) {
    auto pos = static_cast<size_t>(it->position(0));
    // Lines count from 1, so the newlines before the call are one fewer than its line number.
    int line = 1 + static_cast<int>(std::count(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(pos), '\n'));
    uses.push_back({(*it)[1].str(), (*it)[2].matched, at(source.path, line)});
  }
  return uses;
}

// ---- the whole

std::vector<Finding> lint_tables(const TextTable& en, const TextTable& ru, const Catalogue& cat,
                                 const std::vector<SourceFile>& sources) {
  std::vector<Finding> out;
  auto error = [&](std::string where, std::string message) { out.push_back({true, std::move(where), std::move(message)}); };
  auto note = [&](std::string message) { out.push_back({false, "", std::move(message)}); };

  struct Lang {
    std::string code;
    const TextTable* table;
    // Points into the table's entries, which must stay in place during the run.
    std::map<std::string, const TextEntry*> first;  // the text the game finds
  };
  Lang langs[2] = {{"en", &en, {}}, {"ru", &ru, {}}};

  for (Lang& L : langs) {
    for (const TableIssue& i : L.table->issues) error(at(i.file, i.line), i.message);
    std::map<std::string, int> count;
    for (size_t n = 0; n < L.table->entries.size(); ++n) {
      const TextEntry& e = L.table->entries[n];
      std::string where = at(e.file, e.line);
      // From the second listing on, an entry is judged only as a duplicate and skips the checks of
      // its text.
      if (++count[e.key] > 1) {
        const TextEntry* f = L.first[e.key];
        // True when the first listing is the entry directly before this one.
        bool adjacent = n > 0 && &L.table->entries[n - 1] == f;
        // A repeat is accepted only for a key under "twice", as its second listing, directly after
        // the first. Even then the two texts have to differ.
        if (!cat.twice.count(e.key) || count[e.key] > 2 || !adjacent)
          error(where, e.key + ": listed again; the first text wins and this one is never shown");
        else if (f->text == e.text)
          error(where, e.key + ": its second listing repeats the first text");
        continue;
      }
      // Recorded before the row is looked up, so uncatalogued keys also take part in the key order
      // and the census.
      L.first[e.key] = &e;
      const KeyRow* row = cat.row(e.key);
      if (!row) {
        // Asked before the family, because an unshown key may also fit a family's pattern and
        // would then get the less useful message.
        if (cat.is_unshown(e.key))
          error(where, e.key + ": never shown by the game; keep it out of the table");
        else if (const Family* f = cat.family_of(e.key))
          error(where, e.key + ": not in the catalogue (family " + f->name + ")");
        else
          error(where, e.key + ": not in the catalogue, and of no family");
        continue;
      }
      Markup m = read_markup(e.text);
      std::vector<std::string> faults = m.faults;
      check_form(*row, e.text, m, L.code == "en" ? row->lines_en : row->lines_ru, faults);
      check_script(L.code, *row, m, faults);
      check_layout(*row, e.text, faults);
      for (const std::string& f : faults) error(where, e.key + ": " + f);
    }
    // A key under "twice" that is absent altogether is not reported here; its family's presence
    // check covers that.
    for (const std::string& k : cat.twice)
      if (count.count(k) && count[k] == 1)
        error(at(L.first[k]->file, L.first[k]->line), k + ": must be listed twice, on adjacent lines");
  }

  // Both languages carry the same codes, terminator and slots for a key.
  for (const auto& [key, e_en] : langs[0].first) {
    auto it = langs[1].first.find(key);
    const KeyRow* row = cat.row(key);
    // Keys found in one table only are left to the presence check, and codes-differ switches off
    // all three comparisons, not just that of the codes.
    if (it == langs[1].first.end() || !row || row->codes_differ) continue;
    Markup a = read_markup(e_en->text), b = read_markup(it->second->text);
    // The order of the codes counts too, as they are compared as a list. The error is placed at
    // the Russian entry, with the English one as the measure.
    if (a.codes != b.codes) error(at(it->second->file, it->second->line), key + ": its codes differ from the English text's");
    if (terminator(e_en->text) != terminator(it->second->text))
      error(at(it->second->file, it->second->line), key + ": its ending differs from the English text's");
    if (a.slots != b.slots) error(at(it->second->file, it->second->line), key + ": its slots differ from the English text's");
  }

  // Side-by-side editing wants the same keys in the same order.
  {
    // Only the first listing of a key counts, so a repeat in one table does not shift the
    // comparison. Orders a, b, c and a, c part at b (en) and c (ru); just that first parting is
    // noted.
    std::vector<std::string> order[2];
    for (int l = 0; l < 2; ++l) {
      std::set<std::string> seen_key;
      for (const TextEntry& e : langs[l].table->entries)
        if (seen_key.insert(e.key).second) order[l].push_back(e.key);
    }
    auto [a, b] = std::mismatch(order[0].begin(), order[0].end(), order[1].begin(), order[1].end());
    if (a != order[0].end() || b != order[1].end())
      note("the tables part in key order at " + (a != order[0].end() ? *a : std::string("(end)")) + " (en) and " +
           (b != order[1].end() ? *b : std::string("(end)")) + " (ru); keep them side by side");
  }

  // Presence, family by family.
  std::map<const Family*, std::array<int, 3>> seen;  // catalogued, in en, in ru
  for (const KeyRow& r : cat.rows) {
    const Family* f = cat.family_of(r.key);
    // A row without a family was already reported by parse_catalogue.
    if (!f) continue;
    auto& s = seen[f];
    ++s[0];
    for (int l = 0; l < 2; ++l) {
      bool present = langs[l].first.count(r.key) > 0;
      if (present) ++s[1 + l];
      // A missing key is an error only once its family is done; until then it merely shows in the
      // counts.
      if (!present && f->done)
        error(at(cat.file, r.line), r.key + ": missing from the " + (l == 0 ? "English" : "Russian") + " table");
    }
  }
  for (const Family& f : cat.families) {
    // A family with no rows gets three zeros here.
    auto s = seen[&f];
    std::string ref = "reference en " + std::to_string(f.ref_en) + " / ru " + std::to_string(f.ref_ru) + " / neither " +
                      std::to_string(f.ref_neither);
    if (f.done)
      note("family " + f.name + ": " + std::to_string(s[0]) + " keys, in both tables (" + ref + ")");
    else
      note("family " + f.name + ": still to come (" + ref + "); catalogued " + std::to_string(s[0]) + ", in en " +
           std::to_string(s[1]) + ", in ru " + std::to_string(s[2]));
  }

  // The keys the code looks up.
  for (const SourceFile& src : sources) {
    for (const KeyUse& u : find_key_uses(src)) {
      // A prefix is not a whole key, so "0" is added to make a sample: "item_" fits no number
      // range, but "item_0" fits "item_{0..9}".
      const Family* f = cat.family_of(u.prefix ? u.key + "0" : u.key);
      // A prefix is known when at least one catalogued key begins with it; a full key needs a row
      // of its own. Keys listed as unshown are accepted in both cases.
      bool known = u.prefix ? std::any_of(cat.rows.begin(), cat.rows.end(),
                                          [&](const KeyRow& r) { return r.key.compare(0, u.key.size(), u.key) == 0; }) ||
                                  cat.is_unshown(u.key + "0")
                            : cat.row(u.key) || cat.is_unshown(u.key);
      if (known) continue;
      std::string what = (u.prefix ? "keys beginning " : "") + u.key;
      // Code may run ahead of the texts: a lookup in a family still to come is a note, while any
      // other unknown key is an error.
      if (f && !f->done)
        note(u.where + ": looks up " + what + ", of family " + f->name + ", which is still to come");
      else
        error(u.where, "looks up " + what + ", which is not in the catalogue");
    }
  }

  // The reference census against our tables.
  for (const Census& c : cat.census) {
    // Index 0 is English and 1 is Russian, as in langs.
    int in[2] = {0, 0}, other[2] = {0, 0};
    for (int l = 0; l < 2; ++l)
      for (const auto& [key, e] : langs[l].first) {
        if (!c.matches(key)) continue;
        ++in[l];
        Markup m = read_markup(e->text);
        // Counts entries that seem untranslated: English ones with any Cyrillic, and Russian ones
        // with Latin letters but no Cyrillic.
        if (l == 0 ? m.cyrillic : (m.latin && !m.cyrillic)) ++other[l];
      }
    std::string line = "census " + c.what + ": " + std::to_string(c.count) + " keys in the reference; now in en " +
                       std::to_string(in[0]) + ", in ru " + std::to_string(in[1]);
    if (c.what == "en-holds-ru") line += "; English entries still in Russian " + std::to_string(other[0]);
    if (c.what == "ru-holds-en") line += "; Russian entries still in Latin letters " + std::to_string(other[1]);
    // The census informs and never fails, even when its counts differ from the reference.
    note(line);
  }
  return out;
}

}  // namespace lang
