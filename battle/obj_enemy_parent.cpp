#include "battle/obj_enemy_parent.h"

QM_REGISTER_KIND(obj_enemy_parent);
QM_REGISTER_KIND(obj_smallenemy);
QM_REGISTER_KIND(obj_chaseenemy);
