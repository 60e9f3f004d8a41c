#pragma once
// The overworld controller: one in every field room, after the leader. It
// makes the followers, counts play time, keeps the window colours and the
// party HP boxes, starts battles, and runs the pause menu and the gallery.
#include <array>
#include <string>
#include <vector>

#include "core/items.h"
#include "core/party.h"
#include "engine/runtime/instance.h"
#include "overworld/charbox.h"

class obj_ovcontroller : public eng::Instance,
                         public PartyTableFields,
                         public WeaponTableFields,
                         public ArmorTableFields,
                         public WornWeaponFields,
                         public WornArmorFields,
                         public ItemDescFields,
                         public KeyItemFields {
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
  std::vector<CharboxStep> last_charbox;  // the boxes as drawn last

  // ---- the pause menu. num: 0 top cursor, 1 open page (0 top, 1 ITEMS,
  // 2 ABILITIES, 4 CONFIG), 2 tab / member / volume row, 3 in a list or
  // editing, 4 member chosen (4 the whole party), 5 equipment column or the
  // volume box, 7 equipment or skill row, 8 CONFIG row, 9 controls row,
  // 10 window-colour row.
  std::array<double, 11> num{0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0};
  double page = 0;  // CONFIG: 0 settings, 1 controls, 2 window colour, 9 returning to the title
  double itemcoord = 0;
  double w_part = 0;
  double hide = 0;
  double onebuffer = 0, twobuffer = 0, upbuffer = 0, downbuffer = 0;
  double hold_up = 0, hold_down = 0;
  double muschange = 0, sfxchange = 0;
  double control_select_con = 0;  // 0 idle, 1 waiting for a key, 2 captured this frame
  std::array<double, 16> gamepad_controls{32769, 32770, 32771, 32772, 32773, 32775, 32774, 32776,
                                          32777, 32778, 32779, 32780, 32781, 32782, 32783, 32784};
  double cx = 36, cy = 38;
  double cur_shine = 0;
  double w_alpha = 0;
  std::array<std::string, 3> menu{};
  std::array<std::string, 9> config_m{};
  std::array<std::string, 6> w_function{};
  double tick_sound = 0;  // the playing slider tick, so that it never stacks

  void on_create() override;
  void on_update() override;
  void on_draw() override;
  void on_user_event(int n) override;  // 0: start a battle

  // ---- parts of the menu, each in its own file
  void menu_close_tests(bool opened_now);
  void menu_update();
  void menu_cancel();
  void gallery_update();
  void items_update();
  void abilities_update();
  void config_update();
  void equip_confirm();
  void use_item_confirm();
  void menu_draw(double xx, double yy);
  void gallery_draw();
  void top_page_draw(double xx, double yy);
  void items_draw(double xx, double yy);
  void abilities_draw(double xx, double yy);
  void config_draw(double xx, double yy);
  void description_box(double xx, double yy);
  // The cursor's target on the open page, relative to the menu origin.
  void cursor_target(double& tx, double& ty) const;

 private:
  double last_interact_ = 0;
};

// The text typed in the description box: markup characters show as
// themselves, so a "%" or "/" in a description is never read as a code.
std::string plain_letters(const std::string& text);
