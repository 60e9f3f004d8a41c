/*
 * Asks the kind registry for a number by name and the engine for that kind's first live instance.
 */
#include "dialogue/other_kinds.h"

#include "engine/runtime/engine.h"

namespace dlg {

eng::Instance* first_of(const char* kind_name) {
  eng::KindId k = eng::KindRegistry::get().find(kind_name);
  return k == eng::no_kind ? nullptr : eng::engine().first(k);
}

bool exists_of(const char* kind_name) { return first_of(kind_name) != nullptr; }

}  // namespace dlg
