/*
 * Drives one boss enemy through the calls of its base class: phase_start rolls a pattern,
 * enemy_phase_step fills the atb gauge and fires it, and party_turn_step clears the volley
 * afterwards. The state field decides which move is running: 2 is the wing swing, begun in the
 * update but timed and applied from on_draw, and 3 is a knock-back. At full mercy the talk phase
 * also runs scripted_spare in each update, with the text box's message number as its clock.
 */
#include "battle/obj_andriano_miniboss.h"

#include <cmath>

#include "battle/battle.h"
#include "battle/obj_bulletregular.h"
#include "core/effects.h"
#include "core/global.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/terrain.h"
#include "story/obj_room_event.h"

QM_REGISTER_KIND(obj_andriano_miniboss);

namespace {
eng::Engine& E() { return eng::engine(); }
namespace spr {
constexpr int dead = 182, idle = 183, hurt = 184, spared = 185, walk = 186, cast = 187;
constexpr int falter_walk = 178;
}  // namespace spr
// Where the Falter of the scripted spare comes in, right of the post.
constexpr double falter_x = 920, falter_y = 371;

obj_mainchar* leader() { return E().first<obj_mainchar>(); }
bool writer_exists() { return E().exists_kind(eng::kind_of<obj_writer>()); }

// The gap between two outlines along x (0 when they overlap).
double outline_gap(const eng::Instance& a, const eng::Instance& b) {
  const eng::Box p = E().collision().bbox(a), q = E().collision().bbox(b);
  if (p.right < q.left) return q.left - p.right;
  if (q.right < p.left) return p.left - q.right;
  return 0;
}

void walk_falter(obj_marker& f, double step, double facing, const char* sprite) {
  f.x += step;
  f.sprite_index = field::sprite(sprite);
  f.image_speed = 0.16;
  f.image_xscale = facing;
}
}  // namespace

obj_andriano_miniboss::obj_andriano_miniboss() {
  idlesprite = spr::idle;
  walksprite = spr::walk;
  hurtsprite = spr::hurt;
  sparedsprite = spr::spared;
  deadsprite = spr::dead;
  hitsprite = spr::cast;
  dodgesprite = spr::idle;
  movespeed = 1.5;
}

void obj_andriano_miniboss::on_create() {
  sprite_index = spr::idle;
  atb = 50;
}

double obj_andriano_miniboss::choose_pattern(double hp, double max_hp, double roll) {
  // At a max of 90 the limit is 90 / 2.25 = 40: 41 HP keeps the roll, 40 or less gives the aimed
  // pattern 0.
  return hp > std::ceil(max_hp / 2.25) ? roll : 0;
}

double obj_andriano_miniboss::post_x() const {
  const eng::Instance* p = E().first(eng::kind_of<obj_tile_enemy>());
  return p ? p->x : xstart;
}

void obj_andriano_miniboss::on_begin_update() {
  if (global.battle == 0) return;
  if (myself >= 0 && myself < enemy_slot_count && global.enemy[slot()] == 0)
    E().with<obj_bulletparent>([](obj_bulletparent& b) { b.active = 0; });
  // His own protocol: no self-spare (his spare is the scripted one), and no
  // overhead HP bar (his HP is on the boss bar).
  if (takes_part()) protocol_take_part();
  damaged = 0;
  protocol_skill();
  protocol_act();
  if (alive && global.myfight == 3) scripted_spare();
}

void obj_andriano_miniboss::phase_start() {
  const int c = static_cast<int>(global.char_[0]);
  const double hp = c > 0 ? global.hp[static_cast<size_t>(c)] : 0;
  const double max_hp = c > 0 ? global.max_hp[static_cast<size_t>(c)] : 1;
  attack_no = choose_pattern(hp, max_hp, static_cast<double>(E().random().irandom(2)));
}

void obj_andriano_miniboss::enemy_phase_step() {
  obj_mainchar* l = leader();
  // Back toward the post; near it he drifts on at his last speed.
  const eng::Instance* nearest = E().collision().instance_nearest(x, y, eng::kind_of<obj_tile_enemy>());
  const double near_x = nearest ? nearest->x : xstart;
  if (std::fabs(near_x - x) > 10 && state != 1 && state != 2)
    velX = eng::lengthdir_x(movespeed, eng::point_direction(x, y, post_x(), y));
  if (state != 2 && state != 3) {
    // The gauge gains 1 per step, so volleys come 100 steps apart. During a swing or a knock-back
    // it keeps filling, and the volley waits until the state is free again.
    if (atb >= 100) {
      state = 1;
      hitframe = 0;
      velX = 0;
      fire(static_cast<int>(attack_no));
      atb = 0;
    }
    // Tested after the volley, so a swing can follow in the same step and replace state 1. State 2
    // also keeps the swing from being restarted until swing_step sets it back to 0.
    if (l && outline_gap(*this, *l) <= range1) {
      siner = 0;
      state = 2;
    }
  }
  if (l) dir = l->x >= x ? 1 : -1;
  if (state == 3 && l) {
    const double away = l->x >= x ? -1 : 1;
    if (hurttimer >= 23)
      velX += 3 * away;
    else if (hurttimer >= 18)
      velX += 1.5 * away;
  }
  atb += 1;
}

void obj_andriano_miniboss::party_turn_step() {
  // The enemy phase's volley fades, and the gauge starts from 60.
  if (attack_no != -1 && E().exists_kind(eng::kind_of<obj_bulletregular>())) {
    atb = 60;
    E().with<obj_bulletregular>([](obj_bulletregular& b) { b.active = 0; });
    // Setting attack_no to -1 makes this run once per volley; phase_start gives it a pattern
    // again.
    attack_no = -1;
  }
}

double obj_andriano_miniboss::atb_draw() { return std::ceil(E().random().random_range(50, 100)); }

void obj_andriano_miniboss::atb_attack() {
  hitframe = 0;
  fire(0);
}

void obj_andriano_miniboss::fire(int pattern) {
  obj_mainchar* l = leader();
  if (!l) return;
  const double f = dir >= 0 ? 1 : -1;
  auto shot = [&](double type, double xp, double yp, double wait) {
    auto* b = E().create<obj_bulletregular>(x, y);
    b->type = type;
    b->xpoint = xp;
    b->ypoint = yp;
    b->t = wait;
    b->image_xscale = f;
    b->sprite_index = field::sprite("spr_falter_bullet");
    b->image_speed = 0.16;
    b->damage = global.enemyatk[slot()];
    b->target = mytarget;
    return b;
  };
  if (pattern == 0) {
    // Three shots at the leader's x: level, 75 above and 85 below. The picture's angle is the aim
    // less 90, so an aim straight up (90) leaves it at 0.
    for (double dy : {0.0, -75.0, 85.0}) {
      auto* b = shot(1, l->x, l->y + dy, 0);
      b->image_angle = eng::point_direction(x, y, l->x, b->ypoint) - 90;
    }
  } else if (pattern == 1) {
    // Columns are forward offset, height offset and wait. The forward offset follows the facing:
    // at x 200 looking left the points are 185, 150 and 125.
    const double pts[3][3] = {{15, -20, 80}, {50, -35, 100}, {75, -20, 120}};
    for (const auto& q : pts) {
      auto* b = shot(2, x + q[0] * f, y + q[1], q[2]);
      b->image_angle = eng::point_direction(x, y, b->xpoint, b->ypoint) - 90;
    }
  } else {
    // Any pattern but 0 and 1 lands here. Columns are height offset, wait and picture angle; the
    // angle is given outright and does not turn with the facing.
    const double rows[5][3] = {{-25, 80, 55}, {25, 80, 125}, {-10, 100, 70}, {10, 100, 110}, {0, 120, 90}};
    for (const auto& q : rows) shot(3, x + 10 * f, y + q[0], q[1])->image_angle = q[2];
  }
}

void obj_andriano_miniboss::skill_effect(double code) {
  if (code == 1) scr_mercyadd(myself, 0);  // Charisma shows a mercy of 0; Grim Grin does nothing
  sparecon = 0;
}

bool obj_andriano_miniboss::act_reaction(double act, ActReaction& out) {
  static const double mercy[] = {10, 0, 20, 0};
  const int a = static_cast<int>(act);
  if (a < 1 || a > 4) return false;
  // Acts 1 and 3 convince, for 10 and 20 mercy. With a maximum of 100, act 3 at 80 reaches it and
  // loads text 28, while at 70 it does not.
  const bool convince = a == 1 || a == 3;
  out.msg0 = convince ? "battle_act_convince_use0_a" : "battle_act_threaten_use0_a";
  out.mercy = mercy[a - 1];
  if (convince) {
    // Mercy is added after this, with the same amount.
    if (global.mercymod[slot()] + out.mercy >= global.mercymax[slot()])
      scr_text(28);
    else
      global.msg[1] = "%%";
  }
  return true;
}

void obj_andriano_miniboss::scripted_spare() {
  if (!full_mercy() || global.flag[181] != 0) return;
  auto* f = E().find<obj_marker>(falter);
  if (writer_exists()) {
    // The message number drives the Falter: 3 brings him in, he walks until he is 18 left of
    // Andriano, and from 5 he leaves. The tests are ranges, so a message passed quickly still
    // brings him in.
    const double n = scr_get_msgno();
    if (n >= 3 && falter_made == 0) {
      f = scr_marker(falter_x, falter_y, spr::falter_walk);
      f->image_speed = 0.16;
      f->image_xscale = -1;
      falter = f->id;
      // Stays 1 after he has walked off and been destroyed, so he is not made a second time.
      falter_made = 1;
    }
    if (!f) return;
    if (n < 5) {
      if (f->x > x - 18) {
        walk_falter(*f, -2, -1, "spr_falter_walk");
      } else {
        f->sprite_index = field::sprite("spr_falter_idle");
        f->image_xscale = 1;
      }
    } else {
      walk_falter(*f, 2, 1, "spr_falter_walk");
      if (f->x > E().view.x + E().view.w) E().destroy(*f);
    }
    return;
  }
  // With the box gone a Falter still in view walks on, and the companion in
  // slot 1 is made to spare him.
  if (f) {
    walk_falter(*f, 2, 1, "spr_falter_walk");
    if (f->x > E().view.x + E().view.w) E().destroy(*f);
  }
  // Action 2 is one that obj_skillphase plays, and target 0 is the first enemy slot. With slot 1
  // empty nothing is ordered.
  if (global.char_[1] != 0) {
    global.faceaction[1] = 4;
    global.chartarget[1] = 0;
    global.charaction[1] = 2;
    global.charspecial[1] = 101;
  }
}

void obj_andriano_miniboss::on_user_event(int n) {
  if (n >= 4 && n <= 6) {
    state = 1;
    hitframe = 0;
    fire(n - 4);
    return;
  }
  obj_enemy_parent::on_user_event(n);
}

// Removed for any reason but the room's end (a door out of the battle takes
// him with the room, without this): the story moves on.
void obj_andriano_miniboss::on_destroy() {
  global.plot += 1;
  if (global.flag[182] == 1) E().create<obj_room_event>(x, y)->spec = 2;
}

void obj_andriano_miniboss::swing_step() {
  velX = 0;
  // siner gains 0.12 per drawn frame, so the swing lasts 42 frames (42 × 0.12 = 5.04). The
  // approximate tests absorb the rounding of the repeated sums.
  siner += 0.12;
  const double f = dir >= 0 ? 1 : -1;
  eng::draw_sprite_ext(field::sprite("spr_andriano_wings_swing"), siner, x, y, f, 1, 0, eng::c_white, image_alpha);
  if (eng::approx_ge(siner, 5)) {
    state = 0;
    siner = 0;
    return;
  }
  // Frames 25 to 33: the push throws the leader toward -x, without damage.
  if (eng::approx_ge(siner, 3) && eng::approx_le(siner, 4)) {
    // velX was cleared above, so this is a steady 6 and does not add up. The distance is not
    // tested again, so a leader who steps away during the swing is still pushed.
    velX += 6;
    if (obj_mainchar* l = leader()) {
      l->hurt = 1;
      l->hurttimer = 0;
      l->dmgtimer = 240;
      if (l->f() > 0)
        l->velX -= 20;
      else
        l->image_xscale = std::fabs(l->image_xscale);
    }
  }
}

void obj_andriano_miniboss::on_draw() {
  // The swing goes first because its last frame sets state back to 0, which the base drawing then
  // sees.
  if (state == 2) swing_step();
  obj_enemy_parent::on_draw();
}
