// The scene framework: the two-press skip, the end restore, joining and leaving.
#include <gtest/gtest.h>

#include "core/global.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "story/scene.h"
#include "tests/story/story_fixture.h"

namespace {

// The skip value lives across the frames of one case, while skipped is overwritten on each, so
// only the last frame's answer is judged. In the second row, page 10 raises the prompt, page 11
// has no key and keeps it, and escape on page 12 skips.
TEST(Skip, TwoPressTable) {
  // Each case: the page counter and keys of successive frames; what the
  // prompt shows after the last and whether the last one skips.
  struct Frame {
    double page;
    SkipKeys keys;
  };
  // The flags are positional: key, jump, action, menu, escape. The pad_ variants leave the first
  // one false, which is what separates the escape that shows no prompt from the one that can.
  const SkipKeys none{}, key{true}, jump{false, true}, action{false, false, true}, menu{true, false, false, true},
      escape{true, false, false, false, true}, pad_escape{false, false, false, false, true},
      pad_menu{false, false, false, true};
  const struct {
    const char* what;
    std::vector<Frame> frames;
    double prompt;
    bool skips;
  } cases[] = {
      {"a first key only shows the prompt", {{10, key}}, 1, false},
      {"menu or escape on a later frame skips", {{10, key}, {11, none}, {12, escape}}, 1, true},
      {"menu pressed twice skips", {{10, pad_menu}, {11, pad_menu}}, 1, true},
      {"jump and action never skip", {{10, jump}, {11, jump}, {12, action}}, 1, false},
      {"escape from a pad shows no prompt", {{10, pad_escape}}, 0, false},
      {"a press in a page's first two frames shows nothing", {{0, key}, {1, menu}}, 0, false},
      {"a new page clears the prompt", {{10, key}, {0, none}}, 0, false},
      {"the first press is not a skip, even of menu", {{10, menu}}, 1, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    double skip = 0;
    bool skipped = false;
    for (const Frame& f : c.frames) skipped = skip_step(skip, f.page, f.keys);
    EXPECT_EQ(skip, c.prompt);
    EXPECT_EQ(skipped, c.skips);
  }
}

TEST(Skip, PromptNamesMenusKeyAndMovesInTheWideMode) {
  story_test::Game run("room_act_i_end");
  // Setting the text here fixes what ~1 is replaced in, so the expected string does not depend on
  // the language data.
  global.lang_map["obj_story_draw0"] = "~1 to skip";
  const SkipPrompt narrow = skip_prompt(0);
  EXPECT_EQ(narrow.text, "[Space] to skip");
  EXPECT_FALSE(narrow.glyph);
  const SkipPrompt wide = skip_prompt(53);
  EXPECT_EQ(wide.text_x - narrow.text_x, 53);
}

void with_avery() { global.char_[1] = 2; }

TEST(Scene, EndRestorePutsTheLeaderOnItsMarkerAndResetsTheTrail) {
  story_test::Game run("room_town2", with_avery);
  auto* scene = run.engine->create<obj_scene>(0, 0);
  scene_take_controls(*scene);
  obj_marker* b = scene_mark_leader(68);
  ASSERT_NE(b, nullptr);
  auto* leader = run.engine->first<obj_mainchar>();
  auto* follower = run.engine->first<obj_caterpillarchar>();
  ASSERT_NE(follower, nullptr);
  EXPECT_FALSE(leader->visible);
  // Hidden by hand, so that finding it visible afterwards proves the restore did it.
  follower->visible = false;
  // The move separates the marker from the spot where the leader was hidden; a restore that merely
  // showed him again would fail the position check.
  b->x += 120;  // the marker walked on
  scene->b = b->id;
  scene_end_restore(*scene, scene->b);
  EXPECT_EQ(leader->x, b->x);
  EXPECT_TRUE(leader->visible);
  EXPECT_EQ(leader->cutscene, 0);
  EXPECT_TRUE(follower->visible);
  EXPECT_EQ(follower->x, leader->x);
  // All 75 trail entries must equal the leader's new position. Older ones left in place would send
  // the follower back along the path from before the scene.
  for (int k = 0; k < 75; ++k) {
    EXPECT_EQ(follower->folx[k], leader->x) << k;
    EXPECT_EQ(follower->foly[k], leader->y) << k;
  }
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_marker>()), 0);
  EXPECT_EQ(global.interact, 0);
  EXPECT_EQ(scene->holding, 0);
  EXPECT_FALSE(other_scene_holds(*run.engine->create<obj_scene>(0, 0)));
}

// The party starts as {1, 2, 0}, so 4 lands in slot 2 and gets target 24, that is 12 for each
// slot. Moving to slot 1 brings the target down to 12.
TEST(Scene, JoinTakesTheFirstFreeSlotAndLeaveKeepsTheOtherCompanion) {
  story_test::Game run("room_town2", with_avery);
  obj_caterpillarchar* melphis = scene_join(4, "Melphis");
  EXPECT_EQ(melphis->myself, 2);
  EXPECT_EQ(melphis->target, 24);
  EXPECT_EQ(melphis->char_, "Melphis");
  EXPECT_EQ(global.char_, (Numbers<3>{1, 2, 4}));
  EXPECT_EQ(global.cinstance[2], melphis->id);
  // Avery leaves, Melphis stays: his follower is made again in slot 1.
  scene_leave(4);
  EXPECT_EQ(global.char_, (Numbers<3>{1, 4, 0}));
  // Looked up afresh because the follower was made again; the pointer from the join must not be
  // used for him.
  auto followers = run.engine->all(eng::kind_of<obj_caterpillarchar>());
  ASSERT_EQ(followers.size(), 1u);
  auto* f = static_cast<obj_caterpillarchar*>(followers[0]);
  EXPECT_EQ(f->char_, "Melphis");
  EXPECT_EQ(f->myself, 1);
  EXPECT_EQ(f->target, 12);
  EXPECT_EQ(global.cinstance[1], f->id);
  EXPECT_EQ(global.cinstance[2], eng::noone);
  scene_leave();
  EXPECT_EQ(global.char_, (Numbers<3>{1, 0, 0}));
  EXPECT_EQ(run.engine->count(eng::kind_of<obj_caterpillarchar>()), 0);
  EXPECT_EQ(global.cinstance[1], eng::noone);
}

TEST(Scene, BlinkClosesTheEyesForAFewFramesAboutEveryTwoHundred) {
  story_test::Game run("room_act_i_end");
  obj_marker* a = scene_marker(0, 0, 68);
  double clock = 0;
  int first_closed = -1, opened = -1;
  for (int f = 1; f <= 400 && opened < 0; ++f) {
    scene_blink(*a, clock, blink_rate::avery);
    if (a->image_index == 1 && first_closed < 0) first_closed = f;
    // Open eyes count only after a closed frame has been seen, as they are open from the start
    // too. Closed at 214 and open at 219 makes five closed frames.
    if (first_closed > 0 && a->image_index == 0) opened = f;
  }
  EXPECT_EQ(first_closed, 214);
  EXPECT_EQ(opened - first_closed, 5);
}

}  // namespace
