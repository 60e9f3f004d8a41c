#pragma once
// The end-of-act screens: on black, the act notice, then a note to the
// player chosen by how they played, then a closing text with a menu of the
// three storefront pages and "Exit game".
#include <array>
#include <string>

#include "engine/runtime/engine.h"

// The storefronts: names and https addresses, settings of true_config.ini
// ([STOREFRONTS] NAME1..3, URL1..3) with defaults; an address that is not
// https keeps the default.
struct Storefront {
  std::string name, url;
};
std::array<Storefront, 3> storefronts();

// The bytes of the internet shortcut for an address.
std::string shortcut_bytes(const std::string& url);

class obj_act_end : public eng::Instance {
  QM_KIND(obj_act_end, eng::Instance)
 public:
  // Texts: 0 the act notice, 1 the neutral note, 2 the closing text,
  // 3 the murderer note, 4 the peacemaker note, 5 the note's title.
  std::array<std::string, 6> text{};
  std::array<std::string, 4> row{};
  double murderer = 0, peacemaker = 0;
  double PHASE = 0, PHASETIMER = 0;
  std::array<double, 4> alpha{};
  double coord = 0;
  std::string url;
  double siner = 0, BG_SINER = 40;

  obj_act_end() { depth = 0; }
  void on_create() override;
  void on_update() override;
  void on_draw() override;
  void on_user_event(int n) override;  // 0: write the shortcut and open it

  // The note shown in phase 1: 1 neutral, 3 murderer, 4 peacemaker.
  int note() const;
  virtual int act() const { return 1; }
};

class obj_act_i_end : public obj_act_end {
  QM_KIND(obj_act_i_end, obj_act_end)
};
class obj_act_ii_end : public obj_act_end {
  QM_KIND(obj_act_ii_end, obj_act_end)
 public:
  int act() const override { return 2; }
};
