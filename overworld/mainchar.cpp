/*
 * Plays the leader: input, movement, attacks, examining, swinging, drowning and the view that
 * follows. on_update runs drowning_steps and then, only while global.interact is 0, free_play,
 * whose numbered steps depend on their order. on_end_update reads the state they leave (hurt,
 * grab, attacking, h_land, grounded) to choose the sprite and then points the view, and on_draw
 * adds the overlays. hurt, grab, attacking and h_land also lock each other out, so a state that is
 * entered has to be cleared on each way out.
 */
#include "overworld/mainchar.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/effects.h"
#include "core/input.h"
#include "core/party.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"
#include "engine/runtime/mathutil.h"
#include "overworld/doors.h"
#include "overworld/examine.h"
#include "overworld/field.h"
#include "overworld/follower.h"
#include "overworld/ovcontroller.h"
#include "overworld/party_battle.h"
#include "overworld/room_manager.h"
#include "overworld/scenery.h"
#include "overworld/stand_ins.h"
#include "overworld/terrain.h"
#include "story/obj_room_event.h"

QM_REGISTER_KIND(obj_mainchar);
QM_REGISTER_KIND(obj_grab_point);

using eng::approach;
using eng::approx_zero;

namespace {

eng::Engine& E() { return eng::engine(); }
eng::CollisionWorld& C() { return eng::engine().collision(); }

int bgr(int r, int g, int b) { return (b << 16) | (g << 8) | r; }
// White blended half-way toward (84, 100, 153): the darkened look in battle.
const int dark_tint = bgr(170, 178, 204);
const int hurt_tint = bgr(156, 0, 53);

size_t leader_char() { return static_cast<size_t>(global.char_[0]); }

bool last_frame(const eng::Instance& i) { return std::floor(i.image_index) >= i.image_number() - 1; }

}  // namespace

obj_mainchar::obj_mainchar() {
  sprite_index = leader_sprite::idle;
  // One mask for every pose, so a change of sprite never moves the box into a wall.
  mask_index = leader_sprite::idle;
  image_speed = 0;
}

void obj_mainchar::on_create() {
  global.cinstance[0] = id;  // the controller lists the party again when it comes
  const bool armed = global.charweapon[leader_char()] != 0;
  attackanim = armed ? leader_sprite::attack_armed : leader_sprite::attack_bare;
  dmgsnd = armed ? 53 : 14;
  // Has to come before the two lines below: it may move the leader to an entrance marker, and
  // xpos_d, ypos_d is where drowning_steps returns the party.
  arrive();
  xpos_d = x;
  ypos_d = y;
}

void obj_mainchar::arrive() {
  global.currentroom = E().room();
  if (global.interact == 3 && global.entrance > 0) {
    global.interact = 0;
    const eng::KindId marker = arrival_marker_kind(global.entrance);
    if (eng::Instance* m = marker == eng::no_kind ? nullptr : E().first(marker)) {
      x = m->x;
      y = m->y;
      C().moved(*this);
    } else {
      eng::log_line("arrival: room " + E().room_name() + " has no marker for entrance " +
                    std::to_string(static_cast<int>(global.entrance)) + "; the leader stays where it was placed");
    }
    // mnfight has to be back at -1, or the pause menu test in free_play would refuse to open it.
    if (global.battle == 1) {
      scr_battle_leave();
      global.myfight = -1;
      global.mnfight = -1;
    }
    if (global.flag[13] < 2 && global.flag[180] > 0 && (scr_havechar(2) != 0 || scr_havechar(4) != 0))
      E().create<obj_room_event>(0, 0)->spec = 1;
  }
}

// ---------------------------------------------------------------- normal update

void obj_mainchar::on_update() {
  drowning_steps();
  if (global.interact == 0) {
    free_play();
  } else {
    inputX = 0;
    velX = approach(velX, 0, 0.65);
  }
}

// Runs ahead of the interact test in on_update, because start_drowning has set interact to 1. The
// leader sinks for 80 updates at 0.5, so 40 pixels, then a cover fades in, and under full cover
// the party returns to the last landing or arrival place. Once a fade-in exists, the state ends
// and the controls come back.
void obj_mainchar::drowning_steps() {
  if (drowned != 1) return;
  // Set again on each update, as choose_sprite clears hurt once hurttimer passes 30.
  hurt = 1;
  E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { c.hurt = 1; });
  if (d_t < 80) {
    y += 0.5;
    d_t += 1;
  } else {
    E().create<obj_fadeout>(E().view.x, E().view.y);
  }
  if (auto* cover = E().first<obj_fadeout>(); cover && eng::approx_ge(cover->image_alpha, 1)) {
    x = xpos_d;
    y = ypos_d;
    C().moved(*this);
    global.inv = 0;
    E().with<obj_caterpillarchar>([](obj_caterpillarchar& c) { scr_cinstance_teleport(c); });
    make_fadein(-0.08);
  }
  if (E().exists_kind(eng::kind_of<obj_persistentfadein>())) {
    field::destroy_all("obj_fadeout");
    global.interact = 0;
    d_t = 0;
    drowned = 0;
  }
}

// Called in the middle of free_play, whose later steps still run this once; from the next update
// on interact 1 shuts them out and drowning_steps takes over.
void obj_mainchar::start_drowning() {
  const size_t c = leader_char();
  const double defence = global.def[c] + global.itemdef[c][0] + global.itemdef[c][1];
  target = 4;
  damage = std::ceil(global.max_hp[c] / 6 + defence);
  scr_damage_all_overworld(*this);
  snd_stop(53);
  const double h = snd_play(56);
  snd_pitch(h, 0.5);
  drowned = 1;
  global.interact = 1;
}

// Leaves grab to the caller, which must clear it afterwards: with grab already 0 nothing here
// would run, the point would keep its arm drawn and the path would go on. Rounding removes the
// fractions left by the path.
void obj_mainchar::break_swing() {
  if (grab == 2) {
    x = std::ceil(x);
    y = std::ceil(y);
    if (auto* gp = E().find<obj_grab_point>(grab_obj)) gp->grab = 0;
    E().path_end(*this);
  }
}

void obj_mainchar::free_play() {
  const double fx = f();
  const bool may_act = battlemode == 0 || global.mnfight == 2;
  // 1. the pause menu (run by the room's controller: without one it would never close)
  if ((control_pressed(MENU) || control_pressed(ESCAPE)) && onebuffer < 0 && grab != 2 && battlemode == 0 &&
      global.mnfight == -1 && E().exists_kind(eng::kind_of<obj_ovcontroller>())) {
    global.interact = 5;
    make_fadein(-0.08);
    // Counted down only in free_play: 1 remains after this update, so the first two updates after
    // the menu still refuse the buttons that test onebuffer.
    onebuffer = 2;
  }
  // 2. input
  if ((battlemode == 0 || (global.mnfight == 2 && cutscene == 0)) && h_land == 0 && grab < 2)
    inputX = (control_held(RIGHT) ? 1 : 0) - (control_held(LEFT) ? 1 : 0);
  else
    inputX = 0;
  // 3. water depth
  if (auto* w = E().first<obj_water>()) w_level = std::max(0.0, C().bbox(*this).bottom - w->y);
  // 4. swimming
  const bool wet = scr_in_water(*this, velY) == 1;
  // Up to ten pixels of depth still count as walking. Deeper, falltimer stays 0, so time spent
  // sinking never adds up to a hard landing.
  if (wet && w_level > 10) {
    moveSpeed = 2;
    grav = 0.06;
    jumpHeight = 3.6;
    in_water = 1;
    falltimer = 0;
  } else {
    moveSpeed = 3;
    grav = 0.2;
    jumpHeight = 5.6;
    in_water = 0;
    if (velY > 0) falltimer += 1;
  }
  // 5. drowning
  if (wet && w_level > 40 && drowned == 0) start_drowning();
  // 6. knockback while hurt
  if (hurt == 1 && global.myfight != 0) {
    if (hurttimer <= 3) {
      velY = in_water == 1 ? -1 : -3;
      velX += -fx * (inputX == 0 ? 6 : 4) / (1 + in_water);
    } else if (std::fabs(velX) > 3) {
      velX = 2 * global.dir / (1 + in_water);
    }
    attacking = 0;
    break_swing();
    falltimer = 0;
    grab = 0;
  }
  // 7. hard-landing count
  if (h_land == 1) {
    h_land_timer += 1;
    if (h_land_timer >= 80) h_land = h_land_timer = 0;
  }
  // 8. ground
  grounded = solid_at(*this, x, y + 1) && approx_zero(velY) ? 1 : 0;
  // 9. facing
  if (inputX != 0) global.dir = inputX;
  // 10. horizontal speed
  if (inputX == 0)
    velX = approach(velX, 0, in_water == 1 ? 0.325 : 0.65);
  else
    velX = approach(velX, inputX * moveSpeed, in_water == 1 ? 0.24 : 0.34);
  // choose_sprite and on_end_update compare velX with exactly 0.
  if (approx_zero(velX)) velX = 0;
  // 11. gravity
  if (grounded == 0 && grab < 2) velY = fall_speed(velY, grav);
  // 12. movement
  move_horizontal(*this, *this);
  move_vertical(*this, *this);
  const eng::Box box = C().bbox(*this);
  // 13. doors
  if (eng::Instance* door = C().collision_rectangle(box.left - 1, box.top - 1, box.right + 1, box.bottom + 1,
                                                     eng::kind_of<obj_doorparent>())) {
    // The search box reaches one pixel beyond the leader's on each side, so a door the leader
    // merely stands against is found too.
    E().user_event(*door, 0);
    if (auto* bc = E().first<obj_battlecontroller>()) {
      bc->timer[4] = 10;
      if (global.flag[14] == 1) mus_volume(global.batmusic[1], 0, 10);
    }
  }
  // 14. invulnerability and bullets
  global.inv -= 1;
  // The test is for below 0, not for 0: with inv at 30, bullets can hit again on the 31st update.
  if (global.inv < 0)
    if (eng::Instance* b = C().collision_rectangle(box.left + 1, box.top + 10, box.right - 1, box.bottom - 10,
                                                   eng::kind_of<obj_bulletparent>()))
      E().user_event(*b, 0);
  // 15. regeneration
  if (dmgtimer > 0) dmgtimer -= 1;
  {
    const size_t c = leader_char();
    // With max_hp 20 the limit is ceil(16.67) = 17, a stricter one than the followers have.
    if (dmgtimer < 90 && global.hp[c] < global.max_hp[c] && global.hp[c] >= std::ceil(global.max_hp[c] / 1.2)) {
      scr_heal(0, 1);
      dmgtimer = 180;
    }
  }
  // 16. coyote frames
  coyote_time = grounded == 1 ? 8 : coyote_time - 1;
  // 17. jump buffer
  if (control_pressed(JUMP) && (global.battle == 0 || global.mnfight == 2) && h_land == 0 && hurt == 0 &&
      onebuffer < 0)
    jump_t = 4.5;
  // A press counts for eight updates: 4.5 drops to 4 at once, then by 0.5 each time, and reaches 0
  // on the ninth. This lets JUMP be pressed shortly before landing.
  jump_t = std::max(0.0, jump_t - 0.5);
  // 18. jump
  if ((coyote_time > 0 || in_water == 1) && jump_t > 0 && falltimer < 50) {
    // Both are used up, so one press gives one jump. Movement has already run in this update; in
    // the next, the nonzero velY makes step 8 report the air although the floor is still just
    // below.
    coyote_time = 0;
    jump_t = 0;
    velY = -jumpHeight;
  }
  // 19. short hop
  if (grounded == 0 && !control_held(JUMP)) {
    // Releasing JUMP cuts the rise in two stages: -5 becomes -3, and as soon as gravity has
    // brought it above -3, it becomes -1. A value of exactly -3 waits for the next update.
    if (eng::approx_lt(velY, -3))
      velY = -3;
    else if (eng::approx_gt(velY, -3) && eng::approx_lt(velY, -1))
      velY = -1;
  }
  // 20.
  if (grounded == 0 && hurt == 1) jump_t = coyote_time = 0;
  // 21. landing
  if (grounded == 1 && landed == 0) {
    // falltimer counts the updates spent moving down out of deep water. From 60 on, h_land locks
    // walking, jumping, attacking and grabbing until h_land_timer reaches 80.
    if (falltimer >= 60) {
      h_land = 1;
      jump_t = coyote_time = 0;
      E().create<obj_shaker>(0, 0)->shakespeed = 1;
      snd_play(14);
    } else {
      snd_play(12);
    }
    if (in_water == 0) scr_animation(x, C().bbox(*this).bottom, leader_sprite::dust, 0.2);
    xpos_d = x;
    ypos_d = y;
    landed = 1;
    land_timer = 6;
    falltimer = 0;
  }
  if (grounded == 0) landed = 0;
  // 22. recoil from a wall
  if (hittimer > 0) {
    velX += -fx * (inputX == 0 ? 5 : 3) / (1 + in_water);
    if (hittimer < 2 && std::fabs(velX) > 3) velX = 2 * global.dir;
    hittimer -= 1;
  }
  const eng::Box now = C().bbox(*this);
  // 23. stomp: the feet must be in the upper half of the actor's box
  if (grounded == 0 && velY > 0 && may_act && hurt == 0) {
    for (eng::Instance* i : C().collision_rectangle_list(now.left, now.top, now.right, now.bottom - 2,
                                                         eng::kind_of<obj_npc_parent>())) {
      auto& actor = static_cast<obj_npc_parent&>(*i);
      if (actor.type != 1) continue;
      const eng::Box ab = C().bbox(actor);
      // For an actor whose box spans 100 to 140 the middle is 120, so y must be smaller than 73.
      if (y + 47 < (ab.top + ab.bottom) / 2 && !actor.is<obj_smallenemy>()) {
        // Set before the event, since the attack in step 25 runs the same event 0; this flag is
        // what marks a stomp.
        actor.jumped_on_enemy = 1;
        E().user_event(actor, 0);
      }
      break;
    }
  }
  // 24. wall spark
  if ((attacking == 1 || grab == 1) && wallhit == 0 && hittimer <= 0) {
    const double x1 = x + 10 * fx, x2 = x + 23 * fx;
    if (C().collision_rectangle(x1, y + 14, x2, y + 20, eng::kind_of<obj_tile>()) &&
        !C().collision_rectangle(x1, y + 14, x2, y + 20, eng::kind_of<obj_platform>()) &&
        !C().collision_rectangle(x1, y + 14, x2, y + 20, eng::kind_of<obj_doorparent>())) {
      hittimer = 5;
      E().create<obj_battackeffect>(x + 28 * fx, y);
      wallhit = 1;
    }
  }
  // 25. attack hit: the first enemy in the attack box (an actor that ignores hits hides nothing)
  if (attacking == 1) {
    for (eng::Instance* i :
         C().collision_rectangle_list(x + 10 * fx, y - 6, x + 32 * fx, y + 30, eng::kind_of<obj_npc_parent>())) {
      if (static_cast<obj_npc_parent*>(i)->type != 1) continue;
      E().user_event(*i, 0);
      break;
    }
    // The attack begins in step 26 but its sprite is put on in on_end_update, so the last frame of
    // an earlier pose must not end it.
    if (sprite_index == attackanim && last_frame(*this)) attacking = 0;
  }
  // 26. ACTION: examine, else attack
  if (control_pressed(ACTION) && global.charmove[0] == 1 && onebuffer < 0 && grab == 0 && hurt == 0 && h_land == 0 &&
      may_act) {
    const double ex = x + 30 * fx;
    eng::Instance* thing = C().collision_rectangle(x, y, ex, y + 42, eng::kind_of<obj_interactable_solid>());
    if (!thing) thing = C().collision_rectangle(x, y, ex, y + 42, eng::kind_of<obj_interactable>());
    if (thing) {
      // In the air a thing within reach is not examined, yet it still keeps the press from
      // becoming an attack.
      if (grounded == 1) scr_interact(*thing);
    } else if (attacking == 0) {
      wallhit = 0;
      attacking = 1;
      if (!snd_is_playing(dmgsnd)) snd_play(13);
    }
    onebuffer = 1;
  }
  // 27. jumping off a swing
  if (grab == 2 && control_pressed(JUMP)) {
    velY = -jumpHeight;
    falltimer = 0;
    break_swing();
    grab = 0;
  }
  // 28. reaching
  if (grab == 1) {
    const double rx1 = x - 13 * fx, rx2 = x + 76 * fx;
    auto* gp = static_cast<obj_grab_point*>(
        C().collision_rectangle(rx1, y + 2, rx2, y + 22, eng::kind_of<obj_grab_point>()));
    grab_obj = gp ? gp->id : eng::noone;
    const int reach = field::sprite("spr_bon_grab_f");
    // Catching waits for frame 4 of the reach sprite. The leader is then put at a fixed offset, 55
    // left or 73 right of the point, before the path starts; pth notes which path runs, for
    // on_path_end.
    if (gp && sprite_index == reach && image_index >= 4) {
      velX = velY = 0;
      y = gp->y;
      const bool from_left = x <= gp->x;
      x = from_left ? gp->x - 55 : gp->x + 73;
      pth = from_left ? 0 : 1;
      E().path_start(*this, E().path_index(from_left ? "path_swing_l" : "path_swing_r"), 3.6, eng::PathEnd::stop,
                     false);
      C().moved(*this);
      gp->grab = 1;
      grab = 2;
    }
    if (grab == 1 && sprite_index == reach && last_frame(*this)) grab = 0;
    if (C().collision_rectangle(rx1, y + 2, rx2, y + 22, eng::kind_of<obj_collectibles>()))
      E().user_event_all(eng::kind_of<obj_collectibles>(), 0);
  }
  // 29. GRAB
  if (control_pressed(GRAB) && scr_skillcheck(2) != 0 && global.charmove[0] == 1 && onebuffer < 0 && grab == 0 &&
      attacking == 0 && hurt == 0 && h_land == 0 && may_act) {
    snd_play(13);
    wallhit = 0;
    grab = 1;
  }
  // 30. the battle step: the command handed over in the action phase, Support
  if (battlemode == 1) party_battle_step(*this, *this, 0, true);
  // 31.
  if (global.battle != 0) battlemode = 1;
  // 32.
  onebuffer -= 1;
}

// Fall and jump sprites loop over their later frames only.
void obj_mainchar::on_animation_end() {
  if (sprite_index == leader_sprite::fall || sprite_index == leader_sprite::jump) image_index += 2;
}

// Each finished path starts the opposite one, so the swing goes on until JUMP or a hit ends it
// through break_swing. With pth 0 path_swing_l has just ended, so path_swing_r follows and pth
// becomes 1.
void obj_mainchar::on_path_end() {
  const bool left = f() < 0;
  if (pth == 0) {
    image_index = left ? 0 : 6;
    pth = 1;
    E().path_start(*this, E().path_index("path_swing_r"), 3.6, eng::PathEnd::stop, false);
  } else {
    image_index = left ? 6 : 0;
    pth = 0;
    E().path_start(*this, E().path_index("path_swing_l"), 3.6, eng::PathEnd::stop, false);
  }
}

// ---------------------------------------------------------------- end update

void obj_mainchar::set_sprite(int s, double speed) {
  sprite_index = s;
  image_speed = speed;
}

// The first branch that applies wins: hurt, swing, reach, attack, hard landing, landing, item,
// then ground or air. A branch that sets only sprite_index keeps the previous image_speed.
void obj_mainchar::choose_sprite() {
  using namespace leader_sprite;
  const bool swim = in_water == 1;
  if (hurt == 1) {
    if (hurttimer > 30) {
      image_alpha = 1;
      hurttimer = 0;
      hurt = 0;
    } else {
      image_alpha = 0;
    }
    sprite_index = leader_sprite::hurt;
    hurttimer += 1;
  } else if (grab == 2) {
    scr_afterimage(*this, 0.1, bgr(84, 100, 153));
    set_sprite(field::sprite("spr_bon_swing"), 0.11);
  } else if (grab == 1) {
    set_sprite(field::sprite("spr_bon_grab_f"), 0.72);
  } else if (attacking == 1) {
    set_sprite(static_cast<int>(attackanim), swim && w_level > 33 ? 0.15 : 0.3);
  } else if (h_land == 1) {
    set_sprite(field::sprite("spr_bon_hardland"), 0);
  } else if (land_timer > 0 && landed == 1) {
    sprite_index = landing;
    land_timer -= 1;
  } else if (bstate == 4 && !party_item_pose(*this, *this, battle_pose::leader_item, swim ? 0.1 : 0.2)) {
    // using an item
  } else {
    // Facing follows global.dir only in this last branch, so the figure does not turn in the
    // middle of an attack, swing or landing.
    image_xscale = global.dir;
    if (grounded == 1) {
      if (velX == 0 && battlemode == 1 && (bstate == 0 || bstate == 2))
        set_sprite(battle_pose::leader_idle, 0.18);
      else if (velX == 0)
        set_sprite(idle, 0);
      else
        set_sprite(walk, swim ? 0.09 : 0.18);
    } else if (velY > 0) {
      set_sprite(fall, swim ? 0.04 : 0.8 * grav);
      if (image_index >= 5) image_index -= 3;
    } else {
      sprite_index = jump;
      image_speed = swim ? 0.08 : (std::floor(image_index) == 0 ? 0.22 : 0.18);
      if (image_index >= 4) image_index -= 2;
    }
  }
}

void obj_mainchar::on_end_update() {
  const size_t c = leader_char();
  const bool armed = global.charweapon[c] != 0;
  attackanim = armed ? leader_sprite::attack_armed : leader_sprite::attack_bare;
  dmgsnd = armed ? 53 : 14;
  image_alpha = global.inv > 0 && hurt == 0 && global.chardead[0] == 0 ? 0.6 : 1;
  image_blend = darkify == 1 ? dark_tint : 0xFFFFFF;
  if (battlemode == 0) darkify = 0;
  if (bstate != 4) item_pos = 0;
  choose_sprite();
  // choose_sprite has already taken one while the landing pose shows, so there the timer falls by
  // two a frame: 6, 4, 2 gives three frames of it. Under another pose it falls by one.
  if (land_timer > 0) land_timer -= 1;
  if (global.interact > 1) image_speed = 0;
  if (global.interact == 1 && velX == 0) sprite_index = leader_sprite::idle;
  // Has to follow the line above, which would show idle, as interact is 1 while drowning.
  if (drowned == 1) sprite_index = leader_sprite::hurt;
  // Compared after the last change of sprite; otherwise a new pose could start at the old one's
  // frame.
  if (sprite_index != previous_sprite_) image_index = 0;
  previous_sprite_ = sprite_index;
  point_view();
}

void obj_mainchar::point_view() {
  if (cutscene != 0) return;
  auto& e = E();
  const bool shaking = e.exists_kind(eng::kind_of<obj_shaker>());
  const bool wide = global.border_enabled == 2;
  if (grab != 2 && shaking) return;
  if (grab != 2) {
    // Runs once per change of the border setting, because the new width no longer meets the test.
    // Rooms of other widths are left alone.
    if (wide && e.room_width == 320) {
      room_manager_door_shift();
      e.room_width = 374;
    } else if (!wide && e.room_width == 374) {
      room_manager_door_shift();
      e.room_width = 320;
    }
  }
  const double target = wide ? x - 213 : x - e.view.w / 2;
  // On a swing the view creeps by 0.4 a frame; otherwise it is placed at once. With view.w 320 and
  // x 400 the target is 240.
  e.view.x = grab == 2 ? approach(e.view.x, target, 0.4) : target;
  e.view.y = y - e.view.h / 2;
}

// ---------------------------------------------------------------- draw

void obj_mainchar::on_draw() {
  auto& g = E().graphics();
  eng::draw_self(*this);
  scr_draw_char_hiteffect(*this, 0);
  party_overlays_under(*this, *this, 0);
  if (hurt == 1) {
    const double shift = hurttimer <= 15 ? static_cast<double>(E().random().irandom(5)) : 0;
    const int tint = hurttimer > 2 && hurttimer <= 8 ? hurt_tint : 0xFFFFFF;
    g.draw_sprite_ext(sprite_index, image_index, x + shift, y, image_xscale, image_yscale, image_angle, tint, 1);
  }
  party_overlays_over(*this, *this, 0);
  if (h_land == 1)
    g.draw_sprite_ext(field::sprite("spr_comical_stars"), std::floor(h_land_timer / 10), x, y + 10, 1, 1, 0, 0xFFFFFF,
                      1);
  if (grounded == 1 && global.interact == 0 &&
      C().collision_rectangle(x, y, x + 30 * global.dir, y + 42, eng::kind_of<obj_interactable>()))
    g.draw_sprite_ext(field::sprite("spr_interactable_sign"), 0, x, y - 15, 1, 1, 0, 0xFFFFFF, 1);
}

// Draws the weapon's hit sprite over an attacking party member. The slot gives the character
// number, and that gives the weapon; a pair not listed, or a sprite the manifest lacks, leaves s
// at -1 and nothing is drawn.
void scr_draw_char_hiteffect(const eng::Instance& member, int slot) {
  const auto* m = dynamic_cast<const PartyMember*>(&member);
  if (!m || m->attacking != 1) return;
  const double c = global.char_[static_cast<size_t>(slot)];
  const double w = global.charweapon[static_cast<size_t>(c)];
  int s = -1;
  double frame = member.image_index;
  if (w == 1 && c == 2) {
    s = field::sprite("spr_avery_stick_hit");
    frame -= 1;
  } else if (w == 1 && c == 1) {
    s = field::sprite("spr_bon_stick_hit");
  } else if (w == 4 && c == 1) {
    s = field::sprite("spr_bon_woodsword_hit");
  }
  if (s < 0) return;
  E().graphics().draw_sprite_ext(s, frame, member.x, member.y, member.image_xscale, member.image_yscale,
                                 member.image_angle, member.image_blend, member.image_alpha);
}

// ---------------------------------------------------------------- water

double scr_in_water(eng::Instance& self, double velY) {
  auto& e = E();
  auto* w = e.first<obj_water>();
  if (!w) return 0;
  const eng::Box b = C().bbox(self);
  if (!C().collision_rectangle(self.x - 1, b.top - 1, self.x + 1, b.bottom + 1, eng::kind_of<obj_water>())) return 0;
  if (!eng::approx_eq(w->depth, 60)) return 0;
  // With the surface at 200 the feet must be between 198 and 205, ends excluded, so a splash
  // belongs to crossing the surface and not to swimming below it.
  if (w->splashed == 0 && self.x - 6 > w->x && b.bottom > w->y - 2 && b.bottom < w->y + 5) {
    auto* s = e.create<obj_splash>(self.x, w->y);
    if (approx_zero(velY)) {
      s->type = 2;
      snd_play(57);
    } else {
      snd_play(56);
    }
    // Marks all water at once, so companions entering just behind do not splash again while the
    // flag is set.
    e.with<obj_water>([](obj_water& each) {
      each.splashed = 1;
      each.timer[0] = 14;
    });
  }
  return 1;
}

// ---------------------------------------------------------------- grab point

void obj_grab_point::on_draw() {
  eng::draw_self(*this);
  auto* leader = E().first<obj_mainchar>();
  // The leader's catch sets grab and break_swing clears it, so the arm shows just during a swing.
  if (grab != 1 || !leader) return;
  const double ax = x + 10, ay = y + 10;
  E().graphics().draw_sprite_ext(field::sprite("spr_bon_arm_stretch"), 0, ax, ay, 1, 1,
                                 90 + eng::point_direction(ax, ay, leader->x, leader->y), 0xFFFFFF, 1);
}
