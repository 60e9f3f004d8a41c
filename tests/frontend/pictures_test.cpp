// Every screen drawn in English and Russian, the save dialog and the menu in
// the wide mode too. Each picture must show its screen (light pixels where
// its texts stand); with QM_SCREENSHOT_DIR set they are written there.
#include <gtest/gtest.h>

#include <cstdlib>

#include "core/global.h"
#include "core/lang.h"
#include "core/party.h"
#include "core/save.h"
#include "engine/gfx/image.h"
#include "frontend/device_menu.h"
#include "frontend/device_namer_ingame.h"
#include "frontend/obj_gameover.h"
#include "frontend/obj_intro.h"
#include "frontend/obj_savemenu.h"
#include "frontend/obj_titlecard.h"
#include "frontend/process_logo.h"
#include "tests/frontend/screens_fixture.h"

namespace {

using namespace screens_test;

// Light pixels (every channel above 160) inside a rectangle of the picture.
int light_pixels(const eng::Image& pic, int x1, int y1, int x2, int y2) {
  // x2 and y2 are exclusive and cut to the picture's size, but x1 and y1 are not checked and must
  // not be negative.
  int n = 0;
  for (int y = y1; y < y2 && y < pic.h; ++y)
    for (int x = x1; x < x2 && x < pic.w; ++x) {
      const eng::Pixel p = pic.px[static_cast<size_t>(y) * pic.w + x];
      // The three low bytes are the colour channels and the top byte is left out. All three must
      // pass: 161, 161, 161 counts, while a full yellow of 255, 255, 0 does not.
      if ((p & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && ((p >> 16) & 0xFF) > 160) ++n;
    }
  return n;
}

void keep(const Game& g, const std::string& name) {
  const char* dir = std::getenv("QM_SCREENSHOT_DIR");
  if (!dir) return;
  // Works on a copy because the next line sets every top byte to 255, which makes the written PNG
  // opaque whatever alpha the frame had.
  eng::Image copy = g.engine->graphics().picture();
  for (eng::Pixel& p : copy.px) p |= 0xFF000000;
  std::string error;
  EXPECT_TRUE(eng::save_png(std::string(dir) + "/" + name + ".png", copy, error)) << error;
}

struct Shot {
  const char* name;
  int x1, y1, x2, y2;  // where the screen's texts stand, in picture pixels
};

void check(const Game& g, const Shot& s, const std::string& lang, bool wide = false) {
  const std::string name = std::string(s.name) + "_" + lang + (wide ? "_wide" : "");
  SCOPED_TRACE(name);
  // More than 40 light pixels are wanted, which tells a drawn screen from a dark one without
  // fixing its exact look. The check isn't fatal, so keep still writes the picture of a failing
  // screen.
  EXPECT_GT(light_pixels(g.engine->graphics().picture(), s.x1, s.y1, s.x2, s.y2), 40);
  keep(g, name);
}

void set_lang(const std::string& lang) {
  if (global.lang != lang) scr_change_lang();
}

// A game standing in a room, in a language.
void in_room(Game& g, const std::string& room, const std::string& lang, bool wide = false) {
  g.start_in(room);
  set_lang(lang);
  // Set before the step, so the first frame is already drawn in the wide mode.
  if (wide) global.border_enabled = 2;
  g.step();
}

class Pictures : public ::testing::TestWithParam<const char*> {};

TEST_P(Pictures, IntroAndLogo) {
  const std::string lang = GetParam();
  Game g;
  // This test goes through a real boot, so the language comes from the config file and not from
  // set_lang.
  g.dir.write("true_config.ini", "[LANG]\nLANG=" + lang + "\n");
  g.dir.write("game.ini", "");
  g.boot();
  g.run_until_room("room_intro", 10);
  // The splash is dark for 100 frames and fully lit by 150, so frame 200 stands in its shown
  // stretch.
  g.steps(200);
  check(g, {"intro", 240, 160, 400, 320}, lang);
  g.run_until_room("room_menu", 600);
  // The logo sequence takes about 580 frames and its second phase runs from about 280 to 540, so
  // 450 falls well inside it.
  g.steps(450);
  check(g, {"logo", 150, 200, 490, 350}, lang);
}

// The menu with one saved slot, lit.
device_menu* menu(Game& g, const std::string& lang, bool wide = false) {
  g.start_in("room_menu");
  set_lang(lang);
  if (wide) global.border_enabled = 2;
  global.charname[1] = lang == "ru" ? "Бон" : "Bon";
  global.char_ = {1, 2, 0};
  global.time = 3 * 3600 + 125 * 60;
  global.lvl = 2;
  global.gild = 35;
  global.filechoice = 0;
  global.currentroom = g.engine->room_index("room_woods3");
  // The save must exist before the menu is created below, as the menu looks for its files when it
  // opens.
  scr_save();
  g.step();
  // The room brings its own logo sequence. Left alive, it would draw along with the menu and later
  // make a second one.
  if (auto* logo = g.find<PROCESS_LOGO>()) g.engine->destroy(*logo);
  auto* m = g.engine->create<device_menu>(0, 0);
  // The labels fade in over about 20 frames; 25 also outlast the first frames in which confirm is
  // ignored.
  g.steps(25);
  return m;
}

TEST_P(Pictures, MenuPages) {
  const std::string lang = GetParam();
  Game g;
  device_menu* m = menu(g, lang);
  check(g, {"menu", 60, 180, 400, 420}, lang);
  g.tap(key_down);
  g.tap(key_confirm);
  ASSERT_EQ(m->menunum, device_menu::file_card);
  g.steps(25);
  check(g, {"menu_file_card", 40, 180, 470, 400}, lang);
  // Cancel returns to the list with the cursor still on the first file row, so one up reaches NEW
  // GAME, which opens the controls page.
  g.tap(key_cancel);
  g.tap(key_up);
  g.tap(key_confirm);
  ASSERT_EQ(m->menunum, device_menu::controls);
  g.steps(25);
  check(g, {"menu_controls", 280, 60, 620, 420}, lang);
  g.tap(key_confirm);
  // The act card stays for 300 frames, so 40 is early enough to find it still up.
  g.steps(40);
  check(g, {"menu_act", 240, 200, 400, 280}, lang);
}

TEST_P(Pictures, MenuWide) {
  const std::string lang = GetParam();
  Game g;
  menu(g, lang, true);
  check(g, {"menu", 60, 180, 400, 420}, lang, true);
}

TEST_P(Pictures, NameEntry) {
  const std::string lang = GetParam();
  Game g;
  in_room(g, "room_woods3", lang);
  auto* n = g.engine->create<device_namer_ingame>(0, 0);
  n->char_ = 1;
  global.charname[1] = scr_lang_get_string("global_name_char1");
  g.steps(25);
  // Moves the cursor off its starting cell to column 1 of the second row, so the picture shows it
  // somewhere it had to travel to.
  g.tap(key_down);
  g.tap(key_right);
  check(g, {"name_entry", 100, 200, 540, 340}, lang);
}

TEST_P(Pictures, SaveDialog) {
  const std::string lang = GetParam();
  // Each mode gets a game of its own, so the save made in the first pass can't show up in the
  // second.
  for (bool wide : {false, true}) {
    Game g;
    in_room(g, "room_woods3", lang, wide);
    global.charname[1] = lang == "ru" ? "Бон" : "Bon";
    global.gild = 12;
    global.time = 4000;
    global.filechoice = 1;
    ASSERT_TRUE(scr_save());
    auto* s = g.engine->create<obj_savemenu>(0, 0);
    g.steps(4);
    check(g, {"save_slots", 140, 80, 500, 400}, lang, wide);
    g.tap(key_confirm);
    g.steps(3);
    check(g, {"save_question", 140, 80, 500, 400}, lang, wide);
    g.tap(key_confirm);
    // Fatal, so a dialog stuck on the question isn't checked and written as the saved page.
    ASSERT_EQ(s->coord, obj_savemenu::saved);
    check(g, {"save_saved", 140, 80, 500, 400}, lang, wide);
  }
}

TEST_P(Pictures, GameOver) {
  const std::string lang = GetParam();
  Game g;
  in_room(g, "room_woods3", lang);
  ASSERT_TRUE(scr_tempsave());
  scr_gameover();
  auto* go = g.find<obj_gameover>();
  // Waits on the phase and not on a frame count, with 600 frames as the limit; the 60 after it
  // give the texts time to appear.
  g.run_until([&] { return go->phase == 3; }, 600);
  g.steps(60);
  check(g, {"gameover", 200, 300, 440, 440}, lang);
}

TEST_P(Pictures, TitleCard) {
  const std::string lang = GetParam();
  Game g;
  in_room(g, "room_town1", lang);
  g.engine->create<obj_titlecard>(0, 0);
  g.steps(60);
  check(g, {"titlecard", 140, 20, 500, 90}, lang);
}

// Runs each of the seven tests above once per language, 14 in all. The value also ends up in the
// picture's name, so the two languages don't overwrite each other.
INSTANTIATE_TEST_SUITE_P(Languages, Pictures, ::testing::Values("en", "ru"));

}  // namespace
