/*
 * Looks up sprites and kinds by name, so callers can ask about parts of the game they do not
 * include. Sizes come out negative when the instance's scale is negative.
 */
#include "overworld/field.h"

namespace field {

double sprite_width(const eng::Instance& inst) {
  const eng::SpriteInfo* s = eng::engine().sprites().get(inst.sprite_index);
  return s ? s->width * inst.image_xscale : 0;
}

double sprite_height(const eng::Instance& inst) {
  const eng::SpriteInfo* s = eng::engine().sprites().get(inst.sprite_index);
  return s ? s->height * inst.image_yscale : 0;
}

eng::KindId kind_named(const char* name) { return eng::KindRegistry::get().find(name); }

void destroy_all(const char* kind_name) {
  const eng::KindId k = kind_named(kind_name);
  // An unregistered name counts as having no instances, so removing it does nothing.
  if (k == eng::no_kind) return;
  for (eng::Instance* i : eng::engine().all(k))
    if (i->alive) eng::engine().destroy(*i);
}

bool exists(const char* kind_name) {
  const eng::KindId k = kind_named(kind_name);
  return k != eng::no_kind && eng::engine().exists_kind(k);
}

}  // namespace field
