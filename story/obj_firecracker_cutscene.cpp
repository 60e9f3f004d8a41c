/*
 * Plays one of three scenes, picked at creation from the room, the party and the pit flag: a
 * firecracker that goes off, the fall after it, and a meeting at the bottom. Each scene is a state
 * machine in con, acting through marker actors that are found again by id at each step, since one
 * may have been removed. The pit flag carries progress from one visit to the next, and the white
 * cover wa joins the end of the first scene to the start of the second.
 */
#include "story/obj_firecracker_cutscene.h"

#include <algorithm>

#include "battle/obj_dmgwriter.h"
#include "core/audio_functions.h"
#include "core/effects.h"
#include "core/global.h"
#include "core/lang.h"
#include "core/party.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/gfx/particles.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/music.h"
#include "story/flags.h"

QM_REGISTER_KIND(obj_firecracker_cutscene);
QM_REGISTER_KIND(obj_firecracker_prop);

namespace {

eng::Engine& E() { return eng::engine(); }
int spr(const char* name) { return eng::sprite_find(name); }
std::string text(const std::string& key) { return scr_lang_get_string(key); }
std::string named(const std::string& key) { return scr_get_subst_string(text(key), global.charname[1]); }
std::string fc(int n) { return "obj_firecracker_cutscene" + std::to_string(n); }

// Avery's follower: the one of party slot 1 when it is his, else any of his.
obj_caterpillarchar* avery_follower() {
  // The slot may hold another character, so char_ decides. The fallback takes the first match
  // visited, and the result is null when he has no follower, which callers must test.
  auto* f = E().find<obj_caterpillarchar>(global.cinstance[1]);
  if (f && f->char_ == "Avery") return f;
  f = nullptr;
  E().with<obj_caterpillarchar>([&](obj_caterpillarchar& c) {
    if (!f && c.char_ == "Avery") f = &c;
  });
  return f;
}

void popup(const obj_marker& at, const char* what) {
  auto* p = E().create<obj_dmgwriter>(at.x, at.y);
  p->dmg = eng::Value(std::string(what));
  p->type = 0;
}

// Repeated calls make a loop, restarting the sound whenever it has run out. The handle is a
// reference because a restart yields a new one, which the later snd_stop needs.
void keep_playing(double& handle, int sound) {
  if (snd_is_playing(handle) == 0) handle = snd_play(sound);
}

constexpr double fall_hidden_y = 491;
constexpr double pit_floor = 280;  // room_forest23b's floor (tools/roomgen/world.py)

}  // namespace

obj_firecracker_cutscene::obj_firecracker_cutscene() {
  depth = -400;  // the white cover and the frozen picture lie over the room, under the box
}

void obj_firecracker_cutscene::on_create() {
  const std::string& room = E().room_name();
  const double pit = global.flag[fl::pit];
  sprite_index = spr("spr_firecracker");
  image_speed = 0.2;
  // The pit room opens opaque before the fall, matching the white that closed the room above. The
  // 0.6 is not drawn until con 7 of the first scene, which raises it from there.
  wa = room == "room_forest23a" ? 0.6 : pit == 0 ? 1 : 0;
  if (room == "room_forest23a") wall = scene_wall(x - 34, y - 80, 4);

  // Dust that the rumble shakes out of two strips of the ground.
  parts = eng::part_system_create(*this);
  part_kind = eng::part_type_create();
  eng::part_type_shape(part_kind, eng::ParticleShape::square);
  eng::part_type_size(part_kind, 0.025, 0.05, 0, 0);
  eng::part_type_colour1(part_kind, eng::make_colour_rgb(0, 20, 29));
  eng::part_type_speed(part_kind, 1, 3, 0, 0);
  eng::part_type_gravity(part_kind, 0.15, 270);
  eng::part_type_life(part_kind, 15, 30);
  emit_top = eng::part_emitter_create(parts);
  eng::part_emitter_region(parts, emit_top, p_x1, p_x2, p_y_top - 2, p_y_top, eng::EmitterShape::rectangle);
  emit_bottom = eng::part_emitter_create(parts);
  eng::part_emitter_region(parts, emit_bottom, p_x1, p_x2, p_y_bot, p_y_bot + 2, eng::EmitterShape::rectangle);

  const bool avery = scr_havechar(2) != 0;
  if (room == "room_forest23a" && avery) {
    visit = 1;
  } else if (room == "room_forest23b" && pit == 0 && avery && avery_follower()) {
    // The fall needs Avery's follower to start from: without it (a load, a
    // room entered directly) the pit is only a shaft to fall through.
    visit = 2;
  } else if (room == "room_forest23b" && pit == 1) {
    visit = 3;
  }
  // With no scene to play, the object goes before it touches the music, so the current song
  // carries on.
  if (visit == 0) {
    E().destroy(*this);
    return;
  }
  snd_stop(global.currentsong[1]);
  global.currentsong[0] = mus_init("mus_avery.ogg");
}

void obj_firecracker_cutscene::on_destroy() {
  if (part_kind >= 0) eng::part_type_destroy(part_kind);
  if (picture >= 0) eng::sprite_delete(picture);
  picture = -1;
  if (fuse != 0) snd_stop(fuse);
}

void obj_firecracker_cutscene::on_update() {
  if (obj_marker* av = scene_actor(a)) {
    if (av->sprite_index == spr("spr_avery_idle")) scene_blink(*av, blinkt_a, blink_rate::avery);
    // Frames 0 to 2 play once as a lead-in, then 3 to 10 repeat while the pose is held.
    if ((av->sprite_index == spr("spr_avery_firecracker") || av->sprite_index == spr("spr_avery_lighter")) &&
        eng::approx_ge(av->image_index, 11))
      av->image_index = 3;
  }
  if (visit == 1) firecracker();
  if (visit == 2) fall();
  if (visit == 3) pit_return();
}

void obj_firecracker_cutscene::on_end_update() {
  // A new pose of Avery's starts from its first frame.
  obj_marker* av = scene_actor(a);
  if (visit != 1 || !av) return;
  // Running after the update catches a sprite change made during that step. Comparing with
  // last_sprite means repeated scene_pose calls with the same sprite do not start the pose over.
  if (av->sprite_index != last_sprite) av->image_index = 0;
  last_sprite = av->sprite_index;
}

// ---------------------------------------------------------------- visit 1

void obj_firecracker_cutscene::firecracker() {
  obj_mainchar* l = scene_leader();
  eng::View& v = E().view;
  if (con == 0) {
    obj_caterpillarchar* fol = avery_follower();
    // Both must be on the ground, so that Avery's marker takes over from a follower standing on
    // the floor, not in mid-jump.
    if (!l || !fol || l->x > x || l->grounded != 1 || fol->grounded != 1) return;
    scene_take_controls(*this);
    l->velX = 0;
    obj_marker* av = scene_marker(fol->x, fol->y, spr("spr_avery_walking"));
    av->image_speed = 0.18;
    av->mask_index = spr("spr_bon_idle");
    av->image_xscale = -1;
    av->velX = -2;
    a = av->id;
    E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { c.visible = false; });
    l->cutscene = 1;
    xx = v.x;
    yy = v.y;
    scene_remove(wall);
    con = 1;
    return;
  }
  obj_marker* av = scene_actor(a);
  if (!av) return;
  if (con == 1 && av->x <= x - 35) {
    global.currentsong[1] = mus_loop(global.currentsong[0]);
    av->velX = 0;
    scene_pose(a, spr("spr_avery_idle"));
    av->image_index = 0;
    av->image_xscale = 1;
    scene_say(1, 15, {named(fc(0)), text(fc(1)), text(fc(2)), text(fc(3)), text(fc(4)), text(fc(5)), text(fc(6))});
    scene_open_box();
    con = 2;
  } else if (con == 2) {
    const double n = scene_msgno();
    if (scene_box()) {
      if (n == 3) scene_pose(a, spr("spr_avery_grinning"));
      if (n == 4) {
        scene_pose(a, spr("spr_avery_firecracker"), 0.18);
        av->image_xscale = -1;
      }
      if (n == 5) scene_pose(a, spr("spr_avery_lighter"), 0.18);
    } else {
      con = 3;
    }
  } else if (con == 3) {
    scene_pose(a, spr("spr_avery_throwing_fireckracker"), 0.2);
    if (av->image_index > 1 + 0.00001) {
      auto* cracker = E().create<obj_firecracker_prop>(av->x + 25, av->y);
      cracker->sprite_index = sprite_index;
      cracker->depth = 199;
      cracker->image_speed = 0.2;
      cracker->image_xscale = -1;
      cracker->grav = 0.05;
      cracker->velX = -1;
      f = cracker->id;
      E().path_start(*cracker, E().path_index("path_throw_l"), 3.8, eng::PathEnd::stop, false);
      snd_play(13);
      snd_volume(global.currentsong[1], 0, 50);
      t = 0;
      con = 4;
    }
  } else if (con == 4) {
    t += 1;
    if (auto* cracker = E().find<obj_firecracker_prop>(f))
      if (!(cracker->y >= 220 && cracker->x < x - 120)) cracker->spin += 18.2 * image_xscale;
    keep_playing(fuse, 81);
    if (t >= 10 && t < 200) {
      if (av->image_index >= 3) av->image_speed = 0;
      // Each step keeps 98.75 percent of v.x, so the view eases left: over the 190 steps from 10
      // to 199, an x of 100 falls to about 9.
      if (v.x > 0) v.x *= 1 - 0.0125;
    }
    if (t >= 200) {
      // The view now heads for 40 pixels left of where it began. Setting timer 0 starts the
      // rumble, which rearms itself until shake_timer runs out; after that on_timer returns at
      // once.
      if (v.x < xx - 40) v.x += 2;
      timer[0] = 1;
    }
    if (t >= 300) {
      v.x = xx - 40;
      scene_pose(a, spr("spr_avery_total_awe"));
      t = 0;
      con = 5;
    }
  } else if (con == 5) {
    t += 1;
    keep_playing(fuse, 81);
    scene_pose(a, spr("spr_avery_total_awe"));
    if (t == 40) {
      snd_play(36);
      // The frame drawn last, its origin at its middle, drawn at twice the view's size.
      const double w = eng::picture_get_width(), h = eng::picture_get_height();
      // This object owns the picture: an older one is freed before the new one is made, and
      // on_destroy frees the last.
      if (picture >= 0) eng::sprite_delete(picture);
      picture = eng::sprite_create_from_surface(eng::picture_surface(), 0, 0, w, h, w / 2, h / 2);
      global.screenshot = picture;
    }
    if (t == 80) {
      snd_stop(global.currentsong[1]);
      global.fc = 0;
      global.msg[0] = text(fc(7));
      global.msg[1] = "%%";
      scene_open_box();
      t = 0;
      con = 6;
    }
  } else if (con == 6) {
    keep_playing(fuse, 81);
    if (!scene_box()) {
      static const std::vector<int> booms{27, 28, 29};
      snd_play(E().random().choose(booms));
      // The cracker's place must be read before scene_remove; if it is already gone, the blast
      // uses this object's position.
      const obj_marker* cracker = scene_actor(f);
      auto* boom = E().create<obj_animation>(cracker ? cracker->x : x, cracker ? cracker->y : y);
      boom->sprite_index = 295;
      boom->image_speed = 0.4;
      boom->image_xscale = boom->image_yscale = 2.5;
      boom->depth = 90;
      expl = boom->id;
      scene_remove(f);  // gone in the bang
      t = 0;
      con = 7;
    }
  } else if (con == 7) {
    snd_stop(fuse);
    fuse = 0;
    // From 0.6 the cover is full after about four steps, and the rest of the 100 hold the view
    // white.
    if (t < 100) wa = std::min(1.0, wa + 0.1);
    t += 1;
    if (t >= 100) {
      E().goto_room("room_forest23b");
      con = 8;  // the room changes at the end of this frame
    }
  }
}

void obj_firecracker_cutscene::on_timer(int n) {
  if (n != 0 || shake_timer <= 0) return;
  shake_timer -= 1;
  auto& rnd = E().random();
  // An axis moves by -1, 0 or 1 times shake_amount. Scenery, Avery and the leader all get the same
  // sy, so the figures keep their height above the moving ground.
  const double sx = static_cast<double>(rnd.irandom_range(-1, 1)) * shake_amount;
  const double sy = static_cast<double>(rnd.irandom_range(-1, 1)) * shake_amount;
  // The pictures of the rumbling layer move, and stay where the steps leave them.
  E().with<obj_scenery>([&](obj_scenery& s) {
    if (eng::approx_eq(s.depth, tile_layer)) {
      s.x += sx;
      s.y += sy;
    }
  });
  if (eng::part_system_exists(parts)) {
    eng::part_emitter_burst(parts, emit_top, part_kind, 3);
    eng::part_emitter_burst(parts, emit_bottom, part_kind, 3);
  }
  if (obj_marker* av = scene_actor(a)) av->y += sy;
  if (obj_mainchar* l = scene_leader()) {
    l->y += sy;
    E().collision().moved(*l);
  }
  keep_playing(rumble, 82);
  timer[0] = 1;
  if (shake_timer <= 0 && eng::part_system_exists(parts)) {
    eng::part_system_destroy(parts);
    parts = -1;
  }
}

// ---------------------------------------------------------------- visit 2

void obj_firecracker_cutscene::follow_fall() {
  // The view on the leader's falling actor, kept inside the room and no lower
  // than what keeps the pit's floor in sight: the leader falls out of the
  // view down the shaft while Avery stays on the floor.
  const obj_marker* lb = scene_actor(b);
  if (!following || !lb) return;
  eng::View& v = E().view;
  // For a view 240 high the top edge stops at 280 + 80 - 240 = 120, which puts the floor 160 down,
  // at two thirds of the view. The max with 0 below keeps the clamp's upper bound from falling
  // under its lower one in a small room.
  const double lowest = std::min(E().room_height, pit_floor + v.h / 3) - v.h;
  v.x = std::clamp(lb->x - v.w / 2, 0.0, std::max(0.0, E().room_width - v.w));
  v.y = std::clamp(lb->y - v.h / 2, 0.0, std::max(0.0, lowest));
}

void obj_firecracker_cutscene::fall() {
  obj_mainchar* l = scene_leader();
  const eng::View& v = E().view;
  E().with<obj_writer>([&](obj_writer& w) { w.y = w.writingy = v.y + 166; });
  if (con == 0) {
    obj_caterpillarchar* fol = avery_follower();
    if (!l || !fol) return;
    scene_take_controls(*this);
    // Avery's marker starts 60 pixels left of this x, and con 3 tests against that point. Without
    // gravity both figures hang while the white fades.
    follower_x = fol->x;
    obj_marker* av = scene_marker(fol->x - 60, fol->y - 20, spr("spr_avery_look_down_comical"));
    av->grav = 0;
    a = av->id;
    obj_marker* lb = scene_marker(l->x, l->y, 109);
    lb->grav = 0;
    lb->image_xscale = -1;
    b = lb->id;
    scene_hide_party(true);
    con = 1;
    return;
  }
  obj_marker* av = scene_actor(a);
  obj_marker* lb = scene_actor(b);
  if (!av || !lb || !l) return;
  follow_fall();
  if (con == 1) {
    if (wa > 0) wa = std::max(0.0, wa - 0.009375);
    // Losing 0.009375 a step, the cover goes from 1 to 0.4 in 64 steps, and then the cry opens and
    // the view starts to follow. The margin allows for rounding, and screamed keeps the box from
    // opening twice.
    if (!screamed && wa <= 0.4 + 0.00001 && !scene_box()) {
      screamed = true;
      following = true;
      l->cutscene = 1;
      // Called again because the call at the top of this step came before following was set.
      follow_fall();
      av->image_index = 1;
      global.fc = 0;
      global.msg[0] = text(fc(8));
      scene_open_box();
    }
    if (wa <= 0) {
      t = 0;
      con = 2;
    }
  } else if (con == 2) {
    t += 1;
    // Both hang until step 40, when they start to fall. From there ct counts to 7, so an A pops up
    // at 47, 54 and so on until landing changes his pose.
    if (t >= 40 && av->sprite_index == spr("spr_avery_look_down_comical")) {
      av->grav = lb->grav = 0.15;
      if (t == 40) {
        snd_play(37);
        popup(*av, "!");
        ct = 0;
      } else if (++ct >= 7) {
        popup(*av, "A");
        ct = 0;
      }
    }
    if (av->grounded == 1) {
      scene_pose(a, spr("spr_avery_tail_bounce"), 0.07);
      av->grav = 0.2;
      t = 0;
      con = 3;
    }
  } else if (con == 3) {
    const double fr = av->image_index;
    // Frames 3 and 4 are the push-off: 0.4 upward each step outweighs the gravity of 0.2. The
    // sound belongs to frame 3 alone.
    if (fr >= 3 && fr < 5) {
      if (fr < 4) keep_playing(bounce, 38);
      av->image_speed = 0.1;
      av->velY -= 0.4;
    }
    if (fr >= 3 && av->grounded != 1) av->x -= 0.2;
    // He began exactly at follower_x - 60, so the first airborne drift passes this test, for
    // example from 240 to 239.8. He cannot settle before he has left the ground, and in the air he
    // holds frame 7 until he lands.
    if (fr >= 4 && av->x < follower_x - 60) {
      if (av->grounded == 1) {
        scene_pose(a, spr("spr_avery_idle"));
        av->image_index = 0;
        t = 0;
        con = 4;
      } else if (fr >= 7) {
        av->image_speed = 0;
      }
    }
  } else if (con == 4) {
    t += 1;
    if (!ran_off) {
      // The shocked pose stands still from 60 to 84, then plays as he runs right, cycling frames 1
      // to 3. At x 270 he stops on frame 5, and ran_off keeps this block from posing him again.
      if (t >= 60) scene_pose(a, spr("spr_avery_shocked_after_fall"), t >= 85 ? 0.12 : 0);
      if (t >= 85) {
        av->velX = 3;
        if (av->image_index >= 4) av->image_index = 1;
        if (av->x >= 270) {
          av->velX = 0;
          av->image_index = 5;
          av->image_speed = 0;
          ran_off = true;
        }
      }
    }
    // The block puts interact back to 0, which closes its own condition. Setting the pit flag to 1
    // makes the next creation in this room choose pit_return.
    if (t >= 190 && global.interact == 1) {
      // The leader falls on out of the room below, alone.
      l->y = lb->y;
      E().collision().moved(*l);
      scene_leave();
      global.flag[fl::pit] = 1;
      global.interact = 0;
      holding = 0;
    }
  }
  // Out of sight below the room the falling actor waits, so the leader put
  // at its height still meets the room's lower exit.
  if (con >= 3 && lb->y >= fall_hidden_y) {
    lb->visible = false;
    lb->grav = 0;
    lb->velY = 0;
  }
}

// ---------------------------------------------------------------- visit 3

void obj_firecracker_cutscene::pit_return() {
  obj_mainchar* l = scene_leader();
  if (con == 0) {
    snd_stop(global.currentsong[1]);
    scene_take_controls(*this);
    obj_marker* av = scene_marker(500, 231, spr("spr_avery_idle"));
    av->image_index = 0;
    a = av->id;
    obj_marker* kof = scene_marker(470, -70, 4);
    kof->image_speed = 0.15;
    kof->grav = 0;
    kof->image_xscale = -1;
    k = kof->id;
    global.msc = 65;
    scene_say(1, 1, {named(fc(9)), text(fc(10)), text(fc(11))});
    scene_open_box();
    con = 1;
    return;
  }
  obj_marker* kof = scene_actor(k);
  if (!kof) return;
  // With no leader the height is 232: the marker then comes down from -70 to 222, about 146 steps
  // at 2 pixels each.
  const double ground_y = l ? l->y : 232;
  if (con == 1 && !scene_box()) {
    if (kof->y < ground_y - 10) {
      kof->velY = 2;
    } else {
      kof->velY = 0;
      global.fc = 0;
      scr_kofface(0, 0);
      for (int i = 0; i < 7; ++i)
        global.msg[static_cast<size_t>(i + 1)] = i == 3 || i == 5 ? named(fc(15 + i)) : text(fc(15 + i));
      scene_open_box();
      global.currentsong[0] = mus_init("mus_kofcy.ogg");
      global.currentsong[1] = mus_loop(global.currentsong[0]);
      con = 2;
    }
  } else if (con == 2) {
    const double n = scene_msgno();
    if (scene_box()) {
      if (n == 2) kof->image_xscale = 1;
      if (n == 3) scene_pose(k, spr("spr_kofcy_aircraft_flying"), 0.15);
      if (n >= 6) {
        snd_volume(global.currentsong[1], 0, 14);
        kof->velY = -2;
      }
    } else {
      // However his talk ended, he flies off once it is over.
      kof->velY = -2;
      if (kof->y <= -50) {
        snd_stop(global.currentsong[1]);
        global.interact = 0;
        holding = 0;
        // Avery's place is read before his marker is removed, and the pit flag is set before the
        // new actor is created, so its creation already sees 2. Without that kind he joins
        // directly.
        const obj_marker* av = scene_actor(a);
        const double ax = av ? av->x : 500, ay = av ? av->y : 231;
        global.flag[fl::pit] = 2;
        const eng::KindId npc = eng::KindRegistry::get().find("obj_avery_npc");
        if (npc != eng::no_kind) {
          // He walks to the leader and becomes the follower himself.
          scr_getchar(2);
          E().create(npc, ax, ay);
        } else {
          scene_join(2, "Avery");
        }
        scene_remove(k);
        scene_remove(a);
        E().create<obj_musicler_forest>(0, 0);
        E().destroy(*this);
      }
    }
  }
}

// Friction acts only off the path and on the ground. The min and max with 0 keep it from reversing
// the slide; the throw's -1 is used up in about 50 steps.
void obj_firecracker_prop::on_update() {
  obj_marker::on_update();
  // Landed off its flight, it slides a little way and lies still.
  if (path.path < 0 && grounded == 1) velX = velX < 0 ? std::min(0.0, velX + 0.02) : std::max(0.0, velX - 0.02);
}

void obj_firecracker_prop::on_draw() {
  eng::draw_sprite_ext(sprite_index, image_index, x, y, image_xscale, image_yscale, spin, eng::c_white, image_alpha);
}

void obj_firecracker_cutscene::on_draw() {
  const eng::View& v = E().view;
  // The picture is taken in step 40, so it is drawn from 41. At twice the view's width only its
  // middle half shows: 640 wide in a view of 320 gives a scale of 1.
  if (picture >= 0 && ((con == 5 && t >= 41) || con == 6)) {
    const double s = 2 * v.w / std::max(1, eng::sprite_get_width(picture));
    eng::draw_sprite_ext(picture, 0, v.x + v.w / 2, v.y + v.h / 2, s, s, 0, eng::c_white, 1);
  }
  // The cover is drawn only around the room change: from the blast onward in the first scene, and
  // until its fade ends in the second.
  const bool cover = (visit == 1 && con >= 7) || (visit == 2 && con <= 1);
  if (cover && wa > 0) {
    eng::draw_set_colour(eng::c_white);
    eng::draw_set_alpha(wa);
    eng::draw_rectangle(v.x - 1, v.y - 1, v.x + v.w + 1, v.y + v.h + 1, false);
    eng::draw_set_alpha(1);
  }
}
