/*
 * Reshapes a room as it is entered, from the story values in global. The steps at room start build
 * on each other: a background colour is picked from the images the room came with, the second day
 * then replaces images and removes lights, and last come the changes for single rooms. The door
 * shift is separate and arrives as user event 0, sent by room_manager_door_shift when the manager
 * exists.
 */
#include "overworld/room_manager.h"

#include "core/global.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/doors.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/stand_ins.h"

QM_REGISTER_KIND(obj_room_manager);

namespace {

eng::Engine& E() { return eng::engine(); }

// Goes over every layer. The calls below are safe to chain because no image produced by one is the
// source of a later one.
void set_image(int from, int to) {
  for (auto& layer : E().backgrounds)
    if (layer.image == from) layer.image = to;
}

}  // namespace

void room_manager_door_shift() {
  if (auto* m = E().first<obj_room_manager>()) E().user_event(*m, 0);
}

void obj_room_manager::on_user_event(int n) {
  auto& e = E();
  if (n == 0) {
    // Only rooms of these two widths have their doors moved.
    if (e.room_width != 320 && e.room_width != 374) return;
    const bool wide = global.border_enabled == 2;
    e.with<obj_doorparent>([&](obj_doorparent& d) {
      // Matches exact positions only, so running the event twice in the same mode changes nothing,
      // and a door placed elsewhere stays put. -20 pairs with -73 and 320 with 374.
      if (wide && d.x == -20) d.x = -73;
      else if (wide && d.x == 320) d.x = 374;
      else if (!wide && d.x == -73) d.x = -20;
      else if (!wide && d.x == 374) d.x = 320;
      // x was written directly, so the collision data has to be told or it would keep the door at
      // its old place.
      e.collision().moved(d);
    });
  } else if (n == 15) {
    if (global.flag[3] == 2) e.create("_ENOTHGIL", 20, 20);
  }
}

void obj_room_manager::on_room_start() {
  auto& e = E();
  const std::string& room = e.room_name();
  depth = 200;
  // background colour
  if (room != "room_menu" && room != "room_gameover" && room != "room_faintcutscene")
    e.background_colour = make_colour_rgb(22, 16, 35);
  // Image numbers that aren't listed keep the colour chosen above.
  switch (e.backgrounds[0].image) {
    case 8: e.background_colour = make_colour_rgb(14, 6, 36); break;
    case 7: e.background_colour = make_colour_rgb(15, 19, 33); break;
    case 17:
    case 6: e.background_colour = make_colour_rgb(27, 16, 49); break;
    case 25: e.background_colour = make_colour_rgb(0, 20, 29); break;
    case 26: e.background_colour = 0; break;
    case 27: e.background_colour = make_colour_rgb(26, 19, 48); break;
    default: break;
  }
  // day 2
  if (global.flag[4] == 1) {
    // Has to come before set_image turns 7 into 8, or the test would find nothing. The colour is
    // the one that case 8 uses.
    if (e.backgrounds[0].image == 7) e.background_colour = make_colour_rgb(14, 6, 36);
    set_image(7, 8);
    set_image(10, 11);
    set_image(5, 6);
    if (room == "room_town0" || room == "room_town1" || room == "room_town2") {
      e.backgrounds[0].image = 17;
      e.backgrounds[0].visible = true;
      e.background_colour = make_colour_rgb(27, 16, 49);
    }
    field::destroy_all("obj_window_curtains");
    field::destroy_all("obj_light");
    // The kind is looked up by name, so it is checked before use. Frame 1 goes with the removal of
    // the lights above: obj_streetlamp makes a light only for a lamp at frame 0.
    if (const eng::KindId lamp = field::kind_named("obj_streetlamp"); lamp != eng::no_kind)
      for (eng::Instance* i : e.all(lamp)) i->image_index = 1;
  }
  // by room
  if (room == "room_town2") {
    // The old entrances go first, so that the one created next isn't destroyed with them.
    if (global.flag[3] == 2) field::destroy_all("obj_door_entrance");
    if (global.plot >= 5 || global.flag[3] == 2) {
      auto* d = e.create<obj_door_entrance>(780, 360);
      // Multiplies the scale the door already has, making the entrance three times as wide.
      d->image_xscale *= 3;
      // The stair up, drawn over the doorway's middle, its foot on the street.
      auto* stair = e.create("obj_scenery", 790, 336);
      stair->sprite_index = field::sprite("spr_doorway");
      stair->image_index = 2;
      stair->depth = 185;
    }
  } else if ((room == "room_town4A" || room == "room_town11") && global.flag[4] == 0) {
    field::destroy_all("obj_chaseenemy");
  } else if (room == "room_town5" && global.flag[4] == 0) {
    field::destroy_all("obj_door_entrance");
  } else if (room == "room_town7" && global.plot < 10) {
    field::destroy_all("obj_walkingnpc");
  } else if (room == "room_town_averyhouse0") {
    field::destroy_all("obj_rain");
    field::destroy_all("obj_fog");
  } else if (room == "room_town_averyhouse2") {
    if (field::exists("obj_avery_npc") && global.flag[4] == 0)
      if (auto* leader = e.first<obj_mainchar>()) leader->visible = false;
  } else if (room == "room_hills12" || room == "room_forest9") {
    // Shares the user event, which itself checks flag[3], so the creature appears in these rooms
    // only when that flag is 2.
    on_user_event(15);
  } else if (room == "room_hills28_bar1") {
    auto* m = e.create<obj_marker>(160, 175);
    m->sprite_index = 20;
    m->image_speed = 0;
    m->grav = 0;
  } else if (room == "room_hills28_bar2" && global.flag[15] == 1) {
    e.create("obj_npc_room", 54, 165);
  }
}

// Only this room gets its backdrop from a sprite drawn here; in other rooms the manager draws
// nothing.
void obj_room_manager::on_draw() {
  if (E().room_name() == "room_town_averyhouse0")
    E().graphics().draw_sprite_ext(field::sprite("spr_bg_averyhouse0"), 0, 0, 0, 1, 1, 0, 0xFFFFFF, 1);
}
