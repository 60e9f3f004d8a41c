#include "tests/route_driver/driver.h"

#include <cmath>

#include "core/global.h"
#include "battle/obj_enemy_parent.h"
#include "dialogue/obj_choicer.h"
#include "dialogue/obj_writer.h"
#include "engine/runtime/engine.h"
#include "frontend/device_menu.h"
#include "frontend/device_namer_ingame.h"
#include "overworld/mainchar.h"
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

bool Driver::menus(eng::Engine& e) {
  const std::string room = e.room_name();
  if (room == "room_boot" || room == "room_intro") {
    if (e.frame() % 20 == 0) pulse(SDLK_z);  // past the splash and the logo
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
  if (!choosing) {
    // The enemies' time: keep away from the nearest, and jump when cornered.
    auto* lead = e.first<obj_mainchar>();
    const obj_enemy_parent* near = nullptr;
    for (eng::Instance* i : e.all(eng::kind_of<obj_enemy_parent>()))
      if (!near || std::abs(i->x - (lead ? lead->x : 0)) < std::abs(near->x - lead->x))
        near = static_cast<const obj_enemy_parent*>(i);
    if (!lead || !near) return;
    const double gap = lead->x - near->x;
    const int away = gap >= 0 ? 1 : -1;
    const double room_edge = away > 0 ? e.view.x + 640 - 24 : e.view.x + 24;
    const bool cornered = std::abs(lead->x - room_edge) < 24;
    hold_.insert(cornered ? (away > 0 ? SDLK_LEFT : SDLK_RIGHT) : (away > 0 ? SDLK_RIGHT : SDLK_LEFT));
    if (cornered && std::abs(gap) < 60) hold_.insert(SDLK_z);
    return;
  }
  const size_t turn = static_cast<size_t>(global.charturn);
  const int page = static_cast<int>(global.bmenuno);
  const double cursor = global.bmenucoord[static_cast<size_t>(page)][turn];
  if (page == 0) {
    // The buttons: FIGHT 0, ACT 1, ITEM 2, SPARE 3.
    bool spareable = false;
    for (size_t k = 0; k < 3; ++k)
      if (global.enemy[k] == 1 && global.mercymod[k] >= 100) spareable = true;
    int want = 0;
    if (route_.battle == BattlePolicy::spare) want = spareable || global.char_[turn] != 1 ? 3 : 1;
    if (cursor < want) pulse(SDLK_DOWN);
    else if (cursor > want) pulse(SDLK_UP);
    else pulse(SDLK_z);
  } else if (page == 9 && cursor == 0) {
    pulse(SDLK_RIGHT);  // past Check to the first ACT that moves the enemy
    if (global.bmenucoord[9][turn] == 0 && last_pulse_ == SDLK_RIGHT) pulse(SDLK_z);
  } else {
    pulse(SDLK_z);
  }
}

void Driver::field(eng::Engine& e, const Leg& leg) {
  auto* lead = e.first<obj_mainchar>();
  if (!lead || global.interact != 0) return;
  const double x = lead->x;
  if (leg.up_at && std::abs(x - *leg.up_at) <= 6) {
    pulse(SDLK_UP);
    return;
  }
  if (leg.up_at) {
    hold_.insert(x < *leg.up_at ? SDLK_RIGHT : SDLK_LEFT);
  } else if (leg.dir != 0) {
    hold_.insert(leg.dir > 0 ? SDLK_RIGHT : SDLK_LEFT);
  }
  for (double j : leg.jump_at)
    if (std::abs(x - j) < 4) hold_.insert(SDLK_z);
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
    rooms_.push_back(room);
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

  if (global.battle != 0 && !dialogue(e)) {
    battle(e);
  } else if (!menus(e) && !dialogue(e)) {
    const Leg* leg = nullptr;
    for (const Leg& l : route_.legs)
      if (l.room == room) leg = &l;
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
    if (++still_ == 4000) {
      fail("nothing has changed for 4000 frames");
      e.end_game();
    }
  } else {
    still_ = 0;
  }
  last_sign_ = sign;
  last_x_ = x;

  for (SDL_Keycode k : {SDLK_z, SDLK_x, SDLK_c, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_RETURN})
    state.keys.erase(k);
  for (SDL_Keycode k : hold_) state.keys.insert(k);
  if (pulse_ != SDLK_UNKNOWN) state.keys.insert(pulse_);
}

}  // namespace routes
