/*
 * Plays one long cutscene, with a card game inside it, as a state machine in con across two rooms.
 * Flag 3 picks the route: the normal one goes from room_hills26 to the bar and back, the distrust
 * one plays in the bar alone, and both pass through gift() at con 13. The real party is hidden
 * while marker actors, held by id, move in its place; on_room_start makes them anew after a room
 * change and on_begin_update advances the states. Many states share the step counter t2, so a
 * state must leave it at 0 for the next one that counts. Both routes end by setting flag 15,
 * raising plot, saving and returning the controls.
 */
#include "story/obj_tix_cutscene_and_minigame.h"

#include <algorithm>
#include <cmath>

#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/effects.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "core/party.h"
#include "core/save.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_talkscene.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "frontend/device_namer_ingame.h"
#include "overworld/actor.h"
#include "overworld/doors.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/pausemenu_draw.h"
#include "story/scene.h"

QM_REGISTER_KIND(obj_tix_cutscene_and_minigame);

namespace {

eng::Engine& E() { return eng::engine(); }
constexpr const char* hills26 = "room_hills26";
constexpr const char* bar2 = "room_hills28_bar2";
const int blue_white = eng::merge_colour(eng::c_white, eng::c_blue, 0.5);

obj_marker* actor(eng::InstanceId id) { return E().find<obj_marker>(id); }

// A still actor in a named pose.
obj_marker* make_actor(double x, double y, const char* pose) {
  auto* mk = scr_marker(x, y, eng::sprite_find(pose));
  mk->image_speed = 0;
  mk->image_index = 0;
  return mk;
}

// The stake that teaches the grab, pinned in the air.
obj_marker* gift_actor(double x, double y) {
  auto* g = scr_marker(x, y, 300);
  g->grav = 0;
  g->image_speed = 0;
  return g;
}

// States call this on every step, so the frame goes back to 0 only when the sprite changes;
// otherwise an animation would be stuck at its start. The speed is written each time. An id
// without an actor is ignored, which lets callers pose Avery without asking whether she is there.
void pose(eng::InstanceId id, const char* name, double speed = 0) {
  if (auto* mk = actor(id)) {
    const int sprite = eng::sprite_find(name);
    if (mk->sprite_index != sprite) mk->image_index = 0;
    mk->sprite_index = sprite;
    mk->image_speed = speed;
  }
}

void face(eng::InstanceId id, double dir) {
  if (auto* mk = actor(id)) mk->image_xscale = dir < 0 ? -1 : 1;
}

// The id becomes noone even if nothing was found, so a second call does no harm and other states
// can test the id to learn that the actor is gone.
void remove(eng::InstanceId& id) {
  if (auto* i = E().find(id)) E().destroy(*i);
  id = eng::noone;
}

// The leader and followers stay in the room unseen, so their positions can still be read. The
// leader's speed is cleared on hiding to stop a slide.
void hide_party(bool hidden) {
  if (auto* l = E().first<obj_mainchar>()) {
    l->visible = !hidden;
    if (hidden) l->velX = 0;
  }
  E().with<obj_caterpillarchar>([&](obj_caterpillarchar& f) { f.visible = !hidden; });
}

bool in_room(const char* name) { return E().room_name() == name; }

// Having no fade counts as not black, so a caller goes on waiting.
bool fade_black() {
  const auto* f = E().first<obj_fadeout>();
  return f && eng::approx_ge(f->image_alpha, 1);
}

bool fadein_exists() { return E().exists_kind(eng::kind_of<obj_persistentfadein>()); }

void fade_song(double frames) { scene_song_fade(frames); }
void stop_song() { scene_song_stop(); }
void loop_song(const char* file, double pitch) { scene_song_loop(file, pitch); }

}  // namespace

bool obj_tix_cutscene_and_minigame::distrust() const { return global.flag[3] == 2; }

void obj_tix_cutscene_and_minigame::open_set(double set) {
  global.msc = set;
  scr_text(set);
  E().create<obj_dialoguer>(0, 0);
}

// While flag 15 is 0, a copy in room_hills26 stays on the normal route and a copy in the bar stays
// on the distrust route; any other pairing destroys itself. On the normal route it is therefore
// the copy from room_hills26 that plays the bar states.
void obj_tix_cutscene_and_minigame::on_create() {
  ws = dialogue_ws();
  const bool done = global.flag[15] != 0;
  if (in_room(hills26) && !done && !distrust()) {
    auto* mk = make_actor(x + 14, y + 15, "spr_melphis_idle");
    m = mk->id;
    // Examined where Melphis waits: the leader's examine box finds this shape.
    mask_index = mk->sprite_index;
  } else if (!(in_room(bar2) && !done && distrust())) {
    E().destroy(*this);
    return;
  }
  game.init(ws);
  game.sound = [](int sound) { snd_play(sound); };
  // -1 means waiting to start; on_room_start also uses it to tell an idle copy from the one under
  // way.
  con = -1;
}

void obj_tix_cutscene_and_minigame::drop_actors() {
  remove(m);
  remove(b);
  remove(a);
  remove(t);
  remove(s);
}

void obj_tix_cutscene_and_minigame::on_room_start() {
  const int here = E().room();
  const int first = E().room_index(hills26), last = E().room_index(bar2);
  if (here < first || here > last || global.interact == 3) {
    drop_actors();
    E().destroy(*this);
    return;
  }
  // Under way, the scene only ever goes to the room its states play in; put
  // anywhere else (a test that sets the room), it ends and hands back the controls.
  const bool bar_states = distrust() || (con >= 3 && con <= 18);
  // con becomes 3 in the step that leaves for the bar and 19 in the step that goes back, so 3 to
  // 18 are the bar's states. A new state must be numbered to fit its room, or the scene ends here.
  if (con != -1 && !in_room(bar_states ? bar2 : hills26)) {
    drop_actors();
    hide_party(false);
    global.interact = 0;
    E().destroy(*this);
    return;
  }
  const bool bar = in_room(bar2);
  // The room's own copy and the travelling one: the one under way goes on,
  // and a copy that leaves takes the actors it made with it.
  bool under_way = false;
  E().with<obj_tix_cutscene_and_minigame>([&](obj_tix_cutscene_and_minigame& o) {
    if (o.id != id && o.con != -1) under_way = true;
  });
  if (under_way && con == -1) {
    // Flag 15 is still 0 on the way back to room_hills26, so a new copy there has already made a
    // Melphis of its own. Without this, two of him would stand in the room.
    drop_actors();
    E().destroy(*this);
    return;
  }
  auto* leader = E().first<obj_mainchar>();
  if (!leader) return;
  const bool avery = scr_havechar(2) != 0;
  if (bar) {
    global.interact = 1;
    hide_party(true);
    t = make_actor(74, 165, "spr_tix_idle")->id;
    b = make_actor(leader->x, leader->y, "spr_bon_idle")->id;
    face(b, -1);
    if (!distrust()) {
      m = make_actor(leader->x - 20, leader->y, "spr_melphis_idle")->id;
      face(m, -1);
    } else {
      fade_song(14);
    }
    if (avery) {
      a = make_actor(leader->x + 20, leader->y, "spr_avery_idle2")->id;
      face(a, -1);
    }
  } else if (con == 19) {
    global.interact = 1;
    hide_party(true);
    b = make_actor(leader->x, leader->y, "spr_bon_idle")->id;
    // Melphis and Avery start 30 to either side of the leader. State 20 moves each by 1 a step, so
    // they arrive together after 30 steps.
    m = make_actor(leader->x + 30, leader->y, "spr_melphis_idle")->id;
    face(m, -1);
    if (avery) a = make_actor(leader->x - 30, leader->y, "spr_avery_idle")->id;
  }
}

void obj_tix_cutscene_and_minigame::on_user_event(int n) {
  // Examining Melphis starts the scene without the leader having to walk past; the test of con
  // keeps a second examine from restarting it.
  if (n == 0 && con == -1 && !distrust()) con = 0;
  if (n == 1) game.draw_card(CardGame::player);
  if (n == 2) game.draw_card(CardGame::tix);
}

// The idle actors blink now and then.
void obj_tix_cutscene_and_minigame::blinks() {
  // The blink clock is handed on only while the actor shows one of the listed idle sprites, so
  // other poses are left alone.
  auto blink = [](eng::InstanceId id, double& clock, double rate, std::initializer_list<const char*> idle) {
    obj_marker* mk = actor(id);
    if (!mk) return;
    for (const char* pose : idle)
      if (mk->sprite_index == eng::sprite_find(pose)) {
        scene_blink(*mk, clock, rate);
        return;
      }
  };
  blink(a, blinkt_a, blink_rate::avery, {"spr_avery_idle", "spr_avery_idle2"});
  blink(m, blinkt_m, blink_rate::melphis, {"spr_melphis_idle"});
  blink(t, blinkt_t, blink_rate::tix, {"spr_tix_idle"});
}

void obj_tix_cutscene_and_minigame::on_begin_update() {
  blinks();
  // The talk scene stands in for the bar: its actors wait out of sight.
  const bool talk = talkscene_exists();
  // Visibility is set on every step, so the actors come back by themselves when the talk scene
  // ends.
  for (eng::InstanceId id : {m, b, a, t})
    if (auto* mk = actor(id)) mk->visible = !talk;
  if (distrust()) {
    states_distrust();
  } else {
    states_normal();
  }
  // This comes after the states, so the step that sets con to 13 already runs gift() once and
  // takes t2 from 0 to 1.
  if (con == 13) gift();
}

void obj_tix_cutscene_and_minigame::states_distrust() {
  // This route has the negative states to itself, -1 to -3, and then joins the shared state 13.
  if (con == -1 && !fadein_exists()) {
    t2 += 1;
    bg_dark = 1;
    if (t2 >= 30) {
      scr_tixface(0, 5);
      global.msg[1] = scr_lang_get_string("obj_tix_cutscene5_0");
      global.msg[2] = scr_lang_get_string("obj_tix_cutscene5_1");
      E().create<obj_dialoguer>(0, 0);
      t2 = 0;
      con = -2;
    }
  } else if (con == -2) {
    // Goes on as soon as the first message is past, without waiting for the box to close.
    if (scr_get_msgno() > 1) con = -3;
  } else if (con == -3) {
    auto* tix = actor(t);
    auto* bon = actor(b);
    if (tix) {
      pose(t, "spr_tix_walking", 0.18);
      face(t, 1);
      tix->x += 1.5;
      // s is also the guard: the stake is given once, when Tix draws level with Bon, and gift()
      // later finds s set and does not give it again.
      if (bon && tix->x >= bon->x && s == eng::noone) {
        scr_skillget(2, 1);
        auto* g = gift_actor(bon->x - 13, bon->y);
        s = g->id;
        sy = g->y;
        pose(b, "spr_bon_itemuse_b");
      }
      // The bar's remover stands at its right wall.
      const auto buster = eng::KindRegistry::get().find("obj_npc_buster");
      // If that kind is not registered, x 290 stands in for touching it.
      const bool at_remover = buster != eng::no_kind ? E().collision().place_meeting(*tix, tix->x + 1, tix->y, buster) : tix->x >= 290;
      if (at_remover) {
        // From full alpha this takes 12 steps: eleven leave 0.12, and the twelfth leaves 0.04,
        // which is below 0.1.
        tix->image_alpha -= 0.08;
        if (tix->image_alpha < 0.1) remove(t);
      }
    }
    // remove() above has set t to noone, which is the sign that Tix has gone.
    if (t == eng::noone) {
      stop_song();
      t2 = 0;
      con = 13;
    }
  }
}

void obj_tix_cutscene_and_minigame::states_normal() {
  auto* leader = E().first<obj_mainchar>();
  const bool avery = scr_havechar(2) != 0;
  if (con == -1) {
    // Passing more than 10 to the left of the object starts the scene; the other way in is user
    // event 0.
    if (leader && leader->x < x - 10) con = 0;
    return;
  }
  if (con == 0) {
    global.interact = 1;
    if (!leader) return;
    auto* bon = make_actor(leader->x, leader->y, "spr_bon_idle");
    b = bon->id;
    hide_party(true);
    if (bon->x < x - 10) {
      face(b, 1);
      if (!avery) face(m, -1);
    } else {
      face(b, -1);
    }
    if (avery)
      if (auto* f = E().find<obj_caterpillarchar>(global.cinstance[1])) {
        a = make_actor(f->x, f->y, "spr_avery_idle")->id;
        face(a, -1);
      }
    con = 1;
  } else if (con == 1) {
    open_set(30);
    con = 2;
  } else if (con == 2) {
    if (d_ex() != 0) return;
    for (eng::InstanceId id : {m, b, a}) {
      if (auto* mk = actor(id)) {
        mk->x -= 1;
        face(id, -1);
      }
    }
    pose(m, "spr_melphis_walking", 0.16);
    pose(b, "spr_bon_walking", 0.16);
    pose(a, "spr_avery_walking", 0.16);
    // This state runs on every step, so the test keeps it to a single fade.
    if (!E().exists_kind(eng::kind_of<obj_fadeout>())) E().create<obj_fadeout>(E().view.x, E().view.y)->fadespeed = 0.01;
    t2 += 1;
    // Both are needed: the walk lasts at least 300 steps, and the actors may vanish only once the
    // screen is black.
    if (t2 >= 300 && fade_black()) {
      remove(m);
      remove(b);
      remove(a);
      make_fadein(-0.04);
      E().goto_room(bar2);
      t2 = 0;
      con = 3;
    }
  } else if (con == 3) {
    if (in_room(bar2) && !fadein_exists()) {
      open_set(31);
      con = 4;
    }
  } else if (con == 4) {
    const double n = scr_get_msgno();
    if (n >= 14 && n <= 17) {
      pose(t, "spr_tix_pointing_angry", 0.0015625);
      // pose() writes the slow speed again on each step, so the frame has to be pinned to 1 each
      // time to hold the pointing hand.
      if (auto* tix = actor(t); tix && tix->image_index >= 1) tix->image_index = 1, tix->image_speed = 0;
    } else if (n >= 4) {
      pose(t, "spr_tix_idle");
    }
    if (d_ex() == 0) {
      E().create<obj_fadeout>(E().view.x, E().view.y);
      global.msc = 32;
      // The text is loaded without opening a box here; state 5 starts the talk scene once the
      // screen is black.
      scr_text(32);
      con = 5;
    }
  } else if (con == 5) {
    if (fade_black()) {
      E().with<obj_fadeout>([](obj_fadeout& f) { E().destroy(f); });
      scr_talkscene_start(1);
      con = 6;
    }
  } else if (con == 6) {
    if ((global.msc == 33 || global.msc == 34 || global.msc == 35) && global.choice == 0 && scr_get_msgno() == 2) {
      fade_song(14);
      // The box is hidden, not destroyed, because states 9 and 10 show it again and go on with its
      // conversation.
      if (auto* box = E().first<obj_dialoguer>()) box->visible = false;
      game.init(ws);
      con = 7;
    }
  } else if (con == 7) {
    if (game.slid_in()) {
      loop_song("mus_21points.ogg", 1);
      t2 = 0;
      game.t2 = 0;
      con = 8;
    }
  } else if (con == 8) {
    const bool draw = control_pressed(JUMP) == 1 || control_pressed(ENTER) == 1;
    const bool stand = control_pressed(ACTION) == 1 || control_pressed(SHIFT) == 1;
    // A true result ends the match. A lost one leads to state 9, where a new match can follow, any
    // other to state 10.
    if (game.play(draw, stand)) {
      t2 = 0;
      con = game.lost() ? 9 : 10;
    }
  } else if (con == 9) {
    auto* box = E().first<obj_dialoguer>();
    if (box) box->visible = true;
    // t2 orders the steps: 0 loads the set and 2 pushes the writer on. A new match puts t2 back to
    // 0, so another loss begins with the load again.
    if (t2 == 0) {
      global.msc = 35;
      scr_text(35);
    }
    if (t2 == 2)
      if (auto* w = E().first<obj_writer>()) scr_nextmsg(*w);
    if (global.msc == 36 && scr_get_msgno() == 2) {
      if (box) box->visible = false;
      game.new_match();
      t2 = 0;
      con = 8;
      return;
    }
    t2 += 1;
  } else if (con == 10) {
    t2 += 1;
    auto* box = E().first<obj_dialoguer>();
    if (box && !box->visible) {
      fade_song(14);
      box->visible = true;
    }
    if (t2 >= 2) {
      if (auto* w = E().first<obj_writer>()) {
        scr_nextmsg(*w);
        scr_nextmsg(*w);
      }
      t2 = 0;
      if (auto* bon = actor(b)) bon->x = 120;
      if (auto* mel = actor(m)) mel->x = 160;
      con = 11;
    }
  } else if (con == 11) {
    if (talkscene_exists()) return;
    stop_song();
    pose(t, "spr_tix_itemuse_b", 0.2);
    con = 12;
  } else if (con == 12) {
    auto* tix = actor(t);
    // Frames count from 0, so a sprite of 8 frames is done at index 7.
    if (tix && tix->image_index >= eng::sprite_get_number(tix->sprite_index) - 1) {
      pose(t, "spr_tix_idle");
      pose(b, "spr_bon_itemuse_b");
      layer1 = 0;
      depth = 200;
      t2 = 0;
      con = 13;
    }
  } else if (con == 14) {
    bg_dark = 0;
    const double n = scr_get_msgno();
    if (n >= 7) {
      pose(t, "spr_tix_idle");
      pose(a, n == 23 ? "spr_avery_grinning" : "spr_avery_idle");
      pose(b, "spr_bon_idle");
    }
    if (!E().exists_kind(eng::kind_of<obj_writer>()) && d_ex() == 0) {
      t2 = 0;
      con = 15;
    }
  } else if (con == 15) {
    // Only the grab goes on; a full skill row cannot stop the scene.
    if (control_pressed(GRAB) == 1) {
      snd_play(13);
      fade_song(14);
      pose(b, "spr_bon_grab_f", 0.6);
      t2 = 0;
      con = 16;
    }
  } else if (con == 16) {
    t2 += 1;
    // Tix starts to rise at frame 5 of the grab. When the grab ends, Bon's sprite changes to idle,
    // and the else branch then keeps Tix rising at the same 3 a step.
    if (auto* bon = actor(b); bon && bon->sprite_index == eng::sprite_find("spr_bon_grab_f")) {
      if (bon->image_index >= 3) pose(a, "spr_avery_shocked");
      if (bon->image_index >= 5 && actor(t)) {
        pose(t, "spr_tix_shocked");
        actor(t)->y -= 3;
      }
      if (bon->image_index >= eng::sprite_get_number(bon->sprite_index) - 1) pose(b, "spr_bon_idle");
    } else if (auto* tix = actor(t)) {
      tix->y -= 3;
    }
    if (t2 >= 100) {
      stop_song();
      open_set(38);
      t2 = 0;
      con = 17;
    }
  } else if (con == 17) {
    // State 16 stopped the song, so the playing test lets this start it once even though message 6
    // stays up for many steps.
    if (scr_get_msgno() == 6 && snd_is_playing(global.currentsong[1]) == 0) {
      pose(t, "spr_tix_idle");
      pose(a, "spr_avery_idle2");
      loop_song("mus_chill.ogg", 0.95);
    }
    // With Avery in the party the naming comes one message later.
    const double hold = avery ? 13 : 12;
    // The message stays the same while the naming screen is open, so `named` is what keeps a
    // second screen from being made.
    if (global.msc == 38 && named == 0 && scr_get_msgno() == hold) {
      named = 1;
      global.charname[5] = scr_lang_get_string("global_name_char5");
      E().create<device_namer_ingame>(0, 0)->char_ = 5;
    }
    if (named == 1 && d_ex() == 0 && !E().exists_kind(eng::kind_of<device_namer_ingame>())) {
      E().create<obj_fadeout>(E().view.x, E().view.y)->fadespeed = 0.01;
      t2 = 0;
      con = 18;
    }
  } else if (con == 18) {
    t2 += 1;
    if (t2 >= 300 && fade_black()) {
      drop_actors();
      make_fadein(-0.04);
      E().goto_room(hills26);
      t2 = 0;
      con = 19;
    }
  } else if (con == 19) {
    t2 += 1;
    if (t2 == 80) {
      open_set(39);
      con = 20;
    }
  } else if (con == 20) {
    if (d_ex() != 0 || !leader) return;
    auto* mel = actor(m);
    auto* ave = actor(a);
    if (ave && ave->x < leader->x) {
      ave->x = std::min(double(leader->x), ave->x + 1);
      pose(a, "spr_avery_walking", 0.18);
      face(a, 1);
    }
    if (mel && mel->x > leader->x) {
      mel->x = std::max(double(leader->x), mel->x - 1);
      pose(m, "spr_melphis_walking", 0.18);
      face(m, -1);
    }
    // Melphis reaching the leader ends the scene. Avery is not waited for; the min above only
    // keeps her from walking past.
    if (!mel || mel->x <= leader->x) {
      E().with<obj_caterpillarchar>([&](obj_caterpillarchar& f) {
        f.x = leader->x;
        f.visible = true;
      });
      remove(a);
      remove(m);
      // With slot 1 taken Melphis becomes follower 2 with target 24, otherwise follower 1 with
      // target 12. The slot is read before scr_getchar(4) adds him to the party.
      const bool slot1 = global.char_[1] != 0;
      auto* f = E().create<obj_caterpillarchar>(leader->x, leader->y);
      f->char_ = "Melphis";
      f->myself = slot1 ? 2 : 1;
      f->target = slot1 ? 24 : 12;
      f->depth = leader->depth + f->myself;
      global.cinstance[static_cast<size_t>(f->myself)] = f->id;
      global.flag[15] = 1;
      global.plot += 1;
      remove(b);
      leader->visible = true;
      scr_getchar(4);
      // The save comes after the flag, plot and party are set, so that it holds the finished
      // scene.
      scr_tempsave();
      global.interact = 0;
      E().destroy(*this);
    }
  }
}

// A timeline of 720 steps on t2. The cues tested with == fire once because t2 rises by one per
// call, so the state before must leave t2 at 0.
void obj_tix_cutscene_and_minigame::gift() {
  t2 += 1;
  auto* bon = actor(b);
  if (s == eng::noone && bon) {
    scr_skillget(2, 1);
    auto* g = gift_actor(bon->x - 13, bon->y);
    s = g->id;
    sy = g->y;
    p = 0;
  }
  // With the next line this keeps the background dark from step 30 to step 599.
  if (t2 >= 30) bg_dark = 1;
  if (t2 >= 600) bg_dark = 0;
  if (auto* g = actor(s); g && t2 >= 100) {
    // p is the direction of the bob: at 0.1 a step the stake climbs 3 above sy in about 30 steps,
    // then sinks to 3 below and turns again.
    g->y += p == 0 ? -0.1 : 0.1;
    if (g->y <= sy - 3) p = 1;
    if (g->y >= sy + 3) p = 0;
  }
  if (t2 == 70) snd_play(68);
  if (t2 == 120) snd_play(67);
  if (t2 == 430) snd_play(69);
  if (t2 >= 70) {
    // Swings between 0 and 0.5, 40 steps each way, with sp as the direction. on_draw uses it as
    // the share of blue in the tint.
    s_flash += sp == 0 ? 0.0125 : -0.0125;
    if (s_flash >= 0.5) sp = 1;
    if (s_flash <= 0) sp = 0;
  }
  if (t2 == 130) pose(b, "spr_bon_shocked", 0.2);
  if (!distrust()) {
    if (t2 == 80) pose(t, "spr_tix_shocked");
    if (t2 == 100) pose(a, "spr_avery_shocked");
    if (t2 == 110) pose(m, "spr_melphis_hurt");
    if (t2 == 230) pose(m, "spr_melphis_idle");
  }
  if (t2 < 720) return;
  // on_draw tints Bon only in state 13, so the last tint would stay on the actor if it were not
  // reset here.
  if (auto* mk = actor(b)) mk->image_alpha = 1, mk->image_blend = eng::c_white;
  if (!distrust()) {
    loop_song("mus_mystery.ogg", 1);
    remove(s);
    open_set(37);
    t2 = 0;
    con = 14;
    return;
  }
  // The distrust route ends here: nobody joins, and the hidden party is shown again in place of
  // the actor.
  remove(s);
  remove(b);
  global.flag[15] = 1;
  global.plot += 1;
  hide_party(false);
  scr_tempsave();
  global.interact = 0;
  E().destroy(*this);
}

void obj_tix_cutscene_and_minigame::on_draw_begin() {
  // The bar's background dims under the actors.
  layer0 = bg_dark == 1 ? std::max(0.5, layer0 - 0.0125) : std::min(1.0, layer0 + 0.0125);
  // layer0 moves by 0.0125 a draw between 1 and 0.5, so full dimming takes 40 draws and ends as
  // black at alpha 0.5. At 1 there is nothing to draw.
  if (layer0 < 1) {
    const double alpha = eng::draw_get_alpha();
    const int colour = eng::draw_get_colour();
    eng::draw_set_alpha(1 - layer0);
    eng::draw_set_colour(eng::c_black);
    const eng::View& v = E().view;
    eng::draw_rectangle(v.x - 10, v.y - 10, v.x + v.w + 10, v.y + v.h + 10, false);
    // Alpha and colour are shared by everything that draws, so the values found on entry are put
    // back.
    eng::draw_set_alpha(alpha);
    eng::draw_set_colour(colour);
  }
}

void obj_tix_cutscene_and_minigame::on_draw() {
  if (con == 13) {
    if (t2 >= 80) layer1 = std::min(2.0, layer1 + 0.0125);
    const int tint = eng::merge_colour(eng::c_white, eng::c_blue, s_flash);
    if (auto* g = actor(s)) {
      // 0.00625 a draw takes the stake from full alpha to 0 in 160 draws, before the window of 220
      // steps closes.
      if (t2 >= 300 && t2 < 520) g->image_alpha = std::max(0.0, g->image_alpha - 0.00625);
      g->image_blend = tint;
      if (t2 >= 70) draw_aura(*g, g->image_index, blue_white, aura_siner);
    }
    if (auto* bon = actor(b)) {
      bon->image_blend = tint;
      if (t2 >= 70) draw_aura(*bon, bon->image_index, blue_white, aura_siner_b);
    }
  }
  // State 15 waits without a time limit for GRAB, so the prompt shows the bound button or key
  // until it is pressed.
  if (con == 15) {
    const int colour = eng::draw_get_colour();
    scr_lang_draw_set_font("main");
    eng::draw_set_halign(eng::fa_left);
    eng::draw_set_colour(eng::c_white);
    const eng::View& v = E().view;
    if (pausemenu::gamepad_connected())
      eng::draw_sprite(static_cast<int>(getbuttonsprite(global.input_g[GRAB], 0)), 0, v.x + 12, 193);
    else
      draw_text_outline(v.x + 12, 193, "[" + pausemenu::bound_key_caption(global.input_k[GRAB]) + "]", eng::c_black);
    eng::draw_set_colour(colour);
  }
  // Both calls are made in every state, not just during the match, and are given con each time.
  game.animate(con);
  game.render(con, E().view.x);
}
