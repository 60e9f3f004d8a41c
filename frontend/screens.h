#pragma once
// What the screens around play share: the wide-mode offset, covers over the
// view, the party figures and a kind looked up by name (for objects of other
// parts of the game that a screen only needs to find).
#include <array>
#include <string_view>

#include "engine/runtime/engine.h"

namespace screens {

// 53 in the wide mode (border mode 2), else 0: what screen-centred elements move right.
double ws();

// A black rectangle over the whole view at `alpha` (nothing at 0 or below).
void draw_view_cover(double alpha);

// The party figures: a 26×20 cut of each non-empty slot's idle sprite, 26
// pixels apart from (x, y), in party-slot order.
void draw_party_figures(const std::array<double, 3>& chars, double x, double y, double alpha);

// The kind of that name, or no_kind when it is not part of the build.
eng::KindId kind_named(std::string_view name);
// Whether an instance of the named kind exists; false when the kind is unknown.
bool exists_named(std::string_view name);
// Removes every instance of the named kind.
void destroy_all_named(std::string_view name);

}  // namespace screens
