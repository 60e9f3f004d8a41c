#pragma once
#include <string>
#include <unordered_map>
#include <vector>

namespace eng {

// A convex polygon collision shape in sprite pixels (relative to the sprite's top-left).
struct MaskPolygon {
  std::vector<std::pair<double, double>> points;
};

// What the game knows of a sprite without loading its picture.
struct SpriteInfo {
  int number = -1;
  std::string name;
  int frames = 1;
  int width = 1, height = 1;
  int xorigin = 0, yorigin = 0;
  // Collision box in sprite pixels, edges included.
  int bbox_left = 0, bbox_top = 0, bbox_right = 0, bbox_bottom = 0;
  MaskPolygon polygon;  // empty: the box is the mask
  std::string file;     // picture strip, when one exists
};

// The manifest of every sprite: by number and by name.
class SpriteLibrary {
 public:
  // Reads assets/sprites.json: {"sprites": [{"number": 68, "name": "spr_x", "frames": 1,
  //  "width": 32, "height": 48, "xorigin": 0, "yorigin": 0, "bbox": [l, t, r, b],
  //  "polygon": [[x, y], ...]}, ...]}
  bool load(const std::string& file, std::string& error);
  void add(SpriteInfo info);
  const SpriteInfo* get(int number) const;
  int find(const std::string& name) const;  // -1 unknown
  const std::vector<SpriteInfo>& all() const { return sprites_; }

 private:
  std::vector<SpriteInfo> sprites_;
  std::vector<int> by_number_;  // sprite number -> place in sprites_, -1 none
  std::unordered_map<std::string, size_t> by_name_;
};

}  // namespace eng
