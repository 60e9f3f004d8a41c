#pragma once
#include <array>
#include <string>
#include <vector>

#include "engine/runtime/value.h"

namespace eng {

constexpr int background_layer_count = 7;

// One background layer of a room: an image by number, drawn behind the
// instances (or in front) with offsets the game may change every frame.
struct BackgroundLayer {
  bool visible = false;
  bool foreground = false;
  int image = -1;
  double x = 0, y = 0;            // offset
  double hspeed = 0, vspeed = 0;  // scroll a frame, added to the offset
  bool htiled = false, vtiled = false;
};

// An instance placed in a room file.
struct PlacedObject {
  std::string kind;
  double x = 0, y = 0;
  Settings settings;  // every property; the built-in ones too, and the file's visibility
  // The object's box in the file (0 for a point). An object that names its
  // sprite is drawn at this size; with mirror_x it faces left inside the box.
  double width = 0, height = 0;
  int source_id = 0;  // the object's id in the file, for messages
};

// What a room file holds.
struct RoomData {
  std::string name;
  std::string file;
  double width = 320, height = 240;
  int background_colour = 0;  // blue-green-red
  double view_w = 320, view_h = 240;
  double speed = 60;  // frames a second
  std::array<BackgroundLayer, background_layer_count> backgrounds{};
  std::vector<PlacedObject> objects;
  Settings properties;
};

// Reads a Tiled JSON map. Returns false and fills `error` (naming the file
// and the object) when the file is missing, not JSON or malformed.
// Kind names are not checked here; the engine checks them when it enters.
bool load_room_file(const std::string& file, RoomData& out, std::string& error);

// Reads the room order: one room name a line, '#' comments and blank lines skipped.
bool load_room_order(const std::string& file, std::vector<std::string>& out, std::string& error);

}  // namespace eng
