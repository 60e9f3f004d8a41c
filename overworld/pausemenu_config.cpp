// The pause menu's CONFIG page: volumes, the controls page, the window
// colours, full screen, text speed, border, scaling and the return to the title.
#include <cmath>

#include "core/audio_functions.h"
#include "core/config.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/lang.h"
#include "core/obj_gamecontroller.h"
#include "core/obj_time.h"
#include "core/save.h"
#include "engine/audio/audio.h"
#include "engine/gfx/draw.h"
#include "engine/io/files.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/doors.h"
#include "overworld/field.h"
#include "overworld/ovcontroller.h"
#include "overworld/pausemenu_draw.h"
#include "overworld/pausemenu_rules.h"

using namespace pausemenu;

namespace {

// Runs and draws the config page, where page selects the settings list (0), the controls (1), the
// window colours (2) or the return to the title (9). config_update handles one of these per frame
// and returns before the settings list, so a press that closes a sub-page does not reopen it from
// the list. In the list and on the colours page num[3] is 1 while a value is being changed, and
// num[5] is 1 while the volume box is open. config_draw shows the same state without changing it.
// The buffers set here are counted down by menu_update after config_update returns.
eng::Engine& E() { return eng::engine(); }

// Null when there is no controller object; config_update dereferences it only after
// gamepad_connected has returned true.
obj_gamecontroller* pads() { return E().first<obj_gamecontroller>(); }

bool full_screen() { return eng::window_get_fullscreen(); }

// The window corners' colour entries of the settings: corner, then red, green, blue.
constexpr size_t corner_flags[4][3] = {{5, 6, 7}, {8, 9, 10}, {18, 19, 20}, {21, 22, 23}};

// Gives 1 for right, -1 for left, and 0 when neither or both are held, so opposite directions
// cancel out.
int held_direction() { return (control_held(RIGHT) ? 1 : 0) - (control_held(LEFT) ? 1 : 0); }

// The order is that of the binding slots: the same index picks the name here, the entry in
// global.input_k and global.input_g, and the slot given to bind_key and bind_pad. Moving a name
// would label the wrong binding.
const char* const input_keys[9] = {"global_input_down",   "global_input_right", "global_input_up",
                                   "global_input_left",   "global_input_jump",  "global_input_action",
                                   "global_input_menu",   "global_input_grab",  "global_input_magic"};

}  // namespace

// ---- update

void obj_ovcontroller::config_update() {
  auto& flag = global.flag;
  // a slider frame: the tick sounds while it moves, never twice at once
  auto slide = [&](double& value, bool colour) {
    const int dir = held_direction();
    // With both directions held this returns too, so at most one of the two steps below runs in a
    // frame.
    if (dir == 0) return;
    if (control_held(LEFT)) value = colour ? colour_step(value, -1) : slider_step(value, -1);
    if (control_held(RIGHT)) value = colour ? colour_step(value, 1) : slider_step(value, 1);
    if (!snd_is_playing(tick_sound)) tick_sound = snd_play(44);
  };

  if (page == 9) {
    // returning to the title: no input; the restart comes once the screen is black
    if (const auto* f = E().first<obj_fadeout>(); f && eng::approx_ge(f->image_alpha, 1)) E().restart_game();
    return;
  }

  if (page == 1) {
    // the controls page
    if (control_select_con == 2) control_select_con = 0;
    // control_select_con is 0 while the list is browsed, 1 while a new key or button is awaited,
    // and 2 for the frame after a capture. The wait begins the frame after the confirm press, so
    // that press is not itself taken as the new binding.
    if (control_select_con == 1) {
      const size_t r = static_cast<size_t>(eng::clamp(num[9], 0, 8));
      const auto& in = E().input();
#ifdef _WIN32
      const bool windows_key = vk_held(in.now(), 91) || vk_held(in.now(), 92);
#else
      const bool windows_key = false;
#endif
      // Compares the previous and current input, so a key that was already down does not count.
      // The result holds a key to bind, or asks for the wait to end without one.
      const Capture c = capture_key(vk_pressed_all(in.before(), in.now()), windows_key);
      bool captured = false;
      if (c.key) {
        bind_key(static_cast<int>(r), *c.key);
        // A key wins over a pad button pressed in the same frame, because the pad is read only
        // when there was no key and the wait goes on.
        captured = true;
      } else if (!c.ends_wait && gamepad_connected()) {
        const int id = static_cast<int>(pads()->gamepad_id);
        const eng::PadState none;
        // An id outside the pad list falls back to this blank state. With both sides blank no
        // button counts as newly pressed, and nothing is indexed out of range.
        const eng::PadState& now = id >= 0 && id < static_cast<int>(in.now().pads.size()) ? in.now().pads[id] : none;
        const eng::PadState& before =
            id >= 0 && id < static_cast<int>(in.before().pads.size()) ? in.before().pads[id] : none;
        const auto b = capture_pad(pad_codes_pressed(before, now),
                                   std::vector<double>(gamepad_controls.begin(), gamepad_controls.end()));
        if (b) {
          bind_pad(static_cast<int>(r), *b, pads()->gamepad_shoulderlb_reassign);
          captured = true;
        }
      }
      if (captured) {
        // Holds the list back for one more frame, so that the press just bound does not also move
        // the cursor or confirm a row. Set to 1 here, the buffers drop to 0 in this frame, block
        // the next, and allow input on the one after.
        upbuffer = downbuffer = onebuffer = twobuffer = 1;
        control_select_con = 2;
      } else if (c.ends_wait) {
        control_select_con = 0;
      }
      // Nothing below runs during the wait, so the awaited key cannot move through the list.
      return;
    }
    if (control_pressed(DOWN) && downbuffer < 0) {
      // Rows 0 to 8 are the bindings and row 9 is the entry that ends the page; moving past either
      // end wraps round.
      num[9] = num[9] >= 9 ? 0 : num[9] + 1;
      snd_play(40);
    }
    if (control_pressed(UP) && upbuffer < 0) {
      num[9] = num[9] <= 0 ? 9 : num[9] - 1;
      snd_play(40);
    }
    if (confirm_pressed() && onebuffer < 0) {
      onebuffer = 1;
      if (num[9] < 9) {
        control_select_con = 1;
      } else {
        snd_play(41);
        onebuffer = twobuffer = 2;
        // Finishing the page writes the bindings for the current file. menu_cancel does not leave
        // page 1, so a cancel press does not bypass this write.
        binding_file_write(global.filechoice);
        num[9] = 0;
        control_select_con = 0;
        page = 0;
      }
    }
    return;
  }

  if (page == 2) {
    // the window colours
    if (num[3] == 1) {
      const size_t row = static_cast<size_t>(num[10]);
      // Rows 1 to 3 are red, green and blue of the chosen corner: w_part 1 with row 3 is
      // corner_flags[1][2], so flag[10] changes. Row 4 is the window's opacity and takes the
      // slider's step, not the colour's.
      if (row >= 1 && row <= 3) slide(flag[corner_flags[static_cast<size_t>(w_part)][row - 1]], true);
      if (row == 4) slide(flag[11], false);
    } else {
      if (control_pressed(DOWN)) num[10] = num[10] >= 5 ? 0 : num[10] + 1;
      if (control_pressed(UP)) num[10] = num[10] <= 0 ? 5 : num[10] - 1;
    }
    if (confirm_pressed()) {
      if (num[10] == 0) {
        // Row 0 steps through the four corners and wraps from 3 to 0, so rows 1 to 3 then edit
        // another corner.
        w_part = w_part >= 3 ? 0 : w_part + 1;
        snd_play(41);
      } else if (num[10] <= 4) {
        num[3] = num[3] == 1 ? 0 : 1;
        snd_play(41);
      } else {
        page = 0;
        num[10] = 0;
      }
    }
    return;
  }

  // the settings list
  if (num[3] == 1) {
    if (num[2] == 1) {
      // Stays set after the slider is closed, so the volume goes on being applied every frame
      // until menu_cancel clears it.
      muschange = 1;
      slide(flag[16], false);
    } else {
      sfxchange = 1;
      slide(flag[17], false);
    }
  } else if (num[5] == 1) {
    // There are two volumes, so either direction switches to the other: 1 is music, 2 is sound
    // effects.
    if (control_pressed(DOWN) || control_pressed(UP)) num[2] = num[2] == 1 ? 2 : 1;
  } else {
    if (control_pressed(DOWN)) num[8] = num[8] >= 8 ? 0 : num[8] + 1;
    if (control_pressed(UP)) num[8] = num[8] <= 0 ? 8 : num[8] - 1;
  }
  // The song handle must be set and still playing before its volume is touched. The effects need
  // no such test, because their gain belongs to a group and not to one sound.
  if (muschange == 1 && global.currentsong[1] != 0 && snd_is_playing(global.currentsong[1]))
    mus_volume(global.currentsong[1], 1, 0);
  if (sfxchange == 1) eng::audio().set_group_gain(flag[17]);

  if (!confirm_pressed()) return;
  auto* time = E().first<obj_time>();
  switch (static_cast<int>(num[8])) {
    case 0:
      // The first confirm opens the volume box, the next starts changing the chosen volume, and
      // another ends that. num[8] stays 0 throughout, since UP and DOWN move num[2] while the box
      // is open, so each press arrives here again.
      if (num[5] == 0)
        num[5] = 1;
      else
        num[3] = num[3] == 1 ? 0 : 1;
      snd_play(41);
      break;
    case 1:
      if (onebuffer < 0) {
        onebuffer = 1;
        control_select_con = 0;
        page = 1;
        snd_play(41);
      }
      break;
    case 2:
      page = 2;
      snd_play(41);
      break;
    case 3:
      // Only leaves a request with obj_time; the window mode is not switched here.
      if (time) time->fullscreen_toggle = 1;
      break;
    case 4:
      if (twobuffer < 0) {
        flag[12] = next_text_speed(flag[12]);
        // Blocks another change for the next two frames; the border and scaling entries share this
        // buffer.
        twobuffer = 2;
      }
      break;
    case 5:
      if (twobuffer < 0) {
        const double from = global.border_enabled, to = next_border_mode(from);
        if (from == 0 && to == 1 && time) time->borderfade = 1;
        // The view is moved using both the old and the new mode, so this has to come before
        // border_enabled is overwritten.
        E().view.x = border_view_x(E().view.x, from, to, E().view.w, E().room_width);
        global.border_enabled = to;
        config_write_number("SCREEN", "BORDER", to);
        twobuffer = 2;
      }
      break;
    case 6:
      // Scaling can be changed only in full screen with a border mode below 2. config_draw uses
      // the same condition to grey the entry out, so the two must change together.
      if (twobuffer < 0 && full_screen() && global.border_enabled < 2) {
        global.gamescale = global.gamescale == 1 ? 0 : 1;
        config_write_number("SCREEN", "SCALE", global.gamescale);
        twobuffer = 2;
      }
      break;
    case 7:
      // The fade is made only if none is running. Its image_alpha reaching 1 is what page 9 waits
      // for before it restarts the game.
      if (!E().exists_kind(eng::kind_of<obj_fadeout>())) {
        E().create<obj_fadeout>(E().view.x, E().view.y);
        snd_stop(global.currentsong[1]);
        global.border_alpha = 0;
      }
      // The kind is looked up by name and may not exist, in which case there is nothing to remove.
      if (const eng::KindId leaves = field::kind_named("obj_falling_leaves"); leaves != eng::no_kind)
        for (eng::Instance* l : E().all(leaves)) E().destroy(*l);
      config_write_number("SKIPINTRO", "SKIPINTRO", 1);
      // From here on input is ignored: config_update returns early for this page and menu_cancel
      // refuses it.
      page = 9;
      break;
    case 8:
      if (onebuffer < 0) {
        onebuffer = 1;
        num[1] = 0;
        snd_play(41);
      }
      break;
    default:
      break;
  }
}

// ---- drawing

void obj_ovcontroller::config_draw(double xx, double yy) {
  const auto& flag = global.flag;
  auto centred = [&](double x, double y, const std::string& s) {
    const int h = eng::draw_get_halign();
    eng::draw_set_halign(eng::fa_center);
    draw_text_shadow(x, y, s, 1);
    eng::draw_set_halign(h);
  };
  eng::draw_set_colour(white);

  if (page == 1) {
    const bool pad = gamepad_connected();
    text(xx + 88, yy + 15, scr_lang_get_string("ovcontroller_input_m_function"), white);
    if (pad)
      text(xx + 190, yy + 15, scr_lang_get_string("ovcontroller_input_m_gamepad"), white);
    else
      text(xx + 200, yy + 15, scr_lang_get_string("ovcontroller_input_m_key"), white);
    for (int i = 0; i <= 9; ++i) {
      const double y = yy + 46 + 16 * i;
      int colour = white;
      // The chosen row turns dark red while it waits for a key, which tells that apart from merely
      // being selected.
      if (i == num[9]) colour = control_select_con == 1 ? dark_red : highlight;
      text(xx + 84, y, scr_lang_get_string(i < 9 ? input_keys[i] : "ovcontroller_input_m_done"), colour);
      if (i == 9) continue;
      if (pad)
        eng::draw_sprite_ext(static_cast<int>(getbuttonsprite(global.input_g[static_cast<size_t>(i)], 0)), 0,
                             xx + 224, y, 1, 1, 0, white, eng::draw_get_alpha());
      else
        text(xx + 224, y, "[" + bound_key_caption(global.input_k[static_cast<size_t>(i)]) + "]", white);
    }
    return;
  }

  if (page == 2) {
    centred(xx + 160, yy + 15, config_m[2]);
    const auto corner = static_cast<size_t>(eng::clamp(w_part, 0, 3));
    // Colours hold red in the lowest byte, so 0x0000FF is red and 0xFF0000 is blue, matching rows
    // 1 to 3.
    const int rgb_colours[3] = {0x0000FF, 0x00FF00, 0xFF0000};
    for (size_t row = 0; row <= 5; ++row) {
      const double y = yy + 46 + 16 * static_cast<double>(row);
      if (row >= 1 && row <= 3)
        text(xx + 84, y, w_function[row], rgb_colours[row - 1]);
      else
        text(xx + 84, y, w_function[row], white);
      const int value_colour = num[3] == 1 && num[10] == static_cast<double>(row) ? highlight : white;
      if (row == 0)
        text(xx + 234, y, scr_lang_get_string("global_w_part" + std::to_string(corner)), white);
      else if (row <= 3)
        text(xx + 234, y, eng::format_number(flag[corner_flags[corner][row - 1]]), value_colour);
      else if (row == 4) {
        text(xx + 234, y, std::to_string(percent(flag[11])), value_colour, true);
        text(xx + 250, y, "%", value_colour, true);
      }
    }
    return;
  }

  // the settings list
  centred(xx + 160, yy + 15, menu[2]);
  const bool scaling = full_screen() && global.border_enabled < 2;
  for (size_t i = 0; i < 9; ++i) {
    const double y = yy + 46 + 16 * static_cast<double>(i);
    int colour = white;
    if (i == 0 && num[5] == 1) colour = highlight;
    if (i == 6 && !scaling) colour = disabled;
    text(xx + 84, y, config_m[i], colour);
    // Stays empty for the entries that have no value to show, and then nothing is drawn in the
    // right-hand column.
    std::string value;
    switch (i) {
      case 3: value = scr_lang_get_string(full_screen() ? "global_opt_on" : "global_opt_off"); break;
      case 4:
        // 1 is fast and 3 is slow; any other stored number is shown as medium.
        value = scr_lang_get_string(flag[12] == 1 ? "global_opt_fast" : flag[12] == 3 ? "global_opt_slow" : "global_opt_medium");
        break;
      case 5:
        value = global.border_enabled == 2 ? "16:9"
                                           : scr_lang_get_string(global.border_enabled == 1 ? "global_opt_on" : "global_opt_off");
        break;
      case 6: value = scr_lang_get_string(global.gamescale == 1 ? "global_opt_integer" : "global_opt_sharp"); break;
      default: break;
    }
    if (!value.empty()) text(xx + 234, y, value, colour);
  }
  // The volume box is drawn last so that it covers the list's values beside it.
  if (num[5] == 1) {
    const double a = eng::draw_get_alpha();
    draw_window(xx + 178, yy + 40, xx + 254, yy + 84, static_cast<int>(global.window_col),
                static_cast<int>(global.window_col2), static_cast<int>(global.window_col3),
                static_cast<int>(global.window_col4), flag[11]);
    eng::draw_set_alpha(a);
    const int icons = eng::sprite_find("spr_volume_icons");
    for (size_t k = 0; k < 2; ++k) {
      const double y = yy + 46 + 16 * static_cast<double>(k);
      eng::draw_sprite_ext(icons, static_cast<double>(k), xx + 202, yy + 48 + 16 * static_cast<double>(k), 1, 1, 0,
                           white, a);
      const int colour = num[3] == 1 && num[2] == static_cast<double>(k + 1) ? highlight : white;
      // k 0 shows flag[16] for music and k 1 flag[17] for effects. The number is aligned at its
      // right edge and the percent sign drawn apart, so 5 and 100 end in the same column.
      text(xx + 234, y, std::to_string(percent(flag[16 + k])), colour, true);
      text(xx + 250, y, "%", colour, true);
    }
  }
}
