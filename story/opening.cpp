/*
 * Runs two early cutscenes and a drifting line of text. obj_bon_wakeup and obj_avery_firstmeeting
 * are state machines: con is the state, t counts frames within it, and timer[0] moves con on by
 * one through on_timer. Both destroy themselves at creation if their flag is set; otherwise they
 * lock the player with global.interact and hide the real leader until finish() undoes both and
 * sets the flag. obj_thoughts keeps no such state and just fades its line in and out.
 */
#include "story/opening.h"

#include <algorithm>
#include <cmath>

#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "core/save.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_talkscene.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "frontend/device_namer_ingame.h"
#include "overworld/doors.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "story/flags.h"
#include "story/scene.h"

QM_REGISTER_KIND(obj_bon_wakeup);
QM_REGISTER_KIND(obj_avery_firstmeeting);
QM_REGISTER_KIND(obj_thoughts);

namespace {

eng::Engine& E() { return eng::engine(); }
bool wide_mode() { return global.border_enabled == 2; }

// Hiding also marks the leader as in a cutscene and stops him, so he can't slide on unseen.
// Showing him clears the mark.
void show_leader(bool shown) {
  if (obj_mainchar* l = scene_leader()) {
    l->visible = shown;
    l->cutscene = shown ? 0 : 1;
    if (!shown) l->velX = 0;
  }
}

obj_marker* marker(eng::InstanceId id) { return E().find<obj_marker>(id); }

bool portrait_exists() { return E().exists_kind(eng::kind_of<obj_face>()); }

}  // namespace

// ================================================================ the opening

OpeningView opening_view(bool wide) { return wide ? OpeningView{53, 213, -53, 427} : OpeningView{80, 160, 0, 320}; }

obj_bon_wakeup::obj_bon_wakeup() {
  sprite_index = eng::sprite_find("spr_bon_wakeup");
  image_speed = 0;
  // The eye-blink veil and the prompt come after every other drawing.
  depth = -20000;
}

void obj_bon_wakeup::on_create() {
  if (global.flag[fl::opening_done] != 0) {
    E().destroy(*this);
    return;
  }
  E().create<obj_persistentfadein>(0, 0);
  global.interact = 1;
  show_leader(false);
  image_index = 0;
  image_speed = 0;
  con = 0;
  siner = 40;
  t = 0;
  skip = 0;
  // ws doubles as the record of the screen mode: the later steps test it against 0 instead of
  // reading the setting again.
  ws = wide_mode() ? 53 : 0;
  const OpeningView v = opening_view(ws != 0);
  E().view = {v.x, 0, v.w, 120};
}

void obj_bon_wakeup::zoom_step() {
  // The veil's phase, siner, is the clock here. It starts at 40 and gains 1 a draw, so the pan of
  // 120 pixels at 0.5 ends just as it reaches 280.
  eng::View& v = E().view;
  if (v.y < 120 && siner < 280) v.y = std::min(120.0, v.y + 0.5);
  if (siner >= 340) {
    const bool wide = ws != 0;
    const OpeningView end = opening_view(wide);
    // The steps are matched so that the edges arrive together. In the narrow mode width grows 160
    // to 320 by 1, x falls 80 to 0 by 0.5, and height and y move 120 by 0.75: 160 frames each. The
    // wide mode takes about 107. Clamping with min and max absorbs the uneven last step.
    v.w = std::min(end.end_w, v.w + (wide ? 2 : 1));
    v.x = std::max(end.end_x, v.x - (wide ? 1 : 0.5));
    v.h = std::min(240.0, v.h + (wide ? 1.125 : 0.75));
    v.y = std::max(0.0, v.y - (wide ? 1.125 : 0.75));
  }
  if (siner >= 720) {
    con = 1;
    siner = 0;
    t = 0;
  }
}

void obj_bon_wakeup::on_update() {
  if (skipped) return;
  // Skipping is open from state 1 on, when the zoom is over and the view has its final place.
  if (con >= 1 && skip_step(skip, t, skip_keys_now())) {
    // The animation jumps to its last frame and ends at once.
    skipped = true;
    image_index = image_number() - 1;
    // The forced last frame ends the animation, and on_animation_end calls finish(). The return at
    // the top keeps the states from setting the frame back in the meantime.
    image_speed = 1;
    return;
  }
  if (con == 0) {
    zoom_step();
    return;
  }
  if (con == 1) {
    t += 1;
    if (image_index >= 4 && t < 240) {
      // Frame 4 is held until t is 240. Then the same 0.05 that brought it there carries on to
      // frame 7, which is held until 390.
      image_index = 4;
      image_speed = 0;
    } else if (image_index >= 7) {
      image_index = 7;
      image_speed = 0;
    } else {
      image_speed = 0.05;
    }
    if (t >= 390) {
      con = 2;
      t = 0;
    }
  } else if (con == 2 || con == 3) {
    image_index = con == 2 ? 8 : 9;
    image_speed = 0;
    // t is 0 only on the first frame of the state, so the timer is started once. When it runs out,
    // on_timer raises con and clears t, which starts the next state the same way.
    if (t == 0) timer[0] = 130;
    t += 1;
  } else if (con == 4) {
    image_speed = 0.03;
    if (image_index < 9) image_index = 9;
    if (image_index >= 18) {
      image_index = 18;
      image_speed = 0;
      // A timer below 0 isn't running. Without this test it would be set anew on every frame spent
      // waiting at frame 18.
      if (timer[0] < 0) timer[0] = 1;
    }
  } else if (con == 5 || con == 6 || con == 7) {
    image_index = con == 5 ? 10 : con == 6 ? 19 : 20;
    image_speed = 0;
    if (t == 0) {
      timer[0] = con == 5 ? 150 : 60;
      t = 1;
    }
  } else if (con == 8) {
    t += 1;
    if (image_index < 20) image_index = 20;
    // The last state rests on frame 20 for 40 frames, then plays to the end of the sprite, which
    // closes the scene.
    image_speed = t >= 40 ? 0.05 : 0;
  }
}

void obj_bon_wakeup::on_timer(int n) {
  if (n != 0 || skipped) return;
  con += 1;
  t = 0;
}

void obj_bon_wakeup::on_animation_end() {
  // Only the last frame's pass ends the scene (the states hold their frames).
  if (con >= 8 || skipped) finish();
}

void obj_bon_wakeup::finish() {
  // The flag is set before the temporary save so that the save already holds it, and loading it
  // doesn't play the opening again.
  global.flag[fl::opening_done] = 1;
  scr_tempsave();
  global.interact = 0;
  E().view.w = ws != 0 ? 427 : 320;
  E().view.h = 240;
  show_leader(true);
  E().destroy(*this);
}

void obj_bon_wakeup::on_draw() {
  // A shiver for the first four frames of states 2 and 3.
  const double shift = (con == 2 || con == 3) && t >= 1 && t <= 4 ? E().random().irandom(3) : 0;
  eng::draw_sprite_ext(sprite_index, image_index, x + shift, y, image_xscale, 1, 0, eng::c_white, 1);
}

void obj_bon_wakeup::on_draw_end() {
  if (con == 0) {
    // The veil is drawn while the sine is positive. siner starts at 40, where alpha is about 0.84;
    // the eyes open near 126, close again from about 251 to 377 and once more from 503 to 628. At
    // 720 the sine is negative, so state 1 starts with a clear picture.
    const double a = std::sin(siner / 40);
    if (a > 0) {
      eng::draw_set_colour(eng::c_black);
      eng::draw_set_alpha(a);
      // In the wide mode the view reaches x -53, so the margin of 60 beyond the room covers it.
      eng::draw_rectangle(-60, -60, E().room_width + 60, E().room_height + 60, false);
      eng::draw_set_alpha(1);
    }
    siner += 1;
  }
  draw_skip_prompt(skip, ws);
}

// ================================================================ the first meeting

double avery_knowledge(double met, double kills) { return met + std::min(kills, 1.0); }

obj_avery_firstmeeting::obj_avery_firstmeeting() {
  sprite_index = eng::sprite_find("spr_avery_firstmeeting");
  image_speed = 0;
  freeze = 0;
  slope_max = 2;
  grav = 0.2;
  grounded = 1;
}

void obj_avery_firstmeeting::on_create() {
  if (global.flag[fl::first_meeting_done] != 0) {
    E().destroy(*this);
    return;
  }
  // Kills count as 1 at most, so met 1 gives 1 without kills and 2 with five of them. Exactly 2
  // selects distrust_branch().
  global.flag[fl::avery_knowledge] =
      avery_knowledge(memory_read_number("Avery", "met", 0), memory_read_number("Bon", "Kills", 0));
  ws = wide_mode() ? 53 : 0;
  global.interact = 1;
  mus_volume(global.currentsong[1], 0, 300);
  image_index = 0;
  image_speed = 0;
  if (obj_mainchar* l = scene_leader()) {
    // A marker plays the leader during the scene. Its id stays in b, and the hidden leader is
    // moved along with it on each update.
    obj_marker* mk = scene_marker(l->x, l->y, leader_sprite::walk);
    mk->image_speed = 0.16;
    mk->grav = 0;
    b = mk->id;
    l->visible = false;
    l->velX = 0;
  }
  con = 0;
  t = 0;
  timer[0] = 280;
}

void obj_avery_firstmeeting::on_timer(int n) {
  if (n != 0) return;
  con += 1;
  t = 0;
  // first marks the opening frame of a state. It is cleared at the end of that update, so one-time
  // actions run once.
  first = 1;
}

void obj_avery_firstmeeting::on_begin_update() {
  obj_mainchar* l = scene_leader();
  obj_marker* bm = marker(b);
  if (bm && l) {
    l->x = bm->x;
    l->y = bm->y;
    E().collision().moved(*l);
  }
  // The protagonist walks in from the left and stops at x 380; the stop
  // holds from the start, so an arrival far left of it still ends there.
  if (con <= 1 && bm && bm->sprite_index == leader_sprite::walk) {
    // States 0 and 1 last 280 + 160 + 80 = 520 frames, enough for about 936 pixels at 1.8. The
    // idle pose set on arrival makes the outer test false, so the stop happens once.
    if (bm->x >= 380) {
      scene_pose(bm, "spr_bon_idle", 0);
      if (l) l->cutscene = 1;
      if (!wide()) E().view.x = 218;
    } else {
      bm->x += 1.8;
    }
  }
  if (con == 1) {
    t += 1;
    image_speed = image_index < 4 ? 0.05 : image_index < 6 ? 0.035 : 0;
    if (image_index >= 6) image_index = 6;
    if (t == 160) {
      snd_stop(global.currentsong[1]);
      timer[0] = 80;
      scene_say(1, 4, {scr_lang_get_string("obj_avery_firstmeeting0")});
      scene_open_box();
    }
  } else if (con == 2) {
    if (first == 1) image_index = 7;
    // State 2 lasts 80 + 24 frames, which at 0.02 takes the picture from frame 7 to just past 9.
    // normal_branch() waits for that 9 before the leap.
    image_speed = 0.02;
    // On the distrust branch he goes no further than frame 8 before he runs.
    if (global.flag[fl::avery_knowledge] == 2 && image_index >= 8) {
      image_index = 8;
      image_speed = 0;
    }
    t += 1;
    if (t == 80) timer[0] = 24;
  } else if (con == 3) {
    // dview keeps the view's x from before the branch; the later pans are measured from it.
    dview = E().view.x;
    con = 4;
    first = 1;
  }
  if (con >= 4) {
    if (global.flag[fl::avery_knowledge] == 2) distrust_branch();
    else normal_branch();
  } else {
    first = 0;
  }
}

void obj_avery_firstmeeting::normal_branch() {
  eng::View& v = E().view;
  obj_marker* bm = marker(b);
  // Outside the wide mode a running writer keeps its text column on the view.
  if (!wide()) {
    if (auto* w = E().first<obj_writer>(); w && con <= 5)
      w->writingx = v.x + (portrait_exists() ? 87 : 29);
  }
  if (con == 4) {
    if (first == 1) {
      snd_play(63);
      scene_say(1, 11, {scr_lang_get_string("obj_avery_firstmeeting1_0")});
      scene_open_box();
    }
    t += 1;
    // The fall speed keeps growing against the fixed 6 pixels up a frame below.
    velY += 0.2;
    if (image_index >= 9) {
      if (!wide() && v.x < dview + 50) v.x = std::min(dview + 50, v.x + 2.5);
      if (x < 480) {
        y -= 6;
        x += 1.6;
        E().collision().moved(*this);
      }
      image_speed = 0.2;
      if (image_index >= 13 || image_index < 10) image_index = 10;
      if (bm) {
        if (bm->sprite_index == eng::sprite_find("spr_bon_idle")) scene_pose(bm, "spr_bon_shocked", 0.16);
        if (bm->sprite_index == eng::sprite_find("spr_bon_shocked")) {
          // x is set back to 359 on each frame before the random offset of 0 to 5 is added, so the
          // shaking can't carry him away.
          bm->x = 359;
          if (bm->image_index >= 20 && bm->image_index < 24) bm->x += E().random().irandom(5);
          if (bm->image_index >= 30) scene_pose(bm, "spr_bon_sitting", 0);
        }
      }
    }
    if (t == 490) timer[0] = 30;
  } else if (con == 5) {
    t += 1;
    if (t == 120) {
      scene_say(1, 1, {scr_lang_get_string("obj_avery_firstmeeting1_1"),
                       scr_lang_get_string("obj_avery_firstmeeting1_2")});
      scene_open_box();
    }
    if (t >= 140 && t < 180) {
      // The animation follows t: frames 10 to 12 repeat until 140, a gesture from frame 25 runs
      // until 180, then frame 13 is held. The state also waits for the box to close, however long
      // the player reads.
      if (image_index < 25) image_index = 25;
      image_speed = 0.24;
    } else if (t >= 180) {
      if (image_index > 14) image_index = 13;
      image_speed = 0;
    } else if (image_index >= 13) {
      image_index = 10;
    }
    if (t >= 280 && !scene_box()) {
      con = 6;
      t = 0;
    }
  } else if (con == 6) {
    t += 1;
    if (x > 385) {
      // From about x 480 the walk to 385 takes some 95 frames, which fits into the 150 of this
      // state.
      x -= 1;
      if (image_index < 13 || image_index >= 22) image_index = 13;
      image_speed = 0.16;
    } else {
      if (image_index < 22) image_index = 22;
      image_speed = 0;
    }
    if (t >= 150) {
      con = 7;
      t = 0;
    }
  } else if (con == 7) {
    t += 1;
    image_speed = image_index < 24 ? 0.08 : 0;
    if (image_index >= 24) image_index = 24;
    if (bm) bm->image_index = 1;
    // At 0.05 a frame the screen is black by about t 60, so the cover is removed and the talk
    // scene started at 80 without the change being seen.
    if (t == 40) f = scene_fade_out(0.05);
    if (t == 80) {
      scene_remove(f);
      snd_stop(global.currentsong[1]);
      global.currentsong[0] = mus_init("mus_avery.ogg");
      global.currentsong[1] = mus_loop(global.currentsong[0]);
      global.msc = 3;
      scr_text(3);
      scr_talkscene_start(0);
    }
    if (t >= 90) {
      con = 8;
      t = 0;
      first = 1;
    }
  } else if (con == 8) {
    if (first == 1) scene_pose(bm, "spr_bon_idle", 0);
    t += 1;
    if (E().exists_kind(eng::kind_of<obj_writer>())) {
      scene_name_at_hold(3, 6, 2);
      scene_name_at_hold(3.5, 2, 1);
    }
    if (!portrait_exists() && !scene_box() && !E().exists_kind(eng::kind_of<device_namer_ingame>()) &&
        !talkscene_exists() && t >= 80) {
      // Reached when box, portrait, name entry and talk scene are all gone and at least 80 frames
      // have passed. A gap between only some of them doesn't send him off early.
      if (sprite_index != eng::sprite_find("spr_avery_walking")) {
        sprite_index = eng::sprite_find("spr_avery_walking");
        image_index = 0;
        image_xscale = 1;
      }
      image_speed = 0.18;
      if (x < 570) {
        x += 1;
      } else if (!wide()) {
        // The view moves back once he has walked to x 570, and the scene ends when it arrives.
        if (v.x > 203) v.x = std::max(203.0, v.x - 2);
        else finish(true);
      } else {
        x += 1;
        if (v.x > dview - 20) v.x = std::max(dview - 20, v.x - 2);
        else finish(true);
      }
    }
  }
  first = 0;
}

void obj_avery_firstmeeting::distrust_branch() {
  obj_marker* bm = marker(b);
  if (con == 4) {
    scene_say(1, 11, {scr_lang_get_string("obj_avery_firstmeeting3_0")});
    scene_open_box();
    // t starts at 1 here, but state 5 goes by position instead: it ends when he is past x 650 and
    // both box and portrait have closed.
    con = 5;
    t = 1;
    if (image_index >= 8) image_index = 8;
    image_speed = 0;
  } else if (con == 5) {
    if (x < 650) {
      x += 2.5;
      image_xscale = -1;
      if (image_index < 13 || image_index >= 22) image_index = 13;
      image_speed = 0.16;
    } else {
      image_speed = 0;
      if (!scene_box() && !portrait_exists()) {
        con = 6;
        t = 0;
      }
    }
  } else if (con == 6) {
    t += 1;
    if (t == 170) {
      scene_say(0, 0, {scr_lang_get_string("obj_avery_firstmeeting3_1"),
                       scr_lang_get_string("obj_avery_firstmeeting3_2")});
      scene_open_box();
      con = 7;
      t = 0;
    }
  } else if (con == 7) {
    // t stands still while the box is open, so the pauses of 180, 380 and 580 frames are counted
    // from the moment the text is dismissed.
    if (!scene_box()) t += 1;
    if (t == 180 && bm && bm->sprite_index != eng::sprite_find("spr_bon_sitting")) {
      snd_play(1);
      scene_pose(bm, "spr_bon_sitting", 0);
    }
    if (t == 380) {
      snd_play(1);
      scene_pose(bm, "spr_bon_laying", 0);
    }
    if (t >= 580) {
      if (bm) bm->image_index = 1;
      f = scene_fade_out(0.03);
      con = 8;
      t = 0;
    }
  } else if (con == 8) {
    t += 1;
    auto* cover = E().find<obj_fadeout>(f);
    if (scene_fade_black(f) && t < 380) {
      // The weather, the day flag and the background change behind full black. The block repeats
      // until t is 380, which does no harm because it sets the same values each time.
      field::destroy_all("obj_rain");
      field::destroy_all("obj_fog");
      global.flag[fl::day2] = 1;
      scene_pose(bm, "spr_bon_idle", 0);
      E().backgrounds[0].image = 8;
      E().backgrounds[0].visible = true;
    }
    if (cover && t >= 380) {
      // A negative speed turns the same fade around. It clears in about 34 frames, but the scene
      // holds until t is 480.
      cover->fadespeed = -0.03;
      if (cover->image_alpha <= 0 && t >= 480) {
        scene_remove(f);
        con = 9;
      }
    }
  } else if (con == 9) {
    finish(false);
  }
}

void obj_avery_firstmeeting::finish(bool write_memory) {
  global.interact = 0;
  global.flag[fl::first_meeting_done] = 1;
  show_leader(true);
  scene_remove(b);
  // Only the normal branch writes the key. The distrust branch needs a knowledge of 2, and as
  // kills add at most 1, met must already have been at least 1.
  if (write_memory) memory_write_number("Avery", "met", 1);
  global.plot += 1;
  E().destroy(*this);
}

// ================================================================ a thought

obj_thoughts::obj_thoughts() { image_alpha = 0; }

void obj_thoughts::on_create() { line = eng::setting_string(settings, "line", line); }

void obj_thoughts::on_draw() {
  // Rises to 0.7 in 14 draws and begins to fall at the 250th. Time is counted in draws, and by
  // then the line has drifted 2.5 pixels.
  if (t < 250) image_alpha = std::min(0.7, image_alpha + 0.05);
  else image_alpha = std::max(0.0, image_alpha - 0.05);
  t += 1;
  x += 0.01;
  scr_lang_draw_set_font("fnt_bony");
  eng::draw_set_alpha(image_alpha);
  draw_text_outline2(x, y, line, eng::make_colour_rgb(192, 192, 192));
  eng::draw_set_alpha(1);
  // Font and alpha are put back, as later drawing would otherwise inherit them.
  scr_lang_draw_set_font("main");
}
