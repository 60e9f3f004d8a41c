/*
 * Checks the game-wide state through the functions that work on it: scr_initgame() fills in the
 * new-game values, scr_murderer() answers from two flags, and dump_globals() and set_global() read
 * and write fields by name. They all use one shared global object, so a value that scr_initgame()
 * does not reset outlives a test unless the test puts it back.
 */
#include "core/global.h"

#include <gtest/gtest.h>

namespace {

TEST(GameState, NewGameDefaults) {
  // Dirtied first, so the checks below show a real reset and not values that were right already.
  global.plot = 7;
  global.flag[300] = 5;
  global.msg[3] = "hello";
  global.skill[4][2] = 6;
  global.border_alpha = 1;
  scr_initgame();

  // Counts over the whole array: twelve nonzero flags and the twelve settings below leave no room
  // for a stray one, such as flag[300] set above.
  int nonzero = 0;
  for (double f : global.flag) nonzero += f != 0;
  EXPECT_EQ(global.flag.size(), 9999u);
  EXPECT_EQ(nonzero, 12);
  const std::pair<int, double> settings[] = {{5, 72},  {6, 71},  {7, 125}, {8, 72},  {9, 71},   {10, 125},
                                             {11, 0.75}, {12, 2}, {16, 1}, {17, 1}, {20, 34}, {23, 34}};
  for (auto [i, v] : settings) EXPECT_DOUBLE_EQ(global.flag[i], v) << "flag " << i;

  for (const auto& m : global.msg) EXPECT_EQ(m, "%%");
  EXPECT_EQ(global.char_, (Numbers<3>{1, 0, 0}));
  EXPECT_EQ(global.hp[1], 30);
  EXPECT_EQ(global.hp, global.max_hp);
  EXPECT_EQ(global.battleskill, (Numbers<6>{0, 1, 3, 4, 0, 0}));
  EXPECT_EQ(global.skill[4][2], 0);
  EXPECT_EQ(global.charweapon[2], 1);
  EXPECT_EQ(global.charweapon[4], 3);
  EXPECT_EQ(global.armor[0], 1);
  EXPECT_EQ(global.item_key[0], 1);
  EXPECT_EQ(global.window_col, 8210248);
  EXPECT_EQ(global.window_col2, 8210248);
  EXPECT_EQ(global.window_col3, 2228224);
  EXPECT_EQ(global.window_col4, 2228224);
  EXPECT_EQ(global.plot, 0);
  EXPECT_EQ(global.border_alpha, 0);
  EXPECT_EQ(global.charname[1], "??????");
  EXPECT_EQ(global.enemyname[2], " ");
  EXPECT_EQ(global.charmove, (Numbers<3>{1, 1, 1}));
  EXPECT_EQ(global.einstance[0], eng::noone);
  EXPECT_EQ(global.charturn, -1);
  EXPECT_EQ(global.turntimer_max, 420);
  EXPECT_EQ(global.voi[99], 50);
  EXPECT_EQ(global.writerimg[9], 268);
  EXPECT_EQ(global.choice, -1);
  EXPECT_EQ(global.typer, 6);
}

TEST(GameState, DefaultsLeaveShellAndOwnedValues) {
  global.lang = "ru";
  global.lang_map["k"] = "v";
  global.border_enabled = 2;
  global.input_k[5] = 65;
  global.currentroom = 12;
  global.battledef[1] = 9;
  scr_initgame();
  EXPECT_EQ(global.lang, "ru");
  EXPECT_EQ(global.lang_map.at("k"), "v");
  EXPECT_EQ(global.border_enabled, 2);
  EXPECT_EQ(global.input_k[5], 65);
  EXPECT_EQ(global.currentroom, 12);
  EXPECT_EQ(global.battledef[1], 9);
  // A later scr_initgame() would keep these too, so they are put back by hand for the tests that
  // follow.
  global.lang = "en";
  global.lang_map.clear();
  global.border_enabled = 1;
  global.input_k[5] = 88;
}

TEST(GameState, Murderer) {
  // Either flag alone is enough, and the answer is a plain yes or no: 2 and 3 give 1, not 5.
  const struct {
    double kills, chain, expected;
  } cases[] = {{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {2, 3, 1}};
  for (const auto& c : cases) {
    scr_initgame();
    global.flag[44] = c.kills;
    global.flag[184] = c.chain;
    EXPECT_EQ(scr_murderer(), c.expected) << c.kills << " " << c.chain;
  }
}

TEST(GameState, ArrayKeepsOrder) {
  EXPECT_EQ(array(3, 1.5, 0), (std::vector<double>{3, 1.5, 0}));
  EXPECT_TRUE(array().empty());
}

TEST(GameState, DumpByGameNames) {
  scr_initgame();
  global.lang_map = {{"a_key", "text"}};
  nlohmann::json j = dump_globals();
  // The field is char_ because char is a C++ keyword; the dump drops the underscore.
  EXPECT_EQ(j["char"], nlohmann::json::array({1, 0, 0}));
  EXPECT_FALSE(j.contains("char_"));
  EXPECT_EQ(j["flag"].size(), 9999u);
  EXPECT_EQ(j["flag"][11], 0.75);
  EXPECT_EQ(j["msg"][0], "%%");
  EXPECT_EQ(j["skill"][2][0], 3);
  EXPECT_EQ(j["lang"], "en");
  EXPECT_EQ(j["lang_map"]["a_key"], "text");
  EXPECT_EQ(j["einstance"][1], eng::noone);
  EXPECT_EQ(j["input_k"][6], 32);
  EXPECT_EQ(j["hp"][1], 30);
  global.lang_map.clear();
}

TEST(GameState, SetByDumpNames) {
  scr_initgame();
  std::string error;
  // Text runs to the end of the argument, spaces included, and may be empty, as msg[0]= shows.
  // Numbers may be negative or fractional.
  for (const char* a : {"plot=12", "flag[26]=1", "char[1]=2", "skill[2][1]=5", "charname[1]=Kim Lee", "lang=ru",
                        "gild=-3.5", "msg[0]="})
    EXPECT_TRUE(set_global(a, error)) << a << ": " << error;
  EXPECT_EQ(global.plot, 12);
  EXPECT_EQ(global.flag[26], 1);
  EXPECT_EQ(global.char_[1], 2);
  EXPECT_EQ(global.skill[2][1], 5);
  EXPECT_EQ(global.charname[1], "Kim Lee");
  EXPECT_EQ(global.lang, "ru");
  EXPECT_EQ(global.gild, -3.5);
  EXPECT_EQ(global.msg[0], "");

  // Every wrong one names its fault and changes nothing.
  const std::pair<const char*, const char*> wrong[] = {
      {"plots=1", "no global named plots"},      {"plot", "not NAME=VALUE"},
      {"=1", "not NAME=VALUE"},                  {"flag=1", "is an array"},
      {"flag[9999]=1", "outside flag"},          {"flag[-1]=1", "bad index"},
      {"flag[x]=1", "bad index"},                {"flag[2=1", "bad index"},
      {"plot=ten", "needs a number"},            {"plot[0]=1", "outside plot"},
      {"skill[1]=2", "is an array"},             {"lang_map=x", "cannot be set"}};
  // Taken after the good assignments and compared after all the wrong ones, so a partial write by
  // any of them shows up.
  const nlohmann::json before = dump_globals();
  for (auto [a, why] : wrong) {
    error.clear();
    EXPECT_FALSE(set_global(a, error)) << a;
    // Matches only part of the message. flag[9999] counts as outside because the 9999 entries end
    // at index 9998.
    EXPECT_NE(error.find(why), std::string::npos) << a << ": " << error;
  }
  EXPECT_EQ(dump_globals(), before);
  scr_initgame();
  global.lang = "en";
}

}  // namespace
