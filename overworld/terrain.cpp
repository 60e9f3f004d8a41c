#include "overworld/terrain.h"

#include "overworld/examine.h"

QM_REGISTER_KIND(obj_platform);
QM_REGISTER_KIND(obj_water);
QM_REGISTER_KIND(obj_splash);
QM_REGISTER_KIND(obj_interactable);
QM_REGISTER_KIND(obj_interactable_solid);
QM_REGISTER_KIND(obj_collectibles);

void scr_interact(eng::Instance& thing) {
  if (auto* i = dynamic_cast<obj_interactable*>(&thing)) i->myinteract = 1;
  eng::engine().user_event(thing, 0);
}
