/*
 * Draws a full-view scene behind the dialogue box, fading in from black and back out when the
 * conversation is over. The update counts frames without a writer and sets ending at fifteen; the
 * veil then closes, and box, portraits and scene are destroyed together.
 */
#include "dialogue/obj_talkscene.h"

#include <algorithm>

#include "core/global.h"
#include "dialogue/obj_dialoguer.h"
#include "dialogue/obj_face.h"
#include "dialogue/obj_writer.h"
#include "dialogue/text_render.h"

QM_REGISTER_KIND(obj_talkscene);

namespace {
constexpr double eps = 0.00001;
}

bool talkscene_exists() { return eng::engine().exists_kind(eng::kind_of<obj_talkscene>()); }

void obj_talkscene::on_create() { ws = dialogue_ws(); }

void obj_talkscene::on_destroy() {
  // The view stays black into what comes next, which clears it.
  if (eng::KindRegistry::get().find("obj_persistentfadein") != eng::no_kind)
    eng::engine().create("obj_persistentfadein", 0, 0);
}

void obj_talkscene::on_update() {
  // The count restarts whenever a writer exists, so the short gap before the box's first writer
  // doesn't end the scene.
  if (eng::engine().exists_kind(eng::kind_of<obj_writer>()))
    nowriter = 0;
  else if (++nowriter >= 15)
    ending = 1;
}

void obj_talkscene::on_draw() {
  eng::Engine& e = eng::engine();
  const eng::View& v = e.view;
  draw_sprite_at(e.sprites().find("spr_ts_backround"), bg, v.x + ws, v.y);
  auto* face = e.first<obj_face>();
  if (!face || (global.fc != 1 && global.fc != 4)) return;
  const bool avery = global.fc == 1;
  face->depth = 7;
  face->x = v.x + ws + 160;
  face->y = v.y + (avery ? 110 : 88);
  // The scene draws the head as well, so it stays visible while obj_face hides its own after a
  // change of id.
  draw_sprite_at(face_sprite(global.fc), global.fe, face->x - 5, face->y);
  draw_sprite_at(e.sprites().find(avery ? "spr_avery_ts_body" : "spr_tix_ts_body"), global.bc, face->x, face->y);
}

void obj_talkscene::on_draw_end() {
  eng::Engine& e = eng::engine();
  draw_view_veil(1 - alpha);
  if (ending == 0) {
    // Fading in takes 80 frames and fading out 40, starting from whatever alpha has been reached.
    alpha = std::min(1.0, alpha + 0.0125);
    return;
  }
  alpha = std::max(0.0, alpha - 0.025);
  if (alpha <= eps) {
    e.with<obj_dialoguer>([&](obj_dialoguer& d) { e.destroy(d); });
    e.with<obj_face>([&](obj_face& f) { e.destroy(f); });
    e.destroy(*this);
  }
}
