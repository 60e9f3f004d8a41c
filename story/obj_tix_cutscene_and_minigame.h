#pragma once
// Tix in the hills' bar: Melphis leads the party from room_hills26 into the
// bar, Tix plays the player character at 21 points for his stake, the stake
// teaches the grab, the grab is tried on Tix, Tix is named, and back in
// room_hills26 Melphis joins. On the distrust route the bar's own copy plays
// a short version: a frightened Tix hands the stake over and leaves.
#include "engine/runtime/engine.h"
#include "overworld/examine.h"
#include "story/card_game.h"

class obj_tix_cutscene_and_minigame : public obj_interactable {
  QM_KIND(obj_tix_cutscene_and_minigame, obj_interactable)
 public:
  double con = -1;
  double t2 = 0;
  eng::InstanceId m = eng::noone, b = eng::noone, a = eng::noone, t = eng::noone, s = eng::noone;
  double p = 0;   // the gift's bob: 0 rising, 1 falling
  double sy = 0;  // the gift's starting height
  double blinkt_a = 0, blinkt_m = 0, blinkt_t = 0;
  double s_flash = 0, sp = 0;
  double bg_dark = 0;
  double layer0 = 1, layer1 = 1;  // opacity of the bar's background, and of its glow
  double aura_siner = 0, aura_siner_b = 0;
  double named = 0;
  double ws = 0;
  CardGame game;

  obj_tix_cutscene_and_minigame() {
    persistent = true;
    depth = 5;  // above the talk scene's picture, so the card table shows
  }
  void on_create() override;
  void on_room_start() override;
  void on_begin_update() override;
  void on_user_event(int n) override;
  void on_draw_begin() override;
  void on_draw() override;

  bool distrust() const;

 private:
  void drop_actors();
  void gift();
  void blinks();
  void states_distrust();
  void states_normal();
  void open_set(double set);
};
