#pragma once
// What the leader and the followers share: the fields that the damage
// rules, the battle and the scenes set on any party object.
#include "core/party.h"
#include "engine/runtime/engine.h"

struct PartyMember : PartyMemberFields {
  virtual ~PartyMember() = default;
  double in_water = 0, w_level = 0;
  double attacking = 0;
  double battlemode = 0, bstate = 0, support = 0, df = 0;
  double heal = 0, siner = 0, siner2 = 0;
  double charisma = 0, c_frame = 0;  // which Charisma pose shows; Avery's effect frames
  double support_held = 0;           // 1 while its battledef carries the Support bonus (saved in df)
  // What the last command left on the member.
  double skill = 0, caster = 0, star = 0, cancelattack = 0;
  double item_pos = 0;  // the item-use animation's position, frames of its sprite
};

// The party object of a slot (cinstance), or null.
eng::Instance* party_instance(int slot);
PartyMember* party_member(int slot);
