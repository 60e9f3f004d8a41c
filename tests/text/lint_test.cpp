// The table lint over a small fixture: clean, it passes; each kind of fault
// makes it fail with a message that names the fault.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "core/lang_lint.h"

namespace {

// A family line gives a name, a state and the key pattern it covers; the other lines give a key,
// its kind and its limits. In "end=" an underscore stands for a space, so "^5_%" asks for the
// ending "^5 %". The clean fixture lists no talk_dup and still passes, because the family talk is
// only coming.
const char* const fixture_catalogue = R"(
family ui   1 1 1 done   ui_*
family talk 0 0 0 coming talk_*
twice talk_dup
unshown ui_desc_0
ui_label label
ui_name name
ui_lines label lines=2
ui_desc desc slots=1
ui_pct desc pct
ui_box box end=/%
ui_any box slots=2 wrap=28
ui_cut box end=^5_%
ui_choice choice choices=2 wrap=33
ui_one choice choices=1 optlines=2 wrap=33
ui_cap caption
ui_latin name script.ru=latin
talk_dup box
)";

// Holds the tables as lists of pairs and not as maps, so that the order of keys and repeated keys
// survive; several faults are about just these. Each run builds the tables and the catalogue anew,
// so a test can change the lines, run, and change them again.
struct Fixture {
  // A clean pair of tables, from which the tests depart by one change or a few. ui_any pauses with
  // ^2 in English and ^4 in Russian: the length of a pause may differ between the tables without
  // being a fault.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> lines = {
      {"en",
       {{"ui_label", "Items"},
        {"ui_name", "Bon"},
        {"ui_lines", "You can't #nsell"},
        {"ui_desc", "Heals ~1 a little."},
        {"ui_pct", "Gives 25% more."},
        {"ui_box", "\\F0Closed./%"},
        {"ui_any", "\\TA\\FA\\E1Hello^2, ~2./"},
        {"ui_cut", "Wait^5 %"},
        {"ui_choice", "\\T0\\F0&&   Yes&   No\\C2"},
        {"ui_one", "\\T0\\F0&&   One answer that&   runs over two lines\\C1"},
        {"ui_cap", "A quiet page^1 of the story"},
        {"ui_latin", "Grim Grin"}}},
      {"ru",
       {{"ui_label", "Вещи"},
        {"ui_name", "Бон"},
        {"ui_lines", "Нельзя #nпродавать"},
        {"ui_desc", "Немного лечит ~1."},
        {"ui_pct", "Даёт на 25% больше."},
        {"ui_box", "\\F0Закрыто./%"},
        {"ui_any", "\\TA\\FA\\E1Привет^4, ~2./"},
        {"ui_cut", "Постой^5 %"},
        {"ui_choice", "\\T0\\F0&&   Да&   Нет\\C2"},
        {"ui_one", "\\T0\\F0&&   Один ответ, что&   идёт в две строки\\C1"},
        {"ui_cap", "Тихая страница^1 истории"},
        {"ui_latin", "Grim Grin"}}}};
  // Empty unless a test fills it, so most tests check the tables without any code that looks keys
  // up.
  std::vector<lang::SourceFile> sources;

  // Changes the text in place, so the key order stays as it was and no order note is added. A key
  // not yet there goes to the end, which is how the cases with uncatalogued keys get theirs.
  void set(const std::string& lang, const std::string& key, const std::string& text) {
    for (auto& [k, t] : lines[lang])
      if (k == key) {
        t = text;
        return;
      }
    lines[lang].push_back({key, text});
  }
  // Takes out each entry with the key, so both of a repeated key go at once.
  void remove(const std::string& lang, const std::string& key) {
    auto& v = lines[lang];
    std::erase_if(v, [&](const auto& p) { return p.first == key; });
  }
  // Appends without looking for the key, unlike set, and so can make a repeated key.
  void add(const std::string& lang, const std::string& key, const std::string& text) { lines[lang].push_back({key, text}); }

  // Goes through the real parser, so that faults in the form of a line, such as a bad key or
  // broken UTF-8, reach the lint as issues of the table.
  lang::TextTable table(const std::string& lang) const {
    std::string content;
    for (const auto& [k, t] : lines.at(lang)) content += k + " = " + t + "\n";
    lang::TextTable out;
    lang::parse_table_text(content, lang + ".txt", out);
    return out;
  }

  std::vector<lang::Finding> run() const {
    std::vector<lang::Finding> findings;
    // The catalogue's own findings go in first, and those of the tables are joined to them.
    lang::Catalogue cat = lang::parse_catalogue(fixture_catalogue, "keys.txt", findings);
    auto more = lang::lint_tables(table("en"), table("ru"), cat, sources);
    findings.insert(findings.end(), more.begin(), more.end());
    return findings;
  }
};

// Leaves out the notes, which do not make a lint fail. Empty text therefore means that the tables
// pass.
std::string errors_of(const std::vector<lang::Finding>& findings) {
  std::string s;
  for (const auto& f : findings)
    if (f.error) s += f.where + ": " + f.message + "\n";
  return s;
}

TEST(TableLint, CleanFixturePasses) {
  Fixture f;
  auto findings = f.run();
  EXPECT_EQ(errors_of(findings), "");
  // The family still to come is named, not passed over.
  bool named = false;
  for (const auto& n : findings) named |= !n.error && n.message.find("family talk: still to come") != std::string::npos;
  EXPECT_TRUE(named);
}

struct FaultCase {
  const char* what;
  const char* lang;
  const char* key;
  const char* text;  // nullptr: the key is removed
  const char* expected;
};

TEST(TableLint, EachFaultFails) {
  const FaultCase cases[] = {
      {"unknown code", "en", "ui_box", "\\QAClosed./%", "unknown code"},
      {"unknown parameter", "en", "ui_box", "\\FZClosed./%", "unknown parameter"},
      {"code the tables never use", "en", "ui_box", "\\s1Closed./%", "not used in the tables"},
      {"pause without digit", "en", "ui_any", "\\TA\\FA\\E1Hello^, ~2./", "\"^\" without a digit"},
      {"writer code in a label", "en", "ui_label", "Items&more", "carries no writer code"},
      {"terminator on a label", "en", "ui_label", "Items/", "ends with no terminator"},
      {"slot in a name", "en", "ui_name", "Bon ~1", "a name holds no slot"},
      {"markup in a description", "en", "ui_desc", "Heals ~1^1 a little.", "carries no markup"},
      {"percent in a description", "en", "ui_desc", "Heals ~1 by 50%.", "halts or ends it early"},
      {"terminator on a caption", "en", "ui_cap", "A quiet page/", "carries no terminator"},
      {"box without terminator", "en", "ui_any", "\\TA\\FA\\E1Hello, ~2.", "a box message ends with"},
      {"box with the wrong ending", "en", "ui_box", "\\F0Closed./", "must end with \"/%\""},
      {"cut-off without its pause", "ru", "ui_cut", "Постой./%", "must end with \"^5 %\""},
      {"slash inside a message", "en", "ui_any", "\\TA\\FA\\E1Hel/lo, ~2./", "before the end"},
      {"choice count", "en", "ui_choice", "\\T0\\F0&&   Yes&   No\\C3", "ends with \"\\C2\""},
      {"choice options", "en", "ui_choice", "\\T0\\F0Pick one?&Yes&   No\\C2", "must be the options"},
      {"one option on one line where it takes two", "en", "ui_one", "\\T0\\F0&&&   One answer\\C1", "last 2 line(s) must be the options"},
      {"first option on the wrong line", "en", "ui_choice", "\\T0\\F0&   Yes&   No\\C2", "first option stands on line 2, not on line 3"},
      {"question too long for the options", "ru", "ui_choice", "\\T0\\F0Выбери одно из двух, только подумай хорошенько, прежде чем ответить мне&   Да&   Нет\\C2", "first option stands on line 4"},
      {"message too long for the box", "en", "ui_any",
       "\\TA\\FA\\E1Hello, ~2. This line of the box is long enough to run past the four lines of the box, "
       "once a long name fills the slot./",
       "takes 5 lines of the box's 4 with a 9-letter name"},
      {"missing slot", "en", "ui_desc", "Heals a little.", "slots none where the catalogue gives ~1"},
      {"slot above 3", "en", "ui_desc", "Heals ~1 and ~4.", "not followed by 1, 2 or 3"},
      {"CR LF outside a label on lines", "en", "ui_label", "It#nems", "CR LF stands only"},
      {"wrong line count", "ru", "ui_lines", "Нельзя продавать", "must be 2 lines"},
      {"a \"#\"", "en", "ui_label", "Item#s", "unknown escape"},
      {"the indent mark", "en", "ui_label", "It|ems", "indent mark"},
      {"a character the fonts lack", "en", "ui_label", "Item\u2019s", "fonts do not carry"},
      {"a decomposed letter", "ru", "ui_label", "Вещи\u0438\u0306", "combining mark"},
      {"a trailing space", "en", "ui_label", "Items ", "ends with a space"},
      {"Cyrillic in English", "en", "ui_label", "Вещи", "Cyrillic in the English table"},
      {"English in Russian", "ru", "ui_label", "Items", "no Cyrillic in the Russian table"},
      {"Cyrillic where Latin is kept", "ru", "ui_latin", "Грим", "holds Cyrillic"},
      {"codes differ", "ru", "ui_box", "\\FAЗакрыто./%", "codes differ from the English"},
      {"endings differ", "ru", "ui_any", "\\TA\\FA\\E1Привет, ~2./%", "ending differs from the English"},
      {"slots differ", "ru", "ui_any", "\\TA\\FA\\E1Привет, ~1./", "its slots differ"},
      {"missing key", "ru", "ui_name", nullptr, "ui_name: missing from the Russian table"},
      {"key not catalogued", "en", "ui_extra", "Extra", "ui_extra: not in the catalogue (family ui)"},
      {"key of no family", "en", "other_key", "Other", "of no family"},
      {"key never shown", "en", "ui_desc_0", "Nothing", "never shown by the game"},
      {"bad key", "en", "ui-label", "Items", "is not letters, digits and underscores"},
      {"invalid UTF-8", "en", "ui_label", "It\xC3ms", "not valid UTF-8"},
  };
  for (const FaultCase& c : cases) {
    // A fresh fixture for each case, so that one fault cannot hide or cause another.
    Fixture f;
    if (c.text)
      f.set(c.lang, c.key, c.text);
    else
      f.remove(c.lang, c.key);
    std::string errors = errors_of(f.run());
    // Looks for the expected words among the errors and allows others beside them: a line the
    // parser drops, for instance, also leaves its key missing from that table.
    EXPECT_NE(errors.find(c.expected), std::string::npos) << c.what << ": got\n" << errors;
  }
}

TEST(TableLint, OnlyTheNamedKeyMayBeListedTwiceAdjacent) {
  // The base for the three faults below: both tables list the key twice, one right after the
  // other, and the catalogue names it under "twice".
  Fixture ok;
  ok.add("en", "talk_dup", "First./");
  ok.add("en", "talk_dup", "Second./");
  ok.add("ru", "talk_dup", "Первый./");
  ok.add("ru", "talk_dup", "Второй./");
  EXPECT_EQ(errors_of(ok.run()), "");

  Fixture once = ok;
  // Removing takes both Russian entries, and one is put back.
  once.remove("ru", "talk_dup");
  once.add("ru", "talk_dup", "Первый./");
  EXPECT_NE(errors_of(once.run()).find("must be listed twice"), std::string::npos);

  Fixture apart = ok;
  apart.remove("en", "talk_dup");
  apart.add("en", "talk_dup", "First./");
  // The key in between is what parts the two entries. It is uncatalogued and brings an error of
  // its own, so the check searches for the wanted message alone.
  apart.add("en", "ui_extra_gap", "x");
  apart.add("en", "talk_dup", "Second./");
  EXPECT_NE(errors_of(apart.run()).find("talk_dup: listed again"), std::string::npos);

  Fixture other = ok;
  // ui_label is already in the table, so this makes a second entry of a key that the catalogue
  // does not name under "twice".
  other.add("en", "ui_label", "Again");
  EXPECT_NE(errors_of(other.run()).find("ui_label: listed again"), std::string::npos);
}

TEST(TableLint, KeysTheCodeLooksUp) {
  Fixture f;
  f.sources.push_back({"core/a.cpp",
                       "auto a = scr_lang_get_string(\"ui_label\");\n"
                       "auto b = scr_lang_get_string(\"ui_nope\");\n"
                       "auto c = scr_lang_get_string(\"talk_3\");\n"
                       "auto d = scr_lang_get_string(\"ui_desc_\" + id);\n"
                       "auto e = scr_lang_get_string(\"ui_desc_0\");\n"
                       "auto g = scr_lang_get_string(\"nothing_\" + id);\n"});
  auto findings = f.run();
  std::string errors = errors_of(findings);
  EXPECT_NE(errors.find("core/a.cpp:2: looks up ui_nope, which is not in the catalogue"), std::string::npos) << errors;
  EXPECT_NE(errors.find("core/a.cpp:6: looks up keys beginning nothing_"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("ui_label"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("talk_3"), std::string::npos) << errors;
  EXPECT_EQ(errors.find("ui_desc_"), std::string::npos) << errors;
  bool to_come = false;
  for (const auto& n : findings)
    to_come |= !n.error && n.message.find("looks up talk_3, of family talk, which is still to come") != std::string::npos;
  EXPECT_TRUE(to_come);
}

TEST(TableLint, SaysWhereTheTablesPartInOrder) {
  Fixture f;
  // Removing and adding again moves the key to the end with its text unchanged. The Russian table
  // then begins with ui_name against ui_label in English, which gives a note and not an error.
  f.remove("ru", "ui_label");
  f.add("ru", "ui_label", "Вещи");
  bool said = false;
  for (const auto& n : f.run())
    said |= !n.error && n.message.find("part in key order at ui_label (en) and ui_name (ru)") != std::string::npos;
  EXPECT_TRUE(said);
}

TEST(TableLint, BoxLayoutFollowsTheWriter) {
  struct Case {
    std::string text;
    int wrap;
    bool talk;
    int lines;
    // The lines that begin after an explicit "&", counted from 1; a line begun by wrapping is not
    // among them.
    std::vector<int> breaks;
  };
  const std::string a33(33, 'a');
  // Three "&" in the Yes and No case make four lines, with breaks at 2, 3 and 4. "aaaa " and 30
  // letters are 35 places, so the line breaks at the space. For "a b" and 40 letters, a break at
  // the space would leave 41 letters and need three lines; the expected two come from cutting
  // after 33 and leaving 10. The \F0 case passes a wrap of 28 and still fits 33 letters on its
  // line.
  const Case cases[] = {
      {a33, 33, false, 1, {}},
      {a33 + "a", 33, false, 2, {}},                               // no space: breaks before the 34th letter
      {"aaaa " + std::string(30, 'b'), 33, false, 2, {}},          // breaks at its last space
      {"\\FA" + std::string(28, 'a'), 33, false, 1, {}},          // a face: 28 letters a line
      {"\\FA" + std::string(29, 'a'), 33, false, 2, {}},
      {"\\FA" + std::string(29, 'a'), 33, true, 1, {}},           // not in a talk scene
      {"\\F0^1" + a33 + "/%", 28, false, 1, {}},                   // codes, pauses and ends take no place
      {"\\T0\\F0&&   Yes&   No\\C2", 33, false, 4, {2, 3, 4}},
      {"a b" + std::string(40, 'c'), 33, false, 2, {}},            // a space at position 2 is no break point
  };
  for (const Case& c : cases) {
    lang::BoxLayout l = lang::lay_out_box_message(c.text, c.wrap, c.talk);
    EXPECT_EQ(l.lines, c.lines) << c.text;
    EXPECT_EQ(l.break_lines, c.breaks) << c.text;
  }
}

TEST(TableLint, CatalogueFaults) {
  std::vector<lang::Finding> findings;
  lang::parse_catalogue("family ui 0 0 0 done ui_*\nui_a wordy\nui_b label lines=2 lines=x\nui_c box lines=2\n"
                        "ui_d choice\nzz_e label\nui_f label\nui_f label\n",
                        "keys.txt", findings);
  std::string errors = errors_of(findings);
  for (const char* expected : {"keys.txt:2: ui_a: kind must be", "keys.txt:3: ui_b: bad attribute \"lines=x\"",
                               "keys.txt:4: ui_c: only labels and descriptions", "keys.txt:5: ui_d: a choice",
                               "keys.txt:6: zz_e: belongs to no family", "keys.txt:8: ui_f: catalogued twice"})
    EXPECT_NE(errors.find(expected), std::string::npos) << expected << "\n" << errors;
}

}  // namespace
