/*
 * Runs GET requests on one curl multi handle. get() either queues a ready failed event in refused_
 * or gives curl an easy handle and keeps its Transfer in transfers_; poll() empties the first and
 * moves the second on, and finish() turns a completed transfer into an event. Events go to the
 * deliver function if one is set, else to the current engine, and are dropped when there is
 * neither.
 */
#include "engine/web/web_client.h"

#include <curl/curl.h>

#include <algorithm>
#include <mutex>

#include "engine/runtime/log.h"
#include "engine/runtime/platform.h"

namespace eng {
namespace {

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The scheme, host and port of an address, lower case; false when it is not one.
struct Origin {
  std::string scheme, host, port;
  std::string path;
};

bool parse_origin(const std::string& url, Origin& o) {
  if (url.empty() || url.size() > 8192) return false;
  for (unsigned char c : url)
    if (c <= ' ' || c == 0x7f) return false;  // no spaces or control characters in an address
  CURLU* u = curl_url();
  if (!u) return false;
  bool ok = curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
  auto part = [&](CURLUPart p, std::string& out, unsigned flags) {
    char* v = nullptr;
    if (curl_url_get(u, p, &v, flags) == CURLUE_OK && v) {
      out = v;
      curl_free(v);
    }
  };
  if (ok) {
    part(CURLUPART_SCHEME, o.scheme, 0);
    part(CURLUPART_HOST, o.host, 0);
    // The flag fills in the scheme's own port, so an http address without a port and one with :80
    // compare equal.
    part(CURLUPART_PORT, o.port, CURLU_DEFAULT_PORT);
    part(CURLUPART_PATH, o.path, 0);
    std::transform(o.host.begin(), o.host.end(), o.host.begin(), [](unsigned char c) { return std::tolower(c); });
  }
  curl_url_cleanup(u);
  return ok && !o.scheme.empty() && !o.host.empty();
}

bool loopback_host(const std::string& host) {
  if (host == "localhost" || host == "[::1]" || host == "::1") return true;
  // 127.0.0.0/8, written as four plain numbers.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return dots == 3;
}

}  // namespace

namespace {

// Where an answer's body goes, up to a limit.
struct Sink {
  std::string body;
  size_t max_body = 0;
  bool too_large = false;
};

size_t write_body(char* data, size_t size, size_t count, void* user) {
  auto* s = static_cast<Sink*>(user);
  const size_t n = size * count;
  // Tested before the append, so body never outgrows the limit: with 1048000 bytes held and a
  // limit of 1048576, a chunk of 576 fits and one of 577 is refused whole.
  if (s->body.size() + n > s->max_body) {
    s->too_large = true;
    return 0;  // ends the transfer with an error
  }
  s->body.append(data, n);
  return n;
}

}  // namespace

// Owns its easy handle, hence no copies. The destructor does not detach the handle from the multi
// handle, so code that drops an added Transfer must do that first.
struct WebClient::Transfer {
  CURL* easy = nullptr;
  InstanceId requester = noone;
  int id = 0;
  Sink sink;
  Transfer() = default;
  Transfer(const Transfer&) = delete;
  Transfer& operator=(const Transfer&) = delete;
  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
  }
};

WebClient::WebClient(Deliver deliver) : deliver_(std::move(deliver)) {
  global_init();
  multi_ = curl_multi_init();
}

WebClient::~WebClient() {
  for (auto& t : transfers_) curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
  transfers_.clear();
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

bool WebClient::allow_loopback_origin(const std::string& origin) {
  // Cleared first, so a rejected origin also withdraws one allowed earlier.
  loopback_origin_.clear();
  Origin o;
  if (!parse_origin(origin, o) || o.scheme != "http" || !loopback_host(o.host) || (o.path != "/" && !o.path.empty()))
    return false;
  loopback_origin_ = o.host + ":" + o.port;
  return true;
}

bool WebClient::allowed(const std::string& url, bool& plain_http) const {
  Origin o;
  if (!parse_origin(url, o)) return false;
  plain_http = false;
  if (o.scheme == "https") return true;
  if (o.scheme == "http" && !loopback_origin_.empty() && o.host + ":" + o.port == loopback_origin_) {
    plain_http = true;
    return true;
  }
  return false;
}

int WebClient::get(InstanceId requester, const std::string& url) {
  const int id = next_id_++;
  // The failed event is queued, not delivered here, so the caller holds the id before the answer
  // for it arrives.
  auto refuse = [&](const char* why) {
    log_line("web: request " + std::to_string(id) + " refused: " + why);
    AsyncEvent ev;
    ev.type = "http";
    ev.request_id = id;
    refused_.emplace_back(requester, std::move(ev));
    return id;
  };
  bool plain_http = false;
  if (!multi_) return refuse("no web support");
  if (!allowed(url, plain_http)) return refuse("only https addresses are fetched");

  auto t = std::make_unique<Transfer>();
  t->easy = curl_easy_init();
  if (!t->easy) return refuse("no web support");
  t->requester = requester;
  t->id = id;
  t->sink.max_body = limits_.max_body;
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, url.c_str());
  curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, plain_http ? "http" : "https");
  // Plain http follows no redirects, which is curl's default, so the loopback exception stays at
  // its one origin. An https request may be redirected, but to https alone.
  if (!plain_http) {
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
  }
  curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, limits_.timeout_ms);
  curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, limits_.connect_timeout_ms);
  curl_easy_setopt(e, CURLOPT_USERAGENT, "Quellmarsh");
  curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, write_body);
  // curl keeps raw pointers to the sink and the Transfer. Both live on the heap behind the
  // unique_ptr, so they stay put when transfers_ grows.
  curl_easy_setopt(e, CURLOPT_WRITEDATA, &t->sink);
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), e) != CURLM_OK) return refuse("no web support");
  transfers_.push_back(std::move(t));
  return id;
}

size_t WebClient::pending() const { return transfers_.size() + refused_.size(); }

void WebClient::finish(Transfer& t, bool ok, int status, const std::string& reason) {
  if (!ok && !reason.empty()) log_line("web: request " + std::to_string(t.id) + " failed: " + reason);
  AsyncEvent ev;
  ev.type = "http";
  ev.request_id = t.id;
  ev.status = status;
  ev.ok = ok;
  // An error status such as 404 keeps its body for the requester; a failure with status 0 drops
  // whatever had arrived.
  ev.body = ok || status != 0 ? std::move(t.sink.body) : std::string();
  if (deliver_) {
    deliver_(t.requester, std::move(ev));
  } else if (Engine::has_current()) {
    Engine::current().post_async(t.requester, std::move(ev));
  }
}

void WebClient::poll() {
  // Moved out before delivery: a get() refused inside the deliver function then lands in the
  // emptied refused_ and waits for the next poll, instead of changing the vector under this loop.
  auto refused = std::move(refused_);
  refused_.clear();
  for (auto& [who, ev] : refused) {
    if (deliver_) {
      deliver_(who, std::move(ev));
    } else if (Engine::has_current()) {
      Engine::current().post_async(who, std::move(ev));
    }
  }
  if (!multi_ || transfers_.empty()) return;
  auto* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    CURL* e = msg->easy_handle;
    // The message is no longer valid once its handle leaves the multi handle, so the handle and
    // result are copied first.
    const CURLcode result = msg->data.result;
    Transfer* t = nullptr;
    curl_easy_getinfo(e, CURLINFO_PRIVATE, &t);
    long status = 0;
    curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
    curl_multi_remove_handle(multi, e);
    auto it = std::find_if(transfers_.begin(), transfers_.end(), [t](const auto& p) { return p.get() == t; });
    if (it == transfers_.end()) continue;
    // Taken out of transfers_ before finish(), so that a deliver function may call get() and grow
    // the vector.
    std::unique_ptr<Transfer> done = std::move(*it);
    transfers_.erase(it);
    // Tested before result, because curl reports the size limit only as a write error.
    if (done->sink.too_large) {
      finish(*done, false, 0, "the answer is larger than " + std::to_string(limits_.max_body) + " bytes");
    } else if (result != CURLE_OK) {
      finish(*done, false, 0, curl_easy_strerror(result));
    } else {
      finish(*done, status >= 200 && status < 300, static_cast<int>(status), "");
    }
  }
}

namespace {
std::unique_ptr<WebClient> current_web;
}

WebClient& web() {
  if (!current_web) {
    current_web = std::make_unique<WebClient>();
    const std::string origin = platform().env("QM_WEB_LOOPBACK_ORIGIN");
    if (!origin.empty() && !current_web->allow_loopback_origin(origin))
      log_line("web: QM_WEB_LOOPBACK_ORIGIN is not a loopback http origin; ignored");
  }
  return *current_web;
}

// Replacing a client destroys it with its unfinished transfers, whose answers are then not
// delivered. After a null pointer the next web() makes a new client.
void set_web(std::unique_ptr<WebClient> w) { current_web = std::move(w); }

}  // namespace eng
