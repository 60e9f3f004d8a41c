/*
 * Shared helpers for screens: black covers, party pictures and instance lookups by kind name. The
 * drawing helpers leave the draw colour and alpha as they found them, and the name lookups treat
 * an unknown kind as having no instances.
 */
#include "frontend/screens.h"

#include "core/global.h"
#include "engine/gfx/draw.h"

namespace screens {

double ws() { return global.border_enabled == 2 ? 53 : 0; }

void draw_view_cover(double alpha) {
  // Callers may pass values outside 0..1: nothing is drawn at 0 or below, and more than 1 is
  // capped further down.
  if (!(alpha > 0)) return;
  const eng::View& v = eng::engine().view;
  const int colour = eng::draw_get_colour();
  const double old_alpha = eng::draw_get_alpha();
  eng::draw_set_colour(eng::c_black);
  eng::draw_set_alpha(alpha > 1 ? 1 : alpha);
  eng::draw_rectangle(v.x - 1, v.y - 1, v.x + v.w + 1, v.y + v.h + 1, false);
  eng::draw_set_alpha(old_alpha);
  eng::draw_set_colour(colour);
}

void draw_party_figures(const std::array<double, 3>& chars, double x, double y, double alpha) {
  struct Cut {
    const char* sprite;
    double left, top;
  };
  static constexpr Cut cuts[] = {{"spr_bon_idle", 0, 8},
                                 {"spr_avery_idle", 0, 2},
                                 {"spr_roui_idle", 1, 4},
                                 {"spr_melphis_idle", 0, 2},
                                 {"spr_tix_idle", 0, 2}};
  for (size_t slot = 0; slot < chars.size(); ++slot) {
    const int id = static_cast<int>(chars[slot]);
    // Ids 1 to 5 pick cuts[id - 1]. A skipped slot still keeps its space: {1, 0, 3} draws at x and
    // x + 52.
    if (id < 1 || id > 5) continue;
    const Cut& c = cuts[id - 1];
    eng::draw_sprite_part_ext(eng::sprite_find(c.sprite), 0, c.left, c.top, 26, 20, x + 26.0 * slot, y, 1, 1,
                              eng::c_white, alpha);
  }
}

eng::KindId kind_named(std::string_view name) { return eng::KindRegistry::get().find(name); }

bool exists_named(std::string_view name) {
  const eng::KindId k = kind_named(name);
  return k != eng::no_kind && eng::engine().exists_kind(k);
}

void destroy_all_named(std::string_view name) {
  const eng::KindId k = kind_named(name);
  if (k == eng::no_kind) return;
  // The alive test passes over instances that have already ended when the loop reaches them.
  for (eng::Instance* i : eng::engine().all(k))
    if (i->alive) eng::engine().destroy(*i);
}

}  // namespace screens
