/*
 * Types the messages of global.msg letter by letter. On creation the writer copies the whole
 * buffer; clock ticks then advance pos past letters, codes and pauses, and each draw walks the
 * message from its start up to pos, placing the letters and obeying the codes again. A message is
 * laid out once, before its first walk. A halt mark stops the clock until confirm opens the next
 * message or ends the writer, and a question hands the continuing over to the choice cursor.
 */
#include "dialogue/obj_writer.h"

#include <cmath>

#include "dialogue/markup.h"
#include "dialogue/obj_choicer.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_talkscene.h"
#include "core/input.h"
#include "core/audio_functions.h"
#include "dialogue/text_render.h"
#include "engine/gfx/font.h"

QM_REGISTER_KIND(obj_writer);

using dlg::char_at;

namespace {

constexpr int white = 0xFFFFFF;

int timer_frames(double frames) { return std::max(1, static_cast<int>(std::lround(frames))); }

bool input_confirm() { return control_pressed(JUMP) || control_pressed(ENTER); }
bool input_skip() { return control_pressed(ACTION) || control_pressed(SHIFT); }

// The text fonts draw each letter as wide as its correction makes its advance,
// so typed text keeps even gaps; set once, as the program loads.
const bool letter_widths_set = (eng::set_letter_widths([](char32_t c) { return static_cast<int>(scr_hspace(c)); }), true);

}  // namespace

char32_t obj_writer::at(double p) const { return char_at(mystring, p); }

void obj_writer::on_create() {
  // Later writes to global.msg don't reach a writer that is already typing, because it reads from
  // this copy.
  for (int i = 0; i < msg_count; ++i) nstring[i] = dlg::utf32(global.msg[i]);
  ws = dialogue_ws();
  mystring = nstring[0];
  length = static_cast<double>(mystring.size());
  writingx = x;
  writingy = y;
  scr_texttype(*this);
  timer[clock_timer] = timer_frames(rate);
}

void obj_writer::on_destroy() {
  double v = global.voi[static_cast<size_t>(msgno)];
  if (snd_is_playing(v)) snd_stop(v);
  // Style codes change global.typer, so the next writer would otherwise start in the last style
  // used here.
  global.typer = 6;
}

void obj_writer::on_timer(int n) {
  if (n == clock_timer) {
    tick();
  } else if (n == blip_timer) {
    // pos has already moved on, so the letter just revealed is at pos - 1. The bound lets pos be
    // length + 1, where the last letter still has to sound.
    if (pos < length + 2) scr_textsound(*this, pos - 1);
  }
}

void obj_writer::tick() {
  // 1. The voice blip: at 1-2 frames per letter for the letter this tick
  // reveals; slower writers sound the revealed letter a frame later.
  if (rate <= 2) {
    // scr_textsound sets the count to 2 for voice 19. The next tick lowers it to 1 and stays
    // silent, the one after reaches 0 and may speak again.
    --kofcountdown;
    if (kofcountdown <= 0 && !first_tick && pos != 1 && pos <= length) scr_textsound(*this, pos);
  } else {
    timer[blip_timer] = 1;
  }
  // 2. The clock runs on while letters are left.
  if (pos <= length) timer[clock_timer] = timer_frames(rate);
  // A pause may only lengthen a clock that this tick has set; one stopped by a halt mark has to
  // stay stopped.
  const bool armed = timer[clock_timer] > 0;

  // 3. The first tick only moves past an opening code or one letter.
  if (first_tick) {
    first_tick = false;
    // pos is one past the last revealed character and starts at 2. "\E1Hi" moves it to 5,
    // revealing the code and the H; "Hi" moves it to 3.
    pos += at(1) == U'\\' ? 3 : 1;
    return;
  }
  // 4. A letter comes with the break, code, indent mark or pause before it.
  char32_t c = at(pos);
  // In "a&b" with pos 2, the break moves pos to 3 and the step at the end to 4, so the break and
  // the b appear together.
  if (c == U'&') {
    pos += 1;
  } else if (c == U'\\') {
    pos += 3;
  } else if (c == U'/') {
    // "/%" gives 2, where confirm ends the writer; a slash alone gives 1, where confirm opens the
    // next message and scr_nextmsg starts the clock again.
    halt = at(pos + 1) == U'%' ? 2 : 1;
    timer[clock_timer] = -1;
  }
  c = at(pos);
  if (c == U'|') {
    pos += 2;
  } else if (c == U'^') {
    pos += 2;
    // With the caret at 5, pos is now 7 and the digit is at 6. The letter at 7 still appears in
    // this tick, and the wait falls after it.
    if (armed && timer[clock_timer] > 0) timer[clock_timer] += dlg::pause_frames(at(pos - 1));
  }
  pos += 1;
}

void obj_writer::layout() {
  dlg::LayoutInput in;
  in.box = dialoguer == 1;
  in.talkscene = talkscene_exists();
  in.fc = global.fc;
  in.fe = global.fe;
  in.bc = global.bc;
  in.charline = static_cast<int>(charline);
  in.x = x;
  in.writingx = writingx;
  in.view_x = eng::engine().view.x;
  in.hspace = hspace;
  dlg::LayoutResult r = dlg::layout_message(mystring, in);
  mystring = std::move(r.text);
  // length has to follow the returned text, because the tick, the walk and the skip all compare
  // pos with it.
  length = static_cast<double>(mystring.size());
  if (in.box) {
    global.fc = r.fc;
    global.fe = r.fe;
    global.bc = r.bc;
  }
  writingx = r.writingx;
  formatted = 1;
}

// Pen, colour and letter list start over at each draw and the codes are obeyed again in order, so
// the last revealed one wins. An effect that must happen once needs its own guard, as sounded is
// for "\S" and the check for an existing cursor is for "\C".
bool obj_writer::walk() {
  eng::Engine& e = eng::engine();
  const bool box = dialoguer == 1;
  double penx = writingx, peny = writingy;
  mycolour = colour;
  letters.clear();
  const double revealed = std::min(pos - 1, length);
  for (double i = 1; i <= revealed; ++i) {
    char32_t c = at(i);
    switch (c) {
      case U'/':
        halt = at(i + 1) == U'%' ? 2 : 1;
        continue;
      case U'%':
        // After a slash the percent sign belongs to the halt mark. Doubled, it ends the writer at
        // once; alone, it opens the next message without a confirm. With halt 2 a lone sign is
        // ignored, so the last one of "/%%" does nothing.
        if (at(i - 1) == U'/') {
          halt = 2;
        } else if (at(i + 1) == U'%') {
          e.destroy(*this);
          return false;
        } else if (halt != 2) {
          scr_nextmsg(*this);
          // mystring may now hold the next message, so the loop can't go on from its old position.
          return alive;
        }
        continue;
      case U'&':
        // wxskip is set by a style code in a box with a face, outside a talk scene. Later lines
        // then start 58 further right, clear of the portrait.
        penx = writingx + (wxskip == 1 ? 58 : 0);
        peny += vspace;
        continue;
      case U'|':
        penx += hspace;
        continue;
      case U'^':
        ++i;  // the pause digit
        continue;
      case U'\\': {
        char32_t code = at(i + 1), p = at(i + 2);
        // With the loop's own step this passes all three characters of a code, known or not.
        i += 2;
        switch (code) {
          case U'E':
            if (int ex = dlg::expression_of(p); ex >= 0) global.fe = ex;
            break;
          case U'F':
            if (int f = dlg::face_of(p); f >= 0) global.fc = f;
            if (box) {
              if (global.fc == 0)
                penx = x;
              else if (!talkscene_exists())
                penx = x + 58;
            }
            break;
          case U'B':
            if (p >= U'0' && p <= U'4') global.bc = p - U'0';
            break;
          case U'T':
            if (int t = dlg::style_of(p, global.battle == 1); t >= 0) {
              global.typer = t;
              scr_texttype(*this);
            }
            if (box) {
              if (global.fc == 0)
                penx = x;
              else if (!talkscene_exists())
                wxskip = 1;
            }
            break;
          case U'c':
            // -2 leaves the current colour alone, and -1 returns to the colour of the style.
            if (int col = dlg::colour_of(p); col != -2) mycolour = col == -1 ? colour : col;
            break;
          case U'C':
            if (p >= U'1' && p <= U'3') {
              // on_draw acts on halt 1 and 2 only, so the confirm that answers the question
              // doesn't move this writer on; the cursor destroys it.
              halt = 5;
              if (!e.exists_kind(eng::kind_of<obj_choicer>())) {
                auto* ch = e.create<obj_choicer>(0, 0);
                ch->choicetotal = static_cast<double>(p - U'1');
              }
            }
            break;
          case U's':
            if (p == U'0' || p == U'1') skippable = p - U'0';
            break;
          case U'S':
            if (p >= U'0' && p <= U'9' && sounded == 0) {
              sounded = 1;
              snd_play(global.writersnd[p - U'0']);
            }
            break;
          case U'I':
            if (p >= U'0' && p <= U'9')
              draw_sprite_at(static_cast<int>(global.writerimg[p - U'0']), 1, penx, peny + 4, 0.5, 0.5);
            break;
          default:
            break;
        }
        continue;
      }
      default:
        break;
    }
    WriterLetter l;
    l.c = c;
    // The shake goes into the drawn place and not into the pen, so it doesn't add up along the
    // line.
    l.x = penx + (shake > 0 ? std::round(e.random().random(shake)) : 0);
    l.y = peny + (shake > 0 ? std::round(e.random().random(shake)) : 0);
    l.colour = mycolour;
    l.font = static_cast<int>(font);
    l.effect = static_cast<int>(effect);
    letters.push_back(l);
    draw_writer_letter(l);
    penx += hspace + scr_hspace(dlg::shown_as(c));
  }
  return true;
}

void obj_writer::on_draw() {
  eng::Engine& e = eng::engine();
  const bool confirm = input_confirm();
  const bool skip = input_skip();
  x = std::round(e.view.x + 19) + 10 + ws;
  if (formatted == 0) layout();

  // skipbuffer starts at 3 and drops by one a draw, so skipping works from the writer's fifth draw
  // on. It isn't reset between messages.
  if (halt == 0 && skip && skipbuffer < 0 && pos < length && skippable == 1) {
    // This reveals the whole message, and the walk below sets halt from its mark in the same draw,
    // so the clock is no longer needed.
    pos = length + 1;
    timer[clock_timer] = -1;
    timer[blip_timer] = -1;
  }
  if (!walk()) return;

  // The drawn check keeps a confirm pressed during the writer's first draw from counting.
  if (halt != 0 && confirm && drawn >= 1) {
    if (halt == 1) {
      scr_nextmsg(*this);
    } else if (halt == 2) {
      if (facer == 1) close_all_faces();
      e.destroy(*this);
      return;
    }
  }
  skipbuffer -= 1;
  drawn += 1;
}

void scr_nextmsg(obj_writer& w) {
  const auto n = static_cast<size_t>(w.msgno);
  double voice = global.voi[n];
  // A buffer holds 100 messages; a conversation that runs past the last ends.
  bool last = n + 1 >= msg_count;
  // A voice that the next message shares plays on; any other is cut here.
  if (snd_is_playing(voice) && (last || global.voi[n + 1] != voice)) snd_stop(voice);
  if (last) {
    eng::engine().destroy(w);
    return;
  }
  w.msgno += 1;
  w.halt = 0;
  // first_tick stays false from here on, so a later message starts at 1 with nothing revealed, and
  // the next tick brings its first letter.
  w.pos = 1;
  w.timer[obj_writer::clock_timer] = 1;
  w.mystring = w.nstring[n + 1];
  w.length = static_cast<double>(w.mystring.size());
  w.formatted = 0;
  w.wxskip = 0;
  w.aster = 0;
  w.sounded = 0;
}

double scr_get_msgno() {
  auto* w = eng::engine().first<obj_writer>();
  return w ? w->msgno : -1;
}

// ---- text styles

double text_speed() {
  double s = global.flag[12];
  return (s == 1 || s == 2 || s == 3) ? s : 2;
}

void scr_textsetup(obj_writer& w, double font, int colour, double x, double y, double charline, double shake,
                   double rate, double sound, double hspace, double vspace, double effect) {
  w.font = font;
  w.colour = colour;
  // The letter colour returns to that of the style, so a colour code has to come after the style
  // code.
  w.mycolour = colour;
  w.writingx = x;
  w.writingy = y;
  w.charline = charline;
  w.originalcharline = charline;
  w.shake = shake;
  w.rate = rate;
  w.textsound = sound;
  w.hspace = hspace;
  w.vspace = vspace;
  w.effect = effect;
}

void scr_texttype(obj_writer& w) {
  struct Style {
    int id;
    double font, charline, shake, sound, hspace, vspace, effect;
  };
  // Every style is white; the frames per letter are the text speed, except
  // for the fixed-rate style 666.
  static constexpr Style styles[] = {
      {2, 0, 28, 0, 50, 7, 16, 1},  {6, 0, 33, 0, 44, 7, 16, 1},   {7, 0, 38, 0, 50, 7, 16, 1},
      {8, 0, 38, 0, 16, 7, 16, 1},  {9, 0, 38, 0, 17, 7, 16, 1},   {10, 0, 38, 0, 18, 7, 16, 1},
      {11, 4, 22, 0, 44, 8, 18, 0}, {12, 0, 38, 1, 17, 7, 16, 1},  {13, 0, 38, 1, 18, 7, 16, 1},
      {14, 0, 38, 1, 16, 7, 16, 1}, {15, 0, 38, 1, 44, 7, 16, 1},  {16, 4, 26, 0, 17, 8, 18, 0},
      {17, 0, 38, 0, 19, 7, 16, 1}, {19, 0, 38, 0, 23, 7, 16, 1},  {20, 0, 38, 0, 24, 7, 16, 1},
      {40, 0, 38, 0, 44, 7, 16, 1}, {666, 2, 38, 0, 50, 10, 16, 1},
  };
  // An id without a row changes nothing: a new writer keeps its field defaults, a running one its
  // present style.
  for (const Style& s : styles) {
    if (s.id != global.typer) continue;
    double rate = s.id == 666 ? 3 : text_speed();
    scr_textsetup(w, s.font, white, w.x, w.y, s.charline, s.shake, rate, s.sound, s.hspace, s.vspace, s.effect);
    return;
  }
}

void scr_textsound(obj_writer& w, double p) {
  bool play = true;
  if (input_skip() && w.skipbuffer < 0) {
    play = false;
    double v = global.voi[static_cast<size_t>(w.msgno)];
    if (snd_is_playing(v)) snd_stop(v);
  }
  // At speed 1 a blip that is still playing isn't started again for the next letter.
  if (global.flag[12] == 1 && snd_is_playing(w.textsound)) play = false;
  // Coming after both rules above, this overrules them for text that can't be skipped, though a
  // playing voice has been stopped by then.
  if (w.skippable == 0) play = true;
  if (!play) return;

  char32_t c = w.at(p);
  if (c == U'&') {
    // At 1 or 2 frames per letter p is the place about to be revealed, and the tick reveals a
    // break together with the letter behind it, so that letter sounds.
    if (w.rate > 2) return;
    c = w.at(p + 1);
  }
  switch (dlg::shown_as(c)) {
    case 0: case U' ': case U'^': case U'!': case U'.': case U'?': case U',': case U':':
    case U'/': case U'\\': case U'|': case U'*': case U'%':
      return;
    default:
      break;
  }
  // Of the styles in scr_texttype this silences 666.
  if (global.typer > 40) return;
  if (w.textsound == 19) {
    // Kofcy speaks in one of three voices, a letter in two.
    for (double k : {19.0, 20.0, 21.0}) snd_stop(k);
    snd_play(static_cast<double>(eng::engine().random().irandom_range(19, 21)));
    w.kofcountdown = 2;
    return;
  }
  snd_play(w.textsound);
}

double scr_hspace(char32_t c) {
  switch (c) {
    case U'М': case U'м': case U'Д': case U'д': case U'Ы': case U'ы': case U'Ъ': case U'ъ':
      return 2;
    case U'Ю': case U'ю':
      return 3;
    case U'Ж': case U'ж': case U'Ш': case U'ш': case U'Ф': case U'ф':
      return 4;
    case U'Щ': case U'щ':
      return 5;
    case U'A': case U'M': case U'P': case U'p':
      return 1;
    case U'm': case U'W': case U'w':
      return 2;
    case U'L': case U'l':
      return -1;
    case U'I': case U'i':
      return -2;
    default:
      return 0;
  }
}
