// The dialogue box, portraits, the choice cursor and talk scenes.
#include <gtest/gtest.h>

#include "dialogue/message_sets.h"
#include "dialogue/obj_choicer.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_talkscene.h"
#include "tests/dialogue/dialogue_fixture.h"

namespace {

using namespace dialogue_test;

// Adds helpers to the dialogue world that open a box and step until something happens, each with a
// frame limit so that a stuck dialogue fails instead of hanging.
class Box : public World {
 protected:
  obj_dialoguer* open(const std::vector<std::string>& messages, double side = -1) {
    fill(messages);
    auto* box = engine.create<obj_dialoguer>(0, 0);
    // Set after creation, so it overrides the side the box chose for itself; a negative value
    // keeps that choice.
    if (side >= 0) box->side = side;
    return box;
  }
  // Frames until the writer halts.
  void type_out(int limit = 600) {
    for (int n = 0; n < limit; ++n) {
      step();
      // A writer that is gone counts as finished too, so callers check live_writer before using
      // it.
      if (!live_writer() || live_writer()->halt != 0) return;
    }
    FAIL() << "never halted";
  }
  // Frames until no box is left.
  int until_closed(int limit = 600) {
    // Returns the number of the step in which the box disappeared, or -1 at the limit.
    for (int n = 1; n <= limit; ++n) {
      step();
      if (d_ex() == 0) return n;
    }
    return -1;
  }
};

TEST(BoxSide, LaterRulesWin) {
  struct Case {
    const char* what;
    BoxSideInput in;
    double side;
  };
  // The limit is 130 below the top of the view: leader y 231 with view y 100 gives 131 and puts
  // the box on top. Each later rule overrides the ones before it, so a transition walk wins over
  // battle and talk scene.
  const Case cases[] = {
      {"no leader: bottom", {false, 0, 0, false, false, false, false}, 1},
      {"leader at view y+131: top", {true, 131, 0, false, false, false, false}, 0},
      {"leader at view y+130: bottom", {true, 130, 0, false, false, false, false}, 1},
      {"view offset counts", {true, 231, 100, false, false, false, false}, 0},
      {"room_woods9: bottom", {true, 200, 0, true, false, false, false}, 1},
      {"room_woods9 with a transition walk: top", {true, 200, 0, true, false, false, true}, 0},
      {"battle: bottom", {true, 200, 0, false, false, true, false}, 1},
      {"talk scene: bottom", {true, 200, 0, false, true, false, false}, 1},
      {"transition walk beats the talk scene", {false, 0, 0, false, true, true, true}, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(box_side(c.in), c.side) << c.what;
}

TEST_F(Box, TheLeaderLowOnTheViewPutsTheBoxOnTop) {
  eng::Instance* leader = engine.create("obj_mainchar", 160, 131);
  ASSERT_NE(leader, nullptr);
  EXPECT_EQ(open({"/%"})->side, 0);
  leader->y = 130;
  EXPECT_EQ(open({"/%"})->side, 1);
}

TEST_F(Box, OpensItsWriterAFrameLaterAndClosesWhenItEnds) {
  // A view away from the origin shows that the writer is placed relative to the view and not to
  // the room.
  engine.view.x = 100;
  engine.view.y = 50;
  obj_dialoguer* box = open({"Hello./%"});
  EXPECT_EQ(box->active, 0);
  EXPECT_EQ(live_writer(), nullptr);
  step();
  obj_writer* w = live_writer();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(box->active, 1);
  EXPECT_EQ(w->dialoguer, 1);
  EXPECT_EQ(w->x, 100 + 29);
  EXPECT_EQ(w->y, 50 + 166);
  type_out();
  step({JUMP});
  EXPECT_EQ(live_writer(), nullptr);
  EXPECT_EQ(d_ex(), 1);  // the box drew before its writer ended
  // The box needs one more frame to notice that its writer is gone.
  step();
  EXPECT_EQ(d_ex(), 0);
  EXPECT_EQ(global.typer, 6);
}

TEST_F(Box, APortraitShrinksAwayBeforeTheBoxCloses) {
  open({"\\FAHello./%"});
  type_out();
  steps(30);  // full size
  obj_face* face = engine.first<obj_face>();
  ASSERT_NE(face, nullptr);
  EXPECT_NEAR(face->scale, 1, 1e-9);
  EXPECT_EQ(face->face, 355);
  EXPECT_EQ(global.fc, 1);
  step({ENTER});
  step();  // the box's first draw without a writer asks the portrait to close
  // The box stays for these 20 frames while the portrait shrinks; without a portrait it closes in
  // one.
  EXPECT_EQ(until_closed(), 20);
  EXPECT_EQ(global.fc, 0);
  EXPECT_EQ(engine.first<obj_face>(), nullptr);
}

TEST_F(Box, TextBesideAPortraitStarts58Right) {
  open({"\\FAHi/", "\\F0Yo/"});
  type_out();
  obj_writer* w = live_writer();
  ASSERT_EQ(shown(*w), "Hi");
  EXPECT_EQ(w->letters[0].x, w->x + 58);
  // The same writer goes on to the second message, so `w` stays valid. "\F0" removes the portrait,
  // and the text starts at the writer's own x again.
  step({JUMP});
  type_out();
  ASSERT_EQ(shown(*w), "Yo");
  EXPECT_EQ(w->letters[0].x, w->x);
}

TEST_F(Box, StyleCodeBesideAPortraitShiftsLaterLines) {
  open({"\\FA\\TAab&cd/"});
  type_out();
  obj_writer* w = live_writer();
  ASSERT_EQ(shown(*w), "abcd");
  EXPECT_EQ(w->letters[0].x, w->x + 58);
  // Letter 2 is the "c" after the line break. It keeps the shift of 58 although the line start
  // itself is back at the writer's x.
  EXPECT_EQ(w->letters[2].x, w->x + 58);
  EXPECT_EQ(w->writingx, w->x);  // the style put the line start back
  EXPECT_EQ(w->wxskip, 1);
}

TEST_F(Box, AClosedPortraitThatNeverGrewGoesAtOnce) {
  global.fc = 1;
  auto* face = engine.create<obj_face>(0, 0);
  // Asked to close before its first frame, while its scale has not grown, so there is nothing to
  // shrink and one step removes it.
  close_all_faces();
  step();
  EXPECT_FALSE(face->alive);
}

TEST_F(Box, AFaceChangeHidesThePortraitForThreeFrames) {
  global.fc = 1;
  auto* face = engine.create<obj_face>(0, 0);
  step();
  EXPECT_EQ(face->face, -1);  // a new portrait shows from its second frame
  step();
  EXPECT_EQ(face->face, 355);
  global.fc = 2;
  // The old picture's number stays for three frames after the change and the new one arrives in
  // the fourth.
  for (int f = 0; f < 3; ++f) {
    step();
    EXPECT_EQ(face->face, 355) << f;
  }
  step();
  EXPECT_EQ(face->face, 356);
}

class Choice : public Box {
 protected:
  void SetUp() override {
    // The base set-up has to run first; the text table and the message set number are then
    // replaced by what a continuation from set 14 needs.
    Box::SetUp();
    global.lang_map = {{"obj_avery_npc_misc3", "Then let's./%"}, {"obj_avery_npc_misc5", "Fine./%"}};
    global.msc = 14;
  }
  obj_choicer* open_choice(const std::string& question, double side) {
    open({question}, side);
    // Gives up after 200 frames and returns null, which each test asserts against.
    for (int n = 0; n < 200 && !engine.first<obj_choicer>(); ++n) step();
    return engine.first<obj_choicer>();
  }
};

TEST_F(Choice, TwoOptionsOnTheTopBoxWrap) {
  engine.view.y = 10;
  obj_choicer* c = open_choice("Go?&&   Yes&   No\\C2", 0);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(global.choice, -1);
  EXPECT_EQ(live_writer()->halt, 5);
  // Holds the last index, not the number of options: two options give 1.
  EXPECT_EQ(c->choicetotal, 1);
  EXPECT_EQ(c->x, 32);
  EXPECT_EQ(c->rowy, 10 + 43);
  step({DOWN});
  // Rows are 16 apart, at 53 and 69 with the view at 10. Down from the last row and up from the
  // first both wrap around.
  EXPECT_EQ(c->y, 10 + 59);
  step({DOWN});
  EXPECT_EQ(c->y, 10 + 43);
  step({UP});
  EXPECT_EQ(c->current, 1);
}

TEST_F(Choice, ThreeOptionsMoveUpWhenReady) {
  obj_choicer* c = open_choice("A, B or C?\\C3", 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->rowy, 198);
  steps(3);
  EXPECT_EQ(c->ready, 1);
  // One row of 16 higher than at creation, since three options need an extra line.
  EXPECT_EQ(c->rowy, 182);
}

TEST_F(Choice, ConfirmIsTakenFromTheThirdFrameAndContinuesAFrameLater) {
  global.fc = 1;
  obj_choicer* c = open_choice("\\FAGo?&&   Yes&   No\\C2", 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->x, 94);  // beside the portrait
  const eng::InstanceId old_writer = live_writer()->id;
  // The two confirm keys alternate so that every frame carries a fresh press; the first two are
  // ignored, and so a key still down from the text cannot answer the question.
  step({JUMP});
  step({ENTER});
  EXPECT_EQ(c->chosen, 0);
  EXPECT_EQ(global.choice, -1);
  step({JUMP});
  EXPECT_EQ(c->chosen, 1);
  EXPECT_EQ(global.choice, 0);
  // The answer is stored at once, but the set number moves from 14 to 15 only in the next frame,
  // together with the new writer.
  EXPECT_EQ(global.msc, 14);
  global.fc = 3;  // whatever happened meanwhile, the face comes back
  step();
  EXPECT_FALSE(c->alive);
  EXPECT_EQ(global.msc, 15);
  EXPECT_EQ(global.fc, 1);
  ASSERT_NE(live_writer(), nullptr);
  EXPECT_NE(live_writer()->id, old_writer);
  EXPECT_EQ(global.msg[1], "Then let's./%");
  EXPECT_EQ(d_ex(), 1);
}

TEST_F(Choice, AContinuationIntoNoSetClosesTheConversation) {
  global.msc = 62;  // a wrong preset: 63 names no set
  // The first message is a bare "%", so the choice comes from this second one, which has to be in
  // place before the box opens.
  global.msg[1] = "Go?&&   Yes&   No\\C2";
  obj_choicer* c = open_choice("%", 1);
  ASSERT_NE(c, nullptr);
  steps(3);
  step({JUMP});
  step();
  EXPECT_EQ(global.msc, 63);
  // A set number that names nothing yields the end mark, so the conversation closes by itself
  // instead of repeating the old text.
  EXPECT_EQ(global.msg[0], "%%");
  steps(3);
  EXPECT_EQ(live_writer(), nullptr);
  EXPECT_EQ(engine.first<obj_choicer>(), nullptr);
  steps(3);
  EXPECT_EQ(d_ex(), 0);
}

TEST_F(Box, WideModeMovesEveryAnchor53Right) {
  double normal[3], wide[3];
  for (double border : {1.0, 2.0}) {
    // Resets the state for each pass, so that the two passes differ only in the border mode.
    SetUp();
    global.border_enabled = border;
    auto* box = open({"\\FAPick\\C2"}, 0);
    for (int n = 0; n < 200 && !engine.first<obj_choicer>(); ++n) step();
    step();
    double* out = border == 2 ? wide : normal;
    out[0] = live_writer()->x;
    out[1] = engine.first<obj_face>()->x;
    out[2] = engine.first<obj_choicer>()->x;
    EXPECT_EQ(box->ws, border == 2 ? 53 : 0);
    // Everything is destroyed and stepped away, otherwise `first` in the second pass could find
    // the objects of the first.
    engine.destroy(*box);
    engine.with<obj_writer>([&](obj_writer& w) { engine.destroy(w); });
    engine.with<obj_face>([&](obj_face& f) { engine.destroy(f); });
    engine.with<obj_choicer>([&](obj_choicer& c) { engine.destroy(c); });
    step();
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(wide[i] - normal[i], 53) << i;
}

TEST_F(Box, TalkSceneFadesInHoldsAndFadesOut) {
  fill({"\\FAHello./%"});
  scr_talkscene_start(0);
  EXPECT_EQ(global.interact, 1);
  auto* ts = engine.first<obj_talkscene>();
  ASSERT_NE(ts, nullptr);
  EXPECT_EQ(engine.first<obj_dialoguer>()->side, 1);
  steps(80);
  EXPECT_NEAR(ts->alpha, 1, 1e-9);
  obj_face* face = engine.first<obj_face>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->scale, 1);
  EXPECT_EQ(face->depth, 7);
  EXPECT_EQ(face->y, 110);
  EXPECT_EQ(live_writer()->letters[0].x, live_writer()->x);  // no portrait shift in a talk scene
  step({JUMP});
  EXPECT_EQ(live_writer(), nullptr);
  // After the writer ends, the scene holds for 14 frames and begins to end in the fifteenth.
  steps(14);
  EXPECT_EQ(ts->ending, 0);
  step();
  EXPECT_EQ(ts->ending, 1);
  int out = 1;  // the veil thins from the frame the end is due
  while (ts->alive && out < 100) {
    step();
    ++out;
  }
  // The veil loses 0.025 per frame, so a full one takes 1 / 0.025 = 40 frames.
  EXPECT_EQ(out, 40);
  EXPECT_EQ(d_ex(), 0);
  EXPECT_EQ(engine.first<obj_face>(), nullptr);
}

TEST_F(Box, TalkSceneEndingEarlyFadesFromTheCurrentVeil) {
  fill({"/%"});
  scr_talkscene_start(1);
  auto* ts = engine.first<obj_talkscene>();
  steps(2);
  step({JUMP});
  while (ts->ending == 0) step();
  // The text ends while the veil is still growing, so the fade has to start from this value and
  // not from 1.
  const double from = ts->alpha;
  EXPECT_LT(from, 0.5);
  int out = 0;
  while (ts->alive && out < 100) {
    step();
    ++out;
  }
  // A veil of 0.1, for instance, would need about 4 frames; the tolerance allows for one frame of
  // rounding.
  EXPECT_NEAR(out, from / 0.025, 1.01);
}

}  // namespace
