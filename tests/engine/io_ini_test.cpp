/*
 * Runs eng::IniFile against real files in a temporary save directory. Values are read with a
 * fallback for what is absent or unusable, and changes reach the disk through close() or when the
 * object goes out of scope. The tests therefore keep the first object in a block of its own and
 * open a second one, or read the raw bytes, to see what was stored. Damaged input must yield what
 * can still be read, and a file that was only read must stay the same byte for byte.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "engine/io/files.h"
#include "engine/io/ini_file.h"
#include "engine/runtime/log.h"
#include "io_temp_dir.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {

// Takes a std::string and writes in binary mode, so NUL bytes, CR LF and invalid UTF-8 reach the
// file unchanged.
void put_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

}  // namespace

TEST(Ini, RoundTrip) {
  TempSaveDir t;
  {
    eng::IniFile ini("true_config.ini");
    // The file does not exist yet, so these reads give their fallbacks.
    EXPECT_EQ(ini.read_string("LANG", "LANG", "en"), "en");
    EXPECT_EQ(ini.read_number("SCREEN", "BORDER", 1), 1);
    ini.write_string("LANG", "LANG", "ru");
    ini.write_number("SCREEN", "BORDER", 2);
    ini.write_number("F1", "wo", 0.75);
    // Twelve digits: too many for a 32-bit integer or for the six digits a stream prints by
    // default.
    ini.write_number("F1", "time", 123456789012.0);
    ini.write_number("F1", "roll", 0.1 + 0.2);
    // Spaces at the ends are trimmed from unquoted values, so this text returns whole only if it
    // is stored quoted, with its inner quotes kept.
    ini.write_string("F1", "name", "  Ёжик \"the\" hedgehog ");
    // A raw line break would split the entry in two, so it is stored as a space and reads back as
    // "two lines".
    ini.write_string("F1", "broken", "two\nlines");
    ini.write_string("F1", "gone", "x");
    ini.remove_key("F1", "gone");
    ini.write_string("OLD", "k", "v");
    ini.remove_section("OLD");
    // Closing here reports whether the write worked, before the second object opens the same file.
    EXPECT_TRUE(ini.close());
  }
  eng::IniFile ini("true_config.ini");
  EXPECT_EQ(ini.read_string("LANG", "LANG", "en"), "ru");
  EXPECT_EQ(ini.read_number("SCREEN", "BORDER", 1), 2);
  EXPECT_EQ(ini.read_number("F1", "wo", 0), 0.75);
  EXPECT_EQ(ini.read_number("F1", "time", 0), 123456789012.0);
  EXPECT_EQ(ini.read_number("F1", "roll", 0), 0.1 + 0.2);
  EXPECT_EQ(ini.read_string("F1", "name", ""), "  Ёжик \"the\" hedgehog ");
  EXPECT_EQ(ini.read_string("F1", "broken", ""), "two lines");
  EXPECT_FALSE(ini.key_exists("F1", "gone"));
  EXPECT_FALSE(ini.section_exists("OLD"));
  // Names ignore case, as the game's hand-edited files may differ.
  EXPECT_EQ(ini.read_string("lang", "Lang", "en"), "ru");
  // A text read as a number gives the fallback.
  EXPECT_EQ(ini.read_number("LANG", "LANG", -1), -1);
}

TEST(Ini, ReadingNeverWritesTheFile) {
  TempSaveDir t;
  // The comment, the uneven spacing and the mixed quoting are details a rewrite would be likely to
  // alter, so equal bytes show that nothing was written.
  const std::string text = "; hand-made\n[GAMEJOLT]\nUSERNAME = someone\nTOKEN=\"abc\"\n";
  put_file(t.path("true_config.ini"), text);
  {
    eng::IniFile ini("true_config.ini");
    EXPECT_EQ(ini.read_string("GAMEJOLT", "USERNAME", ""), "someone");
    EXPECT_EQ(ini.read_string("GAMEJOLT", "TOKEN", ""), "abc");
    ini.remove_key("GAMEJOLT", "NOSUCHKEY");  // removing nothing changes nothing
  }
  EXPECT_EQ(*eng::read_file("true_config.ini"), text);
  // An absent file is not made by reading.
  { eng::IniFile ini("game.ini"); }
  EXPECT_FALSE(eng::file_exists("game.ini"));
}

TEST(Ini, BadFilesReadTheirDefaultsAndStayAsTheyAre) {
  TempSaveDir t;
  std::mt19937 rng(3);
  // With the fixed seed the same 4096 bytes come up in every run.
  std::string binary(4096, '\0');
  for (char& c : binary) c = static_cast<char>(rng());
  struct Case {
    const char* what;
    std::string text;
    std::string lang;  // what [LANG] LANG reads, "en" being the default
    double border;     // what [SCREEN] BORDER reads, 1 being the default
  };
  // Damage costs as little as possible: an unclosed [LANG loses its own key, but [SCREEN] after it
  // still reads 0. The size limit is the exception: 15 bytes of header plus max_bytes is over it,
  // so even the good LANG line is ignored. The s suffix keeps the text after an embedded NUL,
  // which would otherwise end the literal.
  const Case cases[] = {
      {"empty", "", "en", 1},
      {"binary", binary, "en", 1},
      {"NUL inside", "[LANG]\nLANG=ru\n\0\0garbage\n[SCREEN]\nBORDER=2\n"s, "ru", 2},
      {"too large", "[LANG]\nLANG=ru\n" + std::string(eng::IniFile::max_bytes, '#'), "en", 1},
      {"unclosed section", "[LANG\nLANG=ru\n[SCREEN]\nBORDER=0\n", "en", 0},
      {"lines without =", "[LANG]\nru\nLANG\n[SCREEN]\nBORDER=2\n", "en", 2},
      {"keys before any section", "LANG=ru\nBORDER=2\n", "en", 1},
      {"number with garbage", "[SCREEN]\nBORDER=2x\n", "en", 1},
      {"number too large", "[SCREEN]\nBORDER=1e999\n", "en", 1},
      {"bad UTF-8 text", "[LANG]\nLANG=\xff\xfe\n", "\xff\xfe", 1},
      {"CR LF and spaces", "[LANG]\r\n  LANG = ru \r\n[SCREEN]\r\nBORDER = 0\r\n", "ru", 0},
      {"no line end at the end", "[SCREEN]\nBORDER=2", "en", 2},
  };
  for (const Case& c : cases) {
    put_file(t.path("true_config.ini"), c.text);
    // Capturing covers the object's whole life, its destruction included, so messages about bad
    // files stay out of the test output.
    eng::log_capture_begin();
    {
      eng::IniFile ini("true_config.ini");
      EXPECT_EQ(ini.read_string("LANG", "LANG", "en"), c.lang) << c.what;
      EXPECT_EQ(ini.read_number("SCREEN", "BORDER", 1), c.border) << c.what;
      EXPECT_EQ(ini.read_string("NONE", "NONE", "d"), "d") << c.what;
    }
    eng::log_capture_end();
    // The explicit limit of 4 MiB leaves room to read back the file that is too large for IniFile.
    EXPECT_EQ(*eng::read_file("true_config.ini", 4u << 20), c.text) << c.what << ": reading changed the file";
  }
}

TEST(Ini, WritingABadFileKeepsWhatCouldBeRead) {
  TempSaveDir t;
  // The unreadable line stands between two good sections, so both what precedes it and what
  // follows it must survive the rewrite.
  put_file(t.path("game.ini"), "[Bon]\nKills=3\n\xff\xff\0\n[F0]\nname=Mira\n"s);
  {
    eng::IniFile ini("game.ini");
    // One change is enough to have the file written when the block ends.
    ini.write_number("Avery", "met", 1);
  }
  eng::IniFile ini("game.ini");
  EXPECT_EQ(ini.read_number("Bon", "Kills", 0), 3);
  EXPECT_EQ(ini.read_string("F0", "name", ""), "Mira");
  EXPECT_EQ(ini.read_number("Avery", "met", 0), 1);
}

TEST(Ini, AFailedWriteSaysSoAndKeepsTheOldFile) {
  TempSaveDir t;
  fs::create_directory(t.path("config_0.ini"));  // a folder where the file should be
  eng::log_capture_begin();
  eng::IniFile ini("config_0.ini");
  ini.write_number("KEYBOARD_CONTROLS", "0", 40);
  EXPECT_FALSE(ini.close());
  // The capture runs from opening to closing, and the message must name the file that could not be
  // written.
  std::string log = eng::log_capture_end();
  EXPECT_NE(log.find("config_0.ini"), std::string::npos) << log;
  EXPECT_TRUE(fs::is_directory(t.path("config_0.ini")));
  // The failed close still counts as closing: the second call does not try the write again, which
  // would fail once more, and returns true.
  EXPECT_TRUE(ini.close());  // already closed: nothing more happens
}
