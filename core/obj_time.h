#pragma once
// The frame driver: sizes the window, applies and toggles full screen,
// polls the logical inputs and composes the game picture into the window.
#include "engine/runtime/engine.h"

// The rules of the window and the picture, apart from the object so they
// can be checked on their own.
namespace frame_rules {

constexpr int picture_w = 640, picture_h = 480;
constexpr int wide_picture_w = 854;
constexpr double border_fade_step = 0.025;

// The largest m from 2 to 5 for which the display is wider than 640·m and
// higher than 480·m, else 1.
int window_multiplier(double display_w, double display_h);
// The picture's scale in the window: the smaller ratio, whole when
// whole-number scaling is on outside the wide mode.
double picture_scale(double ww, double wh, double sw, double sh, double gamescale, double border_mode);
// The picture's top-left corner in the window: centred, rounded down.
struct Corner {
  double x, y;
};
Corner picture_corner(double ww, double wh, double sw, double sh, double scale);
// One frame of the border fade; outside border mode 1 the border is gone at once.
void border_fade(double& border_alpha, double& borderfade, double border_mode);
// The view's width and position for the border mode.
void fit_view(eng::View& view, double room_width, double border_mode, bool leader_in_cutscene);

}  // namespace frame_rules

// Whether the leader exists with `cutscene` 1; set by the leader's kind.
// While it is, the wide mode leaves the view's width and position alone.
extern bool (*leader_cutscene_probe)();

class obj_time final : public eng::Instance {
  QM_KIND(obj_time, eng::Instance)
 public:
  double window_size_multiplier = 1;
  double fullscreen_toggle = 0;
  double borderfade = 0;
  double axis_value = 0.4;
  double gamepad_check_timer = 0;
  int filter_surface = -1;  // the filter picture, made when first needed

  void on_create() override;
  void on_timer(int n) override;
  void on_update() override;
  void on_room_start() override;
  void on_pre_draw() override;
  void on_post_draw() override;
  void on_draw() override {}

 private:
  void size_window();
  void poll();
  void compose_filtered(double x0, double y0, double scale, int tint, const int channel_tint[3]);
  bool recentre_ = false;
  double display_w_ = 0, display_h_ = 0;  // read at creation
};
