#pragma once
// The party HP boxes at the top of the view. scr_charbox lays them out as a
// list of drawing steps, which the controller then draws; tests read the list.
#include <string>
#include <vector>

struct CharboxStep {
  enum Kind { rect, line, window, sprite, label, bar } kind = rect;
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int colour = 0, colour2 = 0;  // blue-green-red; a window's bottom colour, a bar's back
  int sprite_index = -1;
  double frame = 0, scale = 1;
  std::string text;  // a label's words
  bool right_aligned = false;
  double fill = 0;  // a bar's filled fraction 0..1
  bool has_back = false;
};

class obj_ovcontroller;
// Lays out the boxes from the menu origin (xx, yy), the box offset tpoff and tp1.
std::vector<CharboxStep> scr_charbox(obj_ovcontroller& c, double xx, double yy, double tpoff);
// Draws the steps with the picture's functions, leaving the drawing state as it was.
void draw_charbox(const std::vector<CharboxStep>& steps);
// The left edge of a member's box, relative to the menu origin.
double charbox_x(double chartotal, double slot);
// The colour of the HP numbers.
int charbox_number_colour(double hp, double max_hp);
// Colour between a and b (blue-green-red) at t in 0..1.
int merge_colour(int a, int b, double t);
