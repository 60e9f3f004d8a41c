// roomlint ORDER_FILE ROOM_DIR: lints the rooms; prints one line a fault and
// exits 1 when there is any.
#include <iostream>

#include "tools/roomlint/roomlint.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: roomlint ORDER_FILE ROOM_DIR\n";
    return 2;
  }
  const auto faults = roomlint::lint(argv[1], argv[2], roomlint::Options{});
  for (const auto& f : faults) std::cout << (f.room.empty() ? "" : f.room + ": ") << f.text << "\n";
  if (faults.empty()) std::cout << "roomlint: every room passes\n";
  return faults.empty() ? 0 : 1;
}
