// The online session: when the sign-in and the pings go out, what a success
// answer changes, what reaches the service and what never reaches the log.
#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <thread>

#include "engine/io/ini_file.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/platform.h"
#include "engine/web/md5.h"
#include "engine/web/web_client.h"
#include "frontend/gj_controller.h"
#include "tests/engine/web_loopback_server.h"
#include "tests/support/temp_dir.h"

namespace {

// Answers from a map in place of the real environment, so settings on the machine running the
// tests can't leak in. A name that isn't in the map gives an empty string.
class EnvPlatform : public eng::Platform {
 public:
  std::map<std::string, std::string> vars;
  std::string env(const std::string& name) const override {
    auto it = vars.find(name);
    return it == vars.end() ? std::string() : it->second;
  }
};

// A save folder and the game's settings, for one test.
struct Online {
  testing_support::TempDir dir;
  EnvPlatform* platform = nullptr;
  eng::Engine engine;
  // Names under .invalid are reserved and don't resolve, so the default address can't reach a real
  // service.
  explicit Online(bool configured, const std::string& base = "https://service.invalid/api/game/v1") {
    auto p = std::make_unique<EnvPlatform>();
    // Ownership moves to set_platform below; this borrowed pointer lets a test change the
    // variables later, and is good until the destructor installs another platform.
    platform = p.get();
    p->set_save_dir(dir.path().string());
    if (configured) {
      p->vars["QM_GJ_GAME_ID"] = "4711";
      p->vars["QM_GJ_PRIVATE_KEY"] = "the-private-key";
      p->vars["QM_GJ_API_BASE"] = base;
    }
    eng::set_platform(std::move(p));
    // The player's name and token are written even when the game isn't configured, so silence in
    // those cases comes from the missing game settings and not from a missing player.
    dir.write("true_config.ini", "[GAMEJOLT]\nUSERNAME=alice\nTOKEN=tok3n-secret\n");
  }
  ~Online() {
    // Runs before the members are destroyed. make_client is shared by the whole program, so a fake
    // left in place would reach the next test.
    GJ_controller::make_client = saved;
    eng::set_platform(std::make_unique<eng::Platform>());
  }
  // The initialiser copies the factory while the fixture is being built, before a test body can
  // replace it.
  std::unique_ptr<GameApi> (*saved)(eng::InstanceId) = GJ_controller::make_client;
};

// Records the frame of every call.
struct Calls {
  std::vector<std::pair<std::string, uint64_t>> list;
  std::vector<uint64_t> of(const std::string& what) const {
    std::vector<uint64_t> out;
    for (const auto& c : list)
      if (c.first == what) out.push_back(c.second);
    return out;
  }
};
// make_client is a plain function pointer, so the lambda that builds the fake can't capture
// anything; the fake finds its record through this pointer.
Calls* calls = nullptr;

class FakeApi : public GameApi {
 public:
  void setup(const GameApiSettings&) override { note("setup"); }
  // Each request returns its own fixed id after noting the frame. The controller must match an
  // answer by that id: 7 is the sign-in, 9 a ping.
  int sign_in(const std::string&, const std::string&) override { return note("sign_in"), 7; }
  int open_session() override { return note("open"), 8; }
  int ping_active() override { return note("ping"), 9; }
  int data_fetch(const std::string&) override { return note("data"), 10; }
  int user_fetch(const std::string&) override { return note("user"), 11; }
  std::string signed_in_user() const override { return "alice"; }
  bool answer_success(const eng::AsyncEvent& ev) override { return ev.ok; }

 private:
  // Frames counted from the controller's creation: the first step is frame 1.
  void note(const char* what) { calls->list.push_back({what, eng::engine().frame() + 1}); }
};

TEST(Online, SignInAndPingTimetable) {
  struct Case {
    const char* what;
    bool configured;
    int answer_frame;  // the answer comes after this frame (-1 none)
    bool answer_ok;
    std::vector<uint64_t> sign_in, pings, opens;
  };
  // Sign-in goes out at frame 240. Without a success the first ping follows 300 frames later, at
  // 540, then one each 1800 frames: 2340 and 4140. A success after frame 300 restarts the wait, so
  // the pings come at 300 + 1800 = 2100 and at 3900, and the session opens at once, noted as frame
  // 301 because the fake adds one to the finished frame count.
  const Case cases[] = {
      {"no answer", true, -1, false, {240}, {540, 2340, 4140}, {}},
      {"success at 300", true, 300, true, {240}, {2100, 3900}, {301}},
      {"failure at 300", true, 300, false, {240}, {540, 2340, 4140}, {}},
      {"an answer to another request", true, 300, true, {240}, {540, 2340, 4140}, {}},
      {"no game settings", false, -1, false, {}, {}, {}},
  };
  for (const Case& c : cases) {
    Online o(c.configured);
    Calls record;
    calls = &record;
    GJ_controller::make_client = [](eng::InstanceId) -> std::unique_ptr<GameApi> { return std::make_unique<FakeApi>(); };
    auto* g = o.engine.create<GJ_controller>(0, 0);
    while (o.engine.frame() < 4200) {
      // The answer is handed over between two frames, after frame 300 has finished and before 301
      // starts. An answer_frame of -1 matches no frame.
      if (static_cast<int>(o.engine.frame()) == c.answer_frame) {
        eng::AsyncEvent ev;
        ev.type = "http";
        ev.ok = c.answer_ok;
        // The foreign answer is a success too, so its id alone must keep it from opening a
        // session.
        ev.request_id = std::string(c.what) == "an answer to another request" ? 9 : 7;
        g->on_async(ev);
      }
      o.engine.step();
    }
    EXPECT_EQ(record.of("sign_in"), c.sign_in) << c.what;
    EXPECT_EQ(record.of("ping"), c.pings) << c.what;
    EXPECT_EQ(record.of("open"), c.opens) << c.what;
    EXPECT_EQ(record.of("data").size(), c.opens.size()) << "logincount asked with the session; " << c.what;
    EXPECT_EQ(record.of("user").size(), c.opens.size()) << c.what;
    // The record dies with this pass of the loop, so the pointer must not outlive it.
    calls = nullptr;
  }
}

// Steps with a little wait between frames, so the loopback answers come, until `done` or 4 s.
template <class F>
bool step_until(eng::Engine& e, F&& done) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(4);
  while (!done() && std::chrono::steady_clock::now() < until) {
    e.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // Asked once more, so a condition met by the very last step still counts.
  return done();
}

TEST(Online, AgainstTheLoopbackService) {
  LoopbackServer server;
  server.answer = [](const std::string& path) -> std::string {
    // rfind with position 0 is a prefix test: paths under the API base get a success, others an
    // empty answer.
    return path.rfind("/api/game/v1/", 0) == 0 ? R"({"response":{"success":"true"}})" : "";
  };
  Online o(true, server.url("/api/game/v1"));
  eng::set_web(std::make_unique<eng::WebClient>());
  ASSERT_TRUE(eng::web().allow_loopback_origin(server.origin()));
  o.engine.add_service(&eng::web());
  // Capture starts before the controller exists, so lines logged during its creation are searched
  // for secrets as well.
  eng::log_capture_begin();
  auto* g = o.engine.create<GJ_controller>(0, 0);
  while (o.engine.frame() < 239) o.engine.step();
  EXPECT_EQ(server.connections(), 0) << "nothing before the sign-in";
  o.engine.step();
  EXPECT_GE(g->loginrequest, 1) << "signed in at frame 240";
  // The success answer moves the first ping to 30 s after it and opens the session.
  ASSERT_TRUE(step_until(o.engine, [&] { return server.request_lines().size() >= 4; }));
  const uint64_t answered = o.engine.frame();
  // Frame 540 is when the first ping would go without a success, so the four requests counted
  // above hold no ping.
  EXPECT_LT(answered, 540u);
  // The wait is set to 1800 frames and has already run down a little while the later requests
  // arrived, hence the margin of 100.
  EXPECT_GT(g->timer[0], 1700) << "the ping waits 30 s from the answer";
  const std::vector<std::string> lines = server.request_lines();
  const std::string log = eng::log_capture_end();
  // The engine holds a bare pointer to the client, so it must let go before set_web destroys it.
  o.engine.remove_service(&eng::web());
  eng::set_web(nullptr);

  const std::string auth = lines[0];
  ASSERT_EQ(auth.rfind("GET /api/game/v1/users/auth/?game_id=4711&format=json&username=alice&user_token=tok3n-secret&signature=", 0), 0u) << auth;
  // Cuts the target out of "GET target HTTP/1.1": it skips the four characters of "GET " and stops
  // at the last space.
  const std::string target = auth.substr(4, auth.rfind(' ') - 4);
  const size_t sig = target.find("&signature=");
  // The signed text is the full address up to "&signature=", with the private key appended. A
  // parameter added after signing would break the match; 11 is the length of "&signature=".
  EXPECT_EQ(target.substr(sig + 11), eng::md5_hex(server.origin() + target.substr(0, sig) + "the-private-key"))
      << "signed with the private key";
  bool open = false, data = false, user = false;
  // The three requests after the sign-in may arrive in any order, so they're searched for and not
  // indexed.
  for (const std::string& l : lines) {
    open = open || l.find("/sessions/open/") != std::string::npos;
    data = data || l.find("/data-store/?game_id=4711&format=json&key=logincount&username=alice") != std::string::npos;
    user = user || l.find("/users/?game_id=4711&format=json&username=alice&") != std::string::npos;
  }
  EXPECT_TRUE(open && data && user);
  // Searching for just the start of the token also catches a shortened copy.
  EXPECT_EQ(log.find("tok3n"), std::string::npos) << log;
  EXPECT_EQ(log.find("signature"), std::string::npos) << log;
  EXPECT_EQ(log.find("the-private-key"), std::string::npos) << log;
}

TEST(Online, WithoutTheGamesSettingsNothingIsSent) {
  LoopbackServer server;
  Online o(false);
  o.dir.write("gamejolt.ini", "[GAME]\nID=4711\n");  // no key, no address: still not usable
  eng::set_web(std::make_unique<eng::WebClient>());
  ASSERT_TRUE(eng::web().allow_loopback_origin(server.origin()));
  o.engine.add_service(&eng::web());
  o.engine.create<GJ_controller>(0, 0);
  // 2400 frames run past the sign-in at 240 and the pings at 540 and 2340, so each of them had its
  // chance to go out.
  for (int f = 0; f < 2400; ++f) o.engine.step();
  EXPECT_EQ(eng::web().pending(), 0u);
  o.engine.remove_service(&eng::web());
  eng::set_web(nullptr);
  EXPECT_EQ(server.connections(), 0);
}

TEST(Online, TheGamesSettingsFromTheSaveFolder) {
  Online o(false);
  o.dir.write("gamejolt.ini", "[GAME]\nID=12\nPRIVATE_KEY=k\nAPI_BASE=https://example.invalid/api/game/v1/\n");
  const GameApiSettings s = game_api_settings();
  EXPECT_TRUE(s.usable());
  // The trailing slash is dropped, so paths can be joined with a slash of their own.
  EXPECT_EQ(s.base, "https://example.invalid/api/game/v1");
  // The settings are read afresh on each call, so a variable set after the first call already
  // counts in the second.
  o.platform->vars["QM_GJ_GAME_ID"] = "99";
  EXPECT_EQ(game_api_settings().game_id, "99") << "the environment wins";
}

}  // namespace
