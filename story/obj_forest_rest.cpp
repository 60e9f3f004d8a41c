/*
 * Plays the seated rest as a chain of numbered states: on_create picks one of three set-ups from
 * the room, the party and a flag, puts marker actors in place of the hidden party, and on_update
 * steps `con` while `t` counts frames within a state. hug() takes over state 4 when the hug was
 * accepted and leads to state 5, where the player lets go. The scene object's own scale is scratch
 * space: on_end_update computes the landing wobble there and state 2 copies it onto Avery's actor.
 * Two smaller scenes follow, one on a roof and one that only takes the controls, and both use the
 * same actor handles and state counter.
 */
#include "story/obj_forest_rest.h"

#include <algorithm>
#include <cmath>

#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/effects.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "core/obj_gamecontroller.h"
#include "core/party.h"
#include "dialogue/message_sets.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "overworld/examine.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/scenery.h"
#include "story/flags.h"

QM_REGISTER_KIND(obj_forest_rest_cutscene);
QM_REGISTER_KIND(obj_roof_cutscene);
QM_REGISTER_KIND(obj_melphis_minigame);

namespace {

eng::Engine& E() { return eng::engine(); }
int spr(const char* name) { return eng::sprite_find(name); }
std::string text(const std::string& key) { return scr_lang_get_string(key); }
std::string rest(const std::string& n) { return "obj_forest_rest_cutscene" + n; }
bool in_room(const char* name) { return E().room_name() == name; }
bool song_playing() { return snd_is_playing(global.currentsong[1]) != 0; }

// Slot 0 keeps the loaded stream and slot 1 the playing loop; later volume and stop calls work on
// slot 1.
void loop_song(const char* file) {
  global.currentsong[0] = mus_init(file);
  global.currentsong[1] = mus_loop(global.currentsong[0]);
}

// The leader is where its actor is (the view follows it there).
void leader_on(const obj_marker& b) {
  if (obj_mainchar* l = scene_leader()) {
    l->x = b.x;
    l->y = b.y;
    E().collision().moved(*l);
  }
}

}  // namespace

obj_forest_rest_cutscene::obj_forest_rest_cutscene() {
  depth = -10;  // the hop and the prompt over the actors
}

// The sine swings this between -0.3 and 1.3, so callers skip values at or below 0 and cap the rest
// at 1. At t = 380, the first frame on_draw asks, it is about -0.2; it rises above 0 near t = 505.
double obj_forest_rest_cutscene::prompt_alpha(double t) { return 0.5 + 0.8 * std::sin(t / 90); }

void obj_forest_rest_cutscene::on_create() {
  // The wobble swings around this one value on both axes and comes to rest on it.
  init_yscale = image_yscale;
  xx = E().view.x;
  yy = E().view.y;
  const bool avery = scr_havechar(2) != 0;
  const double knowledge = global.flag[fl::avery_knowledge];
  const bool rest22 = in_room("room_forest22"), house = in_room("room_forest_smallhouse2");
  // The set-up is chosen before anything is touched: a room with none to
  // play (forest22 after Avery has left, with no distrust) keeps its controls.
  if (rest22 && avery) setup = 1;
  else if (house && !avery && knowledge < 2) setup = 2;
  else if (rest22 && knowledge == 2) setup = 3;
  obj_mainchar* l = scene_leader();
  // Past the pit the rest has been had: on the murderer's route, a step
  // behind, `plot` alone would let it play a second time on the way back.
  const bool after_pit = rest22 && global.flag[26] != 0;
  if (global.plot >= plot_at::rested || setup == 0 || after_pit || !l) {
    E().destroy(*this);
    return;
  }
  hugstream = mus_init("mus_friendship_hugs.ogg");
  // The save point is gone for the length of the scene; state 10 makes a new one, in room_forest22
  // only.
  E().with<obj_savepoint>([](obj_savepoint& s) { E().destroy(s); });
  // With the old song stopped, the song_playing() tests in state 1 let the scene start its own.
  if (song_playing()) snd_stop(global.currentsong[1]);
  scene_take_controls(*this);
  scene_hide_party(true);

  // The walk-in goes toward the seat at x + 10, from whichever side.
  const double start = setup == 2 ? l->x + 30 : l->x;
  // A leader who starts exactly on the seat counts as walking right, and state 0 stops him at once
  // because its test includes equality.
  walk_dir = start <= x + 10 ? 1 : -1;
  stand_y = l->y;
  obj_marker* mb = scene_marker(start, l->y, spr("spr_bon_walking"));
  mb->image_speed = 0.16;
  mb->image_xscale = walk_dir;
  mb->velX = 1.8 * walk_dir;
  b = mb->id;
  if (setup == 1) {
    // Avery starts 30 pixels to the left whichever way they walk, at the leader's speed, so the
    // gap holds until the leader stops. It is wider than the 20 that state 1 asks for, so he then
    // stops almost at once.
    obj_marker* ma = scene_marker(l->x - 30, l->y, spr("spr_avery_walking"));
    ma->image_speed = 0.16;
    ma->image_xscale = walk_dir;
    ma->velX = 1.8 * walk_dir;
    a = ma->id;
  }
  if (setup == 2) {
    scr_shadowadd(b);
    obj_marker* mm = scene_marker(x - 50, l->y, spr("spr_melphis_serious"));
    mm->image_index = 0;
    m = mm->id;
    scr_shadowadd(m);
  }
}

void obj_forest_rest_cutscene::on_room_end() {
  // The hug loop has a handle of its own outside global.currentsong, so stopping the song does not
  // stop it; 0 means it was never started.
  if (hugstrack != 0) snd_stop(hugstrack);
}

void obj_forest_rest_cutscene::blinks() {
  if (obj_marker* av = scene_actor(a)) {
    if (av->sprite_index == spr("spr_avery_idle") || av->sprite_index == spr("spr_avery_sitting_front")) {
      // `fs` is the open-eyed frame he returns to: 2 in the quiet stretch of state 3, otherwise 0.
      // Frame 1, eyes closed, shows while the counter is between 1 and 1.025, and then the counter
      // starts again.
      fs = con == 3 && !scene_box() ? 2 : 0;
      blinkt_a += blink_rate::avery;
      if (eng::approx_ge(blinkt_a, 1.025)) blinkt_a = 0;
      av->image_index = eng::approx_ge(blinkt_a, 1) ? 1 : fs;
    }
  }
  if (obj_marker* mm = scene_actor(m)) {
    if (mm->sprite_index == spr("spr_melphis_idle")) {
      scene_blink(*mm, blinkt_m, blink_rate::melphis);
    } else if (mm->sprite_index == spr("spr_melphis_serious")) {
      // Each expression has its closed-eyes frame just after it.
      blinkt_m += blink_rate::melphis;
      // Even frames have open eyes, odd ones closed: frame 4 becomes 5 when the counter reaches 1
      // and 4 again at 1.025. The states must therefore set even frames only, as they do with 0, 2
      // and 4.
      const int fr = static_cast<int>(mm->image_index);
      if (eng::approx_ge(blinkt_m, 1.025)) {
        if (fr % 2 == 1) mm->image_index = fr - 1;
        blinkt_m = 0;
      } else if (eng::approx_ge(blinkt_m, 1) && fr % 2 == 0) {
        mm->image_index = fr + 1;
      }
    }
  }
}

void obj_forest_rest_cutscene::on_update() {
  blinks();
  obj_marker* mb = scene_actor(b);
  obj_marker* av = scene_actor(a);
  obj_marker* mm = scene_actor(m);
  if (!mb) return;
  const bool box = scene_box();
  const double n = scene_msgno();

  if (con == 0) {
    leader_on(*mb);
    // The test follows the walking direction and includes overshoot, since steps of 1.8 seldom
    // land exactly on the seat.
    if (walk_dir < 0 ? mb->x <= x + 10 : mb->x >= x + 10) {
      scene_pose(b, spr("spr_bon_idle"));
      mb->velX = 0;
      con = 1;
    }
  } else if (con == 1) {
    if (setup == 1 && av) {
      if (!avery_seated && av->x <= mb->x - 20) {
        avery_seated = true;
        scene_pose(a, spr("spr_avery_idle"));
        av->image_index = 0;
        av->image_xscale = 1;
        av->velX = 0;
      }
      // The count starts only once he has stopped, so the 30 frames are a pause after his arrival.
      if (avery_seated && ++t >= 30) {
        scene_say(1, 0, {scr_get_subst_string(text(rest("0_0")), global.charname[1])});
        scene_open_box();
        if (!song_playing()) {
          loop_song("mus_friendship.ogg");
          hugstrack = mus_loop(hugstream);
          snd_volume(hugstrack, 0, 1);  // both tracks run in step from here on
        }
        t = 0;
        con = 2;
      }
    } else if (setup == 2) {
      if (++t >= 50) {
        scene_say(3, 5, {text(rest("8_0")), text(rest("8_1")), text(rest("8_2")),
                         scr_get_subst_string(text(rest("8_3")), global.charname[2]), text(rest("8_4"))});
        scene_open_box();
        if (!song_playing()) loop_song("mus_costofexperience.ogg");
        t = 0;
        con = 2;
      }
    } else if (setup == 3) {
      if (++t >= 130) {
        if (!song_playing()) loop_song("mus_mystery_reprise.ogg");
        t = 0;
        con = 2;
      }
    }
  } else if (con == 2) {
    // `t` stands still while the box is open, so the sitting down is timed from the moment it
    // closes.
    if (box) return;
    t += 1;
    if (av) {
      // From 40 to 49 the actor is hidden and on_draw paints the hop in its place. At 50 it comes
      // back seated, and its being still invisible is what makes the landing sound play just once.
      if (t >= 40 && t < 50) {
        scene_pose(a, spr("spr_avery_front"));
        av->image_index = 1;
        av->image_xscale = 1;
        av->visible = false;
      } else if (t >= 50) {
        if (!av->visible) snd_play(64);
        av->visible = true;
        scene_pose(a, spr("spr_avery_sitting_front"));
        av->image_xscale = image_xscale;
        av->image_yscale = image_yscale;
        av->y = stand_y;  // the squash is the picture's: his body stays on the seat
        av->velY = 0;
      }
    }
    if (mm && t >= 110) mm->image_index = 2;
    if (t >= 80) {
      mb->image_xscale = 1;
      scene_pose(b, spr("spr_bon_sitting_front"));
    }
    // Set-up 3 opens no text here, so state 3 begins its 150 quiet frames at once.
    if (t >= 130) {
      if (setup == 1) scene_open_set(53);
      if (setup == 2) scene_open_set(60);
      t = 0;
      con = 3;
    }
  } else if (con == 3) {
    if (box) {
      if (mm && n == 9) mm->image_index = 4;
      if (mm && n == 11) mm->image_index = 0;
      return;
    }
    if (++t >= 150) {
      t = 0;
      if (setup == 1) {
        scene_open_set(57);
        con = 4;
      } else if (setup == 2) {
        // With any other value no box opens, and state 4 passes straight on to 8.
        if (global.flag[fl::avery_knowledge] == 0) scene_open_set(61);
        con = 4;
      } else {
        // Alone: one line of the narrator's, still seated, and the rest ends.
        scene_say(0, 0, {text(rest("9_0"))});
        scene_open_box();
        con = 4;
      }
    }
  } else if (con == 4) {
    if (box) {
      if (mm && n == 13) mm->image_index = 4;
      if (mm && n == 20) mm->image_index = 0;
      return;
    }
    // Only the scene with Avery can branch to the hug. hug() runs once a frame and counts `t`
    // itself from the 0 set in state 3; without the hug, 90 frames pass before the closing line.
    if (setup != 1) {
      con = 8;
    } else if (global.flag[fl::hug_accepted] == 1) {
      hug();
    } else if (++t >= 90) {
      con = 7;
    }
  } else if (con == 5) {
    if (box) return;
    t += 1;
    // Presses in the first 50 frames are ignored, so the one that closed the box cannot end the
    // hug as well. Letting go works from frame 51, long before the prompt appears.
    if (t > 50 && (control_pressed(ACTION) || control_pressed(SHIFT))) {
      if (hug_dx != 0) mb->x += hug_dx;  // back on the leader's own place
      hug_dx = 0;
      scene_pose(b, spr("spr_avery_unhug"), 0.08);
      // The two loops swap back over the same 120 frames, so the song returns as the hug track
      // fades.
      mus_volume(global.currentsong[1], 1, 120);
      mus_volume(hugstrack, 0, 120);
      t = 0;
      con = 6;
    }
  } else if (con == 6) {
    if (++t > 100) con = 7;
  } else if (con == 7) {
    scene_say(1, 0, {text(rest("5_9"))});
    scene_open_box();
    con = 8;
  } else if (con == 8) {
    if (mb->sprite_index == spr("spr_avery_unhug")) {
      // The last frame is pinned, or the letting go would start over while the closing line is
      // still open.
      if (mb->image_index >= 13) {
        mb->image_index = 14;
        mb->image_speed = 0;
      }
    } else {
      scene_pose(b, spr("spr_bon_idle"));
      mb->image_xscale = -1;
    }
    if (!box) con = 9;
  } else if (con == 9) {
    scene_pose(b, spr("spr_bon_idle"));
    mb->image_xscale = -1;
    // The hidden leader is brought to his actor's place before control returns to him.
    if (obj_mainchar* l = scene_leader()) {
      l->x = mb->x;
      E().collision().moved(*l);
    }
    if (av) {
      av->visible = true;
      // The wobble and the seat changed Avery's scale and height, so both are reset before he
      // walks up to the leader.
      av->image_xscale = av->image_yscale = 1;
      av->y = stand_y;
      if (av->x < mb->x) {
        scene_pose(a, spr("spr_avery_walking"), 0.16);
        av->velX = 1.8;
      } else {
        av->velX = 0;
        con = 10;
      }
    } else if (mm) {
      mm->image_xscale = -1;
      scene_pose(m, spr("spr_melphis_walking"), 0.18);
      // Melphis fades by 0.08 a frame, so from full opacity he is gone after 13 frames; the state
      // still lasts until his actor reaches x = 10.
      mm->x -= 2;
      mm->image_alpha -= 0.08;
      if (mm->x <= 10) con = 10;
    } else {
      con = 10;
    }
  } else if (con == 10) {
    scene_end_restore(*this, b);
    if (in_room("room_forest22")) E().create<obj_savepoint>(480, 190);
    global.plot += 1;
    E().destroy(*this);
  }
}

void obj_forest_rest_cutscene::hug() {
  // State 4 with the hug chosen: Avery stands, the leader steps to him, the
  // two hold on while the hug track comes in over the song.
  obj_marker* mb = scene_actor(b);
  obj_marker* av = scene_actor(a);
  if (!mb || !av) return;
  t += 1;
  // This runs after blinks() in the same frame, so the frame set here wins and Avery does not
  // blink while he waits.
  if (t < 500) {
    scene_pose(a, spr("spr_avery_idle"));
    av->image_index = 0;
    av->image_xscale = av->image_yscale = 1;
    av->depth = 99;
    av->y = stand_y;  // he has stood up
  }
  if (t >= 10 && t < 15) {
    scene_pose(b, spr("spr_bon_idle"));
    mb->image_xscale = -1;
  }
  // The leader steps left one pixel a frame until he is 11 to the right of Avery. From a gap of 30
  // that takes 19 frames of the 65 allowed.
  if (t >= 15 && t < 80) {
    leader_on(*mb);
    if (mb->x > av->x + 11) {
      scene_pose(b, spr("spr_bon_walking"), 0.18);
      mb->x -= 1;
    } else {
      scene_pose(b, spr("spr_bon_idle"));
      mb->image_index = 0;
    }
  }
  if (t == 85) {
    av->visible = false;
    // The picture of both holds its left edge at its origin: it is moved to
    // stand over the middle of the two.
    const double mid = (mb->x + av->x) / 2;
    // With the leader at 111 facing left and Avery at 100, the middle is 105.5 and the picture
    // goes to 129.5. hug_dx becomes -18.5, and state 5 adds it back to return to 111.
    const double at = mid - 24 * mb->image_xscale;
    hug_dx = mb->x - at;
    mb->x = at;
    scene_pose(b, spr("spr_hugs"), 0.1);
  }
  if (mb->sprite_index == spr("spr_hugs")) {
    // The embrace holds on frame 8 until t = 240, then runs to frame 14 at 0.1 a frame. That takes
    // about 60 frames, so it ends near t = 300, where the crossfade begins.
    if (t < 240 && mb->image_index >= 8) {
      mb->image_index = 8;
      mb->image_speed = 0;
    } else if (t >= 240) {
      mb->image_speed = 0.1;
      if (mb->image_index >= 14) {
        mb->image_index = 14;
        mb->image_speed = 0;
      }
    }
  }
  if (t >= 300) {
    mus_volume(global.currentsong[1], 0, 240);
    mus_volume(hugstrack, 1, 240);
  }
  if (t >= 500) {
    scene_open_set(59);
    t = 0;
    con = 5;
  }
}

void obj_forest_rest_cutscene::on_end_update() {
  // Avery's seated pose wobbles as he lands in it and settles.
  const obj_marker* av = scene_actor(a);
  if (setup != 1 || con < 2 || !av || av->sprite_index != spr("spr_avery_sitting_front")) return;
  // Width grows by what height loses. With a resting scale of 1, the second frame has amp 0.27 and
  // sin(0.5), about 0.48, giving roughly 0.87 high and 1.13 wide. After some ten frames amp is 0
  // and the scale stays put.
  image_yscale = init_yscale - std::sin(siner * 0.5) * amp;
  image_xscale = init_yscale + std::sin(siner * 0.5) * amp;
  amp = amp > 0 ? std::max(0.0, amp - 0.03) : 0;
  siner += 1;
}

void obj_forest_rest_cutscene::on_draw() {
  const obj_marker* av = scene_actor(a);
  if (setup == 1 && av && con == 2 && t >= 40 && t <= 50) {
    // Five frames up and five down at 1.5 each: `h` peaks at 7.5, holds at t = 45 and is back to 0
    // at t = 50, when the actor itself is shown again.
    if (t < 45) h += 1.5;
    if (t > 45) h = std::max(0.0, h - 1.5);
    eng::draw_sprite_ext(av->sprite_index, av->image_index, av->x, av->y - h, av->image_xscale, 1, 0, eng::c_white,
                         1);
  }
  if (con == 5 && t >= 380) {
    xx = E().view.x;
    yy = E().view.y;
    const double alpha = prompt_alpha(t);
    if (alpha > 0) {
      eng::draw_set_alpha(std::min(1.0, alpha));
      const auto* pads = E().first<obj_gamecontroller>();
      if (pads && pads->gamepad_active == 1) {
        eng::draw_sprite_ext(static_cast<int>(getbuttonsprite(global.input_g[ACTION], 0)), 0, xx + 12, yy + 193, 1, 1,
                             0, eng::c_white, std::min(1.0, alpha));
      } else {
        scr_lang_draw_set_font("main");
        eng::draw_set_halign(eng::fa_left);
        eng::draw_set_valign(eng::fa_top);
        draw_text_outline(xx + 12, yy + 193, "[" + key_caption(global.input_k[ACTION]) + "]", eng::c_black);
      }
      // Opacity is shared drawing state, so it is put back for whatever is drawn next.
      eng::draw_set_alpha(1);
    }
  }
}

// ---------------------------------------------------------------- the roof

void obj_roof_cutscene::on_create() {
  shadow = E().create<obj_shadowmaker>(0, 0)->id;
  if (scr_havechar(2) == 0) E().destroy(*this);
}

void obj_roof_cutscene::on_update() {
  // States 1 and 2 remove the shadow maker when they begin; this line makes a fresh one on the
  // next update.
  if (!E().exists_kind(eng::kind_of<obj_shadowmaker>())) shadow = E().create<obj_shadowmaker>(0, 0)->id;
  if (obj_marker* av = scene_actor(a))
    if (av->sprite_index == spr("spr_avery_idle") || av->sprite_index == spr("spr_avery_idle2"))
      scene_blink(*av, blinkt_a, blink_rate::avery);
  obj_mainchar* l = scene_leader();
  if (!l) return;
  if (con == 0) {
    if (global.interact == 0 && l->x >= x && l->grounded == 1) {
      scene_take_controls(*this);
      l->cutscene = 1;
      con = 1;
      first = true;
    }
  } else if (con == 1) {
    auto* fol = E().find<obj_caterpillarchar>(global.cinstance[1]);
    // `first` stays true until the follower is on the ground, so his actor starts from a standing
    // place.
    if (first) {
      if (!fol || fol->grounded != 1) return;
      first = false;
      scene_remove(shadow);
      obj_marker* av = scene_marker(fol->x, fol->y, spr("spr_avery_walking"));
      a = av->id;
      E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { c.visible = false; });
      return;
    }
    obj_marker* av = scene_actor(a);
    if (!av) return;
    if (av->x < l->x + 36) {
      av->x += 1;
    } else {
      scene_pose(a, spr("spr_avery_idle"));
      av->image_xscale = -1;
      con = 2;
      // Set again for state 2, which uses the same flag for its own one-time step.
      first = true;
    }
  } else if (con == 2) {
    if (scene_box()) return;
    scene_pose(a, spr("spr_avery_back"));
    if (first) {
      first = false;
      scene_remove(shadow);
      b = scene_mark_leader(87)->id;
      return;
    }
    // The last state: the view pans on the keyboard's own arrow keys.
    const auto& in = E().input();
    // The controls are still held here, so the keys are read directly; the view moves half a pixel
    // a frame.
    if (in.key_held(SDLK_RIGHT)) E().view.x += 0.5;
    if (in.key_held(SDLK_LEFT)) E().view.x -= 0.5;
  }
}

// ---------------------------------------------------------------- Melphis's game

void obj_melphis_minigame::on_create() {
  if (global.plot >= plot_at::rest || scr_murderer() != 0 || global.flag[fl::avery_knowledge] == 2) {
    E().destroy(*this);
    return;
  }
  scene_take_controls(*this);
}

void obj_melphis_minigame::on_update() {
  if (obj_marker* av = scene_actor(a))
    if (av->sprite_index == spr("spr_avery_idle")) scene_blink(*av, blinkt_a, blink_rate::avery);
  if (con == 4) {
    // The end that nothing leads to.
    scene_remove(a);
    global.plot += 1;
    global.interact = 0;
    holding = 0;
    E().destroy(*this);
  }
}
