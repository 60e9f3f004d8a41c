/*
 * Shows a card on entering one of five areas, then removes itself. on_create finds the area from
 * the room's index and uses flags 500 to 504 to settle whether its card is due. on_update then
 * steps p through the fades and the hold, and on_draw paints the current opacity.
 */
#include "frontend/obj_titlecard.h"

#include "core/global.h"
#include "core/lang.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/mathutil.h"
#include "frontend/screens.h"

QM_REGISTER_KIND(obj_titlecard);

int titlecard_area(int room) {
  static constexpr const char* bounds[5][2] = {{"room_woods0", "room_woods9"},
                                               {"room_town0", "room_town4C"},
                                               {"room_transition_hills", "room_hills33"},
                                               {"room_forest1", "room_forest27"},
                                               {"room_forest28", "room_forest44"}};
  const auto& e = eng::engine();
  for (int area = 0; area < 5; ++area) {
    const int first = e.room_index(bounds[area][0]), last = e.room_index(bounds[area][1]);
    // Works on room indices, so changing the room order can change a room's area. Both ends count
    // as inside.
    if (first >= 0 && last >= 0 && room >= first && room <= last) return area;
  }
  return -1;
}

void obj_titlecard::on_create() {
  image_alpha = 0;
  image_speed = 0;
  loc = -1;
  p = 0;
  t = 0;
  if (global.flag[499] == 0) loc = titlecard_area(eng::engine().room());
  // A room outside the five areas has no card: nothing is shown and no
  // mark is touched, so the cards of the areas keep working.
  if (loc < 0 || global.flag[500 + static_cast<int>(loc)] == 1) {
    eng::engine().destroy(*this);
    return;
  }
  const int area = static_cast<int>(loc);
  sprite_index = static_cast<int>(scr_lang_set_sprite("spr_titlecard"));
  image_index = loc;
  // Area 2 sets flag 502 and clears 501 and 503, so its neighbours can show their cards again.
  // Area 0 must skip the first line, since 499 is the switch tested above.
  if (area > 0) global.flag[499 + area] = 0;
  if (area < 4) global.flag[501 + area] = 0;
  global.flag[500 + area] = 1;
}

void obj_titlecard::on_update() {
  if (screens::exists_named("obj_bon_wakeup") || screens::exists_named("obj_dialoguer")) return;
  // Phases are tested last to first, so one update runs one phase: about 40 updates in, 380 held,
  // 40 out. The comparisons are tolerant because steps of 0.025 need not add up to exactly 1.
  if (p == 2) {
    if (image_alpha > 0) image_alpha -= 0.025;
    if (eng::approx_le(image_alpha, 0)) {
      eng::engine().destroy(*this);
      return;
    }
  }
  if (p == 1) {
    if (t < 380) t += 1;
    if (t >= 380) p = 2;
  }
  if (p == 0) {
    image_alpha += 0.025;
    if (eng::approx_ge(image_alpha, 1)) {
      image_alpha = 1;
      p = 1;
    }
  }
}

void obj_titlecard::on_draw() {
  const eng::View& v = eng::engine().view;
  eng::draw_sprite_ext(sprite_index, image_index, v.x + v.w / 2, v.y + 12, 1, 1, 0, eng::c_white, image_alpha);
}
