#pragma once
// Drawing helpers the pause menu's pages share. Each leaves the drawing
// colour, opacity and alignment as it found them.
#include <string>

#include "core/global.h"

namespace pausemenu {

constexpr int white = 0xFFFFFF;
constexpr int black = 0;
constexpr int disabled = 0x996454;   // RGB 84, 100, 153
constexpr int empty = 0x413535;      // RGB 53, 53, 65
constexpr int highlight = 0xFFFF00;  // RGB 0, 255, 255
constexpr int dark_red = 0x000080;   // RGB 128, 0, 0

bool confirm_pressed();
bool cancel_pressed();
// Removes every writer (the description box).
void remove_writers();
// Whether the gamepad tracker has a pad in use.
bool gamepad_connected();

// Text in a colour over a black copy 1 pixel lower right.
void text(double x, double y, const std::string& s, int colour, bool right = false);
// Text in a colour over a copy in `shadow` 1 pixel lower right.
void text_over(double x, double y, const std::string& s, int colour, int shadow, bool right = false);
// Text at x scale `xs`, over a black copy 1 pixel lower right.
void text_scaled(double x, double y, const std::string& s, int colour, double xs);
void hline(double x1, double x2, double y, int colour);
void vline(double x, double y1, double y2, int colour);
// A sprite over a black copy `off` pixels lower right.
void sprite_shadowed(int sprite, double frame, double x, double y, double off);
// The caption of a bound key: the key names of the inputs, and for the few
// codes the controls page can capture that those leave unnamed, a caption of its own.
std::string bound_key_caption(double code);
// The party-menu portrait of a character id (1-5).
int portrait_sprite();
// Each filled party slot's portrait and name, fully opaque, from the menu origin.
void party_column(double xx, double yy);

}  // namespace pausemenu
