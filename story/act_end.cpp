/*
 * Runs a three-phase end screen in which drawing is the clock: on_draw() fades the texts and moves
 * PHASE from 0 to 1 to 2, while on_update() reads the controls. on_create() has to run first,
 * since it fills the texts for the language and act and settles murderer and peacemaker, which
 * note() and the choice of music use. In the last phase coord picks a menu row. The first three
 * rows hand an address through url to on_user_event(), which writes a shortcut file and opens the
 * page; the fourth starts a fade-out, and the game ends once that is opaque.
 */
#include "story/act_end.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/config.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/input.h"
#include "core/lang.h"
#include "core/obj_gamecontroller.h"
#include "core/save.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/io/files.h"
#include "engine/runtime/log.h"
#include "engine/runtime/mathutil.h"
#include "engine/runtime/platform.h"
#include "overworld/doors.h"
#include "story/flags.h"

QM_REGISTER_KIND(obj_act_end);
QM_REGISTER_KIND(obj_act_i_end);
QM_REGISTER_KIND(obj_act_ii_end);

namespace {
eng::Engine& E() { return eng::engine(); }

constexpr int cyan = 0xFFFF00;                   // (0, 255, 255) in blue-green-red
constexpr int purple = (70 << 16) | (27 << 8) | 36;  // (36, 27, 70)
constexpr int silver = 0xC0C0C0;

const char* const crlf = "\r\n";

// Puts CR LF between the lines and none after the last, so whoever adds a line later must put crlf
// in front of it, as the act 2 ending of text[2] does.
std::string lines(std::initializer_list<const char*> ls) {
  std::string out;
  for (const char* l : ls) {
    if (!out.empty()) out += crlf;
    out += l;
  }
  return out;
}

// Any act other than 1 gets the Act II notice, but only act 2 gets the extra closing line. The
// slots are fixed: on_draw() reads them by number and note() returns 1, 3 or 4 as an index into
// them.
void fill_texts(obj_act_end& s, bool ru, int act) {
  if (!ru) {
    s.text[0] = act == 1 ? lines({"This is the end of Act I.", "The chapter goes on."})
                         : lines({"This is the end of Act II.", "About two thirds of the chapter are done;",
                                  "the rest is on its way."});
    s.text[1] = lines({"You fought when you had to,", "and now and then a little more.", "Not a saint, not a brute:",
                       "somewhere in between, like most.", "Don't worry: nobody came to",
                       "serious harm. Everyone is fine."});
    s.text[2] = lines({"If you liked the game, leave a review", "on one of the pages below.",
                       "Tell a friend about it, or play", "again and try another way.", "Thank you for playing!"});
    if (act == 2) s.text[2] += std::string(crlf) + "See you again in 2027!";
    s.text[3] = lines({"You know what you did.", "They will not forget it. Neither will we."});
    s.text[4] = lines({"You spared everyone you could.", "That took patience and a kind heart.",
                       "The woods are a little brighter", "because you walked through them.",
                       "Keep it up: the world needs more of you.", "Now go and hug somebody.", "(Ask first.)"});
    s.text[5] = "~ A note from someone ~";
  } else {
    s.text[0] = act == 1 ? lines({"Это конец первого акта.", "Глава продолжается."})
                         : lines({"Это конец второго акта.", "Пройдено около двух третей главы."});
    s.text[1] = lines({"Ты дрался, когда приходилось,", "а иногда и чуть больше.", "Не святой и не злодей - как все.",
                       "Не волнуйся: никто серьёзно", "не пострадал. Все живы-здоровы."});
    s.text[2] = lines({"Если игра понравилась, оставь", "отзыв на одной из страниц ниже.",
                       "Расскажи о ней друзьям или пройди", "её ещё раз, по-другому.", "Спасибо за игру!"});
    if (act == 2) s.text[2] += std::string(crlf) + "До встречи в 2027 году!";
    s.text[3] = lines({"Ты знаешь, что ты сделал.", "Они этого не забудут. И мы тоже."});
    s.text[4] = lines({"Ты пощадил всех, кого мог.", "Для этого нужны терпение и доброта.",
                       "Благодаря тебе в лесу стало светлее.", "Не меняйся: таких, как ты, мало.",
                       "А теперь иди и обними кого-нибудь.", "(Только сначала спроси.)"});
    s.text[5] = "~ Записка от кого-то ~";
  }
  const auto fronts = storefronts();
  // Rows 0 to 2 keep the order of storefronts(), because on_update() uses the row number as the
  // index of the address. Row 3 has to stay the exit.
  for (size_t i = 0; i < 3; ++i) s.row[i] = ru ? "Страница игры на " + fronts[i].name : fronts[i].name + " webpage";
  s.row[3] = ru ? "Выйти из игры" : "Exit game";
}

bool pad_active() {
  const auto* pads = E().first<obj_gamecontroller>();
  // No controller object counts as no gamepad.
  return pads && pads->gamepad_active == 1;
}

// Leaves the alignment at centre and middle; on_draw() sets its own for the menu rows and puts
// left and top back at its end.
void centred_text(double x, double y, const std::string& t, int colour, double alpha, double scale = 1) {
  eng::draw_set_halign(eng::fa_center);
  eng::draw_set_valign(eng::fa_middle);
  eng::draw_text_transformed_colour(x, y, t, scale, scale, 0, colour, colour, colour, colour, alpha);
}
}  // namespace

std::array<Storefront, 3> storefronts() {
  std::array<Storefront, 3> out = {Storefront{"Game Jolt", "https://gamejolt.com/games/quellmarsh"},
                                   Storefront{"itch.io", "https://quellmarsh.itch.io/chapter-1"},
                                   Storefront{"Quellmarsh", "https://quellmarsh.example.org/chapter-1"}};
  for (size_t i = 0; i < out.size(); ++i) {
    const std::string n = std::to_string(i + 1);
    out[i].name = config_read_string("STOREFRONTS", "NAME" + n, out[i].name);
    const std::string url = config_read_string("STOREFRONTS", "URL" + n, out[i].url);
    if (url.rfind("https://", 0) == 0 && url.find_first_of("\r\n") == std::string::npos) out[i].url = url;
  }
  return out;
}

std::string shortcut_bytes(const std::string& url) {
  return std::string("[{000214A0-0000-0000-C000-000000000046}]\r\nProp3=19,11\r\n[InternetShortcut]\r\nIDList=\r\nURL=") +
         url;
}

void obj_act_end::on_create() {
  // act() is virtual, so it has to be asked here and not in the base constructor, where an
  // obj_act_ii_end would still answer 1.
  fill_texts(*this, global.lang == "ru", act());
  const double kills = memory_read_number("Bon", "Kills", 0);
  const double spares_ini = memory_read_number("Bon", "Spares", 0);
  murderer = kills > 0 ? 1 : 0;
  // Remembered spares count only without remembered kills, but a spare in the current flags counts
  // by itself. With Kills at 2 and the spares flag at 1 both marks end up 1, and note() settles
  // that by testing murderer first.
  peacemaker = (spares_ini > 0 && murderer == 0) || global.flag[fl::spares] > 0 ? 1 : 0;
  PHASE = 0;
  PHASETIMER = 0;
  BG_SINER = 40;
  alpha = {0, 0, 0, 0};
  siner = 0;
  coord = 0;
  E().background_colour = 0;
  // A song that is still playing carries on; a new one starts only when there is none.
  if (snd_is_playing(global.currentsong[1]) == 0) {
    global.currentsong[0] = mus_init(murderer == 1 ? "mus_mystery.ogg" : "mus_walkingunderthestars.ogg");
    global.currentsong[1] = mus_loop(global.currentsong[0]);
  }
}

int obj_act_end::note() const {
  // Kills outrank everything, whether from the current flags or remembered. The peacemaker note
  // also needs a spare in the current flags, so a player with only remembered spares has
  // peacemaker at 1 and still gets the neutral note.
  if (global.flag[fl::kills] > 0 || murderer == 1) return 3;
  if (peacemaker == 1 && global.flag[fl::avery_leaves] < 2 && global.flag[fl::spares] > 0 &&
      global.flag[fl::violent] == 0)
    return 4;
  return 1;
}

void obj_act_end::on_update() {
  E().background_colour = 0;
  // Tested before the menu, so no input is handled in the frame that ends the game.
  if (auto* fade = E().first<obj_fadeout>(); fade && eng::approx_ge(fade->image_alpha, 1)) {
    E().end_game();
    return;
  }
  if (PHASE == 2) {
    if (control_pressed(0)) {
      // Four rows that wrap at both ends: from 3 forward to 0, and below from 0 back to 3.
      coord = coord >= 3 ? 0 : coord + 1;
      snd_play(40);
    }
    if (control_pressed(2)) {
      coord = coord <= 0 ? 3 : coord - 1;
      snd_play(40);
    }
    if (control_pressed(4) || control_pressed(9)) {
      snd_play(41);
      if (coord < 3) {
        // storefronts() is called afresh for the address, whereas the row captions were built once
        // in on_create().
        url = storefronts()[static_cast<size_t>(coord)].url;
        on_user_event(0);
      } else if (!E().exists_kind(eng::kind_of<obj_fadeout>())) {
        // Runs once, because the fade-out created here makes the test above fail on later presses.
        // The end of the game waits for its alpha to reach 1.
        snd_stop(global.currentsong[1]);
        E().create<obj_fadeout>(0, 0);
      }
    }
  } else if (PHASE == 1) {
    // 271 marks the note as dismissed. The counter in on_draw() stops at 270 by itself, so only a
    // press gets there, and a press counts even before the prompt has appeared.
    if (control_pressed(4) || (control_pressed(9) && PHASETIMER < 271)) PHASETIMER = 271;
  }
}

void obj_act_end::on_user_event(int n) {
  if (n != 0) return;
  const std::string path = eng::save_path("shortcut.url");
  std::string error;
  // A failed write only leaves a log line; the call that opens the page still follows.
  if (!eng::write_file_whole(path, shortcut_bytes(url), &error)) eng::log_line("shortcut: " + error);
#ifdef _WIN32
  eng::platform().open_default(path);
#else
  // Here the default handler of a ".url" file is no browser: the page's
  // address itself is opened (the file is still written as it stands).
  eng::platform().open_default(url);
#endif
}

// Every call advances the fades and counters by one step, so two calls in a frame would double the
// pace. The blocks for phases 2, 1 and 0 stand in that order on purpose: a block that changes
// PHASE does so after its successor has been passed, so one call never draws two phases.
void obj_act_end::on_draw() {
  scr_lang_draw_set_font("main");
  const int prev_colour = eng::draw_get_colour();
  // 1. the glow, for all but a murderer
  if ((PHASE == 0 || PHASE == 1) && murderer == 0) {
    const int bg = E().sprites().find("spr_menubg0");
    // The glow follows the alpha of the text on show. With BG_SINER at 40 the sine is about 0.84,
    // so the glow goes from 0.3 with the text hidden to about 1.14 with it fully in.
    const double a = PHASE == 0 ? alpha[0] : alpha[1];
    const double glow = 0.5 + std::sin(BG_SINER / 40) * a - 0.2;
    const double dx[] = {-1, 0, 1, 0}, dy[] = {0, -1, 0, 1};
    // Four copies, each shifted one pixel to a different side, blur the edges; a fifth is then
    // added on top. The blend mode must go back to normal, or the texts would be added to the
    // picture too.
    for (int i = 0; i < 4; ++i) eng::draw_sprite_ext(bg, 0, dx[i], dy[i], 1, 1, 0, eng::c_white, glow);
    eng::draw_set_blend_mode(eng::BlendMode::add);
    eng::draw_sprite_ext(bg, 0, 0, 0, 1, 1, 0, eng::c_white, 0.55);
    eng::draw_set_blend_mode(eng::BlendMode::normal);
  }
  // 2. the closing text and the menu
  if (PHASE == 2) {
    const double a = alpha[2];
    // Drawn at a - 0.5, the picture starts to show only when the text is half in, and it never
    // gets past half strength.
    if (peacemaker == 1 || global.flag[fl::avery_leaves] < 2)
      eng::draw_sprite_ext(E().sprites().find("sprite287"), act() == 1 ? 0 : 1, 160, 120, 0.5, 0.5, 0, eng::c_white,
                           a - 0.5);
    centred_text(161, 101, text[2], eng::c_black, a);
    centred_text(160, 100, text[2], eng::c_white, a);
    eng::draw_set_halign(eng::fa_left);
    eng::draw_set_valign(eng::fa_middle);
    for (int i = 0; i < 4; ++i) {
      // Rows stand at 166, 182, 198 and 214. The cursor below uses the same spacing of 16,
      // starting at 156, so the two have to change together.
      const double y = 166 + 16 * i;
      eng::draw_text_colour(61, y + 1, row[static_cast<size_t>(i)], eng::c_black, eng::c_black, eng::c_black,
                            eng::c_black, a);
      eng::draw_text_colour(60, y, row[static_cast<size_t>(i)], cyan, cyan, cyan, cyan, a);
    }
    // siner runs on from the prompt of phase 1 and moves the cursor on by one frame every ten
    // draws.
    eng::draw_sprite_ext(E().sprites().find("spr_cursor"), siner / 10, 44, 156 + 16 * coord, 1, 1, 0, eng::c_white, a);
    siner += 1;
    alpha[2] = std::min(1.0, alpha[2] + 0.05);
  }
  // 3. the note
  if (PHASE == 1) {
    const double a = alpha[1];
    const int c = eng::draw_get_colour();
    centred_text(162, 22, text[5], purple, a, 2);
    centred_text(160, 20, text[5], c, a, 2);
    const int which = note();
    // The murderer note is the plain one: a single purple copy, with no bright text over it and no
    // picture.
    if (which == 3) {
      centred_text(160, 120, text[3], purple, a);
    } else {
      centred_text(161, 121, text[static_cast<size_t>(which)], purple, a);
      centred_text(160, 120, text[static_cast<size_t>(which)], cyan, a);
      eng::draw_sprite_ext(E().sprites().find(which == 1 ? "sprite285" : "spr_hugs"), 0, 249, 150, 1, 1, 0,
                           eng::c_white, a);
    }
    // Once dismissed, the note loses 0.025 a draw, 40 draws from full strength. The prompt
    // vanishes at once, since it needs the counter at exactly 270.
    if (PHASETIMER == 271) {
      alpha[1] = std::max(0.0, alpha[1] - 0.025);
      if (eng::approx_le(alpha[1], 0)) {
        alpha[1] = 0;
        PHASETIMER = 0;
        PHASE = 2;
      }
    } else {
      if (PHASETIMER < 270) PHASETIMER += 1;
      alpha[1] = std::min(1.0, alpha[1] + 0.025);
    }
    if (PHASETIMER == 270) {
      alpha[3] = std::min(1.0, alpha[3] + 0.02);
      siner += 1;
      // The prompt pulses. With alpha[3] at 1 the value swings between -0.3 and 1.3, one round
      // taking about 251 draws.
      const double pa = alpha[3] - 0.5 + 0.8 * std::sin(siner / 40);
      const bool pad = pad_active();
      const std::string prompt = scr_lang_get_string(pad ? "process_logo_draw_2" : "process_logo_draw_1");
      centred_text(160, 220, prompt, silver, pa);
      if (pad)
        eng::draw_sprite_ext(static_cast<int>(getbuttonsprite(global.input_g[4], 0)), 0,
                             global.lang == "ru" ? 126 : 136, 220, 1, 1, 0, eng::c_white, pa);
    }
  }
  // 4. the act notice
  if (PHASE == 0) {
    const int c = eng::draw_get_colour();
    centred_text(161, 121, text[0], purple, alpha[0]);
    centred_text(160, 120, text[0], c, alpha[0]);
    // The counter runs from 0 to 201: 40 draws of fading in, then a hold. After that the fade-out
    // takes about 40 more before phase 1 begins with the counter back at 0.
    if (PHASETIMER <= 200) {
      alpha[0] = std::min(1.0, alpha[0] + 0.025);
      PHASETIMER += 1;
    } else {
      alpha[0] = std::max(0.0, alpha[0] - 0.025);
      if (eng::approx_le(alpha[0], 0)) {
        alpha[0] = 0;
        PHASETIMER = 0;
        PHASE = 1;
      }
    }
  }
  eng::draw_set_colour(prev_colour);
  eng::draw_set_halign(eng::fa_left);
  eng::draw_set_valign(eng::fa_top);
}
