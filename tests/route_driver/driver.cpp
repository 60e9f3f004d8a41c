#include "tests/route_driver/driver.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/global.h"
#include "battle/obj_battlecontroller.h"
#include "battle/obj_bulletparent.h"
#include "battle/obj_bulletregular.h"
#include "battle/obj_enemy_parent.h"
#include "battle/obj_falter_enemy.h"
#include "dialogue/obj_choicer.h"
#include "dialogue/obj_writer.h"
#include "engine/runtime/engine.h"
#include "frontend/device_menu.h"
#include "frontend/device_namer_ingame.h"
#include "frontend/obj_savemenu.h"
#include "overworld/examine.h"
#include "overworld/shops.h"
#include "overworld/mainchar.h"
#include "story/act_end.h"
#include "story/obj_forest_rest.h"
#include "story/obj_tix_cutscene_and_minigame.h"
#include "story/runes.h"
#include "story/stories.h"
#include "tests/support/route_summary.h"

namespace routes {

namespace {

bool same(const nlohmann::json& a, const nlohmann::json& b) {
  if (a.is_number() && b.is_number()) return std::abs(a.get<double>() - b.get<double>()) < 1e-9;
  return a == b;
}

}  // namespace

void Driver::fail(const std::string& why) {
  if (failures_.size() < 20) failures_.push_back("frame " + std::to_string(eng::engine().frame()) + ", " + where_ + ": " + why);
  if (std::getenv("QM_ROUTE_TRIAL")) eng::engine().end_game();  // one seed of several: the next one
}

void Driver::pulse(SDL_Keycode k) {
  // A key held in the last frame must come up before it can be pressed again.
  if (pulse_ != SDLK_UNKNOWN) return;
  if (last_pulse_ == k) {
    last_pulse_ = SDLK_UNKNOWN;
    return;
  }
  pulse_ = k;
}

bool Driver::shop(eng::Engine& e, const Leg& leg) {
  auto* counter = e.first<obj_shopcounter>();
  if (!counter || shop_done_) return false;
  int held = 0;
  for (double i : global.item) held += i != 0;
  const bool more = held < 6 && global.gild >= counter->buyvalue[static_cast<size_t>(leg.buy_ware)];
  if (global.interact == 0) {
    if (!more && !at_counter_) return false;  // nothing to buy: on by
    if (at_counter_ && !more) {
      shop_done_ = true;
      return false;
    }
    auto* lead = e.first<obj_mainchar>();
    if (!lead) return true;
    // Up to the counter from its left, so the leader faces it.
    if (!at_counter_ && lead->x > leg.counter_x - 16) hold_.insert(SDLK_LEFT);
    else if (lead->x < leg.counter_x) at_counter_ = true, hold_.insert(SDLK_RIGHT);
    else pulse(SDLK_x);
    return true;
  }
  if (auto* c = e.first<obj_choicer>()) {
    // The trader asks first: "Let's trade" while there is something to buy.
    if (c->ready == 1 && c->chosen == 0) {
      const double want = more ? 1 : 0;
      pulse(c->current < want ? SDLK_DOWN : c->current > want ? SDLK_UP : SDLK_z);
    }
    return true;
  }
  if (e.first<obj_writer>() && e.first<obj_writer>()->halt != 0) {
    pulse(SDLK_z);
    return true;
  }
  const double page = counter->menu, c = counter->menuc[static_cast<size_t>(page)];
  if (std::getenv("QM_ROUTE_TRACE"))
    std::fprintf(stderr, "SHOP %llu page %g cursor %g gild %g interact %g\n", static_cast<unsigned long long>(e.frame()),
                 page, c, global.gild, global.interact);
  if (page == obj_shopcounter::buy) {
    if (!more) pulse(SDLK_RETURN);
    else if (c < leg.buy_ware) pulse(SDLK_DOWN);
    else if (c > leg.buy_ware) pulse(SDLK_UP);
    else pulse(SDLK_z);
  } else if (page == obj_shopcounter::top) {
    const double want = more ? 0 : 2;  // Buy, or the way out
    if (c < want) pulse(SDLK_DOWN);
    else if (c > want) pulse(SDLK_UP);
    else {
      pulse(SDLK_z);
      if (want == 2 && pulse_ == SDLK_z) shopped_ = shop_done_ = true;
    }
  } else {
    pulse(SDLK_RETURN);
  }
  return true;
}

bool Driver::menus(eng::Engine& e) {
  if (e.first<obj_savemenu>()) {
    pulse(SDLK_x);  // the heal is what the route came for: close without saving
    return true;
  }
  const std::string room = e.room_name();
  if (room == "room_boot" || room == "room_intro") {
    if (e.frame() % 20 == 0) pulse(SDLK_z);  // past the splash and the logo
    return true;
  }
  if (auto* end = e.first<obj_act_end>()) {
    // The end screen: past the note, then "Exit game", the last row, which ends the program.
    if (end->PHASE == 1) {
      // The note read to its end first.
      if (end->PHASETIMER >= 270) {
        if (note_frame_ == 0) note_frame_ = e.frame();
        if (e.frame() >= note_frame_ + 30) pulse(SDLK_z);
      }
    } else if (end->PHASE == 2) {
      if (end->coord != 3) pulse(SDLK_UP);
      else if (e.frame() % 8 == 0) {
        pulse(SDLK_z);
        if (pulse_ == SDLK_z) exited_ = true;
      }
    }
    return true;
  }
  if (auto* m = e.first<device_menu>()) {
    if (m->menunum == device_menu::main_list) {
      // The route's language first, then NEW GAME.
      const double row = global.lang == route_.lang ? device_menu::row_new_game : device_menu::row_language;
      if (m->menucoord[0] < row) pulse(SDLK_DOWN);
      else if (m->menucoord[0] > row) pulse(SDLK_UP);
      else if (e.frame() % 8 == 0) pulse(SDLK_z);
    } else if (m->menunum == device_menu::controls || m->menunum == device_menu::act_card) {
      if (e.frame() % 8 == 0) pulse(SDLK_z);
    }
    return true;
  }
  if (auto* n = e.first<device_namer_ingame>()) {
    // The defaults stand: straight to DONE.
    // In the English grid RIGHT on the last row goes to DONE, and the cursor
    // may stand a column past it until the screen puts it on DONE again.
    const bool english = global.lang != "ru";
    const bool on_done = english ? n->pos[0] >= 3 : n->pos[0] == n->done_column();
    if (n->pos[1] < 2) pulse(SDLK_DOWN);
    else if (!on_done && (english || n->pos[0] < n->done_column())) pulse(SDLK_RIGHT);
    else if (!on_done) pulse(SDLK_LEFT);
    else if (e.frame() % 8 == 0) pulse(SDLK_z);
    return true;
  }
  return false;
}

bool Driver::dialogue(eng::Engine& e) {
  // Tix's card game: draw below 17, stand from there.
  if (auto* t = e.first<obj_tix_cutscene_and_minigame>(); t && (t->con == 8 || t->con == 15)) {
    if (t->con == 15) pulse(SDLK_c);  // the gift: GRAB
    else if (t->game.enough == 0) pulse(t->game.b_score < 17 || t->game.c[CardGame::player] < 2 ? SDLK_z : SDLK_x);
    return true;
  }
  // The hug: held a while, then let go.
  if (auto* r = e.first<obj_forest_rest_cutscene>(); r && r->con == 5 && !e.first<obj_writer>()) {
    if (r->t > 60) pulse(SDLK_x);
    return true;
  }
  if (auto* s = e.first<obj_story_base>()) {
    if (route_.skip_stories) pulse(s->skip == 0 ? SDLK_x : SDLK_SPACE);
    return true;
  }
  if (auto* c = e.first<obj_choicer>()) {
    if (c->ready != 1 || c->chosen != 0) return true;
    const auto it = route_.answers.find(static_cast<int>(global.msc));
    const double want = it == route_.answers.end() ? 0 : it->second;
    if (c->current < want) pulse(SDLK_DOWN);
    else if (c->current > want) pulse(SDLK_UP);
    else pulse(SDLK_z);
    return true;
  }
  if (auto* w = e.first<obj_writer>()) {
    // Typing is left to run; a message that waits is confirmed.
    if (w->halt != 0) pulse(SDLK_z);
    return true;
  }
  return false;
}

void Driver::battle(eng::Engine& e) {
  const bool choosing = global.myfight == 0 && global.charturn >= 0 && global.charturn <= 2;
  const bool new_phase = global.myfight == 0 && last_myfight_ != 0;
  last_myfight_ = global.myfight;
  if (std::getenv("QM_ROUTE_TRACE")) {
    static std::string last;
    std::string now = "myfight " + std::to_string(global.myfight) + " mnfight " + std::to_string(global.mnfight) +
                      " mercy " + std::to_string(global.mercymod[0]) + "," + std::to_string(global.mercymod[1]) + " ehp " + std::to_string(global.enemyhp[0]) + "," + std::to_string(global.enemyhp[1]) + " hp " + std::to_string(global.hp[1]) + "," + std::to_string(global.hp[2]) + " x " + std::to_string(e.first<obj_mainchar>() ? double(e.first<obj_mainchar>()->x) : 0.0);
    for (eng::Instance* i : e.all(eng::kind_of<obj_enemy_parent>()))
      now += " acting " + std::to_string(static_cast<obj_enemy_parent*>(i)->acting);
    if (now != last) std::fprintf(stderr, "%llu %s\n", static_cast<unsigned long long>(e.frame()), now.c_str());
    last = now;
    static double last_hp = 0;
    if (global.hp[1] < last_hp)
      if (auto* l = e.first<obj_mainchar>()) {
        std::string near;
        for (eng::Instance* b : e.all(eng::kind_of<obj_bulletparent>()))
          near += " b(" + eng::KindRegistry::get().name(b->kind) + " " + std::to_string(int(b->x - l->x)) + "," + std::to_string(int(b->y - l->y)) + " v " + std::to_string(double(b->hspeed)) + "," + std::to_string(double(b->vspeed)) + ")";
        for (eng::Instance* b : e.all(eng::kind_of<obj_enemy_parent>()))
          near += " e(" + eng::KindRegistry::get().name(b->kind) + " " + std::to_string(int(b->x - l->x)) + "," + std::to_string(int(b->y - l->y)) + ")";
        std::fprintf(stderr, "HIT %llu hp %f:%s\n", static_cast<unsigned long long>(e.frame()), global.hp[1], near.c_str());
      }
    last_hp = global.hp[1];
  }
  if (!choosing && global.mnfight == 2 && global.turntimer >= global.turntimer_max) {
    pulse(SDLK_SPACE);  // the enemies' time is up: MENU ends it
    return;
  }
  if (!choosing) {
    // The enemies' time: keep away from the nearest, and jump when cornered.
    auto* lead = e.first<obj_mainchar>();
    const obj_enemy_parent* near = nullptr;
    for (eng::Instance* i : e.all(eng::kind_of<obj_enemy_parent>()))
      if (!near || std::abs(i->x - (lead ? lead->x : 0)) < std::abs(near->x - lead->x))
        near = static_cast<const obj_enemy_parent*>(i);
    if (!lead || !near) return;
    if (global.plot < route_.murder_before_plot) {
      // The murderer's first battle: the blows that may kill are the leader's
      // own, struck in the enemies' time (a command's blow lets it run away).
      const double dx = near->x - lead->x;
      if (std::abs(dx) > 24) hold_.insert(dx > 0 ? SDLK_RIGHT : SDLK_LEFT);
      else if ((dx > 0) == (lead->image_xscale > 0)) pulse(SDLK_x);
      else hold_.insert(dx > 0 ? SDLK_RIGHT : SDLK_LEFT);
      return;
    }
    // Shots, with their motion from the last frame: out from under a falling
    // one, over one coming along the ground.
    std::map<eng::InstanceId, std::pair<double, double>> now;
    int dodge = 0, over = 0;
    for (eng::Instance* b : e.all(eng::kind_of<obj_bulletparent>())) {
      now[b->id] = {b->x, b->y};
      if (static_cast<obj_bulletparent*>(b)->active != 1) continue;
      const auto was = shots_.find(b->id);
      const double vx = was == shots_.end() ? 0 : b->x - was->second.first;
      const double vy = was == shots_.end() ? 0 : b->y - was->second.second;
      const double dx = b->x - lead->x, dy = b->y - lead->y;
      if (dy < -10 && dy > -260 && vy >= 0 && std::abs(dx) < 40) dodge = dx > 0 ? -1 : 1;
      const bool closing = (dx > 0 && vx < 0) || (dx < 0 && vx > 0);
      // A slow one that steers after the leader cannot be outrun for long: over it.
      if (was != shots_.end() && std::hypot(vx, vy) < 2 && std::hypot(dx, dy) < 70 && dy > -50 && dy < 40 &&
          closing)
        over = dx > 0 ? 1 : -1;
      if (std::abs(dx) < 56 && dy > -40 && dy < 30 && closing && jump_hold_ == 0) jump_hold_ = 14;
      // One lying on the ground close by: over it.
      if (std::abs(dx) < 36 && dy >= 0 && dy < 56 && std::abs(vx) < 0.5 && jump_hold_ == 0) jump_hold_ = 20;
    }
    shots_ = now;
    if (const char* t = std::getenv("QM_ROUTE_TRACE"); t && std::string(t) == "2") {
      std::string line;
      for (const auto& [id, p] : now) line += " (" + std::to_string(int(p.first - lead->x)) + "," + std::to_string(int(p.second - lead->y)) + ")";
      std::fprintf(stderr, "F %llu lead %d,%d over %d dodge %d jump %d near %d,%d:%s\n", static_cast<unsigned long long>(e.frame()),
                   int(lead->x), int(lead->y), over, dodge, jump_hold_, int(near->x - lead->x), int(near->y - lead->y), line.c_str());
    }
    if (over != 0 && over_frames_ == 0) {
      over_dir_ = over;
      over_frames_ = 45;  // the jump, then on the same way while the shot turns
      jump_hold_ = 22;
    }
    if (over_frames_ > 0) {
      --over_frames_;
      hold_.insert(over_dir_ > 0 ? SDLK_RIGHT : SDLK_LEFT);
      if (jump_hold_ > 0) {
        hold_.insert(SDLK_z);
        --jump_hold_;
      }
      return;
    }
    if (dodge != 0) {
      hold_.insert(dodge > 0 ? SDLK_RIGHT : SDLK_LEFT);
      if (jump_hold_ > 0) {
        hold_.insert(SDLK_z);
        --jump_hold_;
      }
      return;
    }
    if (jump_hold_ > 0) {
      hold_.insert(SDLK_z);
      --jump_hold_;
    }
    const double gap = lead->x - near->x;
    const int away = gap >= 0 ? 1 : -1;
    // Never out through a door: the room's ends count as corners too.
    const double room_edge = away > 0 ? std::min(e.view.x + 640 - 24, e.room_width - 70)
                                      : std::max(e.view.x + 24, 70.0);
    const bool cornered = away > 0 ? lead->x > room_edge - 24 : lead->x < room_edge + 24;
    // Cornered: over the enemy with a full jump, toward the open side.
    // Kvist keeps its place: far enough from it, the leader waits, so it stays
    // in view (out of view the battle ends unfinished, to start again on the way back).
    if (cornered || std::abs(gap) < 220 || !near->is<obj_bush_enemy>())
      hold_.insert(cornered ? (away > 0 ? SDLK_LEFT : SDLK_RIGHT) : (away > 0 ? SDLK_RIGHT : SDLK_LEFT));
    // Close and level (or cornered): over the enemy, toward it, and on beyond.
    const bool level = std::abs(near->y - lead->y) < 40;
    if ((cornered || level) && std::abs(gap) < 60 && jump_hold_ == 0) {
      over_dir_ = -away;
      over_frames_ = 40;
      jump_hold_ = 24;
      hold_.clear();
      hold_.insert(over_dir_ > 0 ? SDLK_RIGHT : SDLK_LEFT);
      hold_.insert(SDLK_z);
    }
    return;
  }
  const size_t turn = static_cast<size_t>(global.charturn);
  if (std::getenv("QM_ROUTE_TRACE")) {
    static std::string last;
    const std::string now = "turn " + std::to_string(turn) + " page " + std::to_string(global.bmenuno) + " cursor " +
                            std::to_string(global.bmenucoord[static_cast<size_t>(global.bmenuno)][turn]) + " mercy " +
                            std::to_string(global.mercymod[0]);
    if (now != last) std::fprintf(stderr, "%llu %s\n", static_cast<unsigned long long>(e.frame()), now.c_str());
    last = now;
  }
  const int page = static_cast<int>(global.bmenuno);
  const double cursor = global.bmenucoord[static_cast<size_t>(page)][turn];
  const size_t foe = static_cast<size_t>(global.bmenucoord[11][turn]);
  if (new_phase && act_committed_) {
    double& gain = act_gain_[act_kind_][act_];
    gain = std::max(gain, global.mercymod[act_foe_] - last_mercy_);
    act_committed_ = false;
  }
  if (page == 0) {
    // The buttons: FIGHT 0, ACT 1, ITEM 2, SPARE 3.
    bool spareable = false;
    for (size_t k = 0; k < 3; ++k)
      if (global.enemy[k] == 1 && global.mercymod[k] >= 100) spareable = true;
    int want = 0;
    if (global.plot < route_.murder_before_plot) want = 1;
    else if (route_.battle == BattlePolicy::spare || global.plot >= route_.spare_from_plot) want = spareable || global.char_[turn] != 1 ? 3 : 1;
    // Someone low and something to eat: an item first.
    bool low = false;
    for (size_t k = 0; k < 3; ++k) {
      const size_t c = static_cast<size_t>(global.char_[k]);
      if (c != 0 && global.hp[c] < global.max_hp[c] * 0.45) low = true;
    }
    auto* bc = e.first<obj_battlecontroller>();
    if (low && bc && bc->tempitem[turn][0] != 0) want = 2;
    if (cursor < want) pulse(SDLK_DOWN);
    else if (cursor > want) pulse(SDLK_UP);
    else pulse(SDLK_z);
  } else if (page == 7) {
    // The item's member: the lowest in HP.
    size_t best = 0;
    double worst = 2;
    for (size_t k = 0; k < 3; ++k) {
      const size_t c = static_cast<size_t>(global.char_[k]);
      if (c != 0 && global.max_hp[c] > 0 && global.hp[c] / global.max_hp[c] < worst) worst = global.hp[c] / global.max_hp[c], best = k;
    }
    if (cursor != static_cast<double>(best) && target_moves_++ < 6) pulse(SDLK_UP);
    else {
      pulse(SDLK_z);
      target_moves_ = 0;
    }
  } else if (page == 9) {
    // The ACT grid: entry k in row k / 2, column k % 2.
    // (The murderer's first battle only looks: its blows are struck in the enemies' time.)
    const int want = global.plot < route_.murder_before_plot ? 0 : pick_act(foe);
    const int c = static_cast<int>(cursor);
    if (c % 2 != want % 2) pulse(SDLK_RIGHT);
    else if (c / 2 < want / 2) pulse(SDLK_UP);
    else if (c / 2 > want / 2) pulse(SDLK_DOWN);
    else {
      pulse(SDLK_z);
      act_committed_ = true;
      act_ = want;
      act_foe_ = foe;
      last_mercy_ = global.mercymod[foe];
    }
  } else {
    pulse(SDLK_z);
  }
}

int Driver::pick_act(size_t foe) {
  act_kind_ = eng::KindRegistry::get().name(global.einstance_type[foe]);
  const std::map<int, double>& tried = act_gain_[act_kind_];
  int best = -1, untried = -1;
  for (int a = 1; a < 6; ++a) {
    if (global.canact[foe][static_cast<size_t>(a)] != 1) continue;
    const auto it = tried.find(a);
    if (it == tried.end()) {
      if (untried < 0) untried = a;
    } else if (best < 0 || it->second > tried.at(best)) {
      best = a;
    }
  }
  if (best >= 0 && (tried.at(best) >= 20 || untried < 0)) return best;
  if (untried >= 0) return untried;
  return 0;
}

void Driver::field(eng::Engine& e, const Leg& leg) {
  auto* lead = e.first<obj_mainchar>();
  if (!lead || global.interact != 0) return;
  const double x = lead->x;
  // Hurt and a save point in the room: to it for the heal (once a visit).
  bool hurt = false;
  for (size_t k = 0; k < 3; ++k) {
    const size_t c = static_cast<size_t>(global.char_[k]);
    if (c != 0 && global.hp[c] < global.max_hp[c]) hurt = true;
  }
  if (auto* sp = e.first<obj_savepoint>(); sp && hurt && healed_in_ != e.room_name()) {
    if (std::abs(x - sp->x) <= 4) {
      pulse(SDLK_x);
      if (pulse_ == SDLK_x) healed_in_ = e.room_name();
    } else {
      hold_.insert(x < sp->x ? SDLK_RIGHT : SDLK_LEFT);
    }
    return;
  }
  // A rune gate still shut: its buttons in the order of its answer.
  if (const RuneGate* gate = rune_gate(e.room_name()); gate && global.flag[static_cast<size_t>(gate->flag)] == 0) {
    if (auto* p = e.first<obj_runespuzzle>(); p && p->cur_r < static_cast<double>(gate->answer.size())) {
      const double bx = gate->button_x[static_cast<size_t>(gate->answer[static_cast<size_t>(p->cur_r)])];
      if (std::abs(x - bx) <= 3) {
        pulse(SDLK_x);
      } else {
        hold_.insert(x < bx ? SDLK_RIGHT : SDLK_LEFT);
      }
      return;
    }
  }
  if (retreat_) {
    if (e.room_name() == last_save_room_ && !hurt) {
      retreat_ = false;
    } else {
      hold_.insert(leg.dir < 0 ? SDLK_RIGHT : SDLK_LEFT);
      return;
    }
  }
  if (leg.up_at && std::abs(x - *leg.up_at) <= 6) {
    pulse(SDLK_UP);
    return;
  }
  if (leg.up_at) {
    hold_.insert(x < *leg.up_at ? SDLK_RIGHT : SDLK_LEFT);
  } else if (leg.dir != 0) {
    hold_.insert(leg.dir > 0 ? SDLK_RIGHT : SDLK_LEFT);
  }
  // A jump held long, as high as the leader goes (a side way above the path).
  for (double j : leg.jump_at)
    if (std::abs(x - j) < 4 && jump_hold_ == 0) jump_hold_ = 30;
  if (jump_hold_ > 0) {
    hold_.insert(SDLK_z);
    --jump_hold_;
  }
}

void Driver::checkpoints(eng::Engine& e) {
  if (checked_.size() != route_.checkpoints.size()) checked_.assign(route_.checkpoints.size(), false);
  for (size_t i = 0; i < route_.checkpoints.size(); ++i) {
    const Checkpoint& c = route_.checkpoints[i];
    if (checked_[i] || c.room != e.room_name() || global.interact != 0 || global.plot < c.plot_at_least) continue;
    checked_[i] = true;
    const nlohmann::json globals = dump_globals();
    for (const auto& [name, want] : c.expect) {
      const nlohmann::json got = testing_support::global_by_name(globals, name);
      if (!same(got, want)) fail("checkpoint " + c.room + ": " + name + " is " + got.dump() + ", the route wants " + want.dump());
    }
  }
}

std::vector<std::string> Driver::unmet() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < route_.checkpoints.size(); ++i)
    if (i >= checked_.size() || !checked_[i])
      out.push_back("checkpoint " + route_.checkpoints[i].room + " (plot " +
                    std::to_string(static_cast<int>(route_.checkpoints[i].plot_at_least)) + ") never came");
  return out;
}

void Driver::drive(eng::Engine& e, eng::DeviceState& state) {
  last_pulse_ = pulse_;
  pulse_ = SDLK_UNKNOWN;
  hold_.clear();
  const std::string room = e.room_name();
  if (room != room_) {
    room_ = room;
    healed_in_.clear();
    shop_done_ = at_counter_ = false;
    rooms_.push_back(room);
    ++rooms_entered_;
    if (e.first<obj_savepoint>()) {
      last_save_room_ = room;
      save_room_at_ = rooms_entered_;
    }
    // Worn down (below 80 % with nothing to eat, below 45 % with food)
    // and a save point a few rooms back: there first, for the heal.
    double hp = 0, max_hp = 0;
    for (size_t k = 0; k < 3; ++k) {
      const size_t c = static_cast<size_t>(global.char_[k]);
      if (c != 0) hp += std::max(0.0, global.hp[c]), max_hp += global.max_hp[c];
    }
    // (Twice at most from one room, so a battle that always costs as much cannot send it round for ever.)
    if (!retreat_ && max_hp > 0 && hp < (global.item[0] == 0 ? 0.8 : 0.45) * max_hp && !last_save_room_.empty() &&
        room != last_save_room_ && rooms_entered_ - save_room_at_ <= 12 && !reached_end_ &&
        retreats_[room] < 2) {
      retreat_ = true;
      ++retreats_[room];
    }
    if (std::getenv("QM_ROUTE_TRACE")) {
      std::fprintf(stderr, "ROOM %llu %s plot %g hp %g/%g %g/%g %g/%g lv %g xp %g gild %g items %g %g %g %g %g %g\n",
                   static_cast<unsigned long long>(e.frame()), room.c_str(), global.plot, global.hp[1], global.max_hp[1],
                   global.hp[2], global.max_hp[2], global.hp[4], global.max_hp[4], global.lvl, global.xp, global.gild,
                   global.item[0], global.item[1], global.item[2], global.item[3], global.item[4], global.item[5]);
      // The encounters cleared so far.
      std::string cleared;
      for (size_t f = 601; f < 615; ++f)
        if (global.flag[f] != 0) cleared += " " + std::to_string(f);
      std::fprintf(stderr, "  cleared:%s\n", cleared.c_str());
    }
    // Back and forth between rooms without end: the route has lost its way.
    if (++room_changes_ == 400) {
      fail("400 room changes: going round in circles");
      e.end_game();
    }
    if (rooms_.size() > 120) rooms_.erase(rooms_.begin(), rooms_.begin() + 20);
    if (room == "room_gameover") {
      fail("game over");
      e.end_game();
    }
  }
  if (std::getenv("QM_ROUTE_TRACE")) {
    static double last_battle = 0;
    if (global.battle != last_battle)
      std::fprintf(stderr, "BATTLE %llu %g encounter %g flag50 %g\n", static_cast<unsigned long long>(e.frame()),
                   global.battle, global.encounter, global.flag[50]);
    last_battle = global.battle;
  }
  auto* lead = e.first<obj_mainchar>();
  where_ = room + (lead ? " x " + std::to_string(static_cast<int>(lead->x)) : "") + " plot " +
           std::to_string(static_cast<int>(global.plot));
  if (room == route_.end_room) {
    // A route that stops short of the chapter's end stops a second after it comes in.
    if (!reached_end_) end_frame_ = e.frame() + 60;
    reached_end_ = true;
    if (route_.end_room != "room_act_ii_end" && e.frame() >= end_frame_) e.end_game();
  }
  checkpoints(e);

  const Leg* leg = nullptr;
  for (const Leg& l : route_.legs)
    if (l.room == room && global.plot >= l.min_plot && global.plot <= l.max_plot &&
        (l.flag < 0 || global.flag[static_cast<size_t>(l.flag)] == l.flag_value) &&
        !(l.before_shopping && shopped_))
      leg = &l;
  if (leg && leg->buy_ware >= 0 && global.battle == 0 && shop(e, *leg)) {
    // the shop's own pages (its talk included)
  } else if (global.battle != 0 && !dialogue(e)) {
    battle(e);
  } else if (!menus(e) && !dialogue(e)) {
    if (leg) {
      field(e, *leg);
    } else if (lead && global.interact == 0 && !reached_end_) {
      fail("the route has no way through " + room);
      e.end_game();
    }
  }

  // Nothing moving for a long time: the route is stuck here.
  const std::string sign = where_ + " " + std::to_string(global.interact) + " " + std::to_string(e.all().size());
  const double x = lead ? lead->x : 0;
  if (sign == last_sign_ && std::abs(x - last_x_) < 0.5) {
    // (A narrated story played whole keeps still for as long as its pages last.)
    if (++still_ == 12000) {
      fail("nothing has changed for 12000 frames");
      e.end_game();
    }
  } else {
    still_ = 0;
  }
  last_sign_ = sign;
  last_x_ = x;

  // Walking in the field: over the spikes ahead.
  if (global.battle == 0 && global.interact == 0 && lead) {
    const int way = hold_.count(SDLK_RIGHT) ? 1 : hold_.count(SDLK_LEFT) ? -1 : 0;
    if (way != 0 && spike_jump_ == 0)
      for (eng::Instance* sp : e.all(eng::kind_of<obj_spikes>())) {
        const double ahead = (sp->x - lead->x) * way;
        if (ahead > 6 && ahead < 40 && std::abs(sp->y - lead->y) < 60) spike_jump_ = 18;
      }
  }
  if (spike_jump_ > 0) {
    hold_.insert(SDLK_z);
    --spike_jump_;
  }
  // In a battle never out through a door, which would end it unfinished.
  if (global.battle != 0 && lead) {
    if (lead->x < 60 && hold_.erase(SDLK_LEFT)) hold_.insert(SDLK_RIGHT);
    if (lead->x > e.room_width - 60 && hold_.erase(SDLK_RIGHT)) hold_.insert(SDLK_LEFT);
  }
  // A jump starts only on a press: Z held on from a jump that has landed comes
  // up for a frame, so the next one can begin.
  if (hold_.count(SDLK_z) && pulse_ != SDLK_z) {
    if (++z_run_ > 3 && lead && lead->grounded == 1 && global.interact == 0) {
      hold_.erase(SDLK_z);
      z_run_ = 0;
    }
  } else {
    z_run_ = 0;
  }
  for (SDL_Keycode k : {SDLK_z, SDLK_x, SDLK_c, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN, SDLK_SPACE})
    state.keys.erase(k);
  for (SDL_Keycode k : hold_) state.keys.insert(k);
  if (pulse_ != SDLK_UNKNOWN) state.keys.insert(pulse_);
}

}  // namespace routes
