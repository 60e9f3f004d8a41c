#pragma once
// The real start-up rooms on a stand-in display and window, with the save
// directory in a fresh temporary folder.
#include <memory>
#include <string>

#include "core/global.h"
#include "engine/gfx/graphics.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/platform.h"
#include "tests/support/temp_dir.h"

namespace core_test {

class FakePlatform : public eng::Platform {
 public:
  int display_w = 1920, display_h = 1080;
  std::string language = "en";
  int display_width() const override { return display_w; }
  int display_height() const override { return display_h; }
  std::string system_language() const override { return language; }
};

// A software window that can be put in full screen: there it covers the display.
class FakeWindow : public eng::Graphics {
 public:
  FakeWindow(int display_w, int display_h)
      : eng::Graphics(eng::RenderBackend::software, 640, 480), display_w_(display_w), display_h_(display_h) {
    eng::Graphics::window_set_size(640, 480);
    keep_window_pixels(true);  // the tests look at what the window shows
  }
  void window_set_size(int w, int h) override {
    windowed_w = w, windowed_h = h;
    apply();
  }
  bool window_get_fullscreen() const override { return fullscreen; }
  void window_set_fullscreen(bool on) override {
    fullscreen = on;
    apply();
  }
  void window_center() override { ++centred; }
  void window_set_caption(const std::string& c) override { caption = c; }
  const eng::Image& window_image() const { return window_; }

  bool fullscreen = false;
  int windowed_w = 640, windowed_h = 480;
  int centred = 0;
  std::string caption;

 private:
  void apply() {
    if (fullscreen)
      eng::Graphics::window_set_size(display_w_, display_h_);
    else
      eng::Graphics::window_set_size(windowed_w, windowed_h);
  }
  int display_w_, display_h_;
};

class Game {
 public:
  explicit Game(int display_w = 1280, int display_h = 960, bool mobile = false);
  ~Game();
  // Enters the first room, as the program starts.
  void boot();
  // One frame with these devices.
  void step(const eng::DeviceState& devices);
  void step() { step(devices); }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }
  std::string config() const;

  testing_support::TempDir dir;
  FakePlatform* platform = nullptr;
  FakeWindow* window = nullptr;
  std::unique_ptr<eng::Engine> engine;
  eng::DeviceState devices;
};

}  // namespace core_test
