#pragma once
// The least of the battle and the story that the field
// needs before those parts of the game exist: the kinds the field finds or
// makes, and the calls it makes into them. Each piece here gives way to the
// real one when it is built.
#include "battle/battle.h"
#include "battle/effects.h"
#include "battle/obj_battlecontroller.h"
#include "battle/obj_bulletparent.h"
#include "battle/obj_enemy_parent.h"
#include "core/party.h"
#include "overworld/actor.h"

// ---- battle

// (scr_damage_enemy is declared with the battle's functions.)
