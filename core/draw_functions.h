#pragma once
// Small drawing helpers shared by every screen: windows, shadowed and
// outlined text, icons, the play-time text, a cycling colour and a glow.
// Each leaves the drawing colour, opacity and font as it found them, but
// for draw_window, which leaves the opacity at 1.
#include <array>
#include <string>

#include "engine/runtime/instance.h"

// A window: a four-corner gradient fill (corners top-left, top-right,
// bottom-right, bottom-left) at `alpha`, with border pieces.
void draw_window(double x1, double y1, double x2, double y2, int c_topleft, int c_topright, int c_bottomright,
                 int c_bottomleft, double alpha);
// The same with the party boxes' corner piece.
void draw_window_charbox(double x1, double y1, double x2, double y2, int c_topleft, int c_topright,
                         int c_bottomright, int c_bottomleft, double alpha);

void draw_text_shadow(double x, double y, const std::string& text, double offset);
void draw_text_outline(double x, double y, const std::string& text, int colour);
void draw_text_outline2(double x, double y, const std::string& text, int colour);

void draw_item_icon(double x, double y, double frame);

// "h:mm:ss" of a play time counted at 60 frames a second.
std::string scr_timedisplay(double frames);
// A play time read from a file, brought into what the time display shows
// (0 for a negative time or one that is not a number).
double clamp_play_time(double frames);

// One step of a cycling colour: components `c` (red, green, blue) moving
// up or down (`u`) at their own speeds; `color` gets the colour.
void scr_colorcycle(std::array<double, 3>& c, std::array<double, 3>& u, double& color);

// A rising additive glow of `self`'s sprite at `frame`, in `colour`;
// `drawsiner` is the caller's counter and grows by 0.25.
void draw_aura(const eng::Instance& self, double frame, int colour, double& drawsiner);
