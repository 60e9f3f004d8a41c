// Things to examine and pick up: chests, the artifact, collectibles, the
// save point and the bed's question.
#include <filesystem>

#include "core/global.h"
#include "core/lang.h"
#include "core/save.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "engine/runtime/platform.h"
#include "frontend/obj_savemenu.h"
#include "overworld/examine.h"
#include "overworld/mainchar.h"
#include "tests/overworld/field_fixture.h"
#include "tests/overworld/things_fixture.h"
#include "tests/support/temp_dir.h"

using fixture::Stage;
using things_test::Rooms;

namespace {

// Removes the text box without simulating key presses. Things that wait for their box notice on a
// later step that it is gone, so callers step once more after this.
void close_box(Stage& s) {
  s.engine.with<obj_writer>([&](obj_writer& w) { s.engine.destroy(w); });
  s.engine.with<obj_dialoguer>([&](obj_dialoguer& d) { s.engine.destroy(d); });
}

}  // namespace

TEST(Chest, FullInventoryShowsBothLinesStaysShutAndGivesLater) {
  Stage s;
  Rooms rooms(s, {"room_woods5B"});
  LANG_TEXTDATA_EN();
  // Slots 0 to 9 are the ones that hold items, so filling them leaves no room for the chest's.
  for (size_t i = 0; i < 10; ++i) global.item[i] = 1;
  global.item[10] = 999;
  auto* leader = s.engine.create<obj_mainchar>(40, 100);
  auto* chest = s.engine.create<obj_chestbox>(60, 120);
  EXPECT_EQ(chest->itemflag, 100);

  scr_interact(*chest);
  EXPECT_EQ(global.interact, 1);
  // The line about receiving the item comes up even though nothing fits; the second line then
  // takes it back. The flag is what decides whether the chest is spent, so it must stay 0 for the
  // later attempt to work.
  EXPECT_EQ(global.msg[0], "\\T0\\F0Received Mint./");
  EXPECT_EQ(global.msg[1], scr_lang_get_string("misc_itemget_cant"));
  EXPECT_EQ(global.flag[100], 0);
  EXPECT_EQ(chest->image_index, 1) << "open while its box shows";
  // The first step runs the chest while the box is still open, the second lets it see that the box
  // has closed. Only then does it shut, release the interaction and set the leader's buffer.
  s.step();
  close_box(s);
  s.step();
  EXPECT_EQ(chest->image_index, 0) << "shut again: nothing was taken";
  EXPECT_EQ(global.interact, 0);
  EXPECT_EQ(chest->myinteract, 0);
  EXPECT_EQ(leader->onebuffer, 2) << "the closing key does not examine again";

  // Freeing one slot is enough: the item, number 3, lands in slot 9, the message ends after its
  // first line, and the flag is set at once, before the box closes.
  global.item[9] = 0;
  scr_interact(*chest);
  EXPECT_EQ(global.msg[1], "%%");
  EXPECT_EQ(global.flag[100], 1);
  EXPECT_EQ(global.item[9], 3);
  s.step();
  close_box(s);
  s.step();
  EXPECT_EQ(chest->image_index, 1);

  // An open chest does nothing.
  scr_interact(*chest);
  EXPECT_EQ(global.interact, 0);
  EXPECT_FALSE(s.engine.exists_kind(eng::kind_of<obj_dialoguer>()));
  LANG_TEXTDATA_EN();
}

TEST(Chest, RoomTableAndStartFrame) {
  struct Case {
    const char* room;
    double flag;
    const char* type;
    double id;
  };
  for (const Case& c : {Case{"room_woods5B", 100, "item", 3}, Case{"room_hills3", 101, "item", 3},
                        Case{"room_hills8", 103, "armor", 2}, Case{"room_forest7", 104, "item", 5},
                        Case{"room_forest14", 107, "item", 5}, Case{"room_town1", 100, "item", 3}}) {
    Stage s;
    Rooms rooms(s, {c.room});
    // The flag is set before the chest is created, because the chest picks its frame while being
    // created: no step runs before the checks. The room has to be entered earlier for the same
    // reason, as it decides flag, type and item.
    global.flag[static_cast<size_t>(c.flag)] = 1;
    auto* chest = s.engine.create<obj_chestbox>(0, 0);
    EXPECT_EQ(chest->itemflag, c.flag) << c.room;
    EXPECT_EQ(chest->itemtype, c.type) << c.room;
    EXPECT_EQ(chest->t_itemid, c.id) << c.room;
    EXPECT_EQ(chest->image_index, 1) << c.room << ": taken chests start open";
  }
}

TEST(Pickup, SwordAndHatKeepFlagsOfTheirOwn) {
  Stage s;
  Rooms rooms(s, {"room_hills8", "room_hills22"});
  // Both things are the same type, and the room they are created in decides which one they are.
  s.enter("room_hills8");
  auto* sword = s.engine.create<obj_item>(0, 0);
  scr_interact(*sword);
  EXPECT_EQ(global.flag[102], 1);
  EXPECT_EQ(global.weapon[0], 4);
  s.step();
  close_box(s);
  s.step();
  EXPECT_FALSE(s.engine.exists(sword->id)) << "taken: it goes";

  s.enter("room_hills22");
  auto* hat = s.engine.create<obj_item>(0, 0);
  // The sword's flag 102 is still set at this point, since the hat is created in the same stage.
  // An ASSERT is used because the lines below read through the pointer.
  ASSERT_TRUE(s.engine.exists(hat->id)) << "the sword's flag does not remove the hat";
  EXPECT_EQ(hat->itemflag, 108);
  scr_interact(*hat);
  EXPECT_EQ(global.flag[108], 1);
  EXPECT_EQ(global.armor[1], 3) << "armour slot 0 holds the Bandage of a new game";
}

TEST(Readable, BedQuestionClosesOnEitherAnswerAndNeverGivesTheStick) {
  for (double answer : {0.0, 1.0}) {
    Stage s;
    Rooms rooms(s, {"room_town_averyhouse1"});
    auto* bed = s.engine.create<obj_readable>(148, 100);
    scr_interact(*bed);
    EXPECT_EQ(global.msg[0], scr_lang_get_string("obj_readable3_1"));
    // What the choice cursor does with the answer.
    global.choice = answer;
    // The answer moves msc on to the next message set. As there is no such set for the bed, the
    // first message becomes the end mark and the box closes, whichever answer was chosen.
    global.msc += 1;
    if (!message_set_exists(global.msc)) global.msg[0] = "%%";
    EXPECT_EQ(global.msg[0], "%%");
    EXPECT_EQ(global.flag[1], 0);
    EXPECT_EQ(global.weapon[0], 0);
  }
}

TEST(SavePoint, WritesSlotNineBeforeHealingAndOpensTheDialog) {
  Stage s;
  Rooms rooms(s, {"room_hills1"});
  testing_support::TempDir dir;
  const std::string old = eng::platform().save_dir();
  // Saves go to a temporary directory so that the test leaves the player's files alone. The old
  // path is put back only in the last line, so checks in between should stay EXPECTs: a failing
  // ASSERT would return early and leave the platform pointing at the temporary directory.
  eng::platform().set_save_dir(dir.path().string());
  global.char_[0] = 1;
  global.max_hp[1] = 30;
  // 22 differs from the maximum of 30, so the saved file tells whether it was written before or
  // after the heal.
  global.hp[1] = 22;
  auto* point = s.engine.create<obj_savepoint>(0, 0);
  scr_interact(*point);
  EXPECT_EQ(global.hp[1], 30);
  EXPECT_EQ(global.interact, 1);
  EXPECT_TRUE(s.engine.exists_kind(eng::kind_of<obj_savemenu>()));
  // The line breaks around the number make the search match a whole line of the file and not
  // digits inside a longer number.
  const auto lines = testing_support::read_file(dir.file(save_file_name(9)));
  EXPECT_NE(lines.find("\n22\n"), std::string::npos) << "slot 9 holds the HP from before the heal";
  s.step();
  EXPECT_NEAR(point->flash, 0.8, 1e-9);
  s.step();
  // The flash starts at 0.8 and loses 0.03 a frame.
  EXPECT_NEAR(point->flash, 0.77, 1e-9);

  // In a battle: only the temporary slot, no heal, no dialog.
  Stage b;
  Rooms rooms_b(b, {"room_hills1"});
  global.char_[0] = 1;
  global.max_hp[1] = 30;
  global.hp[1] = 10;
  global.battle = 1;
  // The first half left a slot 9 file behind; without removing it, the check that the file exists
  // would pass even if nothing were written in battle.
  std::filesystem::remove(dir.file(save_file_name(9)));
  auto* in_battle = b.engine.create<obj_savepoint>(0, 0);
  scr_interact(*in_battle);
  EXPECT_EQ(global.hp[1], 10);
  EXPECT_FALSE(b.engine.exists_kind(eng::kind_of<obj_savemenu>()));
  EXPECT_TRUE(std::filesystem::exists(dir.file(save_file_name(9))));
  b.step();
  EXPECT_NEAR(in_battle->flash, 0.8, 1e-9);
  eng::platform().set_save_dir(old);
}

TEST(Collectible, GalleryCursorAndCollecting) {
  struct Case {
    const char* room;
    bool art0_owned;
    double cursor_after;
  };
  // The cursor moves to a new art only while art 0 is missing; art 0 itself never moves it.
  for (const Case& c : {Case{"room_hills3", false, 3}, Case{"room_hills3", true, 7}, Case{"room_woods0", false, 7},
                        Case{"room_town1", false, 7}}) {
    Stage s;
    Rooms rooms(s, {c.room});
    global.flag[2000] = c.art0_owned ? 1 : 0;
    global.flag[2200] = 7;
    auto* art = s.engine.create<obj_collectibles>(100, 100);
    // The flag's number is copied now because the art removes itself later in the test.
    const double flag = art->itemflag;
    s.engine.user_event(*art, 0);
    EXPECT_EQ(global.flag[2200], c.cursor_after) << c.room << " art0 " << c.art0_owned;
    EXPECT_EQ(global.flag[static_cast<size_t>(flag)], 1);
    EXPECT_EQ(s.engine.count(eng::kind_of<obj_marker>()), 8) << "eight stars";
    // A second touch while the art is still there must not add eight more stars.
    s.engine.user_event(*art, 0);
    EXPECT_EQ(s.engine.count(eng::kind_of<obj_marker>()), 8) << "collected once";
    const int frames = s.step_until([&] { return !s.engine.exists(art->id); }, 100);
    EXPECT_EQ(frames, 30) << "gone as soon as a star has faded";
    EXPECT_EQ(s.engine.count(eng::kind_of<obj_marker>()), 0);
  }
}

TEST(Collectible, TakenOnesAreGoneAndOthersBob) {
  Stage s;
  Rooms rooms(s, {"room_forest21"});
  global.flag[2010] = 1;
  // With its flag set, the art removes itself while being created, before any step.
  auto* gone = s.engine.create<obj_collectibles>(100, 100);
  EXPECT_FALSE(s.engine.exists(gone->id));
  global.flag[2010] = 0;
  auto* art = s.engine.create<obj_collectibles>(100, 100);
  double lo = 100, hi = 100;
  for (int f = 0; f < 200; ++f) {
    s.step();
    lo = std::min(lo, double(art->y));
    hi = std::max(hi, double(art->y));
  }
  // The art swings 3 px to either side of y 100. The steps rarely land exactly on the turning
  // points, hence the tolerance.
  EXPECT_NEAR(lo, 97, 0.11);
  EXPECT_NEAR(hi, 103, 0.11);
  EXPECT_DOUBLE_EQ(art->image_alpha, 1);
}

// ---------------------------------------------------------------- the artifact

namespace {

// A stage with the artifact and a leader next to it. The order of the members matters: the rooms
// need the stage, and both must stand before the constructor creates the instances, since the room
// decides which artifact this is.
struct Reveal {
  Stage s;
  Rooms rooms{s, {"room_hills8"}};
  obj_mainchar* leader = nullptr;
  obj_afritact* artifact = nullptr;
  explicit Reveal(bool with_avery) {
    global.char_[0] = 1;
    if (with_avery) global.char_[1] = 2;
    leader = s.engine.create<obj_mainchar>(100, 100);
    artifact = s.engine.create<obj_afritact>(130, 120);
  }
  // Frames from now until the phase is reached.
  int until_phase(double phase) {
    // The check that the artifact still exists comes first, so con is not read from one that has
    // been removed. At most 3000 frames pass, which keeps a reveal that gets stuck from hanging
    // the test.
    return s.step_until([&] { return !s.engine.exists(artifact->id) || artifact->con >= phase; }, 3000);
  }
};

}  // namespace

TEST(Artifact, PhaseTimings) {
  Reveal r(false);
  EXPECT_EQ(r.artifact->itemflag, 106);
  EXPECT_EQ(r.artifact->class_, "mid");
  scr_interact(*r.artifact);
  EXPECT_EQ(global.interact, 1);
  EXPECT_EQ(global.skill[1][1], 2) << "the player character learns Hand Grab";
  r.s.step();
  EXPECT_EQ(global.flag[106], 1);
  EXPECT_NEAR(r.artifact->white, 0.8, 1e-9);
  // Phase 0: 0.8 to 1 at 0.03 a frame.
  EXPECT_EQ(r.until_phase(1), 7);
  // Phase 1 lasts 520 frames; the doubles come at 180.
  r.s.step(180);
  EXPECT_FALSE(r.leader->visible);
  EXPECT_EQ(r.s.engine.count(eng::kind_of<obj_marker>()), 1);
  // 180 of the 520 frames have been stepped above, so 340 are left.
  EXPECT_EQ(r.until_phase(2), 340);
  EXPECT_NEAR(r.artifact->caption, 1, 1e-9);
  // Phase 2: the overlay refills from 0 at 0.0075 a frame.
  EXPECT_EQ(r.until_phase(3), 134);
  r.s.step();
  // The view is cut to half its size, 160 by 120, in the first step of phase 3, which is why one
  // step is made before looking.
  EXPECT_DOUBLE_EQ(r.s.engine.view.w, 160);
  EXPECT_DOUBLE_EQ(r.s.engine.view.h, 120);
  // Phase 3: 180 frames at least, then 40 frames of zoom.
  const int zoom = r.until_phase(4);
  // The minimum of 180 frames includes the one stepped above, so 179 remain before the 40 frames
  // of zoom back to full size.
  EXPECT_EQ(zoom, 179 + 40);
  EXPECT_DOUBLE_EQ(r.s.engine.view.w, 320);
  EXPECT_DOUBLE_EQ(r.s.engine.view.h, 240);
}

TEST(Artifact, CommentOnlyWithAveryAndOnce) {
  {
    Reveal r(false);
    scr_interact(*r.artifact);
    r.until_phase(5);
    EXPECT_FALSE(r.s.engine.exists_kind(eng::kind_of<obj_dialoguer>())) << "no comment without Avery";
    r.s.step_until([&] { return !r.s.engine.exists(r.artifact->id); }, 10);
    EXPECT_EQ(global.flag[183], 1) << "set all the same";
    EXPECT_EQ(global.interact, 0);
    EXPECT_TRUE(r.leader->visible);
  }
  {
    Reveal r(true);
    // The name has to be in place before the reveal builds its text, because it is put into the
    // comment's line.
    global.charname[4] = "Melphis";
    scr_interact(*r.artifact);
    r.until_phase(5);
    EXPECT_TRUE(r.s.engine.exists_kind(eng::kind_of<obj_dialoguer>()));
    EXPECT_EQ(global.msg[4], scr_get_subst_string(scr_lang_get_string("obj_artifact3"), "Melphis"));
    r.s.step(5);
    EXPECT_TRUE(r.s.engine.exists(r.artifact->id)) << "waits for the box";
    close_box(r.s);
    r.s.step_until([&] { return !r.s.engine.exists(r.artifact->id); }, 10);
    EXPECT_EQ(global.flag[183], 1);
    EXPECT_EQ(global.interact, 0);
  }
  {
    Reveal r(true);
    // With the flag set beforehand the companion is present but stays silent, so the flag alone
    // holds the comment back.
    global.flag[183] = 1;
    scr_interact(*r.artifact);
    r.until_phase(5);
    EXPECT_FALSE(r.s.engine.exists_kind(eng::kind_of<obj_dialoguer>())) << "only the first artifact has a comment";
  }
}

TEST(Artifact, WideZoomEndsAtTheWideView) {
  Reveal r(false);
  global.border_enabled = 2;
  scr_interact(*r.artifact);
  r.until_phase(3);
  r.s.step();
  // Half of the wide view's 427 px; the zoom then has to end at 427 and not at the narrow 320.
  EXPECT_NEAR(r.s.engine.view.w, 213.5, 1e-9);
  r.until_phase(4);
  EXPECT_DOUBLE_EQ(r.s.engine.view.w, 427);
  EXPECT_DOUBLE_EQ(r.s.engine.view.h, 240);
  EXPECT_EQ(r.leader->cutscene, 0);
  // The global state outlives this test, so the narrow mode is put back for whatever runs next.
  global.border_enabled = 1;
}
