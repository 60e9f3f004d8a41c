#pragma once
// Small helpers shared by the field objects: sprites and kinds by name.
#include <string>

#include "core/global.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"

namespace field {

// A sprite by its manifest name; -1 when the manifest lacks it.
inline int sprite(const char* name) { return eng::engine().sprites().find(name); }
// The size of a sprite as drawn with the instance's scales (signed).
double sprite_width(const eng::Instance& inst);
double sprite_height(const eng::Instance& inst);

// Kinds of other parts of the game that the field only removes or counts,
// looked up by name so the field does not depend on their code.
eng::KindId kind_named(const char* name);
void destroy_all(const char* kind_name);
bool exists(const char* kind_name);

}  // namespace field
