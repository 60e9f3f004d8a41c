#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"

namespace eng {

// HTTP GET through curl's multi interface, polled once a frame: no thread
// waits for the network, and every answer reaches the instance that asked as
// an async event ("http": request id, status, ok, body) inside the frame
// loop. Only https addresses are fetched, except plain http to the one
// loopback origin that a setting names (tests). An answer that never comes,
// is cut short, is too large or is not HTTP is a failed answer (ok false,
// status 0 or the server's), never a crash. Addresses are never logged:
// they may carry tokens and signatures.
class WebClient final : public FrameService {
 public:
  using Deliver = std::function<void(InstanceId, AsyncEvent)>;
  struct Limits {
    long timeout_ms = 20000;          // the whole request
    long connect_timeout_ms = 8000;
    size_t max_body = 1u << 20;
  };

  // Without a deliver function answers go to the current engine's post_async.
  explicit WebClient(Deliver deliver = nullptr);
  ~WebClient() override;
  WebClient(const WebClient&) = delete;
  WebClient& operator=(const WebClient&) = delete;

  void set_limits(Limits l) { limits_ = l; }
  // Allows plain http to one loopback origin ("http://127.0.0.1:8080",
  // "http://localhost:5000", "http://[::1]:81"). False, and nothing allowed,
  // for anything else.
  bool allow_loopback_origin(const std::string& origin);

  // Starts a request for `requester`; returns its id (from 1 up). A refused
  // address still gets its id, and its failed answer comes in the next poll.
  int get(InstanceId requester, const std::string& url);
  size_t pending() const;

  // Moves every transfer on without waiting and delivers what finished.
  void poll();
  void on_frame_begin() override { poll(); }

 private:
  struct Transfer;
  bool allowed(const std::string& url, bool& plain_http) const;
  void finish(Transfer& t, bool ok, int status, const std::string& reason);

  Deliver deliver_;
  Limits limits_;
  std::string loopback_origin_;
  void* multi_ = nullptr;  // CURLM
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<std::pair<InstanceId, AsyncEvent>> refused_;
  int next_id_ = 1;
};

// The web client that game code uses. Made on first use; a loopback origin
// for tests comes from the environment variable QM_WEB_LOOPBACK_ORIGIN.
WebClient& web();
void set_web(std::unique_ptr<WebClient> w);

}  // namespace eng
