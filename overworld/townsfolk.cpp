/*
 * Gives townsfolk and animals their behaviour, largely chosen by room name, placed position and
 * the story values in global. For the people and the creature, on_create settles the look or
 * position and destroys the instance if the story rules it out; on_begin_update then handles
 * facing and animation. An examine arrives as user event 0, which fills global.msg and opens the
 * box, or plays a sound. The creature's on_update decides whether it is frozen, and the next
 * on_begin_update sets its speed from that.
 */
#include "overworld/townsfolk.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_writer.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "overworld/doors.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"

QM_REGISTER_KIND(obj_npc_room);
QM_REGISTER_KIND(obj_walkingnpc);
QM_REGISTER_KIND(obj_npc_buster);
QM_REGISTER_KIND(obj_cat);
QM_REGISTER_KIND(obj_owl);
QM_REGISTER_KIND(obj_enothgil);

namespace {

eng::Engine& E() { return eng::engine(); }
const std::string& room() { return eng::engine().room_name(); }
void key(int slot, const std::string& k) { global.msg[static_cast<size_t>(slot)] = scr_lang_get_string(k); }
// keys(1, 12, 20) fills slots 1 to 9 with obj_npc_room12 to obj_npc_room20. Numbers are not
// padded, so obj_npc_room02 has to be asked for by its full name.
void keys(int slot, int first, int last) {
  for (int n = first; n <= last; ++n) key(slot + n - first, "obj_npc_room" + std::to_string(n));
}

}  // namespace

// ---------------------------------------------------------------- talking townsfolk

bool npc_room_stays(const std::string& r) {
  // These two flags hold for every room, so the room tests below can only send more people away.
  if (global.flag[4] != 1 || global.flag[44] != 0) return false;
  if (r == "room_hills24") return global.plot < 15;
  if (r == "room_hills29")
    return scr_havechar(4) != 0 && global.flag[40] <= 0 && global.flag[181] <= 0;
  if (r == "room_forest13") return global.plot < 18 && scr_havechar(2) == 0;
  return true;
}

void obj_npc_room::on_create() {
  const std::string& r = room();
  const char* sprite = nullptr;
  if (r == "room_town3") sprite = "spr_npc_lauri2";
  else if (r == "room_town6") sprite = "spr_npc_lauri3";
  else if (r == "room_town7") sprite = "spr_npc_lauri4";
  else if (r == "room_hills11") sprite = "spr_npc_tuulikki";
  else if (r == "room_hills24") sprite = "spr_npc_human0";
  else if (r == "room_hills29") sprite = "spr_npc_andriano";
  else if (r == "room_hills28_bar2" && global.flag[15] == 1) sprite = "spr_tix_idle";
  else if (r == "room_forest13") sprite = "spr_melphis_serious";
  // The postman wears his uniform also in room_lidgard0, where his lines are.
  else if (r == "room_lidgard20" || r == "room_lidgard0") sprite = "spr_npc_postman";
  if (sprite) sprite_index = field::sprite(sprite);
  // Read before on_begin_update starts turning the sprite; dir is the facing it goes back to after
  // a talk.
  dir = image_xscale < 0 ? -1 : 1;
  if (!npc_room_stays(r)) E().destroy(*this);
}

void obj_npc_room::on_user_event(int n) {
  if (n != 0) return;
  global.msc = 0;
  global.typer = 6;
  global.fc = 0;
  global.fe = 0;
  global.interact = 1;
  const std::string& r = room();
  if (r == "room_town3") {
    if (global.plot < 15) keys(0, 0, 2);
    else keys(0, 1, 2);
  } else if (r == "room_town6") {
    if (global.plot < 15) key(0, "obj_npc_room02");
    else global.msg[0] = ".../%";
  } else if (r == "room_town7") {
    keys(0, 3, 4);
  } else if (r == "room_hills11") {
    keys(0, 5, 9);
  } else if (r == "room_hills24") {
    keys(0, 10, 11);
  } else if (r == "room_hills28_bar2") {
    scr_tixface(0, 0);
    key(1, "obj_tix_cutscene6_0");
  } else if (r == "room_hills29") {
    scr_andface(0, 0);
    keys(1, 12, 20);
  } else if (r == "room_forest13") {
    scr_melface(0, 0);
    key(1, "obj_npc_room24");
  } else if (r == "room_lidgard0") {
    keys(0, 21, 23);
  } else {
    global.msg[0] = "%%";
  }
  talkspeed = image_speed;
  myinteract = 3;
  open_box();
  talked += 1;
}

void obj_npc_room::on_begin_update() {
  auto* leader = E().first<obj_mainchar>();
  const auto* writer = E().first<obj_writer>();
  const double toward = leader && leader->x > x ? 1 : -1;
  // 1. while talking: toward the leader, still while the writer waits
  if (myinteract > 0 && writer) {
    image_xscale = toward;
    if (writer->halt > 0) {
      image_speed = 0;
      image_index = 0;
    } else {
      image_speed = talkspeed;
    }
  } else {
    image_xscale = dir;
  }
  // 2. before the second day's story, always toward the leader
  if (global.plot < 12) image_xscale = toward;
  // 3. blink: shut for 5 frames every 219
  blink += 0.0046875;
  // At 0.0046875 a frame, blink reaches 1 on the 214th frame and 1.025 on the 219th, which gives
  // the 5 shut frames.
  if (blink >= 1) image_index = 1;
  if (blink >= 1.025) {
    image_index = 0;
    blink = 0;
  }
  // 4. idle: no animation
  if (myinteract == 0) {
    image_index = 0;
    image_speed = 0;
  }
}

void obj_npc_room::on_update() { examine_end(); }

// ---------------------------------------------------------------- walkers

double walker_outfit(const std::string& r, double x, double w) {
  const bool left = x < w / 2;
  if (r == "room_town0") return left ? 0 : 2;
  // Exact comparison needs the placed x, so the outfit must be settled before the walker has
  // moved, as on_create does.
  if (r == "room_town3") return x == 300 ? 1 : x == 380 ? 3 : 4;
  if (r == "room_town4A") return 5;
  if (r == "room_town5") return left ? 2 : 5;
  if (r == "room_town6") return left ? 5 : 0;
  if (r == "room_town8") return x == 280 ? 1 : x == 520 ? 2 : 4;
  if (r == "room_town9") return 5;
  if (r == "room_town10") return 2;
  if (r == "room_town11") return 0;
  if (r == "room_town_minimarket") return left ? 0 : 3;
  if (r == "room_town16") return x == 240 ? 0 : x == 420 ? 3 : x == 500 ? 1 : x == 680 ? 2 : 4;
  if (r == "room_hills25") return x == 120 ? 1 : x == 320 ? 0 : x == 640 ? 3 : 4;
  if (r == "room_hills26") return x == 480 ? 2 : x == 580 ? 3 : 1;
  if (r == "room_hills27_shop") return 5;
  // Other rooms go by distance from the right edge in steps of 320 px: width 960 and x 200 give
  // 760 / 320, rounded up to 3. The cap keeps walkers far to the left in wide rooms at 5.
  return std::min(5.0, std::ceil((w - x) / 320));
}

namespace {
void new_walk(obj_walkingnpc& w) {
  auto& rnd = E().random();
  w.wtimer = rnd.random_range(150, 350);
  w.velX = rnd.choose(std::vector<double>{1, 1.25, 1.5}) * rnd.choose(std::vector<double>{1, -1});
}
}  // namespace

void obj_walkingnpc::on_create() {
  const std::string& r = room();
  if (r == "room_bus") {
    image_xscale = E().random().choose(std::vector<double>{1, -1});
    velX = 0;
  } else if (r == "room_town7") {
    wtimer = 350;
    velX = -1;
  } else {
    new_walk(*this);
  }
  outfit = walker_outfit(r, x, E().room_width);
  // Outfits are consecutive sprite numbers, 220 for outfit 0 up to 225 for outfit 5, so their
  // order must be kept.
  sprite_index = 220 + static_cast<int>(outfit);
  if (global.flag[4] == 0) E().destroy(*this);
}

void obj_walkingnpc::on_begin_update() {
  if (!eng::approx_zero(velX)) {
    image_xscale = velX > 0 ? 1 : -1;
    image_speed = std::fabs(velX) / 10;
  } else {
    image_index = 0;
    image_speed = 0;
  }
  const std::string& r = room();
  if (r != "room_bus") {
    // A walk starts with wtimer between 150 and 350; the walker moves while it is positive and
    // stands until it reaches -150. In room_town7 it is not counted down, so that walker takes no
    // rests.
    if (wtimer <= -150) new_walk(*this);
    if (wtimer <= 0) velX = 0;
    if (r != "room_town7") wtimer -= 1;
    if (!eng::approx_zero(velX) && !scr_enemy_tiles(*this)) velX *= -1;
  }
  if (E().collision().place_meeting(*this, x, y, eng::kind_of<obj_npc_buster>())) {
    // From full alpha the fade takes 12 updates of contact. Losing contact early keeps the alpha
    // already lost, as nothing here gives it back.
    image_alpha -= 0.08;
    if (image_alpha < 0.1) E().destroy(*this);
  }
}

obj_npc_buster::obj_npc_buster() {
  sprite_index = field::sprite("spr_npc_buster");
  visible = false;
}

// ---------------------------------------------------------------- the cat and the owl

obj_cat::obj_cat() {
  sprite_index = field::sprite("spr_cat");
  image_speed = 0.05;
}

void obj_cat::on_begin_update() {
  if (t < 280) {
    t += 1;
    image_speed = 0.05;
    // Frame 0 is the resting pose, so the moving cat is pushed on to frame 1 whenever the
    // animation wraps. After 280 updates it stays on frame 0.
    if (image_index < 1) image_index = 1;
  }
  if (t >= 280) {
    image_speed = 0;
    image_index = 0;
  }
}

void obj_cat::on_user_event(int n) {
  if (n == 0 && snd_is_playing(73) == 0) snd_play(73);
}

obj_owl::obj_owl() {
  sprite_index = field::sprite("spr_owl");
  image_speed = 0;
}

void obj_owl::on_user_event(int n) {
  // The cat uses sound 73 too, so an examine of either starts nothing while the other's is still
  // playing.
  if (n == 0 && snd_is_playing(73) == 0) snd_play(73);
}

// ---------------------------------------------------------------- the creature

obj_enothgil::obj_enothgil() {
  sprite_index = field::sprite("spr_enothgil");
  image_speed = 0.18;
  velX = 0;
}

void obj_enothgil::on_create() {
  auto& e = E();
  dir = global.dir < 0 ? -1 : 1;
  image_xscale = dir;
  if (global.entrance > 0) {
    // Indexed by entrance code with the pairs swapped: code 1 gives obj_marker_b, code 2
    // obj_marker_a. Entry 0 only pads the table. If the marker is not in the room, the creature
    // stays where it was placed.
    static const char* const opposite[] = {"",             "obj_marker_b", "obj_marker_a", "obj_marker_d",
                                           "obj_marker_c", "obj_marker_f", "obj_marker_e", "obj_marker_x"};
    const int code = static_cast<int>(global.entrance);
    if (code >= 1 && code <= 7)
      if (eng::Instance* m = e.first(field::kind_named(opposite[code]))) {
        x = m->x;
        y = m->y + 17;
        e.collision().moved(*this);
      }
  }
  const int hills34 = e.room_index("room_hills34");
  // Rooms after room_hills34 use flag 6661; that room and earlier ones use 6660.
  ind = hills34 >= 0 && e.room() > hills34 ? 1 : 0;
  if (global.flag[static_cast<size_t>(6660 + ind)] == 1) e.destroy(*this);
}

void obj_enothgil::on_begin_update() {
  if (freeze == 0) {
    velX = 1.5 * dir;
    image_xscale = dir;
  }
  if (x <= 5 || x >= E().room_width - 5) at_edge = 1;
  if (at_edge == 1) {
    // Two frames end it: alpha 1 falls to 0.2, then to -0.6. The flag is set only then, so a
    // creature that has not reached the edge when the leader leaves can appear again.
    image_alpha -= 0.8;
    if (image_alpha < 0.1) {
      global.flag[static_cast<size_t>(6660 + ind)] = 1;
      E().destroy(*this);
    }
  }
}

void obj_enothgil::on_update() {
  auto& e = E();
  const auto box = e.collision().bbox(*this);
  const eng::View& v = e.view;
  offscreen = box.right < v.x || box.left > v.x + v.w || box.bottom < v.y || box.top > v.y + v.h ? 1 : 0;
  // An interact above 1 also holds the creature, but no longer once it has reached the edge.
  freeze = offscreen == 1 || (global.interact > 1 && at_edge == 0) ? 1 : 0;
  if (freeze == 0) {
    x += velX;
    e.collision().moved(*this);
  }
}
