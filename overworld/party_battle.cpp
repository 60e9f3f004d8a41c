/*
 * Carries out a party member's battle action and draws the effects around the figure, both steered
 * by bstate and the other fields of PartyMember. For an item, party_item_pose advances item_pos
 * and party_battle_step applies the effect once it reaches the frame count. The step must
 * therefore run between the pose call that reaches the count and the next one, which resets it.
 * The overlay functions also advance their own counters, so effect timing follows the number of
 * draws.
 */
#include "overworld/party_battle.h"

#include <cmath>

#include "battle/battle.h"
#include "battle/obj_heal_stars.h"
#include "core/draw_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"

namespace {

eng::Engine& E() { return eng::engine(); }
size_t at(int slot) { return static_cast<size_t>(slot); }

// Levels 1 and 2 both give 3; level 3 gives 6.
double support_bonus() { return global.lvl >= 2 ? 3 * (global.lvl - 1) : 3; }

}  // namespace

void party_support_release(PartyMember& pm, int slot) {
  // Writes back the saved value instead of subtracting the bonus, so a level gained meanwhile
  // leaves no remainder.
  if (pm.support_held == 1 && slot >= 0 && slot < party_size) global.battledef[at(slot)] = pm.df;
  pm.support_held = 0;
  pm.df = 0;
}

void party_battle_step(eng::Instance& self, PartyMember& pm, int slot, bool leader) {
  if (slot < 0 || slot >= party_size) return;
  const size_t k = at(slot);
  // 1. Support: taken in the first frame of `support`, given back in the first without it.
  if (pm.support == 1 && pm.support_held == 0) {
    // Saved before the bonus goes on, with support_held stopping a second helping. At level 3 a
    // defence of 10 becomes 16, and release returns it to 10.
    pm.df = global.battledef[k];
    global.battledef[k] += support_bonus();
    pm.support_held = 1;
  } else if (pm.support == 0 && pm.support_held == 1) {
    party_support_release(pm, slot);
  }
  // 2.
  if (pm.bstate != 0) global.faceaction[k] = 0;
  // 3. attack
  if (pm.bstate == 1) {
    pm.attacking = 1;
    scr_battacking(pm, slot);
    pm.bstate = 0;
  }
  // 4. Special or spare, once
  if (pm.bstate == 2) {
    if (scr_enemypop() > 0) scr_skill(pm, global.charspecial[k], slot);
    // bstate was 2 on entry, so a value from 7 to 10 can only have been set during scr_skill. A
    // follower keeps it; the leader returns to 0.
    if (leader || pm.bstate < 7 || pm.bstate > 10) pm.bstate = 0;
  }
  // 5. an item, once its use has been shown; the end update ends the pose
  if (pm.bstate == 4 && eng::approx_ge(pm.item_pos, eng::sprite_get_number(self.sprite_index)) &&
      scr_enemypop() > 0)
    scr_skill(pm, global.charspecial[k], slot);
}

bool party_item_pose(eng::Instance& self, PartyMember& pm, int sprite, double speed) {
  if (pm.bstate != 4) {
    pm.item_pos = 0;
    return false;
  }
  const int frames = eng::sprite_get_number(sprite);
  // The sprite must match too, so a pose not yet on show cannot end. With 4 frames at speed 0.5,
  // eight calls show the frames and the ninth returns true.
  if (self.sprite_index == sprite && eng::approx_ge(pm.item_pos, frames)) {
    pm.bstate = 0;
    pm.item_pos = 0;
    return true;
  }
  self.sprite_index = sprite;
  self.image_speed = 0;
  // The small addition absorbs rounding in the summed speed, so 2.9999999 shows frame 3; the
  // minimum keeps the index on the last frame.
  self.image_index = std::min(std::floor(pm.item_pos + 0.00001), static_cast<double>(frames - 1));
  pm.item_pos += speed;
  return false;
}

void party_overlays_under(eng::Instance& self, PartyMember& pm, int slot) {
  const double alpha = eng::draw_get_alpha();
  const int colour = eng::draw_get_colour();
  // 1. target marker in the action phase
  if (global.mnfight == 0 && global.myfight == 1 && slot >= 0 && slot < party_size) {
    pm.siner2 += 1;
    if (global.targeted[at(slot)] == 1) {
      eng::draw_sprite_ext(battle_pose::chartarget, std::floor(pm.siner2 / 5), self.x, self.y, 1, 1, 0,
                           eng::c_white, 1);
      pm.darkify = 0;
    } else {
      pm.darkify = 1;
    }
  }
  // 2. heal flash: 19 frames, the stars in the 4th
  if (pm.heal == 1) {
    pm.siner += 0.5;
    eng::draw_sprite_flat(self.sprite_index, self.image_index, self.x, self.y, self.image_xscale, self.image_yscale,
                          self.image_angle, eng::make_colour_rgb(0, 255, 0), std::sin(pm.siner / 3));
    // Steps of 0.5 are exact in binary, so this equality is met once per flash.
    if (pm.siner == 2) E().create<obj_heal_stars>(self.x, self.y)->target = self.id;
    // The sine first turns negative past 9.42, at siner 9.5. Clearing both fields lets the next
    // heal start from zero.
    if (pm.siner > 4 && std::sin(pm.siner / 3) < 0) pm.heal = pm.siner = 0;
  }
  // 3. Support shield
  if (pm.support == 1) {
    eng::draw_set_colour(eng::c_white);
    draw_item_icon(self.x - 10, self.y - 30, 1);
    draw_item_icon(self.x, self.y - 30, 12);
  }
  eng::draw_set_alpha(alpha);
  eng::draw_set_colour(colour);
}

void party_overlays_over(eng::Instance& self, PartyMember& pm, int slot) {
  const bool avery = slot >= 0 && slot < party_size && global.char_[at(slot)] == 2;
  // Resets the counter for every member, so each caption or hearts effect starts at frame 0.
  if (pm.bstate < 7) {
    pm.c_frame = 0;
    return;
  }
  if (!avery || pm.battlemode != 1) return;
  // 4.-5. the caption or the hearts behind her, then her figure again over them
  if (pm.bstate == 8) {
    // Reaches 13 after 52 draws, then holds that frame until bstate changes.
    if (pm.c_frame < 13) pm.c_frame += 0.25;
    // Scaling the offset mirrors it with her facing: 37 to the left at scale 1, to the right at
    // -1.
    eng::draw_sprite_ext(static_cast<int>(scr_lang_set_sprite("spr_avery_support")), std::floor(pm.c_frame),
                         self.x - 37 * self.image_xscale, self.y, self.image_xscale, 1, 0, eng::c_white, 1);
    eng::draw_self(self);
  } else if (pm.bstate == 7) {
    if (pm.c_frame < 2) pm.c_frame += 0.5;
    eng::draw_sprite_ext(battle_pose::avery_charisma_effect, std::floor(pm.c_frame), self.x, self.y, 1, 1, 0,
                         eng::c_white, 1);
    eng::draw_self(self);
  }
}
