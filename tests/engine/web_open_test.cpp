/*
 * Calls the platform's open_default with a FakeOpener in place and reads back what the opener was
 * given. One test covers targets that must arrive unchanged, the other those that must be refused
 * before an opener starts.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/runtime/platform.h"
#include "tests/support/fake_opener.h"
#include "tests/support/temp_dir.h"

using testing_support::FakeOpener;

TEST(OpenDefault, TheHandlerGetsOneArgumentAndNoShell) {
  FakeOpener opener;
  testing_support::TempDir files;
  const std::string trap = files.file("ran");
  const std::string shortcut = files.write("shortcut.url", "[InternetShortcut]\nURL=https://example.com/\n");
  // A file whose name is itself a shell command: if a shell expanded it, the file at trap would
  // appear.
  const std::string odd = files.write("$(touch " + trap + ")", "");
  for (const std::string& target : {std::string("https://example.com/store?a=1;touch " + trap + "&b=`id`"), shortcut, odd}) {
    ASSERT_TRUE(eng::platform().open_default(target)) << target;
    // Equality with the whole text also rules out a target split at its spaces.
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
  // The log would exist if the opener had been started even once.
  EXPECT_FALSE(std::filesystem::exists(opener.log));
}
