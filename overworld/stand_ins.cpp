/*
 * Finds party members' field instances by slot, through the handles kept in global.cinstance.
 */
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

// Also null when the slot's instance is not a PartyMember, so callers must test it.
PartyMember* party_member(int slot) { return dynamic_cast<PartyMember*>(party_instance(slot)); }
