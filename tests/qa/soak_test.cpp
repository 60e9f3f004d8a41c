// The long run: the real game, headless, on every room of the world in turn,
// played by seeded random input. It must neither crash, nor let the leader
// fall out of the world, nor leave the field without an owner of the inputs:
// `interact` may be taken by a conversation, a door or the pause menu, but
// one of them has to give it back.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/global.h"
#include "core/input.h"
#include "core/keys.h"
#include "core/obj_initializer.h"
#include "dialogue/message_sets.h"
#include "dialogue/obj_dialoguer.h"
#include "engine/audio/audio.h"
#include "engine/gfx/graphics.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/platform.h"
#include "story/scene.h"
#include "engine/runtime/room.h"
#include "frontend/device_namer_ingame.h"
#include "overworld/examine.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "tests/support/game_run.h"

namespace {

// The keys of the default bindings: arrows, jump/confirm, action/cancel, menu,
// grab, magic, enter, shift, escape.
constexpr std::array<SDL_Keycode, 12> keys = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP,    SDLK_DOWN,     SDLK_z,      SDLK_x,
                                              SDLK_SPACE, SDLK_c,    SDLK_d,     SDLK_RETURN,   SDLK_LSHIFT, SDLK_ESCAPE};

// A player pressing at random: each key goes down and up on its own, the
// arrows held longer, so the leader walks, jumps and opens menus.
class Player {
 public:
  explicit Player(uint32_t seed) : gen_(seed) {}
  eng::DeviceState next() {
    for (size_t k = 0; k < keys.size(); ++k) {
      if (left_[k] > 0) {
        if (--left_[k] == 0) state_.keys.erase(keys[k]);
        continue;
      }
      const bool arrow = k < 4, menu = keys[k] == SDLK_SPACE || keys[k] == SDLK_ESCAPE;
      std::uniform_int_distribution<int> chance(0, arrow ? 40 : menu ? 600 : 90);
      if (chance(gen_) == 0) {
        std::uniform_int_distribution<int> hold(1, arrow ? 120 : 20);
        left_[k] = hold(gen_);
        state_.keys.insert(keys[k]);
      }
    }
    return state_;
  }

 private:
  std::mt19937 gen_;
  std::array<int, keys.size()> left_{};
  eng::DeviceState state_;
};

// A sign beside the leader's start, made the way the field's examinable
// things are: examining it opens a conversation with a choice, and the sign
// gives the controls back when the box has gone.
class qa_sign : public obj_interactable {
  QM_KIND(qa_sign, obj_interactable)
 public:
  void on_user_event(int n) override {
    if (n != 0) return;
    myinteract = 3;
    global.interact = 1;
    global.fc = 0;
    global.typer = 6;
    global.msc = 14;
    scr_text(global.msc);
    eng::engine().create<obj_dialoguer>(0, 0);
  }
  void on_update() override {
    if (myinteract == 3 && d_ex() == 0) {
      global.interact = 0;
      myinteract = 0;
      if (auto* leader = eng::engine().first<obj_mainchar>()) leader->onebuffer = 2;
    }
  }
};
QM_REGISTER_KIND(qa_sign);

void put_sign(eng::Engine& e) {
  global.lang_map["obj_avery_npc_misc0"] = "Lovely day./";
  global.lang_map["obj_avery_npc_misc1"] = "\\E2Isn't it?/";
  global.lang_map["obj_avery_npc_misc2"] = "Walk with me?&&   Yes&   No\\C2";
  global.lang_map["obj_avery_npc_misc3"] = "Great!/";
  global.lang_map["obj_avery_npc_misc4"] = "\\E3Let's go.%";
  global.lang_map["obj_avery_npc_misc5"] = "See you./%";
  auto* leader = e.first<obj_mainchar>();
  if (!leader) return;
  for (double side : {-1.0, 1.0}) {
    auto* sign = e.create<qa_sign>(leader->x + side * 24, leader->y + 48);
    sign->sprite_index = e.sprites().find("spr_interactable_sign");
    sign->image_xscale = 2;
    sign->image_yscale = 4;
  }
}

using testing_support::GameRun;
using testing_support::world_rooms;

// The key that the current bindings give input n, among the keys the player
// presses (random play may have rebound them on the controls page).
SDL_Keycode key_for(int n) {
  for (SDL_Keycode k : keys)
    for (int vk : vk_codes_of(k))
      if (vk == global.input_k[static_cast<size_t>(n)]) return k;
  return SDLK_UNKNOWN;
}

// How a player leaves the pause menu: the controls page only through Done
// (Enter also ends a wait for a key), every other page by cancelling.
SDL_Keycode leave_menu_key(const eng::Engine& e) {
  const auto* c = e.first<obj_ovcontroller>();
  if (c && global.interact == 5 && c->page == 1)
    return c->control_select_con == 1 || c->num[9] == 9 ? SDLK_RETURN : key_for(DOWN);
  return key_for(ACTION);
}

// How a player leaves the naming screen: letters until the name has two,
// then down to its last row and right to DONE.
SDL_Keycode namer_key(const eng::Engine& e, int f) {
  const auto* namer = e.first<device_namer_ingame>();
  const int c = static_cast<int>(namer->char_);
  const bool short_name = c >= 0 && c < 6 && name_length(global.charname[static_cast<size_t>(c)]) < 2;
  static constexpr std::array<SDL_Keycode, 4> typing = {SDLK_UP, SDLK_z, SDLK_UP, SDLK_z};
  static constexpr std::array<SDL_Keycode, 4> done = {SDLK_DOWN, SDLK_DOWN, SDLK_RIGHT, SDLK_z};
  return (short_name ? typing : done)[static_cast<size_t>(f / 8 % 4)];
}

// How long the inputs may stay taken while the player keeps pressing keys: a
// long conversation is over in well under this.
constexpr int longest_hold = 40 * 60;
// Act I's scenes on a fixed timetable hold the controls longer: the first
// meeting (about 6,000 frames with its talk), and the evening, the night's
// narrated story (9,341 frames unskipped) and the morning in Avery's house.
int hold_limit(const std::string& room) {
  if (room == "room_woods8") return 4 * longest_hold;
  // From the house the morning's caption leads on into the next day's
  // sequence through the town, which holds the controls till Avery joins.
  if (room.rfind("room_town_averyhouse", 0) == 0) return 12 * longest_hold;
  return longest_hold;
}

TEST(Soak, RandomPlayOverEveryRoomKeepsAnOwnerOfTheInputs) {
  const std::vector<std::string> rooms = world_rooms();
  ASSERT_GT(rooms.size(), 90u);
  std::mt19937 pick(20261226);
  long frames = 0;
  std::array<long, 8> taken{};  // frames by value of interact
  int room_changes = 0;
  std::ostringstream stuck, lost;
  for (size_t r = 0; r < rooms.size(); ++r) {
    const std::string& room = rooms[r];
    GameRun run(room, 1000 + r);
    ASSERT_TRUE(run.started) << room;
    // Avery's house starts on its own step of act I: its evening, night and
    // morning follow one another only from there.
    if (room == "room_town_averyhouse0") global.plot = 4;
    if (room == "room_town_averyhouse1") global.plot = 5;
    if (room == "room_town_averyhouse2") global.plot = 6;
    // Half the runs with Avery in the party, so a follower walks along.
    if (pick() % 2 == 0) global.char_[1] = 2;
    put_sign(*run.engine);
    // And half in the wide mode, where the leader widens the narrow rooms and shifts their doors.
    if (pick() % 2 == 0) global.border_enabled = 2;
    Player player(static_cast<uint32_t>(pick()));
    const int length = 600 + static_cast<int>(pick() % 600);
    int held = 0, fallen = 0;
    double holder = 0;
    testing_support::SceneWatchdog watchdog;
    for (int f = 0; f < length && !run.engine->ended(); ++f) {
      run.engine->input().advance(player.next());
      const int before = run.engine->room();
      run.engine->step();
      ++frames;
      if (!watchdog.step()) break;
      room_changes += run.engine->room() != before;
      ++taken[static_cast<size_t>(std::clamp(global.interact, 0.0, 7.0))];
      held = global.interact != 0 ? held + 1 : 0;
      holder = global.interact;
      if (held > hold_limit(room)) break;
      // Nor may the leader fall out of the world: below the room, a door
      // takes it within a few frames.
      const auto* leader = run.engine->first<obj_mainchar>();
      fallen = leader && leader->y > run.engine->room_height ? fallen + 1 : 0;
      if (fallen == 120)
        lost << "from " << room << ": the leader fell out of " << run.engine->room_name() << " at x "
             << leader->x << "\n";
    }
    // Then the keys let go but for a confirm, a cancel, the menu key and a
    // step down a list now and then (a shop closes from its last row):
    // whatever took the inputs has this long to give them back. A scene
    // with a long conversation (the forest's rest talks for a hundred boxes)
    // gets the time its boxes take at one confirm in 120 frames; the watchdog
    // still fails one that stops moving.
    const auto budget = [&](int f) {
      return f < hold_limit(room) || (run.engine->exists_kind(eng::kind_of<obj_scene>()) && f < 8 * longest_hold);
    };
    for (int f = 0; held > 0 && budget(f) && !run.engine->ended() && watchdog.report().empty(); ++f) {
      eng::DeviceState d;
      static constexpr std::array<SDL_Keycode, 4> recover = {SDLK_z, SDLK_x, SDLK_SPACE, SDLK_DOWN};
      if (run.engine->exists_kind(eng::kind_of<device_namer_ingame>())) {
        if (f % 8 < 2) d.keys.insert(namer_key(*run.engine, f));
      } else if (global.interact == 5 || global.interact == 6) {
        if (f % 6 == 0) d.keys.insert(leave_menu_key(*run.engine));
      } else if (f % 30 < 2) {
        d.keys.insert(recover[static_cast<size_t>(f / 30 % 4)]);
      }
      run.engine->input().advance(d);
      run.engine->step();
      ++frames;
      watchdog.step();
      holder = global.interact;
      held = global.interact != 0 ? held + 1 : 0;
    }
    if (!watchdog.report().empty()) stuck << "from " << room << ": " << watchdog.report() << "\n";
    if (held > 0)
      stuck << "from " << room << ": interact " << holder << " in " << run.engine->room_name() << " for " << held
            << " frames\n";
  }
  EXPECT_EQ(stuck.str(), "");
  EXPECT_EQ(lost.str(), "");
  // The run went places: through doors, into conversations and the menu.
  EXPECT_GT(frames, 80000);
  EXPECT_GT(room_changes, 20);
  EXPECT_GT(taken[1], 0) << "conversations";
  EXPECT_GT(taken[3], 0) << "doors";
  EXPECT_GT(taken[5], 0) << "the menu";
  std::printf("%ld frames, %d room changes, frames by interact:", frames, room_changes);
  for (long t : taken) std::printf(" %ld", t);
  std::printf("\n");
}

}  // namespace

namespace {

TEST(Soak, NoLeaderFallsOutOfItsRoomWhereItStarts) {
  // Untouched from its placed start, the leader lands on ground or falls
  // through a door below the floor: it never ends below the room.
  std::ostringstream lost;
  const std::vector<std::string> rooms = world_rooms();
  for (size_t r = 0; r < rooms.size(); ++r) {
    GameRun run(rooms[r], 1);
    ASSERT_TRUE(run.started) << rooms[r];
    for (int f = 0; f < 300; ++f) {
      run.engine->input().advance({});
      run.engine->step();
    }
    const auto* leader = run.engine->first<obj_mainchar>();
    if (leader && leader->y > run.engine->room_height)
      lost << rooms[r] << ": the leader is at (" << leader->x << ", " << leader->y << ") in "
           << run.engine->room_name() << ", below its height " << run.engine->room_height << "\n";
  }
  EXPECT_EQ(lost.str(), "");
}

}  // namespace

namespace {

TEST(Soak, WalkingOffEitherEndNeverDropsTheLeaderOutOfTheRoom) {
  // From its placed start, Left or Right held (jumping now and then, off
  // ledges and over bumps): the leader meets a wall, a cliff or a door, and
  // never ends below the room or beside it.
  std::ostringstream lost;
  const std::vector<std::string> rooms = world_rooms();
  int walks = 0;
  for (const std::string& room : rooms) {
    for (SDL_Keycode side : {SDLK_LEFT, SDLK_RIGHT}) {
      GameRun run(room, 1);
      ASSERT_TRUE(run.started) << room;
      if (!run.engine->first<obj_mainchar>()) break;  // a screen, not a field
      ++walks;
      for (int f = 0; f < 400 && run.engine->room_name() == room; ++f) {
        eng::DeviceState d;
        d.keys.insert(side);
        if (f % 60 >= 50) d.keys.insert(SDLK_z);
        run.engine->input().advance(d);
        run.engine->step();
      }
      const auto* leader = run.engine->first<obj_mainchar>();
      const eng::Engine& e = *run.engine;
      const bool end_screen = e.room_name() == "room_act_ii_end";  // the road's end: a screen, no field
      if (!leader) {
        if (!end_screen)
          lost << room << (side == SDLK_LEFT ? " left" : " right") << ": no leader in " << e.room_name() << "\n";
      } else if (leader->y > e.room_height || leader->x < -80 || leader->x > e.room_width + 80)
        lost << room << (side == SDLK_LEFT ? " left" : " right") << ": the leader is at (" << leader->x << ", "
             << leader->y << ") in " << e.room_name() << " (" << e.room_width << "x" << e.room_height << ")\n";
    }
  }
  EXPECT_EQ(lost.str(), "");
  EXPECT_GT(walks, 150);
}

}  // namespace
