/*
 * Runs a battle through global.mnfight and global.myfight. It opens on 1 and -1, an enemy phase
 * waiting to be taken; while mnfight is 2 turn_timer counts, and at its end scr_mnendturn sets
 * both to 0 for the menus. scr_nextchar passes the choice along, scr_endturn leads to the talk
 * phase (myfight 3) or to obj_skillphase (myfight 1), and that returns to 1 and -1. A count of 0
 * in global.enemy leads through victory_test to scr_battle_end, while an escape goes to
 * scr_battle_leave. obj_battle_room closes its own room once the controller is gone.
 */
#include "battle/obj_battlecontroller.h"

#include <cmath>

#include "battle/battle.h"
#include "battle/obj_battle_msg.h"
#include "battle/obj_bulletparent.h"
#include "battle/obj_dmgwriter.h"
#include "battle/obj_enemy_parent.h"
#include "battle/obj_manabar.h"
#include "core/audio_functions.h"
#include "core/effects.h"
#include "core/global.h"
#include "core/input.h"
#include "core/items.h"
#include "core/lang.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/actor.h"
#include "overworld/doors.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "overworld/party_battle.h"
#include "overworld/party_member.h"

QM_REGISTER_KIND(obj_battlecontroller);
QM_REGISTER_KIND(obj_skillphase);

using eng::approach;

namespace {

eng::Engine& E() { return eng::engine(); }

size_t slot_index(double s) { return static_cast<size_t>(s); }
int char_of(int slot) { return static_cast<int>(global.char_[static_cast<size_t>(slot)]); }
bool writer_exists() { return E().exists_kind(eng::kind_of<obj_writer>()); }

obj_caterpillarchar* follower(int slot) {
  return E().find<obj_caterpillarchar>(global.cinstance[static_cast<size_t>(slot)]);
}

obj_enemy_parent* slot_enemy(int k) { return E().find<obj_enemy_parent>(global.einstance[static_cast<size_t>(k)]); }

void each_enemy(void (*fn)(obj_enemy_parent&)) {
  for (eng::Instance* i : E().all(eng::kind_of<obj_enemy_parent>()))
    if (i->alive) fn(*static_cast<obj_enemy_parent*>(i));
}

void destroy_every(eng::KindId k) {
  for (eng::Instance* i : E().all(k))
    if (i->alive) E().destroy(*i);
}

void bullets_off() {
  E().with<obj_bulletparent>([](obj_bulletparent& b) { b.active = 0; });
}

// The member instance's ground contact and downed pose (the leader and the followers keep their own).
bool member_grounded(eng::Instance& i) {
  if (auto* l = dynamic_cast<obj_mainchar*>(&i)) return l->grounded == 1;
  if (auto* f = dynamic_cast<obj_caterpillarchar*>(&i)) return f->grounded == 1;
  return true;
}
int member_deadsprite(eng::Instance& i) {
  if (auto* l = dynamic_cast<obj_mainchar*>(&i)) return static_cast<int>(l->deadsprite);
  if (auto* f = dynamic_cast<obj_caterpillarchar*>(&i)) return static_cast<int>(f->deadsprite);
  return i.sprite_index;
}

// A downed member stands again with a sixth of its HP; a follower goes back to its trail place.
void revive_downed(int slot) {
  const int c = char_of(slot);
  // Either no HP or the dead mark is enough; an empty slot and a healthy member are passed over.
  // With 100 max HP the member gets ceil(16.67) = 17.
  if (c == 0 || (global.hp[c] > 0 && global.chardead[static_cast<size_t>(slot)] != 1)) return;
  global.hp[c] = std::ceil(global.max_hp[c] / 6);
  scr_revive(slot);
  if (auto* f = follower(slot)) f->target = 12 * f->myself;
}

void remove_marker(obj_battlecontroller& bc, int slot) {
  E().destroy(bc.m[static_cast<size_t>(slot)]);
  bc.m[static_cast<size_t>(slot)] = eng::noone;
}

void field_song_back() {
  const double song = global.currentsong[1];
  // Silenced before it resumes, so that it rises from nothing over 20 instead of jumping in.
  mus_volume(song, 0, 0);
  snd_resume(song);
  mus_volume(song, 1, 20);
}

void set_manabar_timer(int frames) {
  if (auto* bar = E().first<obj_manabar>()) bar->timer[0] = frames;
}

bool counted_spider() {
  for (int k = 0; k < enemy_slot_count; ++k)
    if (global.enemy[static_cast<size_t>(k)] == 1 && global.enemy_type[static_cast<size_t>(k)] == 4) return true;
  return false;
}

double has_something_to_play(int slot) {
  // The result doubles as the bstate that obj_skillphase gives the member; 0 means no turn in the
  // action phase.
  const double a = global.charaction[static_cast<size_t>(slot)];
  return a == 1 || a == 2 || a == 4 ? a : 0;
}

}  // namespace

obj_battlecontroller* battle_controller() { return E().first<obj_battlecontroller>(); }

// ---------------------------------------------------------------- start

void scr_battle_start(double encounter, double kind) {
  // The values are stored before the event to obj_ovcontroller, and flag 14 must be set by the
  // time the controller is created, since its on_create starts the music by it.
  global.encounter = encounter;
  global.specialbattle = kind;
  global.battle = 1;
  if (kind == 1) {
    global.flag[14] = 1;
    global.batmusic[0] = mus_init("mus_miniboss.ogg");
    mus_volume(global.currentsong[1], 0, 14);
  }
  if (auto* c = E().first<obj_ovcontroller>()) E().user_event(*c, 0);
}

void obj_battlecontroller::on_create() {
  // 1. the special battle's own music
  if (global.flag[14] == 1) {
    // batmusic[0] is the loaded song, batmusic[1] the one playing; later fades and stops go to
    // [1].
    snd_pause(global.currentsong[1]);
    global.batmusic[1] = mus_loop(global.batmusic[0]);
  }
  // 2. the slot kinds again (an escape cleared them); the enemies stay as they are
  scr_encounter_setup(global.encounter);
  // 3.
  global.mnfight = 1;
  global.myfight = -1;
  global.charturn = -1;
  global.bmenuno = 0;
  global.fc = 0;
  global.fe = 0;
  global.typer = 6;
  global.manaselect = 0;
  skill_info_all();
  battleskill_info_all(*this);
  // 4. reserved item lists
  for (auto& list : tempitem) list = global.item;
  // 5. per party slot
  for (int s = 0; s < party_size; ++s) {
    const auto k = static_cast<size_t>(s);
    const int c = char_of(s);
    m[k] = eng::noone;
    global.charcantarget[k] = c != 0 ? 1 : 0;
    if (c != 0) global.chardead[k] = 0;
    global.acting[k] = global.charaction[k] = global.charspecial[k] = global.chartarget[k] = 0;
    global.faceaction[k] = global.targeted[k] = 0;
    global.battleatk[k] = c == 0 ? 0 : global.atk[c] + global.itematk[c][0] + global.itematk[c][1];
    global.battledef[k] = c == 0 ? 0 : global.def[c] + global.itemdef[c][0] + global.itemdef[c][1];
  }
  // 6. outcome records of this battle
  for (int f = 50; f <= 53; ++f) global.flag[static_cast<size_t>(f)] = 0;
  global.enemygild[3] = global.enemyxp[3] = 0;
  global.enemyitem = 0;
  // 7. the ACT table
  static const char* const acts[] = {"battle_act_flatter", "battle_act_threaten", "battle_act_convince",
                                     "battle_act_joke"};
  for (size_t e = 0; e < enemy_slot_count; ++e)
    for (size_t a = 0; a < 6; ++a) {
      global.canact[e][a] = a < 4 ? 1 : 0;
      global.actname[e][a] = a < 4 ? scr_lang_get_string(acts[a]) : " ";
      global.actactor[e][a] = 1;
      global.actcost[e][a] = 0;
    }
  // 8.
  scr_battlecursor_memory_reset();
  // 9. own fields and the party tables
  rp = 2 * global.enemymaxhp[0];
  variable = {eng::make_colour_rgb(84, 100, 153), eng::make_colour_rgb(255, 255, 255), eng::make_colour_rgb(53, 53, 65)};
  if (auto* ov = E().first<obj_ovcontroller>()) {
    havechar = ov->havechar;
    hpcolor = ov->hpcolor;
    bcol = ov->bcol;
  }
  chartotal = 0;
  for (int s = 0; s < party_size; ++s) {
    const int c = char_of(s);
    if (c == 0) continue;
    chartotal += 1;
    // Characters 1 to 5 use index 0 to 4, and charpos leads back from character to slot: character
    // 3 in slot 1 gives charpos[2] = 1.
    if (c >= 1 && c <= 5) {
      havechar[static_cast<size_t>(c - 1)] = 1;
      charpos[static_cast<size_t>(c - 1)] = s;
    }
    // charauto makes scr_charcan refuse this member a menu turn, and scr_endturn picks the target
    // instead.
    if (c == 4) global.charauto[static_cast<size_t>(s)] = 1;
  }
  // 10.
  E().create<obj_manabar>(E().view.w, 0);
  // 11. the companions warned the enemies
  if (global.flag[13] == 2 && global.encounter != 8 &&
      (scr_havechar(2) != 0 || scr_havechar(4) != 0 || scr_havechar(5) != 0))
    E().create<obj_battle_msg>(0, 0);
}

bool obj_battlecontroller::battlewriter_exists() const {
  // Until scr_battletext has opened a box in this battle, any writer counts; afterwards only that
  // box does, so other text no longer holds up the victory or the talk phase.
  return battlewriter == eng::noone ? writer_exists() : E().exists(battlewriter);
}

// ---------------------------------------------------------------- the update

void obj_battlecontroller::on_update() {
  // An enemy phase about to start waits for its enemies to take it; a slot
  // whose enemy is gone (spared or left in the action just played) would
  // hold it for ever, so it no longer counts.
  if (global.mnfight == 1 && global.myfight == -1)
    for (int k = 0; k < enemy_slot_count; ++k)
      if (global.enemy[static_cast<size_t>(k)] == 1 && !slot_enemy(k)) global.enemy[static_cast<size_t>(k)] = 0;
  victory_test();
  victory_wait();
  // victory_wait may have ended the battle and destroyed this controller; the steps below would
  // then work on a finished battle.
  if (!alive) return;
  stage_upkeep();
  slide_states();
  if (global.myfight == 0) command_menus();
  if (global.myfight == -1 && !writer_exists()) global.charturn = -1;
  if (global.myfight == 3 || global.myfight == 1 || global.myfight == -1) intro = 2;
  escape_test();
  turn_timer();
  onebuffer -= 1;
}

void obj_battlecontroller::victory_test() {
  // No enemy counted, the box closed and victoried still 0: the last makes this run once per
  // battle.
  if (scr_enemypop() != 0 || battlewriter_exists() || victoried != 0) return;
  // 1.
  global.faceaction.fill(0);
  // These values match no phase, so menus, escape test and turn timer stand still from here on.
  global.mnfight = -1;
  global.myfight = 7;
  destroy_every(eng::kind_of<obj_face>());
  // 2. the party stands up
  for (int s = 0; s < party_size; ++s) {
    revive_downed(s);
    if (eng::Instance* i = party_instance(s)) i->visible = true;
    if (PartyMember* pm = party_member(s)) {
      pm->support = 0;
      if (pm->bstate < 7) pm->bstate = 0;
    }
    if (auto* f = follower(s)) E().user_event(*f, 0);
    remove_marker(*this, s);
  }
  // 3.
  rp = approach(rp, 1.5 * E().view.w, 0.3);
  global.charturn = -1;
  // 4.
  scr_winrewards();
  // 5.
  global.fc = 0;
  global.fe = 0;
  victoried = 1;
  // Counting from -20 to 30 gives at least 50 frames before the end.
  victortimer = -20;
  intro_timer = 0;
  // 6.
  timer[song_timer] = 10;
  // The fade takes 10, the same as song_timer, which then stops the song and brings back the field
  // song.
  if (global.flag[14] == 1) mus_volume(global.batmusic[1], 0, 10);
}

void obj_battlecontroller::victory_wait() {
  if (victoried != 1) return;
  victortimer += 1;
  if (victortimer >= 30 && !writer_exists()) {
    intro = 2;
    // Set again on each frame of the wait, so the bar's 160 only starts to run down when the
    // battle has ended.
    set_manabar_timer(160);
    // slide_states counts intro_timer, so the windows have had 22 frames to slide out before
    // everything is removed.
    if (intro_timer >= 22) scr_battle_end();
  }
}

void obj_battlecontroller::stage_upkeep() {
  // Warned enemies dodge every hit.
  if (global.specialbattle == 0 && global.flag[13] == 2 && (scr_havechar(2) != 0 || scr_havechar(4) != 0))
    for (int k = 0; k < enemy_slot_count; ++k)
      if (obj_enemy_parent* e = slot_enemy(k)) e->candodge = 1;
  // Corpse markers: a downed member lies on the ground as a still picture.
  for (int s = 0; s < party_size; ++s) {
    eng::Instance* i = party_instance(s);
    if (!i) continue;
    const auto k = static_cast<size_t>(s);
    if (global.chardead[k] == 1) {
      // The picture replaces the member only when he has landed and is fully opaque; before that
      // he stays visible as he is.
      if (member_grounded(*i) && eng::approx_ge(i->image_alpha, 1)) {
        i->visible = false;
        if (!E().exists(m[k])) {
          obj_marker* mk = scr_marker(i->x, i->y, member_deadsprite(*i));
          mk->depth = i->depth;
          mk->image_xscale = global.dir;
          m[k] = mk->id;
        }
      }
    } else {
      i->visible = true;
      remove_marker(*this, s);
    }
  }
  // Followers: the first standing one covers a downed leader.
  const bool leader_down = global.chardead[0] == 1;
  bool covered = false;
  for (int s = 1; s < party_size; ++s) {
    if (char_of(s) == 0) continue;
    obj_caterpillarchar* f = follower(s);
    if (!f) continue;
    const bool standing = global.chardead[static_cast<size_t>(s)] == 0;
    if (global.battle != 1) {
      f->target = 12 * f->myself;
    } else if (standing) {
      // Target 0 is the leader's own place on the trail. With the leader down and slot 1 standing,
      // slot 1 goes there and slot 2 keeps 12 × myself; with slot 1 down too, slot 2 takes it.
      if (leader_down && !covered) {
        f->target = 0;
        covered = true;
      } else {
        f->target = 12 * f->myself;
      }
    }
  }
}

void obj_battlecontroller::slide_states() {
  const bool special = global.specialbattle > 0;
  // intro 1 brings the windows in, 0 holds them, 2 sends them away. on_timer sets 1 after an enemy
  // phase, the step to 0 needs both the position and 22 frames, and on_update forces 2 while
  // myfight is 3, 1 or -1.
  if (intro == 0) {
    if (global.myfight != 0) lp = approach(lp, -32, 0.3);
    if (special) rp = approach(rp, 0, 0.3);
  }
  if (intro == 1) {
    intro_timer += 1;
    tp = approach(tp, tpy, 0.3);
    lp = approach(lp, lpx, 0.3);
    if (special) rp = approach(rp, 0, 0.3);
    // The leader turns toward the enemies; with a spider about, they turn toward him instead.
    if (!counted_spider()) {
      // Counted downward so that slot 0 comes last and its facing decides. An enemy facing right
      // (1) turns the leader left (-1).
      for (int k = enemy_slot_count - 1; k >= 0; --k)
        if (obj_enemy_parent* e = slot_enemy(k)) {
          global.dir = -eng::sign(e->dir);
          if (eng::Instance* l = party_instance(0)) l->image_xscale = global.dir;
        }
    } else {
      for (int k = 0; k < enemy_slot_count; ++k)
        if (obj_enemy_parent* e = slot_enemy(k); e && e->dir == global.dir) e->dir = -global.dir;
    }
    if (eng::approx_eq(lp, lpx) && intro_timer >= 22) {
      intro = 0;
      intro_timer = 0;
    }
  }
  if (intro == 2) {
    intro_timer += 1;
    tp = approach(tp, -2, 0.1);
    lp = approach(lp, -32, 0.1);
    if (global.myfight == 3) {
      // The box rises 4 a frame and only then gets its text. drawwriter, set by scr_battletext,
      // keeps a second one from being opened when the first closes; it is cleared as the box
      // falls, ready for the next talk.
      if (bp < bpy)
        bp += 4;
      else if (!battlewriter_exists() && drawwriter != 1)
        scr_battletext_default();
    } else {
      if (bp > 0) bp -= 4;
      drawwriter = 0;
    }
    if (special) {
      // In a special battle the value goes out to twice the first enemy's max HP while the talk
      // box is up, at 100 mercy, or when slot 0 is no longer counted.
      const bool away = bp > 0 || global.mercymod[0] >= 100 || global.enemy[0] != 1;
      rp = approach(rp, away ? 2 * global.enemymaxhp[0] : 0, 0.3);
    }
  }
}

void obj_battlecontroller::command_menus() { scr_battle_menus(*this); }

void obj_battlecontroller::escape_test() {
  if (global.mnfight != 2 || global.specialbattle != 0 || counted_spider()) return;
  const double margin = std::ceil(E().view.w / 3.5);
  auto out = [&](int k) {
    obj_enemy_parent* e = slot_enemy(k);
    return e && scr_offscreen(e->x, e->y, margin);
  };
  const auto& en = global.enemy;
  // The escape works with slot 0, slots 0 and 1, or all three counted, and each counted enemy must
  // be outside the margin.
  const bool e0 = en[0] == 1, e1 = en[1] == 1, e2 = en[2] == 1;
  const bool gone = (e0 && !e1 && !e2 && out(0)) || (e0 && e1 && !e2 && out(0) && out(1)) ||
                    (e0 && e1 && e2 && out(0) && out(1) && out(2));
  if (gone) scr_battle_leave();
}

void obj_battlecontroller::turn_timer() {
  if (global.mnfight != 2) return;
  global.turntimer += 1;
  if (global.turntimer >= global.turntimer_max && reset == 0) {
    // The time is held at its maximum until the player presses a key, and only that press clears
    // the bullets here. reset keeps the press from being taken again before command_timer has run.
    global.turntimer = global.turntimer_max;
    if (control_pressed(MENU) || control_pressed(SHIFT)) {
      bullets_off();
      destroy_every(eng::kind_of<obj_bulletgenparent>());
      reset = 1;
      timer[command_timer] = 1;
    }
  }
  if (scr_enemypop() == 0) timer[command_timer] = 1;
}

void obj_battlecontroller::on_timer(int n) {
  if (n == command_timer) {
    reset = 0;
    scr_mnendturn();
    intro = 1;
  } else if (n == song_timer) {
    if (global.flag[14] == 1) {
      snd_stop(global.batmusic[1]);
      field_song_back();
    }
  } else if (n == remove_timer) {
    // scr_battle_leave keeps the controller for ten frames so that this can stop the faded song.
    snd_stop(global.batmusic[1]);
    E().destroy(*this);
  }
}

// ---------------------------------------------------------------- phases

double scr_enemypop() {
  double n = 0;
  // Slots hold 1 for a counted enemy, so the sum is their number.
  for (double e : global.enemy) n += e;
  return n;
}

void scr_turntimer(double frames) {
  global.turntimer_max = frames;
  global.turntimer = 0;
}

void scr_mnendturn() {
  // A phase that ended with no enemy left goes to the win, before any menu is opened or member
  // healed.
  if (scr_enemypop() == 0) {
    scr_wincombat();
    return;
  }
  // 1. the party HP boxes come in
  if (auto* ov = E().first<obj_ovcontroller>(); ov && ov->charcon == 0) ov->charcon = 1;
  // 2.-3. (the popups' staggering starts again each turn, so it never runs off)
  scr_battlecursor_memory_reset();
  global.hittarget.fill(0);
  global.mnfight = 0;
  global.myfight = 0;
  global.bmenuno = 0;
  global.charturn = 0;
  // 4. downed members heal an eighth; the others step back to their places
  for (int s = 0; s < party_size; ++s) {
    const int c = char_of(s);
    if (c == 0) continue;
    eng::Instance* i = party_instance(s);
    if (global.hp[c] <= 0) {
      // Max HP 100 asks for ceil(12.5) = 13. The popup shows what scr_heal returned, and its type
      // tells whether HP is back to at least 1.
      const double healed = scr_heal(s, std::ceil(global.max_hp[c] / 8));
      if (i) {
        auto* p = E().create<obj_dmgwriter>(i->x, i->y - 7);
        p->dmg = eng::Value(healed);
        p->type = global.hp[c] >= 1 ? 5 : 3;
      }
    } else if (i) {
      E().user_event(*i, 0);
    }
    if (PartyMember* pm = party_member(s)) pm->support = 0;
  }
  // 5. the turn's commands
  for (size_t k = 0; k < party_size; ++k) {
    global.acting[k] = global.charspecial[k] = global.targeted[k] = global.charaction[k] = 0;
    // Read after the healing, so a member who is still marked down gets face 5.
    global.faceaction[k] = global.chardead[k] == 1 ? 5 : 0;
  }
  each_enemy([](obj_enemy_parent& e) {
    e.attacked = e.acting = e.sparecon = e.sparerandom = e.targeted = 0;
    e.atb = e.btimer = e.btimer_max = 0;
  });
  // 6.
  if (auto* bc = battle_controller())
    for (auto& list : bc->tempitem) std::copy_n(global.item.begin(), 10, list.begin());
  // 7. the first member who can choose; nobody: the phase closes at once
  global.charturn = -1;
  for (int s = 0; s < party_size && global.charturn < 0; ++s)
    if (scr_charcan(s) == 1) global.charturn = s;
  if (global.charturn < 0) {
    // Nobody can choose: turn 2 is only a value for scr_endturn to work with. Its reserved list
    // was refilled just above, so the inventory comes back unchanged.
    global.charturn = 2;
    scr_endturn();
  }
  // 8.
  snd_play(46);
}

void scr_endturn() {
  auto* bc = battle_controller();
  const double t = global.charturn;
  // 1.-2. the reserved list of the member in turn becomes the inventory; with
  // nobody in turn the inventory stays as it is.
  if (bc) {
    // scr_nextchar hands the list on from member to member, so the last one's list holds what all
    // picks left. Ten entries are copied; the eleventh is scr_itemshift_temp's spare.
    if (t >= 0 && t < reserved_list_count) std::copy_n(bc->tempitem[slot_index(t)].begin(), 10, global.item.begin());
    for (auto& list : bc->tempitem) std::copy_n(global.item.begin(), 10, list.begin());
  }
  // 3.-4.
  destroy_every(eng::kind_of<obj_writer>());
  destroy_every(eng::kind_of<obj_face>());
  for (int s = 0; s < party_size; ++s)
    if (PartyMember* pm = party_member(s)) pm->bstate = 0;
  // An automatic member standing is given the lowest counted enemy; it plays no command.
  for (int s = 0; s < party_size; ++s) {
    const int c = char_of(s);
    // A downed, absent or non-automatic member is skipped. With enemy slot 0 empty and slot 1
    // counted, the target is 1.
    if (global.charauto[static_cast<size_t>(s)] != 1 || c == 0 || global.hp[c] <= 0) continue;
    for (int k = 0; k < enemy_slot_count; ++k)
      if (global.enemy[static_cast<size_t>(k)] == 1) {
        global.chartarget[static_cast<size_t>(s)] = k;
        break;
      }
  }
  // 5.
  if (global.acting[0] == 0) {
    scr_attackphase();
  } else {
    // With acting set for the leader the talk phase comes first, under a turn number past the last
    // member so that nobody is choosing.
    global.charturn = 3;
    global.myfight = 3;
  }
}

void scr_attackphase() {
  if (scr_enemypop() == 0) {
    scr_wincombat();
    return;
  }
  global.myfight = 1;
  E().create<obj_skillphase>(0, 0);
}

void scr_wincombat() {
  global.myfight = 7;
  global.mnfight = -1;
  for (int k = 0; k < enemy_slot_count; ++k)
    if (global.enemy[static_cast<size_t>(k)] == 1)
      if (obj_enemy_parent* e = slot_enemy(k)) scr_enemydefeat(*e);
}

// ---------------------------------------------------------------- end

void scr_battle_end() {
  global.myfight = -1;
  global.mnfight = -1;
  global.battle = 0;
  if (global.specialbattle == 0) {
    // Kind 0 resets interact, kind 2 puts the leader in a cutscene, and other kinds change
    // neither.
    global.interact = 0;
  } else if (global.specialbattle == 2) {
    if (auto* l = E().first<obj_mainchar>()) l->cutscene = 1;
  }
  for (int s = 0; s < party_size; ++s) {
    if (eng::Instance* i = party_instance(s)) i->visible = true;
    if (PartyMember* pm = party_member(s)) {
      pm->support = 0;
      pm->battlemode = 0;
      party_support_release(*pm, s);
    }
  }
  global.einstance_type.fill(eng::no_kind);
  global.enemy_type.fill(0);
  global.flag[14] = 0;
  destroy_every(eng::kind_of<obj_enemy_parent>());
  bullets_off();
  // The controller goes last, because its own victory_wait is a caller; on_update tests alive on
  // return.
  if (auto* bc = battle_controller()) E().destroy(*bc);
}

void scr_battle_leave() {
  global.faceaction.fill(0);
  global.mnfight = -1;
  global.myfight = -1;
  destroy_every(eng::kind_of<obj_face>());
  // Unlike scr_battle_end, this destroys neither the enemies nor the controller: the enemies are
  // told to leave, and remove_timer ends the controller after ten frames.
  if (auto* bc = battle_controller()) {
    for (int s = 0; s < party_size; ++s) {
      revive_downed(s);
      if (eng::Instance* i = party_instance(s)) i->visible = true;
      if (PartyMember* pm = party_member(s)) {
        pm->bstate = 0;
        pm->battlemode = 0;
        pm->support = 0;
        party_support_release(*pm, s);  // the next battle starts from the true defence
      }
      remove_marker(*bc, s);
    }
    if (global.flag[14] == 1) {
      mus_volume(global.batmusic[1], 0, 10);  // stopped when the controller goes
      field_song_back();
    }
    bc->timer[obj_battlecontroller::remove_timer] = 10;
    each_enemy([](obj_enemy_parent& e) {
      e.type = 0;
      e.leave = 1;
    });
    bullets_off();
  }
  for (int k = 0; k < enemy_slot_count; ++k) {
    const auto i = static_cast<size_t>(k);
    global.einstance_type[i] = eng::no_kind;
    global.enemy_type[i] = 0;
    global.enemy[i] = 0;
    if (obj_enemy_parent* e = slot_enemy(k)) {
      e->type = 0;
      e->leave = 1;
    }
    revive_downed(k);
  }
  global.charturn = -1;
  global.battle = 0;
  // Cleared only here, because the music branch above still reads it.
  global.flag[14] = 0;
  set_manabar_timer(160);
}

// ---------------------------------------------------------------- turn order

double scr_charcan(double slot) {
  // Written as a negated range so that a NaN slot is refused too, before it becomes an index.
  if (!(slot >= 0 && slot < party_size)) return 0;
  const auto k = slot_index(slot);
  const int c = char_of(static_cast<int>(k));
  if (c == 0 || global.hp[c] <= 0 || global.acting[k] == 1 || global.charmove[k] == 0 || global.charauto[k] == 1)
    return 0;
  return 1;
}

void scr_nextchar() {
  const double from = global.charturn;
  if (from == 0) {
    if (scr_charcan(1) == 1)
      global.charturn = 1;
    else if (scr_charcan(2) == 1)
      global.charturn = 2;
    else
      scr_endturn();
  } else if (from == 1) {
    if (scr_charcan(2) == 1 && global.acting[1] == 0)
      global.charturn = 2;
    else
      scr_endturn();
  } else {
    scr_endturn();
  }
  if (from == 0 || from == 1) global.bmenuno = 0;
  // The next member picks from what the last one left.
  auto* bc = battle_controller();
  const double to = global.charturn;
  // If member 0 uses an item and member 1 is next, list 1 starts as list 0 without that item, so
  // it cannot be picked twice.
  if (bc && to > 0 && to < reserved_list_count && to != from && from >= 0 && from < reserved_list_count)
    std::copy_n(bc->tempitem[slot_index(from)].begin(), 10, bc->tempitem[slot_index(to)].begin());
}

void scr_battlecursor_memory_reset() {
  for (auto& page : global.bmenucoord) page.fill(0);
}

void scr_itemshift_temp(double entry, double slot) {
  auto* bc = battle_controller();
  if (!bc || !(slot >= 0 && slot < reserved_list_count) || !(entry >= 0 && entry < 10)) return;
  auto& list = bc->tempitem[slot_index(slot)];
  // Entry 10 is a spare 0 that moves in at the end: removing entry 7 puts 8 into 7, 9 into 8 and 0
  // into 9. The true inventory waits for scr_endturn.
  list[10] = 0;
  for (size_t k = slot_index(entry); k < 10; ++k) list[k] = list[k + 1];
}

// ---------------------------------------------------------------- battle text

obj_writer* scr_battletext() {
  const double ws = global.border_enabled == 2 ? 53 : 0;
  const eng::View& v = E().view;
  const double wx = v.x + ws + (global.fc != 0 ? 15 : 6);
  auto* w = E().create<obj_writer>(wx, v.y + 186);
  E().create<obj_face>(v.x + ws + 36, v.y + 208);
  w->dialoguer = 1;
  w->facer = 1;
  if (global.fc == 0 && w->originalcharline == 33) w->charline = 28;
  if (auto* bc = battle_controller()) {
    // battlewriter_exists and slide_states rely on these two: the first watches this box, the
    // second does not open another.
    bc->drawwriter = 1;
    bc->battlewriter = w->id;
  }
  return w;
}

obj_writer* scr_battletext_default() {
  global.fc = 0;
  global.typer = 7;
  return scr_battletext();
}

// ---------------------------------------------------------------- the action phase

void obj_skillphase::on_create() {
  if (global.acting[0] == 1) global.faceaction[0] = 0;
  // Ten frames from now, whichever pass made it: a timer set before this
  // frame's timer pass is counted down once already in this frame.
  timer[0] = E().timers_ran_this_frame() ? 10 : 11;
}

void obj_skillphase::on_timer(int n) {
  if (n != 0) return;
  for (int s = 0; s < party_size; ++s) {
    const double a = has_something_to_play(s);
    if (a == 0) continue;
    const auto k = static_cast<size_t>(s);
    skilltotal += 1;
    using_[k] = 1;
    if (a == 4)
      gotitem[k] = 1;
    else
      gotskill[k] = 1;
    // Only the first member with something to play starts here; on_update takes the rest from
    // char_. If 0 and 2 play, 0 starts now, char_ is 1 and skilltotal ends at 2.
    if (skilltotal == 1) {
      if (PartyMember* pm = party_member(s)) pm->bstate = a;
      char_ = s + 1;
    }
  }
  active = 1;
  global.skilldelay = 45;
  fired_this_frame = true;
}

void obj_skillphase::on_update() {
  if (active != 1) return;
  // The timer ran earlier in this same frame, so this frame is not counted and the delay is a full
  // 45.
  if (fired_this_frame) {
    fired_this_frame = false;
    return;
  }
  skilltimer += 1;
  if (skilltimer < global.skilldelay || writer_exists()) return;
  // Done when the slots are used up, when the only one playing has finished, or when no enemy is
  // counted and the remaining members have nothing to hit.
  if (char_ >= 3 || skilltotal == 1 || scr_enemypop() == 0) {
    if (scr_enemypop() > 0) {
      // Back to the waiting enemy phase; obj_battlecontroller::on_update then drops slots whose
      // enemy has gone.
      global.mnfight = 1;
      global.myfight = -1;
    } else {
      scr_wincombat();
    }
    destroy_every(eng::kind_of<obj_writer>());
    for (int s = 0; s < party_size; ++s)
      if (eng::Instance* i = party_instance(s)) E().user_event(*i, 0);
    E().destroy(*this);
    return;
  }
  const int s = static_cast<int>(char_);
  const double a = has_something_to_play(s);
  if (a != 0)
    if (PartyMember* pm = party_member(s)) pm->bstate = a;
  // An idle slot costs one frame, not 45. With 0 and 2 playing, slot 1 is passed in a frame and
  // slot 2 starts next, after which char_ is 3.
  global.skilldelay = a != 0 ? 45 : 1;
  char_ += 1;
  for (int k = 0; k < 2; ++k)
    if (char_ < 3 && has_something_to_play(static_cast<int>(char_)) == 0) char_ += 1;
  skilltimer = 0;
}

// ---------------------------------------------------------------- a battle room of its own

QM_REGISTER_KIND(obj_battle_room);

void obj_battle_room::on_create() {
  // No picture captured yet: the marker shows nothing and only the fade's time passes.
  obj_marker* pic = scr_marker(230, 120, global.screenshot >= 0 ? static_cast<int>(global.screenshot) : -1);
  pic->image_xscale = pic->image_yscale = 0.5;
  pic->grav = 0;
  pic->depth = 0;
  picture = pic->id;
  if (auto* l = E().first<obj_mainchar>())
    E().with<obj_caterpillarchar>([&](obj_caterpillarchar& f) { f.x = l->x - 24 * f.myself; });
}

void obj_battle_room::on_update() {
  if (auto* pic = E().find<obj_marker>(picture)) {
    if (pic->image_alpha > 0) {
      pic->image_xscale += 0.05;
      pic->image_yscale += 0.05;
      pic->image_alpha -= 0.05;
    }
    // Twenty steps of 0.05 from 1 may end a hair above 0, so a small remainder counts as gone.
    if (pic->image_alpha <= 0.00001) {
      E().destroy(*pic);
      picture = eng::noone;
    }
    return;
  }
  // The room closes when no controller is left, so one must have been created before the picture
  // has faded.
  if (E().exists_kind(eng::kind_of<obj_battlecontroller>()) || d_ex() != 0) return;
  global.interact = 3;
  closing += 2;
  if (closing >= 240) {
    make_fadein(-0.04);
    E().goto_room("room_map");
    // Held at the full height while the change of room goes through; it took 120 frames at 2 each.
    closing = 240;
  }
}

void obj_battle_room::on_draw() {
  if (closing <= 0) return;
  const eng::View& v = E().view;
  const double x0 = v.x + (global.border_enabled == 2 ? 53 : 0), y0 = v.y, c = closing;
  const int colour = eng::draw_get_colour();
  eng::draw_set_colour(eng::c_black);
  // Bars grow in from all four edges. Top and bottom meet at 120, so the second half of the 240 is
  // spent in full black.
  eng::draw_rectangle(x0, y0, x0 + 320, y0 + c, false);
  eng::draw_rectangle(x0, y0 + 240 - c, x0 + 320, y0 + 240, false);
  eng::draw_rectangle(x0, y0, x0 + c, y0 + 240, false);
  eng::draw_rectangle(x0 + 320 - c, y0, x0 + 320, y0 + 240, false);
  eng::draw_set_colour(colour);
}
