// The writer's letter clock, terminators, confirm and skip, codes and styles,
// on the headless engine.
#include <gtest/gtest.h>

#include "dialogue/obj_writer.h"
#include "tests/dialogue/dialogue_fixture.h"

namespace {

using namespace dialogue_test;

class Writer : public World {
 protected:
  // Frames until the writer halts (or gives up after `limit`).
  int until_halt(int limit = 2000) {
    for (int n = 1; n <= limit; ++n) {
      step();
      // A writer that has already gone counts as halted too, so a positive result does not promise
      // that live_writer() is non-null. Only -1 means that the limit ran out.
      if (!live_writer() || live_writer()->halt != 0) return n;
    }
    return -1;
  }
};

TEST_F(Writer, TypesOneLetterATickAndClosesOnConfirm) {
  obj_writer* w = writer({"Closed./%"});
  EXPECT_EQ(w->pos, 2);  // message 0 starts with its first letter shown
  step();
  EXPECT_EQ(shown(*w), "C");
  std::vector<std::string> seen;
  // Letters land on even frames: "l" at 2, "o" at 4, and so on to the full stop at 12. The press
  // at frame 5 must leave this rhythm alone, because confirm has no effect until the writer halts.
  for (int f = 2; f <= 13; ++f) {
    step(f == 5 ? std::initializer_list<int>{JUMP} : std::initializer_list<int>{});  // confirm while typing
    seen.push_back(shown(*w));
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"Cl", "Cl", "Clo", "Clo", "Clos", "Clos", "Close", "Close", "Closed",
                                            "Closed", "Closed.", "Closed."}));
  EXPECT_EQ(w->halt, 0);
  step();
  // The pair "/%" halts with 2, where a lone "/" halts with 1. From 2 the confirm ends the
  // conversation instead of opening the next message.
  EXPECT_EQ(w->halt, 2);
  step({ENTER});
  EXPECT_EQ(live_writer(), nullptr);
  EXPECT_EQ(global.typer, 6);
}

TEST_F(Writer, SlashThenCloseEntryEndsOneFrameAfterConfirm) {
  writer({"Hi/", "%%"});
  ASSERT_GT(until_halt(), 0);
  EXPECT_EQ(live_writer()->halt, 1);
  step({JUMP});
  ASSERT_NE(live_writer(), nullptr);
  // The confirm only moves on to the "%%" entry. The writer is still alive in that frame and goes
  // when the next one reads the entry.
  EXPECT_EQ(live_writer()->msgno, 1);
  step();
  EXPECT_EQ(live_writer(), nullptr);
}

TEST_F(Writer, FirstConfirmNeedsADrawnFrame) {
  obj_writer* w = writer({"/", "Next/%"});
  step({JUMP});
  // The press arrives in the same frame that reads "/" and sets halt, so it is not taken as the
  // confirm. It needs a second press, after the halt has been seen, to change msgno.
  EXPECT_EQ(w->halt, 1);
  EXPECT_EQ(w->msgno, 0);
  step({JUMP});
  EXPECT_EQ(w->msgno, 1);
  EXPECT_EQ(w->pos, 1);  // later messages start with nothing shown
}

TEST_F(Writer, OpeningCodesCostTicks) {
  obj_writer* w = writer({"\\TA\\FA\\E0Hi/"});
  // Each of the three codes uses up a whole tick without showing a letter, so "H" has to wait for
  // frame 8.
  steps(7);  // ticks at frames 2, 4, 6
  EXPECT_EQ(shown(*w), "");
  step();  // the fourth tick
  EXPECT_EQ(shown(*w), "H");
  EXPECT_EQ(global.typer, 8);
  EXPECT_EQ(global.fc, 1);
  EXPECT_EQ(global.fe, 0);
}

TEST_F(Writer, PauseCodeDelaysTheNextTick) {
  obj_writer* w = writer({"            Game over... ^8 %%"});
  int frame = 0;
  // pos counts from 1. Twelve spaces and "Game over... " fill places 1 to 25 and "^8" takes 26 and
  // 27, so the loop ends once pos reaches 28 and the pause has been read.
  while (w->alive && w->pos <= 27) {  // until "^8 " shows
    step();
    ++frame;
  }
  ASSERT_TRUE(w->alive);
  int after = 0;
  while (live_writer()) {
    step();
    ++after;
    // The bound turns a writer that never closes into a failure instead of an endless loop.
    ASSERT_LT(after, 400);
  }
  EXPECT_EQ(after, 180 + 2);
}

TEST_F(Writer, SkipRevealsFromTheFifthDrawnFrame) {
  obj_writer* w = writer({"A longer line to skip./", "x/%"});
  for (int f = 1; f <= 4; ++f) step({ACTION});
  // At two frames a letter, typing alone cannot reach five letters in four frames, so a longer
  // text here would mean that an early press had skipped.
  EXPECT_LT(shown(*w).size(), 5u);
  step({SHIFT});
  EXPECT_EQ(shown(*w), "A longer line to skip.");
  EXPECT_EQ(w->halt, 1);
}

TEST_F(Writer, SkippedPercentStartsTheNextMessageInTheSameFrame) {
  obj_writer* w = writer({"Hello there%", "Second/"});
  steps(4);
  step({ACTION});
  // A "%" without "/" asks for no confirm, so revealing the text also runs into the message
  // change.
  EXPECT_EQ(w->msgno, 1);
}

TEST_F(Writer, SkipIsBlockedWhenNotSkippable) {
  obj_writer* w = writer({"\\s0Hello there, friend/"});
  steps(6);
  step({ACTION});
  EXPECT_EQ(w->skippable, 0);
  EXPECT_LT(w->pos, w->length);
}

TEST_F(Writer, ColourLastsForTheRestOfItsMessage) {
  obj_writer* w = writer({"\\cRab\\c0c/", "de/"});
  steps(4);
  step({ACTION});
  ASSERT_EQ(shown(*w), "abc");
  EXPECT_EQ(w->letters[0].colour, 0x0000FF);
  EXPECT_EQ(w->letters[1].colour, 0x0000FF);
  EXPECT_EQ(w->letters[2].colour, 0xFFFFFF);
  writer({"\\cGab/", "de/"});
  w = live_writer();
  steps(4);
  step({ACTION});
  step({JUMP});
  steps(6);
  ASSERT_EQ(shown(*w), "de");
  // The first message never switches its colour back, so white here proves that the change of
  // message resets it.
  EXPECT_EQ(w->letters[0].colour, 0xFFFFFF);
}

TEST_F(Writer, CutOffCodesAndTheLastMessageEndSafely) {
  for (const char* m : {"Hi^", "Hi\\", "Hi\\T", "^", "\\", "&&&"}) {
    writer({m});
    steps(30);
    step({ACTION});
    steps(3);
    ASSERT_NE(live_writer(), nullptr) << m;  // no terminator: it waits
    // These texts leave the writer waiting for good, so the test has to remove it before trying
    // the next one.
    engine.destroy(*live_writer());
    step();
  }
  // Message 99 ending in "/" or "%": the conversation ends there.
  for (const char* last : {"End/", "End%"}) {
    // Every entry before the last is a bare "%", which moves on by itself, so the writer walks
    // through the whole buffer to reach message 99.
    global.msg.fill("%");
    global.msg[99] = last;
    engine.create<obj_writer>(0, 0);
    int n = 0;
    while (live_writer() && n++ < 2000) step({JUMP});
    EXPECT_EQ(live_writer(), nullptr) << last;
  }
}

TEST_F(Writer, TextSpeedOutOfRangeFallsBackToMedium) {
  for (double speed : {0.0, -1.0, 2.5, 1e9, 3.0, 1.0}) {
    global.flag[12] = speed;
    global.typer = 6;
    obj_writer* w = writer({"abc/%"});
    // Only 1 and 3 are taken as they are. Anything else gives 2, so 2.5 is neither rounded up nor
    // kept.
    double expected = (speed == 1 || speed == 3) ? speed : 2;
    EXPECT_EQ(w->rate, expected) << speed;
    EXPECT_GT(until_halt(100), 0) << speed;
    engine.destroy(*w);
    step();
  }
}

TEST_F(Writer, TextSpeedReachesNewOrRestyledWritersOnly) {
  global.typer = 6;
  obj_writer* a = writer({"abcdef\\T0gh/"});
  EXPECT_EQ(a->rate, 2);
  global.flag[12] = 3;
  obj_writer* b = engine.create<obj_writer>(0, 0);
  EXPECT_EQ(b->rate, 3);
  EXPECT_EQ(a->rate, 2);
  steps(4);
  step({ACTION});  // reveals "\T0", which restyles a
  // The flag changed while a was typing and had no effect until the style code was read, which
  // looks the speed up again.
  EXPECT_EQ(a->rate, 3);
}

TEST_F(Writer, StylesAndTheirCreationValues) {
  global.typer = 666;
  global.flag[12] = 1;
  obj_writer* w = writer({"abc/"});
  // Text speed 1 is set, yet the rate is 3: this style ignores the player's setting.
  EXPECT_EQ(w->rate, 3);
  EXPECT_EQ(w->hspace, 10);
  EXPECT_EQ(w->font, 2);
  global.typer = 11;
  w = engine.create<obj_writer>(0, 0);
  EXPECT_EQ(w->font, 4);
  EXPECT_EQ(w->charline, 22);
  EXPECT_EQ(w->vspace, 18);
  EXPECT_EQ(w->effect, 0);
  global.typer = 5;  // no style: the creation values
  w = engine.create<obj_writer>(0, 0);
  EXPECT_EQ(w->charline, 33);
  // flag[12] is still 1 here, so a rate of 2 shows that without a style the text speed is not
  // applied.
  EXPECT_EQ(w->rate, 2);
  EXPECT_EQ(w->textsound, 13);
  EXPECT_EQ(w->effect, 0);
}

TEST_F(Writer, LetterAdvanceWithWidthCorrections) {
  obj_writer* w = writer({"Iwщa&b/"}, 40, 20);
  steps(4);
  step({ACTION});
  ASSERT_EQ(shown(*w), "Iwщab");
  // A correction belongs to the letter on the left of the gap: "I" leaves 5 pixels, "w" 9 and "щ"
  // 12. The Cyrillic letter takes one entry in letters although it is two bytes long.
  EXPECT_EQ(w->letters[1].x - w->letters[0].x, 5);
  EXPECT_EQ(w->letters[2].x - w->letters[1].x, 9);
  EXPECT_EQ(w->letters[3].x - w->letters[2].x, 12);
  EXPECT_EQ(w->letters[4].x, 40);  // a break goes back to the line start
  EXPECT_EQ(w->letters[4].y, 20 + 16);
}

TEST_F(Writer, NextMessageCopiesTheBufferOfCreation) {
  obj_writer* w = writer({"One/", "Two/"});
  // The writer took its own copy of the messages when it was created, so this late change must not
  // reach the screen.
  global.msg[1] = "Changed/";
  ASSERT_GT(until_halt(), 0);
  step({JUMP});
  steps(20);
  EXPECT_EQ(shown(*w), "Two");
  EXPECT_EQ(scr_get_msgno(), 1);
  engine.destroy(*w);
  step();
  EXPECT_EQ(scr_get_msgno(), -1);
}

TEST_F(Writer, HiddenWriterNeitherDrawsNorReacts) {
  obj_writer* w = writer({"/", "x/"});
  w->visible = false;
  steps(3);
  step({JUMP});
  // A visible writer would have halted on "/" in its first frame. Hidden, it does not even read
  // the terminator, so the confirm finds nothing to act on.
  EXPECT_EQ(w->halt, 0);
  EXPECT_TRUE(w->letters.empty());
}

}  // namespace
