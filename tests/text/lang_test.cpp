// The language service: lookup and its fallback, the slots, the switch and
// the settings key it writes, the first text of a repeated key, the sprites
// per language, and the table loader on garbled files.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "core/global.h"
#include "core/lang.h"
#include "core/lang_table.h"
#include "engine/gfx/draw.h"
#include "engine/assets/sprite_library.h"
#include "engine/gfx/font.h"
#include "engine/runtime/log.h"
#include "engine/runtime/platform.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Fixture tables in a temporary text folder, and a temporary save folder.
class LangService : public ::testing::Test {
 protected:
  // The text folder, the save folder and the global language outlive a test, so the two folders
  // are noted here and put back in TearDown. The tables plant the cases: twice_key stands twice in
  // one file, label stands in both English files, and ru_only is in Russian alone.
  void SetUp() override {
    old_dir_ = lang_text_dir();
    old_save_ = eng::platform().save_dir();
    text_.write("en/10-a.txt",
                "# comment\n"
                "greeting = Hello, ~1./\n"
                "twice_key = first\n"
                "twice_key = second\n"
                "label = Items\n");
    text_.write("en/20-b.txt", "later_file = from the second file\nlabel = never found\n");
    text_.write("ru/10-a.txt",
                "greeting = Привет, ~1./\n"
                "twice_key = первый\n"
                "twice_key = второй\n"
                "label = Вещи\n"
                "ru_only = только по-русски\n");
    lang_set_text_dir(text_.path().string());
    eng::platform().set_save_dir(save_.path().string());
    global.lang = "en";
    // Loads after the folder is set, because the load reads the tables from there.
    LANG_TEXTDATA_EN();
  }
  // Runs before the TempDir members are destroyed, so the global folders do not go on pointing at
  // removed directories. Clearing the map keeps the fixture's texts out of later tests.
  void TearDown() override {
    lang_set_text_dir(old_dir_);
    eng::platform().set_save_dir(old_save_);
    global.lang = "en";
    global.lang_map.clear();
  }
  // Empty when no settings file exists, so a search for "LANG=" then fails with a plain message.
  std::string setting() const {
    std::string path = save_.file("true_config.ini");
    return std::filesystem::exists(path) ? testing_support::read_file(path) : "";
  }

  TempDir text_, save_;
  std::string old_dir_, old_save_;
};

// The fallback is a fixed text and not the other language's: later_file exists in English, yet
// gives the fallback once the Russian table is loaded.
TEST_F(LangService, LookupAndFallback) {
  EXPECT_EQ(scr_lang_get_string("greeting"), "Hello, ~1./");
  EXPECT_EQ(scr_lang_get_string("later_file"), "from the second file");
  EXPECT_EQ(scr_lang_get_string("absent_key"), "-missingno-/%");
  // A key only the Russian table holds is missing in English.
  EXPECT_EQ(scr_lang_get_string("ru_only"), "-missingno-/%");
  LANG_TEXTDATA_RU();
  EXPECT_EQ(scr_lang_get_string("ru_only"), "только по-русски");
  EXPECT_EQ(scr_lang_get_string("later_file"), "-missingno-/%");
}

TEST_F(LangService, FirstTextOfARepeatedKeyWins) {
  EXPECT_EQ(scr_lang_get_string("twice_key"), "first");
  // Across files too: the earlier file's text stays.
  EXPECT_EQ(scr_lang_get_string("label"), "Items");
  LANG_TEXTDATA_RU();
  EXPECT_EQ(scr_lang_get_string("twice_key"), "первый");
}

TEST_F(LangService, SwitchRebuildsTheTableAndWritesTheSetting) {
  // Planted straight in the live map, since no table file holds this key. Only a load that drops
  // the old map can make it vanish.
  global.lang_map["stray_key"] = "left from before";
  std::string copied = scr_lang_get_string("label");

  scr_change_lang();
  EXPECT_EQ(global.lang, "ru");
  EXPECT_EQ(scr_lang_get_string("label"), "Вещи");
  // The old table is gone whole, not merged into the new one.
  EXPECT_EQ(scr_lang_get_string("stray_key"), "-missingno-/%");
  // Five Russian lines make four entries, as twice_key counts once. The failed lookup of stray_key
  // just before must not have added an entry either, or this would be 5.
  EXPECT_EQ(global.lang_map.size(), 4u);
  EXPECT_EQ(copied, "Items");  // a text copied before the switch keeps its language
  EXPECT_NE(setting().find("LANG=ru"), std::string::npos) << setting();

  scr_change_lang();
  EXPECT_EQ(global.lang, "en");
  EXPECT_EQ(scr_lang_get_string("label"), "Items");
  EXPECT_NE(setting().find("LANG=en"), std::string::npos) << setting();
}

TEST_F(LangService, SwitchKeepsTheRestOfTheSettingsFile) {
  // Here the file exists before the switch, with the language among settings of other kinds.
  // Finding LANG=ru alone would not do: the absence of LANG=en shows that the old line was
  // replaced and not joined by a second one.
  save_.write("true_config.ini", "[LANG]\nLANG=en\n[SCREEN]\nBORDER=2\nSCALE=1\n[GAMEJOLT]\nUSERNAME=someone\n");
  scr_change_lang();
  std::string text = setting();
  EXPECT_NE(text.find("LANG=ru"), std::string::npos) << text;
  EXPECT_EQ(text.find("LANG=en"), std::string::npos) << text;
  for (const char* kept : {"[SCREEN]", "BORDER=2", "SCALE=1", "USERNAME=someone"})
    EXPECT_NE(text.find(kept), std::string::npos) << kept << "\n" << text;
  for (const auto& f : std::filesystem::directory_iterator(save_.path()))
    EXPECT_NE(f.path().extension(), ".tmp") << "a temporary file was left: " << f.path();
}

TEST_F(LangService, AnyOtherCodeSwitchesToEnglish) {
  // The switch is not a plain toggle between two codes: "en" leads to "ru", while "ru" and an
  // unknown code such as "de" lead to "en".
  global.lang = "de";
  scr_change_lang();
  EXPECT_EQ(global.lang, "en");
  EXPECT_EQ(scr_lang_get_string("label"), "Items");
  EXPECT_NE(setting().find("LANG=en"), std::string::npos);
}

TEST_F(LangService, MissingTableFolderGivesTheFallbackAndALogLine) {
  // Moves the folder after SetUp has loaded a good table. The empty map below therefore shows that
  // a load which finds nothing still drops the old texts. Capture has to begin before the load to
  // catch its line.
  lang_set_text_dir(text_.file("nowhere"));
  eng::log_capture_begin();
  LANG_TEXTDATA_EN();
  std::string log = eng::log_capture_end();
  EXPECT_TRUE(global.lang_map.empty());
  EXPECT_EQ(scr_lang_get_string("label"), "-missingno-/%");
  EXPECT_NE(log.find("no table files"), std::string::npos) << log;
}

// Values are filled in one after another, slot 1 first. With "~1 ~2" and the values "~2" and "X",
// the first step gives "~2 ~2" and the second "X X". A value that holds its own slot is not filled
// again, which would never end.
TEST(LangSubst, Slots) {
  struct Case {
    const char* text;
    std::vector<std::string> values;
    const char* expected;
  };
  const Case cases[] = {
      {"~1 met ~1.", {"Bon"}, "Bon met Bon."},
      {"~1 and ~2", {"Bon"}, "Bon and ~2"},             // a slot above the values stays
      {"~3, ~1", {"a", "b"}, "~3, a"},
      {"no slots here", {"x"}, "no slots here"},
      {"~1", {"a", "b", "c"}, "a"},                      // values beyond the slots change nothing
      {"~1!", {"~2"}, "~2!"},                            // no second value: stays
      {"~1 ~2", {"~2", "X"}, "X X"},                     // slot 1's value is filled again at slot 2
      {"[~1]", {""}, "[]"},
      {"~1~1~1", {"~1"}, "~1~1~1"},                      // a value holding its own slot ends
  };
  for (const Case& c : cases) {
    // The number of values picks the overload. A case needs one to three of them, as any other
    // count falls to the last branch, which reads three.
    std::string got = c.values.size() == 1   ? scr_get_subst_string(c.text, c.values[0])
                      : c.values.size() == 2 ? scr_get_subst_string(c.text, c.values[0], c.values[1])
                                             : scr_get_subst_string(c.text, c.values[0], c.values[1], c.values[2]);
    EXPECT_EQ(got, c.expected) << c.text;
  }
}

TEST(LangSprites, OnePerLanguage) {
  struct Case {
    const char* name;
    double en, ru;
  };
  // The pairs are written out because no rule links them: most Russian numbers are the English one
  // plus 1, but spr_town_banners has 379 in English and 378 in Russian.
  const Case cases[] = {{"spr_hpname", 271, 272},       {"spr_manalogo", 286, 287},  {"spr_menu_captions", 256, 257},
                        {"spr_bmessage", 277, 278},     {"spr_town_banners", 379, 378},
                        {"spr_titlecard", 307, 308},    {"spr_avery_support", 314, 315}};
  for (const Case& c : cases) {
    global.lang = "en";
    EXPECT_EQ(scr_lang_set_sprite(c.name), c.en) << c.name;
    global.lang = "ru";
    EXPECT_EQ(scr_lang_set_sprite(c.name), c.ru) << c.name;
  }
  // These tests have no fixture to restore the language, so each sets it back itself.
  global.lang = "en";
}

TEST(LangSprites, AnyOtherNameIsThatSprite) {
  // Declared before the graphics, which get a pointer to it, so that it is destroyed after them.
  eng::SpriteLibrary sprites;
  eng::SpriteInfo closing;
  closing.number = 901;
  closing.name = "sprite287";  // a picture's name, not the Russian mana logo's number
  sprites.add(closing);
  eng::Graphics g{eng::RenderBackend::null, 640, 480};
  g.set_sprites(&sprites);
  // The function under test takes no library; it finds the sprite through the current graphics. An
  // unknown name gives -1 in both languages.
  g.make_current();
  for (const char* code : {"en", "ru"}) {
    global.lang = code;
    EXPECT_EQ(scr_lang_set_sprite("sprite287"), 901) << code;
    EXPECT_EQ(scr_lang_set_sprite("spr_no_such_picture"), -1) << code;
  }
  global.lang = "en";
}

TEST(LangTableFile, GarbledLinesAreSkippedAndReported) {
  struct Case {
    const char* what;
    std::string content;
    size_t entries;  // the good line "ok = fine" still loads
    const char* issue;
  };
  // Each case holds the good line, so one entry means that the bad line was dropped and the rest
  // kept. In the UTF-8 cases, 0xD0 begins a two-byte letter that the line end cuts short, and 0xC0
  // 0xAF spells "/" in two bytes where one is enough. The binary case gives its length because a C
  // string would end at the first zero byte: 10 bytes of good line, 4 of key, 3 of separator and 1
  // of text make 18.
  const Case cases[] = {
      {"byte-order mark", "\xEF\xBB\xBFok = fine\n", 1, "byte-order mark"},
      {"CR LF line ends", "ok = fine\r\n", 1, "CR at the end"},
      {"no separator", "ok = fine\njust words\n", 1, "no \" = \""},
      {"key with a space", "ok = fine\nbad key = x\n", 1, "not letters"},
      {"key with a dash", "ok = fine\nbad-key = x\n", 1, "not letters"},
      {"unknown escape", "ok = fine\nk = a#qb\n", 1, "unknown escape"},
      {"hash at the end", "ok = fine\nk = ab#\n", 1, "at the end of the text"},
      {"invalid UTF-8", "ok = fine\nk = \xFF\xFE\n", 1, "not valid UTF-8"},
      {"truncated UTF-8", "ok = fine\nk = \xD0\n", 1, "not valid UTF-8"},
      {"overlong UTF-8", "ok = fine\nk = \xC0\xAF\n", 1, "not valid UTF-8"},
      {"binary noise", std::string("ok = fine\n\x01\x02\x00\x03 = \x00\n", 18), 1, "not letters"},
      {"no final line end", "ok = fine", 1, nullptr},
  };
  for (const Case& c : cases) {
    lang::TextTable t;
    lang::parse_table_text(c.content, "t.txt", t);
    // Stops the test on a wrong count, since entries[0] is read next.
    ASSERT_EQ(t.entries.size(), c.entries) << c.what;
    EXPECT_EQ(t.entries[0].key, "ok") << c.what;
    EXPECT_EQ(t.entries[0].text, "fine") << c.what;
    if (c.issue) {
      ASSERT_FALSE(t.issues.empty()) << c.what;
      EXPECT_NE(t.issues.back().message.find(c.issue), std::string::npos) << c.what << ": " << t.issues.back().message;
    } else {
      EXPECT_TRUE(t.issues.empty()) << c.what;
    }
  }
}

TEST(LangTableFile, AFileTooLargeIsSkipped) {
  TempDir dir;
  dir.write("en/10-a.txt", "ok = fine\n");
  // One byte over the limit. Had the file been read, its single line would be reported for its
  // missing separator and not for its size.
  dir.write("en/20-huge.txt", std::string(lang::max_table_file_bytes + 1, 'x'));
  lang::TextTable t = lang::read_table_dir(dir.file("en"));
  ASSERT_EQ(t.entries.size(), 1u);
  ASSERT_EQ(t.issues.size(), 1u);
  EXPECT_NE(t.issues[0].message.find("too large"), std::string::npos);
}

TEST(LangTableFile, EscapesAndSpacesAsWritten) {
  lang::TextTable t;
  // Only the first " = " separates, so two of the three spaces after "a =" belong to the text and
  // "d" keeps "x = y". "#n" becomes CR LF and "#z" the zero-width space U+200B. Line numbers start
  // at 1.
  lang::parse_table_text("a =   three spaces&   kept\nb = two#nlines\nc = zero#zwidth\nd = x = y\n", "t.txt", t);
  ASSERT_EQ(t.entries.size(), 4u);
  EXPECT_EQ(t.entries[0].text, "  three spaces&   kept");  // the text starts after the first " = "
  EXPECT_EQ(t.entries[1].text, "two\r\nlines");
  EXPECT_EQ(t.entries[2].text, "zero\xE2\x80\x8Bwidth");
  EXPECT_EQ(t.entries[3].text, "x = y");
  EXPECT_EQ(t.entries[3].line, 4);
}

// The real tables, as the game loads them.
class RealTables : public ::testing::Test {
 protected:
  // There is no SetUp: each test loads the tables it needs from the text folder in force, which
  // LangService puts back after its own tests.
  void TearDown() override {
    global.lang = "en";
    global.lang_map.clear();
  }
};

TEST_F(RealTables, LabelsTheCodeComparesOrJoins) {
  LANG_TEXTDATA_EN();
  EXPECT_EQ(scr_lang_get_string("global_name_char1"), "Bon");
  // The "#n" of the table file has become CR LF by the time the text is looked up.
  EXPECT_EQ(scr_lang_get_string("misc_cantsell"), "You can't sell \r\nanything here");
  EXPECT_EQ(scr_get_subst_string(scr_lang_get_string("misc_itemget"), "Mint"), "\\T0\\F0Received Mint./");
  EXPECT_EQ(scr_lang_get_string("skill_name_6"), "Grim Grin");
  EXPECT_EQ(scr_lang_get_string("process_logo_draw_2"), "Press    to continue");
  // Every key the game looks up has a text, so no player sees the fallback.
  EXPECT_NE(scr_lang_get_string("devicemenu_F0"), "-missingno-/%");
  EXPECT_NE(scr_lang_get_string("weapon_name_2"), "-missingno-/%");

  LANG_TEXTDATA_RU();
  EXPECT_EQ(scr_lang_get_string("global_name_char1"), "Бон");
  EXPECT_EQ(scr_lang_get_string("skill_name_6"), "Grim Grin");
  EXPECT_EQ(scr_lang_get_string("devicemenu_draw_w_opacity"), "Непрозрачность");
  EXPECT_EQ(scr_get_subst_string(scr_lang_get_string("misc_itemget"), "Мята"), "\\T0\\F0Получено: Мята./");
  // "Дерев. меч" is exactly 10 letters: the abilities page narrows it.
  EXPECT_EQ(lang::decode_utf8(scr_lang_get_string("weapon_name_4")).size(), 10u);
  EXPECT_NE(scr_lang_get_string("weapon_desc_2"), "-missingno-/%");
}

TEST_F(RealTables, BothTablesHoldTheSameKeys) {
  LANG_TEXTDATA_EN();
  // A copy, because the next load replaces the global map.
  LangMap en = global.lang_map;
  LANG_TEXTDATA_RU();
  ASSERT_FALSE(en.empty());
  // Equal sizes and each English key found in Russian together prove that the key sets are the
  // same; either check alone would let extra keys through.
  EXPECT_EQ(en.size(), global.lang_map.size());
  for (const auto& [key, text] : en) EXPECT_TRUE(global.lang_map.count(key)) << key;
}

}  // namespace

namespace {

TEST(LangFonts, MainFontCarriesEveryLetterOfBothTables) {
  eng::Graphics g{eng::RenderBackend::null, 640, 480};
  g.make_current();
  eng::Font* main = g.fonts().get(0);
  ASSERT_NE(main, nullptr);
  // A letter the font lacks is drawn as its "?"; the check must see that.
  const eng::Glyph* question = main->glyph(U'?');
  ASSERT_NE(question, nullptr);
  auto carried = [&](char32_t c) {
    const eng::Glyph* g = main->glyph(c);
    return g && (c == U'?' || g->image.px != question->image.px || g->advance != question->advance);
  };
  // Tests the test: an emoji must count as lacking and a Cyrillic letter as carried, or the loops
  // below would prove nothing.
  ASSERT_FALSE(carried(U'\U0001F600'));
  ASSERT_TRUE(carried(U'\u0436'));
  // The signs beyond the alphabets that the table lint lets through.
  for (char32_t c : std::u32string(U"\u201F\u201D\u201C\u00AB\u00BB\u00E9\u00E0\u00A7\u0401\u0451"))
    EXPECT_TRUE(carried(c)) << static_cast<unsigned>(c);
  for (const char* code : {"en", "ru"}) {
    lang::TextTable t = lang::read_table_dir(lang_text_dir() + "/" + code);
    ASSERT_FALSE(t.entries.empty()) << code;
    std::set<char32_t> missing;
    for (const lang::TextEntry& e : t.entries)
      for (char32_t c : lang::decode_utf8(e.text))
        if (c != '\r' && c != '\n' && c != 0x200B && !carried(c)) missing.insert(c);
    // The message is built only on failure, when the set has a first element to read.
    EXPECT_TRUE(missing.empty()) << code << ": " << missing.size() << " letters without a glyph, first "
                                 << static_cast<unsigned>(*missing.begin());
  }
}

TEST(LangFonts, MainStandsForFontZero) {
  eng::Graphics g{eng::RenderBackend::null, 640, 480};
  g.make_current();
  // Starts from another font, so that 0 below can only come from the name "main". A number is
  // taken as it is, and another name is looked up.
  eng::draw_set_font(3);
  scr_lang_draw_set_font("main");
  EXPECT_EQ(eng::draw_get_font(), 0);
  scr_lang_draw_set_font(5);
  EXPECT_EQ(eng::draw_get_font(), 5);
  scr_lang_draw_set_font("fnt_small");
  EXPECT_EQ(eng::draw_get_font(), eng::font_find("fnt_small"));
}

}  // namespace
