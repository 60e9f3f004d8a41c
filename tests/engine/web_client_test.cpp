/*
 * Runs the web client against a LoopbackServer in the same process and checks what comes back as
 * async events. In the first test the engine's frame loop delivers the answers to instances; the
 * later ones give the client a callback and poll it by hand. Plain http is fetched only from an
 * origin allowed beforehand, so the tests call allow_loopback_origin before a request that should
 * reach the server. Refused and failed requests are still answered, with ok false. The last test
 * checks the MD5 helper alone.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/web/md5.h"
#include "engine/web/web_client.h"
#include "web_loopback_server.h"

namespace {

// Keeps every web answer it is handed.
class fx_web_asker : public eng::Instance {
  QM_KIND(fx_web_asker, eng::Instance)
 public:
  std::vector<eng::AsyncEvent> answers;
  void on_async(const eng::AsyncEvent& ev) override { answers.push_back(ev); }
};
QM_REGISTER_KIND(fx_web_asker);

// Polls as the frame loop would until `done` or about five seconds.
template <class Done>
bool poll_until(eng::WebClient& web, Done done) {
  for (int i = 0; i < 1000 && !done(); ++i) {
    web.poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  // Asks once more, so that an answer brought by the very last poll still counts.
  return done();
}

}  // namespace

TEST(Web, AnswersReachTheAskingInstanceInsideTheFrameLoop) {
  LoopbackServer server;
  eng::Engine engine;
  eng::WebClient web;
  ASSERT_TRUE(web.allow_loopback_origin(server.origin()));
  // From here engine.step() has to drive the client, as the test never polls it directly.
  engine.add_service(&web);
  auto* late = engine.create<fx_web_asker>(0, 0);
  auto* quick = engine.create<fx_web_asker>(0, 0);
  auto* gone = engine.create<fx_web_asker>(0, 0);
  const int late_id = web.get(late->id, server.url("/late"));
  const int quick_id = web.get(quick->id, server.url("/ok"));
  web.get(gone->id, server.url("/ok"));
  engine.destroy(*gone);  // its answer finds nobody and is dropped
  EXPECT_NE(late_id, quick_id);
  int frames = 0;
  // The server holds /late back for 400 ms, about 80 rounds of 5 ms. The 600 rounds allow at least
  // 3 seconds before the test gives up.
  for (; frames < 600 && late->answers.empty(); ++frames) {
    engine.step();
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_EQ(late->answers.size(), 1u) << "no answer within " << frames << " frames";
  // Had the request blocked the loop, the answer would be there after very few frames.
  EXPECT_GT(frames, 10) << "the late answer came at once";
  const eng::AsyncEvent& a = late->answers[0];
  EXPECT_EQ(a.type, "http");
  EXPECT_EQ(a.request_id, late_id);
  EXPECT_EQ(a.status, 200);
  EXPECT_TRUE(a.ok);
  EXPECT_EQ(a.body, "late answer");
  ASSERT_EQ(quick->answers.size(), 1u);
  EXPECT_EQ(quick->answers[0].request_id, quick_id);
  EXPECT_EQ(quick->answers[0].body, "hello from loopback");
  // Covers the request of the destroyed instance too: a dropped answer must not stay pending.
  EXPECT_EQ(web.pending(), 0u);
  // The client is declared after the engine and so destroyed first. It is taken out here so that
  // the engine does not keep a pointer to it.
  engine.remove_service(&web);
}

TEST(Web, WhatGoesWrongIsAFailedAnswer) {
  LoopbackServer server;
  const int dead = LoopbackServer::dead_port();
  struct Case {
    const char* what;
    std::string url;
    int status;
    std::string body;
  };
  const Case cases[] = {
      {"dead server", "http://127.0.0.1:" + std::to_string(dead) + "/ok", 0, ""},
      {"never answers", server.url("/never"), 0, ""},
      {"not HTTP", server.url("/garbage"), 0, ""},
      {"cut short", server.url("/short"), 0, ""},
      {"too large", server.url("/big"), 0, ""},
      {"not found", server.url("/missing"), 404, "no such page"},
      {"https to a server without TLS", "https://127.0.0.1:" + std::to_string(server.port()) + "/ok", 0, ""},
  };
  for (const Case& c : cases) {
    std::vector<eng::AsyncEvent> got;
    eng::WebClient web([&got](eng::InstanceId, eng::AsyncEvent ev) { got.push_back(std::move(ev)); });
    // Small limits keep the cases quick. The body of /big is 2u << 20 bytes, twice the last value
    // here.
    web.set_limits({700, 700, 1u << 20});
    ASSERT_TRUE(web.allow_loopback_origin(server.origin()));
    // The dead port is another origin. Unless it is allowed, the request would be refused before
    // any connection is tried, and the case would pass for the wrong reason.
    if (c.url.find(std::to_string(dead)) != std::string::npos) {
      ASSERT_TRUE(web.allow_loopback_origin("http://127.0.0.1:" + std::to_string(dead)));
    }
    eng::log_capture_begin();
    const int id = web.get(1, c.url);
    const bool answered = poll_until(web, [&] { return !got.empty(); });
    // Capture ends before the first assertion that can leave the test, so a failing case does not
    // leave it switched on.
    const std::string log = eng::log_capture_end();
    ASSERT_TRUE(answered) << c.what;
    ASSERT_EQ(got.size(), 1u) << c.what;
    EXPECT_EQ(got[0].request_id, id) << c.what;
    EXPECT_FALSE(got[0].ok) << c.what;
    // Only the 404 case has a status and a body to pass on; the others expect 0 and an empty body.
    EXPECT_EQ(got[0].status, c.status) << c.what;
    EXPECT_EQ(got[0].body, c.body) << c.what;
    EXPECT_EQ(log.find("127.0.0.1"), std::string::npos) << c.what << ": the address was logged: " << log;
  }
}

TEST(Web, OnlyHttpsOrTheLoopbackOriginOfTheSettingIsFetched) {
  LoopbackServer server;
  const std::string port = std::to_string(server.port());
  std::vector<eng::AsyncEvent> got;
  eng::WebClient web([&got](eng::InstanceId, eng::AsyncEvent ev) { got.push_back(std::move(ev)); });
  // Not loopback, or not an origin: refused as settings.
  for (const char* origin : {"http://10.0.0.1:80", "https://127.0.0.1:1", "http://127.0.0.1:5/path", "http://127.evil.com",
                             "http://localhost.example:80", "nonsense"})
    EXPECT_FALSE(web.allow_loopback_origin(origin)) << origin;
  eng::log_capture_begin();
  const std::vector<std::string> refused = {
      server.url("/ok"),  // plain http while no origin is allowed
      "ftp://127.0.0.1:" + port + "/ok",
      "file:///etc/passwd",
      "not an address",
      "https://",
      "",
      "https://127.0.0.1:" + port + "/ok with space",
  };
  for (const std::string& url : refused) web.get(1, url);
  // Allowed only now, because the first refused address is this very server's and must fail while
  // no origin is set.
  ASSERT_TRUE(web.allow_loopback_origin(server.origin()));
  // Another loopback host or port than the allowed origin. (Only loopback
  // addresses appear here: a fault must never send a test anywhere else.)
  for (const std::string& url : {"http://127.0.0.2:" + port + "/ok", "http://localhost:" + port + "/ok",
                                 "http://127.0.0.1:" + std::to_string(server.port() + 1) + "/ok"})
    web.get(1, url);
  // A refusal is reported through the callback like any other answer, so 7 + 3 = 10 events are
  // due.
  EXPECT_TRUE(poll_until(web, [&] { return got.size() == refused.size() + 3; }));
  eng::log_capture_end();
  for (const auto& ev : got) {
    EXPECT_FALSE(ev.ok);
    EXPECT_EQ(ev.status, 0);
  }
  // Failed answers alone would not prove this, since a fetch may fail after connecting. The server
  // counts accepted connections, even those without a request.
  EXPECT_EQ(server.connections(), 0) << "a refused address was fetched";
  // The allowed origin is fetched with its query unchanged.
  got.clear();
  web.get(1, server.url("/echo?signature=ab%20cd&x=1"));
  ASSERT_TRUE(poll_until(web, [&] { return !got.empty(); }));
  EXPECT_TRUE(got[0].ok);
  // /echo returns the request target as received, so decoding %20 or reordering the query would
  // show here.
  EXPECT_EQ(got[0].body, "/echo?signature=ab%20cd&x=1");
}

TEST(Web, Md5OfUtf8Text) {
  struct Case {
    const char* text;
    const char* hex;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
      {"\xd0\x81\xd0\xb6", "2f2b5e027380cd6bb354d19514ace484"},  // "Ёж"
  };
  // The hash is taken over the UTF-8 bytes and compared as lower-case hex.
  for (const Case& c : cases) EXPECT_EQ(eng::md5_hex(c.text), c.hex) << c.text;
}
