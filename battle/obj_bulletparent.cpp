/*
 * User event 0 deals damage while `active` is 1; `target` picks the rule.
 */
#include "battle/obj_bulletparent.h"

QM_REGISTER_KIND(obj_bulletparent);
QM_REGISTER_KIND(obj_bulletgenparent);

void obj_bulletparent::on_user_event(int n) {
  if (n != 0 || active != 1) return;
  if (target == 4)
    scr_damage_all_overworld(*this);
  else
    scr_damage(*this);
}
