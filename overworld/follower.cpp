/*
 * Moves a companion along the path the leader has just taken and picks its pose. on_update shifts
 * the leader's position and facing into three arrays and reads the follower's own place back from
 * entry target. on_end_update then turns the resulting state into sprite, opacity and animation,
 * and the draw methods depend on what it chose. global.interact gates the movement, and the leader
 * is looked up again on each use, with a way out when there is none.
 */
#include "overworld/follower.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/party.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/party_battle.h"
#include "overworld/stand_ins.h"
#include "overworld/terrain.h"

QM_REGISTER_KIND(obj_caterpillarchar);

namespace {

eng::Engine& E() { return eng::engine(); }
eng::CollisionWorld& C() { return eng::engine().collision(); }

int bgr(int r, int g, int b) { return (b << 16) | (g << 8) | r; }

}  // namespace

// A name other than the three tested, an empty one included, gets Avery's row. The values must
// keep the struct's order; as all ten are int, a swapped pair would compile unnoticed.
const FollowerSprites& follower_sprites(const std::string& character) {
  static const FollowerSprites avery{21, 28, 27, 24, 23, 26, 29, 46, 31, 30};
  static const FollowerSprites roui{9, 9, 16, 11, 13, 14, 15, 46, 17, 18};
  static const FollowerSprites melphis{111, 111, 118, 115, 113, 114, 116, 122, 117, 119};
  static const FollowerSprites tix{128, 128, 134, 129, 131, 132, 133, 128, 135, 136};
  if (character == "Roui") return roui;
  if (character == "Melphis") return melphis;
  if (character == "Tix") return tix;
  return avery;
}

obj_caterpillarchar::obj_caterpillarchar() {
  sprite_index = follower_sprites(char_).idle;
  mask_index = sprite_index;
  image_speed = 0;
}

void obj_caterpillarchar::on_create() {
  auto* leader = E().first<obj_mainchar>();
  if (!leader) return;
  parent = leader->id;
  x = leader->x;
  y = leader->y;
  for (int k = 0; k < trail_length - 1; ++k) {
    folx[k] = leader->x;
    foly[k] = leader->y;
    dir[k] = global.dir;
  }
  grounded = leader->grounded;
}

void obj_caterpillarchar::on_update() {
  const FollowerSprites& s = follower_sprites(char_);
  mask_index = s.idle;
  deadsprite = s.down;
  if (global.interact != 0 && global.interact != 1) return;
  auto* leader = E().find<obj_mainchar>(parent);
  if (!leader) leader = E().first<obj_mainchar>();
  // 1.
  walk = 0;
  const double old_x = x;
  // 2. ground and gravity
  grounded = solid_at(*this, x, y + 1) && eng::approx_ge(velY, 0) ? 1 : 0;
  if (grounded == 0) {
    velY = fall_speed(velY, grav);
    landed = 0;
    land_timer = 6;
  } else {
    landed = 1;
  }
  // 3. vertical steps
  Mover m;
  m.velY = velY;
  move_vertical(*this, m);
  velY = m.velY;
  // 4. water
  if (auto* w = E().first<obj_water>()) w_level = std::max(0.0, C().bbox(*this).bottom - w->y);
  in_water = scr_in_water(*this, velY) == 1 && w_level > 10 ? 1 : 0;
  if (!leader) return;
  // 5.-6. the trail advances while the leader moves or the follower is in the air
  move = leader->x != folx[0] || leader->y != foly[0] || grounded == 0 ? 1 : 0;
  // Entry k becomes the place of k recorded steps ago, so target 12 trails the leader by 12 steps.
  // When the leader stands still nothing shifts and the gap remains, unless the follower is
  // airborne: then the leader's place is recorded again and again, which draws the follower in.
  // The loop runs from the end, otherwise one value would be copied through the whole array.
  if (move == 1 && (battlemode == 0 || global.mnfight == 2)) {
    for (int k = trail_length - 1; k >= 1; --k) {
      folx[k] = folx[k - 1];
      foly[k] = foly[k - 1];
      dir[k] = dir[k - 1];
    }
    folx[0] = leader->x;
    foly[0] = leader->y;
    dir[0] = global.dir;
    const auto t = static_cast<size_t>(target);
    x = folx[t];
    y = foly[t] + eng::sign_tol(velY);
    C().moved(*this);
    if (x != old_x) walk = 1;
    // Entry t + 1 is where the trail had put it one step earlier, so target may be at most 74. A
    // drop of more than a pixel in the air writes a negative velY, which on_end_update shows with
    // the fall sprite.
    if (y > foly[t + 1] + 1 && grounded == 0) velY = -1;
    bstate = 0;
  }
  // 7. the party's turn: only turning with the leader; the battle step
  if (battlemode == 1 && global.mnfight == 0) {
    dir[0] = global.dir;
    for (int k = trail_length - 1; k >= 1; --k) dir[k] = dir[k - 1];
    party_battle_step(*this, *this, static_cast<int>(myself), false);
  }
  // 8. regeneration
  if (dmgtimer > 0) dmgtimer -= 1;
  // hp and max_hp are indexed by character number, chardead by party slot; c is the character
  // standing in this slot.
  const auto c = static_cast<size_t>(global.char_[static_cast<size_t>(myself)]);
  // With max_hp 30 a point returns from 20 HP upward. The timer restarts at 180 and must fall
  // below 90, so the next point comes 91 updates later.
  if (dmgtimer < 90 && global.hp[c] < global.max_hp[c] && global.hp[c] >= std::ceil(global.max_hp[c] / 1.5)) {
    scr_heal(myself, 1);
    dmgtimer = 180;
  }
  // 9. a hit on the figure covering the leader reaches the leader
  if (hurt == 1 && hurttimer < 2 && target == 0) leader->hurt = 1;
  // 10.-11.
  if (global.battle != 0) battlemode = 1;
  if (bstate >= 7 && global.char_[static_cast<size_t>(myself)] == 2 && battlemode == 0) bstate = 0;
}

void obj_caterpillarchar::on_end_update() {
  const FollowerSprites& s = follower_sprites(char_);
  auto* leader = E().find<obj_mainchar>(parent);
  const bool swinging = leader && leader->grab == 2;
  const bool down = global.chardead[static_cast<size_t>(myself)] != 0;
  const bool swim = in_water == 1;
  const bool avery = char_ == "Avery";
  if (bstate != 4) item_pos = 0;
  // 1. opacity
  if (global.inv > 0 && hurt == 0 && !down && !swinging) image_alpha = 0.6;
  if (swinging && image_alpha > 0) image_alpha = std::max(0.0, image_alpha - 0.1);
  // During invulnerability the 0.6 set above becomes 0.7 here in each frame; afterwards, and after
  // a teleport, opacity climbs by 0.1 a frame up to 1.
  if (image_alpha < 1 && !down && !swinging) image_alpha = std::min(1.0, image_alpha + 0.1);
  // 2.-3. facing as the leader faced at the replayed moment; tint
  image_xscale = dir[static_cast<size_t>(target)] < 0 ? -1 : 1;
  image_blend = darkify == 1 ? bgr(170, 178, 204) : 0xFFFFFF;
  if (battlemode == 0) darkify = 0;
  // 4. sprite
  if (hurt == 1) {
    if (hurttimer > 30 && !swinging) {
      image_alpha = 1;
      hurttimer = 0;
      hurt = 0;
    } else {
      // Hidden here, the figure is drawn at full opacity by draw_hurt instead.
      image_alpha = 0;
    }
    sprite_index = s.hurt;
    hurttimer += 1;
  } else if (attacking == 1) {
    sprite_index = s.attack;
    image_speed = swim && w_level > 33 ? 0.15 : 0.3;
    // image_index belongs to the attack sprite only from the second frame on; without the
    // previous_sprite_ test a late frame of the old sprite could end the attack at once.
    if (sprite_index == previous_sprite_ && std::floor(image_index) >= image_number() - 1) attacking = 0;
  } else if (land_timer > 0 && landed == 1) {
    sprite_index = s.landing;
    land_timer -= 1;
  } else if (bstate == 4 && !party_item_pose(*this, *this, s.item, swim ? 0.1 : 0.2)) {
    // using an item
  } else if (avery && bstate == 99) {
    sprite_index = battle_pose::avery_shocked;
  } else if (avery && bstate == 8) {
    sprite_index = battle_pose::avery_support;
    // The reset at the end of this method would come too late, because the frame is read just
    // below for the sound at 3 and the hold at 6.
    if (sprite_index != previous_sprite_) image_index = 0;
    image_speed = image_index >= 6 ? 0 : 0.25;
    if (image_index >= 6) image_index = 6;
    if (eng::approx_eq(image_index, 3) && snd_is_playing(83) == 0) snd_play(83);
  } else if (avery && bstate == 7) {
    sprite_index = charisma == 0 ? battle_pose::avery_charisma : battle_pose::avery_grinning;
  } else if (grounded == 1) {
    if (walk == 1 || (leader && leader->sprite_index == leader->walkanim)) {
      sprite_index = s.walk;
      image_speed = swim ? 0.09 : 0.18;
    } else if (battlemode == 1 && (bstate == 0 || bstate == 2)) {
      sprite_index = s.battle_idle;
      const auto* info = E().sprites().get(s.battle_idle);
      if (info && info->frames > 2) {
        image_speed = swim ? 0.09 : 0.18;
      } else {
        image_speed = 0;
        image_index = 0;
      }
    } else {
      sprite_index = s.idle;
      image_speed = 0;
      if (blinkt >= 1) image_index = 1;
      // For myself 1 the step is 0.003125: about 320 updates from 0 to 1, then about 8 showing
      // frame 1 before the reset. Slot 2 takes twice as long, so the two do not blink in step.
      if (blinkt >= 1.025) {
        image_index = 0;
        blinkt = 0;
      }
      blinkt += 0.003125 / std::max(1.0, myself);
    }
  } else if (velY < 0) {
    sprite_index = s.fall;
    image_speed = swim ? 0.04 : 0.8 * grav;
    if (image_index >= 5) image_index -= 3;
  } else if (velY > 0) {
    sprite_index = s.jump;
    image_speed = swim ? 0.08 : 0.18;
  }
  // 5.
  if (global.interact > 1) image_speed = 0;
  if (global.interact == 1 && grounded == 1) sprite_index = s.idle;
  // 6.
  if (sprite_index != previous_sprite_) image_index = 0;
  previous_sprite_ = sprite_index;
}

void obj_caterpillarchar::on_animation_end() {
  if (sprite_index == follower_sprites(char_).fall) image_index += 2;
}

void obj_caterpillarchar::on_draw() {
  eng::draw_self(*this);
  scr_draw_char_hiteffect(*this, static_cast<int>(myself));
  party_overlays_under(*this, *this, static_cast<int>(myself));
  draw_hurt();
  party_overlays_over(*this, *this, static_cast<int>(myself));
}

void obj_caterpillarchar::draw_hurt() {
  if (hurt != 1) return;
  auto* leader = E().find<obj_mainchar>(parent);
  const bool drowning = leader && leader->drowned == 1;
  const double shift = hurttimer <= 15 ? static_cast<double>(E().random().irandom(5)) : 0;
  const int tint = hurttimer > 2 && hurttimer <= 8 ? bgr(156, 0, 53) : 0xFFFFFF;
  // While the leader drowns, interact is 1 and on_end_update may have put the idle sprite on a
  // grounded follower, so the hurt pose is taken from the table.
  const int figure = drowning ? follower_sprites(char_).hurt : sprite_index;
  auto& g = E().graphics();
  g.draw_sprite_ext(figure, image_index, x + shift, y, image_xscale, image_yscale, image_angle, tint, 1);
  if (drowning && w_level > 55)
    g.draw_sprite_ext(field::sprite("spr_bubbles"), std::floor(hurttimer / 6), x + 10 * image_xscale, y - 10, 1, 1,
                      0, 0xFFFFFF, 1);
}

void obj_caterpillarchar::on_user_event(int n) {
  if (n != 0) return;
  auto* leader = E().find<obj_mainchar>(parent);
  if (!leader) return;
  if (C().distance_between(*this, *leader) > target * 1.55 * myself) scr_cinstance_teleport(*this);
}

void scr_cinstance_teleport(obj_caterpillarchar& self) {
  auto* leader = E().find<obj_mainchar>(self.parent);
  if (!leader) leader = E().first<obj_mainchar>();
  if (!leader) return;
  self.image_alpha = 0;
  self.x = leader->x;
  self.y = leader->y;
  C().moved(self);
  // Without this the next trail step would put the follower back on a place from before the jump.
  for (int k = 0; k < trail_length - 1; ++k) {
    self.folx[k] = leader->x;
    self.foly[k] = leader->y;
  }
}
