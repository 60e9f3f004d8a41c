#pragma once
// The battle half of the party objects: the step that carries out the
// command handed over in the action phase and keeps the Support bonus, and
// the overlays drawn over a member in battle (target marker, heal flash,
// Support shield, Avery's Support and Charisma effects).
#include "engine/runtime/instance.h"
#include "overworld/party_member.h"

// Sprite numbers of the battle poses.
namespace battle_pose {
constexpr int leader_idle = 420, leader_item = 421;
constexpr int avery_support = 314, avery_shocked = 451, avery_grinning = 453, avery_charisma = 454,
              avery_charisma_effect = 470;
constexpr int chartarget = 533, item_icons = 514;
}  // namespace battle_pose

// The battle step of the member in party slot `slot` (steps 1-5): Support,
// the face icon, and the attack, Special or item when its turn has come.
void party_battle_step(eng::Instance& self, PartyMember& pm, int slot, bool leader);
// Gives the Support bonus back at once (a battle left by escape or a door).
void party_support_release(PartyMember& pm, int slot);
// The item-use pose (bstate 4): advances the animation; true in the end
// update of the frame it completed, when bstate returns to 0.
bool party_item_pose(eng::Instance& self, PartyMember& pm, int sprite, double speed);
// Overlays 1-3, drawn before the hurt display's redraw.
void party_overlays_under(eng::Instance& self, PartyMember& pm, int slot);
// Overlays 4-6 (Avery's effects), drawn after it.
void party_overlays_over(eng::Instance& self, PartyMember& pm, int slot);
