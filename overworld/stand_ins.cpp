#include "overworld/stand_ins.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "engine/runtime/engine.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "overworld/party_member.h"


eng::Instance* party_instance(int slot) {
  if (slot < 0 || slot >= party_size) return nullptr;
  return eng::engine().find(global.cinstance[static_cast<size_t>(slot)]);
}

PartyMember* party_member(int slot) { return dynamic_cast<PartyMember*>(party_instance(slot)); }

// ---- battle

void scr_damage_enemy(obj_npc_parent& enemy) {
  auto* e = dynamic_cast<obj_enemy_parent*>(&enemy);
  if (!e) return;
  e->hits += 1;
  if (enemy.jumped_on_enemy == 1) {
    if (auto* leader = eng::engine().first<obj_mainchar>()) {
      leader->velY = -leader->jumpHeight;
      leader->falltimer = 0;
      snd_play(15);
    }
  }
  enemy.jumped_on_enemy = 0;
}

