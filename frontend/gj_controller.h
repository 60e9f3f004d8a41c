#pragma once
// The optional online session with the game service: a sign-in with the
// player's user name and token a while after start-up, a session once it
// succeeds, and a ping every 30 seconds. It shows nothing and changes
// nothing in the game; every failure passes silently.
#include <memory>
#include <string>

#include "engine/runtime/engine.h"

// The game's own settings on the service. They come from the environment
// (QM_GJ_GAME_ID, QM_GJ_PRIVATE_KEY, QM_GJ_API_BASE) or, for what the
// environment leaves unset, from "gamejolt.ini" in the save folder (section
// "GAME", keys "ID", "PRIVATE_KEY", "API_BASE"); never from the program.
struct GameApiSettings {
  std::string game_id, private_key, base;  // base: "https://host/api/game/v1"
  bool usable() const { return !game_id.empty() && !private_key.empty() && !base.empty(); }
};
GameApiSettings game_api_settings();

// The client of the service's game API (version 1) that the controller uses.
class GameApi {
 public:
  virtual ~GameApi() = default;
  virtual void setup(const GameApiSettings& s) = 0;
  // Each request returns its id (-1 when nothing was sent).
  virtual int sign_in(const std::string& user, const std::string& token) = 0;
  virtual int open_session() = 0;
  virtual int ping_active() = 0;
  virtual int data_fetch(const std::string& key) = 0;
  virtual int user_fetch(const std::string& user) = 0;
  virtual std::string signed_in_user() const = 0;
  // The answer at hand: whether it reports success. A sign-in answer that
  // does makes its user and token the signed-in ones.
  virtual bool answer_success(const eng::AsyncEvent& ev) = 0;
};

// The client over the engine's web requests: signed https addresses.
class WebGameApi : public GameApi {
 public:
  explicit WebGameApi(eng::InstanceId requester) : requester_(requester) {}
  void setup(const GameApiSettings& s) override { settings_ = s; }
  int sign_in(const std::string& user, const std::string& token) override;
  int open_session() override;
  int ping_active() override;
  int data_fetch(const std::string& key) override;
  int user_fetch(const std::string& user) override;
  std::string signed_in_user() const override { return user_; }
  bool answer_success(const eng::AsyncEvent& ev) override;

  // The address of a call with its signature (exposed for the tests).
  std::string signed_url(const std::string& endpoint, const std::string& query) const;

 private:
  int send(const std::string& endpoint, const std::string& query);
  std::string user_query() const;

  eng::InstanceId requester_;
  GameApiSettings settings_;
  std::string user_, token_;                // signed in
  std::string pending_user_, pending_token_;  // of the sign-in under way
  int sign_in_request_ = -1;
};

class GJ_controller : public eng::Instance {
  QM_KIND(GJ_controller, eng::Instance)
 public:
  GJ_controller() {
    persistent = true;
    visible = false;
  }
  double loginrequest = -1;
  void on_create() override;
  void on_timer(int n) override;
  void on_async(const eng::AsyncEvent& ev) override;

  // Tests hand in a client of their own before the creation handler runs.
  static std::unique_ptr<GameApi> (*make_client)(eng::InstanceId requester);
  GameApi* client() { return client_.get(); }

 private:
  std::unique_ptr<GameApi> client_;
  bool enabled_ = false;
};
