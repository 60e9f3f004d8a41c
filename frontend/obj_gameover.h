#pragma once
// Game over: the last picture freezes, the screen goes dark in room_gameover,
// the player character sits and then lies in a spotlight, the game-over song
// and picture; a key or the song's end fades out and reloads the temporary save.
#include "engine/runtime/engine.h"

class obj_gameover final : public eng::Instance {
  QM_KIND(obj_gameover, eng::Instance)
 public:
  double phase = -1;
  double timer = 0;  // frames of the current phase (the alarms are Instance::timer)
  double skip = 0;
  double side = 1;  // 1 the picture low in the view, 0 high
  double ws = 0;
  eng::InstanceId bg = eng::noone;  // the frozen picture
  eng::InstanceId m = eng::noone;   // the player character
  double skip_covers = 0;           // covers added after the first during the skip

  obj_gameover() {
    persistent = true;
    depth = -1000;
  }
  void on_create() override;
  void on_update() override;
  void on_draw_begin() override;
  void on_draw() override;
  void on_draw_end() override;
  // The opacity of the skip's later covers, together.
  double skip_cover_alpha() const;

 private:
  void leave();
};
