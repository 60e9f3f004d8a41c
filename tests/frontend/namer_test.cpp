// The naming screen: typing, erasing, the cursor's moves and corrections,
// the ending into the next message set.
#include <gtest/gtest.h>

#include "core/global.h"
#include "core/lang.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "engine/audio/audio.h"
#include "frontend/device_namer_ingame.h"
#include "overworld/doors.h"
#include "tests/frontend/screens_fixture.h"

namespace {

using namespace screens_test;

// Leaves the screen one frame past its creation, so the first key a test plays is taken. The
// language is settled before the screen is created, and the name is in place before that first
// step.
device_namer_ingame* open_namer(Game& g, const std::string& lang, const std::string& name) {
  g.start_in("room_woods3");
  // scr_change_lang takes no target and swaps English and Russian, so calling it when the language
  // already fits would flip it away.
  if (global.lang != lang) scr_change_lang();
  g.step();
  auto* n = g.engine->create<device_namer_ingame>(0, 0);
  n->char_ = 1;
  global.charname[1] = name;
  g.step();  // the first frame ignores confirm
  return n;
}

// Keys: l r u d move, c confirm, x cancel.
void play(Game& g, const std::string& keys) {
  // A letter outside these six is skipped without a failure, so a typing slip in a key string
  // shows up only as a wrong result.
  for (char k : keys) {
    switch (k) {
      case 'l': g.tap(key_left); break;
      case 'r': g.tap(key_right); break;
      case 'u': g.tap(key_up); break;
      case 'd': g.tap(key_down); break;
      case 'c': g.tap(key_confirm); break;
      case 'x': g.tap(key_cancel); break;
    }
  }
}

TEST(Namer, TypingErasingAndTheCursor) {
  // Each case starts at column 0, row 0. "xxxcrc" on "Bon" erases three letters, types A, moves to
  // column 1 and types a small b, giving "Ab" at column 1, row 0. In English the last row has two
  // stops, ERASE at column 0 and DONE at 3; in Russian seven letters fill columns 0 to 6, with
  // ERASE at 7 and DONE at 10.
  const struct {
    const char* name;
    const char* lang;
    const char* start;
    const char* keys;
    const char* result;
    int col, row;
  } cases[] = {
      {"default name accepted as it is", "en", "Bon", "", "Bon", 0, 0},
      {"erased to nothing: the next letter is a capital, later ones small", "en", "Bon", "xxxcrc", "Ab", 1, 0},
      {"erase and cancel on an empty name change nothing", "en", "", "xddc", "", 0, 2},
      {"a tenth letter is cut", "en", "Abcdefgh", "ccc", "Abcdefgha", 0, 0},
      {"the grid's edges stop the cursor", "en", "B", "luddd", "B", 0, 2},
      {"right edge", "en", "B", "rrrrrrrrrrrrrrrr", "B", 12, 0},
      {"down from N lands on ERASE", "en", "Bo", "dd", "Bo", 0, 2},
      {"down from Q lands on DONE", "en", "Bo", "rrrdd", "Bo", 3, 2},
      {"a confirm on the last row never types a letter", "en", "B", "rrrrrrddc", "B", 3, 2},
      {"ERASE by confirm", "en", "Bo", "ddc", "B", 0, 2},
      {"on the last row LEFT always lands on ERASE", "en", "Bo", "rrrrrrddl", "Bo", 0, 2},
      {"Russian: the last row types Щ to Я", "ru", "Б", "ddcrcrcrcrcrcrc", "Бщьыъэюя", 6, 2},
      {"Russian: RIGHT from ERASE lands on DONE", "ru", "Бон", "ddrrrrrrrr", "Бон", 10, 2},
      {"Russian: LEFT from DONE lands on ERASE", "ru", "Бон", "ddrrrrrrrrrrrrl", "Бон", 7, 2},
      {"Russian nine letters", "ru", "Костеслав", "c", "Костеслав", 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Game g;
    device_namer_ingame* n = open_namer(g, c.lang, c.start);
    play(g, c.keys);
    // The limit of nine counts letters, not bytes: "Костеслав" is nine letters but 18 bytes in
    // UTF-8, and one more confirm leaves it as it is.
    EXPECT_EQ(global.charname[1], c.result);
    EXPECT_EQ(n->pos[0], c.col);
    EXPECT_EQ(n->pos[1], c.row);
    // No case may end the screen, including the one that confirms DONE on a single letter.
    EXPECT_EQ(n->condition[0], 1);
  }
}

TEST(Namer, GridCaseFollowsTheName) {
  Game g;
  device_namer_ingame* n = open_namer(g, "en", "");
  EXPECT_EQ(n->letter[0], "A");
  play(g, "c");
  EXPECT_EQ(n->letter[0], "a");
}

TEST(Namer, ConfirmIsIgnoredInTheFirstFrameAndAfterEachTakenOne) {
  Game g;
  g.start_in("room_woods3");
  g.step();
  auto* n = g.engine->create<device_namer_ingame>(0, 0);
  global.charname[1] = "B";
  // Confirm and enter alternate, so the ignored press after a taken enter also shows that both
  // keys share one debounce.
  g.press(key_confirm);  // the first frame
  EXPECT_EQ(global.charname[1], "B");
  g.press(key_enter);  // taken
  EXPECT_EQ(global.charname[1], "Ba");
  g.press(key_confirm);  // the frame after: ignored
  EXPECT_EQ(global.charname[1], "Ba");
  g.press(key_enter);
  EXPECT_EQ(global.charname[1], "Baa");
  EXPECT_EQ(n->onebuffer, 0);
}

TEST(Namer, DoneNeedsTwoLettersThenFadesAndGoesOnWithTheConversation) {
  Game g;
  device_namer_ingame* n = open_namer(g, "en", "B");
  // A conversation resting on its hold message, as the scenes open the screen.
  global.msc = 3;
  global.fc = 0;
  global.msg[0] = " ";
  auto* box = g.engine->create<obj_dialoguer>(0, 0);
  g.steps(2);
  // The writer is remembered by id, which can still be asked about after the writer itself is
  // gone.
  const eng::InstanceId first_writer = box->writer;
  ASSERT_TRUE(g.engine->exists(first_writer));
  play(g, "rrrddc");  // DONE on one letter
  EXPECT_EQ(n->condition[0], 1);
  // From DONE, up goes to Q at column 3, two lefts reach O and confirm types it small. The next
  // string goes down to ERASE, where the second down does nothing, then right to DONE, where the
  // other two rights do nothing.
  play(g, "ullc");
  EXPECT_EQ(global.charname[1], "Bo");
  play(g, "ddrrrc");
  EXPECT_EQ(n->condition[0], 0);
  const int frames = g.run_until([&] { return !g.engine->exists(n->id); }, 60);
  EXPECT_GE(frames, 19);
  EXPECT_LE(frames, 22);
  // The next message set is half a step on, 3 to 3.5. The box stays and gets a new writer for it.
  EXPECT_EQ(global.msc, 3.5);
  EXPECT_TRUE(g.engine->exists(box->id));
  EXPECT_FALSE(g.engine->exists(first_writer));
  EXPECT_TRUE(g.engine->exists(box->writer));
  EXPECT_NE(global.msg[0], " ");  // set 3.5 filled the buffer
  EXPECT_NE(g.find<obj_persistentfadein>(), nullptr);
}

TEST(Namer, WithoutABoxOnlyTheCover) {
  Game g;
  device_namer_ingame* n = open_namer(g, "en", "Bon");
  global.msc = 7;
  // Two downs reach ERASE, right reaches DONE, and three letters are enough to finish. With no box
  // in the room, msc must keep its 7.
  play(g, "ddrc");
  g.run_until([&] { return !g.engine->exists(n->id); }, 60);
  EXPECT_FALSE(g.engine->exists(n->id));
  EXPECT_EQ(global.msc, 7);
  EXPECT_NE(g.find<obj_persistentfadein>(), nullptr);
}

}  // namespace
