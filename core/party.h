#pragma once
// The party rules: who is in the party, healing and the down state, the
// battle hit and the field hit, level-ups and their skills, victory rewards,
// the start of game over, and the skill table.
#include <functional>
#include <string>

#include "core/global.h"
#include "engine/runtime/instance.h"

// ---- fields that the rules read and write on other objects
// A kind takes part by deriving from the struct as well as from its
// instance base, e.g. `class obj_mainchar : public eng::Instance, public PartyMemberFields`.

// The party objects (the leader and the followers): the hit reaction.
struct PartyMemberFields {
  double hurt = 0;  // 1 starts the damage reaction
  double hurttimer = 0;
  double dmgtimer = 0;  // regeneration countdown, 360 after a hit
  double darkify = 0;
};

// The overworld controller: its party tables, indexed by character id - 1,
// and the request that slides the party HP boxes in.
struct PartyTableFields {
  double chartotal = 0;
  Numbers<5> havechar{};
  Numbers<5> charpos{};  // an absent character's entry keeps its last value
  double charcon = 0;
};

// A hitting object (an enemy, a bullet, a hazard, the drowning leader).
struct AttackerFields {
  double target = 0;    // 0..2 a party slot, 3 the whole party, 4 choose at the hit
  double damage = 0;    // before defence
  double mytarget = 0;  // the target chooser's answer
};

// The story's trigger object: 1 plays the companion comment.
struct CompanionCommentFields {
  double spec = 0;
};

// An add to a full list (skills, inventories) sets the caller's noroom to 1.
struct NoRoomField {
  double noroom = 0;
};

// Results of skill_info and battleskill_info_all on their caller.
struct SkillInfoFields {
  std::string skillname, skilldescription;
  double skilltype = 0, skillcost = 0;
};
struct BattleSkillFields {
  Texts<character_count> battleskillname{}, battleskilldescription{};
  Numbers<character_count> battleskilltype{}, battleskillcost{};
};

// ---- what the rules ask of the battle
// Filled in by the battle.
struct PartyLinks {
  // The target chooser run in the attacker: a random slot whose charcantarget
  // is 1 into `mytarget` and marked in `targeted`, 3 when there is none.
  std::function<void(AttackerFields&)> randomtarget2;
  // The end of the command phase, run as the battle controller.
  std::function<void(eng::Instance& battlecontroller)> endturn;
};
PartyLinks& party_links();

// ---- membership
void scr_getchar(double char_id);
void scr_losechar();
double scr_havechar(double char_id);

// ---- heal and the down state (arguments are party slots)
double scr_heal(double slot, double amount);  // the HP change, revive boost included
void scr_healall(double amount);
void scr_revive(double slot);
void scr_dead(double slot);

// ---- damage
void scr_damage(AttackerFields& self);                // the battle hit
void scr_damage_all_overworld(AttackerFields& self);  // the field hit

// ---- levels, rewards, game over
// The level that an amount of XP reaches; 1 below the first threshold.
double level_for_xp(double xp);
void scr_levelup();
void scr_winrewards();
void scr_gameover();

// ---- skills
double scr_skillget(NoRoomField& self, double skill_id, double char_id);
double scr_skillget(double skill_id, double char_id);
double scr_skillcheck(double skill_id);  // the player character's places only
void skill_info(SkillInfoFields& self, double skill_id);
void skill_info_all();
void battleskill_info_all(BattleSkillFields& self);
