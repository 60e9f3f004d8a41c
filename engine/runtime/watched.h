#pragma once
#include <cstdint>

namespace eng {

class Instance;

// What a change of a built-in field means to the frame loop.
enum WatchedChange : uint8_t {
  change_position = 1,   // the previous position and the collision grid
  change_shape = 2,      // the collision grid
  change_motion = 4,     // built-in motion
  change_animation = 8,  // frame animation
  change_timers = 16,    // the timers
  change_drawing = 32,   // what is drawn
  change_collides = 64,  // collision handlers
};

// A built-in field whose changes the engine hears of, so each pass visits
// only the instances that have work in it. It reads and computes as the
// plain value does; where a template wants the plain type, write double(x).
template <class T, uint8_t Changes>
class Watched {
 public:
  Watched(Instance* owner, T v) : owner_(owner), v_(v) {}
  Watched(const Watched& o) = default;
  operator T() const { return v_; }
  T get() const { return v_; }

  Watched& operator=(T v) {
    if (!(v == v_)) {
      v_ = v;
      note();
    }
    return *this;
  }
  Watched& operator=(const Watched& o) { return *this = o.v_; }
  template <class U>
  Watched& operator+=(U d) { return *this = static_cast<T>(v_ + d); }
  template <class U>
  Watched& operator-=(U d) { return *this = static_cast<T>(v_ - d); }
  template <class U>
  Watched& operator*=(U d) { return *this = static_cast<T>(v_ * d); }
  template <class U>
  Watched& operator/=(U d) { return *this = static_cast<T>(v_ / d); }
  Watched& operator++() { return *this = static_cast<T>(v_ + 1); }
  Watched& operator--() { return *this = static_cast<T>(v_ - 1); }
  T operator++(int) {
    const T old = v_;
    *this = static_cast<T>(v_ + 1);
    return old;
  }
  T operator--(int) {
    const T old = v_;
    *this = static_cast<T>(v_ - 1);
    return old;
  }

 private:
  inline void note();
  Instance* owner_;
  T v_;
};

}  // namespace eng
