#include "battle/obj_andriano_miniboss.h"

#include <cmath>

QM_REGISTER_KIND(obj_andriano_miniboss);

namespace {
namespace spr {
constexpr int dead = 182, idle = 183, hurt = 184, spared = 185, walk = 186, cast = 187;
}  // namespace spr
}  // namespace

obj_andriano_miniboss::obj_andriano_miniboss() {
  idlesprite = spr::idle;
  walksprite = spr::walk;
  hurtsprite = spr::hurt;
  sparedsprite = spr::spared;
  deadsprite = spr::dead;
  hitsprite = spr::cast;
  dodgesprite = spr::idle;
}

void obj_andriano_miniboss::on_create() {
  sprite_index = spr::idle;
  atb = 50;
  range1 = 75;
  movespeed = 1.5;
}

double obj_andriano_miniboss::choose_pattern(double hp, double max_hp, double roll) {
  return hp > std::ceil(max_hp / 2.25) ? roll : 0;
}
