/*
 * Gives the story's scenes their common steps. A scene can take the controls, swap the hidden
 * party for markers, fill the message buffer, open a box and wait for it to close, then finish
 * through scene_end_restore or scene_battle_start, which show the party again and release the
 * controls. State is shared through global (interact, msc, msg, currentsong) and through the
 * scene's own holding and marker ids. Those ids are looked up again at each use, so a lookup may
 * come back null.
 */
#include "story/scene.h"

#include <sstream>

#include "core/audio_functions.h"

#include "core/draw_functions.h"
#include "core/effects.h"
#include "dialogue/message_sets.h"
#include "engine/runtime/mathutil.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "core/obj_gamecontroller.h"
#include "core/party.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "frontend/device_namer_ingame.h"
#include "overworld/doors.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/stand_ins.h"

QM_REGISTER_KIND(obj_scene);

namespace {
eng::Engine& E() { return eng::engine(); }
}  // namespace

obj_scene::obj_scene() {
  visible = true;
  sprite_index = -1;
}

// t is not part of the text, so a scene that merely counts frames reads as unchanged.
std::string obj_scene::watch_state() const {
  std::ostringstream out;
  out << kind_name_str() << " con " << con << " interact " << global.interact << " msc " << global.msc
      << " msgno " << scene_msgno();
  return out.str();
}

// ---------------------------------------------------------------- controls

void scene_take_controls(obj_scene& self) {
  global.interact = 1;
  self.holding = 1;
}

bool other_scene_holds(const obj_scene& self) {
  for (eng::Instance* i : E().all(eng::kind_of<obj_scene>()))
    if (i != &self && i->alive && static_cast<obj_scene*>(i)->holding == 1) return true;
  return false;
}

obj_mainchar* scene_leader() { return E().first<obj_mainchar>(); }

obj_marker* scene_marker(double x, double y, int sprite, double depth) {
  obj_marker* mk = scr_marker(x, y, sprite);
  mk->depth = depth;
  return mk;
}

// Keep the marker's id: scene_end_restore takes it to set the leader down where the marker ended.
// The leader's own position does not change here.
obj_marker* scene_mark_leader(int sprite) {
  obj_mainchar* l = scene_leader();
  if (!l) return nullptr;
  obj_marker* mk = scene_marker(l->x, l->y, sprite);
  mk->image_xscale = l->image_xscale;
  l->visible = false;
  l->velX = 0;
  return mk;
}

void scene_pose(obj_marker* marker, const char* sprite, double speed) {
  if (!marker) return;
  const int s = eng::sprite_find(sprite);
  if (marker->sprite_index != s) marker->image_index = 0;
  marker->sprite_index = s;
  marker->image_speed = speed;
}

eng::InstanceId scene_fade_out(double speed) {
  auto* cover = E().create<obj_fadeout>(E().view.x, E().view.y);
  cover->fadespeed = speed;
  return cover->id;
}

// The tolerant comparison matters when alpha is built from small steps: 0.1 added ten times gives
// slightly less than 1. A cover that is gone counts as not black.
bool scene_fade_black(eng::InstanceId cover) {
  const auto* c = E().find<obj_fadeout>(cover);
  return c && eng::approx_ge(c->image_alpha, 1);
}

void scene_remove(eng::InstanceId& handle) {
  if (eng::Instance* i = E().find(handle)) E().destroy(*i);
  handle = eng::noone;
}

// Destroys each obj_marker there is, whichever scene or prop it belongs to.
void scene_remove_all_markers() {
  E().with<obj_marker>([](obj_marker& mk) { E().destroy(mk); });
}

obj_marker* scene_actor(eng::InstanceId handle) { return E().find<obj_marker>(handle); }

void scene_pose(eng::InstanceId handle, int sprite, double speed) {
  obj_marker* mk = scene_actor(handle);
  if (!mk) return;
  if (mk->sprite_index != sprite) mk->image_index = 0;
  mk->sprite_index = sprite;
  mk->image_speed = speed;
}

void scene_hide_party(bool hidden) {
  if (obj_mainchar* l = scene_leader()) {
    l->visible = !hidden;
    if (hidden) l->velX = 0;
  }
  E().with<obj_caterpillarchar>([&](obj_caterpillarchar& f) { f.visible = !hidden; });
}

eng::InstanceId scene_wall(double x, double y, double scale) {
  auto* wall = E().create<obj_tile>(x, y);
  // The wall block: a 20 x 20 solid, never drawn, stretched downward.
  wall->sprite_index = eng::sprite_find("spr_wallblock");
  wall->visible = false;
  wall->image_yscale = scale;
  // Comes after the sprite and scale, since these decide the area the wall covers.
  E().collision().moved(*wall);
  return wall->id;
}

// ---------------------------------------------------------------- conversations

void scene_open_box() { E().create<obj_dialoguer>(0, 0); }

// The buffer is filled before the box opens; msc is what scene_name_at_hold later compares with
// its set.
void scene_open_set(double set) {
  global.msc = set;
  scr_text(set);
  scene_open_box();
}

// A portrait takes slot 0 and pushes the texts on by one: face 3 with three texts fills slots 0 to
// 3, face 0 fills 0 to 2. Slots beyond these keep their old content, so the last text must end the
// conversation itself.
void scene_say(int face, int expression, std::initializer_list<std::string> texts) {
  int slot = 0;
  global.fc = 0;
  if (face == 1) scr_aveface(slot++, expression);
  if (face == 3) scr_melface(slot++, expression);
  for (const std::string& t : texts) global.msg[static_cast<size_t>(slot++)] = t;
}

bool scene_box() { return d_ex() != 0; }

double scene_msgno() { return scr_get_msgno(); }

// Can be called every frame: it acts when set and message both match and no naming screen exists.
// A char_id of 4 presets charname[4] from the key global_name_char4.
bool scene_name_at_hold(double set, double msgno, int char_id) {
  if (!eng::approx_eq(global.msc, set) || scene_msgno() != msgno) return false;
  if (E().exists_kind(eng::kind_of<device_namer_ingame>())) return false;
  auto* namer = E().create<device_namer_ingame>(0, 0);
  namer->char_ = char_id;
  global.charname[static_cast<size_t>(char_id)] = scr_lang_get_string("global_name_char" + std::to_string(char_id));
  return true;
}

// Overwrites slot 0 of the message buffer. With ws 53 the text starts 113 px into the view.
obj_writer* scene_caption(const std::string& text, double ws) {
  global.msg[0] = text;
  const eng::View& v = E().view;
  auto* w = E().create<obj_writer>(v.x + 60 + ws, v.y + 120);
  w->depth = -10000;
  return w;
}

// ---------------------------------------------------------------- blinks

void scene_blink(eng::Instance& marker, double& clock, double rate) {
  // The higher limit is tested first, otherwise the clock would never be reset. At rate 0.0046875
  // the clock passes 1 on call 214 and 1.025 on call 219, so frame 1 shows for 5 calls.
  clock += rate;
  if (eng::approx_ge(clock, 1.025)) {
    marker.image_index = 0;
    clock = 0;
  } else if (eng::approx_ge(clock, 1)) {
    marker.image_index = 1;
  }
}

// ---------------------------------------------------------------- skip

SkipKeys skip_keys_now() {
  SkipKeys k;
  k.any_key = E().input().any_key_pressed();
  k.jump = control_pressed(4) != 0;
  k.action = control_pressed(5) != 0;
  k.menu = control_pressed(6) != 0;
  k.escape = control_pressed(11) != 0;
  return k;
}

bool skip_step(double& skip, double page, const SkipKeys& keys) {
  // Tested before the prompt is raised, so one press cannot do both: MENU at skip 0 only shows the
  // prompt, and the next MENU or escape press skips.
  if (skip == 1 && (keys.menu || keys.escape)) return true;
  if ((keys.any_key || keys.jump || keys.action || keys.menu) && skip == 0) skip = 1;
  if (page < 2) skip = 0;
  return false;
}

SkipPrompt skip_prompt(double ws) {
  SkipPrompt p;
  const eng::View& v = E().view;
  const auto* pads = E().first<obj_gamecontroller>();
  const std::string form = scr_lang_get_string("obj_story_draw0");
  // With a pad, a space replaces the key's name and the button is drawn as a sprite, 4 px left of
  // and 2 px below the text's position.
  if (pads && pads->gamepad_active == 1) {
    p.text = scr_get_subst_string(form, std::string(" "));
    p.text_x = v.x + ws + 44;
    p.glyph = true;
    p.glyph_x = v.x + ws + 40;
    p.glyph_y = v.y + 40;
    p.glyph_sprite = getbuttonsprite(global.input_g[6], 0);
  } else {
    p.text = scr_get_subst_string(form, "[" + key_caption(global.input_k[6]) + "]");
    p.text_x = v.x + ws + 42;
  }
  p.text_y = v.y + 38;
  return p;
}

void draw_skip_prompt(double skip, double ws) {
  if (skip != 1) return;
  const SkipPrompt p = skip_prompt(ws);
  scr_lang_draw_set_font("main");
  eng::draw_set_halign(eng::fa_left);
  eng::draw_set_valign(eng::fa_top);
  eng::draw_set_colour(eng::c_white);
  draw_text_shadow(p.text_x, p.text_y, p.text, 1);
  if (p.glyph) eng::draw_sprite(static_cast<int>(p.glyph_sprite), 0, p.glyph_x, p.glyph_y);
}

// ---------------------------------------------------------------- party changes

obj_caterpillarchar* scene_join(int char_id, const std::string& name) {
  obj_mainchar* l = scene_leader();
  // Chosen before scr_getchar changes the party. Slot 1 gets target 12 and slot 2 gets 24, with a
  // depth 1 or 2 above the leader's.
  const size_t slot = global.char_[1] == 0 ? 1 : 2;
  auto* fol = E().create<obj_caterpillarchar>(l ? l->x : 0, l ? l->y : 0);
  fol->myself = static_cast<double>(slot);
  fol->target = 12 * static_cast<double>(slot);
  fol->char_ = name;
  if (l) fol->depth = l->depth + static_cast<double>(slot);
  global.cinstance[slot] = fol->id;
  scr_getchar(char_id);
  return fol;
}

void scene_leave(int keep) {
  E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { E().destroy(c); });
  global.cinstance[1] = eng::noone;
  global.cinstance[2] = eng::noone;
  // Comes before scene_join, which looks at the party to choose a slot. names is indexed by
  // character id, so keep 4 brings back "Melphis".
  scr_losechar();
  if (keep == 0) return;
  static const char* const names[] = {"", "", "Avery", "Roui", "Melphis", "Tix"};
  scene_join(keep, keep >= 0 && keep < 6 ? names[keep] : "Avery");
}

// ---------------------------------------------------------------- end restore

void scene_end_restore(obj_scene& self, eng::InstanceId leader_marker) {
  obj_mainchar* l = scene_leader();
  if (l) {
    // The leader moves first, since the followers are teleported onto the leader afterwards and
    // the marker itself is removed further down.
    if (eng::Instance* mk = E().find(leader_marker)) {
      l->x = mk->x;
      l->y = mk->y;
      E().collision().moved(*l);
    }
    l->visible = true;
    l->cutscene = 0;
  }
  E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) {
    scr_cinstance_teleport(c);
    c.image_alpha = 1;
    c.visible = true;
  });
  scene_remove_all_markers();
  // f, s, w and w2 keep their values; a scene that made a fade or walls has to remove them itself.
  self.a = self.b = self.m = self.k = self.p = self.r = eng::noone;
  global.interact = 0;
  self.holding = 0;
}

// ---------------------------------------------------------------- the current song

void scene_song_loop(const std::string& file, double pitch) {
  // Has to run before currentsong[1] is overwritten, as that is the handle by which the old song
  // is stopped.
  scene_song_stop();
  global.currentsong[0] = mus_init(file);
  global.currentsong[1] = mus_loop(global.currentsong[0]);
  if (pitch != 1) snd_pitch(global.currentsong[1], pitch);
}

void scene_song_fade(double frames) { snd_volume(global.currentsong[1], 0, frames); }

void scene_song_stop() { snd_stop(global.currentsong[1]); }

bool scene_song_playing() { return snd_is_playing(global.currentsong[1]) != 0; }

// ---------------------------------------------------------------- battles

SceneBattleLinks& scene_battle_links() {
  static SceneBattleLinks links;
  return links;
}

// Unlike scene_end_restore, this shows the leader and followers where they stood while hidden, not
// where the markers ended.
void scene_battle_start(obj_scene& self, double encounter, double specialbattle, double x, double y) {
  global.encounter = encounter;
  global.specialbattle = specialbattle;
  if (scene_battle_links().spawn) scene_battle_links().spawn(encounter, x, y);
  // The party is real again where markers played it.
  E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { c.visible = true; });
  if (obj_mainchar* l = scene_leader()) {
    l->visible = true;
    l->cutscene = 0;
  }
  scene_remove_all_markers();
  self.a = self.b = self.m = self.k = self.p = self.r = eng::noone;
  scr_battle_start(encounter, specialbattle);
  global.interact = 0;
  self.holding = 0;
}
