/*
 * Shows the game in a real SDL window while the base class goes on drawing the picture in memory.
 * WindowGraphics overrides the window hooks, so quads and clears aimed at the window become
 * renderer calls, and images they use are uploaded as textures only when their version or size has
 * changed. make_graphics builds it, calls open before anything else touches the window, and turns
 * to the software backend if open fails.
 */
#include <SDL.h>

#include <unordered_map>

#include "engine/gfx/graphics.h"
#include "engine/runtime/log.h"

namespace eng {
namespace {

SDL_BlendMode sdl_blend(BlendMode mode) {
  switch (mode) {
    case BlendMode::add: return SDL_BLENDMODE_ADD;
    // Colour is source * alpha + target * (1 - source), which brightens without passing white: 0.5
    // over 0.5 at full alpha gives 0.5 + 0.25 = 0.75.
    case BlendMode::screen:
      return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                        SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ONE,
                                        SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
    case BlendMode::normal: break;
  }
  return SDL_BLENDMODE_BLEND;
}

// Splits an ARGB pixel into bytes, letting the casts drop the higher bits: 0x80FF4020 gives red
// 255, green 64, blue 32 and alpha 128.
SDL_Color sdl_colour(Pixel p) {
  return SDL_Color{static_cast<Uint8>(p >> 16), static_cast<Uint8>(p >> 8), static_cast<Uint8>(p),
                   static_cast<Uint8>(p >> 24)};
}

// The picture is drawn in memory like in every backend; the window is
// composed by SDL's renderer, so scaling the picture up costs the GPU, not us.
class WindowGraphics final : public Graphics {
 public:
  WindowGraphics(int picture_w, int picture_h) : Graphics(RenderBackend::window, picture_w, picture_h) {}
  // Textures belong to the renderer and the renderer to the window, so they go in that order. The
  // null checks matter when open stopped half-way.
  ~WindowGraphics() override {
    for (auto& [image, cached] : textures_) SDL_DestroyTexture(cached.texture);
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_sdl_) SDL_DestroyWindow(window_sdl_);
  }

  // Each step needs the one before. On failure it returns false and leaves what was made to the
  // destructor.
  bool open(int w, int h) {
    if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return fail("video");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // No high-DPI back buffer: window pixels stay the units that the window
    // size, the composition and touch points share.
    window_sdl_ = SDL_CreateWindow("Quellmarsh", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, 0);
    if (!window_sdl_) return fail("window");
    // The driver and vsync are SDL's choice, as its hints and defaults say
    // (accelerated first, the software renderer when there is none).
    renderer_ = SDL_CreateRenderer(window_sdl_, -1, 0);
    if (!renderer_) return fail("renderer");
    return true;
  }

  // Asks the renderer on every call, so the base class centres and scales the picture for the
  // present size, full screen included.
  int window_width() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return w;
  }
  int window_height() const override {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return h;
  }
  void window_set_size(int w, int h) override {
    int cw = 0, ch = 0;
    SDL_GetWindowSize(window_sdl_, &cw, &ch);
    if (cw != w || ch != h) SDL_SetWindowSize(window_sdl_, w, h);
  }
  bool window_get_fullscreen() const override {
    // The desktop flag also contains the bit of ordinary full screen, so either mode counts.
    return (SDL_GetWindowFlags(window_sdl_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  }
  void window_set_fullscreen(bool on) override {
    SDL_SetWindowFullscreen(window_sdl_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  void window_center() override {
    SDL_SetWindowPosition(window_sdl_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
  }
  void window_set_caption(const std::string& caption) override { SDL_SetWindowTitle(window_sdl_, caption.c_str()); }
  void present() override { SDL_RenderPresent(renderer_); }

 protected:
  void window_clear(int colour, double alpha) override {
    const SDL_Color c = sdl_colour(pixel_of(colour, alpha));
    SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
    SDL_RenderClear(renderer_);
  }

  void window_quad(const Quad& q, const Source& source, BlendMode mode) override {
    // A quad without an image is drawn in its corner colours alone. A flat one uses the white
    // copy, which has its own address and therefore its own texture next to the original's.
    SDL_Texture* tex = source.image ? texture(source.flat ? white_copy(*source.image) : *source.image) : nullptr;
    SDL_Vertex v[4];
    const double tw = source.image ? source.image->w : 1, th = source.image ? source.image->h : 1;
    // Texture coordinates run from 0 to 1 across the whole strip: a part at x 16, 16 wide, in a
    // strip 64 wide spans 0.25 to 0.5.
    const double u0 = source.x / tw, v0 = source.y / th, u1 = (source.x + source.w) / tw,
                 v1 = (source.y + source.h) / th;
    const double uv[4][2] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
    // The third corner is worked out from the other three as a parallelogram, so callers need not
    // set it: (0, 0), (10, 0) and (0, 5) give (10, 5).
    const double x2 = q.x[1] + q.x[3] - q.x[0], y2 = q.y[1] + q.y[3] - q.y[0];
    const double xs[4] = {q.x[0], q.x[1], x2, q.x[3]}, ys[4] = {q.y[0], q.y[1], y2, q.y[3]};
    for (int k = 0; k < 4; ++k) {
      v[k].position = SDL_FPoint{static_cast<float>(xs[k]), static_cast<float>(ys[k])};
      v[k].color = sdl_colour(q.colour[k]);
      v[k].tex_coord = SDL_FPoint{static_cast<float>(uv[k][0]), static_cast<float>(uv[k][1])};
    }
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    // The game picture is opaque, as the window shows it: copied, not blended.
    bool opaque = source.image == &picture() && !source.flat && mode == BlendMode::normal;
    for (int k = 0; k < 4 && opaque; ++k) opaque = q.colour[k] == 0xFFFFFFFF;
    // Set on every draw, since one cached texture may be used with different blend modes.
    if (tex) SDL_SetTextureBlendMode(tex, opaque ? SDL_BLENDMODE_NONE : sdl_blend(mode));
    else SDL_SetRenderDrawBlendMode(renderer_, sdl_blend(mode));
    SDL_RenderGeometry(renderer_, tex, v, 4, indices, 6);
  }

 private:
  struct Cached {
    SDL_Texture* texture = nullptr;
    uint64_t version = 0;
    int w = 0, h = 0;
  };

  // Pictures are copied to the GPU when they are new or have changed.
  SDL_Texture* texture(const Image& image) {
    Cached& c = textures_[&image];
    // A texture's size is fixed once made, so an image that changed size needs a new one.
    if (c.texture && (c.w != image.w || c.h != image.h)) {
      SDL_DestroyTexture(c.texture);
      c.texture = nullptr;
    }
    if (!c.texture) {
      c.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, image.w, image.h);
      // Nothing but the null texture is kept on failure, so the next draw tries again.
      if (!c.texture) return nullptr;
      SDL_SetTextureScaleMode(c.texture, SDL_ScaleModeNearest);
      c.w = image.w;
      c.h = image.h;
      // A version that cannot match forces the first upload just below: an image at version 5 is
      // recorded as 6, found different, copied, and then recorded as 5.
      c.version = image.version + 1;
    }
    if (c.version != image.version) {
      SDL_UpdateTexture(c.texture, nullptr, image.px.data(), image.w * 4);
      c.version = image.version;
    }
    return c.texture;
  }

  // A silhouette is the picture's shape in white, tinted by the corner colours.
  const Image& white_copy(const Image& image) {
    auto& [copy, version] = white_[&image];
    if (copy.w != image.w || copy.h != image.h || version != image.version) {
      copy = image;
      // Only the colour bits are set, so the shape's alpha survives: 0x80123456 becomes
      // 0x80FFFFFF.
      for (Pixel& p : copy.px) p |= 0xFFFFFF;
      // Remembers which state of the source the copy was made from; the copy's own version is
      // raised separately so that texture() uploads it again.
      version = image.version;
      ++copy.version;
    }
    return copy;
  }

  // Call this straight after the SDL call that failed, as SDL_GetError reports the latest error.
  bool fail(const char* what) {
    log_line(std::string("graphics: no ") + what + ": " + SDL_GetError());
    return false;
  }

  SDL_Window* window_sdl_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::unordered_map<const Image*, Cached> textures_;
  std::unordered_map<const Image*, std::pair<Image, uint64_t>> white_;
};

}  // namespace

std::unique_ptr<Graphics> make_graphics(RenderBackend backend, int picture_w, int picture_h) {
  if (backend == RenderBackend::window) {
    auto w = std::make_unique<WindowGraphics>(picture_w, picture_h);
    // When open fails, the half-made window object is destroyed at the end of this block, which
    // also removes it from the list of living graphics before the software one is made.
    if (w->open(picture_w, picture_h)) return w;
    log_line("graphics: drawing off-screen instead");
    backend = RenderBackend::software;
  }
  return std::make_unique<Graphics>(backend, picture_w, picture_h);
}

}  // namespace eng
