// A whole conversation on the headless game, opened by an examined thing
// the way the field opens one: portrait changes, a choice that continues
// into the next message set, and the controls handed back at the end.
#include <gtest/gtest.h>

#include <functional>

#include "dialogue/message_sets.h"
#include "dialogue/obj_choicer.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_face.h"
#include "tests/dialogue/dialogue_fixture.h"
#include "tests/dialogue/hearing.h"

namespace {

using namespace dialogue_test;

// Stands in for the leader: only its debounce counter matters here.
class fx_dialogue_leader : public eng::Instance {
  QM_KIND(fx_dialogue_leader, eng::Instance)
 public:
  double onebuffer = -1;
  void on_update() override { onebuffer -= 1; }
};
QM_REGISTER_KIND(fx_dialogue_leader);

// An examined thing that opens message set 14 and waits for the box.
class fx_dialogue_sign : public eng::Instance {
  QM_KIND(fx_dialogue_sign, eng::Instance)
 public:
  double myinteract = 0;
  eng::InstanceId mydialoguer = eng::noone;
  eng::InstanceId leader = eng::noone;

  void on_user_event(int n) override {
    if (n != 0) return;
    myinteract = 3;
    global.interact = 1;
    global.fc = 0;
    global.typer = 6;
    global.msc = 14;
    scr_text(global.msc);
    mydialoguer = eng::engine().create<obj_dialoguer>(0, 0)->id;
  }
  void on_update() override {
    if (myinteract == 3 && d_ex() == 0) {
      global.interact = 0;
      myinteract = 0;
      if (auto* l = eng::engine().find<fx_dialogue_leader>(leader)) l->onebuffer = 2;
    }
  }
};
QM_REGISTER_KIND(fx_dialogue_sign);

class Conversation : public World {
 protected:
  void SetUp() override {
    World::SetUp();
    global.lang_map = {
        {"obj_avery_npc_misc0", "Lovely day./"},
        {"obj_avery_npc_misc1", "\\E2Isn't it?/"},
        {"obj_avery_npc_misc2", "Walk with me?&&   Yes&   No\\C2"},
        {"obj_avery_npc_misc3", "Great!/"},
        {"obj_avery_npc_misc4", "\\E3Let's go.%"},
        {"obj_avery_npc_misc5", "See you./%"},
    };
  }
  void until(const std::function<bool()>& done, const char* what, int limit = 400) {
    for (int n = 0; n < limit; ++n) {
      if (done()) return;
      step();
    }
    FAIL() << "never: " << what;
  }
  bool waiting() { return live_writer() && live_writer()->halt != 0; }
};

TEST_F(Conversation, FromTheFirstLetterToTheControlsHandedBack) {
  Hearing hearing(engine);
  auto* leader = engine.create<fx_dialogue_leader>(160, 100);
  auto* sign = engine.create<fx_dialogue_sign>(200, 100);
  sign->leader = leader->id;
  engine.user_event(*sign, 0);
  EXPECT_EQ(global.interact, 1);
  EXPECT_EQ(d_ex(), 1);

  // The portrait message passes at once; Avery's first line types at the
  // text speed, two frames a letter, in her voice.
  until([&] { return live_writer() && live_writer()->msgno == 1; }, "message 1");
  EXPECT_EQ(global.fc, 1);
  EXPECT_EQ(global.fe, 10);
  EXPECT_EQ(global.typer, 8);
  obj_writer* w = live_writer();
  std::vector<size_t> shown_per_frame;
  hearing.out().heard.clear();
  for (int f = 0; f < 12; ++f) {
    step({f == 3 ? JUMP : -1});  // confirm while typing is ignored
    shown_per_frame.push_back(w->letters.size());
  }
  EXPECT_EQ(w->msgno, 1);
  EXPECT_EQ(shown_per_frame.back() - shown_per_frame.front(), 5u);  // 11 frames, a letter every 2
  ASSERT_FALSE(hearing.out().heard.empty());
  for (const auto& h : hearing.out().heard) EXPECT_EQ(h.asset, 16);

  obj_face* face = engine.first<obj_face>();
  ASSERT_NE(face, nullptr);
  EXPECT_EQ(face->face, 355);
  EXPECT_EQ(face->expression, 10);

  // Confirm at the "/" moves on; the next message's expression code changes
  // the face before its first letter.
  until([&] { return waiting(); }, "halt on message 1");
  EXPECT_EQ(w->halt, 1);
  step({ENTER});
  EXPECT_EQ(w->msgno, 2);
  step();
  EXPECT_EQ(global.fe, 2);
  steps(2);
  EXPECT_EQ(face->expression, 2);

  // The question opens a two-option choice.
  until([&] { return waiting(); }, "halt on message 2");
  step({JUMP});
  until([&] { return engine.first<obj_choicer>() != nullptr; }, "choice");
  obj_choicer* c = engine.first<obj_choicer>();
  EXPECT_EQ(c->choicetotal, 1);
  EXPECT_EQ(w->halt, 5);
  step({DOWN});
  step({UP});
  step({JUMP});  // the cursor is ready in its third frame
  EXPECT_EQ(global.choice, 0);
  step();  // the continuation, a frame later
  EXPECT_EQ(global.msc, 15);
  EXPECT_FALSE(w->alive);
  ASSERT_NE(live_writer(), nullptr);
  EXPECT_EQ(global.msg[1], "Great!/");
  EXPECT_EQ(global.fc, 1);

  // Set 15 runs to its "/%".
  until([&] { return waiting(); }, "halt on set 15's first line");
  step({JUMP});
  until([&] { return waiting() && live_writer()->msgno == 3; }, "the closing line");
  EXPECT_EQ(global.fe, 3);
  EXPECT_EQ(live_writer()->halt, 2);
  step({JUMP});
  EXPECT_EQ(live_writer(), nullptr);
  EXPECT_EQ(global.interact, 1);  // the portrait closes first
  until([&] { return d_ex() == 0; }, "box closed", 40);
  EXPECT_EQ(global.fc, 0);
  EXPECT_EQ(global.typer, 6);
  step();
  EXPECT_EQ(global.interact, 0);
  EXPECT_EQ(sign->myinteract, 0);
  EXPECT_EQ(leader->onebuffer, 2);
  EXPECT_EQ(global.msc, 15);  // kept after the conversation
}

}  // namespace
