/*
 * Gathers the room's spiders and switches them between held and free through their cutscene, web
 * and dir fields, so scenes can handle them as plain engine instances.
 */
#include "story/kofcy_links.h"

#include "battle/obj_wevr_enemy.h"
#include "engine/runtime/collision.h"

namespace {
eng::Engine& E() { return eng::engine(); }
}  // namespace

std::vector<eng::Instance*> scene_spiders() {
  std::vector<eng::Instance*> out;
  E().with<obj_wevr_enemy>([&](obj_wevr_enemy& s) { out.push_back(&s); });
  return out;
}

void spider_hold(eng::Instance& spider, double y) {
  // The cast is unchecked: the instance must be an obj_wevr_enemy, as those from scene_spiders()
  // are.
  auto& s = static_cast<obj_wevr_enemy&>(spider);
  s.cutscene = 1;
  s.y = y;
  E().collision().moved(s);
}

void spider_release(eng::Instance& spider) {
  auto& s = static_cast<obj_wevr_enemy&>(spider);
  s.cutscene = 0;
  s.web = 0;
  s.dir = -1;
}

bool spider_landed(const eng::Instance& spider) {
  const auto& s = static_cast<const obj_wevr_enemy&>(spider);
  return s.web == 0 && s.grounded == 1;
}

bool spider_held(const eng::Instance& spider) { return static_cast<const obj_wevr_enemy&>(spider).cutscene == 1; }
