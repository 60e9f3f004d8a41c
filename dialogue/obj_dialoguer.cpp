/*
 * Opens the text window at the top or bottom of the view and creates the writer that types into
 * it. A timer starts the first writer through user event 0, and the choice cursor raises the same
 * event after destroying the old writer. The box supplies a missing portrait while one is needed,
 * and once no writer is left it asks the portraits to close and removes itself when they are gone.
 */
#include "dialogue/obj_dialoguer.h"

#include "core/global.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_talkscene.h"
#include "dialogue/obj_writer.h"
#include "dialogue/other_kinds.h"
#include "dialogue/text_render.h"

QM_REGISTER_KIND(obj_dialoguer);

double dialogue_ws() { return global.border_enabled == 2 ? 53 : 0; }

double d_ex() { return eng::engine().exists_kind(eng::kind_of<obj_dialoguer>()) ? 1 : 0; }

void obj_dialoguer::on_create() {
  eng::Engine& e = eng::engine();
  ws = dialogue_ws();
  BoxSideInput in;
  if (eng::Instance* leader = dlg::first_of("obj_mainchar")) {
    in.leader = true;
    in.leader_y = leader->y;
  }
  in.view_y = e.view.y;
  in.woods9 = e.room_name() == "room_woods9";
  in.talkscene = talkscene_exists();
  in.battle = global.battle == 1;
  in.transition = dlg::exists_of("obj_transition");
  side = box_side(in);
  timer[first_writer_timer] = 1;
}

double box_side(const BoxSideInput& in) {
  // Later rules win: the box keeps out of the leader's way, except where a
  // scene needs it at the bottom or a transition walk at the top.
  double side = 1;
  // With view_y 100, a leader at 231 sends the box to the top, while one at 230 leaves it at the
  // bottom.
  if (in.leader && !in.woods9 && in.leader_y > in.view_y + 130) side = 0;
  if (in.talkscene || in.battle) side = 1;
  if (in.transition) side = 0;
  return side;
}

// A face id left behind would make on_update of a later box bring up the old portrait.
void obj_dialoguer::on_destroy() { global.fc = 0; }

void obj_dialoguer::on_timer(int n) {
  if (n == first_writer_timer) on_user_event(0);
}

void obj_dialoguer::on_user_event(int n) {
  if (n != 0) return;
  eng::Engine& e = eng::engine();
  const double wx = e.view.x + ws + 30;
  const double wy = e.view.y + (side == 0 ? 11 : 166);
  auto* w = e.create<obj_writer>(wx, wy);
  w->dialoguer = 1;
  if (side == 1) w->skippable = skippable;
  writer = w->id;
  active = 1;
}

void obj_dialoguer::on_update() {
  eng::Engine& e = eng::engine();
  const bool no_face = !e.exists_kind(eng::kind_of<obj_face>());
  if (!no_face) return;
  if (talkscene_exists() || (global.fc != 0 && e.exists_kind(eng::kind_of<obj_writer>()))) scr_facechoice(*this);
}

void obj_dialoguer::on_draw() {
  if (active == 0) return;
  eng::Engine& e = eng::engine();
  scr_dbox(side);
  if (e.exists_kind(eng::kind_of<obj_writer>())) return;
  // The request is repeated each frame until the portraits have shrunk away. In a talk scene they
  // stay at full size, so there the box remains until the scene destroys it.
  close_all_faces();
  if (!e.exists_kind(eng::kind_of<obj_face>())) e.destroy(*this);
}

void scr_dbox(double side) {
  const eng::View& v = eng::engine().view;
  const double ws = dialogue_ws();
  if (side == 0)
    draw_dialogue_window(v.x + ws + 16, v.y + 5, v.x + ws + 304, v.y + 80);
  else
    draw_dialogue_window(v.x + ws + 16, v.y + 160, v.x + ws + 304, v.y + 235);
}

void scr_facechoice(obj_dialoguer& box) {
  eng::Engine& e = eng::engine();
  double fx = box.x, fy = box.y;
  if (auto* w = e.find<obj_writer>(box.writer)) {
    fx = w->x + 30;
    fy = w->y + 27;
  }
  e.create<obj_face>(fx, fy);
}

void scr_talkscene_start(double bg) {
  global.interact = 1;
  // The scene has to exist before the box, whose on_create asks for it when choosing a side.
  auto* ts = eng::engine().create<obj_talkscene>(0, 0);
  ts->bg = bg;
  eng::engine().create<obj_dialoguer>(0, 0);
}
