#pragma once
// The narrated picture stories: picture panels that slide, zoom, turn and
// fade on black while a caption is typed under them, page after page on a
// fixed timetable, with their own music. The only input is the two-press
// skip. A story runs exactly while its object exists.
//
//   obj_story             the history of the two worlds, in Avery's house:
//                         made in the evening room, it plays in the next one
//                         (persistent), 280 frames of black and 20 pages.
//   obj_lightpower_story  the power of souls, after Kofcy's battle: made at
//                         (0, 0) by the scene, which waits until none exists
//                         and keeps interact at 1; 100 frames and 13 pages,
//                         over the eclipse it makes; at its end border_alpha
//                         is 1 again.
//
// Everything is laid out on the 320 x 240 picture and drawn from the view's
// top left (in the wide mode the layout stays centred), so a room whose view
// does not stand at y 0 still shows the story where it belongs.
#include <array>
#include <string>

#include "engine/runtime/engine.h"
#include "story/scene.h"

class obj_writer;

// One page of a story's timetable.
struct StoryPage {
  double caption_y;
  double caption_at;  // the page frame the caption is made in (-1: at once)
  double length;
};

// A story is a scene: con is its page (-1 the lead-in), timer_ its page
// timer, w its caption's writer; it never takes the controls itself.
class obj_story_base : public obj_scene {
  QM_KIND(obj_story_base, obj_scene)
 public:
  std::array<double, 3> alpha{0, 1, 1};

  obj_story_base();
  void on_draw_end() override;

  // The picture's origin: the view's top left, moved so the 320-wide layout is centred.
  double ox() const;
  double oy() const;
  // Panel `frame` of the story's sprite by its centre at layout (x, y).
  void panel(double frame, double x, double y, double scale = 1, double angle = 0, double opacity = 1) const;

 protected:
  // One page's caption: the narration style, the text of `key`, a writer at layout (x, y).
  void caption(const std::string& key, double x, double y);
  void remove_writers();
  // The lead-in, then the current page's caption, script and count.
  void lead_in_and_pages(const StoryPage* table, int count, const std::string& stem);
  // Runs page `page`'s script; true when the page ended in this frame.
  bool run_page(int page, const StoryPage& p, const std::string& key, double x);
  virtual void script(int page) {}
  virtual void before_pages() {}  // what is drawn under every page's script
  virtual double caption_x(int page) const { return 64; }
  virtual void started(int page) {}
  virtual void ended(int page) {}
  int sprite_ = -1;
  double lead_in_ = 280;
};

class obj_story : public obj_story_base {
  QM_KIND(obj_story, obj_story_base)
 public:
  double scale = 5, ang = 0;
  std::array<double, 3> xpos{320, 0, 640}, ypos{480, 120, 120};

  obj_story();
  void on_draw() override;
  void on_draw_end() override;

  static constexpr int pages = 20;
  static const std::array<StoryPage, pages>& timetable();

 private:
  void script(int page) override;
  void started(int page) override;
  double caption_x(int page) const override { return page == 19 ? 120 : 64; }
};

class obj_lightpower_story : public obj_story_base {
  QM_KIND(obj_lightpower_story, obj_story_base)
 public:
  double f = 0, tick = 0, t = 0, c = 0, p = -1;

  obj_lightpower_story();
  void on_create() override;
  void on_draw() override;

  static constexpr int pages = 13;
  static const std::array<StoryPage, pages>& timetable();

 private:
  void script(int page) override;
  void started(int page) override;
  void ended(int page) override;
  void before_pages() override;
  void finish();
};

class obj_eclipse_bg : public eng::Instance {
  QM_KIND(obj_eclipse_bg, eng::Instance)
 public:
  static constexpr int maxa = 16;
  double alp = 0, k = 0.0125, n = 8.75, m = 1;
  std::array<double, maxa> alpha{}, angle{}, xx{}, yy{};
  std::array<double, 3> u{}, c{};
  double color = 0;

  obj_eclipse_bg();
  void on_create() override;
  void on_draw() override;
  // One frame of layer a's shrink and turn (the draw does it before drawing the layer).
  void step_layer(int a);
};
