#include "story/obj_kofcy_cutscene1.h"

#include <algorithm>
#include <sstream>

#include "core/global.h"
#include "core/party.h"
#include "dialogue/message_sets.h"
#include "engine/runtime/collision.h"
#include "overworld/actor.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/music.h"
#include "story/flags.h"
#include "story/kofcy_links.h"

QM_REGISTER_KIND(obj_kofcy_cutscene1);

namespace {

eng::Engine& E() { return eng::engine(); }
obj_marker* actor(eng::InstanceId id) { return E().find<obj_marker>(id); }

void pose(obj_marker& mk, const char* name, double speed, double dir) {
  const int sprite = field::sprite(name);
  if (mk.sprite_index != sprite) mk.image_index = 0;
  mk.sprite_index = sprite;
  mk.image_speed = speed;
  mk.image_xscale = dir < 0 ? -1 : 1;
}

// An actor that steps out of the leader to the right.
eng::InstanceId step_out(const obj_mainchar& l, const char* walking) {
  obj_marker* mk = scene_marker(l.x, l.y, field::sprite(walking), 101);
  mk->image_speed = 0.18;
  mk->velX = 2;
  return mk->id;
}

}  // namespace

obj_kofcy_cutscene1::obj_kofcy_cutscene1() {
  sprite_index = field::sprite("spr_kofcy_flying");
  image_speed = 0.15;
}

std::string obj_kofcy_cutscene1::watch_state() const {
  std::ostringstream out;
  out << obj_scene::watch_state() << " x " << x;
  return out.str();
}

bool obj_kofcy_cutscene1::carrying() const { return sprite_index == field::sprite("spr_kofcy_flying_melphis"); }

void obj_kofcy_cutscene1::on_create() {
  has_avery = scr_havechar(2);
  // Without Melphis there is nobody to take (a party that never had him
  // here): the scene leaves the controls alone rather than wait for ever.
  if (global.plot >= 17 || scr_murderer() != 0 || global.flag[fl::avery_knowledge] == 2 || scr_havechar(4) == 0) {
    E().destroy(*this);
    return;
  }
  // He hovers ahead of the party, wherever it came in.
  if (obj_mainchar* l = scene_leader()) x = std::min(l->x + 100, E().room_width - 60);
  scene_song_stop();
  hold_spiders();
  scene_song_loop("mus_kofcy.ogg");
  scene_take_controls(*this);
}

void obj_kofcy_cutscene1::hold_spiders() {
  // The spawner may make its spiders after the scene: each is taken up as it appears.
  for (eng::Instance* s : scene_spiders())
    if (std::find(held.begin(), held.end(), s->id) == held.end()) held.push_back(s->id);
  for (eng::InstanceId id : held)
    if (eng::Instance* s = E().find(id)) spider_hold(*s, -50);
}

bool obj_kofcy_cutscene1::spiders_down() {
  bool all = true;
  for (eng::InstanceId id : held) {
    eng::Instance* s = E().find(id);
    if (!s) continue;
    if (spider_held(*s)) {
      if (s->y < 180) {
        s->y = std::min(180.0, s->y + 3);
        E().collision().moved(*s);
      } else {
        spider_release(*s);
      }
    }
    if (!spider_landed(*s)) all = false;
  }
  return all;
}

void obj_kofcy_cutscene1::on_update() {
  obj_mainchar* l = scene_leader();
  if (!l) return;
  obj_marker* av = actor(a);
  obj_marker* mel = actor(m);
  if (av && av->sprite_index == field::sprite("spr_avery_idle")) scene_blink(*av, blinkt_a, blink_rate::avery);
  if (mel && mel->sprite_index == field::sprite("spr_melphis_idle")) scene_blink(*mel, blinkt_m, blink_rate::melphis);

  if (con >= 1) {
    // Once he flies the song fades; Melphis is taken when he reaches him.
    if (x != xprevious) scene_song_fade(14);
    if (mel && mel->x >= x) {
      sprite_index = field::sprite("spr_kofcy_flying_melphis");
      scene_remove(m);
      mel = nullptr;
    }
  }

  if (con == 0) {
    hold_spiders();
    E().with<obj_caterpillarchar>([](obj_caterpillarchar& f) { f.visible = false; });
    if (scr_havechar(2) != 0) a = step_out(*l, "spr_avery_walking");
    m = step_out(*l, "spr_melphis_walking");
    t = 0;
    con = 0.5;
  } else if (con == 0.5) {
    t += 1;
    if (av && av->velX != 0 && av->x >= l->x + 15) {
      av->velX = 0;
      pose(*av, "spr_avery_idle", 0, 1);
    }
    if (mel && mel->velX != 0 && mel->x >= l->x + 40) {
      mel->velX = 0;
      pose(*mel, "spr_melphis_idle", 0, 1);
    }
    hold_spiders();
    if (t >= 80) {
      global.msc = 62;
      scr_text(62);
      scene_open_box();
      t = 0;
      con = 1;
    }
  } else if (con == 1) {
    const double msgno = scene_msgno();
    if (mel) {
      if (msgno == 14) pose(*mel, "spr_melphis_idle", 0, -1);
      if (msgno >= 15) walking = 1;
      // Once he set off he goes on to Kofcy, even when the box was paged
      // through before he got there.
      if (walking == 1) {
        mel->velX = 2;
        pose(*mel, "spr_melphis_walking", 0.18, 1);
      }
    }
    if (av) {
      if (msgno == 15) {
        pose(*av, "spr_avery_touch", 0, 1);
        av->image_index = 3;
      }
      if (msgno == 18) {
        pose(*av, "spr_avery_notsure", 0, 1);
        if (carrying()) x += 4;
      }
    }
    if (!scene_box() && carrying()) {
      t = 0;
      con = 2;
    }
  } else if (con == 2 || con == 3) {
    // He flies on until he is out of sight, however soon the spiders land.
    if (carrying()) x += 4;
    if (av) {
      if (av->x > l->x) {
        av->velX = -2;
        pose(*av, "spr_avery_walking", 0.18, -1);
      } else {
        av->velX = 0;
        pose(*av, "spr_avery_idle", 0, 1);
      }
    }
    const bool down = spiders_down();
    if (con == 2 && down) con = 3;
    if (con == 3 && scr_offscreen(x, y, 70)) con = 4;
  } else if (con == 4) {
    finish();
  }
}

void obj_kofcy_cutscene1::finish() {
  scene_remove(a);
  // Melphis leaves for good; Avery, if he came, walks on as the only companion.
  scene_leave(has_avery == 1 ? 2 : 0);
  scene_song_stop();
  global.plot += 1;
  global.interact = 0;
  holding = 0;
  E().create<obj_musicler_forest>(0, 0);
  E().destroy(*this);
}
