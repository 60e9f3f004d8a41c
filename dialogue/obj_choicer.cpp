/*
 * Puts a cursor beside the options of a question, moves it with UP and DOWN and, on confirm,
 * stores the row in global.choice. Confirming only arms a timer; when that runs out, the old
 * writer is destroyed, the next message set is run and the box is told to open a new writer on it.
 */
#include "dialogue/obj_choicer.h"

#include "core/global.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_talkscene.h"
#include "dialogue/obj_writer.h"
#include "core/input.h"
#include "dialogue/text_render.h"

QM_REGISTER_KIND(obj_choicer);

void obj_choicer::on_create() {
  eng::Engine& e = eng::engine();
  const double ws = dialogue_ws();
  global.choice = -1;
  myface = global.fc;
  x = e.view.x + ws + ((global.fc == 0 || talkscene_exists()) ? 32 : 94);
  auto* box = e.first<obj_dialoguer>();
  boxside = box ? box->side : -1;
  rowy = e.view.y + (boxside == 0 ? 43 : 198);
  image_speed = 0.1;
  sprite_index = e.sprites().find("spr_cursor");
  // The writer sets choicetotal only after create returns, so the row shift for three options has
  // to wait for this timer. Until it has run, on_update ignores confirm.
  timer[ready_timer] = 3;
}

void obj_choicer::on_timer(int n) {
  eng::Engine& e = eng::engine();
  if (n == ready_timer) {
    ready = 1;
    // Three options take lines 2 to 4 of the message.
    if (choicetotal == 2) rowy = e.view.y + (boxside == 0 ? 27 : 182);
    return;
  }
  if (n != continue_timer) return;
  if (auto* box = e.first<obj_dialoguer>()) {
    e.with<obj_face>([&](obj_face& f) { e.destroy(f); });
    // A writer copies the buffer once, in its on_create, so the next set needs a new one.
    e.destroy(box->writer);
    global.fc = myface;
    global.msc += 1;
    // A caller that preset the wrong number would replay the old buffer and
    // its question for ever; the conversation closes instead.
    if (!message_set_exists(global.msc)) global.msg[0] = "%%";
    scr_text(global.msc);
    box->on_user_event(0);
  }
  e.with<obj_choicer>([&](obj_choicer& c) { e.destroy(c); });
}

void obj_choicer::on_update() {
  // With choicetotal 2 the rows are 0, 1 and 2: DOWN on 2 gives 0, UP on 0 gives 2.
  if (control_pressed(DOWN)) current = current < choicetotal ? current + 1 : 0;
  if (control_pressed(UP)) current = current > 0 ? current - 1 : choicetotal;
  y = rowy + 16 * current;
  if ((control_pressed(JUMP) || control_pressed(ENTER)) && ready == 1 && chosen == 0) on_user_event(0);
}

void obj_choicer::on_user_event(int n) {
  if (n != 0 || chosen == 1) return;
  chosen = 1;
  global.choice = current;
  timer[continue_timer] = 1;
}

void obj_choicer::on_draw() {
  y = rowy + 16 * current;
  draw_sprite_at(sprite_index, image_index, x, y);
}
