/*
 * Draws an instance's sprite through the current engine's Graphics, skipping negative sprite
 * indexes and inactive drawing, and first lends Graphics the sprite library if it has none.
 */
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"

namespace eng {

void draw_self(const Instance& inst) {
  if (inst.sprite_index < 0) return;
  Graphics& g = Engine::current().graphics();
  if (!g.drawing()) return;
  if (!g.sprites()) g.set_sprites(&Engine::current().sprites());
  g.draw_sprite_ext(inst.sprite_index, inst.image_index, inst.x, inst.y, inst.image_xscale, inst.image_yscale,
                    inst.image_angle, inst.image_blend, inst.image_alpha);
}

}  // namespace eng
