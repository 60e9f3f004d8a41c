#include "engine/gfx/graphics.h"

namespace eng {

std::unique_ptr<Graphics> make_graphics(RenderBackend backend, int picture_w, int picture_h) {
  return std::make_unique<Graphics>();
}

}  // namespace eng
