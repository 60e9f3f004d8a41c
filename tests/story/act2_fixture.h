#pragma once
// What the act II scene tests share: the story state a test room starts
// with, and the story counter the temporary save holds.
#include <fstream>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/save.h"
#include "tests/story/story_fixture.h"

namespace act2_test {

struct Party {
  double plot = 14;
  double c1 = 2, c2 = 4;
  double knowledge = 0, kills = 0;
  double text_speed = 2;
};
inline Party party;
inline void prepare_party() {
  global.plot = party.plot;
  global.char_[1] = party.c1;
  global.char_[2] = party.c2;
  global.flag[3] = party.knowledge;
  global.flag[44] = party.kills;
  global.flag[12] = party.text_speed;
  global.max_hp[1] = global.hp[1] = 9999;  // the leader outlives the boss's attacks
}

// `plot` of the temporary save slot, -1 without a readable one.
inline double temp_save_plot(story_test::Game& run) {
  std::ifstream in(run.dir.file(save_file_name(temp_slot)));
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  const SaveRead r = read_save_lines(lines, 0);
  return r.ok ? r.state.plot : -1;
}

template <class T>
size_t count(story_test::Game& run) {
  return run.engine->all(eng::kind_of<T>()).size();
}

}  // namespace act2_test
