#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Instance;
using KindId = int;
constexpr KindId no_kind = -1;

// The handlers a kind overrides, so a pass visits only the kinds it concerns.
enum HandlerBit : uint32_t {
  handles_begin_update = 1u << 0,
  handles_update = 1u << 1,
  handles_end_update = 1u << 2,
  handles_draw_begin = 1u << 3,
  handles_draw = 1u << 4,
  handles_draw_end = 1u << 5,
  handles_draw_screen = 1u << 6,
  handles_pre_draw = 1u << 7,
  handles_post_draw = 1u << 8,
  handles_animation_end = 1u << 9,
  handles_everything = ~0u,
};

// Every object kind, registered by name with its parent kind, so rooms make
// instances by name and kind queries include descendants.
class KindRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Instance>()>;

  static KindRegistry& get();

  // Called from static registration objects; parent may be empty for a root
  // kind. `handlers` are the HandlerBits of what the kind overrides; a kind
  // added without them is taken to handle everything.
  KindId add(std::string_view name, std::string_view parent, Factory make, uint32_t handlers = handles_everything);
  uint32_t handlers(KindId k) const { return k >= 0 && k < count() ? kinds_[k].handlers : handles_everything; }

  KindId find(std::string_view name) const;  // no_kind when unknown
  const std::string& name(KindId k) const;
  KindId parent(KindId k) const;
  bool is_a(KindId k, KindId ancestor) const {
    if (!resolved_) resolve();
    return k >= 0 && ancestor >= 0 && k < count() && ancestor < count() &&
           ancestors_[static_cast<size_t>(k) * kinds_.size() + ancestor];
  }
  // Every kind that is `k` or descends from it.
  const std::vector<KindId>& family(KindId k) const;
  int count() const { return static_cast<int>(kinds_.size()); }
  std::unique_ptr<Instance> make(KindId k) const;

 private:
  struct Kind {
    std::string name;
    std::string parent_name;
    KindId parent = no_kind;
    Factory make;
    uint32_t handlers = handles_everything;
  };
  void resolve() const;

  std::vector<Kind> kinds_;
  mutable bool resolved_ = false;
  mutable std::vector<uint8_t> ancestors_;  // k * count + ancestor
  mutable std::vector<std::vector<KindId>> family_;
};

// Kind id of a class that declared itself with QM_KIND.
template <class T>
KindId kind_of() {
  static const KindId id = KindRegistry::get().find(T::kind_name);
  return id;
}

// Which handlers a kind class overrides: a handler that no class between
// Instance and T overrides is still Instance's own. A friend of every kind,
// so handlers declared private are seen too.
struct KindHandlers {
  template <class T>
  static uint32_t of();
};

template <class T>
struct KindRegistration {
  explicit KindRegistration(std::string_view parent) {
    KindRegistry::get().add(T::kind_name, parent, [] { return std::make_unique<T>(); }, KindHandlers::of<T>());
  }
};

}  // namespace eng

// Inside a class body: names the kind and its parent class.
//   class obj_door_a : public obj_doorparent { QM_KIND(obj_door_a, obj_doorparent) ... };
#define QM_KIND(NAME, PARENT)                                  \
 public:                                                       \
  static constexpr std::string_view kind_name = #NAME;         \
  static constexpr std::string_view parent_kind_name = PARENT::kind_name; \
  friend struct ::eng::KindHandlers;                           \
                                                               \
 private:

// In one source file: registers the kind so rooms can make it by name.
#define QM_REGISTER_KIND(NAME) \
  static const ::eng::KindRegistration<NAME> qm_kind_registration_##NAME{NAME::parent_kind_name}
