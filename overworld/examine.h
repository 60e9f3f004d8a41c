#pragma once
// What ACTION finds in front of the leader: examinable things. A thing's
// user event 0 is its examine hook, run by scr_interact.
#include "engine/runtime/engine.h"

class obj_interactable : public eng::Instance {
  QM_KIND(obj_interactable, eng::Instance)
 public:
  double myinteract = 0;
};
// An examinable that is found before any other in the examine box.
class obj_interactable_solid : public obj_interactable {
  QM_KIND(obj_interactable_solid, obj_interactable)
};
// Collectibles: the grab reach collects them (user event 0).
class obj_collectibles : public eng::Instance {
  QM_KIND(obj_collectibles, eng::Instance)
};

// Runs the examine hook of a thing.
void scr_interact(eng::Instance& thing);
