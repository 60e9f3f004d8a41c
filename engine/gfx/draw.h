#pragma once
// What game code draws with. Every function draws into the current target
// (the game picture in room coordinates during the draw passes, an off-screen
// picture while one is the target, the window during composition and over
// the screen) with the current colour, opacity, font, alignment and blend
// mode, and leaves them as it found them. Colours are blue-green-red.
#include <string>

#include "engine/gfx/colour.h"
#include "engine/gfx/graphics.h"

namespace eng {

class Instance;

// ---- the draw state
void draw_set_colour(int colour);
int draw_get_colour();
void draw_set_alpha(double alpha);
double draw_get_alpha();
void draw_set_font(int font);
int draw_get_font();
void draw_set_halign(int halign);  // fa_left, fa_center, fa_right
void draw_set_valign(int valign);  // fa_top, fa_middle, fa_bottom
int draw_get_halign();
int draw_get_valign();
void draw_set_blend_mode(BlendMode mode);
BlendMode draw_get_blend_mode();

// ---- sprites (numbers; sprite_find gives a name's number)
int sprite_find(const std::string& name);  // -1 unknown
bool sprite_exists(int sprite);
int sprite_get_number(int sprite);  // frames
int sprite_get_width(int sprite);
int sprite_get_height(int sprite);
int sprite_get_xoffset(int sprite);
int sprite_get_yoffset(int sprite);

// Frames wrap around; scales below zero mirror; the angle turns
// counter-clockwise in degrees about the sprite's origin.
void draw_sprite(int sprite, double frame, double x, double y);
void draw_sprite_ext(int sprite, double frame, double x, double y, double xscale, double yscale, double angle,
                     int colour, double alpha);
// The sprite's shape filled with one colour: a silhouette.
void draw_sprite_flat(int sprite, double frame, double x, double y, double xscale, double yscale, double angle,
                      int colour, double alpha);
// A part of a frame (in sprite pixels) with its top-left at (x, y); the origin is not used.
void draw_sprite_part(int sprite, double frame, double left, double top, double width, double height, double x,
                      double y);
void draw_sprite_part_ext(int sprite, double frame, double left, double top, double width, double height, double x,
                          double y, double xscale, double yscale, int colour, double alpha);
// The whole frame stretched over w × h with its top-left at (x, y).
void draw_sprite_stretched(int sprite, double frame, double x, double y, double w, double h);
void draw_sprite_stretched_ext(int sprite, double frame, double x, double y, double w, double h, int colour,
                               double alpha);
// An instance's sprite with its frame, position, scales, angle, blend colour and opacity.
void draw_self(const Instance& inst);

// ---- shapes; rectangles include both corners' pixels
void draw_rectangle(double x1, double y1, double x2, double y2, bool outline);
// Corner colours top-left, top-right, bottom-right, bottom-left.
void draw_rectangle_colour(double x1, double y1, double x2, double y2, int c_topleft, int c_topright,
                           int c_bottomright, int c_bottomleft, bool outline);
void draw_line(double x1, double y1, double x2, double y2);
void draw_line_width(double x1, double y1, double x2, double y2, double width);
void draw_line_colour(double x1, double y1, double x2, double y2, int colour1, int colour2);
void draw_point(double x, double y);
void draw_circle(double x, double y, double r, bool outline);
void draw_triangle(double x1, double y1, double x2, double y2, double x3, double y3, bool outline);
// amount 0-100; direction 0 fills from the left, 1 from the right, 2 from the top, 3 from the bottom.
// The bar's colour runs from min_colour (empty) to max_colour (full).
void draw_healthbar(double x1, double y1, double x2, double y2, double amount, int back_colour, int min_colour,
                    int max_colour, int direction, bool show_back, bool show_border);
// The whole target in one colour.
void draw_clear(int colour);
void draw_clear_alpha(int colour, double alpha);

// ---- text. "\n" breaks a line ("\r" is ignored). A separation below 0
// means the font's own line height; a width below 0 means no wrapping,
// otherwise lines break at spaces to stay within it.
int font_find(const std::string& name);  // "main" is font 0; -1 unknown
// A font from a glyph strip: frame i draws the i-th letter of `glyphs`.
int font_add_sprite(int sprite, const std::string& glyphs, bool proportional, int sep);
void font_delete(int font);

void draw_text(double x, double y, const std::string& text);
void draw_text_ext(double x, double y, const std::string& text, double sep, double width);
void draw_text_transformed(double x, double y, const std::string& text, double xscale, double yscale, double angle);
void draw_text_ext_transformed(double x, double y, const std::string& text, double sep, double width, double xscale,
                               double yscale, double angle);
// Corner colours of the text's box: top-left, top-right, bottom-right, bottom-left.
void draw_text_colour(double x, double y, const std::string& text, int c1, int c2, int c3, int c4, double alpha);
void draw_text_ext_colour(double x, double y, const std::string& text, double sep, double width, int c1, int c2,
                          int c3, int c4, double alpha);
void draw_text_transformed_colour(double x, double y, const std::string& text, double xscale, double yscale,
                                  double angle, int c1, int c2, int c3, int c4, double alpha);
void draw_text_ext_transformed_colour(double x, double y, const std::string& text, double sep, double width,
                                      double xscale, double yscale, double angle, int c1, int c2, int c3, int c4,
                                      double alpha);
double string_width(const std::string& text);
double string_height(const std::string& text);
double string_width_ext(const std::string& text, double sep, double width);
double string_height_ext(const std::string& text, double sep, double width);

// ---- off-screen pictures. A picture that no longer exists (never made,
// freed, or lost with the window) must be made again.
int surface_create(int w, int h);
bool surface_exists(int surface);
void surface_free(int surface);
bool surface_set_target(int surface);
void surface_reset_target();
int surface_get_width(int surface);
int surface_get_height(int surface);
// The game picture as a surface (the composition draws it into the window).
int picture_surface();
void draw_surface(int surface, double x, double y);
void draw_surface_ext(int surface, double x, double y, double xscale, double yscale, double angle, int colour,
                      double alpha);
void draw_surface_stretched(int surface, double x, double y, double w, double h);
// Capture: a part of a surface (the game picture too) copied into a new
// sprite with the given origin; sprite_delete frees it.
int sprite_create_from_surface(int surface, double x, double y, double w, double h, double xorigin, double yorigin);
void sprite_delete(int sprite);

// ---- backgrounds by number, as room layers show them
bool background_exists(int image);
int background_get_width(int image);
int background_get_height(int image);
void draw_background_ext(int image, double x, double y, double xscale, double yscale, int colour, double alpha);

// ---- the window and composition (the frame driver's)
int window_get_width();
int window_get_height();
void window_set_size(int w, int h);
bool window_get_fullscreen();
void window_set_fullscreen(bool on);
void window_center();
void window_set_caption(const std::string& caption);
int picture_get_width();
int picture_get_height();
void picture_set_size(int w, int h);
// From here on in this frame, draws go to the window (in window pixels),
// which starts cleared to transparent black.
void compose_begin();

}  // namespace eng
