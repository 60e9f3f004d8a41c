/*
 * Plays a cutscene through five rooms from one persistent object. Each room start resets the step
 * number con, the frame counter t and the marker ids, and on_update then picks the step function
 * by room name. A step function builds its markers and sets the view at con 0, then moves them by
 * position, frame count or message number. The first four rooms end on a black fade followed by
 * go(); the last one puts Avery in the party, gives the controls back and destroys the object.
 */
#include "story/obj_posters_cutscene.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "core/party.h"
#include "core/save.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "frontend/device_namer_ingame.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "overworld/doors.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/townsfolk.h"

QM_REGISTER_KIND(obj_posters_cutscene);

namespace {

eng::Engine& E() { return eng::engine(); }

constexpr const char* in_town4a = "room_town4A";
constexpr const char* in_town8 = "room_town8";
constexpr const char* in_town11 = "room_town11";
constexpr const char* in_town16 = "room_town16";
constexpr const char* in_town6 = "room_town6";

// Sprites the scene gives by number.
constexpr int avery_meeting = 36, avery_idle = 21, bon_idle = 68, bon_walk = 69, poster = 390;
constexpr int melphis_idle = 111, melphis_walk = 115;

obj_marker* mk(eng::InstanceId id) { return E().find<obj_marker>(id); }

// The frame goes back to 0 only when the picture changes, so the step functions can call this on
// every update without freezing a walk on its first frame.
void set_sprite(obj_marker& m, int sprite, double speed) {
  if (m.sprite_index != sprite) {
    m.sprite_index = sprite;
    m.image_index = 0;
  }
  m.image_speed = speed;
}

void face(obj_marker& m, double side) { m.image_xscale = side < 0 ? -1 : 1; }

// A marker walking a pixel a frame to `side`, facing that way.
void walk(obj_marker& m, double side, int sprite) {
  set_sprite(m, sprite, 0.18);
  m.velX = side;
  face(m, side);
}
void walk(obj_marker& m, double side, const char* name) { walk(m, side, eng::sprite_find(name)); }

// Stops movement and animation but keeps the facing. If the sprite was already shown, its current
// frame stays too.
void stand(obj_marker& m, int sprite) {
  set_sprite(m, sprite, 0);
  m.velX = 0;
}
void stand(obj_marker& m, const char* name) { stand(m, eng::sprite_find(name)); }

bool shows(const obj_marker& m, const char* name) { return m.sprite_index == eng::sprite_find(name); }

// One fade-out at a time; true once it is black.
bool fade_black() {
  // Asking is what starts the fade: the first call creates the cover and later calls find it
  // again. Callers must therefore test their other conditions first, or the screen darkens early.
  auto* f = E().first<obj_fadeout>();
  if (!f) f = E().create<obj_fadeout>(E().view.x, E().view.y);
  return eng::approx_ge(f->image_alpha, 1);
}

bool box() { return d_ex() != 0; }

// The set number stays in global.msc, where town6 reads it to tell which talk a message number
// belongs to.
void open_set(double set) {
  global.msc = set;
  scr_text(set);
  scene_open_box();
}
bool writer() { return E().exists_kind(eng::kind_of<obj_writer>()); }

void make_town_zone() {
  if (const eng::KindId k = field::kind_named("obj_musicer_town"); k != eng::no_kind) E().create(k, 0, 0);
}

}  // namespace

// Start and end of the view's x for the two panning rooms. With ws 0, room_town4A goes right from
// 460 to 639 and room_town8 goes left from 640 to 320.
PosterPan posters_pan(const std::string& room, double ws) {
  if (room == in_town4a) return {460 - ws, 639 - 2 * ws};
  if (room == in_town8) return {640 - ws, 320 + ws};
  return {};
}

// The object has to outlive each room change, since on_room_start and the next step function run
// on this same instance.
obj_posters_cutscene::obj_posters_cutscene() { persistent = true; }

// Runs again at each room start, not just once. The leader's speed is zeroed so that he does not
// drift while unseen.
void obj_posters_cutscene::hide_party() {
  if (obj_mainchar* l = scene_leader()) {
    l->cutscene = 1;
    l->visible = false;
    l->velX = 0;
  }
  E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { c.visible = false; });
}

void obj_posters_cutscene::on_create() {
  con = 0;
  t = 0;
  blinkt_a = blinkt_m = 0;
  ws = dialogue_ws();
  scene_take_controls(*this);
  hide_party();
  // The room event that made the scene has put up the fade-in cover.
  E().goto_room(in_town4a);
}

// Callers wait for fade_black() before coming here, so the fade-in cover takes over from a black
// screen.
void obj_posters_cutscene::go(const char* room) {
  make_fadein(-0.04);
  E().goto_room(room);
}

// The old ids named markers of the room just left. With con back at 0, the step function builds
// new ones on its next update.
void obj_posters_cutscene::on_room_start() {
  con = 0;
  t = 0;
  a = r = p = p1 = eng::noone;
  const std::string& room = E().room_name();
  if (room != in_town4a && room != in_town8 && room != in_town11 && room != in_town16 && room != in_town6) {
    // Taken elsewhere (a test that changes the room): give the controls back.
    if (obj_mainchar* l = scene_leader()) {
      l->cutscene = 0;
      l->visible = true;
    }
    E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { c.visible = true; });
    global.interact = 0;
    holding = 0;
    E().destroy(*this);
    return;
  }
  global.interact = 1;
  hide_party();
  E().view.w = 427;  // the display keeps 320 outside the wide mode
}

void obj_posters_cutscene::on_update() {
  // Blinking is limited to the idle pictures so it leaves walking and surprised frames alone. It
  // runs before the room's step and so sees the sprite chosen on the previous update.
  if (obj_marker* av = mk(a); av && (shows(*av, "spr_avery_idle") || shows(*av, "spr_avery_idle2")))
    scene_blink(*av, blinkt_a, blink_rate::avery);
  if (obj_marker* me = mk(p); me && shows(*me, "spr_melphis_idle")) scene_blink(*me, blinkt_m, blink_rate::melphis);
  const std::string& room = E().room_name();
  if (room == in_town4a) town4a();
  else if (room == in_town8) town8();
  else if (room == in_town11) town11();
  else if (room == in_town16) town16();
  else if (room == in_town6) town6();
}

// The pair sets out.
void obj_posters_cutscene::town4a() {
  eng::View& v = E().view;
  const PosterPan pan = posters_pan(in_town4a, ws);
  if (con == 0) {
    v.x = pan.from;
    a = scene_marker(880, 131, avery_meeting)->id;
    r = scene_marker(840, 131, bon_idle)->id;
    con = 1;
  }
  obj_marker* av = mk(a);
  obj_marker* me = mk(r);
  if (!av || !me) return;
  if (con == 1) {
    t += 1;
    if (t >= 130 && t < 170) {
      stand(*av, "spr_avery_idle");
      face(*av, -1);
    }
    if (t >= 170) walk(*av, -1, "spr_avery_walking");
    if (av->x < me->x) face(*me, -1);
  }
  // Both the pan and the walk must be over. With ws 0 the pan takes 179 frames, while Avery starts
  // at frame 170 and needs 200 more from x 880 to 680, so the walk decides. The fade is tested
  // last so that it cannot begin sooner.
  if (v.x < pan.to) {
    v.x += 1;
  } else if (av->x <= 680 && fade_black()) {
    go(in_town8);
  }
}

void obj_posters_cutscene::town8() {
  eng::View& v = E().view;
  const PosterPan pan = posters_pan(in_town8, ws);
  if (con == 0) {
    v.x = pan.from;
    v.y = 20;
    obj_marker* av = scene_marker(580, 171, avery_idle);
    face(*av, -1);
    a = av->id;
    r = scene_marker(540, 171, bon_idle)->id;
    con = 1;
  }
  obj_marker* av = mk(a);
  obj_marker* me = mk(r);
  if (!av || !me) return;
  t += 1;
  if (t >= 130) walk(*av, -1, "spr_avery_walking");
  if (av->x < me->x) face(*me, -1);
  if (v.x > pan.to) {
    v.x -= 1;
  } else {
    // The view keeps sliding past its end while the fade darkens, so the picture does not halt
    // before the cut.
    v.x -= 1;
    if (fade_black()) go(in_town11);
  }
}

// The poster.
void obj_posters_cutscene::town11() {
  eng::View& v = E().view;
  if (con == 0) {
    v.x = 319 - 2 * ws;
    if (!field::exists("obj_walkingnpc")) {
      if (auto* w = E().create<obj_walkingnpc>(300, 180); w && w->alive) {
        // Standing on the street at y 180: the walkers' pictures hang from their top.
        w->y = 180 - eng::sprite_get_height(w->sprite_index) + eng::sprite_get_yoffset(w->sprite_index);
        // For example, a picture 40 high with its origin at the top ends up at y 140. The position
        // was written by hand, so the collision system is told of it.
        E().collision().moved(*w);
        w->wtimer = 170;
        w->velX = 1;
      }
    }
    obj_marker* ps = scene_marker(560, 121, poster, 205);
    ps->grav = 0;
    p1 = ps->id;
    a = scene_marker(500, 131, avery_meeting)->id;
    obj_marker* me = scene_marker(540, 131, bon_walk);
    me->image_speed = 0.18;
    face(*me, -1);
    r = me->id;
    field::destroy_all("obj_chaseenemy");
    con = 1;
  }
  obj_marker* av = mk(a);
  obj_marker* me = mk(r);
  obj_marker* ps = mk(p1);
  // The poster is not required here. Later uses check ps, and without it Avery skips the look back
  // and goes straight to walking on.
  if (!av || !me) return;
  if (con == 1) {
    walk(*me, -1, bon_walk);
    if (me->x < av->x) {
      stand(*av, "spr_avery_idle");
      face(*av, -1);
    }
    // Avery sets off from x 500 when the other marker is at 360, which leaves a gap of 140. He
    // reaches 380 after 120 frames with the other at about 240, so his own limit is the one that
    // ends con 2.
    if (me->x <= 360) {
      walk(*av, -1, "spr_avery_walking");
      con = 2;
    }
  } else if (con == 2) {
    walk(*me, -1, bon_walk);
    walk(*av, -1, "spr_avery_walking");
    if (av->x <= 380 && me->x <= 280) con = 3;
  } else if (con == 3) {
    t += 1;
    walk(*me, -1, bon_walk);
    const int meeting = eng::sprite_find("spr_avery_firstmeeting");
    if (t <= 30) {
      walk(*av, -1, "spr_avery_walking");
    } else if (ps && ps->x < E().room_width + 30) {
      // He stops and looks back at the poster.
      stand(*av, meeting);
      // Has to follow stand(), which sets the frame to 0 when the sprite changes.
      av->image_index = 13;
      face(*av, -1);
    } else {
      // Then walks on, still looking back: frames 13 to 21 as a walk.
      if (av->sprite_index != meeting) av->image_index = 13;
      av->sprite_index = meeting;
      av->image_speed = 0.18;
      av->velX = -1;
      // He moves left but faces right, which is why walk() is not used: it would turn him the way
      // he goes.
      face(*av, 1);
      if (av->image_index >= 22) av->image_index = 13;
    }
    if (ps) {
      if (t < 40) {
        // The shake is measured from 560 each frame, not added to the last position, so the poster
        // trembles without wandering.
        ps->x = 560 + E().random().random(2);
      } else {
        ps->image_speed = 0.1;
        if (ps->image_index < 1) ps->image_index = 1;
        // A full turn takes 36 frames, in which the poster moves 36 pixels right and 28.8 up.
        ps->image_angle += 10;
        ps->x += 1;
        ps->y -= 0.8;
      }
    }
    if (av->x <= 280) {
      t = 0;
      con = 4;
    }
  } else if (con == 4) {
    // Keeps him walking and looping frames 13 to 21 until the fade is black, because the con 3
    // code no longer runs.
    av->velX = -1;
    if (av->sprite_index == eng::sprite_find("spr_avery_firstmeeting") && av->image_index >= 22) av->image_index = 13;
    if (fade_black()) con = 5;
  } else if (con == 5) {
    t += 1;
    // The caption is made once, as the writer it leaves blocks another. It stays up to frame 180,
    // when the writers are destroyed before the room changes.
    if (t >= 30 && t < 180 && !writer()) scene_caption(scr_lang_get_string("obj_room_event3"), ws);
    if (t >= 180) {
      E().with<obj_writer>([](obj_writer& w) { E().destroy(w); });
      go(in_town16);
    }
  }
  // The poster goes on animating after con 3, so its frame is kept off 0 here for the later steps
  // as well.
  if (ps && ps->image_speed > 0 && ps->image_index < 1) ps->image_index = 1;
}

// Meanwhile: the gossip.
void obj_posters_cutscene::town16() {
  eng::View& v = E().view;
  if (con == 0) {
    v.x = 0;
    obj_marker* me = scene_marker(420, 131, melphis_idle, 101);
    face(*me, -1);
    p = me->id;
    snd_loop(62);
    con = 1;
  }
  obj_marker* me = mk(p);
  if (!me) return;
  if (con == 1) {
    if (v.x < 240 - ws) v.x += 1;
    if (v.x >= 240 - ws) con = 2;
  } else if (con == 2) {
    // Slot 0 holds the loaded song and slot 1 the playing one, which is the one checked here and
    // stopped in con 5. A song already playing is left alone.
    if (snd_is_playing(global.currentsong[1]) == 0) {
      global.currentsong[0] = mus_init("mus_meanwhile.ogg");
      global.currentsong[1] = mus_play(global.currentsong[0]);
    }
    global.fc = 0;
    for (int i = 0; i <= 4; ++i)
      global.msg[static_cast<size_t>(i)] = scr_lang_get_string("obj_posters_cutscene0_" + std::to_string(i));
    scene_open_box();
    con = 3;
  } else if (con == 3) {
    t += 1;
    if (shows(*me, "spr_melphis_surprised") && t >= 50) {
      stand(*me, melphis_idle);
      face(*me, 1);
    }
    if (writer()) {
      const double n = scene_msgno();
      if (n == 1 || n == 2) stand(*me, "spr_melphis_surprised");
      if (n >= 3) stand(*me, melphis_idle);
    } else if (t >= 100) {
      // t also counts while the text is up. A talk of 100 frames or longer moves on as soon as the
      // writer is gone; a shorter one waits out the rest.
      t = 0;
      con = 4;
    }
  } else if (con == 4) {
    t += 1;
    if (t >= 50 && !box()) {
      scene_say(3, 0, {scr_lang_get_string("obj_posters_cutscene0_5"), scr_lang_get_string("obj_posters_cutscene0_6")});
      scene_open_box();
      t = 0;
      con = 5;
    }
  } else if (con == 5) {
    if (!box()) {
      if (snd_is_playing(global.currentsong[1]) != 0) snd_stop(global.currentsong[1]);
      if (fade_black()) {
        global.plot += 1;
        snd_stop(62);
        go(in_town6);
        // No branch here matches 6, so a further update before the room changes cannot raise
        // global.plot again. on_room_start must run after this line to put con back to 0, or town6
        // would skip its set-up.
        con = 6;
      }
    }
  }
}

// Melphis meets the pair; Avery joins.
void obj_posters_cutscene::town6() {
  eng::View& v = E().view;
  obj_mainchar* l = scene_leader();
  if (con == 0) {
    v.x = 60 - ws;
    a = scene_marker(230, 131, avery_idle)->id;
    if (l) {
      l->x = 270;
      l->y = 131;
      E().collision().moved(*l);
      global.dir = -1;
      l->image_xscale = -1;
      l->visible = true;
    }
    obj_marker* me = scene_marker(20, 131, melphis_walk);
    me->image_speed = 0.18;
    p = me->id;
    make_town_zone();
    zone_again = 0;
    named = 0;
    con = 1;
  }
  obj_marker* av = mk(a);
  obj_marker* me = mk(p);
  if (!av || !me) return;
  if (con == 1) {
    t += 1;
    if (me->x < 140) {
      // With ws 0 he waits until frame 90 before moving; with any other ws he sets off at once.
      // The walk from 20 to 140 takes 120 frames.
      if (t >= 90 || ws != 0) walk(*me, 1, melphis_walk);
    } else {
      stand(*me, melphis_idle);
      t = 0;
      con = 2;
    }
  } else if (con == 2) {
    t += 1;
    if (t >= 40) {
      open_set(11);
      t = 0;
      con = 3;
    }
  } else if (con == 3) {
    if (box()) {
      if (global.msc == 11 && scene_msgno() == 1) face(*av, -1);
      if (global.msc == 11 && scene_msgno() == 2) stand(*av, "spr_avery_idle2");
    } else if (me->x < 240) {
      walk(*me, 1, melphis_walk);
    } else {
      stand(*me, melphis_idle);
      face(*av, 1);
      // t was zeroed when the box opened and counts only once he stands at 240, so the 180 frame
      // pause does not include the talk or the walk.
      t += 1;
      if (t >= 180) {
        open_set(12);
        t = 0;
        con = 5;
      }
    }
  } else if (con == 5) {
    // Set 12 is already open while he walks back from 240 to 180. Avery's pictures follow its
    // messages only from con 6 on.
    if (me->x > 180) {
      walk(*me, -1, melphis_walk);
      if (me->x < av->x) face(*av, -1);
    } else {
      stand(*me, melphis_idle);
      face(*me, 1);
      con = 6;
    }
  } else if (con == 6) {
    if (writer()) {
      if (global.msc == 12) {
        const double n = scene_msgno();
        if (n == 7) stand(*av, "spr_avery_shocked");
        if (n == 13) stand(*av, "spr_avery_idle2");
        // named lets the naming start only once. While the naming screen exists, the branch below
        // is held back, so Melphis does not leave during it.
        if (named == 0 && scene_name_at_hold(12, 31, 4)) named = 1;
      }
    } else if (!E().exists_kind(eng::kind_of<device_namer_ingame>())) {
      walk(*me, -1, melphis_walk);
      mus_volume(global.currentsong[1], 0, 60);
      if (me->x < 20) {
        face(*av, 1);
        memory_write_number("Melphis", "met", 1);
        open_set(16);
        con = 7;
      }
    }
  } else if (con == 7) {
    // Melphis keeps the leftward speed from his last walk() and fades out as he goes, from full to
    // nothing in 13 frames.
    me->image_alpha = std::max(0.0, me->image_alpha - 0.08);
    if (box()) {
      if (global.msc == 16 && scene_msgno() == 5) stand(*av, "spr_avery_notsure");
      if (global.msc == 16 && scene_msgno() == 8) stand(*av, "spr_avery_idle");
      return;
    }
    // Avery walks from 230 up to the leader at 270, and each return keeps the ending from starting
    // before he arrives. Without a leader this walk is skipped.
    if (l && av->x < l->x && zone_again == 0) {
      walk(*av, 1, "spr_avery_walking");
      snd_stop(global.currentsong[1]);
      return;
    }
    // zone_again lets the second town zone be made once, although this step runs on every frame of
    // the pan below.
    if (zone_again == 0) {
      stand(*av, "spr_avery_idle");
      make_town_zone();
      zone_again = 1;
    }
    if (v.x < 110 - ws) {
      // The pan covers 50 pixels in 25 frames, and the minimum makes it stop exactly on 110 - ws.
      v.x = std::min(110 - ws, v.x + 2);
      return;
    }
    // The end restore: Avery is in the party now.
    scene_remove(a);
    // Both markers go before the follower joins, so Avery is not on screen twice.
    scene_remove(p);
    if (l) l->cutscene = 0;
    auto* fol = scene_join(2, "Avery");
    fol->myself = 1;
    fol->target = 12;
    scene_end_restore(*this, eng::noone);
    // Comes after the join and the restore, so that the temporary save is taken with Avery in the
    // party and the scene over. The object destroys itself last because the restore still uses it.
    scr_tempsave();
    E().destroy(*this);
  }
}
