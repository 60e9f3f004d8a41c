/*
 * Boots the whole game in a temporary directory and checks what start-up leaves behind: the
 * language, the screen settings, the window caption, the first room and the single copies of the
 * lasting objects. Tests write "true_config.ini" and "game.ini" before boot, since that is when
 * they are read, and then step frame by frame, because the room change comes only in later frames.
 * A missing "game.ini" counts as a first run, whatever the settings file says.
 */
#include <gtest/gtest.h>

#include "core/global.h"
#include "core/obj_gamecontroller.h"
#include "core/obj_initializer.h"
#include "core/obj_time.h"
#include "engine/runtime/log.h"
#include "frontend/obj_mobile_controller.h"
#include "tests/core/game_fixture.h"

namespace {

using core_test::Game;

TEST(Startup, SettingsAndTheWayOn) {
  // Each row gives the files and system language, then the expected result. For example, BORDER=7,
  // SCALE=-1 and FILTER=0.5 fall back to 1, 0 and 0, and an unsupported system language gives
  // "en". The skip-intro setting is honoured even when a missing "game.ini" replaces the others.
  const struct {
    const char* name;
    const char* config;  // nullptr: no file
    bool game_ini;
    const char* system_language;
    const char* lang;
    double border, scale, filter;
    const char* room;
  } cases[] = {
      {"first run", nullptr, false, "en", "en", 1, 0, 0, "room_intro"},
      {"first run, Russian system", nullptr, false, "ru", "ru", 1, 0, 0, "room_intro"},
      {"other system language", nullptr, false, "de", "en", 1, 0, 0, "room_intro"},
      {"game.ini missing replaces the settings", "[LANG]\nLANG=ru\n[SCREEN]\nBORDER=2\nSCALE=1\n", false, "en", "en",
       1, 0, 0, "room_intro"},
      {"both present: read", "[LANG]\nLANG=ru\n[SCREEN]\nBORDER=2\nSCALE=1\nFILTER=1\n", true, "en", "ru", 2, 1, 1,
       "room_intro"},
      {"missing keys read their defaults", "[SCREEN]\nFILTER=1\n", true, "ru", "en", 1, 0, 1, "room_intro"},
      {"out of range falls back", "[SCREEN]\nBORDER=7\nSCALE=-1\nFILTER=0.5\n", true, "en", "en", 1, 0, 0,
       "room_intro"},
      {"skip intro", "[SKIPINTRO]\nSKIPINTRO=1\n", true, "en", "en", 1, 0, 0, "room_menu"},
      {"skip intro on a first run", "[SKIPINTRO]\nSKIPINTRO=1\n", false, "en", "en", 1, 0, 0, "room_menu"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    g.platform->language = c.system_language;
    if (c.config) g.dir.write("true_config.ini", c.config);
    // An empty file is enough; its existence alone makes the settings be read.
    if (c.game_ini) g.dir.write("game.ini", "");
    g.boot();
    EXPECT_EQ(global.lang, c.lang);
    EXPECT_EQ(global.border_enabled, c.border);
    EXPECT_EQ(global.gamescale, c.scale);
    EXPECT_EQ(global.filter, c.filter);
    g.step();
    g.step();
    EXPECT_EQ(g.engine->room_name(), c.room);
    EXPECT_EQ(g.window->caption, "QUELLMARSH: Chapter 1");
    // Without "game.ini" the defaults are also written back to the settings file, over any older
    // values there.
    if (!c.game_ini) {
      const std::string written = g.config();
      EXPECT_NE(written.find(std::string("LANG=") + c.lang), std::string::npos) << written;
      EXPECT_NE(written.find("BORDER=1"), std::string::npos) << written;
      EXPECT_NE(written.find("SCALE=0"), std::string::npos) << written;
      EXPECT_NE(written.find("FILTER=0"), std::string::npos) << written;
    }
  }
}

TEST(Startup, UnknownLanguageBecomesEnglish) {
  Game g;
  g.dir.write("true_config.ini", "[LANG]\nLANG=xx\n");
  g.dir.write("game.ini", "");
  g.boot();
  // The unknown code survives boot while the English table is already loaded; the first frame then
  // corrects the setting itself.
  EXPECT_EQ(global.lang, "xx");
  EXPECT_FALSE(global.lang_map.empty());  // the English table
  g.step();
  EXPECT_EQ(global.lang, "en");
}

TEST(Startup, WaitsForTheSoundGroup) {
  // The readiness check is a lambda without captures, so it reaches the game and the frame limit
  // through statics.
  static int ready_from = 3;
  static Game* game = nullptr;
  Game g;
  game = &g;
  obj_initializer::sound_group_ready = [] { return game->engine->frame() >= static_cast<uint64_t>(ready_from); };
  g.boot();
  // Frames 0, 1 and 2 are below the limit of 3, so three steps must change neither the room nor
  // the caption.
  for (int f = 0; f < 3; ++f) {
    g.step();
    EXPECT_EQ(g.engine->room_name(), "room_boot") << f;
    EXPECT_EQ(g.window->caption, "");
  }
  g.step();  // frame 3: caption now, room change at its end
  EXPECT_EQ(g.window->caption, "QUELLMARSH: Chapter 1");
  EXPECT_EQ(g.engine->room_name(), "room_intro");
}

TEST(Startup, GameStateAfterStartUp) {
  Game g;
  g.boot();
  g.steps(3);
  EXPECT_EQ(global.chapter, 1);
  EXPECT_EQ(global.char_, (Numbers<3>{1, 0, 0}));
  EXPECT_EQ(global.hp[1], 30);
  EXPECT_GE(global.damagefont, 0);
  EXPECT_GE(global.hpfont, 0);
  EXPECT_EQ(global.input_k[6], 32);
}

TEST(Startup, ARestartKeepsOneOfEach) {
  for (bool mobile : {false, true}) {
    SCOPED_TRACE(mobile ? "mobile" : "desktop");
    Game g(1280, 960, mobile);
    g.boot();
    g.steps(3);
    // A second frame driver or tracker removes itself at once.
    g.engine->create<obj_time>(0, 0);
    g.engine->create<obj_gamecontroller>(0, 0);
    // Appended before the restart, so arriving in room_menu shows that the restart reads the
    // settings again.
    g.dir.write("true_config.ini", g.config() + "[SKIPINTRO]\nSKIPINTRO=1\n");
    g.engine->restart_game();
    g.steps(3);
    EXPECT_EQ(g.engine->room_name(), "room_menu");
    EXPECT_EQ(g.engine->count(eng::kind_of<obj_time>()), 1);
    EXPECT_EQ(g.engine->count(eng::kind_of<obj_gamecontroller>()), 1);
    // The touch controller exists only in the mobile run, and there too the restart must not leave
    // a second one.
    EXPECT_EQ(g.engine->count(eng::kind_of<obj_mobile_controller>()), mobile ? 1 : 0);
    if (mobile) {
      EXPECT_TRUE(g.window->fullscreen);
      EXPECT_NE(g.config().find("FULLSCREEN=1"), std::string::npos);
    }
  }
}

TEST(Startup, LogsEveryRoomStart) {
  Game g;
  // Begins before boot, because room_boot starts during it.
  eng::log_capture_begin();
  g.boot();
  g.steps(2);
  // The added newline lets the very first log line match a search for a number alone on its line.
  const std::string log = "\n" + eng::log_capture_end();
  EXPECT_NE(log.find("\n0\n"), std::string::npos) << log;  // room_boot
  EXPECT_NE(log.find("\n1\n"), std::string::npos) << log;  // room_intro
}

}  // namespace
