#pragma once
// The overworld controller: one in every field room, after the leader. It
// makes the followers, counts play time, keeps the window colours and the
// party HP boxes, and starts battles.
#include <array>
#include <vector>

#include "core/party.h"
#include "engine/runtime/instance.h"
#include "overworld/charbox.h"

class obj_ovcontroller : public eng::Instance, public PartyTableFields {
  QM_KIND(obj_ovcontroller, eng::Instance)
 public:
  obj_ovcontroller() { depth = -1000; }

  double bg = 0;
  double drawchar = 0;
  double tpy = 30, tp = 0, tp1 = -2;
  std::array<double, 6> curhp{};
  std::array<double, 5> hpcolor{};
  double bcol = 0;
  std::array<double, 3> variable{};
  // The pause menu's page and cursors, read by the boxes; the menu fills them.
  std::array<double, 11> num{};
  double onebuffer = -1;
  std::vector<CharboxStep> last_charbox;  // the boxes as drawn last

  void on_create() override;
  void on_update() override;
  void on_draw() override;
  void on_user_event(int n) override;  // 0: start a battle

 private:
  bool menu_was_open_ = false;
};
