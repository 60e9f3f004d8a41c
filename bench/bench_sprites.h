#pragma once
// Sprite geometry for the benchmarks' stand-in pictures: four frames, a size,
// an x origin and a collision box.
#include <array>

#include "engine/assets/sprite_library.h"

inline eng::SpriteInfo bench_sprite(int number, int w, int h, int xo, std::array<int, 4> box) {
  eng::SpriteInfo s;
  s.number = number;
  s.frames = 4;
  s.width = w;
  s.height = h;
  s.xorigin = xo;
  s.bbox_left = box[0];
  s.bbox_top = box[1];
  s.bbox_right = box[2];
  s.bbox_bottom = box[3];
  return s;
}
