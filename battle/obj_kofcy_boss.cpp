#include "battle/obj_kofcy_boss.h"

#include "battle/battle.h"
#include "battle/obj_battlecontroller.h"
#include "core/audio_functions.h"
#include "core/global.h"
#include "engine/runtime/engine.h"

QM_REGISTER_KIND(obj_kofcy_boss);

namespace {
eng::Engine& E() { return eng::engine(); }
constexpr int spr_body = 3;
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
  homey = y;
}

obj_kofcy_boss* scr_kofcy_boss_battle(double x, double y) {
  global.encounter = 8;
  global.specialbattle = 2;
  scr_encounter_setup(8);
  global.enemy[0] = 1;
  auto* k = E().create<obj_kofcy_boss>(x, y);
  global.einstance[0] = k->id;
  k->myself = 0;
  E().user_event(*k, 12);
  global.flag[14] = 1;
  global.batmusic[0] = mus_init("mus_vskofcy.ogg");
  scr_battle_start(8, 2);
  if (auto* bc = battle_controller()) bc->boss = 1;
  return k;
}
