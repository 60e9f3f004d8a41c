#pragma once
// The battle's free functions: its start and end, the phase machine, the
// turn order and the battle text writers, the encounters and targeting, and
// what the party's commands and hits do to the enemies. Functions said to
// run in the controller find it themselves; each returns nothing unless
// stated.
#include "core/party.h"
#include "engine/runtime/instance.h"

class obj_battlecontroller;
class obj_npc_parent;
class obj_enemy_parent;
class obj_writer;
struct PartyMember;

// ---- start, phases and end

// Starts a battle of that encounter and kind (0 normal, 1 miniboss, 2 boss);
// the controller exists when it returns.
void scr_battle_start(double encounter, double kind);
// The turn timer restarts at 0 with that length (every enemy, once a phase).
void scr_turntimer(double frames);
// Opens the command phase, or declares victory when no enemy is counted.
void scr_mnendturn();
// Closes the command phase: commits the reserved item list, then the battle
// text phase (after an ACT) or the action phase.
void scr_endturn();
// Starts the action phase, or declares victory when no enemy is counted.
void scr_attackphase();
// The victory values; every counted enemy still present leaves with its records.
void scr_wincombat();
// The number of enemy slots still counted in the battle.
double scr_enemypop();
// Ends the battle without victory (an escape, or a door).
void scr_battle_leave();
// Ends a won battle and removes the controller.
void scr_battle_end();

// The controller of the running battle, or null.
obj_battlecontroller* battle_controller();

// ---- turn order and the battle text writers

// 1 when the member of that slot can choose a command.
double scr_charcan(double slot);
// Passes the turn on after a commit.
void scr_nextchar();
void scr_battlecursor_memory_reset();
// Removes an entry from a member's reserved item list.
void scr_itemshift_temp(double entry, double slot);
// Commit the Special (paying the previewed mana) or the item under the item
// cursor for the member in turn, then pass the turn on.
void scr_skillconsumeb();
void scr_itemconsumeb();
// The names of a member's reserved item list, for the item page.
void scr_itemname_temp(double slot);
// The command menus, run by the controller in each update of the command phase.
void scr_battle_menus(obj_battlecontroller& bc);
// The writer of the battle text box, on the message buffer.
obj_writer* scr_battletext();
obj_writer* scr_battletext_default();

// ---- encounters and targeting

// Fills einstance_type and enemy_type of the three slots from the encounter table.
void scr_encounter_setup(double encounter);
// The spawn protocol's enemies: each slot of the encounter set up made at
// (x + 30 x slot, y), counted, told its slot and its stats loaded. The
// spawner and the scenes that start a battle themselves use it.
void scr_spawn_enemies(double x, double y);
// Run in an enemy: loads its slot from the enemy type table.
void scr_enemy_setup(obj_enemy_parent& self);
// A random standing member into the caller's mytarget (3 when nobody stands).
void scr_randomtarget2(AttackerFields& self);
// Marks every targetable member; the caller's mytarget becomes 4.
void scr_targetall(AttackerFields& self);

// ---- hits, commands, mercy and outcomes

// The leader's real-time hit on the enemy touched.
void scr_damage_enemy(obj_npc_parent& enemy);
// Run in the acting member: the menu attack on the enemy it chose.
void scr_battacking(PartyMember& self, double slot);
// Run in the acting member: what an item, the spare or a battle skill does
// (code as the menus committed it); leaves skill, caster and star on it.
void scr_skill(PartyMember& self, double code, double caster);
// Heal the member in the caller's star, or every member, with the popup and flash.
void scr_healitemskill(PartyMember& self, double amount);
void scr_healitemallskill(double amount);
// Move a member's enemy target (or a caster's star) to a present enemy;
// 1 (cancelattack) when none is present and the target is left at 3.
double scr_retarget(double slot);
double scr_retarget_skill(double& star);
// Adds mercy to the enemy of a slot, with its popup.
void scr_mercyadd(double slot, double amount);
// Run in an enemy that leaves: rewards and outcome records.
void scr_enemydefeat(obj_enemy_parent& self);
// Run in a defeated enemy: its kill or run-away exit; removes it.
void scr_defeatrun(obj_enemy_parent& self);
// Run in a spared enemy: its spared exit and the stored spare count.
void scr_spareanim(obj_enemy_parent& self);
