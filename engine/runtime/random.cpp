#include "engine/runtime/random.h"

namespace eng {

// Own arithmetic over the raw 64-bit output, so the sequence is the same
// on every standard library.
int64_t Random::irandom_range(int64_t lo, int64_t hi) {
  if (hi < lo) std::swap(lo, hi);
  const uint64_t span = static_cast<uint64_t>(hi - lo) + 1;
  if (span == 0) return static_cast<int64_t>(gen_());
  const uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  uint64_t r;
  do r = gen_();
  while (r >= limit);
  return lo + static_cast<int64_t>(r % span);
}

double Random::random_range(double lo, double hi) {
  const double unit = static_cast<double>(gen_() >> 11) * (1.0 / 9007199254740992.0);  // [0, 1)
  return lo + (hi - lo) * unit;
}

}  // namespace eng
