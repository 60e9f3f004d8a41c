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
};

// The party object of a slot (cinstance), or null.
eng::Instance* party_instance(int slot);
PartyMember* party_member(int slot);
