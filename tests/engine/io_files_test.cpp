/*
 * Checks that a write through eng::write_file_whole puts the new text in place as a whole or
 * leaves the old one, and that lines and numbers survive being stored as text. Tests that touch
 * the disk first make a TempSaveDir, so relative names given to the eng calls and full paths from
 * t.path() reach the same fresh folder. The failure tests set up old content, provoke an error,
 * then check the result, the old content and how many entries the folder holds. Two tests fork,
 * because file size limits and temporary names belong to a process.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>

#include "engine/io/files.h"
#include "io_temp_dir.h"

namespace fs = std::filesystem;

namespace {

// Goes round the engine's own writer, so a test's starting content doesn't depend on the code
// being tested. Binary mode keeps bytes such as CR LF as given, and the stream closes on return,
// before anything reads the file.
void put_file(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// The files of a folder, so a test sees that no temporary file stayed.
size_t files_in(const fs::path& dir) {
  // Counts entries of any type, without going into subfolders; a folder standing at the target
  // name counts as one.
  return static_cast<size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

}  // namespace

TEST(Files, WholeWriteReplacesAndMakesFolders) {
  TempSaveDir t;
  ASSERT_TRUE(eng::write_file_whole("a/b/file_ch1_0", "first"));
  EXPECT_EQ(*eng::read_file("a/b/file_ch1_0"), "first");
  ASSERT_TRUE(eng::write_file_whole("a/b/file_ch1_0", "second"));
  EXPECT_EQ(*eng::read_file("a/b/file_ch1_0"), "second");
  // Nothing is left beside the target.
  EXPECT_EQ(std::distance(fs::directory_iterator(t.dir / "a/b"), fs::directory_iterator()), 1);
}

TEST(Files, WriteCutShortByTheProducerLeavesTheOldFile) {
  TempSaveDir t;
  put_file(t.path("game.ini"), "old");
  std::string error;
  // The producer hands over some text, then returns false whatever put answered, so the write is
  // given up after output has begun.
  bool ok = eng::write_file_whole(
      "game.ini", [](const eng::FilePut& put) { return put("half of the ne") && false; }, &error);
  EXPECT_FALSE(ok);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(*eng::read_file("game.ini"), "old");
  EXPECT_EQ(files_in(t.dir), 1u) << "a temporary file was left";
}

TEST(Files, WriteCutShortByAFullDiskLeavesTheOldFile) {
  TempSaveDir t;
  put_file(t.path("file_ch1_9"), "old save");
  // A child process may write at most 1000 bytes to any file: the real write
  // fails in the middle, as on a full disk.
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    // By default this signal kills the process at the limit. Ignored, it lets the write call fail
    // with an error that the writer has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{1000, 1000};
    // Limits hold per process, so the parent and the tests after this one can still write large
    // files.
    setrlimit(RLIMIT_FSIZE, &lim);
    std::string big(200000, 'x');
    // The code is turned round: 0 means the write failed, as wanted. _exit skips destructors, so
    // the child's copy of TempSaveDir cannot remove the folder the parent still needs.
    _exit(eng::write_file_whole("file_ch1_9", big) ? 1 : 0);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  // The exit code means something only if the child ended by itself and not by a signal.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the cut-short write reported success";
  EXPECT_EQ(*eng::read_file("file_ch1_9"), "old save");
  EXPECT_EQ(files_in(t.dir), 1u) << "a temporary file was left";
}

TEST(Files, WriteOverAFolderFailsAndKeepsIt) {
  TempSaveDir t;
  // The folder is empty, so a writer that cleared the target away first could succeed; it must
  // fail and leave the folder.
  fs::create_directory(t.path("busy"));
  std::string error;
  EXPECT_FALSE(eng::write_file_whole("busy", "x", &error));
  EXPECT_TRUE(fs::is_directory(t.path("busy")));
  EXPECT_EQ(files_in(t.dir), 1u) << "a temporary file was left";
}

TEST(Files, ExistsDeleteAndReadLimits) {
  TempSaveDir t;
  EXPECT_FALSE(eng::file_exists("shortcut.url"));
  EXPECT_FALSE(eng::file_delete("shortcut.url"));
  put_file(t.path("shortcut.url"), std::string(5000, 'u'));
  EXPECT_TRUE(eng::file_exists("shortcut.url"));
  EXPECT_TRUE(eng::file_exists(t.path("shortcut.url")));  // absolute paths stand as they are
  // The limit counts the last byte allowed: 5000 bytes under a limit of 4999 give nothing at all,
  // not a cut text, while 5000 passes.
  EXPECT_FALSE(eng::read_file("shortcut.url", 4999).has_value());
  EXPECT_EQ(eng::read_file("shortcut.url", 5000)->size(), 5000u);
  fs::create_directory(t.path("folder"));
  EXPECT_FALSE(eng::file_exists("folder"));
  EXPECT_FALSE(eng::file_delete("folder"));
  EXPECT_TRUE(eng::file_delete("shortcut.url"));
  EXPECT_FALSE(eng::file_exists("shortcut.url"));
}

TEST(Files, LinesReadEveryEnding) {
  TempSaveDir t;
  struct Case {
    std::string text;
    std::vector<std::string> lines;
  };
  // A line end closes a line and does not open another: "a\nb\n" is two lines and "\n" is one
  // empty line. A last line without an end still counts, and spaces are kept.
  const Case cases[] = {
      {"", {}},
      {"\n", {""}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb", {"a", "b"}},
      {"a\n\nb\n", {"a", "", "b"}},
      {"  spaced name  \n", {"  spaced name  "}},
  };
  for (const Case& c : cases) {
    put_file(t.path("lines"), c.text);
    auto got = eng::read_lines("lines");
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, c.lines) << "text: " << c.text;
  }
  // A missing file gives no value, unlike an empty file, which gives an empty list.
  EXPECT_FALSE(eng::read_lines("missing").has_value());
}

TEST(Files, LinesRoundTripASaveSizedFile) {
  TempSaveDir t;
  std::vector<std::string> lines;
  std::mt19937 rng(5);
  std::uniform_real_distribution<double> d(0, 100);
  for (int i = 0; i < 10195; ++i) lines.push_back(i == 3 ? "??????" : eng::format_number(d(rng)));
  ASSERT_TRUE(eng::write_lines("file_ch1_0", lines));
  auto back = eng::read_lines("file_ch1_0");
  ASSERT_TRUE(back.has_value());
  EXPECT_EQ(*back, lines);
  // Takes the first, one inside and the last; index 3 would have no number to dereference.
  for (int i : {0, 100, 10194}) EXPECT_EQ(*eng::parse_number((*back)[i]), *eng::parse_number(lines[i]));
}

TEST(Files, NumbersReadBackAsWritten) {
  std::mt19937_64 rng(11);
  std::uniform_real_distribution<double> d(-1e6, 1e6);
  // 0.1 + 0.2 is 0.30000000000000004, so writing too few digits would read back as 0.3 and fail
  // the exact comparison.
  std::vector<double> values = {0, 1, -1, 0.75, 72, 1e-7, 1e300, -2.5e-300, 0.1 + 0.2};
  for (int i = 0; i < 200; ++i) values.push_back(d(rng));
  for (double v : values) {
    auto back = eng::parse_number(eng::format_number(v));
    ASSERT_TRUE(back.has_value()) << eng::format_number(v);
    EXPECT_EQ(*back, v);
  }
  EXPECT_EQ(eng::format_number(1), "1");
  EXPECT_EQ(eng::format_number(0.75), "0.75");
  // Compared as text, because -0.0 == 0 holds for doubles and would hide a stray minus sign.
  EXPECT_EQ(eng::format_number(-0.0), "0");
}

TEST(Files, TextsThatAreNotNumbers) {
  struct Case {
    const char* text;
    std::optional<double> value;
  };
  // The whole text must be one finite number, with white space allowed only around it. That is why
  // "7\r", as left by a CR LF line, reads as 7 while "12abc" and the overflowing 1e999 give
  // nothing.
  const Case cases[] = {
      {"", std::nullopt},     {"   ", std::nullopt}, {"abc", std::nullopt}, {"12abc", std::nullopt},
      {"1 2", std::nullopt},  {"nan", std::nullopt}, {"inf", std::nullopt}, {"1e999", std::nullopt},
      {" 2 ", 2.0},           {"+3", 3.0},           {"-0.5", -0.5},        {"1.000000", 1.0},
      {"7\r", 7.0},
  };
  for (const Case& c : cases) EXPECT_EQ(eng::parse_number(c.text), c.value) << "text: '" << c.text << "'";
}

TEST(Files, TwoProgramsWritingOneFileBothSucceed) {
  // Two games on one save folder write the settings file at the same time:
  // each write is whole, none fails for the other's temporary file.
  TempSaveDir t;
  pid_t kids[2];
  // Both children are started before either is waited for, so that their writes can overlap.
  for (pid_t& kid : kids) {
    kid = fork();
    ASSERT_GE(kid, 0);
    if (kid == 0) {
      int failed = 0;
      for (int i = 0; i < 300; ++i) failed += !eng::write_file_whole("true_config.ini", std::string(4000, 'a' + i % 26));
      // An exit status keeps only 8 bits, so a raw count of 256 failures would look like 0.
      _exit(failed == 0 ? 0 : 1);
    }
  }
  for (pid_t kid : kids) {
    int status = 0;
    waitpid(kid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "a write failed";
  }
  const auto text = eng::read_file("true_config.ini");
  ASSERT_TRUE(text);
  // Each write is 4000 copies of one letter, so a file mixed from two writes would differ from its
  // own first letter somewhere.
  EXPECT_EQ(*text, std::string(4000, text->front()));
  EXPECT_EQ(files_in(t.dir), 1u) << "a temporary file was left";
}

TEST(Files, ALinkOrAStaleFileAtTheTemporaryNameIsRefused) {
  TempSaveDir t;
  put_file(t.path("victim"), "not the game's");
  put_file(t.path("file_ch1_2"), "old save");
  // Must match the name the writer forms from the target and its process id; the write runs in
  // this same process, so getpid() fits.
  const std::string temp = "file_ch1_2." + std::to_string(getpid()) + ".tmp";
  // A writer that simply opened this name would follow the link and overwrite the victim.
  fs::create_symlink(t.path("victim"), t.path(temp));
  std::string error;
  EXPECT_FALSE(eng::write_file_whole("file_ch1_2", "new save", &error));
  EXPECT_NE(error.find("cannot create"), std::string::npos) << error;
  EXPECT_EQ(*eng::read_file("victim"), "not the game's");
  EXPECT_EQ(*eng::read_file("file_ch1_2"), "old save");
  EXPECT_TRUE(fs::is_symlink(t.path(temp))) << "what was there is not the writer's to remove";
  // A plain file left there is refused the same way.
  fs::remove(t.path(temp));
  put_file(t.path(temp), "half");
  EXPECT_FALSE(eng::write_file_whole("file_ch1_2", "new save"));
  EXPECT_EQ(*eng::read_file("file_ch1_2"), "old save");
  // Once the stale files are cleaned away, writing works again.
  EXPECT_EQ(eng::remove_stale_temp_files(t.dir.string()), 1);
  EXPECT_TRUE(eng::write_file_whole("file_ch1_2", "new save"));
  EXPECT_EQ(*eng::read_file("file_ch1_2"), "new save");
}
