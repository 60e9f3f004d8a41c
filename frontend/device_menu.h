#pragma once
// The title menu of room_menu: NEW GAME, FILE 1-4, the language row and END
// PROGRAM; the file card with Continue; the controls overview and the act
// card on the way into a new game.
#include <array>

#include "core/save.h"
#include "engine/runtime/engine.h"

class device_menu final : public eng::Instance, public SlotSummaryFields {
  QM_KIND(device_menu, eng::Instance)
 public:
  // Pages.
  static constexpr double main_list = 0, file_card = 1, controls = 2, act_card = 8, leaving = 9;
  // Rows of the main list.
  static constexpr double row_new_game = 0, row_language = 5, row_end = 6;
  static constexpr int end_timer = 2;

  double menunum = 0;
  std::array<double, 3> menucoord{};
  double s_alpha = 0;
  double m_alpha = 0;
  double onebuffer = 1;
  double timer = 0;
  double bgtype = 0;
  std::array<double, 1> cx{}, cy{};
  double cur_shine = 0;

  void on_create() override;
  void on_update() override;
  void on_timer(int n) override;
  void on_draw() override;

  // Where the cursor heads on the current page.
  void cursor_target(double& tx, double& ty) const;

 private:
  void confirm();
  void leave();
  void draw_backdrop();
  void draw_logo();
  void draw_controls();
  void draw_file_card();
  void draw_main_list();
  void draw_party_figures_row(int slot, double x, double y);
  bool bg_set_ = false;
  // The bindings before the slot's were read, put back if its load is refused.
  Numbers<input_count> keys_before_{}, pad_before_{};
};

// The language row's fixed text.
const char* menu_language_row(const std::string& lang);
