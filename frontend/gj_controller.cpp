/*
 * Signs the player in to the online service and keeps the session alive, driven by two alarms and
 * the answers to web requests. The controller reads the settings once at creation and hands them
 * to its client; alarm 1 sends the sign-in, whose answer arrives later in on_async and is matched
 * by request id. A successful answer opens the session and sets the interval of the pings that
 * alarm 0 sends. The client turns each call into a signed address, and takes over a user and token
 * only once a sign-in with them has succeeded.
 */
#include "frontend/gj_controller.h"

#include <nlohmann/json.hpp>

#include "core/config.h"
#include "engine/io/ini_file.h"
#include "engine/runtime/platform.h"
#include "engine/web/md5.h"
#include "engine/web/web_client.h"

QM_REGISTER_KIND(GJ_controller);

namespace {

eng::Engine& E() { return eng::engine(); }

std::string url_encode(const std::string& s) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Bytes are read as unsigned because isalnum and the shift below need a non-negative value, also
  // for the bytes of UTF-8 letters.
  for (unsigned char c : s) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      // High half of the byte first: a space is 32, so 32 >> 4 = 2 and 32 & 15 = 0 give "%20".
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::unique_ptr<GameApi> web_client(eng::InstanceId requester) { return std::make_unique<WebGameApi>(requester); }

// Frames in 30 seconds at the room's frame rate.
int half_minute() { return static_cast<int>(30 * E().room_speed); }

}  // namespace

GameApiSettings game_api_settings() {
  GameApiSettings s;
  const eng::Platform& p = eng::platform();
  s.game_id = p.env("QM_GJ_GAME_ID");
  s.private_key = p.env("QM_GJ_PRIVATE_KEY");
  s.base = p.env("QM_GJ_API_BASE");
  if (!s.usable()) {
    eng::IniFile ini("gamejolt.ini");
    if (s.game_id.empty()) s.game_id = ini.read_string("GAME", "ID", "");
    if (s.private_key.empty()) s.private_key = ini.read_string("GAME", "PRIVATE_KEY", "");
    if (s.base.empty()) s.base = ini.read_string("GAME", "API_BASE", "");
  }
  while (!s.base.empty() && s.base.back() == '/') s.base.pop_back();
  return s;
}

// ---------------------------------------------------------------- the client

std::string WebGameApi::signed_url(const std::string& endpoint, const std::string& query) const {
  // Endpoints start with a slash and game_api_settings() strips trailing ones from the base, so
  // the join has just one.
  std::string url = settings_.base + endpoint + "?game_id=" + url_encode(settings_.game_id) + "&format=json";
  if (!query.empty()) url += "&" + query;
  // The hash covers the whole address so far plus the private key, which itself is not sent. A
  // parameter must therefore be added before this point, or the signature would not cover it.
  return url + "&signature=" + eng::md5_hex(url + settings_.private_key);
}

int WebGameApi::send(const std::string& endpoint, const std::string& query) {
  if (!settings_.usable()) return -1;
  return eng::web().get(requester_, signed_url(endpoint, query));
}

std::string WebGameApi::user_query() const {
  return "username=" + url_encode(user_) + "&user_token=" + url_encode(token_);
}

// The pair waits as pending until answer_success() sees this request succeed; a refused sign-in
// leaves an earlier signed-in pair as it was. The query is built from the arguments because
// user_query() would still give the old pair.
int WebGameApi::sign_in(const std::string& user, const std::string& token) {
  pending_user_ = user;
  pending_token_ = token;
  sign_in_request_ = send("/users/auth/", "username=" + url_encode(user) + "&user_token=" + url_encode(token));
  return sign_in_request_;
}

int WebGameApi::open_session() { return send("/sessions/open/", user_query()); }
int WebGameApi::ping_active() { return send("/sessions/ping/", user_query() + "&status=active"); }
int WebGameApi::data_fetch(const std::string& key) { return send("/data-store/", "key=" + url_encode(key) + "&" + user_query()); }
int WebGameApi::user_fetch(const std::string& user) { return send("/users/", "username=" + url_encode(user)); }

bool WebGameApi::answer_success(const eng::AsyncEvent& ev) {
  if (!ev.ok) return false;
  // With exceptions turned off, a malformed body gives a discarded value, which the next test
  // turns into a plain failure.
  const nlohmann::json j = nlohmann::json::parse(ev.body, nullptr, false);
  if (j.is_discarded() || !j.is_object() || !j.contains("response") || !j["response"].is_object()) return false;
  const auto& r = j["response"];
  const bool success = r.contains("success") && ((r["success"].is_string() && r["success"] == "true") ||
                                                  (r["success"].is_boolean() && r["success"].get<bool>()));
  // Only the latest sign-in's answer may move the pending pair; other successful answers leave the
  // user alone.
  if (success && ev.request_id == sign_in_request_) {
    user_ = pending_user_;
    token_ = pending_token_;
  }
  return success;
}

// ---------------------------------------------------------------- the controller

std::unique_ptr<GameApi> (*GJ_controller::make_client)(eng::InstanceId) = web_client;

void GJ_controller::on_create() {
  const GameApiSettings s = game_api_settings();
  // Without the game's settings no request could be signed: nothing is sent at all.
  enabled_ = s.usable();
  // Made even when the session is disabled, so client() has an object to return after creation.
  client_ = make_client(id);
  client_->setup(s);
  loginrequest = -1;
  if (enabled_) timer[1] = 240;
}

void GJ_controller::on_timer(int n) {
  if (!enabled_) return;
  if (n == 1) {
    const std::string user = config_read_string("GAMEJOLT", "USERNAME", "");
    const std::string token = config_read_string("GAMEJOLT", "TOKEN", "");
    loginrequest = client_->sign_in(user, token);
    timer[0] = 300;
  } else if (n == 0) {
    client_->ping_active();
    // Set again at each ping to keep the chain going; a room speed of 30 makes it 900 frames.
    timer[0] = half_minute();
  }
}

void GJ_controller::on_async(const eng::AsyncEvent& ev) {
  if (ev.type != "http" || !enabled_) return;
  // Only the sign-in's answer is read; every other answer is dropped as it comes.
  if (ev.request_id == loginrequest && client_->answer_success(ev)) {
    // These calls must follow answer_success(), which has just stored the user and token that
    // their queries carry.
    client_->open_session();
    timer[0] = half_minute();
    client_->data_fetch("logincount");
    client_->user_fetch(client_->signed_in_user());
  }
}
