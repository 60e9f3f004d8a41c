#pragma once
// Bare rooms with the game's room names, for things whose behaviour depends
// on the room they stand in: a floor and nothing else.
#include <array>
#include <string>
#include <vector>

#include "tests/overworld/field_fixture.h"
#include "tests/support/temp_dir.h"

namespace things_test {

class Rooms {
 public:
  // Writes the rooms, makes them the room order and enters the first.
  Rooms(fixture::Stage& s, std::vector<std::string> names) {
    add_figures(s.engine);
    for (const std::string& n : names)
      dir_.write(n + ".tmj",
                 R"({"type":"map","orientation":"orthogonal","width":40,"height":15,"tilewidth":16,"tileheight":16,)"
                 R"("layers":[{"type":"objectgroup","name":"terrain","objects":[{"id":1,"class":"obj_tile","x":-100,)"
                 R"("y":200,"properties":[{"name":"sprite","value":"spr_tile"},{"name":"xscale","value":60}]}]}]})");
    s.engine.set_room_order(names, dir_.path().string());
    s.enter(names.front());
  }

 private:
  // Figures of the things' own sizes: walkers, townsfolk, the trader, the creature.
  static void add_figures(eng::Engine& e) {
    auto add = [&](int n, const char* name, int frames, int w, int h, int xo, std::array<int, 4> box) {
      if (e.sprites().get(n)) return;
      eng::SpriteInfo i;
      i.number = n;
      i.name = name;
      i.frames = frames;
      i.width = w;
      i.height = h;
      i.xorigin = xo;
      i.bbox_left = box[0], i.bbox_top = box[1], i.bbox_right = box[2], i.bbox_bottom = box[3];
      e.sprites().add(i);
    };
    for (int n = 220; n <= 225; ++n) add(n, "", 4, 24, 44, 12, {5, 8, 18, 43});
    add(504, "spr_npc_lauri2", 2, 24, 44, 12, {5, 8, 18, 43});
    add(505, "spr_npc_lauri3", 2, 24, 44, 12, {5, 8, 18, 43});
    add(574, "spr_shopkeeper2", 6, 24, 44, 12, {5, 8, 18, 43});
    add(578, "spr_enothgil", 4, 20, 24, 10, {4, 6, 15, 23});
  }
  testing_support::TempDir dir_;
};

}  // namespace things_test
