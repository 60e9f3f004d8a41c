// The save dialog: the slot choice, the question, the save and its failure.
#include <gtest/gtest.h>

#include <filesystem>

#include "core/global.h"
#include "core/save.h"
#include "engine/audio/audio.h"
#include "frontend/obj_savemenu.h"
#include "tests/frontend/screens_fixture.h"

namespace {

using namespace screens_test;

// A game in a field room with the dialog just opened, as a save point opens it.
obj_savemenu* open_dialog(Game& g, double slot = 0) {
  g.start_in("room_woods3");
  g.step();
  global.filechoice = slot;
  global.charname[1] = "Bon";
  return g.engine->create<obj_savemenu>(0, 0);
}

TEST(SaveMenu, SlotChoiceWrapsIsDebouncedAndKeepsTheSlotWhenCancelled) {
  Game g;
  obj_savemenu* s = open_dialog(g, 0);
  EXPECT_EQ(global.interact, 1);
  EXPECT_EQ(global.currentroom, g.engine->room_index("room_woods3"));
  g.press(key_up);  // frames 1-3 ignore every key
  g.press(key_down);
  g.press(key_up);
  EXPECT_EQ(global.filechoice, 0);
  g.press(key_down);  // the fourth frame counts
  EXPECT_EQ(global.filechoice, 1);
  g.tap(key_up);
  g.tap(key_up);  // UP on FILE 1 selects FILE 4
  EXPECT_EQ(global.filechoice, 3);
  g.tap(key_down);  // DOWN on FILE 4 selects FILE 1
  EXPECT_EQ(global.filechoice, 0);
  g.tap(key_up);
  g.press(key_cancel);
  EXPECT_FALSE(g.engine->exists(s->id));
  EXPECT_EQ(global.interact, 0);
  EXPECT_EQ(global.filechoice, 3);  // the next dialog opens there
}

TEST(SaveMenu, YesHealsSavesAndSaysSo) {
  Game g;
  obj_savemenu* s = open_dialog(g, 1);
  global.hp[1] = 3;
  global.max_hp[1] = 20;
  global.gild = 42;
  g.steps(3);
  g.press(key_confirm);
  EXPECT_EQ(s->menu, 1);
  g.press(key_right);  // the toggle is not debounced
  EXPECT_EQ(s->coord, obj_savemenu::no);
  g.press(key_left);
  EXPECT_EQ(s->coord, obj_savemenu::yes);
  g.steps(3);
  g.press(key_enter);
  EXPECT_EQ(s->coord, obj_savemenu::saved);
  EXPECT_EQ(global.hp[1], 20);
  EXPECT_EQ(s->name, "Bon");
  EXPECT_TRUE(eng::audio().is_playing(52));
  EXPECT_TRUE(std::filesystem::exists(g.dir.file(save_file_name(1))));
  EXPECT_TRUE(std::filesystem::exists(g.dir.file(save_file_name(temp_slot))));
  EXPECT_NE(testing_support::read_file(g.dir.file("game.ini")).find("gild=42"), std::string::npos);
  // Keys count again from the fourth frame after the save.
  g.press(key_confirm);
  g.press(key_enter);
  g.press(key_confirm);
  EXPECT_TRUE(g.engine->exists(s->id));
  g.press(key_enter);
  EXPECT_FALSE(g.engine->exists(s->id));
  EXPECT_EQ(global.interact, 0);
}

TEST(SaveMenu, NoOrCancelCloseWithoutSaving) {
  for (SDL_Keycode how : {key_confirm, key_shift}) {
    Game g;
    obj_savemenu* s = open_dialog(g);
    g.steps(3);
    g.press(key_confirm);
    g.press(key_right);  // No
    g.steps(3);
    g.press(how);
    EXPECT_FALSE(g.engine->exists(s->id));
    EXPECT_EQ(global.interact, 0);
    EXPECT_FALSE(std::filesystem::exists(g.dir.file(save_file_name(0))));
  }
}

TEST(SaveMenu, AFailedSaveSaysItFailed) {
  Game g;
  obj_savemenu* s = open_dialog(g, 2);
  // A folder where the slot's file belongs: the file cannot be written.
  std::filesystem::create_directory(g.dir.file(save_file_name(2)));
  g.steps(3);
  g.press(key_confirm);
  g.steps(3);
  g.press(key_confirm);
  EXPECT_EQ(s->coord, obj_savemenu::failed);
  EXPECT_TRUE(eng::audio().is_playing(43));
  EXPECT_FALSE(eng::audio().is_playing(52));
  EXPECT_EQ(s->name, "------");  // the summary was not written
  EXPECT_FALSE(std::filesystem::exists(g.dir.file("game.ini")));
  g.steps(3);
  g.press(key_cancel);
  EXPECT_FALSE(g.engine->exists(s->id));
  EXPECT_EQ(global.interact, 0);
}

TEST(SaveMenu, WindowAndNameComeFromTheSummaryOfTheSlotItOpenedOn) {
  Game g;
  g.dir.write("game.ini", "[F1]\nname = Skully\nwr1 = 200\nwo = 0.5\n[F2]\nname = Other\n");
  obj_savemenu* s = open_dialog(g, 1);
  EXPECT_EQ(s->name, "Skully");
  EXPECT_EQ(s->wr1, 200);
  EXPECT_EQ(s->wg1, 0);  // a missing colour reads 0
  EXPECT_EQ(s->wo, 0.5);
  g.steps(3);
  g.press(key_down);
  g.press(key_confirm);
  EXPECT_EQ(s->name, "Skully");  // not FILE 3's
  EXPECT_EQ(global.filechoice, 2);
}

}  // namespace
