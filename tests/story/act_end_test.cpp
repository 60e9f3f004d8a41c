// The end-of-act screens: the note by the play style, the phases, the menu,
// the shortcut file and the opener.
#include <gtest/gtest.h>

#include "core/global.h"
#include "core/save.h"
#include "engine/io/files.h"
#include "overworld/doors.h"
#include "story/act_end.h"
#include "tests/story/story_fixture.h"
#include "tests/support/fake_opener.h"

namespace {

using story_test::Game;

TEST(ActEnd, NoteTable) {
  Game run("room_act_ii_end");
  const struct {
    const char* what;
    double kills_ini, spares_ini, spares, violent, kills, avery_left;
    int note;
    double murderer, peacemaker;
  } cases[] = {
      {"a kill in an earlier run", 1, 0, 0, 0, 0, 0, 3, 1, 0},
      {"a kill in this run only", 0, 0, 0, 0, 1, 0, 3, 0, 0},
      {"spares, no violence", 0, 0, 2, 0, 0, 0, 4, 0, 1},
      {"spares and one violent defeat", 0, 0, 2, 1, 0, 0, 1, 0, 1},
      {"a peacemaker by the memory alone", 0, 3, 0, 0, 0, 0, 1, 0, 1},
      {"spares, but Avery left", 0, 0, 2, 0, 0, 2, 1, 0, 1},
      {"neither", 0, 0, 0, 0, 0, 0, 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    memory_write_number("Bon", "Kills", c.kills_ini);
    memory_write_number("Bon", "Spares", c.spares_ini);
    global.flag[41] = c.spares;
    global.flag[40] = c.violent;
    global.flag[44] = c.kills;
    global.flag[182] = c.avery_left;
    auto* s = run.engine->create<obj_act_ii_end>(0, 0);
    EXPECT_EQ(s->note(), c.note);
    EXPECT_EQ(s->murderer, c.murderer);
    EXPECT_EQ(s->peacemaker, c.peacemaker);
    run.engine->destroy(*s);
  }
}

TEST(ActEnd, TheShortcutIsWrittenByteForByteAndTheAddressOpened) {
  testing_support::FakeOpener opener;
  Game run("room_act_ii_end");
  const std::string url = "https://store.example.org/game?id=7";
  const std::string bytes = shortcut_bytes(url);
  EXPECT_EQ(bytes.size(), 88 + url.size());
  EXPECT_EQ(bytes.substr(0, 88),
            "[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n[InternetShortcut]\r\nIDList=\r\nURL=");
  auto* s = run.engine->first<obj_act_ii_end>();
  ASSERT_NE(s, nullptr);
  s->url = url;
  s->on_user_event(0);
  EXPECT_EQ(eng::read_file("shortcut.url").value_or(""), bytes);
  EXPECT_EQ(opener.args(), url + "\n");
}

TEST(ActEnd, PhasesMenuAndExit) {
  testing_support::FakeOpener opener;
  Game run("room_act_i_end");
  auto* s = run.engine->first<obj_act_i_end>();
  ASSERT_NE(s, nullptr);
  // JUMP in the act notice does nothing; the note begins at frame 242.
  run.step(100);
  run.tap(SDLK_z);
  EXPECT_EQ(s->PHASE, 0);
  ASSERT_TRUE(run.step_until([&] { return s->PHASE == 1; }, 300));
  EXPECT_NEAR(static_cast<double>(run.engine->frame()), 243, 2);
  // JUMP before the prompt shows ends the note; the press never reaches the menu.
  run.step(10);
  run.tap(SDLK_z);
  EXPECT_EQ(s->PHASETIMER, 271);
  ASSERT_TRUE(run.step_until([&] { return s->PHASE == 2; }, 100));
  run.step();
  EXPECT_EQ(s->coord, 0);
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_fadeout>()), 0);
  // The cursor wraps both ways; the menu has no cancel.
  run.tap(SDLK_UP);
  EXPECT_EQ(s->coord, 3);
  run.tap(SDLK_DOWN);
  EXPECT_EQ(s->coord, 0);
  run.tap(SDLK_x);
  run.tap(SDLK_LSHIFT);
  EXPECT_FALSE(run.engine->ended());
  // A storefront row opens its page and the menu stays.
  run.tap(SDLK_RETURN);
  EXPECT_EQ(opener.args(), storefronts()[0].url + "\n");
  EXPECT_TRUE(eng::file_exists("shortcut.url"));
  // Exit twice makes one fade; the program ends once it is black.
  run.tap(SDLK_UP);
  run.tap(SDLK_z);
  run.tap(SDLK_z);
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_fadeout>()), 1);
  EXPECT_TRUE(run.step_until([&] { return run.engine->ended(); }, 40));
}

}  // namespace
