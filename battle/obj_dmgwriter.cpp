/*
 * Animates and draws one popup, then removes it. The end update runs the bounce, the unfolding and
 * the fade, while look() turns `type` and `dmg` into either a text or a label frame, which on_draw
 * paints with the current scale and alpha.
 */
#include "battle/obj_dmgwriter.h"

#include <algorithm>

#include "core/global.h"
#include "core/lang.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/io/files.h"
#include "engine/runtime/engine.h"

QM_REGISTER_KIND(obj_dmgwriter);

namespace {

const int red = eng::make_colour_rgb(255, 0, 0);
const int green = eng::make_colour_rgb(34, 177, 76);
const int aqua = eng::make_colour_rgb(0, 255, 255);

std::string shown(const eng::Value& v) { return v.is_string ? v.str : eng::format_number(v.num); }

}  // namespace

void obj_dmgwriter::on_create() {
  // It jumps up drifting right; its creation y is the floor it bounces on.
  hspeed = 1.5;
  vspeed = -4;
  gravity = 0.5;
  image_yscale = 0;
  image_alpha = 1;
}

void obj_dmgwriter::on_end_update() {
  if (y > ystart) {
    // Puts an overshoot back on the floor and halves the speed: landing at 4 rebounds at 2.
    y = ystart;
    vspeed = -vspeed / 2;
  }
  hspeed = std::max(0.0, hspeed - 0.05);
  image_yscale = std::min(1.0, image_yscale + 0.1);  // unfolds in 10 frames
  clock += 1.5;
  // The clock is exactly 45 after 30 frames, so the fade begins on the 31st and removal comes
  // about ten frames later.
  if (clock > 45) {
    image_alpha -= 0.1;
    if (image_alpha < 0) eng::engine().destroy(*this);
  }
}

obj_dmgwriter::Look obj_dmgwriter::look() const {
  const int t = static_cast<int>(type);
  // Compared before the cast, so everything below 3 is red.
  if (type < 3) return {shown(dmg), -1, red};
  switch (t) {
    case 3:
    case 10:
      return {shown(dmg), -1, green};
    case 4:
      return {"", 0, red};
    case 5:
      return {"", 1, green};
    case 6:
      return {"+" + shown(dmg) + "%", -1, aqua};
    case 7:
      return {"", 2, aqua};
    case 8:
      return {"", 3, eng::c_white};
    case 9:
      return {"0", -1, eng::c_white};
    default:
      return {"", -1, eng::c_white};
  }
}

void obj_dmgwriter::on_draw() {
  const Look l = look();
  // Labels leave before the font and alignment are touched, so they have nothing to restore.
  if (l.label_frame >= 0) {
    const int s = static_cast<int>(scr_lang_set_sprite("spr_bmessage"));
    if (eng::sprite_exists(s)) eng::draw_sprite_ext(s, l.label_frame, x, y, 1, image_yscale, 0, l.colour, image_alpha);
    return;
  }
  if (l.text.empty()) return;
  // Centred over the character, as the labels are.
  const int font = eng::draw_get_font(), halign = eng::draw_get_halign(), valign = eng::draw_get_valign();
  eng::draw_set_font(static_cast<int>(global.damagefont));
  eng::draw_set_halign(eng::fa_center);
  eng::draw_set_valign(eng::fa_middle);
  eng::draw_text_transformed_colour(x, y, l.text, 1, image_yscale, 0, l.colour, l.colour, l.colour, l.colour,
                                    image_alpha);
  eng::draw_set_halign(halign);
  eng::draw_set_valign(valign);
  eng::draw_set_font(font);
}
