/*
 * Runs the small story rule of the room it stands in, and also the companions' comment, a
 * departure or a day-ending caption when it is made for one of those. On each step on_update picks
 * one path, by spec first and then by room name, and con records how far that path has come. The
 * two free functions turn story state into plain data, which comment() and turn_back() act on. A
 * path that speaks fills the messages first, then takes the controls, then opens the box; one that
 * gives the controls back sets interact to 0 as it ends.
 */
#include "story/obj_room_event.h"

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_writer.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/mathutil.h"
#include "overworld/doors.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "story/flags.h"
#include "battle/obj_battlecontroller.h"
#include "overworld/follower.h"
#include "story/room_event_act2.h"

QM_REGISTER_KIND(obj_room_event);

namespace {
eng::Engine& E() { return eng::engine(); }

// Both ends count: 0 to 6 gives seven keys, and a `from` above `to` gives an empty list.
std::vector<std::string> numbered(const std::string& stem, int from, int to) {
  std::vector<std::string> out;
  for (int i = from; i <= to; ++i) out.push_back(stem + std::to_string(i));
  return out;
}
}  // namespace

// Avery alone at stage 0 says seven lines and leaves stage 1; her two lines there lead to stage 2.
// With Melphis at stage 0, his two lines lead straight to stage 2 and hers are passed over. At
// stage 2, or with neither of them, face stays 0, which comment() takes as nothing to say.
CompanionComment companion_comment(double stage, bool avery, bool melphis) {
  CompanionComment c;
  if (stage == 0 || (stage == 1 && melphis && !avery)) {
    // Melphis speaks when he is there, with or without Avery; a first-stage
    // comment with Melphis alone (after a load emptied the party) is his too.
    if (melphis) {
      c = {3, 0, {"battle_win_comment1_melphis0", "battle_win_comment1_melphis1"}, 2};
    } else if (avery) {
      c = {1, 5, numbered("battle_win_comment1_avery0_", 0, 6), 1};
    }
  } else if (stage == 1 && avery) {
    // Melphis may be present too: the branch above takes stage 1 only when Avery is absent.
    c = {1, 11, {"battle_win_comment1_avery1_0", "battle_win_comment1_avery1_1"}, 2};
  }
  return c;
}

// turn_back() asks this again on each step, so a rule goes on or off as soon as its flag or plot
// value changes. A room not named here gets the default rule, which is not active.
TurnBack turn_back_rule(const std::string& room, double x, double y) {
  TurnBack r;
  const auto& flag = global.flag;
  const double plot = global.plot;
  if (room == "room_town2") {
    // On the distrust route the town is open: no wall, no line (else its
    // only way on would stay closed, as that route never raises plot).
    r.active = plot < 4 && flag[fl::avery_knowledge] != 2;
    r.wall = true;
    r.wall_scale = 24;
    // One room, two ends: a trigger left of 590 puts its wall at 210 and the leader back at 242,
    // any other puts them at 950 and 938. Either way back_x lies on the town side of the wall.
    r.left = x < 590;
    r.wall_x = r.left ? 210 : 950;
    r.back_x = r.left ? 242 : 938;
    r.face = 1;
    r.expression = 1;
    r.key = "obj_room_event0";
  } else if (room == "room_town4B") {
    r.active = flag[fl::day2] == 0;
    r.grounded = false;
    r.back_x = 122;
    r.key = "obj_room_event5";
  } else if (room == "room_town_averyhouse0") {
    r.active = plot < 6;
    r.wall = true;
    r.wall_x = x + 10;
    r.left = false;
    r.back_x = 243;
    r.face = 1;
    r.expression = 1;
    r.key = "obj_room_event0";
  } else if (room == "room_hills2" || room == "room_hills31") {
    const bool melphis = scr_havechar(4) != 0, avery = scr_havechar(2) != 0;
    if (room == "room_hills2") {
      r.active = plot >= 13 && melphis;
      r.wall_x = x - 30;
    } else {
      r.active = plot >= 14 && flag[fl::avery_knowledge] < 2;
      r.wall_x = x - 25;
    }
    r.wall = true;
    r.above = true;
    // One pixel clear of the trigger. The test is leader x at or below x, so putting the leader at
    // x itself would fire the rule again once the box closed.
    r.back_x = x + 1;
    r.key = "obj_room_event13";
    if (melphis) {
      r.face = 3;
    } else if (avery) {
      r.face = 1;
      r.expression = 5;
    } else {
      // Nobody is there to speak, so another line comes without a portrait. In room_hills2 the
      // rule needs Melphis to be active, so this case counts in room_hills31.
      r.key = "obj_room_event5";
    }
  }
  (void)y;
  return r;
}

// The spec tests come first, so an object made for a comment or a departure plays it even in a
// room with a rule of its own. turn_back() runs only when room_event_act2 returns false.
void obj_room_event::on_update() {
  if (spec == 1) comment();
  else if (spec == 2) departure();
  else if (E().room_name() == "room_town_averyhouse1") morning_caption();
  else if (E().room_name() == "room_hills20B_miniboss") miniboss();
  else if (!room_event_act2(*this)) turn_back();
}

// The miniboss stands at the trigger's x; at x 640 he speaks (plot 11) and
// the battle starts, or it starts at once (plot 12). No spawner stands in
// his room, so only this one is ever made.
void obj_room_event::miniboss() {
  constexpr double floor_y = 371;
  if (global.plot >= 13) {
    E().destroy(*this);
    return;
  }
  auto* leader = E().first<obj_mainchar>();
  if (global.flag[fl::avery_leaves] != 0 || global.flag[fl::avery_knowledge] >= 2 || !leader ||
      leader->grounded != 1)
    return;
  if (con == 0) {
    // He is placed on the first step with a grounded leader, also at plots below 11, where he
    // stands but nothing below starts.
    obj_marker* mk = scene_marker(x, floor_y, 183);
    mk->image_index = 0;
    b = mk->id;
    con = 1;
    return;
  }
  const bool reached = leader->x >= 640;
  if (global.plot == 11) {
    if (con == 1 && reached && global.interact == 0) {
      E().with<obj_marker>([](obj_marker& m) { m.image_xscale = -1; });
      global.msc = 27;
      scr_text(27);
      scene_take_controls(*this);
      scene_open_box();
      con = 2;
    } else if (con == 2 && !scene_box()) {
      con = 3;
    } else if (con == 3) {
      scene_battle_start(*this, 6, 1, x, floor_y);
      // Plot becomes 12 with the battle, so an object made later, while plot is still 12, skips
      // the talk and takes the branch below.
      global.plot += 1;
      E().destroy(*this);
    }
  } else if (global.plot == 12 && con == 1 && reached && global.interact == 0) {
    scene_battle_start(*this, 6, 1, x, floor_y);
    E().destroy(*this);
  }
}

// Avery leaves the party after a violent end of the miniboss, once the
// battle and any run-away animation are over.
void obj_room_event::departure() {
  auto* leader = E().first<obj_mainchar>();
  // These conditions hold for every step, not just the first. The scene ends by setting
  // avery_leaves to 2, so it cannot play again from the same flag.
  if (global.flag[fl::avery_leaves] != 1 || E().exists_kind(eng::kind_of<obj_battlecontroller>()) ||
      field::exists("obj_runanim") || !leader || leader->grounded != 1 || global.flag[fl::avery_knowledge] >= 2)
    return;
  if (auto* c = E().first<obj_ovcontroller>()) c->charcon = 0;
  constexpr int avery_walk = 34, leader_idle = 68;
  if (con == 0) {
    eng::Instance* av = E().find(global.cinstance[1]);
    // Avery can be in either follower slot, so the second is tried when slot 1 does not hold
    // character 2. If no follower is found she starts 20 left of the leader.
    if (!av || global.char_[1] != 2) av = E().find(global.cinstance[2]);
    const double ax = av ? av->x : leader->x - 20, ay = av ? av->y : leader->y;
    obj_marker* am = scene_marker(ax, ay, avery_walk);
    am->image_index = 13;
    a = am->id;
    obj_marker* bm = scene_marker(leader->x, leader->y, leader_idle);
    bm->image_xscale = leader->image_xscale;
    b = bm->id;
    leader->visible = false;
    leader->velX = 0;
    // The positions have been read by now, so the followers can go; their ids are cleared with
    // them so that none points at a destroyed follower.
    E().with<obj_caterpillarchar>([](obj_caterpillarchar& f) { E().destroy(f); });
    global.cinstance[1] = global.cinstance[2] = eng::noone;
    global.fc = 0;
    scr_aveface(0, 5);
    for (int i = 0; i <= 6; ++i) {
      std::string text = scr_lang_get_string("battle_win_comment1_avery2_" + std::to_string(i));
      if (i == 0) text = scr_get_subst_string(text, global.charname[1]);
      if (i == 4) text = scr_get_subst_string(text, global.charname[4]);
      global.msg[static_cast<size_t>(i + 1)] = text;
    }
    scene_take_controls(*this);
    scene_open_box();
    con = 1;
    return;
  }
  auto* am = E().find<obj_marker>(a);
  auto* bm = E().find<obj_marker>(b);
  if (!am || !bm) return;
  if (con == 1) {
    if (scene_box()) {
      const bool between = bm->x > 610 && bm->x < 660;
      const bool walking = !between && am->x < bm->x + 30;
      if (between) bm->image_xscale = -1;
      if (walking) {
        am->x += 1;
        am->image_xscale = -1;
        am->image_speed = 0;
        // The walk frames are stepped by hand from 13 to just under 22, a loop of 50 steps (9 /
        // 0.18). The max lifts a lower index into that range.
        am->image_index = am->image_index + 0.18 >= 22 ? 13 : std::max(13.0, am->image_index + 0.18);
      } else {
        am->image_xscale = 1;
        if (scene_msgno() >= 2) {
          am->sprite_index = field::sprite("spr_avery_angry");
          am->image_index = 0;
        } else {
          am->sprite_index = avery_walk;
          am->image_index = 13;
        }
      }
    } else {
      am->sprite_index = field::sprite("spr_avery_firstmeeting");
      am->image_index = 13;
      con = 2;
    }
  } else if (con == 2) {
    am->sprite_index = avery_walk;
    am->image_xscale = 1;
    am->x -= 1;
    am->image_index = am->image_index + 0.18 >= 22 ? 13 : std::max(13.0, am->image_index + 0.18);
    if (am->x < E().view.x - 10) {
      leader->x = bm->x;
      leader->y = bm->y;
      leader->visible = true;
      E().collision().moved(*leader);
      scene_remove(a);
      scene_remove(b);
      global.flag[fl::avery_leaves] = 2;
      // The companion who is not Avery stays, with a new follower on the leader.
      const int keep = global.char_[1] == 2 ? static_cast<int>(global.char_[2]) : static_cast<int>(global.char_[1]);
      // Slots holding 2 and 4 give keep 4; slots holding 2 and 0 give keep 0.
      scene_leave(keep == 2 ? 0 : keep);
      global.interact = 0;
      holding = 0;
      E().destroy(*this);
    }
  }
}

// Made by Avery's morning: the screen goes black, the caption of the day
// stands for 180 frames, and the next day's sequence takes the story on.
void obj_room_event::morning_caption() {
  if (global.plot != 8 || scene_box()) return;
  if (con == 0) {
    mus_volume(global.currentsong[1], 0, 14);
    auto* cover = E().create<obj_fadeout>(E().view.x, E().view.y);
    cover->fadespeed = 0.02;
    f = cover->id;
    con = 1;
  } else if (con == 1) {
    const auto* cover = E().find<obj_fadeout>(f);
    if (!cover || !eng::approx_ge(cover->image_alpha, 1)) return;
    snd_stop(global.currentsong[1]);
    global.currentsong[0] = mus_init("mus_avery_reprise.ogg");
    global.currentsong[1] = mus_play(global.currentsong[0]);
    w2 = scene_caption(scr_lang_get_string("obj_room_event2"), dialogue_ws())->id;
    con = 2;
  } else if (con == 2) {
    t += 1;
    // The equal test removes the caption once, while the one below goes on testing on later steps
    // in case a writer is still there.
    if (t == 180) scene_remove(w2);
    if (t >= 180 && !E().exists_kind(eng::kind_of<obj_writer>())) {
      E().create<obj_persistentfadein>(0, 0);
      if (!E().create("obj_posters_cutscene", 0, 0)) {
        // Without the next day's sequence the day ends here: the controls come back.
        global.interact = 0;
        scene_remove(f);
        E().destroy(*this);
        return;
      }
      // No branch handles con 3, so the next day's sequence is made once and this object stays
      // idle.
      con = 3;
    }
  }
}

void obj_room_event::comment() {
  auto* leader = E().first<obj_mainchar>();
  // A value of 1 has to pass, because the closing step at con 1 runs while the controls are held.
  if (global.interact != 0 && global.interact != 1) return;
  if (field::exists("obj_runanim") || !leader || leader->grounded != 1) return;
  if (con == 0 && (scene_box() || other_scene_holds(*this))) return;
  global.flag[fl::violent_since_comment] = 0;
  if (auto* c = E().first<obj_ovcontroller>()) c->charcon = 0;
  if (con == 0) {
    const CompanionComment say = companion_comment(global.flag[fl::comment_stage], scr_havechar(2) != 0,
                                                   scr_havechar(4) != 0);
    if (say.face == 0) {
      // Nobody to speak: no box, so no old message buffer is shown.
      E().destroy(*this);
      return;
    }
    int slot = 0;
    global.fc = 0;
    if (say.face == 1) scr_aveface(slot++, say.expression);
    else scr_melface(slot++, say.expression);
    for (const std::string& key : say.keys) {
      std::string text = scr_lang_get_string(key);
      if (key == "battle_win_comment1_melphis0") text = scr_get_subst_string(text, global.charname[1]);
      global.msg[static_cast<size_t>(slot++)] = text;
    }
    // The stage moves on when the box opens, not when it closes.
    global.flag[fl::comment_stage] = say.next_stage;
    scene_take_controls(*this);
    scene_open_box();
    con = 1;
    return;
  }
  if (con == 1 && !scene_box() && global.interact == 1) {
    global.interact = 0;
    holding = 0;
    E().destroy(*this);
  }
}

void obj_room_event::turn_back() {
  const TurnBack rule = turn_back_rule(E().room_name(), x, y);
  if (!rule.active) return;
  // w makes sure the wall is built once. It is built before the leader is tested, so it stands
  // whether or not the line has been spoken.
  if (rule.wall && w == eng::noone) w = scene_wall(rule.wall_x, 0, rule.wall_scale);
  auto* leader = E().first<obj_mainchar>();
  if (!leader) return;
  if (con == 0) {
    if (global.interact != 0) return;
    if (rule.grounded && leader->grounded != 1) return;
    const bool past = rule.left ? leader->x <= x : leader->x >= x;
    if (!past || (rule.above && leader->y > y)) return;
    // The leader is put back before the talk, so con 0 does not find the trigger crossed again
    // afterwards. As x is written directly, moved() has to tell the collision world.
    leader->x = rule.back_x;
    leader->velX = 0;
    E().collision().moved(*leader);
    std::string text = scr_lang_get_string(rule.key);
    if (rule.key == "obj_room_event0") text = scr_get_subst_string(text, global.charname[1]);
    int slot = 0;
    global.fc = 0;
    if (rule.face == 1) scr_aveface(slot++, rule.expression);
    if (rule.face == 3) scr_melface(slot++, rule.expression);
    global.msg[static_cast<size_t>(slot)] = text;
    scene_take_controls(*this);
    scene_open_box();
    con = 1;
  } else if (con == 1 && !scene_box()) {
    global.interact = 0;
    holding = 0;
    leader->onebuffer = 2;
    // The object stays and goes back to waiting, so the line is repeated each time the leader
    // returns.
    con = 0;
  }
}
