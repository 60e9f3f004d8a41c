/*
 * Runs start-up in a fixed order: settings, fonts, game state, test assignments, then the objects
 * that live across rooms. game_startup begins loading the sound group, and on_begin_update waits
 * in the first room until it is ready before changing rooms. The settings must be settled before
 * obj_time is made, because its on_create picks the language table and the window size from them.
 */
#include "core/obj_initializer.h"

#include "core/config.h"
#include "core/global.h"
#include "core/obj_time.h"
#include "engine/audio/audio.h"
#include "engine/gfx/draw.h"
#include "engine/io/files.h"
#include "engine/io/ini_file.h"
#include "engine/runtime/log.h"
#include "engine/runtime/platform.h"
#include "frontend/obj_mobile_controller.h"

QM_REGISTER_KIND(obj_initializer);

namespace {

// A setting that is not one of its allowed values falls back, with a log line.
double checked(double value, std::initializer_list<double> allowed, double fallback, const char* key) {
  // Compares exactly, so a BORDER of 3 or 1.5 is logged and becomes 1. The file keeps the wrong
  // value, since the fallback is not written back.
  for (double a : allowed)
    if (value == a) return value;
  eng::log_line(std::string(config_file_name) + ": " + key + " " + eng::format_number(value) + " is out of range, using " +
                eng::format_number(fallback));
  return fallback;
}

void settle_config() {
  // Either file missing counts as a first run, so without game.ini the language, border, scale and
  // filter settings are overwritten with defaults even if the settings file exists.
  const bool first_run = !eng::file_exists(config_file_name) || !eng::file_exists("game.ini");
  eng::IniFile ini(config_file_name);
  if (first_run) {
    global.lang = eng::platform().system_language() == "ru" ? "ru" : "en";
    global.border_enabled = 1;
    global.gamescale = 0;
    global.filter = 0;
    ini.write_string("LANG", "LANG", global.lang);
    ini.write_number("SCREEN", "BORDER", global.border_enabled);
    ini.write_number("SCREEN", "SCALE", global.gamescale);
    ini.write_number("SCREEN", "FILTER", global.filter);
  } else {
    // Not checked against a list here; obj_time::on_update turns anything but "ru" into "en".
    global.lang = ini.read_string("LANG", "LANG", "en");
    global.border_enabled = checked(ini.read_number("SCREEN", "BORDER", 1), {0, 1, 2}, 1, "BORDER");
    global.gamescale = checked(ini.read_number("SCREEN", "SCALE", 0), {0, 1}, 0, "SCALE");
    global.filter = checked(ini.read_number("SCREEN", "FILTER", 0), {0, 1}, 0, "FILTER");
  }
  ini.close();
}

void build_fonts() {
  // Built once: a restart from the first room keeps them.
  if (global.damagefont < 0) global.damagefont = eng::font_add_sprite(276, "0123456789+-%GA!", true, 0);
  if (global.hpfont < 0) global.hpfont = eng::font_add_sprite(279, "0123456789+-", false, 2);
}

std::vector<std::string> startup_assignments;

void create_once(const char* kind) {
  auto& e = eng::engine();
  const eng::KindId k = eng::KindRegistry::get().find(kind);
  // A kind that is not part of the build yet is left out.
  if (k != eng::no_kind && !e.exists_kind(k)) e.create(k, 0, 0);
}

}  // namespace

bool set_startup_assignments(const std::vector<std::string>& assignments, std::string& error) {
  // Tried on a copy, so a wrong one is reported before anything starts.
  const Global before = global;
  bool ok = true;
  // Stops at the first failure, so `error` holds the reason for that one.
  for (const std::string& a : assignments)
    if (!(ok = set_global(a, error))) break;
  global = before;
  startup_assignments = ok ? assignments : std::vector<std::string>{};
  return ok;
}

void game_startup() {
  global.chapter = 1;
  global.lang_map = {};
  eng::audio().load_group();
  settle_config();
  build_fonts();
  scr_initgame();
  std::string error;
  // Applied after the settings and scr_initgame, so an assignment has the last word, and before
  // obj_time is made, so its on_create already sees it.
  for (const std::string& a : startup_assignments)
    if (!set_global(a, error)) eng::log_line("--set: " + error);
  create_once("obj_time");
  create_once("obj_room_manager");
  if (eng::platform().system_type() == eng::SystemType::mobile) {
    eng::window_set_fullscreen(true);
    // Needed as well as the call above: obj_time's timer 0 later sets full screen from this
    // setting and would otherwise go by an old or absent value.
    config_write_number("SCREEN", "FULLSCREEN", 1);
    create_once("obj_mobile_controller");
  }
}

void obj_initializer::on_begin_update() {
  // Updates may still arrive after the room change was asked for; it must be requested only once.
  if (left_) return;
  const bool ready = sound_group_ready ? sound_group_ready() : eng::audio().group_loaded();
  if (!ready) return;
  eng::window_set_caption("QUELLMARSH: Chapter " + eng::format_number(global.chapter));
  const double skip = config_read_number("SKIPINTRO", "SKIPINTRO", 0);
  eng::engine().goto_room(skip == 1 ? "room_menu" : "room_intro");
  left_ = true;
}
