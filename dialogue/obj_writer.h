#pragma once
// The writer: types the messages of the buffer letter by letter in the
// message markup, with voice blips, portraits codes, confirm and skip.
#include <array>
#include <string>
#include <vector>

#include "core/global.h"
#include "engine/runtime/engine.h"

// One letter as the last drawn frame placed it.
struct WriterLetter {
  char32_t c = 0;
  double x = 0, y = 0;
  int colour = 0xFFFFFF;  // blue-green-red
  int font = 0;
  int effect = 0;
};

class obj_writer : public eng::Instance {
  QM_KIND(obj_writer, eng::Instance)
 public:
  // The clock's timers.
  static constexpr int clock_timer = 0;
  static constexpr int blip_timer = 1;  // the late blip at 3 frames per letter

  std::array<std::u32string, msg_count> nstring{};
  double msgno = 0;
  std::u32string mystring;
  double length = 0;
  double pos = 2;
  double halt = 0;
  double formatted = 0;

  double dialoguer = 0;
  double facer = 0;
  double skippable = 1;
  double writingx = 0, writingy = 0;
  double wxskip = 0;
  double charline = 33;
  double originalcharline = 33;  // the letters per line its style gave
  double aster = 0;

  // The text style (creation values, until a style applies).
  double font = 0;
  int colour = 0xFFFFFF;    // the style's colour
  int mycolour = 0xFFFFFF;  // the current letter colour
  double hspace = 7, vspace = 16, shake = 0, effect = 0;
  double rate = 2;
  double textsound = 13;

  double ws = 0;
  double skipbuffer = 3;
  double drawn = 0;          // frames drawn
  double kofcountdown = 0;   // Kofcy's every-second-letter voice
  double sounded = 0;        // "\S" played in this message
  bool first_tick = true;
  double late_blip_pos = 0;  // character sounded by the late blip

  // What the last drawn frame showed, in order.
  std::vector<WriterLetter> letters;

  obj_writer() { depth = -520; }  // over the box and the portrait
  void on_create() override;
  void on_destroy() override;
  void on_timer(int n) override;
  void on_draw() override;

  // The laid-out message's character at pos, or 0 outside it.
  char32_t at(double p) const;
  void tick();
  void layout();
  // The walk of the revealed characters; false when the writer ended.
  bool walk();
};

void scr_nextmsg(obj_writer& w);
// The message number of the writer when one exists, else -1.
double scr_get_msgno();

// Applies the style of `typer` to the writer.
void scr_texttype(obj_writer& w);
void scr_textsetup(obj_writer& w, double font, int colour, double x, double y, double charline, double shake,
                   double rate, double sound, double hspace, double vspace, double effect);
// The blip check for the character at position p of the current message.
void scr_textsound(obj_writer& w, double p);
// Width correction of a drawn letter, added to the letter advance.
double scr_hspace(char32_t c);
// The frames per letter of the text-speed setting, 2 when it is out of range.
double text_speed();
