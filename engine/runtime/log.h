#pragma once
#include <string_view>

namespace eng {

// One line to the log (standard error, and a capture buffer in tests).
void log_line(std::string_view text);

// Tests capture the log to assert on it.
void log_capture_begin();
std::string log_capture_end();

}  // namespace eng
