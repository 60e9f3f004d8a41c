#pragma once
// The touch overlay: a d-pad and buttons drawn over the screen, whose
// touches replace keyboard and pad as the logical inputs.
#include <array>

#include "core/global.h"
#include "engine/runtime/engine.h"

namespace touch_rules {

constexpr int zone_count = 10;  // inputs 0-8, then the opacity toggle
constexpr int opacity_zone = 9;
struct Point {
  double x, y;
};
// Zone centres in screen pixels for a screen of W × H at overlay scale sc.
std::array<Point, zone_count> zone_centres(double W, double H, double sc);
// Whether a touch point that is down (or, with `new_only`, went down this
// frame) lies closer than `radius` to the centre.
bool zone_touched(const eng::DeviceState& now, const eng::DeviceState& before, Point centre, double radius,
                  bool new_only);
// 0.5, 0.75, 1, 0, 0.25, 0.5 ...
double next_alpha(double alpha);

}  // namespace touch_rules

class obj_mobile_controller final : public eng::Instance {
  QM_KIND(obj_mobile_controller, eng::Instance)
 public:
  double sc = 2.5;
  double alpha = 0.5;
  Numbers<input_count> mb_pressed{}, mb_held{}, mb_released{};
  // Button lights: 1 draws the pressed frame.
  Numbers<4> dpad_light{};  // UP, LEFT, DOWN, RIGHT
  double pause_light = 0, a_light = 0, b_light = 0, x_light = 0, y_light = 0;

  void on_create() override;
  void on_begin_update() override;
  void on_user_event(int n) override;
  void on_draw() override {}
  void on_draw_screen() override;

  double radius() const { return 25 * sc; }
  const std::array<touch_rules::Point, touch_rules::zone_count>& zones() const { return zones_; }

 private:
  void layout();
  bool laid_out_ = false;
  double layout_border_ = -1;
  bool toggle_touched_ = false;
  double W_ = 0, H_ = 0;
  std::array<touch_rules::Point, touch_rules::zone_count> zones_{};
};
