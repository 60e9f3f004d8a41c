/*
 * Runs a boss fight that ends through its own script, since inv keeps him from being hurt.
 * scr_kofcy_boss_battle sets it up, and on_begin_update replaces the base's protocol:
 * dialogue_turn shows the lines, enemy_phase bombs or dashes, and party_turn brings him back and
 * resets the attack variables. cutscene carries a dialogue from 0 (due) through 1 (running) to 2
 * (done), and turn counts the dialogues begun. The fourth one leads into light_trick instead of an
 * attack, which steps con from 1 to 4 and finally takes him out of the battle.
 */
#include "battle/obj_kofcy_boss.h"

#include <cmath>

#include "battle/battle.h"
#include "battle/obj_battlecontroller.h"
#include "battle/obj_bulletregular.h"
#include "battle/obj_dmgwriter.h"
#include "core/audio_functions.h"
#include "core/effects.h"
#include "core/global.h"
#include "core/items.h"
#include "core/lang.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_writer.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "overworld/party_member.h"
#include "overworld/scenery.h"
#include "overworld/terrain.h"

QM_REGISTER_KIND(obj_kofcy_boss);

namespace {
eng::Engine& E() { return eng::engine(); }
constexpr int spr_body = 3, spr_trick = 4, spr_melphis_trick = 121;
constexpr int snd_dash = 35, snd_trick = 69;
// The arena of the boss room.
constexpr double band_left = 400, band_right = 920, end_left = 260, end_right = 1040;
constexpr double windup_left = 360, windup_right = 1000, floor_y = 180;

obj_mainchar* leader() { return E().first<obj_mainchar>(); }
bool writer_exists() { return E().exists_kind(eng::kind_of<obj_writer>()); }

// The party slot (1 or 2) that holds Melphis, or -1.
int melphis_slot() {
  for (int s = 1; s < party_size; ++s)
    if (global.char_[static_cast<size_t>(s)] == 4) return s;
  return -1;
}

void bullets_harmless() {
  E().with<obj_bulletregular>([](obj_bulletregular& b) { b.active = 0; });
}
}  // namespace

obj_kofcy_boss::obj_kofcy_boss() {
  idlesprite = walksprite = hurtsprite = sparedsprite = deadsprite = hitsprite = dodgesprite = spr_body;
}

void obj_kofcy_boss::on_create() {
  sprite_index = spr_body;
  image_speed = 0;
  inv = 1;
  grav = 0;
  movespeed = 2;
  dashspeed = 4;
  atb = 50;
  // The height that party_turn brings him back to after an attack.
  homey = y;
}

obj_kofcy_boss* scr_kofcy_boss_battle(double x, double y) {
  global.encounter = 8;
  global.specialbattle = 2;
  scr_encounter_setup(8);
  scr_spawn_enemies(x, y);
  global.flag[14] = 1;
  global.batmusic[0] = mus_init("mus_vskofcy.ogg");
  scr_battle_start(8, 2);
  if (auto* bc = battle_controller()) bc->boss = 1;
  // Slot 0 is read only after the spawn has filled it. The result is null if no boss of this kind
  // is found there, so callers have to check it.
  return E().find<obj_kofcy_boss>(global.einstance[0]);
}

void obj_kofcy_boss::on_begin_update() {
  if (!(myself >= 0 && myself < enemy_slot_count)) return;
  const auto k = static_cast<size_t>(myself);
  if (global.battle == 0) return;
  // Once his slot no longer counts, bullets of every kind are made inactive on each frame and
  // nothing else of his runs.
  if (global.enemy[k] != 1) {
    E().with<obj_bulletparent>([](obj_bulletparent& b) { b.active = 0; });
    return;
  }
  if (global.myfight == 1 && targeted == 0) {
    scr_randomtarget2(*this);
    target = mytarget;
    targeted = 1;
  }
  protocol_skill();
  if (global.mnfight == 1 && cutscene == 0) dialogue_turn();
  if (cutscene == 1) {
    dialoguetimer -= 1;
    // The lines end when the writer is gone and the 70 frames set by dialogue_turn are over. On
    // the trick's turn con is not 0, so this never passes to the enemy phase and light_trick takes
    // over.
    if (!writer_exists() && dialoguetimer <= 0 && global.myfight == 3 && con == 0) {
      global.myfight = -1;
      cutscene = 2;
    }
  }
  if (global.mnfight == 1 && cutscene == 2) global.mnfight = 2;
  if (global.mnfight == 2) {
    enemy_phase();
  } else {
    velX = 0;
    if (global.mnfight == 0) party_turn();
  }
  if (global.myfight == 3 && turn >= 4) light_trick();
  // ACT reactions wait while his own dialogue is running.
  if (cutscene != 1) protocol_act();
}

void obj_kofcy_boss::dialogue_turn() {
  actcon = 0;
  acting = 0;
  const int ms = melphis_slot();
  // Melphis speaks in these scenes and is revived first with a sixth of full health, rounded up: a
  // maximum of 100 gives 17. chardead goes by party slot, but hp and max_hp go by character
  // number.
  if (ms > 0 && (global.chardead[static_cast<size_t>(ms)] == 1 || global.hp[4] <= 0)) {
    global.hp[4] = std::ceil(global.max_hp[4] / 6);
    scr_revive(ms);
  }
  for (auto& m : global.msg) m = "";
  auto keys = [](int from, int to, int slot) {
    // keys(2, 3, 1) puts the texts kofcy_battle2 and kofcy_battle3 into msg[1] and msg[2].
    for (int i = from; i <= to; ++i) global.msg[static_cast<size_t>(slot++)] = scr_lang_get_string("kofcy_battle" + std::to_string(i));
  };
  switch (static_cast<int>(turn)) {
    case 0:
      scr_melface(0, 0);
      keys(0, 1, 1);
      dir = -1;
      break;
    case 1:
      scr_kofface(0, 3);
      keys(2, 3, 1);
      break;
    case 2:
      scr_melface(0, 1);
      keys(4, 5, 1);
      break;
    case 3:
      scr_melface(0, 0);
      keys(6, 7, 1);
      // A hold message that clears the portrait while the trick plays.
      global.msg[3] = "\\F0 ";
      con = 1;
      break;
    default:
      scr_kofface(0, 0);
      keys(8, 13, 1);
      break;
  }
  dialoguetimer = 70;
  global.myfight = 3;
  if (auto* ov = E().first<obj_ovcontroller>()) ov->charcon = 1;
  if (auto* bc = battle_controller()) bc->intro = 2;
  // Raised after the switch, so elsewhere turn is one above the case just shown: case 3 arms the
  // trick and light_trick tests for 4.
  turn += 1;
  cutscene = 1;
}

void obj_kofcy_boss::enemy_phase() {
  const auto k = static_cast<size_t>(myself);
  // The attack is drawn once per enemy phase: 0 is the bombing run, 1 the dash.
  if (attacked == 0) {
    attack_no = static_cast<double>(E().random().irandom(1));
    attacked = 1;
    scr_turntimer(420);
  }
  if (global.mercymod[k] >= global.mercymax[k]) {
    velX = 0;
    return;
  }
  obj_mainchar* l = leader();
  const double h = field::sprite_height(*this);
  if (attack_no == 0) {
    // The bombing run, above the top of the room.
    if (y > -h) {
      y -= 4;
      animspeed = 0.18;
      return;
    }
    if (eng::approx_zero(velX)) velX = movespeed * (dir >= 0 ? 1 : -1);
    // The count starts only once he is above the room. Bombs fall at 66, 132 and 198, and after
    // 200 it starts again from 0.
    btimer += 1;
    if (btimer > 200) btimer = 0;
    if (btimer == 66 || btimer == 132 || btimer == 198) E().user_event(*this, 4);
    // Testing the direction as well keeps him from turning back and forth on each frame inside the
    // margin.
    if ((x < 20 && velX < 0) || (x > E().room_width - 20 && velX > 0)) velX = -velX;
    dir = eng::sign(velX);
    return;
  }
  // The dash.
  ffs = std::min(0.5, ffs + 0.01);
  if (y > floor_y) {
    y = floor_y;
    movehor = 0;
  }
  const double f = dir >= 0 ? 1 : -1;
  // The wind-up lasts 80 frames, in which touching him does no damage. Contact counts from 80 on,
  // and he starts to move at 85.
  if (btimer < 80) {
    if (!solid_at(*this, x, y + 1) && x > windup_left && x < windup_right && y < floor_y) y += 1;
    animspeed = 0.15;
    img_xs = eng::approach(img_xs, 0.9, 0.05);
    img_ys = eng::approach(img_ys, 1.1, 0.05);
    image_angle = eng::approach(image_angle, f < 0 ? -45 : 45, 0.03);
  } else {
    animspeed = 0.24;
    image_angle = eng::approach(image_angle, f < 0 ? 45 : -45, 0.05);
    if (l && E().collision().bbox(*this).overlaps(E().collision().bbox(*l))) {
      target = mytarget;
      damage = global.enemyatk[k];
      scr_damage(*this);
    }
  }
  if (btimer >= 85) {
    img_xs = eng::approach(img_xs, 1.1, 0.1);
    img_ys = eng::approach(img_ys, 0.8, 0.1);
    // A marker within 36 pixels steers him up (1) or down (-1) by comparing its mirroring with his
    // facing. Flying right past one with a negative image_xscale he climbs; flying left past the
    // same one he descends.
    if (eng::Instance* mk = E().collision().instance_nearest(x, y, eng::kind_of<obj_tile_enemy>());
        mk && eng::point_distance(x, y, mk->x, mk->y) <= 36)
      movehor = eng::sign(mk->image_xscale) == eng::sign(-f) ? 1 : -1;
    if (movehor != 0 && y <= floor_y) {
      y -= 3 * movehor;
      const bool left_end = x >= 0 && x <= end_left && l && l->x >= 0 && l->x <= end_left;
      const bool right_end = x >= end_right && x <= E().room_width && l && l->x >= end_right && l->x <= E().room_width;
      if (left_end || right_end) {
        // With him and the leader in the same end zone, the first bomb falls after 30 counted
        // frames and the next ones 101 frames apart. Frames without vertical movement are not
        // counted.
        atb += 1;
        if (atb == 30) E().user_event(*this, 4);
        if (atb > 101) atb = 1;
      }
    }
    if (x > band_left && x < band_right) turnback = atb = 0;
    // He turns once per pass: turnback stays 1 until he has crossed the middle band, which also
    // restarts the bomb count.
    if (turnback == 0 && ((x < 30 && velX < 0) || (x > E().room_width - 30 && velX > 0))) {
      velX = -velX;
      movehor = -1;
      turnback = 1;
    }
    if (eng::approx_zero(velX)) {
      if (dash == 0) {
        snd_play(snd_dash);
        dash = 1;
      }
      velX = dashspeed * f;
    } else {
      dir = eng::sign(velX);
    }
  }
  btimer += 1;
}

void obj_kofcy_boss::party_turn() {
  img_xs = eng::approach(img_xs, 1, 0.05);
  img_ys = eng::approach(img_ys, 1, 0.05);
  // attack_no is set to -1 at the end of this method, so he turns to the leader from the second
  // frame on, and only while he is not moving sideways.
  if (attack_no == -1 && eng::approx_eq(x, xprevious))
    if (obj_mainchar* l = leader()) dir = l->x >= x ? 1 : -1;
  if (ffs > 0) ffs = std::max(0.0, ffs - 0.02);
  animspeed = 0.15;
  image_angle = eng::approach(image_angle, 0, 0.1);
  if (y < homey && !solid_at(*this, x, y + 1)) {
    y = std::min(homey, y + 4);
    animspeed = 0.18;
  } else if (y > homey) {
    y -= 1;
    animspeed = 0.18;
  }
  if (x < band_left) {
    x += 3;
    dir = 1;
  } else if (x > band_right) {
    x -= 3;
    dir = -1;
  }
  // Clears what the next enemy phase must find at its start. Setting cutscene to 0 also lets
  // dialogue_turn run again when mnfight becomes 1.
  attack_no = -1;
  movehor = cutscene = btimer = atb = dash = turnback = 0;
  bullets_harmless();
}

void obj_kofcy_boss::skill_effect(double code) {
  if (code == 1) scr_mercyadd(myself, 0);  // Charisma shows a mercy of 0; Grim Grin does nothing
  sparecon = 0;
}

bool obj_kofcy_boss::act_reaction(double act, ActReaction& out) {
  if (act < 1 || act > 4) return false;
  out.msg0 = "battle_act_use_k";
  out.mercy = 1;
  return true;
}

void obj_kofcy_boss::light_trick() {
  const double n = scr_get_msgno();
  if (n == 3 && con == 1) {
    // Without Melphis (a fixture, a mistake) the trick is skipped, not read from nothing.
    const int ms = melphis_slot();
    eng::Instance* mi = ms > 0 ? E().find(global.cinstance[static_cast<size_t>(ms)]) : nullptr;
    if (mi) {
      obj_marker* mk = scr_marker(mi->x, mi->y, spr_melphis_trick);
      mk->image_xscale = mi->image_xscale;
      mk->depth = 99;
      mk->image_speed = 0.1;
      m = mk->id;
      mi->visible = false;
      if (obj_mainchar* l = leader()) l->depth = 98;
      con = 2;
    } else {
      cutscene = 0;
      con = 2.5;
      t = 0;
      if (auto* bc = battle_controller()) bc->drawwriter = 0;
    }
  } else if (n == 3 && con == 2) {
    auto* mk = E().find<obj_marker>(m);
    auto* sh = E().first<obj_shadowmaker>();
    if (sh) sh->alp = std::min(0.5, sh->alp + 0.02);
    // A lost marker counts as frame 8, so the scene runs to its end instead of waiting for an
    // animation that no longer exists.
    const double frame = mk ? mk->image_index : 8;
    if (frame >= 3 && !sh) {
      sh = E().create<obj_shadowmaker>(0, 0);
      sh->alp = 0;
    }
    // The change of idlesprite at the end of this block makes the heal and the sound happen only
    // once.
    if (frame >= 6 && !E().exists_kind(eng::kind_of<obj_dmgwriter>()) && idlesprite != spr_trick) {
      scr_healitem(0, 30);
      if (eng::Instance* li = E().find(global.cinstance[0])) {
        auto* d = E().create<obj_dmgwriter>(li->x, li->y);
        d->dmg = eng::Value(30.0);
        d->type = 10;
        if (auto* pm = dynamic_cast<PartyMember*>(li)) pm->heal = 1;
      }
      snd_stop(global.currentsong[1]);
      snd_stop(global.batmusic[1]);
      snd_pitch(snd_play(snd_trick), 0.5);
      idlesprite = spr_trick;
    }
    if (frame >= 8) {
      // This state holds until con 4 sets bstate back to 0.
      if (global.char_[1] == 2)
        if (PartyMember* a = party_member(1)) a->bstate = 99;
      const int ms = melphis_slot();
      if (eng::Instance* mi = ms > 0 ? E().find(global.cinstance[static_cast<size_t>(ms)]) : nullptr)
        mi->visible = true;
      cutscene = 0;
      con = 2.5;
      t = 0;
      if (auto* bc = battle_controller()) bc->drawwriter = 0;
      E().destroy(m);
      m = eng::noone;
    }
    return;
  }
  // The pause, the shadows fading, the last turn and the flight.
  if (con == 2.5) {
    t += 1;
    if (t >= 80) {
      con = 3;
      t = 0;
    }
  } else if (con == 3) {
    t += 1;
    if (auto* sh = E().first<obj_shadowmaker>()) {
      sh->alp -= 0.02;
      if (sh->alp <= 0) E().destroy(*sh);
    }
    if (t >= 80) {
      E().with<obj_writer>([](obj_writer& w) { E().destroy(w); });
      E().with<obj_face>([](obj_face& fc) { E().destroy(fc); });
      global.mnfight = 1;
      con = 4;
      t = 0;
    }
  } else if (con == 4 && turn >= 5 && dialoguetimer <= 0) {
    // The count starts when the last text has closed: at 5 the ally is released, at 20 he takes
    // his normal picture again and flies off.
    if (!writer_exists()) t += 1;
    if (t >= 5 && global.char_[1] == 2)
      if (PartyMember* a = party_member(1)) a->bstate = 0;
    if (t >= 20) {
      idlesprite = spr_body;
      if (scr_offscreen(x, y, 70)) {
        if (auto* ov = E().first<obj_ovcontroller>()) ov->charcon = 0;
        global.flag[static_cast<size_t>(51 + myself)] = 2;
        scr_enemydefeat(*this);
        E().destroy(*this);
        return;
      }
      // Flies off to the right, through any wall, and past the room's edge if need be.
      x += 4;
      dir = 1;
    }
  }
}

void obj_kofcy_boss::on_user_event(int n) {
  if (n == 12) {
    scr_enemy_setup(*this);
  } else if (n == 4) {
    auto* b = E().create<obj_bulletregular>(x, y);
    b->type = 5;
    b->target = mytarget;
    // An attack of 10 gives 8 damage and one of 7 gives 6, as fractions are rounded up.
    b->damage = std::ceil(global.enemyatk[static_cast<size_t>(myself)] / 1.25);
    const double fuses[] = {40, 60, 100};
    b->t = fuses[E().random().irandom(2)];
  } else {
    obj_enemy_parent::on_user_event(n);
  }
}

void obj_kofcy_boss::on_draw() {
  // The picture.
  const bool moving = !eng::approx_eq(x, xprevious) || !eng::approx_zero(velY) || !eng::approx_eq(y, yprevious);
  siner += animspeed + (moving ? 0.04 : 0);
  const int spr = moving ? walksprite : idlesprite;
  const double w = field::sprite_width(*this), h = field::sprite_height(*this);
  const double f = dir >= 0 ? 1 : -1;
  // Mirrored in place: the figure keeps its box whichever way he faces.
  const double dx = w * (1 - img_xs) / 2 + (f < 0 ? w * img_xs : 0);
  // A mirrored picture is drawn leftwards from its position, so dx adds its scaled width. With a
  // width of 40 and img_xs 0.9, facing right starts at x + 2 and facing left at x + 38; before
  // rotation both cover x + 2 to x + 38.
  E().graphics().draw_sprite_ext(spr, siner, x + dx, y + h * (1 - img_ys) / 2, img_xs * f, img_ys, image_angle,
                                 eng::c_white, image_alpha);
  E().graphics().draw_sprite_ext(field::sprite("spr_forcefield"), 0, x + w / 2, y + h / 2, ffs, ffs, ffa,
                                 eng::c_white, 0.5);
  ffa += 2;
}
