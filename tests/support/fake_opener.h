#pragma once
// Puts a stand-in "xdg-open" first on the PATH that writes down the
// arguments it was given, one a line, and opens nothing.
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "tests/support/temp_dir.h"

namespace testing_support {

struct FakeOpener {
  TempDir dir;
  std::string log = dir.file("args.txt");
  std::string old_path = std::getenv("PATH") ? std::getenv("PATH") : "";
  FakeOpener() {
    const std::string script = dir.file("xdg-open");
    std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" << log << ".tmp'\nmv '"
                          << log << ".tmp' '" << log << "'\n";
    ::chmod(script.c_str(), 0755);
    setenv("PATH", (dir.path().string() + ":" + old_path).c_str(), 1);
  }
  ~FakeOpener() { setenv("PATH", old_path.c_str(), 1); }
  // What the opener was given, once it has run (waits up to five seconds).
  std::string args() {
    for (int i = 0; i < 500 && !std::filesystem::exists(log); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(log);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(log);
    return text;
  }
};

}  // namespace testing_support
