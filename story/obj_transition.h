#pragma once
// The walks between areas: the party marches by itself along an endless
// strip while a companion talks. From the town into the hills Avery talks
// about a topic and the hills' title card follows; at the end of act I
// Melphis (and Avery, if he still travels along) talk in timed steps, the
// screen goes dark around the glowing leader under the act title and the
// narrator closes the act; a murderer then faints before the walk leads on.
// A walk already played is passed through at once.
#include "engine/runtime/engine.h"

// The walk topic from the Avery knowledge, the game's roll and the
// cross-run keys r1 and r2; and which keys the walk marks.
struct WalkTopic {
  int set = 22;
  bool mark_r1 = false, mark_r2 = false, mark_r3 = false;
};
WalkTopic walk_topic(double knowledge, double roll, double r1, double r2);

class obj_transition : public eng::Instance {
  QM_KIND(obj_transition, eng::Instance)
 public:
  static constexpr double wrap_right = 1080, wrap_left = -220;

  double dir = -1;  // the side behind the player character
  double spd = 1.9;
  eng::InstanceId char0 = eng::noone, char1 = eng::noone, char2 = eng::noone;
  double timer_ = 0, timer1 = 0;
  double r1 = 0, r2 = 0, r3 = 0;
  double d = 0;
  double d_a = 24, d_m = 24;
  double blinkt_m = 0;
  double f = 0, fa = 0, ft = 0;
  double mcy = 0;
  double bg = 0;
  double murd_cutscene = 0;
  double mc_timer = 0, mca = 0, faint_spr = 106, faint_img = 0, mcshake = 0;
  double ws = 0;
  double siner = 0;        // the glow's phase
  double talk = 0;         // 1 when creation prepared a conversation
  double topic = 0;        // the topic set of the hills walk, 0 none
  double left_room = 0;    // 1 once the walk has raised the counter and gone on

  obj_transition();
  void on_create() override;
  void on_update() override;
  void on_end_update() override;
  void on_draw() override;
  void on_draw_end() override;

  // 1 with Avery's or Melphis's marker along.
  bool avery_along() const;
  eng::Instance* melphis() const;

 private:
  bool consequences() const { return global_plot_between(11, 13); }
  static bool global_plot_between(double lo, double hi);
  void lead_on();
  void wrap();
  void steps();
  void poses();
  void melphis_waits();
  void faint_step();
  void follow_view();
};
