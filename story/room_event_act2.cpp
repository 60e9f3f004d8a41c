/*
 * Plays two cutscenes for a placed trigger, a step per call: room_event_act2 picks the scene by
 * room name, and the scene advances through self.con. Markers stand in for hidden party members;
 * their ids live in the trigger's a, b and m, so they are looked up again by id and may be null. A
 * scene takes the controls for its talk, waits for the box to close, then gives them back and
 * destroys the trigger.
 */
#include "story/room_event_act2.h"

#include "core/effects.h"
#include "core/global.h"
#include "core/lang.h"
#include "core/party.h"
#include "core/save.h"
#include "dialogue/message_sets.h"
#include "engine/runtime/collision.h"
#include "overworld/examine.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "story/flags.h"
#include "story/obj_room_event.h"

namespace {

eng::Engine& E() { return eng::engine(); }
obj_marker* actor(eng::InstanceId id) { return E().find<obj_marker>(id); }

// The first follower carrying this name, or null. The loop visits all followers, so the test on
// out keeps a later match from replacing the first.
obj_caterpillarchar* follower_of(const char* name) {
  obj_caterpillarchar* out = nullptr;
  E().with<obj_caterpillarchar>([&](obj_caterpillarchar& f) {
    if (!out && f.char_ == name) out = &f;
  });
  return out;
}

// Restarts the animation only when the sprite changes, so a walking pose can be set again on every
// call without sticking at frame 0.
void pose(obj_marker& mk, const char* name, double speed) {
  const int sprite = field::sprite(name);
  if (mk.sprite_index != sprite) mk.image_index = 0;
  mk.sprite_index = sprite;
  mk.image_speed = speed;
}

obj_marker* shadowed(double x, double y, int sprite) {
  obj_marker* mk = scene_marker(x, y, sprite);
  scr_shadowadd(mk->id);
  return mk;
}

void hide_followers() {
  E().with<obj_caterpillarchar>([](obj_caterpillarchar& f) { f.visible = false; });
}

// The end of the hills34 scene: the controls back, the story on, a
// temporary save, and the save point back at the trigger.
void hills34_end(obj_room_event& self) {
  // Runs first because it sets the leader down where marker b stands and then removes the markers.
  // The trigger goes last, as its x and y still place the save point.
  scene_end_restore(self, self.b);
  global.plot += 1;
  scr_tempsave();
  E().create<obj_savepoint>(self.x, self.y);
  E().destroy(self);
}

// After con 0 scr_murderer chooses between two versions of the scene, and the same con number
// means a different step in each.
void hills34(obj_room_event& self) {
  obj_mainchar* l = scene_leader();
  if (!l) return;
  if (self.con == 0) {
    if (global.plot >= 16 || scr_havechar(4) == 0) {
      E().destroy(self);
      return;
    }
    E().with<obj_savepoint>([](obj_savepoint& s) { E().destroy(s); });
    self.con = 1;
    return;
  }
  if (scr_murderer() != 0) {
    if (self.con == 1) {
      scene_take_controls(self);
      obj_marker* b = shadowed(l->x, l->y - 1, 84);
      b->image_xscale = l->image_xscale;
      self.b = b->id;
      // Starts 100 px to the right of b and closes in by 2 px a call in con 4, so it arrives after
      // 50 calls.
      obj_marker* m = shadowed(l->x + 100, l->y - 1, 126);
      m->image_xscale = -1;
      self.m = m->id;
      l->visible = false;
      l->velX = 0;
      hide_followers();
      self.con = 2;
    } else if (self.con == 2) {
      scene_say(3, 2, {scr_lang_get_string("obj_faintcutscene7"), scr_lang_get_string("obj_faintcutscene8"),
                       scr_lang_get_string("obj_faintcutscene9")});
      scene_open_box();
      self.con = 3;
    } else if (self.con == 3) {
      if (!scene_box()) self.con = 4;
    } else if (self.con == 4) {
      obj_marker* m = actor(self.m);
      obj_marker* b = actor(self.b);
      if (!m || !b) {
        hills34_end(self);
        return;
      }
      m->y = b->y;
      pose(*m, "spr_melphis_walking", 0.18);
      m->image_xscale = -1;
      m->x -= 2;
      E().collision().moved(*m);
      if (m->x <= b->x) hills34_end(self);
    }
    return;
  }
  obj_marker* m = actor(self.m);
  obj_marker* a = actor(self.a);
  if (a && a->velX != 0 && a->x >= self.x + 30) {
    a->velX = 0;
    pose(*a, "spr_avery_back", 0);
  }
  if (self.con == 1) {
    obj_caterpillarchar* f = follower_of("Melphis");
    const double fx = f ? f->x : l->x, fy = f ? f->y : l->y;
    m = shadowed(fx + 20, fy, 115);
    m->image_speed = 0.18;
    self.m = m->id;
    if (f) f->visible = false;
    self.con = 2;
    return;
  }
  // Melphis goes to his place by the view and looks out at the city, also
  // while the talk has begun before he got there.
  if (m && (self.con == 2 || (self.con == 3 && scene_box()))) {
    // Once the box has closed this must not run: it would cancel the walk back that con 3 starts
    // below. The sprite test lets the stop happen once.
    if (m->x < self.x - 30) {
      m->velX = 2;
    } else if (m->sprite_index != field::sprite("spr_melphis_back")) {
      m->velX = 0;
      pose(*m, "spr_melphis_back", 0);
    }
  }
  if (self.con == 2) {
    if (l->x < self.x) return;
    // con stays 2 through the whole wait, so holding marks that the controls are already taken;
    // without the test t would return to 0 on every call.
    if (self.holding == 0) {
      scene_take_controls(self);
      l->velX = 0;
      self.t = 0;
    }
    self.t += 1;
    if (self.t == 2) {
      obj_marker* b = shadowed(l->x, l->y, 87);
      self.b = b->id;
      l->visible = false;
      l->velX = 0;
      if (obj_caterpillarchar* af = scr_havechar(2) != 0 ? follower_of("Avery") : nullptr) {
        a = shadowed(af->x, af->y, 24);
        a->image_speed = 0.18;
        a->velX = 1;
        self.a = a->id;
      }
      hide_followers();
      E().with<obj_marker>([](obj_marker& mk) { mk.depth = 100; });
    }
    if (self.t == 80) {
      if (scr_havechar(2) != 0) {
        scene_say(3, 0, {scr_lang_get_string("obj_room_event11_0"), scr_lang_get_string("obj_room_event11_1"),
                         scr_lang_get_string("obj_room_event11_2"), scr_lang_get_string("obj_room_event11_3"),
                         scr_lang_get_string("obj_room_event11_4")});
      } else {
        // The "%" is added because this text closes the talk here, while with Avery two more texts
        // follow it.
        scene_say(3, 0, {scr_lang_get_string("obj_room_event12_0"), scr_lang_get_string("obj_room_event11_2") + "%"});
      }
      scene_open_box();
      self.con = 3;
    }
  } else if (self.con == 3) {
    if (scene_box()) return;
    if (m) {
      l->y = m->y;
      E().collision().moved(*l);
      pose(*m, "spr_melphis_walking", 0.18);
      m->image_xscale = 1;
      m->velX = 1;
    }
    if (a) {
      pose(*a, "spr_avery_walking", 0.18);
      a->image_xscale = -1;
      a->velX = -1;
    }
    if (!m || m->x >= l->x) hills34_end(self);
  }
}

// Runs only at level 2 with the leader on the ground; the test is repeated on every call, so the
// scene stands still while it fails. The marker's entrance and exit follow the message number of
// the talk.
void skill_hint(obj_room_event& self) {
  obj_mainchar* l = scene_leader();
  if (!l || global.lvl != 2 || l->grounded != 1) return;
  if (global.flag[fl::skill_hint_given] > 0 || global.flag[fl::avery_knowledge] == 2) {
    E().destroy(self);
    return;
  }
  const eng::View& v = E().view;
  obj_marker* m = actor(self.m);
  // Only a marker walking right is dropped here; the one entering starts at this same edge, moving
  // left.
  if (m && m->velX > 0 && m->x > v.x + v.w + 20) {
    scene_remove(self.m);
    m = nullptr;
  }
  if (self.con == 0) {
    if (global.interact != 0 || l->x < self.x) return;
    global.msc = 52;
    scr_text(52);
    scene_take_controls(self);
    l->velX = 0;
    scene_open_box();
    self.con = 1;
  } else if (self.con == 1) {
    if (scene_box()) {
      if (scr_havechar(2) == 0) return;
      const double n = scene_msgno();
      // Enters on message 5 or 6. The test on self.m keeps it from being made twice, and the upper
      // bound keeps it from coming back after it has left.
      if (n >= 5 && self.m == eng::noone && n < 7) {
        m = scene_marker(v.x + v.w + 20, 91, 115);
        m->image_xscale = -1;
        m->image_speed = 0.16;
        m->velX = -1;
        self.m = m->id;
      }
      if (m && n < 7 && m->velX < 0 && m->x <= 1060) {
        m->velX = 0;
        pose(*m, "spr_melphis_idle", 0);
      }
      // velX is 0 if the marker had reached x 1060 and -1 if the messages went on faster; either
      // way it turns round here, once.
      if (m && n >= 7 && m->velX <= 0) {
        pose(*m, "spr_melphis_walking", 0.16);
        m->image_xscale = 1;
        m->velX = 1;
      }
      return;
    }
    // A marker still in view walks off to the right on its own.
    if (m) {
      pose(*m, "spr_melphis_walking", 0.16);
      m->image_xscale = 1;
      m->velX = 1;
    }
    // The leader was never hidden, so the controls are given back by hand without
    // scene_end_restore.
    global.interact = 0;
    self.holding = 0;
    global.flag[fl::skill_hint_given] = 1;
    E().destroy(self);
  }
}

}  // namespace

bool room_event_act2(obj_room_event& self) {
  const std::string& room = E().room_name();
  if (room == "room_hills34") {
    hills34(self);
  } else if (room == "room_forest11") {
    skill_hint(self);
  } else {
    return false;
  }
  return true;
}
