// The encounter and enemy type tables, targeting, and the battle's links
// into the party rules.
#include <array>
#include <cmath>

#include "battle/battle.h"
#include "battle/obj_enemy_parent.h"
#include "core/global.h"
#include "core/items.h"
#include "core/lang.h"
#include "engine/runtime/engine.h"
#include "story/scene.h"

namespace {

// The two arrays are read by the same slot number; type 0 marks an empty slot, whose kind is null.
struct Encounter {
  std::array<const char*, enemy_slot_count> kind;
  std::array<double, enemy_slot_count> type;
};

// Encounters 1 to 12; any other number has no enemies.
const std::array<Encounter, 12> encounters{{
    {{"obj_rasco_enemy", nullptr, nullptr}, {1, 0, 0}},
    {{"obj_falter_enemy", "obj_rasco_enemy", nullptr}, {2, 1, 0}},
    {{"obj_falter_enemy", "obj_rasco_enemy", "obj_falter_enemy"}, {2, 1, 2}},
    {{"obj_rasco_enemy", "obj_falter_enemy", "obj_rasco_enemy"}, {1, 2, 1}},
    {{"obj_falter_enemy", "obj_falter_enemy", nullptr}, {2, 2, 0}},
    {{"obj_andriano_miniboss", nullptr, nullptr}, {3, 0, 0}},
    {{"obj_wevr_enemy", "obj_wevr_enemy", nullptr}, {4, 4, 0}},
    {{"obj_kofcy_boss", nullptr, nullptr}, {5, 0, 0}},
    {{"obj_wevr_enemy", nullptr, nullptr}, {4, 0, 0}},
    {{"obj_wevr_enemy", "obj_bush_enemy", nullptr}, {4, 6, 0}},
    {{"obj_bush_enemy", "obj_bush_enemy", nullptr}, {6, 6, 0}},
    {{"obj_bush_enemy", nullptr, nullptr}, {6, 0, 0}},
}};

// The table below fills these by position, so the field order must match its columns.
struct EnemyType {
  double hp, atk, def, xp, gild;
};
// Types 1 to 6: Rasco, Falter, Andriano, Wevr, Kofcy, Kvist.
constexpr std::array<EnemyType, 6> enemy_types{{
    {50, 8, 0, 5, 10},
    {50, 3, 3, 10, 20},
    {100, 4, 3, 30, 30},
    {100, 10, 0, 25, 20},
    {150, 10, 4, 0, 0},
    {90, 8, 0, 20, 0},
}};

// The battle's hooks in the party rules.
const bool linked = [] {
  // Runs during static initialisation, for its side effect: the party and scene code reach the
  // battle through these hooks. The bool exists just to carry the initialiser.
  party_links().endturn = [](eng::Instance&) { scr_endturn(); };
  party_links().randomtarget2 = [](AttackerFields& self) { scr_randomtarget2(self); };
  // A scene that starts a battle makes the encounter's enemies at its spawn point.
  scene_battle_links().spawn = [](double encounter, double x, double y) {
    // The slots must be filled first, because the spawning works from them.
    scr_encounter_setup(encounter);
    scr_spawn_enemies(x, y);
  };
  return true;
}();

}  // namespace

void scr_encounter_setup(double encounter) {
  // Cleared before the number is checked, so an unknown encounter leaves empty slots rather than
  // those of the previous battle.
  global.einstance_type.fill(eng::no_kind);
  global.enemy_type.fill(0);
  const int e = static_cast<int>(encounter);
  // Comparing with the truncated value turns away fractions: 2.5 becomes 2, which differs.
  if (e != encounter || e < 1 || e > static_cast<int>(encounters.size())) return;
  const Encounter& row = encounters[static_cast<size_t>(e - 1)];
  for (size_t k = 0; k < enemy_slot_count; ++k) {
    // Skipping here also keeps a null kind name away from the registry lookup.
    if (row.type[k] == 0) continue;
    global.einstance_type[k] = eng::KindRegistry::get().find(row.kind[k]);
    global.enemy_type[k] = row.type[k];
  }
}

void scr_enemy_setup(obj_enemy_parent& self) {
  // The slot number must already be on the enemy, and enemy_type filled for that slot.
  const double slot = self.myself;
  if (!(slot >= 0 && slot < enemy_slot_count)) return;
  const auto k = static_cast<size_t>(slot);
  const double type = global.enemy_type[k];
  const int t = static_cast<int>(type);
  if (t == type && t >= 1 && t <= static_cast<int>(enemy_types.size())) {
    const EnemyType& s = enemy_types[static_cast<size_t>(t - 1)];
    global.enemyname[k] = scr_lang_get_string("enemy_name_" + std::to_string(t));
    global.enemymaxhp[k] = global.enemyhp[k] = s.hp;
    global.enemyatk[k] = s.atk;
    global.enemydef[k] = s.def;
    global.enemyxp[k] = s.xp;
    // The base is stored before the bonus is added: with armour 2 worn, 10 gild becomes 10 +
    // floor(2.5) = 12.
    global.enemygild[k] = s.gild;
    global.mercymod[k] = 0;
    global.mercymax[k] = 100;
    // Armour 2 promises a quarter more gild.
    if (scr_armorcheck_equipped_party(2) > 0) global.enemygild[k] += std::floor(s.gild / 4);
  }
  // Runs for an unknown type as well, copying whatever the slot already holds.
  self.curhp = global.enemyhp[k];
  self.curmercy = global.mercymod[k];
}

void scr_randomtarget2(AttackerFields& self) {
  // Without this check the redraw loop below would never end when nobody can be targeted.
  bool any = false;
  for (double t : global.charcantarget) any = any || t == 1;
  if (!any) {
    self.mytarget = 3;
    return;
  }
  int64_t slot = 0;
  // Draws 0 to 2 and repeats until the slot is targetable, which keeps the odds even: with slots 0
  // and 2 open, each has one half.
  do slot = eng::engine().random().irandom(2);
  while (global.charcantarget[static_cast<size_t>(slot)] != 1);
  self.mytarget = static_cast<double>(slot);
  global.targeted[static_cast<size_t>(slot)] = 1;
}

void scr_targetall(AttackerFields& self) {
  for (size_t k = 0; k < party_size; ++k)
    if (global.charcantarget[k] == 1) global.targeted[k] = 1;
  // 4 is a marker and not a slot, so it must not be used as an index; the chosen members are found
  // in global.targeted. It is set even when no member was marked.
  self.mytarget = 4;
}
