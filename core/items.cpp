/*
 * Looks up items, weapons, armour and key items by id, and keeps the inventories and the caches
 * derived from them. An id is first checked against its table; one that fails yields zero numbers
 * and placeholder texts, which lets empty entries and the stop mark pass through the same code as
 * real items. Adding and removing edit the global lists, while the info functions copy catalogue
 * data into the caller's fields. Those for worn equipment also write the global bonus tables,
 * weapon in column 0 and armour in column 1, so they have to run again after equipment changes.
 */
#include "core/items.h"

#include <array>

#include "core/audio_functions.h"
#include "core/lang.h"
#include "core/party.h"

namespace {

// Catalogue ids are whole numbers; anything else is outside the catalogue.
int catalogue_id(double id, int last) {
  // The cast drops any fraction, so the comparison below refuses 2.5, while the range test turns
  // the stop mark 999 into -1.
  const int n = static_cast<int>(id);
  return n == id && n >= 0 && n <= last ? n : -1;
}

// The position in the table is the id, which saves and texts rely on, so new entries belong at the
// end. Columns are heal, allparty and gild.
constexpr std::array<ItemEntry, 6> items{{
    {0, 0, 0},
    {10, 0, 30},  // Muesli Bar
    {8, 1, 20},   // Cookies
    {15, 1, 40},  // Mint
    {15, 0, 15},  // Cheesecake
    {30, 0, 50},  // Starfruit
}};
// Columns are atk, def, mag, the character allowed to wear it and gild. Id 3 therefore gives 8
// attack, is limited to character 4 and is worth 50.
constexpr std::array<EquipEntry, 5> weapons{{
    {0, 0, 0, 0, 0},
    {2, 0, 0, 0, 10},  // Stick
    {5, 0, 0, 1, 50},
    {8, 0, 0, 4, 50},  // Glove with claws, Melphis only
    {5, 0, 0, 1, 50},  // Wooden Sword
}};
constexpr std::array<EquipEntry, 4> armors{{
    {0, 0, 0, 0, 0},
    {0, 1, 0, 0, 30},   // Bandage
    {0, 2, 0, 0, 100},  // S. bracelet
    {0, 2, 0, 2, 80},   // Feat. Hat, Avery only
}};
// Key items have texts but no numbers, so this bound takes the place of a table size.
constexpr int last_key_item = 1;

std::string item_desc(double id) {
  const int n = catalogue_id(id, static_cast<int>(items.size()) - 1);
  // Catches both -1 and the empty entry 0, so no text is looked up for either.
  if (n < 1) return "";
  std::string text = scr_lang_get_string("item_desc_" + std::to_string(n));
  // Only this text contains a character's name, which is read at each call and so follows the
  // current charname.
  return n == 2 ? scr_get_subst_string(text, global.charname[2]) : text;
}

std::string weapon_desc(double id) {
  const int n = catalogue_id(id, static_cast<int>(weapons.size()) - 1);
  // Equipment without a description shows this placeholder, where items and key items give an
  // empty string.
  if (n < 1) return "___";
  std::string text = scr_lang_get_string("weapon_desc_" + std::to_string(n));
  return n == 3 ? scr_get_subst_string(text, global.charname[4]) : text;
}

std::string armor_desc(double id) {
  const int n = catalogue_id(id, static_cast<int>(armors.size()) - 1);
  return n < 1 ? "___" : scr_lang_get_string("armor_desc_" + std::to_string(n));
}

std::string keyitem_name(double id) {
  const int n = catalogue_id(id, last_key_item);
  return n < 1 ? "" : scr_lang_get_string("keyitem_name_" + std::to_string(n));
}

std::string keyitem_desc(double id) {
  const int n = catalogue_id(id, last_key_item);
  return n < 1 ? "" : scr_lang_get_string("keyitem_desc_" + std::to_string(n));
}

// The add rule shared by the four lists: the first empty usable entry takes
// the id, and the stop mark goes behind the usable ones.
template <size_t N>
double add_to(std::array<double, N>& list, int usable, double id) {
  // Assumes a full list until an empty entry turns up. Duplicates are not looked for, so the same
  // id can fill several entries.
  double noroom = 1;
  for (int i = 0; i < usable; ++i)
    if (list[i] == 0) {
      list[i] = id;
      noroom = 0;
      break;
    }
  // Needs a list with at least usable + 1 entries: index 10 of the 11 items, index 4 of the 6
  // weapons or armours.
  list[usable] = stop_mark;
  return noroom;
}

}  // namespace

ItemEntry item_entry(double id) {
  const int n = catalogue_id(id, static_cast<int>(items.size()) - 1);
  // Entry 0 is all zeros as well, so an empty slot and an unknown id give the same numbers.
  return n < 0 ? ItemEntry{} : items[n];
}
EquipEntry weapon_entry(double id) {
  const int n = catalogue_id(id, static_cast<int>(weapons.size()) - 1);
  return n < 0 ? EquipEntry{} : weapons[n];
}
EquipEntry armor_entry(double id) {
  const int n = catalogue_id(id, static_cast<int>(armors.size()) - 1);
  return n < 0 ? EquipEntry{} : armors[n];
}

std::string item_name(double id) {
  const int n = catalogue_id(id, static_cast<int>(items.size()) - 1);
  return n < 1 ? "" : scr_lang_get_string("item_name_" + std::to_string(n));
}
std::string weapon_name(double id) {
  const int n = catalogue_id(id, static_cast<int>(weapons.size()) - 1);
  return n < 1 ? "" : scr_lang_get_string("weapon_name_" + std::to_string(n));
}
std::string armor_name(double id) {
  const int n = catalogue_id(id, static_cast<int>(armors.size()) - 1);
  return n < 1 ? "" : scr_lang_get_string("armor_name_" + std::to_string(n));
}

double item_add(double id) {
  const double noroom = add_to(global.item, 10, id);
  // The name and value caches are indexed by slot, so they are rebuilt from the list after the
  // add.
  scr_itemname();
  scr_itemvalue();
  return noroom;
}
double weapon_add(double id) { return add_to(global.weapon, 4, id); }
double armor_add(double id) { return add_to(global.armor, 4, id); }

void scr_itemshift(double slot, double fill) {
  const int from = catalogue_id(slot, 9);
  if (from < 0) return;
  auto& item = global.item;
  // The fill has to be in place before the loop, whose last step copies entry 10 into entry 9.
  // Removing slot 8 with fill 0 moves entry 9 to 8 and leaves 9 empty.
  item[10] = fill;
  // Runs upwards so that each entry is read before it is overwritten.
  for (int i = from; i <= 9; ++i) item[i] = item[i + 1];
  scr_itemname();
}

void scr_itemname() {
  for (int i = 0; i < 10; ++i) global.itemname[i] = item_name(global.item[i]);
}

void scr_itemvalue() {
  // Includes entry 10, where the stop mark is outside the catalogue and so gives zeros.
  for (int i = 0; i <= 10; ++i) {
    const ItemEntry e = item_entry(global.item[i]);
    global.itemheal[i] = e.heal;
    global.itemallparty[i] = e.allparty;
    global.itemgild[i] = e.gild;
  }
}

void scr_itemdesc(ItemDescFields& self) {
  for (int i = 0; i <= 10; ++i) self.itemdesc[i] = item_desc(global.item[i]);
}

void scr_keyitemname(KeyItemFields& self) {
  for (int i = 0; i < 10; ++i) self.keyitemname[i] = keyitem_name(global.item_key[i]);
}

void scr_keyitemdesc(KeyItemFields& self) {
  for (int i = 0; i <= 10; ++i) self.keyitemdesc[i] = keyitem_desc(global.item_key[i]);
}

void weapon_info(EquipInfoFields& self, double id) {
  const EquipEntry e = weapon_entry(id);
  // An unknown id still sets every field, so nothing from an earlier lookup remains.
  self.itemname = weapon_name(id);
  self.itemdescription = weapon_desc(id);
  self.itematk = e.atk, self.itemdef = e.def, self.itemmag = e.mag;
  self.itemchar = e.char_, self.itemgild = e.gild;
}

void armor_info(EquipInfoFields& self, double id) {
  const EquipEntry e = armor_entry(id);
  self.itemname = armor_name(id);
  self.itemdescription = armor_desc(id);
  self.itematk = e.atk, self.itemdef = e.def, self.itemmag = e.mag;
  self.itemchar = e.char_, self.itemgild = e.gild;
}

void weapon_info_all(WeaponTableFields& self) {
  // Covers all six entries although adds use only the first four; entry 4 with the stop mark gets
  // an empty name, "___" and zeros.
  for (int i = 0; i < 6; ++i) {
    const double id = global.weapon[i];
    const EquipEntry e = weapon_entry(id);
    self.weaponname[i] = weapon_name(id);
    self.weapondesc[i] = weapon_desc(id);
    self.weaponatk[i] = e.atk, self.weapondef[i] = e.def, self.weaponmag[i] = e.mag;
    self.weaponchar[i] = e.char_, self.weapongild[i] = e.gild;
  }
}

void armor_info_all(ArmorTableFields& self) {
  for (int i = 0; i < 6; ++i) {
    const double id = global.armor[i];
    const EquipEntry e = armor_entry(id);
    self.armorname[i] = armor_name(id);
    self.armordesc[i] = armor_desc(id);
    self.armoratk[i] = e.atk, self.armordef[i] = e.def, self.armormag[i] = e.mag;
    self.armorchar[i] = e.char_, self.armorgild[i] = e.gild;
  }
}

void weapon_info_mine(WornWeaponFields& self) {
  for (int c = 0; c < character_count; ++c) {
    const EquipEntry e = weapon_entry(global.charweapon[c]);
    self.charweaponname[c] = weapon_name(global.charweapon[c]);
    self.charweaponatk[c] = e.atk, self.charweapondef[c] = e.def, self.charweaponmag[c] = e.mag;
    // Column 0 is the weapon's share of the bonus. With weapon 3 on character 4, itematk[4][0]
    // becomes 8; with weapon 0 the column returns to zero.
    global.itematk[c][0] = e.atk, global.itemdef[c][0] = e.def, global.itemmag[c][0] = e.mag;
  }
}

void armor_info_mine(WornArmorFields& self) {
  for (int c = 0; c < character_count; ++c) {
    const EquipEntry e = armor_entry(global.chararmor[c]);
    self.chararmorname[c] = armor_name(global.chararmor[c]);
    self.chararmorakt[c] = e.atk, self.chararmordef[c] = e.def, self.chararmormag[c] = e.mag;
    self.chararmorchar[c] = e.char_;
    // Column 1 is separate from the weapon's, so either kind can be refreshed without disturbing
    // the other.
    global.itematk[c][1] = e.atk, global.itemdef[c][1] = e.def, global.itemmag[c][1] = e.mag;
  }
}

void refresh_equipment_bonuses() {
  // These locals only receive the per-caller results and are dropped; the lasting effect is the
  // global bonus tables.
  WornWeaponFields w;
  weapon_info_mine(w);
  WornArmorFields a;
  armor_info_mine(a);
}

double scr_healitem(double slot, double amount) {
  const double change = scr_heal(slot, amount);
  // Plays whatever the change was, even when the heal altered nothing.
  snd_play(52);
  return change;
}

void scr_healitem_all(double amount) {
  scr_healall(amount);
  snd_play(52);
}

double scr_armorcheck_equipped(double char_id, double armor_id) {
  const int c = catalogue_id(char_id, character_count - 1);
  // The character id is checked before it indexes chararmor; an invalid one counts as not wearing
  // the armour.
  return c >= 0 && global.chararmor[c] == armor_id ? 1 : 0;
}

double scr_armorcheck_equipped_party(double armor_id) {
  double n = 0;
  for (double c : global.char_)
    if (c != 0) n += scr_armorcheck_equipped(c, armor_id);
  return n;
}
