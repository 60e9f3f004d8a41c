// The bus stop and the ride: what stands at the stop, the ride's clocks,
// talks, bumps and walk-out, and its end in the next room.
#include "core/global.h"
#include "dialogue/obj_dialoguer.h"
#include "overworld/bus.h"
#include "overworld/doors.h"
#include "overworld/mainchar.h"
#include "overworld/scenery.h"
#include "overworld/townsfolk.h"
#include "tests/overworld/field_fixture.h"

namespace {

using fixture::Stage;

// No frame is stepped here, so creation alone must settle whether the bus stands and which parts
// it brings.
TEST(BusStop, StandsFromPlot10AndOnTheDistrustRoute) {
  struct Case {
    double plot, knowledge;
    bool bus;
  };
  // Plot 9 lies just under the threshold and 10 on it; the last case has plot 5, so its bus can
  // only come from flag[3] being 2.
  for (const Case& c : {Case{9, 0, false}, Case{10, 0, true}, Case{14, 1, true}, Case{5, 2, true}}) {
    Stage s;
    global.plot = c.plot;
    global.flag[3] = c.knowledge;
    auto* bus = s.engine.create<obj_bus>(700, 180);
    const std::string what = "plot " + std::to_string(c.plot) + " flag[3] " + std::to_string(c.knowledge);
    EXPECT_EQ(bus->alive, c.bus) << what;
    EXPECT_EQ(s.engine.count(eng::kind_of<obj_tile>()), c.bus ? 4 : 0) << "roof, floor and two steps; " << what;
    EXPECT_EQ(s.engine.count(eng::kind_of<obj_door_x>()), c.bus ? 1 : 0) << what;
    if (auto* m = s.engine.first<obj_marker_x>()) {
      auto* d = s.engine.first<obj_door_x>();
      EXPECT_DOUBLE_EQ(m->x, d->x - 6);
      EXPECT_DOUBLE_EQ(m->y, d->y);
    }
  }
}

// One ride from the boarding to the next room; talk k is closed after hold[k] frames.
struct Ride {
  int frames = 0, talks = 0, bumps = 0, bumps_in_talks = 0, markers = 0;
  double top_speed = 0;
  int speed_up_frames = 0;
  bool ended = false;
  double d_timer_at_talk_end = -1;
  bool avery_walked_out = false;
  double walker_wtimer = -1;  // a passenger's walk timer as it walks out

  // The whole ride runs in the constructor and the Stage ends with it, so the members keep plain
  // numbers and no pointers into the engine.
  Ride(double plot, std::vector<double> party, std::vector<int> hold = {60, 60, 60}) {
    Stage s;
    s.use_blank_rooms({"room_bus", "room42"});
    s.enter("room_bus");
    global.plot = plot;
    for (size_t i = 0; i < party.size(); ++i) global.char_[i] = party[i];
    s.solid(-400, 178, 1200, 40);
    auto* leader = s.engine.create<obj_mainchar>(60, 130);
    auto* ride = s.engine.create<obj_bus_foreground>(0, 0);
    global.flag[4] = 1;  // passengers ride from day 2
    const eng::InstanceId walker = s.engine.create<obj_walkingnpc>(200, 130)->id;
    markers = s.engine.count(eng::kind_of<obj_marker>());
    int open_for = 0;
    bool shaking = false;
    // The cap turns a ride that never leaves into `ended` false instead of a hang; the longest
    // ride expected here takes about 1516 frames.
    for (; frames < 4000 && s.engine.room_name() == "room_bus"; ++frames) {
      const double d_before = ride->d_timer;
      s.step();
      // Left before `ride` is read again, since it belongs to the room just left. The break also
      // skips ++frames, so the step that changes the room is not counted.
      if (s.engine.room_name() != "room_bus") break;
      const double speed = s.engine.backgrounds[0].hspeed;
      if (speed > top_speed) top_speed = speed;
      if (speed > 0 && speed < 3) ++speed_up_frames;
      const bool talk = s.engine.exists_kind(eng::kind_of<obj_dialoguer>());
      if (talk && open_for == 0) ++talks;
      if (talk) {
        EXPECT_LE(ride->d_timer - d_before, 1) << "the scene clock stands while a talk is open";
        // `talks` was raised when this talk opened, so the index starts at 0, and a fourth talk
        // would reuse the third length. With 60, the box is destroyed on the 60th frame it is
        // seen.
        if (++open_for >= hold[static_cast<size_t>(std::min(talks, 3) - 1)]) {
          s.engine.destroy(*s.engine.first<obj_dialoguer>());
          open_for = 0;
        }
      }
      const bool shake = s.engine.exists_kind(eng::kind_of<obj_shaker>());
      // Only the frame where a shaker appears counts, so a bump that lasts several frames is one
      // bump.
      if (shake && !shaking) {
        ++bumps;
        if (talk) ++bumps_in_talks;
      }
      shaking = shake;
      if (auto* a = s.engine.find<obj_marker>(ride->a); a && a->velX < 0) avery_walked_out = true;
      // The -1 in walker_wtimer means "not seen yet", so only the timer of the first frame walking
      // left is kept. The lookup by id gives null once the passenger is gone.
      if (auto* w = s.engine.find<obj_walkingnpc>(walker); w && w->velX < 0 && walker_wtimer < 0) walker_wtimer = w->wtimer;
      (void)leader;
    }
    ended = s.engine.room_name() == "room42";
    EXPECT_DOUBLE_EQ(global.interact, 0) << "the room end gives the controls back";
  }
};

// Three talks of 60 frames are held, yet only two lengthen the ride: the walk-out does not wait
// for the third. That gives 1220 + 120 + 150 + 26 = 1516 frames.
TEST(BusRide, TheFirstRideTalksThreeTimesAndEndsInRoom42) {
  Ride r(10, {1, 2});
  EXPECT_TRUE(r.ended);
  EXPECT_EQ(r.talks, 3);
  EXPECT_EQ(r.markers, 2) << "the player and Avery board";
  EXPECT_TRUE(r.avery_walked_out);
  EXPECT_EQ(r.walker_wtimer, 250) << "passengers walk out for 250 frames";
  EXPECT_DOUBLE_EQ(r.top_speed, 3) << "reaches 3 exactly, so the bumps start";
  EXPECT_GE(r.bumps, 5);
  EXPECT_GE(r.bumps_in_talks, 1) << "the bump clock runs on during the talks";
  // boarding 240, the scene clock to 1220 plus two talks held open, 150 frames of slowing, the fade
  EXPECT_NEAR(r.frames, 1220 + 2 * 60 + 150 + 26, 30);
}

TEST(BusRide, LaterRidesAreShortAndSilent) {
  for (double plot : {11.0, 5.0}) {  // 5: the distrust route, whose counter stays low
    Ride r(plot, {1});
    EXPECT_TRUE(r.ended) << plot;
    EXPECT_EQ(r.talks, 0) << plot;
    EXPECT_EQ(r.markers, 1) << "the player alone boards";
    EXPECT_NEAR(r.frames, 490 + 150 + 26, 10) << plot;
  }
}

TEST(BusRide, TheWalkOutDoesNotWaitForAnOpenTalk) {
  // 100000 lies far beyond the 4000-frame cap, so the loop can never close this talk itself and
  // the ride has to end with it open.
  Ride r(10, {1}, {60, 60, 100000});  // the third talk is never closed
  EXPECT_TRUE(r.ended) << "the room changes with the talk unfinished";
  EXPECT_EQ(r.talks, 3);
}

}  // namespace
