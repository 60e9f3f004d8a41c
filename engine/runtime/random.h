#pragma once
#include <cstdint>
#include <random>
#include <vector>

namespace eng {

// The one seeded generator of the engine. Nothing else makes random numbers.
class Random {
 public:
  explicit Random(uint64_t seed = 1) : gen_(seed) {}
  void seed(uint64_t s) { gen_.seed(s); }
  // Whole number in [lo, hi], both ends included.
  int64_t irandom_range(int64_t lo, int64_t hi);
  // Whole number in [0, n].
  int64_t irandom(int64_t n) { return irandom_range(0, n); }
  // Real in [lo, hi).
  double random_range(double lo, double hi);
  // Real in [0, n).
  double random(double n) { return random_range(0, n); }
  template <class T>
  const T& choose(const std::vector<T>& options) {
    return options[static_cast<size_t>(irandom_range(0, static_cast<int64_t>(options.size()) - 1))];
  }
  template <class T>
  void shuffle(std::vector<T>& v) {
    for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[static_cast<size_t>(irandom_range(0, i - 1))]);
  }

 private:
  std::mt19937_64 gen_;
};

}  // namespace eng
