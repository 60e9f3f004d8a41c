#pragma once
// The real game started in a room on the state of a new game, as `--room`
// does, headless; and the watchdog that fails a test whose scene holds the
// controls while nothing changes.
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"
#include "tests/support/temp_dir.h"

namespace testing_support {

// The rooms of the world in their order.
std::vector<std::string> world_rooms();

struct GameRun {
  // `prepare` runs after the new game's state is set and before the room is
  // entered (a story state, the party).
  explicit GameRun(const std::string& room, uint64_t seed = 1, void (*prepare)() = nullptr);
  ~GameRun();
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  TempDir dir;
  std::unique_ptr<eng::Engine> engine;
  bool started = false;
};

// Watches the scenes: while the controls are taken and a scene lives, the
// scenes' states, the writer's message, the box and the room are compared
// frame by frame; `limit` frames without a change is a hang.
class SceneWatchdog {
 public:
  explicit SceneWatchdog(int limit = 3000) : limit_(limit) {}
  // Call once a frame; false once the scene has hung (see report()).
  bool step();
  const std::string& report() const { return report_; }

 private:
  int limit_;
  int same_ = 0;
  std::string last_, report_;
};

}  // namespace testing_support
