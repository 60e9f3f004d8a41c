#pragma once
// Shop counters: the two buy-only counters, which open their window at once,
// and the trader, who greets, asks, and also buys the party's things.
#include <array>
#include <string>

#include "core/items.h"
#include "overworld/examine.h"

class obj_shopcounter : public obj_interactable,
                        public EquipInfoFields,
                        public WeaponTableFields,
                        public ArmorTableFields,
                        public WornWeaponFields,
                        public WornArmorFields,
                        public ItemDescFields,
                        public NoRoomField {
  QM_KIND(obj_shopcounter, obj_interactable)
 public:
  static constexpr double top = 2, buy = 0, sell = 1, item_sale = 3, equipment_sale = 4;

  double menu = top;
  std::array<double, 20> menuc{};
  double itemtotal = 3;
  std::array<double, 4> item{};
  std::array<std::string, 4> itemtype{};
  std::array<double, 3> buyvalue{};
  std::array<std::string, 3> shopitemname{}, shopdesc{};
  std::array<double, 3> shopdef{};
  double back = 0;
  double itemspace = 0, maxspace = 10;
  double cur_shine = 0;
  double menu4_page = 0;  // the trader's equipment list: 0 weapons, 1 armour

  void on_user_event(int n) override;  // 0: examine
  // One frame of the window's keys.
  void shop_keys();
  // The wares; the caller sets item, itemtype and buyvalue first.
  void read_wares();

 protected:
  // 1 for the trader, who also buys; the buy-only counters show a notice.
  virtual bool buys() const { return false; }
  // A confirm or a back press on the trader's selling pages holds off keys.
  virtual void debounce() {}
  virtual void close_shop();
};

// Draws the window on the current page, when `interact` is 1, and writes the
// counter's space figures.
void scr_draw_shop(obj_shopcounter& self);

// The buy rule: money and a free slot of the ware's list, both read now.
// True when the ware was bought.
bool shop_buy(obj_shopcounter& self, int ware);

class obj_shopkeeper1 : public obj_shopcounter {
  QM_KIND(obj_shopkeeper1, obj_shopcounter)
 public:
  obj_shopkeeper1();
  double blinkt = 0;
  void on_create() override;
  void on_update() override;
  void on_draw_end() override;
};

class obj_cashregister : public obj_shopcounter {
  QM_KIND(obj_cashregister, obj_shopcounter)
 public:
  obj_cashregister();
  void on_create() override;
  void on_update() override;
  void on_draw_end() override;
};

class obj_shopkeeper2 : public obj_shopcounter {
  QM_KIND(obj_shopkeeper2, obj_shopcounter)
 public:
  obj_shopkeeper2();
  double shopmode = 0;  // 0 idle, -1 greeting, 1 window open, 2 farewell
  double onebuffer = 0;
  void on_create() override;
  void on_update() override;
  void on_end_update() override;
  void on_draw_end() override;

 protected:
  bool buys() const override { return true; }
  void debounce() override { onebuffer = 2; }
  void close_shop() override;
};
