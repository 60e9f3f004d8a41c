#pragma once
#include <array>
#include <memory>
#include <string>

#include "engine/runtime/room.h"

namespace eng {

enum class RenderBackend { window, software, null };

// The picture the frame loop draws into. This base class is the null
// backend: every call is accepted and dropped.
class Graphics {
 public:
  virtual ~Graphics() = default;
  virtual RenderBackend backend() const { return RenderBackend::null; }

  // Frame: the picture is cleared to the room's colour and set to show the
  // view; background layers are drawn behind (and in front of) the instances.
  virtual void begin_picture(int bg_colour, double view_x, double view_y, double view_w, double view_h) {}
  virtual void draw_backgrounds(const std::array<BackgroundLayer, background_layer_count>& layers,
                                bool foreground) {}
  // The post-draw step composes the picture into the window; when no
  // instance did it, the frame loop asks for the plain composition.
  virtual bool composed_this_frame() const { return true; }
  virtual void compose_default() {}
  virtual void begin_screen() {}
  virtual void present() {}
  virtual bool save_picture_png(const std::string& file) { return false; }

  virtual void draw_sprite_ext(int sprite, double frame, double x, double y, double xscale, double yscale,
                               double angle, int blend, double alpha) {}
};

}  // namespace eng

namespace eng {
// Makes the picture of a backend: a window, an off-screen software picture
// or the null backend. Falls back to software, then null, when a backend
// cannot start.
std::unique_ptr<Graphics> make_graphics(RenderBackend backend, int picture_w, int picture_h);
}  // namespace eng
