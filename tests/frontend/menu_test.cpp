// The title menu: its rows, debounce, the file card, Continue, a new game,
// the language row and the last row.
#include <gtest/gtest.h>

#include <functional>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/obj_time.h"
#include "core/save.h"
#include "engine/audio/audio.h"
#include "frontend/device_menu.h"
#include "frontend/process_logo.h"
#include "tests/frontend/screens_fixture.h"

namespace {

using screens_test::Game;
using namespace screens_test;

// The menu standing in room_menu, created now (as the logo's end makes it),
// after `files` has written what the menu should find.
device_menu* open_menu(Game& g, const std::function<void()>& files = {}) {
  g.start_in("room_menu");
  if (files) files();
  g.step();
  if (auto* logo = g.find<PROCESS_LOGO>()) g.engine->destroy(*logo);
  return g.engine->create<device_menu>(0, 0);
}

// A save of slot `slot` from the new game's state, with its summary.
void write_slot(double slot, double room) {
  const double keep = global.filechoice;
  global.filechoice = slot;
  global.currentroom = room;
  ASSERT_TRUE(scr_save());
  global.filechoice = keep;
}

TEST(Menu, RowsWrapAndMovesAreNotDebounced) {
  Game g;
  device_menu* m = open_menu(g);
  g.press(key_up);  // in the very first frame
  EXPECT_EQ(m->menucoord[0], 6);
  EXPECT_TRUE(eng::audio().is_playing(40));
  g.tap(key_down);
  EXPECT_EQ(m->menucoord[0], 0);
  for (int i = 0; i < 6; ++i) g.tap(key_down);
  EXPECT_EQ(m->menucoord[0], 6);
}

TEST(Menu, ConfirmDebounceAndConfirmBeatsCancel) {
  Game g;
  device_menu* m = open_menu(g);
  g.press(key_confirm);  // frame 1: ignored
  g.press(key_enter);    // frame 2: ignored
  EXPECT_EQ(m->menunum, device_menu::main_list);
  g.press(key_confirm);  // frame 3: NEW GAME
  EXPECT_EQ(m->menunum, device_menu::controls);
  g.press(key_cancel);  // the two frames after a confirm ignore cancel too
  g.press(key_shift);
  EXPECT_EQ(m->menunum, device_menu::controls);
  g.hold(key_confirm);
  g.hold(key_cancel);
  g.step();  // both at once: the confirm acts
  g.release(key_confirm);
  g.release(key_cancel);
  EXPECT_EQ(m->menunum, device_menu::act_card);
  // The act card and the fade take no input.
  g.tap(key_cancel);
  g.tap(key_down);
  EXPECT_EQ(m->menunum, device_menu::act_card);
  EXPECT_EQ(m->menucoord[0], 0);
}

TEST(Menu, ControlsOverviewCancelReturnsAndUpDownChangeNothing) {
  Game g;
  device_menu* m = open_menu(g);
  g.steps(3);
  g.tap(key_confirm);
  ASSERT_EQ(m->menunum, device_menu::controls);
  g.steps(3);
  g.tap(key_down);
  g.tap(key_up);
  EXPECT_EQ(m->menucoord[0], 0);
  EXPECT_EQ(m->menunum, device_menu::controls);
  g.tap(key_shift);
  EXPECT_EQ(m->menunum, device_menu::main_list);
  EXPECT_TRUE(eng::audio().is_playing(42));
}

TEST(Menu, FileRowsOpenOnlyWithTheirSaveAndTheTemporarySave) {
  const struct {
    const char* name;
    bool slot_file, temp_file;
    bool opens;
  } cases[] = {
      {"both", true, true, true},
      {"no temporary save", true, false, false},
      {"no slot save", false, true, false},
      {"neither", false, false, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    device_menu* m = open_menu(g, [&] {
      if (c.slot_file) write_slot(1, 5);
      if (!c.temp_file) std::remove(g.dir.file(save_file_name(temp_slot)).c_str());
      if (c.temp_file && !c.slot_file) {
        EXPECT_TRUE(scr_tempsave());
      }
    });
    g.steps(3);
    g.tap(key_down);
    g.tap(key_down);  // FILE 2
    g.tap(key_confirm);
    EXPECT_EQ(m->menunum, c.opens ? device_menu::file_card : device_menu::main_list);
    EXPECT_EQ(eng::audio().is_playing(43), !c.opens);
    EXPECT_EQ(global.filechoice, c.opens ? 1 : 0);
  }
}

TEST(Menu, FileCardBackByConfirmOrCancel) {
  for (SDL_Keycode back : {key_confirm, key_cancel}) {
    Game g;
    device_menu* m = open_menu(g, [] { write_slot(0, 5); });
    g.steps(3);
    g.tap(key_down);
    g.tap(key_confirm);
    ASSERT_EQ(m->menunum, device_menu::file_card);
    g.steps(3);
    if (back == key_confirm) {
      g.tap(key_up);  // UP toggles to Back
      EXPECT_EQ(m->menucoord[1], 1);
    }
    g.tap(back);
    EXPECT_EQ(m->menunum, device_menu::main_list);
    EXPECT_EQ(m->menucoord[1], 0);
    EXPECT_TRUE(eng::audio().is_playing(back == key_confirm ? 41 : 42));
  }
}

TEST(Menu, ContinueRestoresBindingsAndLoadsTheSavedRoom) {
  Game g;
  device_menu* m = open_menu(g, [&] {
    global.gild = 77;
    write_slot(2, g.engine->room_index("room_woods3"));
    global.gild = 0;
    // A binding file with one key changed, one missing and one out of range.
    g.dir.write("config_2.ini", "[KEYBOARD_CONTROLS]\n4=65\n5=999\n[GAMEPAD_CONTROLS]\n4=32771\n");
  });
  const double roll = global.flag[6147];
  g.steps(20);  // fully lit
  for (int i = 0; i < 3; ++i) g.tap(key_down);
  g.tap(key_confirm);
  ASSERT_EQ(m->menunum, device_menu::file_card);
  g.steps(3);
  g.press(key_confirm);
  EXPECT_EQ(m->menunum, device_menu::leaving);
  EXPECT_EQ(global.input_k[4], 65);
  EXPECT_EQ(global.input_k[5], 88);  // kept
  EXPECT_EQ(global.input_g[4], 32771);
  // 40 frames to black, the frame of Continue the first.
  EXPECT_EQ(g.run_until_room("room_woods3", 60), 39);
  EXPECT_EQ(global.gild, 77);
  EXPECT_EQ(global.filechoice, 2);
  EXPECT_EQ(global.flag[6147], roll);  // Continue draws no roll
  EXPECT_TRUE(g.engine->exists_kind(eng::KindRegistry::get().find("obj_persistentfadein")) ||
              eng::KindRegistry::get().find("obj_persistentfadein") == eng::no_kind);
}

TEST(Menu, ContinueOfASaveThatCannotBeReadStaysInTheMenu) {
  Game g;
  device_menu* m = open_menu(g, [] { write_slot(0, 5); });
  g.dir.write(save_file_name(0), "garbled\n");  // damaged after the menu looked
  g.dir.write("config_0.ini", "[KEYBOARD_CONTROLS]\n4=65\n[GAMEPAD_CONTROLS]\n4=32771\n");
  const auto keys = global.input_k;
  const auto pad = global.input_g;
  g.steps(3);
  g.tap(key_down);
  g.tap(key_confirm);
  g.steps(3);
  g.tap(key_confirm);
  g.run_until([&] { return m->menunum != device_menu::leaving; }, 60);
  EXPECT_EQ(g.room(), "room_menu");
  EXPECT_EQ(m->menunum, device_menu::main_list);
  EXPECT_TRUE(eng::audio().is_playing(43));
  EXPECT_TRUE(eng::audio().is_playing(static_cast<eng::SoundRef>(global.currentsong[1])));
  // The slot's bindings were read for the load; refused, the menu's are back.
  EXPECT_EQ(global.input_k, keys);
  EXPECT_EQ(global.input_g, pad);
}

TEST(Menu, NewGameActCardRollAndBorderFade) {
  Game g;
  device_menu* m = open_menu(g);
  global.currentsong[0] = mus_init("mus_menu.ogg");
  global.currentsong[1] = mus_loop(global.currentsong[0]);
  g.steps(3);
  g.tap(key_confirm);
  g.steps(3);
  g.press(key_enter);
  ASSERT_EQ(m->menunum, device_menu::act_card);
  EXPECT_FALSE(eng::audio().is_playing(static_cast<eng::SoundRef>(global.currentsong[1])));
  const int card = g.run_until([&] { return m->menunum == device_menu::leaving; }, 400);
  EXPECT_EQ(card, 300);  // 300 frames of the card, the confirm's frame the first
  EXPECT_EQ(g.run_until_room("room_woods1", 100), 39);  // 40 to black, the first with the card's end
  EXPECT_GE(global.flag[6147], 0);
  EXPECT_LT(global.flag[6147], 100);
  EXPECT_EQ(g.find<obj_time>()->borderfade, 1);
}

TEST(Menu, LanguageRowSwapsTheTableAndIsWritten) {
  Game g;
  device_menu* m = open_menu(g);
  g.steps(3);
  for (int i = 0; i < 5; ++i) g.tap(key_down);
  g.steps(3);
  g.press(key_confirm);
  EXPECT_EQ(global.lang, "ru");
  EXPECT_EQ(m->m_alpha, 0.05);  // the labels fade in again
  EXPECT_NE(testing_support::read_file(g.dir.file("true_config.ini")).find("LANG=ru"), std::string::npos);
  EXPECT_EQ(std::string(menu_language_row(global.lang)), "ЯЗЫК: РУССКИЙ");
  g.steps(3);
  g.press(key_confirm);
  EXPECT_EQ(global.lang, "en");
}

TEST(Menu, EndProgramWritesSkipIntroAndEndsTenFramesLater) {
  Game g;
  g.dir.write("true_config.ini", "[SKIPINTRO]\nSKIPINTRO=1\n");
  device_menu* m = open_menu(g);
  g.steps(3);
  g.tap(key_up);
  g.tap(key_confirm);
  EXPECT_NE(testing_support::read_file(g.dir.file("true_config.ini")).find("SKIPINTRO=0"), std::string::npos);
  // The list still answers the keys until the end.
  g.tap(key_down);
  EXPECT_EQ(m->menucoord[0], 0);
  const int frames = g.run_until([&] { return g.engine->ended(); }, 30);
  EXPECT_EQ(frames + 3, 10);  // ten frames after the confirm's
}

TEST(Menu, AveryMetBackdropFadesTheBorderIn) {
  for (double met : {0.0, 1.0}) {
    Game g;
    g.start_in("room_menu");
    g.dir.write("game.ini", met == 1 ? "[Avery]\nmet=1\n" : "");
    auto* m = g.engine->create<device_menu>(0, 0);
    EXPECT_EQ(m->bgtype, met);
    EXPECT_EQ(g.find<obj_time>()->borderfade, met);
  }
}

}  // namespace
