/*
 * Runs two enemies that hold a distance from the leader and shoot. In a battle
 * RangedEnemy::on_begin_update sets the range and hands over to the base, whose protocol calls the
 * hooks here; enemy_phase_step then either walks closer or calls attack_in_range. Falter tracks
 * its single stone through the id in b, while Kvist limits itself by the atb timer and a count of
 * regular bullets. Both switch bullets off in the party turn and when they no longer take part.
 */
#include "battle/obj_falter_enemy.h"

#include <cmath>

#include "battle/battle.h"
#include "battle/obj_bulletregular.h"
#include "core/global.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/particles.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"

QM_REGISTER_KIND(obj_falter_enemy);
QM_REGISTER_KIND(obj_bush_enemy);

namespace {

eng::Engine& E() { return eng::engine(); }

obj_bulletregular* own_bullet(eng::InstanceId id) { return E().find<obj_bulletregular>(id); }

void all_regular_bullets_inactive() {
  E().with<obj_bulletregular>([](obj_bulletregular& r) { r.active = 0; });
}

}  // namespace

// ---------------------------------------------------------------- keeping distance

void RangedEnemy::on_begin_update() {
  // Slot 0 keeps 160 and slot 2 keeps 200. This must come before the base's update, which runs the
  // steps that read range.
  if (global.battle != 0 && takes_part()) range = 160 + 20 * static_cast<double>(slot());
  obj_enemy_parent::on_begin_update();
  if (alive && global.battle != 0 && !takes_part()) not_taking_part();
}

// No field behaviour: it stands, unless it left after an escape, when
// nothing runs and it walks on as it was walking.
void RangedEnemy::field_step() {
  if (leave == 1) not_taking_part();
  else velX = 0;
}

void RangedEnemy::enemy_phase_step() {
  auto* leader = E().first<obj_mainchar>();
  if (!leader) return;
  // Only the horizontal part of movespeed is used, so a leader 60 degrees above slows an approach
  // of 1.5 to 0.75. Otherwise attack_in_range is called on every frame, so each enemy has to limit
  // its own rate of fire.
  if (box_distance_to(*leader) > range && scr_enemy_tiles(*this) && jumped_on_enemy == 0) {
    velX = eng::lengthdir_x(movespeed, eng::point_direction(x, y, leader->x, leader->y));
  } else {
    attack_in_range();
    velX = 0;
  }
  if (state != 4) dir = leader->x > x ? 1 : -1;
  // Knocked back against its facing, unless stomped.
  if (jumped_on_enemy == 0) {
    // The push adds to the walking speed: walking at 1.5 towards a level leader, a hurttimer of 23
    // gives 0.5 backwards and one of 18 gives 0.5 forwards.
    if (hurttimer >= 23)
      velX += -2 * dir;
    else if (hurttimer >= 18)
      velX += -dir;
  }
}

// ---------------------------------------------------------------- Falter

obj_falter_enemy::obj_falter_enemy() {
  movespeed = 1.5;
  hitframe = 0;
  idlesprite = sparedsprite = sprite_index = 177;
  walksprite = 178;
  hurtsprite = 179;
  dodgesprite = 180;
  hitsprite = 181;
  deadsprite = 182;
}

void obj_falter_enemy::attack_in_range() {
  // The id in b blocks a second stone until enemy_phase_step or party_turn_step finds the first
  // one gone.
  if (hurttimer > 0 || b != eng::noone) return;
  state = 1;
  auto* r = E().create<obj_bulletregular>(x, y);
  r->type = 0;
  r->image_xscale = dir;
  r->target = mytarget;
  r->damage = global.enemyatk[slot()];
  r->sprite_index = field::sprite("spr_falter_bullet");
  r->image_speed = 0.16;
  b = r->id;
}

void obj_falter_enemy::enemy_phase_step() {
  RangedEnemy::enemy_phase_step();
  // This comes after the attack step, so a new stone is thrown at the earliest one frame after the
  // old one is found missing.
  if (!own_bullet(b)) b = eng::noone;
}

void obj_falter_enemy::party_turn_step() {
  if (auto* r = own_bullet(b)) r->active = 0;
  else b = eng::noone;
}

void obj_falter_enemy::not_taking_part() {
  if (auto* r = own_bullet(b)) r->active = 0;
}

bool obj_falter_enemy::act_reaction(double act, ActReaction& out) {
  if (act == 1 || act == 4) out = {"battle_act_flatter_use0_f", "", 1};  // a joke gets the same shrug
  else if (act == 2) out = {"battle_act_threaten_use0_f", "", 1};
  else if (act == 3) out = {"battle_act_convince_use0_f", "", 100};
  else return false;
  return true;
}

// ---------------------------------------------------------------- Kvist

obj_bush_enemy::obj_bush_enemy() {
  movespeed = 1.5;
  hitframe = 0;
  idlesprite = dodgesprite = deadsprite = sprite_index = 196;
  hitsprite = 197;
  walksprite = 198;
  hurtsprite = 199;
  sparedsprite = 200;
}

void obj_bush_enemy::on_create() {
  obj_enemy_parent::on_create();
  // Ten leaves at a hit: drawn just behind it, tumbling and falling.
  leaves = eng::part_system_create(*this);
  eng::part_system_depth(leaves, depth + 1);
  leaf = eng::part_type_create();
  eng::part_type_sprite(leaf, 416, false, false, false);
  eng::part_type_size(leaf, 1.2, 1.2, 0, 0);
  eng::part_type_colour1(leaf, eng::c_white);
  eng::part_type_alpha3(leaf, 1, 1, 0);
  eng::part_type_speed(leaf, 2, 5, -0.1, 0);
  eng::part_type_direction(leaf, 0, 360, 0, 0);
  eng::part_type_orientation(leaf, 0, 360, 3, 0, false);
  eng::part_type_gravity(leaf, 0.05, 270);
  eng::part_type_life(leaf, 30, 45);
}

void obj_bush_enemy::on_destroy() {
  // on_room_end calls this method directly, so it can run more than once; the checks skip handles
  // that are already destroyed.
  if (eng::part_system_exists(leaves)) eng::part_system_destroy(leaves);
  if (eng::part_type_exists(leaf)) eng::part_type_destroy(leaf);
  obj_enemy_parent::on_destroy();
}

void obj_bush_enemy::on_room_end() {
  on_destroy();
  obj_enemy_parent::on_room_end();
}

void obj_bush_enemy::on_user_event(int n) {
  if (n == 4) {
    // Both attack_in_range and atb_attack fire through this event. The seed's id is not kept in b.
    auto* r = E().create<obj_bulletregular>(x, y);
    r->type = 7;
    r->target = mytarget;
    r->damage = global.enemyatk[slot()];
  } else if (n == 3) {
    if (eng::part_system_exists(leaves)) eng::part_particles_create(leaves, x, y, leaf, 10);
  } else {
    obj_enemy_parent::on_user_event(n);
  }
}

// A plain bush until the battle: the first frame of its idle picture, still.
void obj_bush_enemy::field_step() {
  RangedEnemy::field_step();
  siner = 0;
}

void obj_bush_enemy::phase_start() {
  atb = 100;
  attack_no = 1;
}

// Its seed timer runs through the whole phase: the first seed 65 frames in, then every 165.
void obj_bush_enemy::enemy_phase_step() {
  RangedEnemy::enemy_phase_step();
  // The count stops at 165, so a seed that is due waits there until Kvist is in range, unhurt and
  // under the limit, which counts Falter's stones too.
  if (atb < 165) atb += 1;
}

void obj_bush_enemy::attack_in_range() {
  if (hurttimer <= 0 && atb >= 165 && E().count(eng::kind_of<obj_bulletregular>()) < 5) {
    state = 1;
    E().user_event(*this, 4);
    atb = 0;
  }
}

void obj_bush_enemy::party_turn_step() {
  // Setting attack_no to -1 makes this happen once per party turn; phase_start sets it back to 1.
  // Without it atb would be held at 60 for as long as a regular bullet exists.
  if (attack_no != -1 && E().exists_kind(eng::kind_of<obj_bulletregular>())) {
    atb = 60;
    all_regular_bullets_inactive();
    b = eng::noone;
    attack_no = -1;
  }
}

// A whole number from 50 to 100, so never the 0 that means no gauge.
double obj_bush_enemy::atb_draw() { return std::ceil(E().random().random_range(50, 100)); }

void obj_bush_enemy::atb_attack() { E().user_event(*this, 4); }

void obj_bush_enemy::skill_effect(double code) {
  if (code == 2) {
    // At lvl 1 this adds 10 mercy, at lvl 3 it adds 20. sparecon is cleared here because this
    // branch bypasses the base's version.
    scr_mercyadd(myself, 5 * (global.lvl + 1));
    sparecon = 0;
  } else {
    obj_enemy_parent::skill_effect(code);
  }
}

void obj_bush_enemy::not_taking_part() { all_regular_bullets_inactive(); }

bool obj_bush_enemy::act_reaction(double act, ActReaction& out) {
  if (act == 1) out = {"battle_act_flatter_use0_b", "", 50};
  else if (act == 2) out = {"battle_act_threaten_use0_b", "", 25};
  else if (act == 3) out = {"battle_act_convince_use0_b", "", 50};
  else if (act == 4) out = {"battle_act_joke_use0_b", "", 70};
  else return false;
  return true;
}
