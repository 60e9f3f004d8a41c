// Save files, the temporary save, loading with its fix-ups and its refusals,
// the slot summaries, "game.ini" and the key-binding files, in a temporary
// save directory.
#include "core/save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/global.h"
#include "core/items.h"
#include "core/lang.h"
#include "engine/audio/audio.h"
#include "engine/io/files.h"
#include "engine/io/ini_file.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/platform.h"
#include "engine/runtime/runner.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Fixture that gives each test its own temporary save directory and a fresh new-game state in room
// index 1. The globals and the platform's save directory outlive a single test, so SetUp builds
// the state anew and TearDown puts the directory back.
class Saves : public ::testing::Test {
 protected:
  TempDir dir;
  std::string old_save_dir;

  void SetUp() override {
    // Read before the directory is replaced; TearDown has no other source for the old path.
    old_save_dir = eng::platform().save_dir();
    eng::platform().set_save_dir(dir.path().string());
    global.lang = "en";
    LANG_TEXTDATA_EN();
    scr_initgame();
    global.currentroom = 1;
  }
  void TearDown() override {
    eng::platform().set_save_dir(old_save_dir);
    global.lang_map.clear();
  }
  // The result is dereferenced unchecked, so the file must exist when this is called. The name is
  // relative to the save directory, which SetUp points at `dir`; text_of reaches the same file
  // through its full path.
  std::vector<std::string> lines_of(const std::string& name) { return *eng::read_lines(name); }
  std::string text_of(const std::string& name) { return testing_support::read_file(dir.file(name)); }
  void write_lines(const std::string& name, const std::vector<std::string>& lines) {
    ASSERT_TRUE(eng::write_lines(name, lines));
  }
};

// A game state that differs from a new game in every kind of saved value.
void change_everything() {
  global.char_ = {1, 2, 4};
  global.charname[1] = "Ярослав";
  global.charname[5] = "T i x";
  global.gild = 123;
  global.mana = 12.5;
  global.xp = 260;
  global.lvl = 3;
  global.currentroom = 2;
  // Negative values, fractions and an exponent form are mixed in on purpose: the round trip has to
  // keep signs and all digits, not just small whole numbers.
  global.inv = -3;
  global.hp[2] = -12;
  global.max_hp[4] = 47;
  global.atk[1] = 14;
  global.def[3] = 7;
  global.mag[1] = 4;
  global.weapon = {4, 1, 0, 0, stop_mark, 0};
  global.armor = {1, 2, 3, 0, stop_mark, 0};
  global.charweapon[1] = 4;
  global.chararmor[2] = 3;
  global.skill[1][1] = 6;
  global.skill[1][10] = 0;  // entry 10 is not saved
  global.skill[2][1] = 8;
  global.item = {1, 5, 3, 0, 0, 0, 0, 0, 0, 0, stop_mark};
  global.item_key[0] = 1;
  global.flag[11] = 0.6;
  global.flag[6147] = 37.123456789012345;
  global.flag[44] = 2;
  global.flag[9998] = -1e-7;
  global.plot = 14;
  global.time = 216000.5;
  global.battleskill[1] = 6;
  // Comes after the worn weapons and armour are set, because plain assignment to those fields runs
  // no other code and would leave the derived bonuses as they were for the old equipment.
  refresh_equipment_bonuses();
}

TEST_F(Saves, NewGameSaveHasEveryLineInPlace) {
  ASSERT_TRUE(scr_saveprocess(0));
  const std::string text = text_of("file_ch1_0");
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(text.back(), '\n');
  const auto lines = lines_of("file_ch1_0");
  ASSERT_EQ(lines.size(), 10195u);
  const std::pair<int, std::string> spots[] = {
      {1, "1"},   {2, "0"},     {3, "0"},     {4, "??????"}, {5, "Avery"},  {8, "Tix"},   {11, "50"},
      {13, "1"},  {16, "1"},    {17, "0"},    {23, "1"},     {42, "30"},    {43, "30"},   {44, "8"},
      {46, "3"},  {57, "1"},    {74, "1"},    {82, "3"},     {97, "0"},     {107, "4"},   {124, "3"},
      {168, "1"}, {194, "72"},  {195, "71"},  {196, "125"},  {200, "0.75"}, {201, "2"},   {205, "1"},
      {206, "1"}, {10188, "0"}, {10190, "0"}, {10191, "1"},  {10192, "3"},  {10193, "4"}, {10195, "0"}};
  for (const auto& [line, value] : spots) EXPECT_EQ(lines[line - 1], value) << "line " << line;
}

TEST_F(Saves, InventoriesAndStopMarksLandOnTheirLines) {
  global.weapon[3] = 4;
  // The inventories are filled through the get functions, and the stop marks are checked
  // afterwards, so a get that overwrote a mark would show up as a line that is no longer 999.
  scr_itemget(2);
  scr_weaponget(1);
  scr_armorget(2);
  ASSERT_TRUE(scr_saveprocess(1));
  const auto lines = lines_of("file_ch1_1");
  EXPECT_EQ(lines[97 - 1], "4");     // weapon[3], sixth line of character 3's block
  EXPECT_EQ(lines[187 - 1], "999");  // item[10]
  EXPECT_EQ(lines[122 - 1], "999");  // weapon[4]
  EXPECT_EQ(lines[123 - 1], "999");  // armor[4]
  EXPECT_EQ(lines[167 - 1], "2");    // item[0]
}

TEST_F(Saves, RoundTripGivesTheSameStateDump) {
  change_everything();
  global.filechoice = 2;
  // Taken after filechoice is set and before the save, so the dump describes exactly the state
  // that goes into the slot.
  const nlohmann::json before = dump_globals();
  ASSERT_TRUE(scr_save());
  EXPECT_EQ(lines_of("file_ch1_2").size(), 10195u);

  // Wipes the changed state, so equality after the load can come only from the file. The slot
  // number is set again afterwards because scr_load takes the slot from filechoice.
  scr_initgame();
  global.msg[4] = "changed since";
  global.filechoice = 2;
  ASSERT_TRUE(scr_load());
  EXPECT_EQ(dump_globals(), before);
  EXPECT_EQ(global.charname[1], "Ярослав");
  // An exact comparison: the number must be written with enough digits to read back as the same
  // double.
  EXPECT_EQ(global.flag[6147], 37.123456789012345);
  EXPECT_EQ(global.msg[4], "%%");  // not in the file: back to its default
}

// Saves a state that the load has to correct, then checks the corrected globals and the two files.
// The slot keeps what was saved, while the temporary slot 9 receives the corrected state.
TEST_F(Saves, LoadFixUps) {
  change_everything();
  global.item_key[0] = 0;
  global.flag[14] = 1;
  global.flag[17] = 0.4;
  global.filechoice = 2;
  ASSERT_TRUE(scr_saveprocess(2));

  // Written after the slot, so the file still holds the full party {1, 2, 4}. The count is kept
  // apart from the globals: scr_initgame on the next line does not clear it.
  ASSERT_TRUE(memory_write_number("Bon", "Kills", 3));
  scr_initgame();
  global.filechoice = 2;
  ASSERT_TRUE(scr_load());
  EXPECT_EQ(global.char_, (Numbers<3>{1, 0, 0}));  // Avery was in the party after a kill
  EXPECT_EQ(global.item_key[0], 1);
  EXPECT_EQ(global.flag[14], 0);
  // flag[17] takes effect as the gain of the audio group; the flag itself stays 0.4, which is why
  // its line is not among the differing ones below.
  EXPECT_DOUBLE_EQ(eng::audio().group_gain(), 0.4);
  EXPECT_EQ(global.filechoice, 2);

  // The temporary slot is the loaded state after the fix-ups.
  const auto slot = lines_of("file_ch1_2"), temp = lines_of("file_ch1_9");
  ASSERT_EQ(temp.size(), slot.size());
  std::vector<int> differ;
  for (size_t i = 0; i < slot.size(); ++i)
    if (slot[i] != temp[i]) differ.push_back(static_cast<int>(i) + 1);
  EXPECT_EQ(differ, (std::vector<int>{2, 3, 168, 189 + 14}));
  // TearDown does not restore the gain, so the 0.4 would carry over into later tests.
  eng::audio().set_group_gain(1);
}

TEST_F(Saves, LoadGoesToTheSavedRoomAtTheEndOfTheFrame) {
  for (const char* room : {"room_a", "room_b", "room_c"})
    dir.write(std::string("rooms/") + room + ".tmj", R"({"layers": []})");
  eng::Engine engine;
  // Room numbers in a save are positions in this list, so 2 means room_c.
  engine.set_room_order({"room_a", "room_b", "room_c"}, dir.file("rooms"));
  ASSERT_TRUE(engine.enter_room(0));
  global.currentroom = 2;
  global.filechoice = 0;
  ASSERT_TRUE(scr_saveprocess(0));
  // Differs from the saved 2, so the room that is entered can only have come from the file.
  global.currentroom = 0;
  eng::log_capture_begin();
  ASSERT_TRUE(scr_load());
  EXPECT_NE(eng::log_capture_end().find("room 2"), std::string::npos);
  // The load only asks for the room; the change happens in the next step. Code that runs after
  // scr_load in the same frame still sees the old room.
  EXPECT_EQ(engine.room_name(), "room_a");
  engine.step();
  EXPECT_EQ(engine.room_name(), "room_c");
}

// Counterpart of the fix-up that cut {1, 2, 4} down to {1, 0, 0}: with id 2 absent, the same kill
// count leaves {1, 4, 0} as it is, including the 4 that was dropped there.
TEST_F(Saves, KillsLeaveAPartyWithoutAveryAlone) {
  global.char_ = {1, 4, 0};
  global.filechoice = 1;
  ASSERT_TRUE(scr_saveprocess(1));
  ASSERT_TRUE(memory_write_number("Bon", "Kills", 1));
  ASSERT_TRUE(memory_write_number("Avery", "met", 1));
  EXPECT_EQ(memory_read_number("Bon", "Kills", 0), 1);  // the second key left the first
  EXPECT_EQ(memory_read_number("Roui", "met", 0), 0);
  ASSERT_TRUE(scr_load());
  EXPECT_EQ(global.char_, (Numbers<3>{1, 4, 0}));
}

TEST_F(Saves, NameWithALineBreakStaysOneLine) {
  // Both break characters have to become one space each. Written raw, the newline would add a line
  // and move every later value down by one, which the line count and the next name would show.
  global.charname[3] = "Ro\nui\r";
  ASSERT_TRUE(scr_saveprocess(0));
  EXPECT_EQ(lines_of("file_ch1_0").size(), 10195u);
  ASSERT_TRUE(scr_load());
  EXPECT_EQ(global.charname[3], "Ro ui ");
  EXPECT_EQ(global.charname[4], "Melphis");
}

TEST_F(Saves, TempSaveKeepsTheSlot) {
  global.filechoice = 3;
  ASSERT_TRUE(scr_tempsave());
  // The temporary save goes to file 9 whatever slot is chosen, and must not leave filechoice
  // pointing there, or the next normal save would miss the player's slot.
  EXPECT_EQ(global.filechoice, 3);
  EXPECT_TRUE(eng::file_exists("file_ch1_9"));
  EXPECT_FALSE(eng::file_exists("file_ch1_3"));
}

TEST_F(Saves, SaveWritesTheSlotSummary) {
  change_everything();
  global.filechoice = 1;
  ASSERT_TRUE(scr_save());
  const eng::IniFile memory("game.ini");
  EXPECT_EQ(memory.read_string("F1", "name", ""), "Ярослав");
  // "wo" is flag[11], set to 0.6 by change_everything, and "char2" is the third party place.
  EXPECT_EQ(memory.read_number("F1", "wo", 0), 0.6);
  EXPECT_EQ(memory.read_number("F1", "time", 0), 216000.5);
  EXPECT_EQ(memory.read_number("F1", "char2", 0), 4);
  EXPECT_EQ(memory.read_number("F1", "wb3", 0), 34);
  int keys = 0;
  // Seven general keys, three colour values for each of four characters and "wo" make 20.
  // key_exists adds one for each key found, so a missing key lowers the sum.
  for (const char* k : {"name", "time", "lvl", "gild", "char0", "char1", "char2", "wr1", "wg1", "wb1",
                        "wr2",  "wg2",  "wb2", "wr3",  "wg3",   "wb3",   "wr4",   "wg4", "wb4", "wo"})
    keys += memory.key_exists("F1", k);
  EXPECT_EQ(keys, 20);
  // A full save also refreshes the temporary slot with the same content.
  EXPECT_EQ(lines_of("file_ch1_9"), lines_of("file_ch1_1"));
}

TEST_F(Saves, FailedSaveSaysSoAndLeavesTheSummary) {
  global.filechoice = 0;
  // A first good save creates the file and a summary to compare with later.
  ASSERT_TRUE(scr_save());
  const std::string memory_before = text_of("game.ini");
  // A folder where the file belongs: the file cannot be replaced.
  std::filesystem::remove(dir.file("file_ch1_0"));
  std::filesystem::create_directory(dir.file("file_ch1_0"));
  // Makes the state differ from the existing summary; a summary written despite the failure would
  // then change the text of "game.ini".
  global.gild = 999;
  eng::log_capture_begin();
  EXPECT_FALSE(scr_save());
  EXPECT_NE(eng::log_capture_end().find("file_ch1_0"), std::string::npos);
  EXPECT_EQ(text_of("game.ini"), memory_before);
  // Slot number 7 fails too, with no folder standing in its way.
  global.filechoice = 7;
  EXPECT_FALSE(scr_save());
}

// Spoils a good save in one way per case. A wrong line count, an unreadable number or an
// impossible room refuses the whole file and leaves the state alone; an id outside its range is
// corrected, logged, and the rest loads.
TEST_F(Saves, BadFilesAreRefusedOrClampedAndNeverCrash) {
  eng::Engine engine;
  // Three rooms, so index 3 in the case below is the first one outside the order.
  engine.set_room_order({"room_boot", "room_a", "room_b"}, dir.path().string());
  ASSERT_TRUE(scr_saveprocess(0));
  const std::vector<std::string> good = lines_of("file_ch1_0");

  // `spoil` edits a copy of the good lines and `loads` says whether scr_load must accept the
  // result.
  struct Case {
    const char* what;
    std::function<void(std::vector<std::string>&)> spoil;
    bool loads;
  };
  // The inner lambda captures by copy because it is stored in the table and runs after `line` and
  // `v` are gone. Lines count from one here as well.
  auto set = [](int line, std::string v) { return [=](std::vector<std::string>& l) { l[line - 1] = v; }; };
  // Positions follow the block layout: 17 + 25 * 2 + 7 = 74 is the worn weapon of character 2, and
  // 17 + 25 + 16 = 58 is a skill of character 1. The binary case passes its length, since the
  // bytes contain a zero that would otherwise end the string.
  const Case cases[] = {
      {"empty", [](auto& l) { l.clear(); }, false},
      {"one line", [](auto& l) { l.resize(1); }, false},
      {"cut in the blocks", [](auto& l) { l.resize(100); }, false},
      {"cut in the flags", [](auto& l) { l.resize(5000); }, false},
      {"one line short", [](auto& l) { l.pop_back(); }, false},
      {"20,000 lines", [](auto& l) { l.resize(20000, "0"); }, false},
      {"blank lines after the end", [](auto& l) { l.resize(10198, ""); }, true},
      {"a line of garbage", set(9, "12abc"), false},
      {"binary junk", set(300, std::string("\x01\xff\x00z", 4)), false},
      {"a number that is not finite", set(10188, "inf"), false},
      {"room outside the room order", set(14, "3"), false},
      {"room not whole", set(14, "1.5"), false},
      {"character id out of range", set(2, "7"), true},
      {"item id out of range", set(167, "42"), true},
      {"worn weapon out of range", set(17 + 25 * 2 + 7, "-3"), true},
      {"skill out of range", set(17 + 25 + 16, "1e9"), true},
      {"a name of garbage", set(4, "\x01\x02 ok"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> lines = good;
    c.spoil(lines);
    std::string content;
    for (const auto& l : lines) content += l + "\n";
    dir.write("file_ch1_0", content);
    // Removes what the previous case may have left, so that the file's presence afterwards shows
    // that this load wrote it.
    std::filesystem::remove(dir.file("file_ch1_9"));

    scr_initgame();
    // The good file holds plot 0, so 77 left in place proves that a refused load touched nothing,
    // and 0 proves that an accepted one took over.
    global.plot = 77;  // the state before the load
    global.filechoice = 0;
    eng::log_capture_begin();
    const bool loaded = scr_load();
    const std::string log = eng::log_capture_end();
    EXPECT_EQ(loaded, c.loads);
    if (loaded) {
      EXPECT_EQ(global.plot, 0);
      for (double ch : global.char_) EXPECT_TRUE(ch >= 0 && ch <= 5);
      // 999 is the stop mark and is a legal entry besides the ids 0 to 5.
      for (double it : global.item) EXPECT_TRUE((it >= 0 && it <= 5) || it == 999);
      EXPECT_TRUE(eng::file_exists("file_ch1_9"));
    } else {
      EXPECT_EQ(global.plot, 77);
      EXPECT_NE(log.find("refused"), std::string::npos) << log;
      EXPECT_EQ(text_of("file_ch1_0"), content);  // a refused file is left as it is
      EXPECT_FALSE(eng::file_exists("file_ch1_9"));
    }
    // The case's name decides this check: a name containing "range" also requires the log message.
    // Renaming such a case silently drops the check.
    if (loaded && std::string(c.what).find("range") != std::string::npos) {
      EXPECT_NE(log.find("out of range"), std::string::npos) << log;
    }
  }

  global.filechoice = 3;  // no file at all
  EXPECT_FALSE(scr_load());
}

TEST_F(Saves, SlotSummaries) {
  // Files of slots 1 and 3 only; slot 3 has no section in "game.ini".
  global.time = 216000;
  global.lvl = 4;
  global.gild = 12.2;
  global.charname[1] = "Kit";
  global.char_ = {1, 2, 0};
  global.filechoice = 1;
  ASSERT_TRUE(scr_save());
  // Writes only the file and no summary, which gives slot 3 a save without a section.
  ASSERT_TRUE(scr_saveprocess(3));

  SlotSummaryFields menu;
  scr_load_ini(menu);
  EXPECT_EQ(menu.FILE, (Numbers<4>{0, 1, 0, 1}));
  EXPECT_EQ(menu.NAME[0], "EMPTY");
  EXPECT_EQ(menu.NAME[2], "EMPTY");
  EXPECT_EQ(menu.TIME_STRING[0], "__:__");
  EXPECT_EQ(menu.NAME[1], "Kit");
  // 216000 counts are one hour, so 60 make a second.
  EXPECT_EQ(menu.TIME_STRING[1], "1:00:00");
  EXPECT_EQ(menu.LVL[1], 4);
  EXPECT_EQ(menu.GILD[1], 12.2);
  // The first index is the place in the party, the second the slot.
  EXPECT_EQ(menu.CHAR[1][1], 2);
  EXPECT_EQ(menu.WR1[1], 72);
  EXPECT_EQ(menu.WB4[1], 34);
  EXPECT_EQ(menu.WO[1], 0.75);
  // A file without a summary is still shown as present, with placeholder name, zero time and level
  // 1, unlike the "EMPTY" of a slot with no file.
  EXPECT_EQ(menu.NAME[3], "------");
  EXPECT_EQ(menu.TIME_STRING[3], "0:00:00");
  EXPECT_EQ(menu.LVL[3], 1);
  EXPECT_EQ(menu.GILD[3], 0);

  std::filesystem::remove(dir.file("game.ini"));
  // The same struct is filled again, so the values of the first call have to be overwritten, not
  // merely left out.
  scr_load_ini(menu);
  EXPECT_EQ(menu.NAME[1], scr_lang_get_string("devicemenu_F0"));
  EXPECT_EQ(menu.TIME_STRING[1], "__:__");
}

TEST_F(Saves, SlotSummaryNumbersOutOfRangeAreClamped) {
  global.filechoice = 2;
  // The slot needs a file, or the load would report it empty and never show the hand-written
  // numbers.
  ASSERT_TRUE(scr_saveprocess(2));
  std::ofstream(dir.file("game.ini"), std::ios::trunc)
      << "[F2]\nname=Kit\ntime=1e308\nlvl=-5\ngild=1e300\nchar0=1e9\nchar1=-3\nwr1=1e308\nwg1=-1e308\nwo=40\n";
  SlotSummaryFields menu;
  scr_load_ini(menu);
  EXPECT_EQ(menu.TIME_STRING[2], "9999:59:59");
  EXPECT_EQ(menu.LVL[2], 1);
  EXPECT_EQ(menu.GILD[2], 99999999);
  // Ids are not pulled to the nearest limit: both 1e9 and -3 become 0. The colours and "wo" are,
  // so 1e308 gives 255 and 40 gives 1.
  EXPECT_EQ(menu.CHAR[0][2], 0);
  EXPECT_EQ(menu.CHAR[1][2], 0);
  EXPECT_EQ(menu.WR1[2], 255);
  EXPECT_EQ(menu.WG1[2], 0);
  EXPECT_EQ(menu.WO[2], 1);
  std::ofstream(dir.file("game.ini"), std::ios::trunc) << "[F2]\ntime=-1e12\n";
  scr_load_ini(menu);
  EXPECT_EQ(menu.TIME_STRING[2], "0:00:00");
}

TEST_F(Saves, ANameThatIsNotUtf8LoadsAndDumps) {
  // A name of an old save in Latin-1: it loads, and the state dump of the
  // runner is valid JSON with the bad bytes replaced.
  global.charname[1] = "Andr\xE9";
  ASSERT_TRUE(scr_saveprocess(0));
  scr_initgame();
  global.filechoice = 0;
  ASSERT_TRUE(scr_load());
  // The load keeps the raw byte; only the dump replaces it, so saving again would not alter the
  // name.
  EXPECT_EQ(global.charname[1], "Andr\xE9");
  eng::Engine engine;
  eng::GameHooks hooks;
  hooks.dump_globals = [] { return dump_globals(); };
  // With exceptions turned off, invalid JSON comes back as a discarded value, which the next line
  // can test.
  const auto dump = nlohmann::json::parse(eng::dump_state_text(engine, hooks), nullptr, false);
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["globals"]["charname"][1], "Andr\uFFFD");
}

TEST_F(Saves, BindingFileRoundTripAndBadCodes) {
  global.input_k[4] = 65;
  global.input_k[10] = -1;  // the SHIFT alias turned off
  global.input_g[7] = 32773;
  ASSERT_TRUE(binding_file_write(2));
  const eng::IniFile written("config_2.ini");
  int keys = 0;
  for (int n = 0; n < 12; ++n)
    keys += written.key_exists("KEYBOARD_CONTROLS", std::to_string(n)) +
            written.key_exists("GAMEPAD_CONTROLS", std::to_string(n));
  // Twelve keyboard keys, twelve pad keys and the shoulder setting make 25.
  EXPECT_EQ(keys + written.key_exists("SHOULDERLB_REASSIGN", "SHOULDERLB_REASSIGN"), 25);

  const auto k_written = global.input_k;
  const auto g_written = global.input_g;
  // Overwrites every binding with a value that was not saved, so equality after the read proves
  // that each one was read.
  global.input_k.fill(1);
  global.input_g.fill(999);
  binding_file_read(2);
  EXPECT_EQ(global.input_k, k_written);
  EXPECT_EQ(global.input_g, g_written);

  // A missing key, a code no device has and a non-number keep the binding.
  dir.write("config_3.ini", "[KEYBOARD_CONTROLS]\n0=300\n1=abc\n2=-1\n3=39\n9=-1\n[GAMEPAD_CONTROLS]\n0=5\n1=32784\n");
  const auto k_before = global.input_k;
  const auto g_before = global.input_g;
  binding_file_read(3);
  EXPECT_EQ(global.input_k[0], k_before[0]);
  EXPECT_EQ(global.input_k[1], k_before[1]);
  // -1 means "turned off" and is accepted for entry 9, but not for entry 2, which keeps its old
  // key.
  EXPECT_EQ(global.input_k[2], k_before[2]);
  EXPECT_EQ(global.input_k[3], 39);
  EXPECT_EQ(global.input_k[9], -1);
  EXPECT_EQ(global.input_k[5], k_before[5]);
  EXPECT_EQ(global.input_g[0], g_before[0]);
  EXPECT_EQ(global.input_g[1], 32784);

  const auto k_now = global.input_k;
  binding_file_read(1);  // no file
  EXPECT_EQ(global.input_k, k_now);
}

}  // namespace
