#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/gfx/colour.h"
#include "engine/gfx/image.h"
#include "engine/gfx/raster.h"
#include "engine/runtime/room.h"

namespace eng {

class SpriteLibrary;
struct SpriteInfo;
class FontSet;
class ParticleWorld;

enum class RenderBackend { window, software, null };

// Text alignment, as the draw state holds it.
enum HAlign { fa_left = 0, fa_center = 1, fa_right = 2 };
enum VAlign { fa_top = 0, fa_middle = 1, fa_bottom = 2 };

// What every draw call reads and no draw call changes.
struct DrawState {
  int colour = c_white;
  double alpha = 1;
  int font = 0;
  int halign = fa_left;
  int valign = fa_top;
  BlendMode blend = BlendMode::normal;
};

// The game picture and everything drawn into it. All drawing is done by the
// software rasteriser into images in memory, so every backend shows the same
// pixels; the backends differ in where the window goes:
//  - null: draw calls keep the draw state and draw nothing (fast runs);
//  - software: the window is one more image in memory (screenshots headless);
//  - window: the picture is composed into a real window by SDL's renderer.
class Graphics {
 public:
  // The null backend, 640×480.
  Graphics();
  Graphics(RenderBackend backend, int picture_w, int picture_h);
  virtual ~Graphics();
  Graphics(const Graphics&) = delete;
  Graphics& operator=(const Graphics&) = delete;

  RenderBackend backend() const { return backend_; }
  bool drawing() const { return backend_ != RenderBackend::null; }

  // The graphics that the free draw functions use: the newest one alive,
  // unless another was made current.
  static Graphics& current();
  void make_current();

  // ---- the frame (called by the frame loop)
  // Clears the picture to the room's colour and points it at the view.
  void begin_picture(int bg_colour, double view_x, double view_y, double view_w, double view_h);
  void draw_backgrounds(const std::array<BackgroundLayer, background_layer_count>& layers, bool foreground);
  // The post-draw step composes the picture into the window (compose_begin);
  // when nothing did, the frame loop asks for the plain composition.
  bool composed_this_frame() const { return composed_; }
  void compose_default();
  void begin_screen();
  virtual void present() {}
  bool save_picture_png(const std::string& file);

  // The sprite of an instance, as draw_self draws it.
  void draw_sprite_ext(int sprite, double frame, double x, double y, double xscale, double yscale, double angle,
                       int blend, double alpha);
  // Every sprite draw: the part (left, top, w, h) of a frame, in sprite
  // pixels, with (ox, oy) of that part placed at (x, y), scaled, then turned;
  // corner colours modulate it, or fill its shape when `flat`.
  void draw_sprite_general(int sprite, double frame, double left, double top, double w, double h, double ox,
                           double oy, double x, double y, double xscale, double yscale, double angle,
                           const Pixel colours[4], bool flat);

  // ---- data
  void set_sprites(const SpriteLibrary* sprites) { sprites_ = sprites; }
  const SpriteLibrary* sprites() const { return sprites_; }
  // Manifest entry of a sprite (dynamic sprites included), or null.
  const SpriteInfo* sprite_info(int sprite) const;
  // The strip of a sprite, loaded on first use; a readable stand-in when its file is missing.
  const Image& sprite_image(int sprite);
  const Image* background_image(int number);
  FontSet& fonts() { return *fonts_; }
  ParticleWorld& particles() { return *particles_; }
  DrawState& state() { return state_; }

  // ---- picture and window
  int picture_width() const { return picture_.w; }
  int picture_height() const { return picture_.h; }
  void set_picture_size(int w, int h);
  const Image& picture() const { return picture_; }
  virtual int window_width() const { return backend_ == RenderBackend::software ? window_.w : picture_.w; }
  virtual int window_height() const { return backend_ == RenderBackend::software ? window_.h : picture_.h; }
  // Starts the composition: from here on draws go to the window, in window
  // pixels, on a window cleared to transparent black.
  void compose_begin();
  // The software backend draws its window image only when something reads it
  // (a test of the composition); otherwise window draws are dropped, as
  // nothing would show them.
  void keep_window_pixels(bool on) { window_pixels_ = on; }
  // The window itself; without a real window these only size the window image.
  virtual void window_set_size(int w, int h);
  virtual bool window_get_fullscreen() const { return false; }
  virtual void window_set_fullscreen(bool on) {}
  virtual void window_center() {}
  virtual void window_set_caption(const std::string& caption) {}

  // ---- off-screen pictures; id 0 is the game picture itself
  static constexpr int picture_surface_id = 0;
  int surface_create(int w, int h);
  bool surface_exists(int id) const;
  void surface_free(int id);
  // Drawing goes into the surface (surface pixels, no view) until reset.
  bool surface_set_target(int id);
  void surface_reset_target();
  const Image* surface(int id) const;
  void surface_clear(int id, int colour, double alpha);
  // Copies a part of a surface into a new sprite; returns its number.
  int sprite_create_from_surface(int id, int x, int y, int w, int h, int xorigin, int yorigin);
  void sprite_delete(int sprite);

  // ---- primitives used by the draw functions, in the current target's coordinates
  // The corners are in room (or surface, or window) units.
  void draw_quad(Quad quad, const Source& source);
  void clear_target(int colour, double alpha);
  // One room unit in target pixels, horizontally and vertically.
  double target_scale_x() const;
  double target_scale_y() const;
  // Snaps a room coordinate to the target's pixel grid (one target pixel).
  double view_x() const { return view_x_; }
  double view_y() const { return view_y_; }
  double view_w() const { return view_w_; }
  double view_h() const { return view_h_; }
  // Marks the target changed, for backends that copy images out.
  uint64_t frame_counter() const { return frames_; }

 protected:
  // Where window-space draws go. The software backend rasterises into its
  // window image; the window backend draws with the GPU.
  virtual void window_quad(const Quad& quad, const Source& source, BlendMode mode);
  virtual void window_clear(int colour, double alpha);
  Image window_;

 private:
  enum class Target { picture, window, surface };
  Image* target_image();
  void transform(Quad& quad) const;
  void draw_layer(const BackgroundLayer& layer);

  RenderBackend backend_ = RenderBackend::null;
  DrawState state_;
  Image picture_;
  Target target_ = Target::picture;
  std::vector<int> surface_stack_;  // surface targets, innermost last
  Target before_surface_ = Target::picture;
  std::vector<std::unique_ptr<Image>> surfaces_;  // index = id; [0] unused (the picture)
  bool composed_ = false;
  bool window_pixels_ = false;
  double view_x_ = 0, view_y_ = 0, view_w_ = 320, view_h_ = 240;
  uint64_t frames_ = 0;

  const SpriteLibrary* sprites_ = nullptr;
  std::unordered_map<int, Image> sprite_images_;
  std::unordered_map<int, std::vector<RowSpan>> sprite_spans_;  // frame after frame, a span a row
  std::unordered_map<int, std::unique_ptr<Image>> backgrounds_;  // null: no picture
  struct DynamicSprite;
  std::unordered_map<int, std::unique_ptr<DynamicSprite>> dynamic_;
  int next_dynamic_ = 100000;
  std::unique_ptr<FontSet> fonts_;
  std::unique_ptr<ParticleWorld> particles_;
};

// Makes the picture of a backend: a window, an off-screen software picture
// or the null backend. Falls back to software, then null, when a backend
// cannot start.
std::unique_ptr<Graphics> make_graphics(RenderBackend backend, int picture_w, int picture_h);

// Where the data files are: a hand-made file under the source tree wins
// over a generated placeholder. Empty when neither exists.
std::string find_data_file(const std::string& relative);

}  // namespace eng
