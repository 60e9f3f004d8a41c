#pragma once
// Drawing of the dialogue's letters, windows and pictures.
struct WriterLetter;

// A letter with its style's effect: plain white (effect 0), a black shadow
// under white or black letters, or a faint shadow and a white-to-colour
// gradient under coloured ones.
void draw_writer_letter(const WriterLetter& l);
// The dialogue window between two corners, in the window colours and opacity.
void draw_dialogue_window(double x1, double y1, double x2, double y2);
// A black rectangle over the view at an opacity.
void draw_view_veil(double alpha);
void draw_sprite_at(int sprite, double frame, double x, double y, double xscale = 1, double yscale = 1,
                    double alpha = 1);
