// The splash and the logo sequence on the way from start-up to the menu.
#include <gtest/gtest.h>

#include "core/global.h"
#include "engine/audio/audio.h"
#include "frontend/obj_intro.h"
#include "frontend/process_logo.h"
#include "tests/frontend/screens_fixture.h"

namespace {

using screens_test::Game;

// The game booted and standing in room_intro, before the splash's first frame.
void into_intro(Game& g) {
  g.boot();
  ASSERT_EQ(g.run_until_room("room_intro", 10), 1);
}

TEST(Intro, SplashTimelineAndSkips) {
  const struct {
    const char* name;
    int press_at;   // frame of the splash (1 its first) at which a key is tapped; 0 none
    SDL_Keycode key;
    int menu_at;    // frame at whose end room_menu is entered
  } cases[] = {
      {"natural course: 100 dark, 400 shown, 50 out", 0, 0, 550},
      {"keys in the first three frames are ignored", 3, SDLK_z, 550},
      {"a skip while dark leaves in the same frame", 4, SDLK_z, 4},
      {"a skip while dark, any key", 60, SDLK_q, 60},
      {"a skip at opacity 0.48 fades from there", 125, SDLK_x, 125 + 23},
      {"a skip once shown fades out in 50 frames", 300, SDLK_SPACE, 300 + 49},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    into_intro(g);
    int n = 0;
    while (g.room() == "room_intro" && n < 700) {
      ++n;
      if (n == c.press_at)
        g.press(c.key);
      else
        g.step();
    }
    EXPECT_EQ(n, c.menu_at);
  }
}

TEST(Intro, SplashOpacity) {
  Game g;
  into_intro(g);
  g.steps(100);
  auto* intro = g.find<obj_intro>();
  ASSERT_NE(intro, nullptr);
  EXPECT_EQ(intro->PHASE, 0);
  EXPECT_DOUBLE_EQ(intro->image_alpha, 0);
  g.steps(50);
  EXPECT_NEAR(intro->image_alpha, 1, 1e-9);
  EXPECT_EQ(intro->PHASE, 0);
}

// The game in room_menu with the logo sequence at its first frame.
void into_logo(Game& g) {
  g.dir.write("true_config.ini", "[SKIPINTRO]\nSKIPINTRO=1\n");
  g.dir.write("game.ini", "");
  g.boot();
  ASSERT_EQ(g.run_until_room("room_menu", 10), 1);
  ASSERT_NE(g.find<PROCESS_LOGO>(), nullptr);
}

bool menu_up(const Game& g) { return g.engine->exists_kind(eng::KindRegistry::get().find("device_menu")); }

TEST(Logo, NaturalCourseEndsInTheMenuWithItsMusic) {
  Game g;
  into_logo(g);
  auto* logo = g.find<PROCESS_LOGO>();
  EXPECT_EQ(global.typer, 2);
  g.steps(80);
  EXPECT_TRUE(eng::audio().is_playing(69));  // the glow's sound
  g.steps(200);
  EXPECT_EQ(logo->PHASE, 1);
  EXPECT_NEAR(logo->image_xscale, 1, 0.002);
  EXPECT_NEAR(logo->AD, 0.8, 0.01);
  const int frames = g.run_until([&] { return !g.engine->exists(logo->id); }, 400);
  // 260 frames of phase 1, then 40 of fading the logo and the screen out.
  EXPECT_NEAR(280 + frames, 580, 2);
  EXPECT_GE(global.currentsong[1], 1);
  EXPECT_TRUE(eng::audio().is_playing(static_cast<eng::SoundRef>(global.currentsong[1])));
  EXPECT_FALSE(eng::audio().is_playing(48));
  if (eng::KindRegistry::get().find("device_menu") != eng::no_kind) {
    EXPECT_TRUE(menu_up(g));
  }
}

TEST(Logo, Skips) {
  const struct {
    const char* name;
    int press_at;
    SDL_Keycode key;
    bool skips;
  } cases[] = {
      {"confirm in the first five frames is ignored", 5, SDLK_z, false},
      {"confirm after them skips", 6, SDLK_z, true},
      {"cancel skips", 40, SDLK_x, true},
      {"shift skips", 40, SDLK_LSHIFT, true},
      {"enter skips", 40, SDLK_RETURN, true},
      {"menu does not", 40, SDLK_SPACE, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    into_logo(g);
    auto* logo = g.find<PROCESS_LOGO>();
    g.steps(c.press_at - 1);
    g.press(c.key);
    EXPECT_EQ(logo->next, c.skips ? 1 : 0);
    if (c.skips) {
      // Early in phase 0 the screen is still dark: it leaves within a few frames.
      const int frames = g.run_until([&] { return !g.engine->exists(logo->id); }, 100);
      EXPECT_GE(frames, 1);
      EXPECT_LE(frames, 12);
      EXPECT_TRUE(eng::audio().is_playing(static_cast<eng::SoundRef>(global.currentsong[1])));
    }
  }
}

}  // namespace
