/*
 * Runs Kofcy's arrival, the battle and the talk after it as states 0 to 20 in on_update. The scene
 * object itself is the flying craft, while the leader, the companions, Kofcy on foot and a falling
 * prop are marker actors kept in handles. States 0 to 8 gather the party, pan over the sky, land
 * the craft and let Kofcy speak; battle() then gives the party back, state 10 waits for the battle
 * to end, and state 11 builds the actors anew. State 4 is shared: on_update captures the room and
 * times the pan, while on_draw paints it and moves the camera. `t` counts frames and many one-time
 * steps compare it for equality, so where it is reset matters.
 */
#include "story/obj_kofcy_firstmeeting.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "battle/battle.h"
#include "battle/obj_battlecontroller.h"
#include "battle/obj_kofcy_boss.h"
#include "core/audio_functions.h"
#include "core/effects.h"
#include "core/global.h"
#include "core/lang.h"
#include "core/party.h"
#include "core/save.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "overworld/actor.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/scenery.h"
#include "story/flags.h"


QM_REGISTER_KIND(obj_kofcy_firstmeeting);

namespace {

eng::Engine& E() { return eng::engine(); }
obj_marker* actor(eng::InstanceId id) { return E().find<obj_marker>(id); }
int spr(const char* name) { return field::sprite(name); }

constexpr double drone = 22;  // snd_kofcy_flying_machine
constexpr double snd_land = 12, snd_hard_land = 14, snd_prop_drop = 31, snd_hop = 34, snd_bump = 64;
constexpr int spr_landing_dust = 309;
constexpr double trigger_x = 440;

// The animation restarts only when the sprite changes, so this can be called every frame without
// freezing it. A `dir` of 0 keeps the facing, and a null actor is ignored, which lets callers name
// Avery without checking that he is there.
void pose(obj_marker* mk, const char* name, double speed, double dir = 0) {
  if (!mk) return;
  const int sprite = spr(name);
  if (mk->sprite_index != sprite) mk->image_index = 0;
  mk->sprite_index = sprite;
  mk->image_speed = speed;
  if (dir != 0) mk->image_xscale = dir < 0 ? -1 : 1;
}

// Unlike pose(), this sets the frame on every call, so repeated calls pin the picture.
void still(obj_marker* mk, const char* name, double frame, double dir = 0) {
  if (!mk) return;
  pose(mk, name, 0, dir);
  mk->image_index = frame;
}

// Walks the actor at `speed` a frame (negative: left) in its walking pose.
void walk(obj_marker* mk, const char* name, double speed, double anim) {
  if (!mk) return;
  pose(mk, name, anim, speed);
  // The speed stays on the actor after the call; stand() or a direct reset has to end it.
  mk->velX = speed;
}

void stand(obj_marker* mk, const char* name, double dir) {
  if (!mk) return;
  mk->velX = 0;
  still(mk, name, 0, dir);
}

// The set's messages are loaded before the box opens on them.
void open_set(double set) {
  global.msc = set;
  scr_text(set);
  scene_open_box();
}

}  // namespace

// `cam_y` is how far the camera has risen and `y_y` how far the craft is above the captured room.
// With y_y at 300, the craft is 300 above the view's top when cam_y is 0, and 100 below it when
// cam_y is 400, with the capture then 400 below.
SkyPanPlace sky_pan_place(const eng::View& view, double cam_y, double y_y) {
  return {view.x, view.y + cam_y, view.x + view.w / 2, view.y + cam_y - y_y};
}

// The pitch drops as the craft comes down: 1 at y = 70, 0.5 at y = 120, and at y = 170 the floor
// of 0.05 instead of 0.
double kofcy_drone_pitch(double y) { return std::max(0.05, (170 - y) / 100); }

obj_kofcy_firstmeeting::obj_kofcy_firstmeeting() {
  sprite_index = field::sprite("spr_kofcy_aircraft_flying");
  image_speed = 0.2;
  depth = 100;
}

std::string obj_kofcy_firstmeeting::watch_state() const {
  std::ostringstream out;
  out << obj_scene::watch_state() << " t " << t << " y " << y;
  if (auto* mk = actor(a)) out << " a " << mk->x << "," << mk->y;
  if (auto* mk = actor(m)) out << " m " << mk->x;
  return out.str();
}

void obj_kofcy_firstmeeting::on_create() {
  if (global.plot >= 15) {
    E().destroy(*this);
    return;
  }
  // The craft waits above the room's top edge until state 5 lowers it; y_y places it only in the
  // sky pan.
  y = -0.35 * E().room_height;
  y_y = 1.25 * E().room_height;
}

// The companions' actors on their followers (on the ground), the followers
// hidden; true once Melphis's actor stands (and Avery's, with Avery in the party).
bool obj_kofcy_firstmeeting::actors_on_followers() {
  for (size_t slot = 1; slot <= 2; ++slot) {
    const double who = global.char_[slot];
    if (who != 2 && who != 4) continue;
    eng::InstanceId& handle = who == 2 ? a : m;
    // A companion who already has an actor is skipped, so this can be called every frame until it
    // returns true. battle() removes the actors, and state 11 calls it again for new ones.
    if (handle != eng::noone) continue;
    auto* f = E().find<obj_caterpillarchar>(global.cinstance[slot]);
    if (!f) {
      // No follower plays this companion: the actor steps in beside the leader.
      if (auto* l = scene_leader()) {
        obj_marker* mk = scene_marker(l->x + (who == 2 ? -20 : 20), l->y, who == 2 ? 21 : 111);
        handle = mk->id;
      }
      continue;
    }
    // A follower still in the air is waited for a little; one that never
    // lands (held after a battle) is taken where it stands, and its actor falls.
    if (f->grounded != 1 && ++ground_wait < 60) continue;
    obj_marker* mk = scene_marker(f->x, f->y, who == 2 ? 21 : 111);
    mk->image_xscale = f->image_xscale;
    f->visible = false;
    handle = mk->id;
  }
  return m != eng::noone && (scr_havechar(2) == 0 || a != eng::noone);
}

void obj_kofcy_firstmeeting::on_update() {
  obj_mainchar* l = scene_leader();
  if (!l) return;
  obj_marker* av = actor(a);
  obj_marker* mel = actor(m);
  obj_marker* bon = actor(b);
  if (av && av->sprite_index == spr("spr_avery_idle")) scene_blink(*av, blinkt_a, blink_rate::avery);
  if (mel && mel->sprite_index == spr("spr_melphis_idle")) scene_blink(*mel, blinkt_m, blink_rate::melphis);

  if (con == 0) {
    if (l->x < trigger_x || l->grounded != 1) return;
    // Without Melphis there is nobody for Kofcy to come for: the scene
    // gives way before it takes the controls.
    if (scr_havechar(4) == 0) {
      E().destroy(*this);
      return;
    }
    // These walls close both ends of the room for the whole scene, battle included, until finish()
    // removes them.
    w = scene_wall(-10, 0, 12);
    w2 = scene_wall(E().room_width - 10, 0, 12);
    obj_marker* mk = scene_mark_leader(68);
    mk->image_index = 0;
    b = mk->id;
    l->cutscene = 1;
    scene_take_controls(*this);
    E().view.x += 2;
    t = 0;
    con = 1;
  } else if (con == 1) {
    if (actors_on_followers()) {
      ground_wait = 0;
      t = 0;
      con = 2;
    }
  } else if (con == 2) {
    t += 1;
    // For 80 frames Avery moves to the leader's left and Melphis to his right, stopping about 20
    // pixels away. Whoever has not arrived by then is halted where he is.
    if (t < 80 && bon) {
      if (av && av->x > bon->x - 20) walk(av, "spr_avery_walking", -1, 0.18);
      else stand(av, "spr_avery_idle", 1);
      if (mel && mel->x < bon->x + 20) walk(mel, "spr_melphis_walking", 1, 0.18);
      else stand(mel, "spr_melphis_idle", 1);
    }
    if (t >= 80) {
      if (av) av->velX = 0;
      if (mel) {
        mel->velX = 0;
        pose(mel, "spr_melphis_look_up", 0);
      }
    }
    if (t == 90) {
      scene_say(3, 0, {scr_lang_get_string("obj_kofcy_firstmeeting0_0")});
      scene_open_box();
      t = 0;
      con = 3;
    }
  } else if (con == 3) {
    t += 1;
    if (scene_box()) {
      snd_volume(drone, 0, 0);
      if (t >= 10) pose(av, "spr_avery_look_up", 0);
      if (t >= 20 && bon) {
        if (bon->sprite_index != spr("spr_bon_look_up")) pose(bon, "spr_bon_look_up", 0.16);
        if (bon->image_index >= 1) {
          bon->image_index = 1;
          bon->image_speed = 0;
        }
      }
    } else {
      snd_loop(drone);
      // The craft's depth goes in front of the actors because on_draw paints the whole sky at it;
      // state 4 sets it back to 100 when it ends.
      depth = -50;
      t = 0;
      con = 4;
    }
  } else if (con == 4) {
    t += 1;
    if (bon) {
      // The box may have been closed before frame 20 of state 3, so the look upward is made sure
      // of here, ahead of the pan.
      if (bon->sprite_index != spr("spr_bon_look_up")) pose(bon, "spr_bon_look_up", 0);
      bon->image_index = 1;
      bon->image_speed = 0;
    }
    // The room is captured on the first frame, while on_draw still holds back the sky, so the
    // picture shows the plain room. The previous capture is deleted first because its handle is
    // about to be overwritten.
    if (t == 1) {
      if (global.screenshot >= 0) eng::sprite_delete(static_cast<int>(global.screenshot));
      global.screenshot = eng::sprite_create_from_surface(eng::picture_surface(), 0, 0, eng::picture_get_width(),
                                                          eng::picture_get_height(), 0, 0);
    }
    // From here the craft climbs one pixel a frame against the captured room, while on_draw moves
    // the camera.
    if (t >= 140) y_y += 1;
    if (t >= 800) {
      depth = 100;
      // The craft will come down 80 pixels to the right of Melphis.
      if (mel) x = mel->x + 80;
      t = 0;
      con = 5;
    }
  } else if (con == 5) {
    t += 1;
    if (snd_is_playing(drone)) {
      // The volume falls with the height left, reaching 0 at the landing. The pitch joins in only
      // for the last 100 pixels, so it does not rise above 1.
      snd_volume(drone, (170 - y) / 100, 1);
      if (170 - y <= 100) snd_pitch(drone, kofcy_drone_pitch(y));
    }
    if (y >= 85) {
      if (mel && mel->sprite_index != spr("spr_melphis_idle")) still(mel, "spr_melphis_idle", 0);
      if (t >= 180 && av && av->sprite_index != spr("spr_avery_idle")) still(av, "spr_avery_idle", 0);
      if (t >= 220 && bon && bon->sprite_index != spr("spr_bon_idle")) still(bon, "spr_bon_idle", 0);
    }
    if (y < 170) {
      y += 1;
    } else {
      if (snd_is_playing(drone)) {
        snd_stop(drone);
        snd_pitch(drone, 1);
      }
      // The change to the idle picture waits until the flying animation has come round to its
      // first frame, so it is not cut off midway.
      if (image_index < 1) {
        sprite_index = spr("spr_kofcy_aircraft_idle");
        image_speed = 0.1;
        t = 0;
        con = 6;
      }
    }
  } else if (con == 6) {
    t += 1;
    obj_marker* kof = actor(k);
    if (t >= 30) {
      // The empty craft's sprite doubles as the mark that Kofcy has climbed out, so his actor is
      // made only once.
      if (sprite_index != spr("spr_kofcy_aircraft")) {
        sprite_index = spr("spr_kofcy_aircraft");
        snd_play(snd_hop);
        kof = scene_marker(x, y, 7, 99);
        kof->image_xscale = -1;
        kof->image_speed = 0.2;
        kof->grav = 0;
        // Without gravity or a collision mask he can rise out of the craft: 4 pixels in each of
        // the nine frames before t = 40, 36 in all. At 40 both are switched on and he falls to the
        // ground.
        kof->mask_enabled = false;
        k = kof->id;
      } else if (kof) {
        if (kof->x > x - 40) kof->x -= 2;
        if (t < 40) {
          kof->y -= 4;
        } else if (!kof->mask_enabled) {
          kof->mask_enabled = true;
          kof->mask_index = spr("spr_kofcy_idle");
          kof->grav = 0.2;
        }
        E().collision().moved(*kof);
        if (t > 40 && kof->grounded == 1) {
          // The dust is placed at the bottom of his collision box, where his feet meet the ground.
          const eng::Box box = E().collision().bbox(*kof);
          scr_animation(kof->x, box.bottom, spr_landing_dust, 0.2);
          if (!scene_song_playing()) scene_song_loop("mus_kofcy.ogg");
          pose(kof, "spr_kofcy_idle", 0.15);
          snd_play(snd_land);
          global.msc = 48;
          global.fc = 0;
          scr_kofface(0, 1);
          for (int i = 1; i <= 3; ++i)
            global.msg[static_cast<size_t>(i)] = scr_lang_get_string("obj_kofcy_firstmeeting0_" + std::to_string(i));
          scene_open_box();
          t = 0;
          con = 7;
        }
      }
    }
  } else if (con == 7) {
    if (scene_box()) return;
    t += 1;
    obj_marker* kof = actor(k);
    if (t == 1) {
      snd_play(snd_hop);
      scene_song_fade(14);
    }
    if (kof) {
      // He rises 3 pixels a frame for 34 frames, 102 in all, while drifting right to the craft.
      // Gravity then drops him, and his landing swaps the actor for the craft's flying picture.
      if (t < 35) {
        pose(kof, "spr_kofcy_jump", 0.2, 1);
        kof->grav = 0;
        kof->velY = 0;
        kof->y -= 3;
        if (kof->x < x) kof->x += 4;
        E().collision().moved(*kof);
      } else {
        kof->grav = 0.2;
        if (kof->grounded == 1) {
          scene_remove(k);
          sprite_index = spr("spr_kofcy_aircraft_flying");
          image_speed = 0.15;
          scene_song_stop();
          con = 8;
        }
      }
    }
  } else if (con == 8) {
    t += 1;
    // From y = 170 this takes ten frames, so the craft hovers at 150 when the battle begins.
    if (y > 150) y -= 2;
    else con = 9;
  } else if (con == 9) {
    battle();
  } else if (con == 10) {
    t += 1;
    if (!battle_controller()) con = 11;
  } else if (con == 11) {
    t += 1;
    // battle() removed the leader's actor, so this block runs once after the battle: it makes a
    // new one and takes the controls again.
    if (b == eng::noone) {
      l->depth = 100;
      obj_marker* mk = scene_mark_leader(68);
      mk->depth = 100;
      b = mk->id;
      l->cutscene = 1;
      l->visible = false;
      scene_take_controls(*this);
      ground_wait = 0;
    }
    // A party without Melphis after the battle (nothing in the battle
    // removes him, but nothing else would end the scene): straight to the end.
    if (scr_havechar(4) == 0) {
      finish();
      return;
    }
    if (actors_on_followers()) {
      ground_wait = 0;
      con = 12;
    }
  } else if (con == 12) {
    t += 1;
    if (!bon || !mel) return;
    const double spot = bon->x + 50;
    // Melphis goes to his place beside the leader from either side.
    const bool there = std::abs(mel->x - spot) <= 1;
    // The last fraction of a step is snapped. With the place at 500, steps from 497.5 reach 499.5,
    // which is within 1, and he is set to exactly 500.
    if (there) {
      mel->x = spot;
      E().collision().moved(*mel);
      stand(mel, "spr_melphis_idle", -1);
    } else {
      walk(mel, "spr_melphis_walking", mel->x < spot ? 1 : -1, 0.18);
    }
    if (av) {
      if (av->x > bon->x - 30) walk(av, "spr_avery_walking", -1, 0.18);
      else stand(av, "spr_avery_idle", 1);
    }
    if (there) {
      stand(av, "spr_avery_idle", 1);
      if (!scene_box()) {
        open_set(50);
        // States 13 to 18 are built around Avery, so without him the scene goes straight to the
        // closing walk.
        con = av ? 13 : 19;
        t = 0;
      }
    }
  } else if (con == 13) {
    if (scene_box()) {
      if (scene_msgno() >= 10) {
        still(av, "spr_avery_firstmeeting", 26, -1);
        still(mel, "spr_melphis_serious", 0);
      }
    } else {
      E().create("obj_lightpower_story", 0, 0);
      con = 14;
    }
  } else if (con == 14) {
    if (field::exists("obj_lightpower_story")) {
      // The border fades as long as the other object exists; from 1 it would reach 0 after 160
      // frames.
      global.border_alpha -= 0.00625;
      return;
    }
    if (bon) {
      still(bon, "spr_bon_jawdrop", 0);
      // The leader sinks 8 pixels with gravity off, so nothing pulls him further; state 19 puts
      // him back on the ground line.
      bon->y += 8;
      bon->grav = 0;
      bon->velY = 0;
      E().collision().moved(*bon);
      obj_marker* prop = scene_marker(bon->x, bon->y, 100, 101);
      prop->image_index = 1;
      // The prop hangs still until state 17 gives it gravity.
      prop->grav = 0;
      j = prop->id;
    }
    still(av, "spr_avery_mad", 0, 1);
    if (mel) mel->image_index = 1;
    open_set(51);
    t = 0;
    walking = 0;
    con = 15;
  } else if (con == 15) {
    t += 1;
    if (!av || !mel) {
      con = 17;
      return;
    }
    if (av->sprite_index == spr("spr_avery_mad") && av->image_index > 2) {
      av->image_index = 3;
      av->image_speed = 0;
      mel->image_index = 0;
    }
    const double speed = text_speed();
    // At a text speed of 1 this covers t = 50 to 53. A window rather than one exact frame is
    // needed because the product may be fractional.
    if (t >= 50 * speed && t < 50 * speed + 4) av->image_speed = 0.5;
    const bool box = scene_box();
    const double n = scene_msgno();
    if (box && n == 4) {
      av->depth = 99;
      if (av->sprite_index != spr("spr_avery_mad_walking")) still(av, "spr_avery_mad_walking", 0);
    }
    // He sets off at message 5; once off he keeps going, also when the set
    // was paged through before he got to Melphis.
    if ((box && n >= 5) || !box) walking = 1;
    if (walking == 1) {
      if (av->x >= bon->x + 20) pose(mel, "spr_melphis_look_down", 0);
      if (av->x < mel->x - 20) {
        pose(av, "spr_avery_mad_walking", 0.04);
        // Something solid one pixel ahead lifts him by 4, so he climbs low steps instead of
        // sticking.
        if (solid_at(*av, av->x + 1, av->y)) av->y -= 4;
        // He moves only during parts of the six-frame walk, which gives a heavy, halting step. At
        // 0.04 a frame one cycle lasts 150 frames and carries him about 34 pixels at text speed 1.
        const double f = std::fmod(av->image_index, 6);
        if ((f > 0 && f < 2) || (f > 3 && f < 5)) av->x += 0.35 * speed;
        E().collision().moved(*av);
      } else {
        if (!E().exists_kind(eng::kind_of<obj_shaker>())) {
          auto* s = E().create<obj_shaker>(0, 0);
          s->shakex = 7;
          s->shakey = 7;
        }
        snd_play(snd_hard_land);
        pose(av, "spr_avery_mad_jumping", 0.5);
        av->image_index = 0;
        t = 0;
        con = 16;
      }
    }
  } else if (con == 16) {
    t += 1;
    if (av) {
      // The leap is 5 pixels a frame for nine frames, 45 in all, with the fall speed held at 0.
      // After that he drops, on frame 1 in the air and frame 2 once he lands.
      if (t < 10) {
        av->velY = 0;
        av->y -= 5;
        E().collision().moved(*av);
      } else if (av->grounded == 1) {
        av->image_index = 2;
        av->image_speed = 0;
      } else if (av->sprite_index == spr("spr_avery_mad_jumping") && av->image_index >= 1) {
        av->image_index = 1;
        av->image_speed = 0;
      }
      if (scene_box() && scene_msgno() >= 12) pose(av, "spr_avery_angry", 0);
    }
    if (!scene_box()) {
      t = 0;
      con = 17;
    }
  } else if (con == 17) {
    t += 1;
    obj_marker* prop = actor(j);
    if (t >= 10 && prop && prop->grounded != 1) {
      prop->image_angle -= 6;
      prop->x += 0.2;
      prop->grav = 0.2;
      E().collision().moved(*prop);
    }
    if (t >= 20) {
      still(av, "spr_avery_firstmeeting", 26);
      if (mel && mel->sprite_index != spr("spr_melphis_idle")) still(mel, "spr_melphis_idle", 0);
    }
    if (t == 30 && !snd_is_playing(snd_prop_drop)) snd_play(snd_prop_drop);
    // Without a prop the state passes at once; otherwise it ends on the landing, so the steps
    // timed at 20 and 30 happen only if the prop is still falling then.
    if (!prop || (t > 10 && prop->grounded == 1)) {
      t = 0;
      con = 18;
    }
  } else if (con == 18) {
    t += 1;
    if (t == 100) {
      snd_play(snd_bump);
      pose(av, "spr_avery_giggle", 0.2, -1);
    }
    if (t >= 180) {
      t = 0;
      con = 19;
    }
  } else if (con == 19) {
    // `t` also counts while a box is open. Coming straight from state 12, the marks at 20 and 30
    // may already be past when the box closes, and the steps below then start together.
    t += 1;
    if (scene_box() || !bon) return;
    if (av) {
      if (t >= 30) {
        if (av->x > bon->x) walk(av, "spr_avery_walking", -1, 0.18);
        else stand(av, "spr_avery_idle", 1);
      } else if (av->x > bon->x + 10) {
        walk(av, "spr_avery_walking", -2.5, 0.24);
      } else {
        stand(av, "spr_avery_idle", 1);
      }
    }
    if (t >= 20) {
      bon->y = l->y;
      bon->grav = 0.2;
      E().collision().moved(*bon);
      if (bon->sprite_index != spr("spr_bon_idle")) still(bon, "spr_bon_idle", 0);
      scene_remove(j);
    }
    if (t >= 30 && mel) {
      // Melphis reaching the leader ends the scene; Avery's own walk is not waited for.
      if (mel->x > bon->x) {
        walk(mel, "spr_melphis_walking", -2, 0.24);
      } else {
        stand(mel, "spr_melphis_idle", -1);
        con = 20;
      }
    }
  } else if (con == 20) {
    finish();
  }
}

void obj_kofcy_firstmeeting::battle() {
  obj_marker* av = actor(a);
  obj_marker* mel = actor(m);
  // The craft is hidden from here on, and on_draw skips it.
  visible = false;
  // Each follower comes back where the actor of its character stood.
  for (size_t slot = 1; slot <= 2; ++slot) {
    auto* f = E().find<obj_caterpillarchar>(global.cinstance[slot]);
    if (!f) continue;
    obj_marker* mk = global.char_[slot] == 2 ? av : global.char_[slot] == 4 ? mel : nullptr;
    if (mk) f->x = mk->x;
    f->visible = true;
  }
  E().with<obj_caterpillarchar>([](obj_caterpillarchar& f) { f.visible = true; });
  if (obj_mainchar* l = scene_leader()) {
    l->cutscene = 0;
    l->visible = true;
  }
  // The actors go only after the followers have taken over their places above.
  scene_remove(b);
  scene_remove(a);
  scene_remove(m);
  // Encounter 8 with Kofcy made at the craft, the boss track, the battle and its boss icon.
  scr_kofcy_boss_battle(x, y);
  // The controls are free for the battle; state 11 takes them back.
  global.interact = 0;
  holding = 0;
  t += 1;
  con = 10;
}

void obj_kofcy_firstmeeting::finish() {
  // The story counter rises before scr_tempsave(), so the save is made with the new value.
  global.plot += 1;
  scene_remove(w);
  scene_remove(w2);
  scene_remove(k);
  scene_remove(j);
  scene_end_restore(*this, b);
  scr_tempsave();
  E().destroy(*this);
}

void obj_kofcy_firstmeeting::on_draw() {
  if (visible && sprite_index >= 0) eng::draw_self(*this);
  // The pan is drawn from the second frame of state 4, after the room has been captured.
  if (con != 4 || t <= 1) return;
  const eng::View& v = E().view;
  if (snd_is_playing(drone)) snd_volume(drone, cam_y / 100, 1);
  // The sky over the captured room, everything drawn from the view's top.
  const int colour = eng::draw_get_colour();
  eng::draw_set_colour(E().background_colour);
  eng::draw_rectangle(v.x, v.y, v.x + v.w, v.y + v.h, false);
  eng::draw_set_colour(colour);
  // The room's first background picture (the far sky and hills).
  const eng::BackgroundLayer* first_bg = nullptr;
  for (const auto& layer : E().backgrounds)
    if (!first_bg && layer.visible && !layer.foreground && layer.image >= 0) first_bg = &layer;
  if (first_bg) {
    const eng::BackgroundLayer& bg = *first_bg;
    eng::draw_background_ext(bg.image, bg.x, bg.y + cam_y, 1, 1, eng::c_white, 1);
    // A second copy to the right continues the background where the first one ends.
    eng::draw_background_ext(bg.image, bg.x + eng::background_get_width(bg.image), bg.y + cam_y, 1, 1, eng::c_white, 1);
  }
  if (auto* moon = E().first<obj_moon>()) eng::draw_sprite(spr("spr_moon"), 0, moon->x, moon->y + cam_y);
  const SkyPanPlace at = sky_pan_place(v, cam_y, y_y);
  if (global.screenshot >= 0)
    eng::draw_sprite_ext(static_cast<int>(global.screenshot), 0, at.capture_x, at.capture_y, 0.5, 0.5, 0, eng::c_white,
                         1);
  const double top = 2.5 * E().room_height;
  if (t < 300) {
    // Each frame covers the fraction `val` of the distance left, and `val` grows by 0.0001, so the
    // camera starts gently. It climbs until 300, rests until 350 and then eases back. By t = 800
    // well under a thousandth of the offset remains, so state 5 takes over without a visible jump.
    cam_y += (top - cam_y) * val;
    if (val < 0.1) val += 0.0001;
  } else if (t == 300) {
    val = 0;
  } else if (t >= 350) {
    cam_y += (0 - cam_y) * val;
    if (val < 0.1) val += 0.0001;
  }
  eng::draw_sprite_ext(sprite_index, image_index, at.craft_x, at.craft_y, image_xscale, image_yscale, image_angle,
                       image_blend, image_alpha);
}
