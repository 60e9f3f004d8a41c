/*
 * Turns sprites, background layers and surface copies into quads and rasterises them into images
 * in memory. Drawing funnels into draw_quad, which looks at target_: picture quads are first moved
 * from room to picture pixels, surface quads are used as they are, and window quads go to the
 * virtual window_quad. A frame runs from begin_picture through the room's draws to compose_begin
 * or compose_default, after which draws land in the window. Pictures are loaded on first use and
 * kept, and each change to a drawn image raises its version so that a cached copy can be told to
 * be stale.
 */
#include "engine/gfx/graphics.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/sprite_library.h"
#include "engine/gfx/font.h"
#include "engine/gfx/particle_world.h"
#include "engine/runtime/data_dirs.h"
#include "engine/runtime/log.h"

namespace eng {

struct Graphics::DynamicSprite {
  SpriteInfo info;
  Image image;
};

namespace {

// Living instances, the current one last. A new instance appends itself, make_current moves one to
// the end, and a destructor takes its own out, so the one before it becomes current again.
std::vector<Graphics*>& alive() {
  static std::vector<Graphics*> list;
  return list;
}

// A stand-in for a strip that has no file: a magenta and black checker with a
// bar that moves from frame to frame, so a missing picture is never blank.
Image stand_in(int frames, int w, int h) {
  Image img(frames * w, h);
  for (int f = 0; f < frames; ++f)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const bool check = ((x / 4) + (y / 4)) % 2 == 0;
        // The bar's row grows with the frame number: with 4 frames of height 16 it sits on rows 0,
        // 4, 8 and 12. A single frame has no bar, as there is no motion to show.
        const bool bar = frames > 1 && y == (f * h) / frames;
        img.at(f * w + x, y) = bar ? 0xFFFFFFFF : check ? 0xFFFF00FF : 0xFF000000;
      }
  return img;
}

}  // namespace

std::string find_data_file(const std::string& relative) {
  // With an error_code, trouble such as a missing directory counts as "no such file" instead of
  // throwing.
  std::error_code ec;
  const std::string source = data_dirs().source + "/assets/" + relative;
  if (std::filesystem::is_regular_file(source, ec)) return source;
  const std::string generated = data_dirs().generated + "/" + relative;
  if (std::filesystem::is_regular_file(generated, ec)) return generated;
  return {};
}

Graphics::Graphics() : Graphics(RenderBackend::null, 640, 480) {}

Graphics::Graphics(RenderBackend backend, int picture_w, int picture_h)
    : backend_(backend), fonts_(std::make_unique<FontSet>(*this)), particles_(make_particle_world()) {
  // Sizes below 1 become 1, since later code divides by the picture's size and expects at least
  // one pixel.
  picture_w = std::max(1, picture_w);
  picture_h = std::max(1, picture_h);
  picture_ = Image(picture_w, picture_h, 0xFF000000);
  if (backend == RenderBackend::software) window_ = Image(picture_w, picture_h, 0);
  // Slot 0 stands for the game picture and stays null, so the first surface created gets id 1.
  surfaces_.resize(1);
  alive().push_back(this);
}

Graphics::~Graphics() {
  auto& list = alive();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

Graphics& Graphics::current() {
  if (alive().empty()) {
    // Built on the first request that finds nothing alive; its constructor puts it in the list.
    // The call to alive() just before guarantees that the list is constructed earlier, and so
    // destroyed later, than this static, whose destructor still needs it.
    static Graphics fallback;
    if (alive().empty()) alive().push_back(&fallback);
  }
  return *alive().back();
}

void Graphics::make_current() {
  auto& list = alive();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  list.push_back(this);
}

// ---- the frame

void Graphics::begin_picture(int bg_colour, double view_x, double view_y, double view_w, double view_h) {
  ++frames_;
  composed_ = false;
  target_ = Target::picture;
  // A surface target left set by the last frame is dropped here, so it cannot catch this frame's
  // draws. This and the view are set even on the null backend, which still answers questions about
  // them.
  surface_stack_.clear();
  view_x_ = view_x;
  view_y_ = view_y;
  // An empty or negative view falls back to 320 by 240, because the view size is a divisor in
  // transform and the target scales.
  view_w_ = view_w > 0 ? view_w : 320;
  view_h_ = view_h > 0 ? view_h : 240;
  if (drawing()) {
    picture_.fill(pixel_of(bg_colour, 1));
    ++picture_.version;
  }
}

void Graphics::draw_backgrounds(const std::array<BackgroundLayer, background_layer_count>& layers,
                                bool foreground) {
  if (!drawing()) return;
  // Layers are painted in array order, so a later one covers an earlier one; one call paints only
  // the layers whose foreground flag matches.
  for (const BackgroundLayer& layer : layers)
    if (layer.visible && layer.foreground == foreground && layer.image >= 0) draw_layer(layer);
}

void Graphics::draw_layer(const BackgroundLayer& layer) {
  const Image* img = background_image(layer.image);
  if (!img) return;
  // Layers go into the picture with normal blending whatever the caller has set, so target and
  // blend mode are saved here and put back at the end.
  const Target saved = target_;
  target_ = Target::picture;
  const BlendMode blend = state_.blend;
  state_.blend = BlendMode::normal;
  const double w = img->w, h = img->h;
  double x0 = layer.x, y0 = layer.y;
  // Steps back to the last tile edge at or before the view's left side. With layer.x 10, width 32
  // and view_x_ 100, floor(90 / 32) is 2, so tiling starts at 74 and the next tile at 106. Floor,
  // unlike truncation, also holds when the view lies left of the layer.
  if (layer.htiled) x0 = layer.x + std::floor((view_x_ - layer.x) / w) * w;
  if (layer.vtiled) y0 = layer.y + std::floor((view_y_ - layer.y) / h) * h;
  // Without tiling the end is one unit past the start, which makes the loop run exactly once.
  const double x_end = layer.htiled ? view_x_ + view_w_ : x0 + 1;
  const double y_end = layer.vtiled ? view_y_ + view_h_ : y0 + 1;
  for (double y = y0; y < y_end; y += h)
    for (double x = x0; x < x_end; x += w) {
      Quad q;
      q.x[0] = x, q.y[0] = y, q.x[1] = x + w, q.y[1] = y, q.x[3] = x, q.y[3] = y + h;
      q.x[2] = x + w, q.y[2] = y + h;
      draw_quad(q, Source{img, 0, 0, img->w, img->h, false});
    }
  state_.blend = blend;
  target_ = saved;
}

void Graphics::compose_begin() {
  composed_ = true;
  surface_stack_.clear();
  target_ = Target::window;
  if (drawing()) window_clear(0, 0);
}

void Graphics::compose_default() {
  compose_begin();
  if (!drawing()) return;
  const double ww = window_width(), wh = window_height();
  // The smaller ratio keeps the whole picture visible and its shape intact. A 320 by 240 picture
  // in a 1000 by 600 window gets min(3.125, 2.5) = 2.5, covers 800 by 600 and starts at x 100,
  // leaving equal bars at the sides.
  const double s = std::min(ww / picture_.w, wh / picture_.h);
  const double x0 = std::floor((ww - picture_.w * s) / 2), y0 = std::floor((wh - picture_.h * s) / 2);
  Quad q;
  q.x[0] = x0, q.y[0] = y0, q.x[1] = x0 + picture_.w * s, q.y[1] = y0, q.x[3] = x0, q.y[3] = y0 + picture_.h * s;
  const BlendMode blend = state_.blend;
  state_.blend = BlendMode::normal;
  draw_quad(q, Source{&picture_, 0, 0, picture_.w, picture_.h, false});
  state_.blend = blend;
}

// Unlike compose_begin this neither clears the window nor marks the frame composed, so what
// follows is drawn over the composition already there.
void Graphics::begin_screen() {
  surface_stack_.clear();
  target_ = Target::window;
}

bool Graphics::save_picture_png(const std::string& file) {
  if (!drawing()) return false;
  // The picture is saved opaque, as the window shows it.
  Image copy = picture_;
  for (Pixel& p : copy.px) p |= 0xFF000000;
  std::string error;
  if (!save_png(file, copy, error)) {
    log_line("screenshot: " + error);
    return false;
  }
  return true;
}

void Graphics::set_picture_size(int w, int h) {
  w = std::max(1, w);
  h = std::max(1, h);
  // Asking for the present size keeps the pixels; a new size starts again from opaque black.
  if (w == picture_.w && h == picture_.h) return;
  picture_ = Image(w, h, 0xFF000000);
}

void Graphics::window_set_size(int w, int h) {
  if (backend_ != RenderBackend::software) return;
  w = std::clamp(w, 1, 8192);
  h = std::clamp(h, 1, 8192);
  if (w != window_.w || h != window_.h) window_ = Image(w, h, 0);
}

// ---- sprites

const SpriteInfo* Graphics::sprite_info(int sprite) const {
  // Numbers from 100000 up belong to sprites made at run time, as next_dynamic_ starts there;
  // lower ones are looked up in the sprite library. A pointer to a dynamic entry lasts until
  // sprite_delete.
  if (sprite >= 100000) {
    auto it = dynamic_.find(sprite);
    return it == dynamic_.end() ? nullptr : &it->second->info;
  }
  return sprites_ ? sprites_->get(sprite) : nullptr;
}

const Image& Graphics::sprite_image(int sprite) {
  if (sprite >= 100000) {
    auto it = dynamic_.find(sprite);
    static const Image none(1, 1, 0);
    return it == dynamic_.end() ? none : it->second->image;
  }
  auto it = sprite_images_.find(sprite);
  if (it != sprite_images_.end()) return it->second;
  const SpriteInfo* info = sprite_info(sprite);
  Image img;
  if (info) {
    // A sprite numbered 7 with neither name nor file is looked for as sprites/sprite_7.png; a file
    // beginning with a slash is taken as a full path and skips the search.
    const std::string stem = info->name.empty() ? "sprite_" + std::to_string(info->number) : info->name;
    std::string file;
    if (!info->file.empty() && info->file[0] == '/') file = info->file;
    else file = find_data_file(info->file.empty() ? "sprites/" + stem + ".png" : "sprites/" + info->file);
    std::string error;
    if (file.empty() || !load_png(file, img, error)) {
      log_line("sprites: no picture for " + stem + (error.empty() ? "" : " (" + error + ")"));
      img = stand_in(info->frames, info->width, info->height);
    } else if (img.w % std::max(1, info->frames) != 0) {
      log_line("sprites: " + file + " is not " + std::to_string(info->frames) + " frames wide");
    }
  } else {
    img = stand_in(1, 8, 8);
  }
  // The frame width comes from the loaded strip, not from the manifest, since the two may differ;
  // draw_sprite_general allows for that with its scale factors.
  const int frames = info ? std::max(1, info->frames) : 1, fw = img.w / frames;
  // Spans lie frame after frame, one a row: for 4 frames of height 16 there are 64, and row y of
  // frame f is at f * 16 + y. They are read from img before it is moved into the cache.
  std::vector<RowSpan>& spans = sprite_spans_[sprite];
  for (int f = 0; f < frames; ++f) {
    const std::vector<RowSpan> one = row_spans(img, f * fw, 0, fw, img.h);
    spans.insert(spans.end(), one.begin(), one.end());
  }
  return sprite_images_.emplace(sprite, std::move(img)).first->second;
}

const Image* Graphics::background_image(int number) {
  auto it = backgrounds_.find(number);
  if (it != backgrounds_.end()) return it->second.get();
  std::unique_ptr<Image> img;
  const std::string file = find_data_file("backgrounds/bg_" + std::to_string(number) + ".png");
  std::string error;
  Image loaded;
  if (!file.empty() && load_png(file, loaded, error)) img = std::make_unique<Image>(std::move(loaded));
  else log_line("backgrounds: no picture for background " + std::to_string(number));
  // A failed load is stored as null, so later calls return null at once without another search or
  // log line.
  return (backgrounds_[number] = std::move(img)).get();
}

void Graphics::draw_sprite_ext(int sprite, double frame, double x, double y, double xscale, double yscale,
                               double angle, int blend, double alpha) {
  if (!drawing()) return;
  const SpriteInfo* info = sprite_info(sprite);
  if (!info) return;
  const Pixel c = pixel_of(blend, alpha);
  const Pixel colours[4] = {c, c, c, c};
  draw_sprite_general(sprite, frame, 0, 0, info->width, info->height, info->xorigin, info->yorigin, x, y, xscale,
                      yscale, angle, colours, false);
}

void Graphics::draw_sprite_general(int sprite, double frame, double left, double top, double w, double h, double ox,
                                   double oy, double x, double y, double xscale, double yscale, double angle,
                                   const Pixel colours[4], bool flat) {
  if (!drawing()) return;
  const SpriteInfo* info = sprite_info(sprite);
  if (!info) return;
  // Clip the part to the frame.
  const double l = std::max(0.0, left), t = std::max(0.0, top);
  const double r = std::min<double>(info->width, left + w), b = std::min<double>(info->height, top + h);
  if (r <= l || b <= t) return;
  // Shifts the origin by what was clipped so the rest stays where it would have been. With left -2
  // and ox 0, l is 0 and ox becomes -2, which puts the first visible column 2 units to the right.
  ox += left - l;
  oy += top - t;
  // This has to come before the span lookup below, because the first load is what fills
  // sprite_spans_.
  const Image& img = sprite_image(sprite);
  const int frames = std::max(1, info->frames);
  // The frame number wraps both ways: with 4 frames, 5.7 gives 1, while -1 leaves a remainder of
  // -1 and becomes 3.
  int f = static_cast<int>(std::floor(frame)) % frames;
  if (f < 0) f += frames;
  // Image pixels per manifest pixel. If a strip's frames are 32 wide and the manifest says 16, kx
  // is 2, and a part from 4 to 12 reads 16 image pixels starting at 8.
  const double kx = static_cast<double>(img.w / frames) / info->width, ky = static_cast<double>(img.h) / info->height;
  Source src{&img, static_cast<int>(f * (img.w / frames) + l * kx), static_cast<int>(t * ky),
             static_cast<int>(std::lround((r - l) * kx)), static_cast<int>(std::lround((b - t) * ky)), flat};
  // Whole-width parts skip the frame's transparent sides.
  auto spans = sprite_spans_.find(sprite);
  // The spans describe full frame rows, so they fit only a part as wide as the frame. The size
  // check keeps the index in range, and dynamic sprites, which have no spans, are drawn without
  // them.
  if (src.w == img.w / frames && spans != sprite_spans_.end() &&
      spans->second.size() == static_cast<size_t>(frames) * img.h)
    src.spans = &spans->second[static_cast<size_t>(f) * img.h + src.y];
  // Positive angles turn counter-clockwise on screen, where y grows downwards: at 90 degrees a
  // corner at (10, 0) from the origin lands 10 units above (x, y).
  const double rad = angle * M_PI / 180.0, c = std::cos(rad), s = std::sin(rad);
  const double lx[4] = {-ox, r - l - ox, r - l - ox, -ox};
  const double ly[4] = {-oy, -oy, b - t - oy, b - t - oy};
  Quad q;
  for (int k = 0; k < 4; ++k) {
    const double px = lx[k] * xscale, py = ly[k] * yscale;
    q.x[k] = x + px * c + py * s;
    q.y[k] = y - px * s + py * c;
    q.colour[k] = colours[k];
  }
  draw_quad(q, src);
}

// ---- surfaces

int Graphics::surface_create(int w, int h) {
  w = std::clamp(w, 1, 32768);
  h = std::clamp(h, 1, 32768);
  // Ids are never reused, so a stale id finds nothing rather than another's picture.
  surfaces_.push_back(std::make_unique<Image>(w, h, 0));
  return static_cast<int>(surfaces_.size() - 1);
}

bool Graphics::surface_exists(int id) const {
  return id == picture_surface_id || (id > 0 && id < static_cast<int>(surfaces_.size()) && surfaces_[id]);
}

void Graphics::surface_free(int id) {
  if (id <= 0 || !surface_exists(id)) return;
  // All uses of the surface leave the stack before its image goes, so target_image cannot reach a
  // freed slot. Drawing carries on in the innermost surface left, or in the target from before the
  // first one. The game picture, id 0, is refused above.
  surface_stack_.erase(std::remove(surface_stack_.begin(), surface_stack_.end(), id), surface_stack_.end());
  if (surface_stack_.empty() && target_ == Target::surface) target_ = before_surface_;
  surfaces_[id].reset();
}

bool Graphics::surface_set_target(int id) {
  if (!surface_exists(id)) return false;
  // Only the outermost call records where to return. Setting 1 then 2 from the picture and
  // resetting twice goes back to 1, then to the picture; recording again on the second call would
  // save "surface" itself.
  if (surface_stack_.empty()) before_surface_ = target_;
  surface_stack_.push_back(id);
  target_ = Target::surface;
  return true;
}

void Graphics::surface_reset_target() {
  if (surface_stack_.empty()) return;
  surface_stack_.pop_back();
  if (surface_stack_.empty()) target_ = before_surface_;
}

const Image* Graphics::surface(int id) const {
  if (id == picture_surface_id) return &picture_;
  return surface_exists(id) ? surfaces_[id].get() : nullptr;
}

void Graphics::surface_clear(int id, int colour, double alpha) {
  if (!drawing() || !surface_exists(id)) return;
  Image& img = id == picture_surface_id ? picture_ : *surfaces_[id];
  img.fill(pixel_of(colour, alpha));
  ++img.version;
}

// Returns -1 for an unknown surface or an empty size. Parts outside the source stay transparent:
// with x -2 the two leftmost columns are blank. The bounding box is inclusive, hence w - 1 and h -
// 1.
int Graphics::sprite_create_from_surface(int id, int x, int y, int w, int h, int xorigin, int yorigin) {
  const Image* src = surface(id);
  if (!src || w <= 0 || h <= 0) return -1;
  auto d = std::make_unique<DynamicSprite>();
  d->image = Image(w, h, 0);
  for (int yy = 0; yy < h; ++yy)
    for (int xx = 0; xx < w; ++xx)
      if (x + xx >= 0 && x + xx < src->w && y + yy >= 0 && y + yy < src->h)
        d->image.at(xx, yy) = src->at(x + xx, y + yy);
  const int number = next_dynamic_++;
  d->info.number = number;
  d->info.width = w;
  d->info.height = h;
  d->info.xorigin = xorigin;
  d->info.yorigin = yorigin;
  d->info.bbox_right = w - 1;
  d->info.bbox_bottom = h - 1;
  dynamic_[number] = std::move(d);
  return number;
}

// Only dynamic sprites are removed; other numbers have no effect. Numbers are not handed out
// again, so a deleted one finds no info and its draws are skipped.
void Graphics::sprite_delete(int sprite) { dynamic_.erase(sprite); }

// ---- primitives

Image* Graphics::target_image() {
  switch (target_) {
    case Target::picture: return &picture_;
    case Target::window: return &window_;
    case Target::surface: {
      // back() relies on target_ being surface only while the stack has an entry, which every
      // method that changes either of them must preserve.
      const int id = surface_stack_.back();
      return id == picture_surface_id ? &picture_ : surfaces_[id].get();
    }
  }
  return &picture_;
}

double Graphics::target_scale_x() const { return target_ == Target::picture ? picture_.w / view_w_ : 1.0; }
double Graphics::target_scale_y() const { return target_ == Target::picture ? picture_.h / view_h_ : 1.0; }

// Maps room units to picture pixels. With a picture 640 wide and a view 320 wide at x 100, room x
// 110 becomes (110 - 100) * 2 = 20. Other targets already use their own pixels.
void Graphics::transform(Quad& q) const {
  if (target_ != Target::picture) return;
  const double sx = picture_.w / view_w_, sy = picture_.h / view_h_;
  for (int k = 0; k < 4; ++k) {
    q.x[k] = (q.x[k] - view_x_) * sx;
    q.y[k] = (q.y[k] - view_y_) * sy;
  }
}

// The quad is taken by value because transform rewrites its corners, and the caller may use its
// own again.
void Graphics::draw_quad(Quad quad, const Source& source) {
  if (!drawing()) return;
  if (target_ == Target::window) {
    window_quad(quad, source, state_.blend);
    return;
  }
  transform(quad);
  Image& target = *target_image();
  raster_quad(target, ClipRect{0, 0, target.w, target.h}, quad, source, state_.blend);
  ++target.version;
}

void Graphics::clear_target(int colour, double alpha) {
  if (!drawing()) return;
  if (target_ == Target::window) {
    window_clear(colour, alpha);
    return;
  }
  Image& target = *target_image();
  target.fill(pixel_of(colour, alpha));
  ++target.version;
}

void Graphics::window_quad(const Quad& quad, const Source& source, BlendMode mode) {
  if (!window_pixels_) return;
  raster_quad(window_, ClipRect{0, 0, window_.w, window_.h}, quad, source, mode);
  ++window_.version;
}

void Graphics::window_clear(int colour, double alpha) {
  if (!window_pixels_) return;
  window_.fill(pixel_of(colour, alpha));
  ++window_.version;
}

}  // namespace eng
