#include "dialogue/text_render.h"

#include "dialogue/obj_writer.h"
#include "engine/runtime/engine.h"

void draw_writer_letter(const WriterLetter&) {}

void draw_dialogue_window(double, double, double, double) {}

void draw_view_veil(double) {}

void draw_sprite_at(int sprite, double frame, double x, double y, double xscale, double yscale, double alpha) {
  if (sprite < 0) return;
  eng::engine().graphics().draw_sprite_ext(sprite, frame, x, y, xscale, yscale, 0, 0xFFFFFF, alpha);
}
