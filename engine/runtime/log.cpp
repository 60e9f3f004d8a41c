/*
 * Sends each log line either to standard error or, between log_capture_begin and log_capture_end,
 * into a string that the latter hands over.
 */
#include "engine/runtime/log.h"

#include <cstdio>
#include <string>

namespace eng {
namespace {
bool capturing = false;
std::string captured;
}  // namespace

void log_line(std::string_view text) {
  if (capturing) {
    captured.append(text);
    captured.push_back('\n');
    return;
  }
  // The explicit length is needed because a string_view need not end in a null character.
  std::fprintf(stderr, "%.*s\n", static_cast<int>(text.size()), text.data());
}

void log_capture_begin() {
  capturing = true;
  captured.clear();
}

std::string log_capture_end() {
  capturing = false;
  return std::move(captured);
}

}  // namespace eng
