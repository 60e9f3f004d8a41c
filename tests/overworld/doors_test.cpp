// Doors, entrance codes and arrival markers, the door table, the covers,
// doorways, music carried across, and the room manager's fix-ups.
#include "core/audio_functions.h"
#include "core/input.h"
#include "engine/audio/audio.h"
#include "engine/runtime/log.h"
#include "overworld/doors.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/music.h"
#include "overworld/ovcontroller.h"
#include "overworld/room_manager.h"
#include "overworld/stand_ins.h"
#include "story/obj_room_event.h"
#include "tests/overworld/field_fixture.h"

namespace {

using fixture::Field;
using fixture::Stage;

// Plain doors lead a fixed number of places along the room order. Seven halls with hall3 in the
// middle leave room for three steps either way.
const std::vector<std::string> halls = {"hall0", "hall1", "hall2", "hall3", "hall4", "hall5", "hall6"};
// X doors choose their target by room, not by a step in this order: from room_forest23b at index
// 3, one door leads to index 0 and another to index 1. Each target the tests expect has to be
// listed here.
const std::vector<std::string> table_rooms = {"room_forest12", "room_forest22", "room_forest23a", "room_forest23b",
                                              "room_town7",    "room_bus",      "room_town5",     "room_town_minimarket",
                                              "room_town2",    "room_hills28_bar1"};

// Enters `room` of `order` and puts a door of `kind` on the leader, which touches it in its next frame.
obj_doorparent* door_on_leader(Stage& s, const std::vector<std::string>& order, const std::string& room,
                               eng::KindId kind, double door_y = 152) {
  // The door is added only after the room has run three frames, so a caller can still change the
  // door or the globals before the leader touches it.
  s.use_rooms(order);
  s.enter(room);
  s.step(3);
  auto* d = static_cast<obj_doorparent*>(s.engine.create(kind, 20, door_y));
  // The sprite gives the door the tall shape that overlaps the leader; it is set after creation so
  // that it replaces whatever creation chose.
  d->sprite_index = fixture::tall;
  return d;
}

TEST(Doors, EveryEntranceCodeArrivesOnItsMarker) {
  struct Case {
    eng::KindId door;
    const char* to;
    eng::KindId marker;
  };
  using eng::kind_of;
  // Counted from hall3, A and B go one room on and back, C and D two, E and F three: C ends in
  // hall5, F in hall0. Each door must also pick the marker of its own letter.
  for (const Case& c : {Case{kind_of<obj_door_a>(), "hall4", kind_of<obj_marker_a>()},
                        Case{kind_of<obj_door_b>(), "hall2", kind_of<obj_marker_b>()},
                        Case{kind_of<obj_door_c_musfade>(), "hall5", kind_of<obj_marker_c>()},
                        Case{kind_of<obj_door_d>(), "hall1", kind_of<obj_marker_d>()},
                        Case{kind_of<obj_door_e>(), "hall6", kind_of<obj_marker_e>()},
                        Case{kind_of<obj_door_f>(), "hall0", kind_of<obj_marker_f>()}}) {
    Stage s;
    door_on_leader(s, halls, "hall3", c.door);
    s.step_until([&] { return s.engine.room_name() != "hall3"; }, 60);
    EXPECT_EQ(s.engine.room_name(), c.to);
    auto* leader = s.engine.first<obj_mainchar>();
    auto* marker = s.engine.first(c.marker);
    ASSERT_TRUE(leader && marker);
    EXPECT_DOUBLE_EQ(leader->x, marker->x) << c.to;
    EXPECT_DOUBLE_EQ(global.interact, 0);
    EXPECT_DOUBLE_EQ(leader->xpos_d, marker->x) << "the respawn point is the arrival";
  }
}

// The delay runs from the frame after the touch to the room change. 24 frames leave the fade-out
// at 0.96, not quite black, while 40 let it reach 1.
TEST(Doors, DelaysAndCovers) {
  struct Case {
    const char* room;
    eng::KindId door;
    int delay;
  };
  for (const Case& c : {Case{"hall3", eng::kind_of<obj_door_a>(), 24}, Case{"room_town7", eng::kind_of<obj_door_x>(), 40},
                        Case{"room_town5", eng::kind_of<obj_door_x>(), 24}}) {
    Stage s;
    // The halls stay in front, so hall3 keeps its neighbours and door A still leads to hall4,
    // while the X doors find their own rooms further back.
    std::vector<std::string> order = halls;
    order.insert(order.end(), table_rooms.begin(), table_rooms.end());
    door_on_leader(s, order, c.room, c.door);
    // This step is the touch itself and is not part of `frames`.
    s.step();
    ASSERT_DOUBLE_EQ(global.interact, 3) << c.room << " " << s.engine.room_name();
    int frames = 0;
    double cover = 0;
    while (s.engine.room_name() == c.room && frames < 100) {
      // Read before the step, because the fade-out may be gone after the step that changes the
      // room; `cover` then holds its last value in the old room.
      if (auto* f = s.engine.first<obj_fadeout>()) cover = f->image_alpha;
      s.step();
      ++frames;
    }
    EXPECT_EQ(frames, c.delay) << c.room;
    EXPECT_NEAR(cover, c.delay == 24 ? 0.96 : 1.0, 1e-9) << "the fade-out when the black fade-in is made";
    auto* fadein = s.engine.first<obj_persistentfadein>();
    ASSERT_NE(fadein, nullptr) << "the black cover came along";
    const int clear = s.step_until([&] { return !s.engine.exists_kind(eng::kind_of<obj_persistentfadein>()); });
    EXPECT_EQ(clear, 24) << "25 drawn frames, the first in the old room";
    EXPECT_DOUBLE_EQ(global.interact, 0);
  }
}

TEST(Doors, TheDoorTable) {
  struct Case {
    const char* from;
    double door_y, flag26;
    const char* to;
  };
  // The first two cases differ only in the door's height, 300 against 152, and the next two only
  // in flag[26], so each pair shows one thing deciding the target.
  for (const Case& c : {Case{"room_forest23b", 300, 0, "room_forest12"}, Case{"room_forest23b", 152, 0, "room_forest22"},
                        Case{"room_forest22", 152, 0, "room_forest23a"}, Case{"room_forest22", 152, 1, "room_forest23b"},
                        Case{"room_town5", 152, 0, "room_town_minimarket"}}) {
    Stage s;
    global.flag[26] = c.flag26;
    auto* d = door_on_leader(s, table_rooms, c.from, eng::kind_of<obj_door_x>(), c.door_y);
    if (c.door_y > 240) d->image_yscale = -4;  // from below the floor it reaches up to the leader
    s.step_until([&] { return s.engine.room_name() != c.from; }, 60);
    EXPECT_EQ(s.engine.room_name(), c.to) << c.from;
    // Entrance 7 is the code X doors leave behind, and it places the leader on obj_marker_x in the
    // new room.
    EXPECT_DOUBLE_EQ(global.entrance, 7);
    EXPECT_DOUBLE_EQ(s.engine.first<obj_mainchar>()->x, s.engine.first<obj_marker_x>()->x);
  }
}

// The two doors fail differently: hall6 is last in the order, so door A has no next room, and
// hall3 has no entry for an X door.
TEST(Doors, ADoorToNowhereGivesTheControlsBack) {
  for (bool table : {false, true}) {
    Stage s;
    eng::log_capture_begin();
    door_on_leader(s, halls, table ? "hall3" : "hall6",
                   table ? eng::kind_of<obj_door_x>() : eng::kind_of<obj_door_a>());
    // 30 frames outlast the 24-frame delay of a plain door, so a room change would already have
    // been tried.
    s.step(30);
    const std::string log = eng::log_capture_end();
    EXPECT_NE(log.find("called off"), std::string::npos) << log;
    EXPECT_DOUBLE_EQ(global.interact, 0);
    EXPECT_FALSE(s.engine.exists_kind(eng::kind_of<obj_fadeout>()));
    EXPECT_FALSE(s.engine.exists_kind(eng::kind_of<obj_persistentfadein>()));
  }
}

TEST(Doors, ArrivalEndsABattleAndMayCallTheCompanionComment) {
  struct Case {
    double battle, flag13, flag180, companion;
    int comments;
  };
  // The comment comes for companion 2 with flag[180] at 1 and for companion 4 with it at 2, as
  // long as flag[13] is below 2. The last three cases each break one of these: flag[13] is 2,
  // flag[180] is 0, the companion is 3.
  for (const Case& c : {Case{1, 0, 1, 2, 1}, Case{0, 1, 2, 4, 1}, Case{0, 2, 1, 2, 0}, Case{0, 0, 0, 2, 0},
                        Case{0, 0, 1, 3, 0}}) {
    Stage s;
    global.char_[1] = c.companion;
    global.flag[13] = c.flag13;
    global.flag[180] = c.flag180;
    door_on_leader(s, halls, "hall3", eng::kind_of<obj_door_a>());
    // The battle starts only now, after the frames door_on_leader steps, so it is still under way
    // when the door is touched.
    global.battle = c.battle;
    global.mnfight = c.battle == 1 ? 2 : -1;
    // hp is indexed by character number, not by place in the party: companion 2 sits in char_[1]
    // but its health is hp[2]. Outside the battle case the value is written back unchanged.
    global.hp[static_cast<size_t>(c.companion)] = c.battle == 1 ? -5 : global.hp[static_cast<size_t>(c.companion)];
    s.step_until([&] { return s.engine.room_name() == "hall4"; }, 60);
    EXPECT_EQ(s.engine.count(eng::kind_of<obj_room_event>()), c.comments) << c.flag13 << " " << c.flag180;
    if (c.comments) {
      EXPECT_DOUBLE_EQ(s.engine.first<obj_room_event>()->spec, 1);
    }
    EXPECT_DOUBLE_EQ(global.battle, 0);
    EXPECT_DOUBLE_EQ(global.mnfight, -1);
    EXPECT_DOUBLE_EQ(global.myfight, -1);
    if (c.battle == 1) {
      EXPECT_GT(global.hp[static_cast<size_t>(c.companion)], 0) << "the downed member stands again";
    }
  }
}

TEST(Doors, FollowersArriveWithTheLeader) {
  Stage s;
  // The party is set before the room is entered; three members mean a leader and two followers.
  global.char_ = {1, 2, 3};
  door_on_leader(s, halls, "hall3", eng::kind_of<obj_door_a>());
  s.step_until([&] { return s.engine.room_name() == "hall4"; }, 60);
  auto* leader = s.engine.first<obj_mainchar>();
  ASSERT_EQ(s.engine.count(eng::kind_of<obj_caterpillarchar>()), 2);
  // Followers must stand exactly on the leader at arrival, not trail behind at positions from the
  // old room.
  s.engine.with<obj_caterpillarchar>([&](obj_caterpillarchar& f) {
    EXPECT_DOUBLE_EQ(f.x, leader->x);
    EXPECT_DOUBLE_EQ(f.y, leader->y);
  });
  EXPECT_EQ(global.cinstance[1], s.engine.first<obj_caterpillarchar>()->id);
}

TEST(Doors, DoorwayMakesItsRoomsDoorOnUpOrDown) {
  Stage s;
  s.use_rooms(table_rooms);
  s.enter("room_town5");
  auto* way = s.put<obj_door_entrance>(fixture::tall, 12, 152);
  way->on_create();  // the room decides its type; made by hand here after the room began
  EXPECT_DOUBLE_EQ(way->type, 1);
  s.step(3);
  // The key press makes the door, the next frame lets the leader touch it and locks the controls,
  // and the frame after that shows the walk-in figure. The checks below follow this order one step
  // at a time.
  s.tap(UP);
  EXPECT_DOUBLE_EQ(way->touched, 1);
  EXPECT_EQ(s.engine.count(eng::kind_of<obj_door_x>()), 1);
  s.step();
  EXPECT_DOUBLE_EQ(global.interact, 3);
  s.step();
  auto* figure = s.engine.find<obj_marker>(way->b);
  ASSERT_NE(figure, nullptr) << "the walk-in figure";
  EXPECT_EQ(figure->sprite_index, 87);
  // The leader is hidden while the figure stands in for it, otherwise both would be drawn.
  EXPECT_FALSE(s.engine.first<obj_mainchar>()->visible);
  s.step_until([&] { return s.engine.room_name() != "room_town5"; }, 60);
  EXPECT_EQ(s.engine.room_name(), "room_town_minimarket");
}

TEST(Music, ZonesStartTheirSongOnlyWhenNonePlays) {
  Stage s;
  s.use_rooms(halls);
  s.enter("hall3");
  s.engine.create<obj_musicer_woods>(0, 0);
  // The handle of the playing song is kept, so the later comparisons tell the same playback going
  // on from a song started anew.
  const double song = global.currentsong[1];
  ASSERT_EQ(snd_is_playing(song), 1);
  auto* d = s.engine.create<obj_door_a>(20, 152);
  d->sprite_index = fixture::tall;
  s.step_until([&] { return s.engine.room_name() == "hall4"; }, 60);
  s.engine.create<obj_musicer_town>(0, 0);  // removed at once before the town's time
  // Plot 5 lets the second town zone stay, so it is the song still playing that keeps it from
  // starting its own.
  global.plot = 5;
  s.engine.create<obj_musicer_town>(0, 0);
  EXPECT_EQ(global.currentsong[1], song) << "a song carried through a plain door plays on";
  EXPECT_EQ(snd_is_playing(song), 1);
  auto* fade = s.engine.create<obj_door_a_musfade>(40, 152);
  fade->sprite_index = fixture::tall;
  s.step_until([&] { return s.engine.room_name() == "hall5"; }, 80);
  EXPECT_EQ(snd_is_playing(song), 0) << "a fading door stops it";
  // The same zone at the same plot now does start a song, since the fading door left none playing.
  s.engine.create<obj_musicer_town>(0, 0);
  EXPECT_NE(global.currentsong[1], song);
  EXPECT_EQ(snd_is_playing(global.currentsong[1]), 1);
}

TEST(Music, KillsSlowEveryZoneButTheAveryHouse) {
  struct Case {
    eng::KindId zone;
    double pitch;
  };
  using eng::kind_of;
  for (const Case& c : {Case{kind_of<obj_musicer_woods>(), 0.5}, Case{kind_of<obj_musicer_averyhouse>(), 1},
                        Case{kind_of<obj_musicler_chill>(), 0.5}, Case{kind_of<obj_musicler_forest>(), 0.5},
                        Case{kind_of<obj_musicer_worldofdarkness>(), 0.5}}) {
    Stage s;
    // flag[44] is set before the zone is created, because the pitch is checked straight after
    // creation with no frame in between.
    global.flag[44] = 1;
    s.engine.create(c.zone, 0, 0);
    ASSERT_EQ(snd_is_playing(global.currentsong[1]), 1);
    EXPECT_DOUBLE_EQ(eng::audio().pitch(static_cast<eng::SoundRef>(global.currentsong[1])), c.pitch);
    // Zones stay quiet while a song plays, so each one is stopped before the next zone is tried.
    snd_stop(global.currentsong[1]);
  }
  // Without flag[44] this zone plays at 0.95. With it the loop expects exactly 0.5, so the slow
  // pitch replaces the zone's own and is not multiplied with it, which would give 0.475.
  Stage s;
  s.engine.create<obj_musicler_chill>(0, 0);
  EXPECT_DOUBLE_EQ(eng::audio().pitch(static_cast<eng::SoundRef>(global.currentsong[1])), 0.95);
  snd_stop(global.currentsong[1]);
}

TEST(RoomManager, FixUps) {
  {
    Stage s;
    s.use_rooms(table_rooms);
    // One manager, made before the first room, has to serve both rooms entered below, so it must
    // survive the room change.
    s.engine.create<obj_room_manager>(0, 0);
    // Set before room_town2 is entered, since the fix-ups are made on entry.
    global.flag[3] = 2;
    s.enter("room_town2");
    ASSERT_EQ(s.engine.count(eng::kind_of<obj_door_entrance>()), 1) << "the distrust route: one doorway at 780";
    auto* way = s.engine.first<obj_door_entrance>();
    EXPECT_DOUBLE_EQ(way->x, 780);
    EXPECT_DOUBLE_EQ(way->image_xscale, 3);
    EXPECT_EQ(s.engine.background_colour, make_colour_rgb(22, 16, 35));
    s.enter("room_hills28_bar1");
    auto* figure = s.engine.first<obj_marker>();
    ASSERT_NE(figure, nullptr);
    // Gravity 0 keeps the figure where it was put; other actors start to fall when no ground is
    // under them.
    EXPECT_DOUBLE_EQ(figure->grav, 0);
    EXPECT_EQ(figure->sprite_index, 20);
  }
  {
    Stage s;
    auto* m = s.engine.create<obj_room_manager>(0, 0);
    global.flag[4] = 1;
    // On day 2 each of these images gives way to the next number: 7 to 8, 10 to 11, 5 to 6.
    s.engine.backgrounds[0].image = 7;
    s.engine.backgrounds[1].image = 10;
    s.engine.backgrounds[2].image = 5;
    // Called by hand with no room entered, so the manager works on the three layers just set.
    m->on_room_start();
    EXPECT_EQ(s.engine.backgrounds[0].image, 8) << "day 2";
    EXPECT_EQ(s.engine.backgrounds[1].image, 11);
    EXPECT_EQ(s.engine.backgrounds[2].image, 6);
    EXPECT_EQ(s.engine.background_colour, make_colour_rgb(14, 6, 36));
    EXPECT_DOUBLE_EQ(m->depth, 200);
  }
}

}  // namespace
