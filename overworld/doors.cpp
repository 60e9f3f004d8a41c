/*
 * Carries the player from one room to another. User event 0 of a door sets interact to 3, lays a
 * darkening cover and starts timer 0; when the timer fires, the door finds its target, stores its
 * code in global.entrance, makes a cover that outlives the room and changes the room. Ordinary
 * doors step through the room order by an offset, while obj_door_x reads a table of room names. A
 * doorway makes one of these doors on the leader when UP or DOWN is pressed, then puts a marker in
 * his place once interact is 3.
 */
#include "overworld/doors.h"

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"

QM_REGISTER_KIND(obj_doorparent);
QM_REGISTER_KIND(obj_door_a);
QM_REGISTER_KIND(obj_door_b);
QM_REGISTER_KIND(obj_door_c);
QM_REGISTER_KIND(obj_door_d);
QM_REGISTER_KIND(obj_door_e);
QM_REGISTER_KIND(obj_door_f);
QM_REGISTER_KIND(obj_door_a_musfade);
QM_REGISTER_KIND(obj_door_b_musfade);
QM_REGISTER_KIND(obj_door_c_musfade);
QM_REGISTER_KIND(obj_door_d_musfade);
QM_REGISTER_KIND(obj_door_x);
QM_REGISTER_KIND(obj_marker_a);
QM_REGISTER_KIND(obj_marker_b);
QM_REGISTER_KIND(obj_marker_c);
QM_REGISTER_KIND(obj_marker_d);
QM_REGISTER_KIND(obj_marker_e);
QM_REGISTER_KIND(obj_marker_f);
QM_REGISTER_KIND(obj_marker_x);
QM_REGISTER_KIND(obj_door_entrance);
QM_REGISTER_KIND(obj_fadeout);
QM_REGISTER_KIND(obj_persistentfadein);

namespace {

eng::Engine& E() { return eng::engine(); }

// At the cover's 0.04 a frame, 24 drawn frames add up to 0.96, so the old room is almost black by
// then.
constexpr int door_delay = 24;

// A room change that cannot happen gives the controls back, so the player is
// never left behind a black cover; the door goes, so it is not touched again.
void abandon_room_change(eng::Instance& door, const std::string& why) {
  eng::log_line("door: " + why + "; the room change is called off");
  E().destroy(door);
  // Undoes the 3 that the touch set; the cover made at the touch is removed just below.
  global.interact = 0;
  field::destroy_all("obj_fadeout");
  field::destroy_all("obj_persistentfadein");
}

bool in(const std::string& room, std::initializer_list<const char*> names) {
  for (const char* n : names)
    if (room == n) return true;
  return false;
}

}  // namespace

eng::KindId arrival_marker_kind(double code) {
  switch (static_cast<int>(code)) {
    case 1: return eng::kind_of<obj_marker_a>();
    case 2: return eng::kind_of<obj_marker_b>();
    case 3: return eng::kind_of<obj_marker_c>();
    case 4: return eng::kind_of<obj_marker_d>();
    case 5: return eng::kind_of<obj_marker_e>();
    case 6: return eng::kind_of<obj_marker_f>();
    case 7: return eng::kind_of<obj_marker_x>();
    default: return eng::no_kind;
  }
}

// Odd codes lead forward and even codes back, by one, two or three rooms. From room 10, code 1
// leads to 11, code 4 to 8 and code 5 to 13. Slot 0 of the table is a filler, so the code can be
// the index.
int entrance_offset(double code) {
  static const int offsets[] = {0, 1, -1, 2, -2, 3, -3};
  const int c = static_cast<int>(code);
  return c >= 1 && c <= 6 ? offsets[c] : 0;
}

obj_persistentfadein* make_fadein(double fadespeed) {
  auto* f = E().create<obj_persistentfadein>(E().view.x, E().view.y);
  f->fadespeed = fadespeed;
  return f;
}

// ---------------------------------------------------------------- doors

void obj_doorparent::on_user_event(int n) {
  if (n != 0) return;
  // The doorway's update also waits for this value before it hides the leader.
  global.interact = 3;
  if (musfade()) mus_volume(global.currentsong[1], 0, 14);
  E().create<obj_fadeout>(E().view.x, E().view.y);
  // The countdown is started once, so a second event on the same door does not put the change off.
  if (touched == 0) {
    timer[0] = door_delay;
    touched = 1;
  }
}

void obj_doorparent::on_timer(int n) {
  // The base class has code 0 and so never changes the room by itself.
  if (n != 0 || code() < 1) return;
  const int target = E().room() + entrance_offset(code());
  // A code 2 door in the first room would ask for room -1. The check comes before the entrance and
  // the song are touched, so a change that is called off leaves both as they were.
  if (target < 0 || target >= E().room_count()) {
    abandon_room_change(*this, "a door of code " + std::to_string(code()) + " in " + E().room_name() +
                        " leads outside the room order");
    return;
  }
  // Outlives the change; arrival_marker_kind turns it into the kind of marker that belongs to the
  // door.
  global.entrance = code();
  if (musfade()) snd_stop(global.currentsong[1]);
  // Made in the old room, ahead of the change; being persistent, it is already there to cover the
  // new one. At -0.04 it clears in about 25 drawn frames.
  make_fadein(-0.04);
  E().goto_room(target);
}

// Rooms with one fixed exit are rows; the three whose exit or song depends on the plot, a flag or
// the door's place are decided before the rows are searched. A room without a row gives an empty
// destination, which the caller takes as a failure.
DoorTableRow door_table(const std::string& room, double door_y, double room_height) {
  struct Row {
    const char* from;
    const char* to;
    bool stop;
  };
  static const Row rows[] = {
      {"room_woods0", "room_woods6A", false},
      {"room_woods6A", "room_woods0", false},
      {"room_town0", "room_woods9", true},
      {"room_town2", "room_town_averyhouse0", true},
      {"room_town_averyhouse0", "room_town2", true},
      {"room_town7", "room_bus", false},
      {"room_town4B", "room_town4C", true},
      {"room_town4C", "room_town4B", true},
      {"room_town5", "room_town_minimarket", false},
      {"room_town_minimarket", "room_town5", false},
      // The doorway of town8 leads into a house of its own and back.
      {"room_town8", "room_town8_house", false},
      {"room_town8_house", "room_town8", false},
      {"room_hills4", "room_hills10", false},
      {"room_hills10", "room_hills4", false},
      {"room_hills17", "room_hills29", false},
      {"room_hills29", "room_hills17", false},
      {"room_hills16", "room_hills20A", false},
      {"room_hills20A", "room_hills16", false},
      {"room_hills26", "room_hills28_bar1", false},
      {"room_hills28_bar1", "room_hills26", false},
      {"room_forest14", "room_forest21", false},
      {"room_forest21", "room_forest14", false},
      {"room_forest23a", "room_forest22", false},
  };
  if (room == "room_woods9") return {"room_town0", global.plot > 2};
  if (room == "room_forest22") return {global.flag[26] == 0 ? "room_forest23a" : "room_forest23b", false};
  // A door set below the room's bottom edge leads to room_forest12. In a room 240 high, a door at
  // y 250 goes there and one at y 100 goes to room_forest22.
  if (room == "room_forest23b") return {door_y > room_height ? "room_forest12" : "room_forest22", false};
  for (const Row& r : rows)
    if (room == r.from) return {r.to, r.stop};
  return {};
}

void obj_door_x::on_user_event(int n) {
  if (n != 0) return;
  const std::string& room = E().room_name();
  global.interact = 3;
  // The fade is chosen by this list, but the stop at the change by the table's own column, so a
  // new row may need an entry in both places.
  if (in(room, {"room_town2", "room_town_averyhouse0", "room_town0", "room_town4B"}))
    mus_volume(global.currentsong[1], 0, 14);
  E().create<obj_fadeout>(E().view.x, E().view.y);
  if (touched == 0) {
    // The cover is fully black after 25 drawn frames, so the longer delay holds the black for a
    // while before the change.
    timer[0] = in(room, {"room_town7", "room_town2", "room_town_averyhouse0"}) ? 40 : door_delay;
    touched = 1;
  }
}

void obj_door_x::on_timer(int n) {
  if (n != 0) return;
  const DoorTableRow row = door_table(E().room_name(), y, E().room_height);
  // Catches both a room without a row and a row whose target is not in the room order, before the
  // entrance or the song is changed.
  if (row.destination.empty() || E().room_index(row.destination) < 0) {
    abandon_room_change(*this, "the door table has no room to go to from " + E().room_name() +
                        (row.destination.empty() ? "" : " (" + row.destination + " is not in the room order)"));
    return;
  }
  // Code 7 is the one that arrival_marker_kind maps to obj_marker_x.
  global.entrance = 7;
  if (row.stop_song) snd_stop(global.currentsong[1]);
  make_fadein(-0.04);
  E().goto_room(row.destination);
}

// ---------------------------------------------------------------- doorway

namespace {

struct DoorwayRow {
  double type = -1;
  eng::KindId door = eng::no_kind;
};

DoorwayRow doorway_row(const std::string& room, double x, double room_width) {
  using eng::kind_of;
  if (room == "room_town0" || room == "room_town9") return {0, kind_of<obj_door_c>()};
  // The comparison is exact: moving this doorway off x 780 in the room turns its door into a table
  // door.
  if (room == "room_town2") return {1, x == 780 ? kind_of<obj_door_d>() : kind_of<obj_door_x>()};
  if (room == "room_town5" || room == "room_town8" || room == "room_hills26") return {1, kind_of<obj_door_x>()};
  if (room == "room_town11") return {1, kind_of<obj_door_d>()};
  if (room == "room_town_averyhouse1" || room == "room_forest_smallhouse") return {1, kind_of<obj_door_a>()};
  if (room == "room_town_averyhouse2") return {0, kind_of<obj_door_b>()};
  if (room == "room_hills25") return {1, kind_of<obj_door_c>()};
  // The two limits differ. In a room 320 wide the type changes past x 128 and the door at x 140,
  // so x 100 gives type 1 with door a, x 130 type 0 with door a, and x 150 type 0 with door x.
  if (room == "room_hills28_bar1")
    return {x > room_width / 2.5 ? 0.0 : 1.0, x >= 140 ? kind_of<obj_door_x>() : kind_of<obj_door_a>()};
  if (room == "room_hills28_bar2") return {1, kind_of<obj_door_b>()};
  return {};
}

}  // namespace

void obj_door_entrance::on_create() {
  type = doorway_row(E().room_name(), x, E().room_width).type;
  // A doorway made at run time gets the rooms' doorway box, 48 px high like
  // the leader, so that it can overlap him. Its picture is empty; it stays
  // visible, or its sign above the leader would not be drawn.
  if (sprite_index < 0) {
    sprite_index = field::sprite("spr_door");
    image_index = 0;
    image_yscale = 2.4;
  }
}

// Works in two parts. A press makes the door on the leader; the swap of the leader for a marker
// waits until interact is 3, the value a door's event sets, which can be in a later update.
void obj_door_entrance::on_update() {
  auto* leader = E().first<obj_mainchar>();
  if (!leader) return;
  // The doorway answers when the controls are free outside battle, or in a battle while mnfight is
  // 2.
  const bool may = (global.interact == 0 && global.battle == 0) || (global.battle == 1 && global.mnfight == 2);
  if ((control_pressed(DOWN) || control_pressed(UP)) && may &&
      E().collision().place_meeting(*this, x, y, eng::kind_of<obj_mainchar>()) && leader->grounded == 1) {
    const DoorwayRow row = doorway_row(E().room_name(), x, E().room_width);
    if (row.door != eng::no_kind) {
      eng::Instance* door = E().create(row.door, leader->x, leader->y);
      // A door made here has no picture; it takes the leader's mask so the leader touches it.
      door->mask_index = leader->mask_index;
      door->visible = false;
    }
    // Ties the swap below to a press made here, so a change begun by some other door does not
    // trigger it in an unused doorway.
    touched = 1;
  }
  // Once b holds the marker this part is not entered again, so one marker is made.
  if (global.interact == 3 && b == eng::noone && touched == 1) {
    if (global.chardead[0] != 1 && type >= 0) {
      auto* m = E().create<obj_marker>(leader->x, leader->y);
      m->sprite_index = type == 0 ? 86 : 87;
      m->image_speed = 0;
      m->depth = 99;
      m->image_xscale = leader->image_xscale;
      b = m->id;
    }
    leader->image_alpha = 0;
    leader->visible = false;
  }
}

void obj_door_entrance::on_draw() {
  auto* leader = E().first<obj_mainchar>();
  // The sign goes away as soon as the controls are taken. Its frame is type + 1, so a doorway
  // without a row shows frame 0.
  if (!leader || global.interact != 0) return;
  if (E().collision().place_meeting(*this, x, y, eng::kind_of<obj_mainchar>()))
    E().graphics().draw_sprite_ext(field::sprite("spr_interactable_sign"), type + 1, leader->x, leader->y - 15, 1, 1,
                                   0, 0xFFFFFF, 1);
}

// ---------------------------------------------------------------- covers

namespace {

// Black over the whole view (and a margin, for a shaking view) at the cover's opacity.
void draw_cover(eng::Instance& cover) {
  const eng::View& v = E().view;
  // The cover is moved to the view at each draw, so a scrolling view cannot slide out from under
  // it.
  cover.x = v.x;
  cover.y = v.y;
  const int colour = eng::draw_get_colour();
  const double alpha = eng::draw_get_alpha();
  eng::draw_set_colour(eng::c_black);
  eng::draw_set_alpha(eng::clamp(cover.image_alpha, 0, 1));
  eng::draw_rectangle(v.x - 10, v.y - 10, v.x + v.w + 10, v.y + v.h + 10, false);
  eng::draw_set_colour(colour);
  eng::draw_set_alpha(alpha);
}

}  // namespace

void obj_fadeout::on_draw() {
  // The opacity grows in the draw event, so the fade counts drawn frames. It stops at 1 and stays
  // black until the room goes or the change is called off.
  image_alpha = std::min(1.0, image_alpha + fadespeed);
  draw_cover(*this);
}

void obj_persistentfadein::on_draw() {
  image_alpha += fadespeed;
  // Repeated steps of 0.04 may leave a tiny remainder instead of 0; the tolerance ends the cover
  // there rather than a frame later.
  if (eng::approx_le(image_alpha, 0)) {
    E().destroy(*this);
    return;
  }
  draw_cover(*this);
}

void obj_persistentfadein::on_room_start() {
  // The view of the new room may lie elsewhere, so the cover is placed on it as the room starts.
  x = E().view.x;
  y = E().view.y;
}
