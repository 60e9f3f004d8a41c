#pragma once
// Kinds that other subsystems own and the dialogue only looks at (the
// leader, the transition walk, the fade-in cover), found by name so that
// the dialogue does not depend on their code.
namespace eng {
class Instance;
}

namespace dlg {

// The first live instance of a kind named by the game (null when the kind
// is not part of the game or none lives).
eng::Instance* first_of(const char* kind_name);
bool exists_of(const char* kind_name);

}  // namespace dlg
