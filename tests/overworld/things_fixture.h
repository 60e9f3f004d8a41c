#pragma once
// Bare rooms with the game's room names, for things whose behaviour depends
// on the room they stand in: a floor and nothing else.
#include <string>
#include <vector>

#include "tests/overworld/field_fixture.h"
#include "tests/support/temp_dir.h"

namespace things_test {

class Rooms {
 public:
  // Writes the rooms, makes them the room order and enters the first.
  Rooms(fixture::Stage& s, std::vector<std::string> names) {
    for (const std::string& n : names)
      dir_.write(n + ".tmj",
                 R"({"type":"map","orientation":"orthogonal","width":40,"height":15,"tilewidth":16,"tileheight":16,)"
                 R"("layers":[{"type":"objectgroup","name":"terrain","objects":[{"id":1,"class":"obj_tile","x":-100,)"
                 R"("y":200,"properties":[{"name":"sprite","value":"spr_tile"},{"name":"xscale","value":60}]}]}]})");
    s.engine.set_room_order(names, dir_.path().string());
    s.enter(names.front());
  }

 private:
  testing_support::TempDir dir_;
};

}  // namespace things_test
