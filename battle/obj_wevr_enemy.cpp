#include "battle/obj_wevr_enemy.h"

#include <cmath>

QM_REGISTER_KIND(obj_wevr_enemy);

namespace {
namespace spr {
constexpr int idle = 201, spared = 202, hurt = 203, hang = 204, run = 207, dead = 208;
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
}

void obj_wevr_enemy::on_create() {
  sprite_index = spr::hang;
  image_speed = 0;
  grav = 0;
  movespeed = 2;
  wx = x;
  wy = y;
  homey = y;
}

double obj_wevr_enemy::choose_attack(double hp, double max_hp, double coin, bool ceiling) {
  double a = hp > std::ceil(max_hp / 5) ? coin : 0;
  if (a == 0 && ceiling) a = 1;
  return a;
}
