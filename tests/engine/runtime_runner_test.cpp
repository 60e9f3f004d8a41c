// The headless runner: a run is a function of its seed and its input script.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "engine/runtime/engine.h"
#include "engine/runtime/runner.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Written by the wanderer and read by the dump_globals hook. It outlives a run: a second run in
// the same process begins with the last value, until the first on_update overwrites it.
double wander_x = 0;
std::string wander_name = "Mira";

// Wanders at random, faster while Z is held, and leaves crumbs.
class fx_wanderer : public eng::Instance {
  QM_KIND(fx_wanderer, eng::Instance)
 public:
  void on_update() override {
    auto& e = eng::engine();
    // One number is drawn per update whether or not Z is held, so the key changes the length of a
    // step but not the random sequence: a draw of 2 moves x by 2, or by 6 with Z.
    x += static_cast<double>(e.random().irandom_range(-2, 2)) * (e.input().key_held(SDLK_z) ? 3 : 1);
    wander_x = x;
    if (e.input().key_pressed(SDLK_x)) e.create("fx_crumb", x, y);
    // A run longer than 50 frames therefore ends in room_two, while a shorter one never leaves
    // room_one. The tests choose their frame counts by this.
    if (e.frame() == 50) e.goto_room("room_two");
  }
};
QM_REGISTER_KIND(fx_wanderer);
class fx_crumb : public eng::Instance {
  QM_KIND(fx_crumb, eng::Instance)
};
QM_REGISTER_KIND(fx_crumb);

// Writes a two-room game into a temporary folder and supplies the hooks for run_main. The start
// hook captures this, so a MiniGame must not be copied or moved once it is built.
struct MiniGame {
  TempDir dir;
  eng::GameHooks hooks;
  MiniGame() {
    const std::string room = R"({"layers": [{"type": "objectgroup", "objects": [
      {"id": 1, "class": "fx_wanderer", "x": 100, "y": 50, "properties": [{"name": "persistent", "value": 1}]}]}]})";
    dir.write("rooms/room_one.tmj", room);
    dir.write("rooms/room_two.tmj", R"({"layers": []})");
    dir.write("rooms/order.txt", "room_one\nroom_two\n");
    hooks.start = [this](eng::Engine& e, const eng::RunOptions&) {
      std::string error;
      if (!e.load_room_order(dir.file("rooms/order.txt"), dir.file("rooms"), error)) return false;
      if (!e.enter_room(0)) return false;
      // Needs the wanderer that room_one.tmj places, since the result of first() is used
      // unchecked. The flag is set before the first frame, in time for the room change.
      e.first(eng::kind_of<fx_wanderer>())->persistent = true;
      return true;
    };
    hooks.dump_globals = [] { return nlohmann::json{{"wander_x", wander_x}, {"name", wander_name}}; };
  }
  // The run in a child process that may write at most `bytes` to any file,
  // as on a nearly full disk; its exit code.
  int run_on_full_disk(std::vector<std::string> args, rlim_t bytes) {
    // Empties the stdio buffers before the fork. Otherwise the child would inherit pending text
    // and could print it a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      // By default this signal kills a process that writes past its file size limit. Ignored, it
      // leaves the write to fail with an error, which the runner can turn into an exit code.
      std::signal(SIGXFSZ, SIG_IGN);
      // Soft and hard limit are the same. They bind only the child, so the test can go on writing
      // files of any size.
      rlimit lim{bytes, bytes};
      setrlimit(RLIMIT_FSIZE, &lim);
      // Leaves without static destructors or a return into the test body, which belong to the
      // parent. The MiniGame's destructor must not run here as well.
      _exit(run(std::move(args)));
    }
    int status = 0;
    waitpid(pid, &status, 0);
    // A child killed by a signal gives 128 plus its number, for example 139 for signal 11, so a
    // crash is not mistaken for the expected 1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }
  int run(std::vector<std::string> args) {
    args.insert(args.begin(), "quellmarsh");
    // The pointers are taken only after the program name is inserted, because the insertion may
    // move the strings. args must stay unchanged until run_main returns.
    std::vector<const char*> argv;
    for (auto& a : args) argv.push_back(a.c_str());
    return eng::run_main(static_cast<int>(argv.size()), argv.data(), hooks);
  }
};

TEST(Runner, SameSeedAndScriptGiveTheSameDump) {
  MiniGame game;
  // The X taps at frames 40 and 60 lie on both sides of the room change at frame 50, so one crumb
  // is dropped in each room.
  const auto script = game.dir.write("in.txt", "10 tap Z 20\n40 tap X\n60 tap X\n70 press Z\n");
  auto dump = [&](const std::string& seed, const std::string& name) {
    const std::string file = game.dir.file(name);
    EXPECT_EQ(game.run({"--headless", "--frames", "120", "--seed", seed, "--input", script, "--dump-state", file}), 0);
    return testing_support::read_file(file);
  };
  // All three runs share this process, so equal dumps also show that the first run leaves nothing
  // behind that alters the second.
  const std::string first = dump("5", "a.json"), second = dump("5", "b.json"), other = dump("6", "c.json");
  EXPECT_EQ(first, second);
  // Without this, a runner that ignored the seed would pass as well.
  EXPECT_NE(first, other);
  const auto j = nlohmann::json::parse(first);
  EXPECT_EQ(j["frame"], 120);
  EXPECT_EQ(j["room"], "room_two");
  // Counted from zero in the order of order.txt.
  EXPECT_EQ(j["room_index"], 1);
  EXPECT_TRUE(j["globals"]["wander_x"].is_number());
  EXPECT_EQ(j["instances"]["fx_wanderer"], 1);  // persistent, so it came along
  EXPECT_EQ(j["instances"]["fx_crumb"], 1);  // the crumb of frame 40 stayed in room_one
}

TEST(Runner, RecordedInputReplaysTheSameRun) {
  MiniGame game;
  const auto script = game.dir.write("in.txt", "3 tap X\n5 press Z\n30 release Z\n31 tap X 4\n");
  const auto rec = game.dir.file("rec.txt");
  // Must succeed before the replay, which takes the file recorded here as its input script. The
  // dumps are compared, not the two scripts, so the recording may word the same input differently.
  ASSERT_EQ(game.run({"--headless", "--frames", "45", "--seed", "1", "--input", script, "--record", rec,
                      "--dump-state", game.dir.file("a.json")}), 0);
  ASSERT_EQ(game.run({"--headless", "--frames", "45", "--seed", "1", "--input", rec, "--dump-state",
                      game.dir.file("b.json")}), 0);
  EXPECT_EQ(testing_support::read_file(game.dir.file("a.json")), testing_support::read_file(game.dir.file("b.json")));
}

TEST(Runner, BadScriptAndUnknownOptionExitWithTwo) {
  MiniGame game;
  // The first line is valid, so the message has to name the line that failed, counted from one.
  const auto bad = game.dir.write("bad.txt", "1 press Z\n2 squeeze Z\n");
  testing::internal::CaptureStderr();
  EXPECT_EQ(game.run({"--headless", "--input", bad}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("line 2"), std::string::npos);
  testing::internal::CaptureStderr();
  EXPECT_EQ(game.run({"--wings"}), 2);
  EXPECT_NE(testing::internal::GetCapturedStderr().find("usage:"), std::string::npos);
}

TEST(Runner, AnOutputThatCannotBeWrittenExitsWithOne) {
  // A test or a script relying on the picture or the dump learns that it is missing.
  MiniGame game;
  const std::string nowhere = game.dir.file("no/such/folder/");
  testing::internal::CaptureStderr();
  EXPECT_EQ(game.run({"--headless", "--frames", "5", "--screenshot", "2:" + nowhere + "a.png"}), 1);
  EXPECT_EQ(game.run({"--headless", "--frames", "5", "--dump-state", nowhere + "d.json"}), 1);
  // The run ends after 5 frames and never reaches frame 9. A picture that was asked for but never
  // taken counts as a failure too.
  EXPECT_EQ(game.run({"--headless", "--frames", "5", "--screenshot", "9:" + game.dir.file("late.png")}), 1);
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_NE(said.find("a.png"), std::string::npos);
  EXPECT_NE(said.find("late.png not written"), std::string::npos);
  // The same option with a folder that exists succeeds, so the failures above come from the path
  // and the frame number.
  EXPECT_EQ(game.run({"--headless", "--frames", "5", "--screenshot", "2:" + game.dir.file("a.png")}), 0);
}

TEST(Runner, OutputsOnAFullDiskExitWithOneAndKeepTheOldFiles) {
  MiniGame game;
  const std::string shot = game.dir.write("shot.png", "old picture"), rec = game.dir.write("rec.txt", "old input\n");
  std::string taps;
  // Taps on the odd frames 1 to 399 make 200 lines, 1945 bytes in this form, so that the recording
  // outgrows the 1000 bytes allowed below. The 410 frames of that run reach past the last tap.
  for (int f = 1; f < 400; f += 2) taps += std::to_string(f) + " tap X\n";
  const std::string script = game.dir.write("in.txt", taps);
  EXPECT_EQ(game.run_on_full_disk({"--headless", "--frames", "5", "--renderer", "software", "--screenshot",
                                   "2:" + shot}, 1000), 1);
  EXPECT_EQ(game.run_on_full_disk({"--headless", "--frames", "410", "--input", script, "--record", rec}, 1000), 1);
  EXPECT_EQ(testing_support::read_file(shot), "old picture");
  EXPECT_EQ(testing_support::read_file(rec), "old input\n");
  // Nothing half-written stays beside them.
  size_t files = 0;
  // A folder adds 0 and a regular file 1, so a leftover at any depth would raise the sum.
  for (const auto& f : std::filesystem::recursive_directory_iterator(game.dir.path())) files += f.is_regular_file();
  EXPECT_EQ(files, 6u);  // the rooms, the order, the script and the two old files
}

TEST(Runner, TheDumpReplacesBytesThatAreNotUtf8) {
  MiniGame game;
  wander_name = "Andr\xE9 \xFF";  // Latin-1, as an old save may hold it
  const std::string file = game.dir.file("d.json");
  EXPECT_EQ(game.run({"--headless", "--frames", "3", "--dump-state", file}), 0);
  // The name is shared by all tests in the process, so it is put back before an assertion can end
  // this one.
  wander_name = "Mira";
  // The last argument turns exceptions off: bad JSON gives a discarded value, which the next line
  // checks.
  const auto j = nlohmann::json::parse(testing_support::read_file(file), nullptr, false);
  ASSERT_FALSE(j.is_discarded());
  // 0xE9 would open a three-byte sequence, but a space follows. Only the byte itself is replaced,
  // and the space survives.
  EXPECT_EQ(j["globals"]["name"], "Andr\uFFFD \uFFFD");
}

TEST(Runner, InputThatIsNoScriptFileExitsWithTwo) {
  MiniGame game;
  const std::string big = game.dir.file("big.txt");
  // The first line is a valid script and the file is one byte over the limit, so only its size can
  // be the reason for the refusal.
  std::filesystem::resize_file(game.dir.write("big.txt", "1 press Z\n"), eng::InputScript::max_file_bytes + 1);
  const struct {
    std::string file, said;
  } cases[] = {
      {"/dev/zero", "not a regular file"},
      {game.dir.path().string(), "not a regular file"},
      {big, "larger than the limit"},
      {game.dir.file("missing.txt"), "cannot be opened"},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(game.run({"--headless", "--frames", "3", "--input", c.file}), 2) << c.file;
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find(c.said), std::string::npos) << c.file << ": " << said;
  }
}

TEST(Runner, StartUpRemovesTheTemporaryFilesOfKilledWrites) {
  MiniGame game;
  const auto saves = game.dir.path() / "saves";
  // Left by runs that are gone (no process has these numbers), and by this very process.
  const std::string stale[] = {"file_ch1_0.2147483646.tmp", "game.ini.2147483645.tmp",
                               "true_config.ini." + std::to_string(getpid()) + ".tmp"};
  for (const auto& name : stale) game.dir.write("saves/" + name, "half");
  // The link must go but its target must stay, which is why the content of order.txt is compared
  // after the run.
  std::filesystem::create_symlink(game.dir.file("rooms/order.txt"), saves / "config_0.ini.2147483644.tmp");
  // Another game on the folder, still running, and files that are not the game's own.
  const std::string kept[] = {"game.ini." + std::to_string(getppid()) + ".tmp", "notes.tmp", "file_ch1_0.tmp",
                              "file_ch1_0"};
  for (const auto& name : kept) game.dir.write("saves/" + name, "keep");
  EXPECT_EQ(game.run({"--headless", "--frames", "2", "--savedir", saves.string()}), 0);
  for (const auto& name : stale) EXPECT_FALSE(std::filesystem::exists(saves / name)) << name;
  // exists() follows links, so the link itself is looked up with is_symlink().
  EXPECT_FALSE(std::filesystem::is_symlink(saves / "config_0.ini.2147483644.tmp"));
  EXPECT_EQ(testing_support::read_file(game.dir.file("rooms/order.txt")), "room_one\nroom_two\n");
  for (const auto& name : kept) EXPECT_TRUE(std::filesystem::exists(saves / name)) << name;
}

}  // namespace
