// The catalogue and the inventories: adds with the stop mark and noroom,
// closing the gap of a used item, the caches and the equipment bonuses.
#include "core/items.h"

#include <gtest/gtest.h>

#include "core/global.h"
#include "core/lang.h"

namespace {

class Items : public ::testing::Test {
 protected:
  void SetUp() override {
    global.lang = "en";
    LANG_TEXTDATA_EN();
    scr_initgame();
  }
  void TearDown() override { global.lang_map.clear(); }
};

TEST_F(Items, EleventhItemFindsNoRoomAndTheStopMarkStands) {
  NoRoomField chest;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(scr_itemget(chest, 1 + i % 5), 0) << i;
  EXPECT_EQ(global.item[10], stop_mark);
  const auto before = global.item;
  EXPECT_EQ(scr_itemget(chest, 3), 1);
  EXPECT_EQ(chest.noroom, 1);
  EXPECT_EQ(global.item, before);
  EXPECT_EQ(global.itemname[9], "Starfruit");  // refreshed at once
  EXPECT_EQ(global.itemgild[4], 50);
}

TEST_F(Items, FifthWeaponOrArmourFindsNoRoom) {
  NoRoomField shop;
  // A new game carries the bandage, so armour has three free entries.
  for (int i = 0; i < 4; ++i) EXPECT_EQ(scr_weaponget(shop, 4), 0);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(scr_armorget(shop, 2), 0);
  EXPECT_EQ(scr_weaponget(shop, 1), 1);
  EXPECT_EQ(scr_armorget(shop, 3), 1);
  EXPECT_EQ(global.weapon, (Numbers<6>{4, 4, 4, 4, stop_mark, 0}));
  EXPECT_EQ(global.armor, (Numbers<6>{1, 2, 2, 2, stop_mark, 0}));
  // A shop that shows the weapon list sees it refreshed by its add.
  struct Shop : NoRoomField, WeaponTableFields {
  } window;
  global.weapon[2] = 0;
  EXPECT_EQ(scr_weaponget(window, 1), 0);
  EXPECT_EQ(window.weaponname[2], "Stick");
  EXPECT_EQ(window.weaponatk[0], 5);
  // A sold weapon leaves a gap, which the next add fills.
  global.weapon[1] = 0;
  EXPECT_EQ(scr_weaponget(shop, 1), 0);
  EXPECT_EQ(global.weapon[1], 1);
}

TEST_F(Items, ShiftClosesTheGapOfAUsedItem) {
  for (double id : {1, 4, 5, 2}) scr_itemget(id);
  global.item[1] = 0;  // the caller clears the used slot
  scr_itemshift(1, 0);
  EXPECT_EQ(global.item, (Numbers<11>{1, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(global.itemname[1], "Starfruit");
  EXPECT_EQ(global.itemname[3], "");
  // A slot outside the list changes nothing.
  for (double bad : {-1.0, 10.0, 1.5}) scr_itemshift(bad, 0);
  EXPECT_EQ(global.item, (Numbers<11>{1, 5, 2, 0, 0, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Items, ValueCachesFollowTheCatalogue) {
  global.item = {1, 2, 3, 4, 5, 0, 0, 0, 0, 0, stop_mark};
  scr_itemvalue();
  EXPECT_EQ(global.itemheal, (Numbers<11>{10, 8, 15, 15, 30, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(global.itemallparty, (Numbers<11>{0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(global.itemgild, (Numbers<11>{30, 20, 40, 15, 50, 0, 0, 0, 0, 0, 0}));
}

TEST_F(Items, TextsComeFromTheTableWithTheirSlotsFilled) {
  global.charname[2] = "Ava";
  global.charname[4] = "Mel";
  global.item[0] = 2;
  global.item[10] = stop_mark;
  ItemDescFields menu;
  scr_itemdesc(menu);
  EXPECT_NE(menu.itemdesc[0].find("Ava"), std::string::npos);
  EXPECT_EQ(menu.itemdesc[0].find("~1"), std::string::npos);
  EXPECT_EQ(menu.itemdesc[10], "");  // the stop mark has no text

  EquipInfoFields shop;
  weapon_info(shop, 3);
  EXPECT_EQ(shop.itemname, "Glove with claws");
  EXPECT_NE(shop.itemdescription.find("Mel"), std::string::npos);
  EXPECT_EQ(shop.itematk, 8);
  EXPECT_EQ(shop.itemchar, 4);
  weapon_info(shop, 0);
  EXPECT_EQ(shop.itemname, "");
  EXPECT_EQ(shop.itemdescription, "___");
  armor_info(shop, 77);  // outside the catalogue: every number 0
  EXPECT_EQ(shop.itemdef, 0);
  EXPECT_EQ(shop.itemgild, 0);

  KeyItemFields keys;
  scr_keyitemname(keys);
  scr_keyitemdesc(keys);
  EXPECT_EQ(keys.keyitemname[0], "Scrapbook");
  EXPECT_EQ(keys.keyitemname[1], "");

  ArmorTableFields equip;
  armor_info_all(equip);
  EXPECT_EQ(equip.armorname[0], "Bandage");
  EXPECT_EQ(equip.armordef[0], 1);
  EXPECT_EQ(equip.armorname[1], "");
}

TEST_F(Items, BonusCacheChangesOnlyWhenRefreshed) {
  global.chararmor[2] = 3;  // Avery puts on the hat
  global.itemdef[2][1] = 0;
  EXPECT_EQ(global.itemdef[2][1], 0);
  WornArmorFields menu;
  armor_info_mine(menu);
  EXPECT_EQ(global.itemdef[2][1], 2);
  EXPECT_EQ(menu.chararmorname[2], "Feat. Hat");
  EXPECT_EQ(menu.chararmorchar[2], 2);
  WornWeaponFields tab;
  weapon_info_mine(tab);
  EXPECT_EQ(global.itematk[2][0], 2);  // the stick
  EXPECT_EQ(global.itematk[4][0], 8);  // the glove
  EXPECT_EQ(tab.charweaponname[4], "Glove with claws");
}

TEST_F(Items, NewGameCountsTheWornWeapons) {
  scr_initgame();
  EXPECT_EQ(global.itematk[2][0], 2);
  EXPECT_EQ(global.itematk[4][0], 8);
  EXPECT_EQ(global.itemdef[1][1], 0);  // the bandage is carried, not worn
}

TEST_F(Items, ArmourCheckCountsOnlyMembersPresent) {
  global.chararmor[1] = 2;
  global.chararmor[3] = 2;  // Roui wears it too, but is not in the party
  global.char_ = {1, 2, 0};
  EXPECT_EQ(scr_armorcheck_equipped(3, 2), 1);
  EXPECT_EQ(scr_armorcheck_equipped(9, 2), 0);
  EXPECT_EQ(scr_armorcheck_equipped_party(2), 1);
  global.chararmor[2] = 2;
  EXPECT_EQ(scr_armorcheck_equipped_party(2), 2);
}

}  // namespace
