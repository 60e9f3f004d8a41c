#pragma once
// The route driver: plays the real game from program start by choosing each
// frame's keys from the game's state, by a route's table, and checks the
// route's checkpoints on the way. The runner records the keys it chose as an
// input script, which the binary replays.
#include <SDL2/SDL.h>

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/runtime/input.h"

namespace eng {
class Engine;
}

namespace routes {

// What the leader does in one room of the route.
struct Leg {
  std::string room;
  int dir = 1;                    // held: 1 Right, -1 Left, 0 nothing
  std::optional<double> up_at;    // a doorway: Up once the leader stands within 6 px of this x
  std::vector<double> jump_at;    // jumps when the leader passes these x
  double min_plot = -1e9, max_plot = 1e9;  // the story's span in which this leg holds
  int flag = -1;                           // and, when set, while flag[flag] is flag_value
  double flag_value = 0;
  bool before_shopping = false;  // only until the route has shopped
  int buy_ware = -1;             // a shop: this ware bought while money lasts (up to 6 items), then on by dir
  double counter_x = 0;
};

// State the route expects when it first stands in a room (after the room's
// scene, if any, gave the controls back): dump names ("plot", "flag[2]",
// "char[1]") and their values.
struct Checkpoint {
  std::string room;
  double plot_at_least = -1;  // checked on the first frame in `room` with plot at least this
  std::map<std::string, nlohmann::json> expect;
};

enum class BattlePolicy { spare, violent };

struct Route {
  std::string name;
  std::string lang = "en";
  uint64_t seed = 1;
  uint64_t seed_tries = 1;  // seeds tried from `seed` on, until one plays the route whole
  // A part of a route: started in a room on a new game's state with these
  // --set assignments, as the program's test options do; empty plays from
  // program start.
  std::string start_room;
  std::vector<std::string> sets;
  // "game.ini" in the save folder before the program starts: what an earlier
  // run left (a second run); empty for a first run.
  std::string game_ini_before;
  std::vector<Leg> legs;
  std::map<int, int> answers;  // message set -> option, where not the first
  BattlePolicy battle = BattlePolicy::spare;
  double spare_from_plot = 1e9;
  double murder_before_plot = -1e9;  // before this point, a battle is fought to kill (the murderer's)  // from this point of the story on, the battles are spared
  bool skip_stories = true;  // a narrated story: any key, then MENU
  std::vector<Checkpoint> checkpoints;
  std::string end_room = "room_act_ii_end";
  std::map<std::string, nlohmann::json> end_expect;  // the end state, by dump names
  std::map<std::string, double> end_at_least;        // values the end state reaches at least
  // "game.ini" at the end: lines it holds ("[Section] key=value"), and keys
  // ("[Section] key") it must not hold; the files of the save folder it must (not) hold.
  std::vector<std::string> ini_has, ini_lacks;
  std::vector<std::string> files_has, files_lack;
  int64_t frame_limit = 200000;
};

const std::vector<Route>& all_routes();
const Route* find_route(const std::string& name);

// One frame's choice of keys; the outcome of the run.
class Driver {
 public:
  explicit Driver(const Route& r) : route_(r) {}
  void drive(eng::Engine& e, eng::DeviceState& state);

  // The end room reached; at the chapter's end, the program ended there through "Exit game".
  bool reached_end() const { return reached_end_ && (route_.end_room != "room_act_ii_end" || exited_); }
  const std::vector<std::string>& failures() const { return failures_; }
  // The rooms passed, in order (the last hundred or so).
  const std::vector<std::string>& rooms_seen() const { return rooms_; }
  std::string where() const { return where_; }
  uint64_t note_frame() const { return note_frame_; }
  // The checkpoints the run never came to.
  std::vector<std::string> unmet() const;

 private:
  // A key that goes down for one frame and up for at least one.
  void pulse(SDL_Keycode k);
  void field(eng::Engine& e, const Leg& leg);
  bool dialogue(eng::Engine& e);
  bool menus(eng::Engine& e);
  bool shop(eng::Engine& e, const Leg& leg);
  void battle(eng::Engine& e);
  void checkpoints(eng::Engine& e);
  void fail(const std::string& why);

  const Route& route_;
  std::set<SDL_Keycode> hold_;       // keys held this frame
  SDL_Keycode pulse_ = SDLK_UNKNOWN;  // pressed this frame
  SDL_Keycode last_pulse_ = SDLK_UNKNOWN;
  std::vector<bool> checked_;
  std::vector<std::string> rooms_, failures_;
  std::string room_, where_, last_sign_;
  double last_x_ = 0;
  int still_ = 0;
  int room_changes_ = 0;
  int jump_hold_ = 0;  // frames left of a long jump
  int spike_jump_ = 0;
  int z_run_ = 0;  // frames Z has been held  // frames left of a jump over spikes
  int over_dir_ = 0, over_frames_ = 0;  // over a slow shot that follows the leader: toward it
  // The ACT chosen for an enemy: each tried once, in the order of the list,
  // until one raises the mercy by 20 or more; then the best of them.
  int pick_act(size_t foe);
  std::map<std::string, std::map<int, double>> act_gain_;  // enemy kind -> ACT -> mercy it gave
  int act_ = 1;
  std::string act_kind_;
  bool act_committed_ = false;
  double last_mercy_ = 0;
  size_t act_foe_ = 0;
  double last_myfight_ = -1;
  int target_moves_ = 0;
  std::string healed_in_;
  // Worn down: back the way it came to the last
  // save point for the heal, then on again.
  std::string last_save_room_;
  size_t save_room_at_ = 0;  // rooms entered when the last save point was passed
  size_t rooms_entered_ = 0;
  bool retreat_ = false;
  std::map<std::string, int> retreats_;  // retreats begun, by room
  bool shopped_ = false, at_counter_ = false;
  bool shop_done_ = false;  // this visit's shopping is over
  std::map<int64_t, std::pair<double, double>> shots_;  // the shots' places in the last frame  // the room whose save point healed the party this visit
  bool reached_end_ = false, exited_ = false;
  uint64_t note_frame_ = 0;  // the frame the end note stood whole
  uint64_t end_frame_ = 0;
};

}  // namespace routes
