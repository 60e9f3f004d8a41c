/*
 * Sets up the party for a field room, then advances the field's shared state each frame. Creation
 * reads global.char_ to fill the membership tables and make the followers, whose ids it publishes
 * in global.cinstance. The update slides the HP boxes, rebuilds the window colours, then lets the
 * gallery or the pause menu run according to global.interact. User event 0 ends that state and
 * brings in the battle controller.
 */
#include "overworld/ovcontroller.h"

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/doors.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/mainchar.h"
#include "overworld/room_manager.h"
#include "overworld/stand_ins.h"

QM_REGISTER_KIND(obj_ovcontroller);

namespace {

eng::Engine& E() { return eng::engine(); }

// The flags are the source of the window colours: on_update recomputes them each frame, so a value
// written straight to global.window_col is overwritten. Clamping keeps a flag of 300 at 255.
int flag_colour(int r, int g, int b) {
  auto ch = [](int k) { return static_cast<int>(eng::clamp(global.flag[static_cast<size_t>(k)], 0, 255)); };
  return make_colour_rgb(ch(r), ch(g), ch(b));
}

}  // namespace

void obj_ovcontroller::on_create() {
  const eng::KindId scroller = field::kind_named("obj_backgrounderparent");
  bg = scroller != eng::no_kind && E().exists_kind(scroller) ? 1 : 0;
  // Indexed by character number minus one, so character 1 counts as present whatever the slots
  // hold.
  havechar = {1, 0, 0, 0, 0};
  for (size_t k = 0; k < curhp.size(); ++k) curhp[k] = global.hp[k];
  hpcolor = {make_colour_rgb(218, 21, 37), make_colour_rgb(76, 127, 206), make_colour_rgb(125, 155, 138),
             make_colour_rgb(96, 58, 96), make_colour_rgb(50, 0, 109)};
  bcol = make_colour_rgb(32, 32, 51);
  variable = {make_colour_rgb(84, 100, 153), make_colour_rgb(255, 255, 255), make_colour_rgb(53, 53, 65)};
  for (size_t i = 0; i < menu.size(); ++i) menu[i] = scr_lang_get_string("ovcontroller_create_menu" + std::to_string(i));
  for (size_t i = 0; i < 8; ++i) config_m[i] = scr_lang_get_string("ovcontroller_create_config_m" + std::to_string(i));
  config_m[8] = scr_lang_get_string("misc_back");
  w_function = {scr_lang_get_string("devicemenu_draw_w_part_text"), "R", "G", "B",
                scr_lang_get_string("devicemenu_draw_w_opacity"), scr_lang_get_string("misc_back")};

  auto* leader = E().first<obj_mainchar>();
  // The leader must exist by now. Without one, no follower is made and the ids stay noone, though
  // the tables below are still filled.
  global.cinstance = {leader ? leader->id : eng::noone, eng::noone, eng::noone};
  static const char* const names[] = {"", "", "Avery", "Roui", "Melphis", "Tix"};
  for (size_t i = 0; i < party_size; ++i) {
    const double ch = global.char_[i];
    if (ch != 0) chartotal += 1;
    // With character 3 in slot 1, havechar[2] becomes 1 and charpos[2] becomes 1, and the follower
    // gets target 12; in slot 2 its target would be 24.
    if (ch >= 1 && ch <= 5) {
      havechar[static_cast<size_t>(ch) - 1] = 1;
      charpos[static_cast<size_t>(ch) - 1] = static_cast<double>(i);
    }
    if (ch >= 2 && ch <= 5 && i > 0 && leader) {
      auto* f = E().create<obj_caterpillarchar>(leader->x, leader->y);
      f->myself = static_cast<double>(i);
      f->target = 12 * static_cast<double>(i);
      f->char_ = names[static_cast<size_t>(ch)];
      // Drawn behind the leader, the second slot behind the first: where the
      // party stands together the leader stays in sight.
      f->depth = leader->depth + static_cast<double>(i);
      global.cinstance[i] = f->id;
    }
  }
}

void obj_ovcontroller::on_update() {
  // 1. parallax
  if (bg == 1)
    if (const eng::KindId k = field::kind_named("obj_backgrounderparent"); k != eng::no_kind) E().user_event_all(k, 0);
  // 2. play time
  global.time += 1;
  // 3. the tab row starts afresh whenever the top page shows
  if (num[1] == 0) num[2] = 1;
  // 4. the HP boxes' slide
  if (charcon == 1) {
    drawchar = 1;
    tp = eng::approach(tp, tpy, 0.3);
    const bool party_phase = global.battle == 1 && global.mnfight < 2 && global.myfight != 7;
    tp1 = eng::approach(tp1, party_phase ? 30 : -2, 0.3);
  } else {
    drawchar = 0;
    tp = eng::approach(tp, -1, 0.3);
    tp1 = eng::approach(tp1, -2, 0.3);
  }
  // 5. closing the pause menu or the gallery
  const bool opened_now = global.interact == 5 && last_interact_ != 5 && last_interact_ != 6;
  // opened_now is true only in the first update at interact 5, and not when the last value was 6,
  // so returning from the gallery does not count as opening.
  menu_close_tests(opened_now);
  // 6. window colours
  global.window_col = flag_colour(5, 6, 7);
  global.window_col2 = flag_colour(8, 9, 10);
  global.window_col3 = flag_colour(18, 19, 20);
  global.window_col4 = flag_colour(21, 22, 23);
  // 7. the gallery or the menu
  if (global.interact == 6)
    gallery_update();
  else if (global.interact == 5)
    menu_update();
  // Stored after the menu has run, so a change the menu itself makes is already the previous value
  // in the next update.
  last_interact_ = global.interact;
}

void obj_ovcontroller::on_user_event(int n) {
  if (n != 0) return;
  // Cleared even when a battle controller exists; the test below only prevents a second one.
  global.interact = 0;
  if (!E().exists_kind(eng::kind_of<obj_battlecontroller>())) E().create<obj_battlecontroller>(0, 0);
}
