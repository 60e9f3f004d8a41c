/*
 * Plays two captioned picture stories from their draw events and draws the coloured eclipse behind
 * the second. In a frame a story tests the skip, then lead_in_and_pages counts the lead-in or runs
 * the page held in con, which makes its caption, runs its script and counts timer_. Scripts keep
 * opacities, positions and scale in the object, and many pages start from what an earlier one left
 * there, so changing one page's motion or length can show in later ones. Once con reaches the page
 * count, by time or by skip, the story destroys itself.
 */
#include "story/stories.h"

#include <algorithm>
#include <cmath>

#include "core/audio_functions.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/terrain.h"
#include "story/scene.h"

QM_REGISTER_KIND(obj_story_base);
QM_REGISTER_KIND(obj_story);
QM_REGISTER_KIND(obj_lightpower_story);
QM_REGISTER_KIND(obj_eclipse_bg);

namespace {

eng::Engine& E() { return eng::engine(); }

// A fade by `step` a frame that stops at 0 and 1.
void fade(double& v, double step) {
  v = std::clamp(v + step, 0.0, 1.0);
  // Repeated steps such as 0.025 leave a rounding residue. Snapping it away lets the scripts test
  // alpha[1] == 0 exactly.
  if (eng::approx_eq(v, 0)) v = 0;
  if (eng::approx_eq(v, 1)) v = 1;
}
// A move by `step` a frame that stops on its target.
void move(double& v, double step, double target) {
  if (eng::approx_eq(v, target)) return;
  // The sign of step has to point at the target: if v is already beyond it, v lands on the target
  // in one frame. The limit also gives exactly 160, which the scripts compare with ==.
  v = step > 0 ? std::min(target, v + step) : std::max(target, v + step);
}
// An ease toward `target` by a share `q` of what is left.
void ease(double& v, double target, double q) {
  // Each frame keeps a share 1 - q of the gap: with q 0.05 and target 1, a scale of 5 becomes 4.8,
  // then 4.61.
  if (!eng::approx_eq(v, target)) v += (target - v) * q;
}

// Drawing depths: the story over the room, its captions and motes over its veil.
constexpr double story_depth = -1000, caption_depth = -1001;

void black(double x1, double y1, double x2, double y2, double opacity) {
  if (opacity <= 0) return;
  eng::draw_set_colour(eng::c_black);
  eng::draw_set_alpha(std::min(1.0, opacity));
  eng::draw_rectangle(x1, y1, x2, y2, false);
  // Alpha goes back to 1 so that what is drawn next is not dimmed; the colour stays black.
  eng::draw_set_alpha(1);
}

}  // namespace

// ================================================================ the paged story

obj_story_base::obj_story_base() {
  con = -1;
  depth = story_depth;
  image_speed = 0;
}

double obj_story_base::ox() const {
  const eng::View& v = E().view;
  // A 427-wide view has 107 px more than the 320 px layout, and 53 of them go to its left.
  return v.x + (v.w >= 427 ? 53 : 0);
}
double obj_story_base::oy() const { return E().view.y; }

void obj_story_base::panel(double frame, double px, double py, double scale, double angle, double opacity) const {
  if (opacity <= 0) return;
  eng::draw_sprite_ext(sprite_, frame, ox() + px, oy() + py, scale, scale, angle, eng::c_white, std::min(1.0, opacity));
}

void obj_story_base::caption(const std::string& key, double cx, double cy) {
  global.typer = 2;
  global.msg[0] = scr_lang_get_string(key);
  auto* writer = E().create<obj_writer>(ox() + cx, oy() + cy);
  writer->depth = caption_depth;
  w = writer->id;
}

void obj_story_base::remove_writers() {
  // Clears every writer, where the end of a page removes just the one whose id is in w.
  E().with<obj_writer>([](obj_writer& wr) { E().destroy(wr); });
  w = eng::noone;
}

void obj_story_base::lead_in_and_pages(const StoryPage* table, int count, const std::string& stem) {
  if (con == -1) {
    timer_ += 1;
    if (timer_ >= lead_in_) {
      con = 0;
      // The lead-in and the pages share timer_, so page 0 has to start from 0. It runs in this
      // same frame and sees 1.
      timer_ = 0;
    }
  }
  before_pages();
  // One pass in page order, so a page that ends hands over to the next in the
  // same frame; pages 6 and 7 share one step, so page 7 begins a frame later.
  for (int page = 0; page < count; ++page) {
    if (page == 7) continue;
    const int now = page == 6 && con == 7 ? 7 : page;
    if (con == now) run_page(now, table[now], stem + std::to_string(now), caption_x(now));
  }
}

// Page 0 counts before its script and sees 1 to length; the others count after it, so a page of
// 320 frames sees 0 to 319. The frame numbers in the scripts rest on this. Page 0 also calls
// started together with its caption, not in its first frame.
bool obj_story_base::run_page(int page, const StoryPage& p, const std::string& key, double cx) {
  if (page == 0) {
    timer_ += 1;
    if (timer_ == p.caption_at) {
      caption(key, cx, p.caption_y);
      started(page);
    }
  } else {
    if (timer_ == 0) started(page);
    if ((p.caption_at < 0 && timer_ == 0) || timer_ == p.caption_at) caption(key, cx, p.caption_y);
  }
  script(page);
  if (page != 0) timer_ += 1;
  if (timer_ >= p.length) {
    if (eng::Instance* wr = E().find(w)) E().destroy(*wr);
    w = eng::noone;
    // Called while con and timer_ still belong to the page that ends; both change right after.
    ended(page);
    timer_ = 0;
    con += 1;
    return true;
  }
  return false;
}

void obj_story_base::on_draw_end() { draw_skip_prompt(skip, ws); }

// ================================================================ the first story

const std::array<StoryPage, obj_story::pages>& obj_story::timetable() {
  static const std::array<StoryPage, pages> t{{
      {164, 180, 520}, {164, -1, 320}, {104, -1, 570}, {154, -1, 440}, {154, -1, 480},
      {164, -1, 380},  {164, -1, 340}, {154, -1, 560}, {164, -1, 340}, {164, -1, 430},
      {164, -1, 420},  {142, -1, 540}, {154, -1, 480}, {164, -1, 480}, {114, -1, 380},
      {114, -1, 500},  {114, -1, 480}, {114, -1, 560}, {114, -1, 480}, {114, 120, 380},
  }};
  return t;
}

obj_story::obj_story() {
  persistent = true;
  sprite_ = eng::sprite_find("spr_story");
  lead_in_ = 280;
  alpha = {0, 1, 1};
}

void obj_story::started(int page) {
  if (page == 0) {
    global.currentsong[0] = mus_init("mus_story.ogg");
    // Slot 1 keeps the handle of the playing song, which the skip stops and the motes' test asks
    // about.
    global.currentsong[1] = mus_play(global.currentsong[0]);
  } else if (page == 5) {
    // Both panels start 95 px from the centre, so at 2.5 a frame they meet there after 38 frames.
    xpos[1] = 65;
    xpos[2] = 255;
  } else if (page == 11) {
    // Page 8 left alpha[1] at 0, and panel 3 has to be visible when this page begins. Both heights
    // start at 480, below the 240-high picture.
    alpha[1] = 1;
    ypos[0] = 480;
    ypos[1] = 480;
  } else if (page == 12) {
    ang = 0;
    scale = 0;
  }
}

void obj_story::script(int page) {
  const double c = 160, m = 120;
  switch (page) {
    case 0:
      fade(alpha[0], 0.025);
      ease(scale, 1, 0.05);
      if (timer_ >= 80) ease(ypos[0], 120, 0.04);
      if (timer_ >= 270) ease(xpos[1], 160, 0.04);
      if (timer_ >= 290) ease(xpos[2], 160, 0.04);
      panel(3, c, ypos[0], scale);
      panel(4, xpos[1], ypos[1]);
      panel(5, xpos[2], ypos[2]);
      break;
    case 1:
      move(xpos[0], -5, 160);
      panel(2, xpos[0], m);
      panel(3, c, ypos[0]);
      panel(4, xpos[1], ypos[1]);
      panel(5, xpos[2], ypos[2]);
      break;
    case 2:
      fade(alpha[1], -0.025);
      // The zoom waits until alpha[1] is 0, and panel 3 fades as soon as the scale passes 1. From
      // 1 to 5 at 0.05 takes 80 frames.
      if (eng::approx_gt(scale, 1)) fade(alpha[2], -0.025);
      if (alpha[1] == 0) {
        scale = std::min(5.0, scale + 0.05);
        if (timer_ >= 120) move(xpos[0], -5, 0);
      }
      // Panel 1 follows 160 px to the right of panel 2, so it is centred when xpos[0] reaches 0.
      // Pages 3 and 4 draw it there, and page 5 slides it back from the same place.
      panel(1, xpos[0] + 160, m);
      panel(2, xpos[0], m);
      panel(3, c, m, scale, 0, alpha[2]);
      panel(4, xpos[1], ypos[1], 1, 0, alpha[1]);
      panel(5, xpos[2], ypos[2], 1, 0, alpha[1]);
      break;
    case 3:
    case 4:
      if (page == 3 && timer_ >= 80) fade(alpha[1], 0.025);
      if (page == 4 && timer_ >= 320) fade(alpha[1], -0.0125);
      panel(1, c, m);
      panel(6, c, m, 1, 0, alpha[1]);
      break;
    case 5:
      move(xpos[0], 2.5, 160);
      if (xpos[0] == 160) {
        move(xpos[1], 2.5, 160);
        move(xpos[2], -2.5, 160);
        fade(alpha[1], 0.025);
      }
      panel(1, xpos[0] + 160, m);
      panel(2, xpos[0], m);
      panel(7, xpos[1], m, 1, 0, alpha[1]);
      panel(8, xpos[2], m, 1, 0, alpha[1]);
      break;
    case 6:
    case 7:
      panel(2, c, m);
      panel(7, c, m);
      panel(8, c, m);
      break;
    case 8:
      fade(alpha[1], -0.0125);
      // The panels go first, in 80 frames, then the whole picture in 40. Page 9 draws nothing and
      // stays black because alpha[0] is left at 0.
      if (alpha[1] == 0) fade(alpha[0], -0.025);
      panel(2, c, m);
      panel(7, c, m, 1, 0, alpha[1]);
      panel(8, c, m, 1, 0, alpha[1]);
      break;
    case 9:
      break;
    case 10:
      fade(alpha[0], 0.025);
      if (timer_ > 80 && timer_ < 340) move(xpos[0], 0.2, 180);
      panel(1, xpos[0] + 160, m);
      panel(2, xpos[0], m);
      panel(3, c, m);
      break;
    case 11:
      // Each motion opens the next: xpos[0] goes from 180 to 160 in 80 frames, panel 3 fades in
      // 40, panel 1 rises from 480, and once it has come up to 300 panel 9 follows. Shortening the
      // page could cut the last ones off, and page 12 draws both at the centre.
      if (timer_ > 40 && timer_ < 540) {
        move(xpos[0], -0.25, 160);
        if (xpos[0] == 160) fade(alpha[1], -0.025);
        if (alpha[1] == 0) move(ypos[1], -2, 120);
        if (ypos[1] <= 300) ease(ypos[0], 120, 0.04);
      }
      panel(1, xpos[0] + 160, m);
      panel(2, xpos[0], m);
      panel(3, c, m, 1, 0, alpha[1]);
      panel(1, c, ypos[1]);
      panel(9, c, ypos[0]);
      break;
    case 12:
      // Frames 170 to 479 take 310 x 0.0025 = 0.775 off alpha[0]; page 13 fades the remaining
      // 0.225 in 90 frames.
      if (timer_ >= 170) fade(alpha[0], -0.0025);
      panel(1, c, m);
      panel(9, c, m);
      panel(10, c, m, scale, ang);
      panel(11, c, m, scale, ang);
      // The growth uses the angle before its own step, so the zoom speeds up as the turn goes on:
      // the scale is 0.975 after 40 frames and about 144 after 480. Page 13 keeps the last values.
      scale += 0.00025 * ang;
      ang += 5;
      break;
    case 13:
      fade(alpha[0], -0.0025);
      panel(10, c, m, scale, ang);
      panel(11, c, m, scale, ang);
      break;
    case 14:
      fade(alpha[0], -0.0025);
      break;
    default:
      break;
  }
}

void obj_story::on_draw() {
  const eng::View& v = E().view;
  // 1. Black, and the backdrop zoomed by `scale`.
  black(v.x, v.y, v.x + v.w, v.y + 240, 1);
  if (con < pages) panel(0, 160, 120, scale);
  // 2-3. The skip: the test comes before the arming.
  const double page_timer = timer_;
  if (skip_step(skip, 1e9, skip_keys_now())) {
    snd_stop(global.currentsong[1]);
    remove_writers();
    field::destroy_all("obj_ct_fallobj");
    // With con at pages no page runs below, and this same call goes on to destroy the story.
    con = pages;
  }
  // 4. A mote a frame while the music plays.
  if (con >= 0 && con <= 11 && snd_is_playing(global.currentsong[1]) != 0 &&
      E().count(eng::kind_of<obj_ct_fallobj>()) <= 120) {
    // The count is tested before a mote is added, so this goes on until there are 121.
    auto* mote = E().create<obj_ct_fallobj>(0, oy() + 240);
    mote->depth = caption_depth;
  }
  // 5. The prompt goes in the frame after a page begins.
  if (page_timer < 2) skip = 0;
  // 6-8. The lead-in, then the pages.
  lead_in_and_pages(timetable().data(), pages, "story");
  // 9. The end.
  if (con >= pages) {
    E().destroy(*this);
    return;
  }
  // 10. The veil.
  black(v.x, v.y, v.x + v.w, v.y + 240, 1 - alpha[0]);
}

void obj_story::on_draw_end() {
  const eng::View& v = E().view;
  // Four bars leave a window of 256 x 224 and hide panels that slide in from outside it. The side
  // bars start and end at the view's edges, so they also cover the margins of the wide mode. The
  // prompt comes after them to stay visible.
  if (con < pages) {
    const double x0 = ox(), y0 = oy();
    black(v.x, y0, x0 + 32, y0 + 240, 1);
    black(x0 + 288, y0, v.x + v.w, y0 + 240, 1);
    black(v.x, y0, v.x + v.w, y0 + 8, 1);
    black(v.x, y0 + 232, v.x + v.w, y0 + 240, 1);
  }
  obj_story_base::on_draw_end();
}

// ================================================================ the second story

const std::array<StoryPage, obj_lightpower_story::pages>& obj_lightpower_story::timetable() {
  static const std::array<StoryPage, pages> t{{
      {154, 10, 480}, {154, -1, 480}, {154, -1, 480}, {144, -1, 480}, {154, -1, 480}, {144, -1, 480},
      {154, -1, 340}, {154, -1, 560}, {154, -1, 340}, {154, -1, 430}, {154, -1, 420}, {154, -1, 540},
      {164, -1, 480},
  }};
  return t;
}

obj_lightpower_story::obj_lightpower_story() {
  sprite_ = eng::sprite_find("spr_lightpower_story");
  lead_in_ = 100;
  alpha = {0, 0, 0};
}

void obj_lightpower_story::on_create() {
  ws = global.border_enabled == 2 ? 53 : 0;
  const eng::View& v = E().view;
  E().create<obj_eclipse_bg>(v.x + v.w / 2, v.y + v.h / 2);
}

void obj_lightpower_story::started(int page) {
  if (page == 0) {
    global.currentsong[0] = mus_init("mus_truelightpower.ogg");
    global.currentsong[1] = mus_loop(global.currentsong[0]);
  }
}

void obj_lightpower_story::ended(int page) {
  // The main panel changes its frame at the end of pages whose script has already faded alpha[0]
  // to 0, so the swap is not seen.
  if (page == 1) f = 1;
  if (page == 3) f = 2;
  if (page == 9) f = 5;
  if (page == 12) snd_stop(global.currentsong[1]);
}

void obj_lightpower_story::script(int page) {
  switch (page) {
    case 0:
    case 2:
      if (timer_ >= 80) fade(alpha[0], 0.025);
      break;
    case 1:
      if (timer_ >= 350) fade(alpha[0], -0.025);
      break;
    case 3:
    case 9:
      if (timer_ >= 150) fade(alpha[0], -0.025);
      break;
    case 7:
      fade(alpha[0], 0.025);
      break;
    case 11:
      if (timer_ >= 380) fade(alpha[1], 0.025);
      if (timer_ >= 430) fade(alpha[2], 0.025);
      break;
    case 12:
      fade(alpha[0], 0.025);
      if (timer_ == 475) snd_play(33);
      break;
    default:
      break;
  }
}

// The panels at the view's centre: frames 3 and 4, then the main panel, bobbing.
void obj_lightpower_story::before_pages() {
  const eng::View& v = E().view;
  // panel adds ox() again, so it is taken off here; cy is already measured from the view's top.
  const double cx = v.x + v.w / 2 - ox(), cy = v.h / 2;
  panel(3, cx, cy, 1, 0, alpha[1]);
  panel(4, cx, cy, 1, 0, alpha[2]);
  panel(f, cx, cy + tick, 1, 0, alpha[0]);
}

void obj_lightpower_story::finish() {
  // Both the skip and the last page end here; in the second case ended has already stopped the
  // song.
  snd_stop(global.currentsong[1]);
  remove_writers();
  field::destroy_all("obj_eclipse_bg");
  global.border_alpha = 1;
  E().destroy(*this);
}

void obj_lightpower_story::on_draw() {
  // Taken before the pages advance timer_, so the reset of skip below goes by the count this frame
  // began with.
  const double page_timer = timer_;
  if (skip_step(skip, 1e9, skip_keys_now())) con = pages;
  // The bob of the main panel: a step every 51 frames through 0, -1, 0, +1.
  if (t < 50) {
    t += 1;
  } else {
    c += 1;
    // p turns before every second step is added: -1 gives -1, +1 gives 0, +1 gives 1, -1 gives 0
    // again.
    if (c >= 2) {
      p = -p;
      c = 0;
    }
    tick += p;
    t = 0;
  }
  if (page_timer < 2) skip = 0;
  lead_in_and_pages(timetable().data(), pages, "obj_lightpower_story");
  if (con >= pages) finish();
}

// ================================================================ the eclipse

obj_eclipse_bg::obj_eclipse_bg() { sprite_index = eng::sprite_find("spr_eclipse"); }

void obj_eclipse_bg::on_create() {
  m = E().count(eng::kind_of<obj_eclipse_bg>());
  // The more eclipses exist, the lower the depth of a new one, so it lies in front of the earlier
  // ones.
  depth = -50 - m;
  for (int a = 0; a < maxa; ++a) {
    // Sizes and opacities start staggered, from 8.5 for layer 1 down to 5 for layer 15, so the
    // layers do not restart together.
    alpha[static_cast<size_t>(a)] = xx[static_cast<size_t>(a)] = yy[static_cast<size_t>(a)] = n - 0.25 * a;
    angle[static_cast<size_t>(a)] = -10.0 * a;
  }
}

void obj_eclipse_bg::step_layer(int a) {
  const size_t i = static_cast<size_t>(a);
  if (alpha[i] > 0) {
    // All layers share k: each step of a live layer speeds up the others too, and a layer that
    // restarts slows them all to 0.0125.
    alpha[i] -= k;
    k += 0.000001;
  } else {
    alpha[i] = n;
    angle[i] = -10.0 * a;
    k = 0.0125;
  }
  angle[i] += 10 * k;
  if (xx[i] > 0) xx[i] -= k;
  else xx[i] = n;
  if (yy[i] > 0) yy[i] -= k;
  else yy[i] = n;
}

void obj_eclipse_bg::on_draw() {
  black(-E().room_width, -E().room_height, 2 * E().room_width, 2 * E().room_height, alp);
  alp = std::min(1.0, alp + 0.00625);
  scr_colorcycle(c, u, color);
  // Layer 0 is neither stepped nor drawn.
  for (int a = maxa - 1; a >= 1; --a) {
    step_layer(a);
    const size_t i = static_cast<size_t>(a);
    eng::draw_set_blend_mode(eng::BlendMode::screen);
    // alpha runs from 8.75 down past 0, so the clamp keeps a layer opaque until it falls below 1
    // and then lets it fade out.
    eng::draw_sprite_ext(sprite_index, 0, x, y, xx[i], yy[i], angle[i], static_cast<int>(color),
                         std::clamp(alpha[i], 0.0, 1.0));
    eng::draw_set_blend_mode(eng::BlendMode::normal);
  }
}
