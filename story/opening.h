#pragma once
// The chapter's opening: the protagonist wakes in the woods (obj_bon_wakeup),
// and Avery's first meeting in room_woods8 (obj_avery_firstmeeting), with its
// normal branch (the talk and the naming of both) and the distrust branch
// (Avery runs off and the protagonist sleeps till morning). obj_thoughts is
// a floating caption a room may hold.
#include <string>

#include "engine/runtime/engine.h"
#include "overworld/actor.h"

class obj_bon_wakeup : public eng::Instance {
  QM_KIND(obj_bon_wakeup, eng::Instance)
 public:
  double con = 0, t = 0, siner = 40, skip = 0, ws = 0;
  bool skipped = false;

  obj_bon_wakeup();
  void on_create() override;
  void on_update() override;
  void on_timer(int n) override;
  void on_animation_end() override;
  void on_draw() override;
  void on_draw_end() override;

 private:
  void finish();
  void zoom_step();
};

// The opening's view on creation: x, width (the height is 120, y 0), and
// the full view it zooms out to.
struct OpeningView {
  double x, w;
  double end_x, end_w;
};
OpeningView opening_view(bool wide);

class obj_avery_firstmeeting : public obj_npc_parent {
  QM_KIND(obj_avery_firstmeeting, obj_npc_parent)
 public:
  double con = 0, t = 0, ws = 0, dview = 0;
  eng::InstanceId b = eng::noone, f = eng::noone;
  double first = 1;  // 1 in the first frame of a state

  obj_avery_firstmeeting();
  void on_create() override;
  void on_begin_update() override;
  void on_timer(int n) override;

 private:
  void normal_branch();
  void distrust_branch();
  void finish(bool write_memory);
  bool wide() const { return ws != 0; }
};

// What the first meeting makes of "game.ini": [Avery] met plus [Bon] Kills
// capped at one.
double avery_knowledge(double met, double kills);

class obj_thoughts : public eng::Instance {
  QM_KIND(obj_thoughts, eng::Instance)
 public:
  std::string line;
  double t = 0;

  obj_thoughts();
  void on_create() override;
  void on_draw() override;
};
