#pragma once
// The item, weapon, armour and key-item catalogue and the inventories'
// rules: adding with the stop mark, closing the gap of a used item, the
// per-slot caches the menus draw and the equipment bonus cache battles read.
#include <string>
#include <type_traits>

#include "core/global.h"
#include "core/party.h"

// Written behind the last usable entry of a list by every add, so that the
// search for an empty entry ends there.
constexpr double stop_mark = 999;

// One catalogue entry of a usable item.
struct ItemEntry {
  double heal = 0;
  double allparty = 0;  // 1: heals the whole party
  double gild = 0;      // what a shop pays for it
};
// One catalogue entry of a weapon or an armour.
struct EquipEntry {
  double atk = 0, def = 0, mag = 0;
  double char_ = 0;  // the only character id that may wear it, 0 anyone
  double gild = 0;
};
ItemEntry item_entry(double id);  // all 0 for an id outside the catalogue
EquipEntry weapon_entry(double id);
EquipEntry armor_entry(double id);

// Result fields that the catalogue functions write on their caller (a shop,
// a chest, a menu). A caller kind derives from the ones it uses.
struct EquipInfoFields {  // weapon_info, armor_info
  std::string itemname, itemdescription;
  double itematk = 0, itemdef = 0, itemmag = 0, itemchar = 0, itemgild = 0;
};
struct WeaponTableFields {  // weapon_info_all, per weapon slot
  Texts<6> weaponname{}, weapondesc{};
  Numbers<6> weaponatk{}, weapondef{}, weaponmag{}, weaponchar{}, weapongild{};
};
struct ArmorTableFields {  // armor_info_all, per armour slot
  Texts<6> armorname{}, armordesc{};
  Numbers<6> armoratk{}, armordef{}, armormag{}, armorchar{}, armorgild{};
};
struct WornWeaponFields {  // weapon_info_mine, per character id
  Texts<character_count> charweaponname{};
  Numbers<character_count> charweaponatk{}, charweapondef{}, charweaponmag{};
};
struct WornArmorFields {  // armor_info_mine, per character id
  Texts<character_count> chararmorname{};
  Numbers<character_count> chararmorakt{}, chararmordef{}, chararmormag{}, chararmorchar{};
};
struct ItemDescFields {  // scr_itemdesc
  Texts<11> itemdesc{};
};
struct KeyItemFields {  // scr_keyitemname, scr_keyitemdesc
  Texts<10> keyitemname{};
  Texts<11> keyitemdesc{};
};

// The caller's per-slot tables of the weapon or armour list.
void weapon_info_all(WeaponTableFields& self);
void armor_info_all(ArmorTableFields& self);

// Adds to the first empty usable entry: 0 stored, 1 the list was full and
// nothing changed (noroom). The stop mark is written either way.
double item_add(double id);  // then refreshes itemname and the value caches
double weapon_add(double id);
double armor_add(double id);

// The adds as a chest, a shop or a scene calls them: the caller's noroom is
// set, and a caller that shows the weapon or armour tables has them refreshed.
template <class Caller>
double scr_itemget(Caller& self, double id) {
  return self.noroom = item_add(id);
}
template <class Caller>
double scr_weaponget(Caller& self, double id) {
  self.noroom = weapon_add(id);
  if constexpr (std::is_base_of_v<WeaponTableFields, Caller>) weapon_info_all(self);
  return self.noroom;
}
template <class Caller>
double scr_armorget(Caller& self, double id) {
  self.noroom = armor_add(id);
  if constexpr (std::is_base_of_v<ArmorTableFields, Caller>) armor_info_all(self);
  return self.noroom;
}
// For a caller with no fields of its own (scenes, enemy drops).
inline double scr_itemget(double id) { return item_add(id); }
inline double scr_weaponget(double id) { return weapon_add(id); }
inline double scr_armorget(double id) { return armor_add(id); }

// Removes the item at a usable slot: entry 10 takes the fill value and every
// entry from the slot on takes the one after it. A slot outside 0..9 changes
// nothing.
void scr_itemshift(double slot, double fill);

void scr_itemname();   // global itemname[0..9]
void scr_itemvalue();  // global itemheal, itemallparty, itemgild[0..10]
void scr_itemdesc(ItemDescFields& self);
void scr_keyitemname(KeyItemFields& self);
void scr_keyitemdesc(KeyItemFields& self);

void weapon_info(EquipInfoFields& self, double id);
void armor_info(EquipInfoFields& self, double id);
// Also refresh the weapon and armour columns of the global bonus cache.
void weapon_info_mine(WornWeaponFields& self);
void armor_info_mine(WornArmorFields& self);
// Both columns of the bonus cache, for code with no menu tables to fill
// (battle start, a new game, a load).
void refresh_equipment_bonuses();

// Heal items: the party rules' heal and the heal sound 52.
double scr_healitem(double slot, double amount);
void scr_healitem_all(double amount);

double scr_armorcheck_equipped(double char_id, double armor_id);
double scr_armorcheck_equipped_party(double armor_id);

// Names and descriptions (texts of the current language).
std::string item_name(double id);  // "" for an id outside the catalogue
std::string weapon_name(double id);
std::string armor_name(double id);
