#pragma once
// A headless world for dialogue tests: a fresh game state, an engine and
// frames stepped with logical inputs pressed.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/input.h"
#include "dialogue/markup.h"
#include "dialogue/obj_writer.h"
#include "engine/runtime/engine.h"

namespace dialogue_test {

class World : public ::testing::Test {
 protected:
  void SetUp() override {
    scr_initgame();
    global.lang_map.clear();
    global.border_enabled = 1;
  }
  void TearDown() override { global.input_pressed.fill(0); }

  // One frame with these inputs pressed in it.
  void step(std::initializer_list<int> pressed = {}) {
    global.input_pressed.fill(0);
    for (int i : pressed)
      if (i >= 0) global.input_pressed[i] = 1;
    engine.step();
    global.input_pressed.fill(0);
  }
  void steps(int n) {
    for (int i = 0; i < n; ++i) step();
  }

  void fill(const std::vector<std::string>& messages) {
    for (size_t i = 0; i < messages.size(); ++i) global.msg[i] = messages[i];
  }
  // A free writer on the buffer.
  obj_writer* writer(const std::vector<std::string>& messages, double x = 40, double y = 20) {
    fill(messages);
    return engine.create<obj_writer>(x, y);
  }
  obj_writer* live_writer() { return engine.first<obj_writer>(); }

  static std::string shown(const obj_writer& w) {
    std::u32string s;
    for (const WriterLetter& l : w.letters) s.push_back(dlg::shown_as(l.c));
    return dlg::utf8(s);
  }

  eng::Engine engine;
};

}  // namespace dialogue_test
