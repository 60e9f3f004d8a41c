#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/runtime/platform.h"
#include "tests/support/temp_dir.h"

namespace {

// Puts a stand-in "xdg-open" first on the PATH that writes down the
// arguments it was given, one a line, and opens nothing.
struct FakeOpener {
  testing_support::TempDir dir;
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

}  // namespace

TEST(OpenDefault, TheHandlerGetsOneArgumentAndNoShell) {
  FakeOpener opener;
  testing_support::TempDir files;
  const std::string trap = files.file("ran");
  const std::string shortcut = files.write("shortcut.url", "[InternetShortcut]\nURL=https://example.com/\n");
  const std::string odd = files.write("$(touch " + trap + ")", "");
  for (const std::string& target : {std::string("https://example.com/store?a=1;touch " + trap + "&b=`id`"), shortcut, odd}) {
    ASSERT_TRUE(eng::platform().open_default(target)) << target;
    EXPECT_EQ(opener.args(), target + "\n");
  }
  EXPECT_FALSE(std::filesystem::exists(trap)) << "a text ran as a command";
}

TEST(OpenDefault, RefusesWhatIsNeitherAnAddressNorAFile) {
  FakeOpener opener;
  testing_support::TempDir files;
  for (const std::string& target : {std::string(""), std::string("-h"), std::string("--help"),
                                    std::string("http://example.com/"), std::string("file:///etc/passwd"),
                                    std::string("javascript:alert(1)"), std::string("mailto:someone@example.com"),
                                    files.path().string(), files.file("missing.url")})
    EXPECT_FALSE(eng::platform().open_default(target)) << target;
  EXPECT_FALSE(std::filesystem::exists(opener.log));
}
