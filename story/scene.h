#pragma once
// What every scene of the story shares: its fields, the marker actors that
// play hidden characters, conversations, waits, naming at hold messages,
// captions, the two-press skip, the battle start, companions joining and
// leaving, and the end restore that gives the controls back.
#include <functional>
#include <string>

#include "engine/runtime/engine.h"
#include "overworld/actor.h"

class obj_caterpillarchar;
class obj_mainchar;
class obj_writer;

// The base of every scene. A scene is a state machine on `con`; the fields
// are those the scenes share, each scene using the ones it needs.
class obj_scene : public eng::Instance {
  QM_KIND(obj_scene, eng::Instance)
 public:
  double con = 0;
  double t = 0, t2 = 0, timer_ = 0, timer1 = 0;
  // Marker actors and props: b the protagonist, a Avery, m or p Melphis,
  // k Kofcy, r a second protagonist or a new follower, s a prop, f a fade.
  eng::InstanceId a = eng::noone, b = eng::noone, m = eng::noone, k = eng::noone, p = eng::noone,
                  r = eng::noone, s = eng::noone, f = eng::noone;
  eng::InstanceId w = eng::noone, w2 = eng::noone;  // walls
  double ws = 0;                                    // 53 in the wide mode
  double skip = 0;                                  // the two-press skip: 1 prompt shown
  double blinkt_a = 0, blinkt_m = 0, blinkt_t = 0;
  // 1 while this scene holds the controls (other scenes wait for it).
  double holding = 0;

  obj_scene();
  // What the scene watchdog of the tests reports and compares: the state.
  virtual std::string watch_state() const;
};

// ---- taking the controls

// interact 1, the scene marked as holding them.
void scene_take_controls(obj_scene& self);
// 1 while another scene than `self` holds the controls.
bool other_scene_holds(const obj_scene& self);
// The leader, or null.
obj_mainchar* scene_leader();
// A marker on the leader's place showing `sprite`, the leader hidden and stopped.
obj_marker* scene_mark_leader(int sprite);
// A marker of sprite at (x, y): animation stopped, depth 100.
obj_marker* scene_marker(double x, double y, int sprite, double depth = 100);
// A marker's pose: a named sprite from its first frame (when it changes) at a speed.
void scene_pose(obj_marker* marker, const char* sprite, double speed);
// A fade-out cover over the view darkening by `speed` a frame, and whether it is black.
eng::InstanceId scene_fade_out(double speed);
bool scene_fade_black(eng::InstanceId cover);
// Removes one actor handle (and sets it to none), or every marker at once.
void scene_remove(eng::InstanceId& handle);
void scene_remove_all_markers();
// The marker of a handle, or null when it is gone.
obj_marker* scene_actor(eng::InstanceId handle);
// A marker shows the pose `sprite` at `speed`; a new pose starts at frame 0.
void scene_pose(eng::InstanceId handle, int sprite, double speed = 0);
// Hides or shows the leader (stopped when hidden) and every follower.
void scene_hide_party(bool hidden);
// A wall: an obj_tile at (x, y), 16 px wide, stretched vertically by `scale` (20 px a unit).
eng::InstanceId scene_wall(double x, double y, double scale);

// ---- conversations and waits

// A conversation on the message buffer as the caller filled it.
void scene_open_box();
// A conversation of message set `set` (msc set to it).
void scene_open_set(double set);
// Fills msg from slot 0 with a portrait change (face id 1 Avery, 3 Melphis,
// 0 none) then the texts of the keys; the last gets the closing "/%" it has.
void scene_say(int face, int expression, std::initializer_list<std::string> texts);
// 1 while a dialogue box exists.
bool scene_box();
// The writer's message number, -1 without a writer.
double scene_msgno();
// At the hold message `msgno` of set `set`: opens the naming screen for
// `char_id` once, with its default name preset. True in the frame it opens.
bool scene_name_at_hold(double set, double msgno, int char_id);

// A caption: msg[0] = text, a writer without a box at the view's (60 + ws, 120),
// in front of everything.
obj_writer* scene_caption(const std::string& text, double ws);

// ---- blinking of idle markers
namespace blink_rate {
constexpr double avery = 0.0046875, melphis = 0.003125, tix = 0.00625;
}
// Steps a blink clock and shows frame 1 (eyes closed) from 1, frame 0 again from 1.025.
void scene_blink(eng::Instance& marker, double& clock, double rate);

// ---- the two-press skip
struct SkipKeys {
  bool any_key = false;  // any keyboard key pressed this frame
  bool jump = false, action = false, menu = false, escape = false;
};
// The keys of this frame.
SkipKeys skip_keys_now();
// One frame of the skip: true when the scene skips now. `page` is the page
// counter (t or timer); below 2 it clears the prompt and refuses it.
bool skip_step(double& skip, double page, const SkipKeys& keys);
// The prompt while `skip` is 1: the bracketed MENU key, or MENU's pad glyph.
void draw_skip_prompt(double skip, double ws);
// The prompt's text and where it is drawn (for the tests).
struct SkipPrompt {
  std::string text;
  double text_x = 0, text_y = 0;
  bool glyph = false;
  double glyph_x = 0, glyph_y = 0;
  double glyph_sprite = -1;
};
SkipPrompt skip_prompt(double ws);

// ---- party changes

// A companion joins in the middle of a room: a follower on the leader in
// the first free companion slot, then scr_getchar. `name` is the follower's
// sprite set ("Avery", "Melphis", "Tix"). Returns the follower.
obj_caterpillarchar* scene_join(int char_id, const std::string& name);
// Both companions leave: their followers go, cinstance 1 and 2 are none;
// a companion in `keep` (a character id, 0 none) is added again with a new follower.
void scene_leave(int keep = 0);

// ---- giving the controls back
// The leader on the marker that played it (none: where it stands) and
// shown, cutscene 0; followers on the leader, shown, trails reset; every
// marker removed; interact 0; the scene no longer holding.
void scene_end_restore(obj_scene& self, eng::InstanceId leader_marker);

// ---- the current song
// Stops the current song and loops "music/" + file as the current song, at a pitch.
void scene_song_loop(const std::string& file, double pitch = 1);
// Fades the current song to silence over `frames` frames; it keeps playing.
void scene_song_fade(double frames);
void scene_song_stop();
// 1 while the current song plays.
bool scene_song_playing();

// ---- a battle from a scene
// What the scene needs of the battle that the battle fills in: the encounter
// set-up and the enemies made at a spawn point (steps 2 and 3 of the spawn
// protocol). Until the battle sets it, the battle starts without enemies.
struct SceneBattleLinks {
  std::function<void(double encounter, double x, double y)> spawn;
};
SceneBattleLinks& scene_battle_links();
// The spawn protocol: encounter and kind, the enemies at (x, y), the party
// made real again and the markers removed, the battle started, interact 0.
void scene_battle_start(obj_scene& self, double encounter, double specialbattle, double x, double y);
