#pragma once
// The dialogue box: one writer in a window at the top or bottom of the view,
// with a portrait beside the text while a face id is set.
#include "engine/runtime/engine.h"

class obj_dialoguer : public eng::Instance {
  QM_KIND(obj_dialoguer, eng::Instance)
 public:
  static constexpr int first_writer_timer = 0;

  double side = 1;  // 0 top, 1 bottom
  eng::InstanceId writer = eng::noone;
  double skippable = 1;
  double active = 0;
  double ws = 0;

  obj_dialoguer() { depth = -500; }
  void on_create() override;
  void on_destroy() override;
  void on_timer(int n) override;
  void on_user_event(int n) override;
  void on_update() override;
  void on_draw() override;
};

// What decides the box's side when it opens.
struct BoxSideInput {
  bool leader = false;  // obj_mainchar exists
  double leader_y = 0;
  double view_y = 0;
  bool woods9 = false;  // the room is room_woods9
  bool talkscene = false;
  bool battle = false;
  bool transition = false;  // a transition walk exists
};
// 0 top, 1 bottom.
double box_side(const BoxSideInput& in);

// 1 while a dialogue box exists.
double d_ex();
// Draws the box window for a side (0 top, 1 bottom) in the window colours.
void scr_dbox(double side);
// In the box: a portrait beside its writer, or at the box without one.
void scr_facechoice(obj_dialoguer& box);
// Takes the controls and opens a talk scene with its box; the caller has
// filled the buffer.
void scr_talkscene_start(double bg);
// The view anchor of the screen-fixed dialogue objects: 53 in the wide mode.
double dialogue_ws();
