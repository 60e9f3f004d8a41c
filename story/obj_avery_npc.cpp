/*
 * Plays Avery's scenes, one script per room. on_begin_update() picks the script by room name and
 * sets pose and speed; on_update() then leaves the movement to the parent class, except while he
 * sinks down the stair. Within a script con is the step and t a counter or a once-only mark, and
 * timer 0 moves con on and clears t. Leaving matters to the story: global.plot goes up when he
 * fades out at a remover, or at the room's end if he is still there.
 */
#include "story/obj_avery_npc.h"

#include <algorithm>
#include <cmath>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/items.h"
#include "core/lang.h"
#include "core/party.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "overworld/doors.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "story/flags.h"
#include "story/obj_room_event.h"
#include "story/scene.h"
#include "story/stories.h"

QM_REGISTER_KIND(obj_avery_npc);

namespace {

eng::Engine& E() { return eng::engine(); }
bool in(const char* room) { return E().room_name() == room; }

obj_marker* marker(eng::InstanceId id) { return E().find<obj_marker>(id); }

std::string text(const char* key) { return scr_lang_get_string(key); }

}  // namespace

// Each room keeps him up to the plot value of his scene there: in room_town2 he stands at 3 and is
// gone at 4. Knowledge 2 removes him everywhere, and a room not named here keeps him.
bool avery_npc_stays(const std::string& room, double plot, double knowledge, bool in_party) {
  if (knowledge == 2) return false;
  if (room == "room_woods9") return plot <= 1;
  if (room == "room_town0") return plot <= 2;
  if (room == "room_town2") return plot <= 3;
  if (room == "room_town_averyhouse0") return plot <= 4;
  if (room == "room_town_averyhouse1") return plot <= 7;
  if (room == "room_town_averyhouse2") return plot <= 6;
  if (room == "room_forest_smallhouse2") return in_party;
  return true;
}

obj_avery_npc::obj_avery_npc() {
  sprite_index = eng::sprite_find("spr_avery_idle");
  image_speed = 0.18;
  velX = velY = 0;
  freeze = 0;
  slope_max = 2;
  grav = 0.2;
  grounded = 1;
}

void obj_avery_npc::on_create() {
  // seated() rewrites both scales every frame and needs the original one as its base.
  init_yscale = image_yscale;
  const std::string& room = E().room_name();
  // His quiet track comes first, so it plays in woods9 even on the distrust route.
  if (room == "room_woods9" && global.plot <= 1 && snd_is_playing(global.currentsong[1]) == 0) {
    global.currentsong[0] = mus_init("mus_quiet_avery.ogg");
    global.currentsong[1] = mus_play(global.currentsong[0]);
    // The setting is a percentage, so 70 becomes 0.7.
    snd_volume(global.currentsong[1], global.flag[fl::music_volume] / 100.0, 0);
  }
  const bool party = scr_havechar(2) != 0;
  if (!avery_npc_stays(room, global.plot, global.flag[fl::avery_knowledge], party)) {
    E().destroy(*this);
    return;
  }
  // He takes the exact place of the follower whose party slot holds character 2. The followers are
  // then hidden, so that he is not seen twice.
  if (room == "room_forest_smallhouse2") {
    if (auto* fol = E().find(global.cinstance[1]); fol && global.char_[1] == 2) {
      x = fol->x;
      y = fol->y;
    } else if (auto* fol2 = E().find(global.cinstance[2]); fol2 && global.char_[2] == 2) {
      x = fol2->x;
      y = fol2->y;
    }
    E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { c.visible = false; });
    E().collision().moved(*this);
  }
}

void obj_avery_npc::set_sprite(const char* name, double speed) {
  const int s = eng::sprite_find(name);
  // The frame restarts only when the sprite changes, so scripts can call this every frame without
  // freezing the animation.
  if (sprite_index != s) image_index = 0;
  sprite_index = s;
  image_speed = speed;
}

void obj_avery_npc::blink() {
  if (sprite_index == eng::sprite_find("spr_avery_idle")) {
    scene_blink(*this, blinkt, blink_rate::avery);
  } else if (sprite_index == eng::sprite_find("spr_avery_sitting_front")) {
    const obj_mainchar* l = scene_leader();
    // Frame 0 when the leader is to his right, otherwise 2, which also covers having no leader.
    const double toward = l && l->x > x ? 0 : 2;
    if (global.interact == 1) image_index = toward;
    blinkt += blink_rate::avery;
    if (eng::approx_ge(blinkt, 1.025)) {
      // Frame 1 is left out because it is the blink itself, shown while blinkt is between 1 and
      // 1.025.
      static constexpr double idle_frames[] = {0, 2, 3, 4};
      image_index = global.interact == 1 ? toward : idle_frames[E().random().irandom(3)];
      blinkt = 0;
    } else if (eng::approx_ge(blinkt, 1)) {
      image_index = 1;
    }
  }
}

void obj_avery_npc::run_animation() {
  if (velY < 0) {
    set_sprite("spr_avery_jump", 0.16);
  } else if (velY > 0 && grounded == 0) {
    set_sprite("spr_avery_fall", 0.6 * grav);
    // Loops frames 2 to 4 for as long as the fall lasts.
    if (image_index >= 5) image_index = 2;
  } else {
    set_sprite("spr_avery_walking", 0.18);
  }
}

void obj_avery_npc::run(double speed) {
  run_animation();
  velX = speed;
  // Only a leftward run sets the facing; a positive speed leaves it as it is.
  if (speed < 0) image_xscale = -1;
}

void obj_avery_npc::walk_left() {
  set_sprite("spr_avery_walking", 0.18);
  image_xscale = -1;
  velX = -2;
}

// The overlap has to last: at 0.08 a frame, a full alpha drops below 0.1 on the twelfth. He is
// then destroyed, so callers test alive before going on.
void obj_avery_npc::fade_at_remover() {
  const eng::KindId buster = field::kind_named("obj_npc_buster");
  if (buster == eng::no_kind || !E().collision().place_meeting(*this, x, y, buster)) return;
  image_alpha -= 0.08;
  if (image_alpha < 0.1) {
    global.plot += 1;
    E().destroy(*this);
  }
}

void obj_avery_npc::on_room_end() {
  // If he faded out earlier, the plot has already had its step, and this keeps it from counting
  // twice. evening() and night() have no increment of their own and rely on this one when they
  // change rooms.
  if (!alive) return;
  const int hills = E().room_index("room_hills1");
  if (hills >= 0 && E().room() < hills) global.plot += 1;
}

void obj_avery_npc::on_timer(int n) {
  if (n == 0) {
    // Clearing t lets the next step's once-only block run.
    con += 1;
    t = 0;
  } else if (n == 1 && in("room_town_averyhouse2")) {
    make_fadein(-0.04);
    global.flag[fl::day2] = 1;
    global.interact = 1;
    E().goto_room("room_town_averyhouse1");
  }
}

void obj_avery_npc::on_update() {
  // Down town0's stair he passes through the street, drawn behind it.
  if (sinking == 1) {
    y += 2;
    E().collision().moved(*this);
    return;
  }
  obj_npc_parent::on_update();
}

void obj_avery_npc::on_begin_update() {
  blink();
  // These rooms come before the interact test below because most of their scripts hold
  // global.interact at 1 themselves and would otherwise stop.
  if (in("room_town_averyhouse0")) return house_door();
  if (in("room_town_averyhouse1")) return global.plot < 7 ? evening() : morning();
  if (in("room_town_averyhouse2")) return night();
  if (in("room_forest_smallhouse2")) return seated();
  if (in("room_forest23b")) return pit_return();
  fade_at_remover();
  if (!alive) return;
  // Has to stand before the interact test: the talk set interact to 1, so behind that test this
  // step would never be reached.
  if (in("room_woods9") && con == 1 && !scene_box()) {
    // Set 14 is over: the controls come back and he runs on.
    global.interact = 0;
    con = 2;
  }
  if (global.interact != 0) {
    // Frozen where he is until the controls are free again.
    velX = 0;
    if (sinking == 0) image_speed = 0;
    return;
  }
  if (in("room_woods9")) woods9();
  else if (in("room_town0")) town0();
  else if (in("room_town2")) town2();
}

void obj_avery_npc::woods9() {
  // If the two have met before, or a kill is remembered, he runs through without the talk.
  if (global.flag[fl::avery_knowledge] != 0) {
    run(2);
    return;
  }
  if (con == 0) {
    if (x < 520) {
      run(2);
      return;
    }
    velX = 0;
    set_sprite("spr_avery_back", 0);
    const obj_mainchar* l = scene_leader();
    // The talk waits until the leader is on the ground, so the controls are not taken in mid-jump.
    if (l && l->grounded == 1) {
      global.interact = 1;
      global.msc = 14;
      scr_text(14);
      scene_open_box();
      con = 1;
    }
  } else if (con == 2) {
    run(2);
    con = 3;
  } else if (con == 3) {
    run(2);
  }
}

void obj_avery_npc::town0() {
  // From here on only on_update() moves him, by way of sinking.
  if (con == 1) return;
  const eng::KindId hop = field::kind_named("obj_enemy_jump_pos");
  // Invisible or not, these places act as jump cues: he hops when he touches one while standing on
  // the ground.
  if (grounded == 1 && hop != eng::no_kind && E().collision().place_meeting(*this, x, y, hop)) velY = -4;
  if (x < 810) {
    run(2);
    return;
  }
  // The stair down to the lower town.
  velX = 0;
  set_sprite("spr_avery_idle", 0);
  depth = 75;
  image_xscale = -1;
  sinking = 1;
  con = 1;
}

void obj_avery_npc::town2() {
  if (x > 510) {
    run(-2);
    return;
  }
  velX = 0;
  set_sprite("spr_avery_idle", 0);
  if (const obj_mainchar* l = scene_leader()) image_xscale = l->x > x ? 1 : -1;
}

void obj_avery_npc::house_door() {
  // The dispatcher returns before its own call of this, so the room has to make it itself. It is
  // what ends the walk to the left.
  fade_at_remover();
  if (!alive) return;
  if (con == 0) {
    if (obj_mainchar* l = scene_leader()) l->image_xscale = -1;
    global.interact = 1;
    scene_say(1, 0, {text("obj_avery_npc0")});
    scene_open_box();
    con = 1;
  } else if (con == 1) {
    if (scene_box()) {
      set_sprite("spr_avery_idle", 0);
      image_index = 0;
      return;
    }
    con = 2;
    global.interact = 0;
    walk_left();
  } else {
    walk_left();
  }
}

void obj_avery_npc::evening() {
  // Looked up by id every frame, since a pointer could go stale. It is null in the frame that
  // creates the marker, so the steps below test it.
  obj_marker* bm = marker(b);
  if (con == 0) {
    field::destroy_all("obj_savepoint");
    set_sprite("spr_avery_idle", 0);
    image_index = 0;
    global.interact = 1;
    if (obj_marker* mk = scene_mark_leader(leader_sprite::walk)) {
      mk->image_xscale = -1;
      mk->image_speed = 0.18;
      mk->grav = 0;
      b = mk->id;
    }
    con = -2;
  } else if (con == -2) {
    if (bm && bm->x > 140) {
      bm->x = std::max(140.0, bm->x - 1.5);
      image_xscale = bm->x > x ? 1 : -1;
    } else {
      scene_pose(bm, "spr_bon_idle", 0);
      if (bm) bm->image_xscale = 1;
      con = -1;
    }
  } else if (con == -1) {
    scene_say(1, 0, {text("obj_avery_npc1"), text("obj_avery_npc2"),
                     scr_get_subst_string(text("obj_avery_npc3"), global.charname[1])});
    scene_open_box();
    con = 1;
  } else if (con == 1) {
    if (scene_box()) {
      set_sprite("spr_avery_idle", 0);
      image_index = 0;
      return;
    }
    if (x > 14) {
      walk_left();
      if (bm) bm->image_xscale = x < bm->x - 20 ? -1 : 1;
    } else {
      velX = 0;
      image_alpha = std::max(0.0, image_alpha - 0.08);
      if (image_alpha <= 0) con = 2;
    }
  } else if (con == 2) {
    // Facing left doubles as the sign that this wait has not started. Turning the marker to the
    // right keeps the timer from being set again.
    if (bm && bm->image_xscale < 0 && timer[0] < 0) {
      timer[0] = 190;
      bm->image_xscale = 1;
    }
  } else if (con == 3) {
    // From here to con 6 the timer drives the scene: t lets each pose be set once, then
    // on_timer(0) brings the next after 280, 180 and 180 ticks.
    if (t == 0) {
      snd_play(10);
      timer[0] = 280;
      if (bm) {
        scene_pose(bm, "spr_bon_sitting", 0);
        bm->y = 150;
      }
      t = 1;
    }
  } else if (con == 4) {
    if (t == 0) {
      snd_play(9);
      timer[0] = 180;
      if (const eng::KindId blanket = field::kind_named("obj_blanket_red"); blanket != eng::no_kind)
        for (eng::Instance* i : E().all(blanket)) {
          i->y -= 5;
          i->image_index = 1;
        }
      if (bm) {
        scene_pose(bm, "spr_bon_laying", 0);
        bm->x = 148;
        bm->y = 144;
        bm->depth = 150;
      }
      t = 1;
    }
  } else if (con == 5) {
    if (t == 0) {
      timer[0] = 180;
      if (bm) bm->image_index = 1;
      t = 1;
    }
  } else if (con == 6) {
    f = scene_fade_out(0.015);
    E().room_speed = 30;
    mus_volume(global.currentsong[1], 0, 120);
    con = 7;
  } else if (con == 7) {
    global.border_alpha = std::max(0.0, global.border_alpha - 0.015);
    // The room changes only under a black screen. night() holds its own animation for as long as
    // an obj_story exists.
    if (scene_fade_black(f)) {
      snd_stop(global.currentsong[1]);
      E().create<obj_story>(0, 0);
      E().goto_room("room_town_averyhouse2");
      con = 8;
    }
  }
}

void obj_avery_npc::night() {
  grav = 0;
  global.interact = 1;
  // Passing the current speed back in changes the sprite without disturbing the pace set further
  // down.
  set_sprite("spr_avery_story_cutscene", image_speed);
  field::destroy_all("obj_collectibles");
  if (field::exists("obj_window_curtains")) {
    field::destroy_all("obj_window_curtains");
    E().backgrounds[0].image = 14;
    E().backgrounds[0].visible = true;
    E().background_colour = 0;
  }
  const eng::KindId light = field::kind_named("obj_light");
  if (field::exists("obj_story")) {
    image_index = 0;
    image_speed = 0;
    // Runs every frame of the story, so the light is made only if there is none yet.
    if (light != eng::no_kind && !E().exists_kind(light)) {
      if (eng::Instance* l = E().create(light, 244, 178)) l->image_blend = eng::make_colour_rgb(0, 255, 215);
    }
    return;
  }
  if (con == 0) {
    // Frames 2 to 6 play ten times as fast as the rest, which are held long.
    image_speed = image_index >= 2 && image_index < 7 ? 0.1 : 0.01;
    if (image_index >= 7) field::destroy_all("obj_light");
    if (image_index >= 14) {
      image_index = 14;
      image_speed = 0;
      con = 1;
      t = 0;
    }
  } else if (con == 1) {
    t += 1;
    if (t == 90) {
      f = scene_fade_out(0.015);
      E().room_speed = 30;
    }
    // A negative timer means it is not running. Once set, on_timer(1) leads back to
    // room_town_averyhouse1, where the higher plot value selects morning().
    if (t > 90 && scene_fade_black(f) && timer[1] < 0) {
      timer[1] = 180;
      con = 2;
    }
  }
}

void obj_avery_npc::morning() {
  global.border_alpha = std::min(1.0, global.border_alpha + 0.08);
  global.interact = 1;
  if (obj_mainchar* l = scene_leader()) l->image_xscale = 1;
  if (con < 390) {
    image_xscale = -1;
    if (con < 90 || sprite_index == eng::sprite_find("spr_avery_idle")) {
      set_sprite("spr_avery_idle", 0);
    }
  }
  // con serves as a frame clock here and stands still while a box is open.
  if (con < 390 && !scene_box()) con += 1;
  if (con == 90 && t == 0) {
    t = 1;  // once: con stays at 90 while the box is open
    global.fc = 0;
    // The face calls use indices 0 and 6, the two that the texts leave free.
    scr_aveface(0, 7);
    global.msg[1] = text("obj_avery_npc4");
    global.msg[2] = text("obj_avery_npc5");
    global.msg[3] = text("obj_avery_npc6");
    global.msg[4] = text("obj_avery_npc7");
    global.msg[5] = scr_get_subst_string(text("misc_itemget"), text("item_name_1") + " x2");
    scr_aveface(6, 0);
    global.msg[7] = text("obj_avery_npc8");
    global.msg[8] = text("obj_avery_npc9");
    scene_open_box();
  }
  if (con == 160) {
    // A marker stands in for the leader until con 380, where the leader is made visible again
    // before the marker goes.
    if (obj_marker* mk = scene_mark_leader(75)) {
      mk->image_index = 1;
      mk->grav = 0;
      b = mk->id;
    }
  }
  if (con == 380 && !scene_box()) {
    if (obj_mainchar* l = scene_leader()) l->visible = true;
    scene_remove(b);
    global.msc = 8;
    scr_text(8);
    scene_open_box();
    // Jumps past 381 to 389 and stops the clock. The next block runs in this same call, so the box
    // must already be open, or the scene would end at once.
    con = 390;
  }
  if (con == 390) {
    if (E().exists_kind(eng::kind_of<obj_writer>())) {
      // Poses follow the message number; those not named keep the last pose.
      const double n = scene_msgno();
      if (n >= 1 && n <= 3) {
        sprite_index = eng::sprite_find("spr_avery_firstmeeting");
        image_index = 13;
        image_speed = 0;
        image_xscale = 1;
      } else if (n == 4) {
        set_sprite("spr_avery_sad", 0);
        image_xscale = -1;
      } else if (n == 9) {
        set_sprite("spr_avery_idle", 0);
        image_xscale = -1;
      }
    }
    if (!scene_box()) {
      // Two calls, to match the x2 in the message shown at con 90.
      scr_itemget(1);
      scr_itemget(1);
      global.plot += 1;
      E().create<obj_room_event>(0, 0);
      con = 391;
    }
  }
}

void obj_avery_npc::seated() {
  if (con == 0) {
    if (x < 110) {
      set_sprite("spr_avery_walking", 0.18);
      image_xscale = 1;
      // Moved by hand and capped at 110, so collision has to be told of the new place.
      x = std::min(110.0, x + 2);
      E().collision().moved(*this);
      return;
    }
    t += 1;
    if (t <= 10) {
      set_sprite("spr_avery_front", 0);
      image_index = 1;
      image_xscale = 1;
      return;
    }
    snd_play(64);
    set_sprite("spr_avery_sitting_front", 0);
    image_index = 0;
    if (eng::Instance* r = E().create("obj_readable", x - 5, y)) r->image_xscale = 0.5;
    t = 0;
    con = 1;
    return;
  }
  // The squash of sitting down, ten frames.
  image_yscale = init_yscale - std::sin(siner * 0.5) * amp;
  image_xscale = init_yscale + std::sin(siner * 0.5) * amp;
  amp = std::max(0.0, amp - 0.03);
  siner += 1;
  if (global.msc == 65) {
    const obj_mainchar* l = scene_leader();
    // Runs after blink(), so these frames win over the ones chosen there.
    if (scene_box() && global.choice == 1) image_index = l && l->x > x ? 6 : 7;
    if (!scene_box() && global.choice == 0) image_index = 5;
  }
}

void obj_avery_npc::pit_return() {
  if (global.flag[fl::pit] <= 0) return;
  obj_mainchar* l = scene_leader();
  if (!l) return;
  image_xscale = l->x > x ? 1 : -1;
  bool moved = false;
  if (l->grounded == 1 && l->y > 200) {
    // The reach equals the step of 3, so he cannot overshoot back and forth: from 4 away he steps
    // to 1 and joins. A follower then takes his place at the same spot and is entered in slot 1.
    if (std::fabs(l->x - x) <= 3) {
      auto* fol = E().create<obj_caterpillarchar>(x, y);
      fol->myself = 1;
      fol->target = 12;
      fol->char_ = "Avery";
      global.cinstance[1] = fol->id;
      E().destroy(*this);
      return;
    }
    x += l->x > x ? 3 : -3;
    E().collision().moved(*this);
    moved = true;
  }
  if (moved) set_sprite("spr_avery_walking", 0.2);
  else set_sprite("spr_avery_idle", 0);
}
