/*
 * Keeps the table of object kinds, where a kind's id is its index, and makes instances from it.
 * Registration stores parents only by name; the first query that needs ancestry links the names
 * and builds the ancestor and family tables, and a later registration makes them stale again.
 */
#include "engine/runtime/kind.h"

#include <stdexcept>

#include "engine/runtime/instance.h"

namespace eng {

KindRegistry& KindRegistry::get() {
  // Built on first use, so static registration objects in other source files can call it in
  // whatever order they are initialised.
  static KindRegistry registry;
  return registry;
}

KindId KindRegistry::add(std::string_view name, std::string_view parent, Factory make, uint32_t handlers) {
  // The first registration of a name wins; a repeat gets the same id and its parent, factory and
  // handlers are ignored.
  if (KindId existing = find(name); existing != no_kind) return existing;
  kinds_.push_back(Kind{std::string(name), std::string(parent), no_kind, std::move(make), handlers});
  // A child may be registered before its parent, so linking waits until a query needs it.
  resolved_ = false;
  return static_cast<KindId>(kinds_.size() - 1);
}

KindId KindRegistry::find(std::string_view name) const {
  for (size_t i = 0; i < kinds_.size(); ++i)
    if (kinds_[i].name == name) return static_cast<KindId>(i);
  return no_kind;
}

const std::string& KindRegistry::name(KindId k) const {
  static const std::string none = "(none)";
  return k >= 0 && k < count() ? kinds_[k].name : none;
}

KindId KindRegistry::parent(KindId k) const {
  resolve();
  return k >= 0 && k < count() ? kinds_[k].parent : no_kind;
}

void KindRegistry::resolve() const {
  if (resolved_) return;
  auto& self = const_cast<KindRegistry&>(*this);
  const int n = count();
  for (auto& k : self.kinds_) k.parent = k.parent_name.empty() ? no_kind : find(k.parent_name);
  ancestors_.assign(static_cast<size_t>(n) * n, 0);
  family_.assign(n, {});
  for (int k = 0; k < n; ++k) {
    // Bounds the walk, which would never end if parent names formed a loop.
    int guard = 0;
    for (KindId a = k; a != no_kind && guard <= n; a = kinds_[a].parent, ++guard) {
      // Row k, column a: with 3 kinds, kind 2 descending from kind 0 sets entry 2 * 3 + 0 = 6.
      ancestors_[static_cast<size_t>(k) * n + a] = 1;
      family_[a].push_back(k);
    }
  }
  resolved_ = true;
}

const std::vector<KindId>& KindRegistry::family(KindId k) const {
  static const std::vector<KindId> empty;
  if (k < 0 || k >= count()) return empty;
  resolve();
  return family_[k];
}

std::unique_ptr<Instance> KindRegistry::make(KindId k) const {
  if (k < 0 || k >= count()) return nullptr;
  auto inst = kinds_[k].make();
  // Set after the factory returns, so a kind's constructor still sees no_kind.
  inst->kind = k;
  return inst;
}

}  // namespace eng
