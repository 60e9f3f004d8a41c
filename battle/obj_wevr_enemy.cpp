/*
 * Runs an enemy that bobs on a thread in the field and has two attacks in battle. phase_start()
 * picks one into attack_no, and enemy_phase_step() then runs either web_balls(), which climbs out
 * of the top and drops bullets, or run(), which charges along the floor, jumps and climbs walls.
 * web decides whether she hangs without gravity, and on_begin_update() turns it and climbing into
 * movement. atb, btimer and jump_t are counters shared by the attacks and the drawing, so
 * party_turn_step() has to reset them between phases.
 */
#include "battle/obj_wevr_enemy.h"

#include <algorithm>
#include <cmath>

#include "battle/battle.h"
#include "battle/obj_bulletregular.h"
#include "core/audio_functions.h"
#include "core/global.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/terrain.h"

QM_REGISTER_KIND(obj_wevr_enemy);

namespace {
eng::Engine& E() { return eng::engine(); }
namespace spr {
constexpr int idle = 201, spared = 202, hurt = 203, hang = 204, run = 207, dead = 208;
}
constexpr int snd_takeoff = 34, snd_step = 76;

obj_mainchar* leader() { return E().first<obj_mainchar>(); }

void bullets_harmless() {
  E().with<obj_bulletregular>([](obj_bulletregular& b) { b.active = 0; });
}
}  // namespace

obj_wevr_enemy::obj_wevr_enemy() {
  idlesprite = spr::hang;
  walksprite = spr::run;
  hurtsprite = spr::hurt;
  sparedsprite = spr::spared;
  deadsprite = spr::dead;
  hitsprite = spr::idle;
  dodgesprite = spr::hurt;
  movespeed = 2;
}

void obj_wevr_enemy::on_create() {
  sprite_index = spr::hang;
  grav = 0;
  wx = x;
  wy = y;
  homey = y;
}

// Low HP forces attack 0, but a ceiling overrides that, since attack 0 needs a way up. With max_hp
// 100 the limit is 20: at 21 the coin decides, at 20 the result is 0, or 1 under a ceiling.
double obj_wevr_enemy::choose_attack(double hp, double max_hp, double coin, bool ceiling) {
  double a = hp > std::ceil(max_hp / 5) ? coin : 0;
  if (a == 0 && ceiling) a = 1;
  return a;
}

bool obj_wevr_enemy::standing() const { return solid_at(*this, x, y + 1); }

void obj_wevr_enemy::on_begin_update() {
  if (web == 1) {
    idlesprite = spr::hang;
    grav = 0;
  } else {
    // Changed only on the ground, so she keeps the hanging picture while she falls.
    if (standing()) idlesprite = spr::idle;
    if (climbing == 0) grav = 0.2;
  }
  if (climbing == 1) {
    grav = 0;
    y -= 2;
  }
  if (global.battle != 0) {
    // No thread in battle.
    if (wy > -1) wy = std::max(-1.0, wy - 3);
    // The range test has to come first, because slot() is used as an index.
    if (myself >= 0 && myself < enemy_slot_count && global.enemy[slot()] == 0) bullets_harmless();
  }
  obj_enemy_parent::on_begin_update();
}

void obj_wevr_enemy::field_step() {
  if (web == 1) {
    wx = x;
    wy = y;
    if (auto* l = leader()) dir = l->x >= x ? 1 : -1;
    if (cutscene == 0) {
      // The bob: between 50 px above and below her creation height, easing in.
      const double goal = homey + 50 * p;
      if (std::round(y) != std::round(goal)) {
        y += (goal - y) * amt;
        // amt is the share of the remaining way covered per frame. It grows from 0 to 0.05 in 200
        // frames and restarts at each turn, so she sets off slowly.
        amt = std::min(0.05, amt + 0.00025);
      } else {
        amt = 0;
        p = -p;
      }
    }
    return;
  }
  if (!eng::approx_zero(velX)) dir = eng::sign(velX);
  if (wy > -1) wy = std::max(-1.0, wy - 3);
}

void obj_wevr_enemy::phase_start() {
  const int c = static_cast<int>(global.char_[0]);
  // With no first member, hp 0 against max_hp 1 falls under the limit and leads to attack 0 unless
  // there is a ceiling.
  const double hp = c > 0 ? global.hp[static_cast<size_t>(c)] : 0;
  const double max_hp = c > 0 ? global.max_hp[static_cast<size_t>(c)] : 1;
  // A ceiling in the column above her keeps her from climbing out.
  const bool ceiling =
      E().collision().collision_rectangle(x - 30, 0, x + 30, y, eng::kind_of<obj_tile>(), this) != nullptr;
  attack_no = choose_attack(hp, max_hp, static_cast<double>(E().random().irandom(1)), ceiling);
}

void obj_wevr_enemy::enemy_phase_step() {
  if (attack_no == 0)
    web_balls();
  else if (attack_no == 1)
    run();
}

// Climbs until she is one and a half picture heights above the room, following the leader sideways
// all the while, and only then starts the firing cycle. Setting web each frame keeps gravity off.
void obj_wevr_enemy::web_balls() {
  web = 1;
  if (jump_snd_played == 0 && !standing()) {
    snd_play(snd_takeoff);
    jump_snd_played = 1;
    jump_t = 6;
  }
  if (auto* l = leader()) {
    velX = eng::lengthdir_x(movespeed, eng::point_direction(x, y, l->x, l->y));
    if (!eng::approx_zero(velX)) dir = eng::sign(velX);
  }
  if (y > -1.5 * field::sprite_height(*this)) {
    // Up out of the room, faster and faster.
    velY -= 2;
    jump_t += 2;
    return;
  }
  velY = 0;
  // atb first counts 100 frames of waiting, then btimer counts 60. The shots fall on frames 120,
  // 140 and 160 of the cycle, after which both restart from 0. btimer moves on in the same frame
  // as a shot, so none is fired twice.
  if (btimer == 19 || btimer == 39 || btimer == 59) E().user_event(*this, 4);
  if (atb >= 100 && btimer < 60) btimer += 1;
  if (atb < 100) atb += 1;
  if (btimer >= 60) atb = btimer = 0;
}

// Winds up for 50 frames on the ground, then steers by velX. The order matters: speed is set
// first, then contact, jump, wall and turn are tested with the old dir, and dir follows velX last.
void obj_wevr_enemy::run() {
  auto& col = E().collision();
  if (atb < 50) {
    state = 1;
    atb += 1;
    // Hanging, she lets go at once and runs as she falls.
    if (web == 1) {
      web = 0;
      atb = 50;
    }
    if (atb < 50) return;
  }
  const eng::Box box = col.bbox(*this);
  const double w = box.right - box.left;
  const bool ground = standing();
  if ((ground || climbing == 1) && !eng::approx_zero(velX) && snd_is_playing(snd_step) == 0) {
    const double pitches[] = {0.95, 1, 1.05};
    snd_pitch(snd_play(snd_step), pitches[E().random().irandom(2)]);
  }
  if (jump == 1) {
    // Ten frames of crouching, then seven frames (jump_t 10 to 16) of 1.8 upward each, 12.6 in
    // total before gravity.
    if (jump_t < 10) {
      velX = 0;
    } else {
      velX = runspeed * (dir >= 0 ? 1 : -1);
      if (jump_t <= 16) velY -= 1.8;
    }
    jump_t += 1;
  } else if (state != 3 && jumped_on_enemy == 0) {
    // Starts the run after the wind-up and restarts it whenever something has stopped her. It also
    // ends state 1, which shows the wind-up picture.
    if (eng::approx_zero(velX) && climbing == 0) {
      state = 0;
      velX = runspeed * (dir >= 0 ? 1 : -1);
    }
  } else if (hurttimer > 10) {
    velX = 0;
  }
  // Contact hurts the member she targets.
  if (jumped_on_enemy == 0)
    if (auto* l = leader()) {
      const eng::Box hit{box.left, box.top + 10, box.right, box.bottom};
      if (hit.overlaps(col.bbox(*l))) {
        target = mytarget;
        damage = global.enemyatk[slot()];
        scr_damage(*this);
      }
    }
  const double f = dir >= 0 ? 1 : -1;
  const double cx = x;
  const double foot_top = box.top + 40;  // below her feet: the markers stand in the ground
  // The probe line may lie above or below the box's bottom, so the two are sorted to form a proper
  // rectangle.
  const double lo = std::min(foot_top, box.bottom), hi = std::max(foot_top, box.bottom);
  if (jump == 0 && ground && climbing == 0) {
    const double x2 = cx + 10 * f;
    if (col.collision_rectangle(std::min(cx, x2), lo, std::max(cx, x2), hi, eng::kind_of<obj_enemy_jump_pos>()))
      jump = 1, jump_t = 0;
  }
  // The wait until jump_t passes 12 keeps the crouch and lift-off, when she may still touch the
  // ground, from counting as a landing.
  if (jump == 1 && ground && jump_t > 12) jump = jump_t = jump_snd_played = 0;
  {
    const double x2 = cx + 16 * f;
    // A tile within 16 px ahead makes on_begin_update() lift her 2 px a frame. Climbing ends by
    // itself once the wall no longer reaches the area from 15 px below her top to her feet.
    climbing = col.collision_rectangle(std::min(cx, x2), box.top + 15, std::max(cx, x2), box.bottom,
                                       eng::kind_of<obj_tile>(), this)
                   ? 1
                   : 0;
  }
  {
    const double x1 = x + 0.4 * w * f, x2 = x1 + 20 * f;
    const bool marker =
        col.collision_rectangle(std::min(x1, x2), lo, std::max(x1, x2), hi, eng::kind_of<obj_tile_enemy>()) != nullptr;
    // Turned, she runs away from the end or marker: it cannot turn her twice.
    const bool edge = (x < 60 && velX < 0) || (x > E().room_width - 60 && velX > 0);
    if (edge || (marker && eng::sign(velX) == f)) velX = -velX;
  }
  if (!eng::approx_zero(velX) && climbing == 0) dir = eng::sign(velX);
  if (jumped_on_enemy == 0) {
    if (hurttimer >= 23)
      velX -= 2 * dir;
    else if (hurttimer >= 18)
      velX -= 1 * dir;
  }
}

// Runs on each step while global.myfight is 0, so it must stay harmless when repeated. Dropping
// web gives her gravity back and brings her down; attack_no -1 matches neither attack.
void obj_wevr_enemy::party_turn_step() {
  if (global.myfight != 0) return;
  web = 0;
  attack_no = -1;
  jump = jump_t = climbing = jump_snd_played = 0;
  if (E().exists_kind(eng::kind_of<obj_bulletregular>())) bullets_harmless();
  state = 0;
  atb = btimer = btimer_max = 0;
}

// Code 1 rolls 1 to 4. A 3 sets her slot's flag to 2 and raises event 10 with no change to her
// attack. Other rolls add 10 to 35 mercy and take twice the roll off her attack, stopping at 3:
// from 9, a roll of 4 gives 3, not 1. at 1 keeps the cut from being repeated.
void obj_wevr_enemy::skill_effect(double code) {
  const size_t k = slot();
  if (code == 2) {
    scr_mercyadd(myself, 5 * (global.lvl + 1));
  } else if (code == 1) {
    const double roll = static_cast<double>(E().random().irandom_range(1, 4));
    sparerandom = roll;
    if (roll == 3) {
      sparecon = 0;
      global.flag[51 + k] = 2;
      E().user_event(*this, 10);
      return;
    }
    scr_mercyadd(myself, std::ceil(E().random().random_range(10, 35)));
    if (at != 1) {
      global.enemyatk[k] = std::max(3.0, global.enemyatk[k] - 2 * roll);
      at = 1;
    }
  }
  sparecon = 0;
}

bool obj_wevr_enemy::act_reaction(double act, ActReaction& out) {
  static const char* const keys[] = {"battle_act_flatter_use_w", "battle_act_threaten_use_w",
                                     "battle_act_convince_use_w", "battle_act_joke_use_w"};
  static const double mercy[] = {50, 20, 1, 25};
  static const double raise[] = {0, 1, 0, 2};
  const int a = static_cast<int>(act) - 1;
  if (a < 0 || a > 3) return false;
  out.msg0 = keys[a];
  out.mercy = mercy[a];
  // Threaten adds 1 and joke adds 2, but just one raise counts while at is 2. After skill_effect()
  // has set at to 1, another raise is possible.
  if (raise[a] > 0 && at != 2) {
    global.enemyatk[slot()] += raise[a];
    at = 2;
  }
  return true;
}

// Event 4 is her shot; other events, such as the 10 raised by skill_effect(), go to the parent.
void obj_wevr_enemy::on_user_event(int n) {
  if (n != 4) {
    obj_enemy_parent::on_user_event(n);
    return;
  }
  auto* b = E().create<obj_bulletregular>(x, y);
  b->type = 4;
  b->image_xscale = drawn_dir;
  b->target = mytarget;
  // Rounded up: an attack of 9 gives 7.2, so 8.
  b->damage = std::ceil(global.enemyatk[slot()] / 1.25);
  if (auto* l = leader()) b->xpoint = l->x;
  b->sprite_index = field::sprite("spr_web_bullet");
}

// Her attack marks, 50 px over her (higher than other enemies', over her legs).
void obj_wevr_enemy::marks() {
  if (!(myself >= 0 && myself < enemy_slot_count) || global.enemy[slot()] != 1 || (at != 1 && at != 2)) return;
  const int icons = field::sprite("spr_equip_items_icons");
  eng::draw_sprite_ext(icons, 0, x - 10, y - 50, 1, 1, 0, eng::c_white, image_alpha);
  eng::draw_sprite_ext(icons, at == 1 ? 13 : 12, x, y - 50, 1, 1, 0, eng::c_white, image_alpha);
}

void obj_wevr_enemy::on_draw() {
  if (wy > -1) {
    const int colour = eng::draw_get_colour();
    eng::draw_set_colour(eng::c_white);
    eng::draw_line(wx - 9 * drawn_dir, -1, wx - 9 * drawn_dir, wy);
    eng::draw_set_colour(colour);
  }
  const double keep_at = at;
  // Zeroed while the shared drawing runs and put back before marks(), which reads it.
  at = 0;  // her marks are her own, higher up
  const bool full = myself >= 0 && myself < enemy_slot_count && full_mercy();
  const int jump_pic = field::sprite("spr_wevr_jump");
  bool generic = false;
  if (web == 1) {
    eng::draw_sprite_ext(spr::hang, 0, x, y, drawn_dir, 1, 0, eng::c_white, image_alpha);
  } else if (state == 3) {
    scr_enemy_drawhurt_generic(0.12);
    if (!alive) return;
  } else if (attack_no == 0 && full) {
    eng::draw_sprite_ext(jump_pic, jump_t / 12, x, y, drawn_dir, 1, 0, eng::c_white, image_alpha);
  } else if (jump == 1) {
    eng::draw_sprite_ext(jump_pic, jump_t < 10 ? 0 : 1, x, y, drawn_dir, 1, 0, eng::c_white, image_alpha);
  } else {
    // Changed only in this branch, so a hang, hurt or jump picture keeps the side she last faced
    // here.
    drawn_dir = dir >= 0 ? 1 : -1;
    if (state == 1) {
      // atb 0 to 50 walks through frames 0 to 5 of the wind-up.
      eng::draw_sprite_ext(field::sprite("spr_wevr_run_start"), std::round(atb / 10), x, y, drawn_dir, 1, 0,
                           eng::c_white, image_alpha);
    } else {
      generic = true;
    }
  }
  if (generic) {
    scr_enemy_drawidle_generic(0.12);
  } else {
    draw_overlays();
    leave_step();
  }
  at = keep_at;
  marks();
}
