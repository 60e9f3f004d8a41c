/*
 * Plays the walk between two rooms with obj_marker marchers while the real party is hidden.
 * on_create picks the lines and places the marchers, or leaves at once when global.plot shows the
 * walk is over. on_update runs on two counters: timer_ counts frames, and timer1 counts frames
 * without a dialogue box, so slow reading cuts nothing short. steps() resets timer1 at its stages;
 * once it reaches 140 the fade-out starts, and at full black the plot counter rises and lead_on()
 * changes the room. on_end_update then places view, backgrounds and hidden leader from the
 * leader's marker, char0.
 */
#include "story/obj_transition.h"

#include <algorithm>
#include <cmath>

#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/effects.h"
#include "core/global.h"
#include "core/lang.h"
#include "core/party.h"
#include "core/save.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_choicer.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "frontend/obj_titlecard.h"
#include "overworld/doors.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "story/obj_room_event.h"
#include "story/scene.h"

QM_REGISTER_KIND(obj_transition);

namespace {

eng::Engine& E() { return eng::engine(); }

constexpr const char* hills_walk = "room_transition_hills";
constexpr const char* act_end_walk = "room_transition_hills2";
// The numbers these two have in global.char_, whose slots 1 and 2 are compared with them below.
constexpr int avery_id = 2, melphis_id = 4;
constexpr double spacing = 24;

obj_marker* marker(eng::InstanceId id) { return E().find<obj_marker>(id); }

// A marcher: walking at the walk's speed, standing on the floor with the
// leader's idle mask whatever pose it shows.
obj_marker* marcher(double x, double y, int sprite, double spd) {
  obj_marker* m = scr_marker(x, y, sprite);
  m->mask_index = eng::sprite_find("spr_bon_idle");
  m->image_speed = 0.17;
  m->velX = spd;
  m->depth = 100;
  m->image_xscale = spd < 0 ? -1 : 1;
  E().collision().moved(*m);
  return m;
}

// A pose by sprite name at an animation speed; a new pose starts at frame 0.
void pose(obj_marker& m, const char* name, double speed) {
  const int sprite = eng::sprite_find(name);
  if (m.sprite_index != sprite) {
    m.sprite_index = sprite;
    m.image_index = 0;
  }
  m.image_speed = speed;
}

bool is_pose(const eng::Instance& m, const char* name) { return m.sprite_index == eng::sprite_find(name); }

bool murderer() { return scr_murderer() != 0; }

void loop_song(const char* file, double pitch) {
  // The old song is stopped first because its handle is overwritten just after. Slot 0 keeps the
  // loaded file, slot 1 the playing sound, which is the one that the stop, pitch and volume calls
  // act on.
  snd_stop(global.currentsong[1]);
  global.currentsong[0] = mus_init(file);
  global.currentsong[1] = mus_loop(global.currentsong[0]);
  if (pitch != 1) snd_pitch(global.currentsong[1], pitch);
}

void open_set(double set) {
  // global.msc stays on the set just opened, so steps() can ask for the following one with
  // global.msc + 1: a walk that begins with set 40 goes on to 41 and then 42.
  global.msc = set;
  scr_text(set);
  scene_open_box();
}

bool box() { return d_ex() != 0; }

}  // namespace

WalkTopic walk_topic(double knowledge, double roll, double r1, double r2) {
  // The marks don't depend on the chosen set. Knowledge 0, roll 5 and both keys at 1 give set 21
  // and mark r1 and r3. With r2 still 0 the same roll gives set 22 and marks r2 too. Knowledge 1
  // with roll 50 gives set 29, yet r2 is marked because the roll is at least 10.
  WalkTopic t;
  t.mark_r3 = knowledge == 0;
  t.mark_r1 = r1 == 0 || roll < 10;
  t.mark_r2 = r2 == 0 || roll >= 10;
  if (knowledge == 1 && roll >= 40 && roll < 70)
    t.set = 29;
  else if (r2 == 0 || roll >= 10)
    t.set = 22;
  else
    t.set = 21;
  return t;
}

obj_transition::obj_transition() {
  visible = true;
  sprite_index = -1;
}

bool obj_transition::global_plot_between(double lo, double hi) { return global.plot >= lo && global.plot <= hi; }

bool obj_transition::avery_along() const {
  // Both tests are needed: char1 may be Melphis's marker when he holds the first party slot.
  const obj_marker* a = marker(char1);
  return a && global.char_[1] == avery_id;
}

eng::Instance* obj_transition::melphis() const {
  // He is char2 when he walks with Avery and char1 when he is the only companion. Both results
  // come from marker(), which is why callers may cast the returned Instance to obj_marker.
  if (obj_marker* m = marker(char2)) return m;
  if (global.char_[1] == melphis_id) return marker(char1);
  return nullptr;
}

void obj_transition::on_create() {
  global.interact = 0;
  ws = dialogue_ws();
  const double facing = global.dir < 0 ? -1 : 1;
  // With global.dir at 0 or more the party walks right and dir is -1. Then x + dir * spacing is 24
  // pixels behind the leader, Avery's place, and x - dir * spacing is 24 pixels ahead, Melphis's
  // place.
  dir = -facing;
  spd = 1.9 * facing;
  const std::string& room = E().room_name();
  const bool act_end = room == act_end_walk;

  // The real party stays out of sight for the walk: markers play it.
  if (obj_mainchar* l = scene_leader()) {
    l->visible = false;
    l->cutscene = 1;
    l->velX = 0;
  }
  E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { c.visible = false; });
  // A companion comment due on arrival waits for the next room: the walk
  // has its own talk. Its count stays, so the next arrival makes it again.
  E().with<obj_room_event>([](obj_room_event& c) {
    if (c.spec == 1) E().destroy(c);
  });

  if ((room == hills_walk && global.plot > 10) || (act_end && global.plot > 13)) {
    // No marchers are made on this path. char0 stays noone and left_room stops on_update, so the
    // end-of-frame and drawing methods have to accept a null marker.
    global.interact = 3;
    lead_on();
    return;
  }

  char0 = marcher(x, y, leader_sprite::walk, spd)->id;
  if (global.char_[1] == avery_id) {
    char1 = marcher(x + dir * spacing, y, eng::sprite_find("spr_avery_walking"), spd)->id;
    if (global.plot < 11) {
      r1 = memory_read_number("Avery", "r1", 0);
      r2 = memory_read_number("Avery", "r2", 0);
      r3 = memory_read_number("Avery", "r3", 0);
      // The keys are written now, before the talk has been shown. They are remembered even if the
      // walk is broken off.
      const WalkTopic t = walk_topic(global.flag[3], global.flag[6147], r1, r2);
      if (t.mark_r3) memory_write_number("Avery", "r3", 1);
      if (t.mark_r1) memory_write_number("Avery", "r1", 1);
      if (t.mark_r2) memory_write_number("Avery", "r2", 1);
      topic = t.set;
      scr_text(20);
      global.msc = topic;
      scr_text(topic);
      talk = 1;
    }
  } else if (global.char_[1] == melphis_id) {
    char1 = marcher(x - dir * spacing, y, eng::sprite_find("spr_melphis_walking"), spd)->id;
    if (act_end && global.plot < 14) {
      // Without Avery, a murderer starts at set 41, and steps() then opens nothing more until the
      // closing set 48.
      global.msc = murderer() ? 41 : 40;
      scr_text(global.msc);
      talk = 1;
    }
  }
  if (global.char_[2] == melphis_id && act_end && global.plot < 14) {
    char2 = marcher(x - dir * spacing, y, eng::sprite_find("spr_melphis_walking"), spd)->id;
    // Melphis opens whatever the route: with Avery along, a murderer hears
    // Avery's lines (set 41) at the walk's second step.
    global.msc = 40;
    scr_text(40);
    talk = 1;
  }
}

void obj_transition::lead_on() {
  left_room = 1;
  // The faint is tested before the entrance, since a murderer's walk ends in its own room
  // whichever door led here. On a walk passed through at creation murd_cutscene is still 0, so the
  // faint isn't repeated.
  if (murd_cutscene == 2) {
    E().goto_room("room_faintcutscene");
    return;
  }
  if (global.entrance == 2) {
    E().goto_room_offset(-1);
    return;
  }
  // Any other way in (a room started directly) goes on to the next room, as
  // through the far door, so the leader arrives there at its marker.
  global.entrance = 1;
  E().goto_room_offset(1);
}

void obj_transition::wrap() {
  obj_marker* b = marker(char0);
  if (!b) return;
  const double s = spd < 0 ? -1 : 1;
  // Walking right the strip wraps at 1080 back to -220; walking left, the
  // same strip the other way round, so the floor never runs out.
  const bool due = s > 0 ? b->x >= wrap_right : b->x <= wrap_left;
  if (!due) return;
  // The whole party jumps together and keeps its order. Walking right, a leader at 1081 goes to
  // -220, Avery to -244 and Melphis to -196. Once the talk has stretched the gaps, d_a and d_m
  // replace the 24, so the jump doesn't pull anyone closer.
  const double to = s > 0 ? wrap_left : wrap_right;
  const bool kept = global.plot < 14 && d >= 1 && avery_along();
  auto put = [](eng::Instance* m, double nx) {
    if (!m) return;
    m->x = nx;
    // xprevious moves along with x, so the jump of 1300 pixels isn't taken for a step by code that
    // compares the two, as on_end_update does.
    m->xprevious = nx;
    E().collision().moved(*m);
  };
  put(b, to);
  b->xprevious = to;
  obj_marker* c1 = marker(char1);
  if (c1 && global.char_[1] == avery_id) put(c1, to - s * (kept ? d_a : spacing));
  if (c1 && global.char_[1] == melphis_id) put(c1, to + s * spacing);
  put(marker(char2), to + s * (kept ? d_m : spacing));
}

void obj_transition::steps() {
  obj_marker* b = marker(char0);
  eng::Instance* m = melphis();
  // Runs only while no box is open, the same condition under which timer1 counts. Each stage
  // resets timer1 at 131 or sooner, below the 140 at which on_update would begin to leave. A stage
  // with nobody to speak still advances d, so the walk can't stall on a missing companion.
  if (d == 0 && timer1 > 130) {
    timer1 = 0;
    d = 1;
    if (!murderer() && m) open_set(global.msc + 1);
  } else if (d == 1 && timer1 > 130) {
    timer1 = 0;
    d = 2;
    if (avery_along() && m) open_set(global.msc + 1);
  } else if (d == 2 && timer1 > 50) {
    if (b) {
      // From here the leader's height is fixed: with gravity and fall speed at zero, mcy keeps the
      // y that on_end_update and on_draw write back while f is 1.
      b->grav = 0;
      b->velY = 0;
      mcy = b->y;
    }
    siner = 0;
    timer1 = 0;
    d = 3;
    f = 1;
    mus_volume(global.currentsong[1], 0, 24);
  } else if (d == 3 && timer1 > 100) {
    loop_song("mus_consequences.ogg", murderer() ? 0.75 : 1);
    // The last reset of timer1. After set 48 closes it runs on to 140, and on_update starts the
    // fade-out.
    timer1 = 0;
    d = 4;
    global.typer = 2;
    open_set(48);
  }
}

void obj_transition::poses() {
  // Called while a box is open, and acts only if Avery is along. Poses follow the message number
  // during step 1; a number without a case, such as 3, leaves the last pose standing. With no
  // writer, or at another step, leader and Avery go back to walking.
  obj_marker* b = marker(char0);
  obj_marker* a = avery_along() ? marker(char1) : nullptr;
  auto* m = static_cast<obj_marker*>(melphis());
  if (!b || !a) return;
  const double s = spd < 0 ? -1 : 1;
  if (d == 1 && E().exists_kind(eng::kind_of<obj_writer>())) {
    const double n = scr_get_msgno();
    if (n == 1 || n == 4) {
      pose(*a, "spr_avery_touch", 0.09);
      a->velX = 0;
      if (a->image_index >= 2) {
        a->image_index = 2;
        a->image_speed = 0;
      }
    } else if (n == 2) {
      pose(*a, "spr_avery_notsure", 0);
    }
    if (n == 1 && is_pose(*a, "spr_avery_touch") && a->image_index >= 1) {
      pose(*b, "spr_bon_look_back", 0);
      b->velX = 0;
      // Avery stops first and the leader walks on until the touch reaches frame 1. At 0.09 a frame
      // that is about 11 frames, or some 21 pixels at speed 1.9, so the gap grows from 24 to
      // roughly 45. wrap() needs this measured value.
      d_a = std::fabs(b->x - a->x);
    }
    if (m && (m->x - b->x) * s >= 192) {
      pose(*m, "spr_melphis_idle", 0);
      m->velX = 0;
    }
  } else {
    pose(*b, "spr_bon_walking", 0.17);
    b->velX = spd;
    pose(*a, "spr_avery_walking", 0.17);
    a->velX = spd;
  }
}

void obj_transition::melphis_waits() {
  obj_marker* b = marker(char0);
  auto* m = static_cast<obj_marker*>(melphis());
  if (!b || !m || !avery_along() || !consequences()) return;
  if (d == 1 && E().exists_kind(eng::kind_of<obj_writer>())) return;  // Avery's lines: he waits ahead
  // Between the boxes too, so the party walking on never overtakes him.
  d_m = (m->x - b->x) * (spd < 0 ? -1 : 1);
  // He stopped at least 192 pixels ahead. The party closes in at 1.9 a frame and needs about 51
  // frames to bring the gap down to 96, where he sets off again at the same speed and the gap
  // holds.
  if (is_pose(*m, "spr_melphis_idle") && d_m <= 96) {
    pose(*m, "spr_melphis_walking", 0.18);
    m->velX = spd;
  }
}

void obj_transition::faint_step() {
  // The faint runs on mc_timer: frame 0 until 100, frame 1 until 150, then sprite 107. That one
  // goes on from frame 1, because faint_img carries over, creeps to 2 in about 50 frames and
  // reaches 5 in about 30 more. From 300 the figure fades out over 100 frames, and at 500 the
  // value 2 lets the room change.
  if (mc_timer < 100) {
    faint_spr = 106;
    faint_img = 0;
  } else if (mc_timer < 150) {
    faint_spr = 106;
    faint_img = 1;
  } else {
    faint_spr = 107;
    if (faint_img < 2)
      faint_img = std::min(2.0, faint_img + 0.02);
    else
      faint_img = std::min(5.0, faint_img + 0.1);
  }
  if (mc_timer >= 300) mca = std::max(0.0, mca - 0.01);
  if (mc_timer == 400) snd_play(78);
  if (mc_timer >= 500) murd_cutscene = 2;
  mc_timer += 1;
}

void obj_transition::on_update() {
  if (left_room == 1) return;
  timer_ += 1;
  // 1. the darkness
  if (f == 1) {
    fa = std::min(1.0, fa + 0.03);
    depth = -150;
  }
  // 2. the wrap
  wrap();
  // 3. the music
  if (timer_ == 1 && snd_is_playing(global.currentsong[1]) == 0)
    loop_song("mus_walkingunderthestars.ogg", murderer() ? 0.5 : 1);
  // 4. the first conversation, and the clock of the steps
  if (timer_ >= 120 && timer_ <= 129 && talk == 1 && !box()) {
    scene_open_box();
    // Clearing talk keeps the box from opening again within the ten-frame window.
    talk = 0;
  }
  // Counting starts at frame 130, just after the window for the first talk, and pauses while a box
  // is open.
  if (timer_ >= 130 && !box()) timer1 += 1;
  // 5. the area's title card
  if (global.plot < 11 && timer1 >= 131 && timer1 <= 140 && !E().exists_kind(eng::kind_of<obj_titlecard>()))
    E().create<obj_titlecard>(0, 0);
  // 6., 7. the consequences walk
  if (consequences()) {
    if (!box())
      steps();
    else
      poses();
  }
  melphis_waits();
  if (auto* m = static_cast<obj_marker*>(melphis()); m && is_pose(*m, "spr_melphis_idle")) {
    m->image_speed = 0;
    scene_blink(*m, blinkt_m, blink_rate::melphis);
  }
  // 8. leaving
  if (timer1 >= 140 && !E().exists_kind(eng::kind_of<obj_titlecard>()) && !E().exists_kind(eng::kind_of<obj_fadeout>())) {
    // Entered once, as the fade-out created here makes the condition false from then on. At 0.008
    // a frame the screen needs 125 frames to turn black, longer than the 80 given to the music.
    mus_volume(global.currentsong[1], 0, 80);
    auto* fade = E().create<obj_fadeout>(E().view.x, E().view.y);
    fade->fadespeed = 0.008;
    if (murderer() && global.plot >= 13) murd_cutscene = 1;
  }
  // 9. the faint
  if (murd_cutscene == 1) faint_step();
  // 12. black: on to the next room
  if (auto* fade = E().first<obj_fadeout>()) {
    fade->x = E().view.x;
    // Black is reached long before the 500 frames of the faint are over, so a running faint holds
    // the room change back.
    if (eng::approx_ge(fade->image_alpha, 1) && murd_cutscene != 1) {
      snd_stop(global.currentsong[1]);
      // Raising the counter is what makes the next entry pass through: the hills walk goes from 10
      // to 11, and on_create leaves at once above 10.
      global.plot += 1;
      make_fadein(-0.04);
      global.interact = 3;
      lead_on();
    }
  }
}

void obj_transition::follow_view() {
  obj_marker* b = marker(char0);
  eng::View& v = E().view;
  if (b) {
    // The wide view is 427 across, so 213 centres the leader there; otherwise half the view's
    // width does.
    v.x = global.border_enabled == 2 ? b->x - 213 : b->x - v.w / 2;
    v.y = 0;
  }
  // The box, its writer, the portrait and the choice cursor scroll with the view.
  const bool face = global.fc != 0;
  if (auto* w = E().first<obj_writer>()) {
    w->x = v.x + ws + 29;
    // A portrait pushes the text column 58 pixels to the right, from 29 to 87.
    w->writingx = v.x + ws + (face ? 87 : 29);
    if (auto* p = E().first<obj_face>()) p->x = w->x + 30;
  }
  if (auto* c = E().first<obj_choicer>()) c->x = v.x + ws + (face ? 94 : 32);
}

void obj_transition::on_end_update() {
  obj_marker* b = marker(char0);
  if (b && f == 1) {
    b->y = mcy;
    b->velY = 0;
  }
  follow_view();
  // 10. the parallax drift, once the marchers have moved this frame
  if (b && left_room == 0 && b->x > b->xprevious) bg += 0.5;
  // The background drifts behind the marchers: layer 1 faster than layer 0.
  if (b) {
    // Both layers are tied to the leader's x, so a wrap causes no visible jump. After 100 frames
    // of drift bg is 50, and layer 0 lies 50 pixels behind him, layer 1 75.
    E().backgrounds[0].x = b->x + bg * dir;
    E().backgrounds[1].x = b->x + 1.5 * bg * dir;
  }
  // The hidden leader goes where the walk goes, so nothing the player
  // presses takes it off the strip.
  if (obj_mainchar* l = scene_leader()) {
    l->visible = false;
    l->cutscene = 1;
    l->onebuffer = 2;
    if (b) {
      l->x = b->x;
      l->y = b->y;
      l->velX = l->velY = 0;
      E().collision().moved(*l);
    }
  }
  E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { c.visible = false; });
}

void obj_transition::on_draw() {
  if (f != 1) return;
  obj_marker* b = marker(char0);
  const eng::View& v = E().view;
  const int colour = eng::draw_get_colour();
  const double alpha = eng::draw_get_alpha();
  eng::draw_set_colour(eng::c_black);
  eng::draw_set_alpha(fa);
  // The black covers the marchers, whose depth is 100 against -150 here, so the leader is drawn
  // again on top: glow, four white copies one pixel off as an outline, then the sprite.
  eng::draw_rectangle(v.x - 10, v.y - 10, v.x + v.w + 10, v.y + v.h + 10, false);
  eng::draw_set_alpha(1);
  if (b) {
    b->y = mcy;
    b->image_alpha = fa;
    const int glow = eng::merge_colour(eng::c_white, eng::make_colour_rgb(192, 192, 192), 0.5);
    draw_aura(*b, b->image_index, glow, siner);
    for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
      eng::draw_sprite_flat(b->sprite_index, b->image_index, b->x + dx, b->y + dy, b->image_xscale, b->image_yscale,
                            b->image_angle, eng::c_white, fa);
    eng::draw_sprite_ext(b->sprite_index, b->image_index, b->x, b->y, b->image_xscale, b->image_yscale,
                         b->image_angle, eng::c_white, 1);
  }
  if (eng::approx_ge(fa, 1)) {
    // The title waits for full black, about 34 updates at 0.03, then fades in over 20 draws.
    ft = std::min(1.0, ft + 0.05);
    const int font = eng::draw_get_font();
    const int halign = eng::draw_get_halign(), valign = eng::draw_get_valign();
    eng::draw_set_font(eng::font_find("fnt_courier_act"));
    eng::draw_set_halign(eng::fa_center);
    eng::draw_set_valign(eng::fa_top);
    eng::draw_set_alpha(ft);
    const std::string title = scr_lang_get_string("devicemenu_draw_menutext2") + " II";
    draw_text_outline(v.x + 160 + ws, v.y + 180, title, eng::c_black);
    eng::draw_set_colour(eng::c_white);
    eng::draw_text(v.x + 160 + ws, v.y + 180, title);
    eng::draw_set_font(font);
    eng::draw_set_halign(halign);
    eng::draw_set_valign(valign);
  }
  eng::draw_set_colour(colour);
  eng::draw_set_alpha(alpha);
}

void obj_transition::on_draw_end() {
  if (murd_cutscene != 1 || global.plot != 13) return;
  obj_marker* b = marker(char0);
  // Fades in during the first 100 draws. The limit of 150 on mc_timer keeps this from working
  // against the fade-out in faint_step().
  if (mca < 1 && mc_timer < 150) mca = std::min(1.0, mca + 0.01);
  if (faint_spr == 107 && faint_img >= 1 && faint_img < 1.5)
    mcshake = static_cast<double>(E().random().random(5));
  if (!b || mca <= 0) return;
  const int sprite = static_cast<int>(faint_spr);
  const double fx = b->x + mcshake, fy = mcy, xs = b->image_xscale;
  for (const auto& [dx, dy] : {std::pair{-1, 0}, std::pair{1, 0}, std::pair{0, -1}, std::pair{0, 1}})
    eng::draw_sprite_flat(sprite, faint_img, fx + dx, fy + dy, xs, 1, 0, eng::c_white, mca);
  eng::draw_sprite_ext(sprite, faint_img, fx, fy, xs, 1, 0, eng::c_white, mca);
}
