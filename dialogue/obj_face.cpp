/*
 * Shows the portrait for the current face id and expression. The update eases the scale in or out
 * and follows the writer, while the draw reads global.fc and global.fe, which the writer's codes
 * change as the text is typed. In a talk scene the portrait stays at full size and gets a blink
 * overlay for faces 1 and 4.
 */
#include "dialogue/obj_face.h"

#include "core/global.h"
#include "dialogue/obj_talkscene.h"
#include "dialogue/obj_writer.h"
#include "dialogue/text_render.h"

QM_REGISTER_KIND(obj_face);

namespace {
constexpr double eps = 0.00001;
}

int face_sprite(double fc) { return fc >= 1 && fc <= 6 ? 354 + static_cast<int>(fc) : -1; }

void close_all_faces() {
  eng::engine().with<obj_face>([](obj_face& f) { f.timer[obj_face::close_timer] = 1; });
}

void obj_face::on_create() {
  lastfc = global.fc;
  if (talkscene_exists()) scale = 1;
}

void obj_face::on_timer(int n) {
  if (n == close_timer) closing = 1;
}

void obj_face::on_update() {
  eng::Engine& e = eng::engine();
  const bool ts = talkscene_exists();
  if (ts) {
    scale = 1;
  } else if (closing == 1) {
    // Twenty steps of 0.05 make a full shrink; eps absorbs the rounding error they add up.
    scale -= 0.05;
    if (scale <= eps) {
      e.destroy(*this);
      return;
    }
  } else if (scale < 1 - eps) {
    scale += 0.05;
  }
  if (!ts)
    if (auto* w = e.first<obj_writer>()) {
      x = w->x + 30;
      y = w->y + 27;
    }
}

void obj_face::on_draw() {
  facechange -= 1;
  // A new id hides the portrait for three draws: the count reads 3, 2, 1, and at 0 it shows again.
  if (global.fc != lastfc) facechange = 3;
  lastfc = global.fc;
  if (facechange > 0) return;
  face = face_sprite(global.fc);
  expression = global.fe;
  if (global.fc == 0) return;
  draw_sprite_at(static_cast<int>(face), expression, x - 5, y, scale, scale);

  if (!talkscene_exists()) return;
  // Blinks: an overlay for a few frames on a slow timer.
  const int eyes = eng::engine().sprites().find("spr_face_blinkeyes");
  const double fe = global.fe;
  if (global.fc == 1 && fe < 8 && fe != 5 && fe != 6) {
    // Steps of 0.003125 reach 1 at draw 320, and the overlay shows until draw 328 resets the
    // count.
    blink += 0.003125;
    if (blink >= 1 - eps) draw_sprite_at(eyes, 0, x - 5, y);
    if (blink >= 1.025 - eps) blink = 0;
  } else if (global.fc == 4 && fe != 2 && fe != 5) {
    blink += 0.003125;
    // This count runs half as fast again, from draw 214 to 219, so the two overlays drift apart.
    blink2 += 0.0046875;
    if (blink >= 1 - eps) draw_sprite_at(eyes, 2, x - 5, y);
    if (blink >= 1.025 - eps) blink = 0;
    if (blink2 >= 1 - eps) draw_sprite_at(eyes, 3, x - 5, y);
    if (blink2 >= 1.025 - eps) blink2 = 0;
  }
}
