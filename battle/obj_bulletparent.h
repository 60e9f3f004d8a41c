#pragma once
// The bullet contract: every bullet and hazard derives from obj_bulletparent
// and carries `active`, `target` and `damage`. The leader fires its user
// event 0 when it touches one.
#include "core/party.h"
#include "engine/runtime/instance.h"

class obj_bulletparent : public eng::Instance, public AttackerFields {
  QM_KIND(obj_bulletparent, eng::Instance)
 public:
  double active = 1;
  // 0: the touch of a hazard: target 4 hurts everybody by the field rule,
  // any other target by the battle rule.
  void on_user_event(int n) override;
};

// The base of the bullet generators; the end of an enemy phase removes them.
class obj_bulletgenparent : public eng::Instance {
  QM_KIND(obj_bulletgenparent, eng::Instance)
};
