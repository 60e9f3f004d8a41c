/*
 * Runs enemies from their spawning to their exit. The spawner picks the room's encounter, creates
 * its enemies and gives them a slot number in `myself`; hit points, mercy and attack live in the
 * global arrays under that number. Outside a battle the begin update does the field step, and in
 * one it follows the global phase values `mnfight` and `myfight`. Drawing is not passive: it
 * advances the hit, hurt and dodge states, moves the bars and can start a battle, so a skipped
 * draw also stops these.
 */
#include "battle/obj_enemy_parent.h"

#include <algorithm>
#include <cmath>

#include "battle/battle.h"
#include "battle/obj_battlecontroller.h"
#include "core/global.h"
#include "core/lang.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/draw.h"
#include "engine/runtime/collision.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/mathutil.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"

QM_REGISTER_KIND(obj_enemy_parent);
QM_REGISTER_KIND(obj_smallenemy);
QM_REGISTER_KIND(obj_chaseenemy);

namespace {

eng::Engine& E() { return eng::engine(); }
int rgb(int r, int g, int b) { return eng::make_colour_rgb(r, g, b); }
bool writer_exists() { return E().exists_kind(eng::kind_of<obj_writer>()); }
bool valid_slot(double s) { return s >= 0 && s < enemy_slot_count; }

// Within `range` of the leader's origin.
bool near_leader(const eng::Instance& self, double range) {
  auto* l = E().first<obj_mainchar>();
  return l && eng::point_distance(self.x, self.y, l->x, l->y) <= range;
}

}  // namespace

void scr_enemy_obj_init(eng::Instance& self, EnemyFields& fields) {
  (void)self;
  // Wipes all the fields to their defaults, so values set earlier are lost.
  fields = EnemyFields{};
  double facing = global.dir;
  // The enemy constructor calls this, possibly with no engine running; then, or without a leader,
  // `global.dir` gives the facing. The enemy turns the opposite way.
  if (eng::Engine::has_current())
    if (auto* l = E().first<obj_mainchar>()) facing = l->image_xscale < 0 ? -1 : 1;
  fields.dir = -facing;
}

// ---------------------------------------------------------------- the enemy

obj_enemy_parent::obj_enemy_parent() {
  type = 1;
  scr_enemy_obj_init(*this, *this);
  image_speed = 0;
}

// An invalid `myself` yields index 0, which is another enemy's data. Check valid_slot() before
// using the result to read or write.
size_t obj_enemy_parent::slot() const { return valid_slot(myself) ? static_cast<size_t>(myself) : 0; }

// `leave` is 1 while the enemy stands aside; both 0 and -1 (it has started a battle) take part.
bool obj_enemy_parent::takes_part() const { return valid_slot(myself) && global.enemy[slot()] == 1 && leave < 1; }

// The gap between the two boxes, 0 when they touch or overlap: 3 px across and 4 px down give 5.
double obj_enemy_parent::box_distance_to(const eng::Instance& other) const {
  const eng::Box a = E().collision().bbox(*this), b = E().collision().bbox(other);
  const double dx = std::max({0.0, a.left - b.right, b.left - a.right});
  const double dy = std::max({0.0, a.top - b.bottom, b.top - a.bottom});
  return std::hypot(dx, dy);
}

bool obj_enemy_parent::full_mercy() const { return global.mercymod[slot()] >= global.mercymax[slot()]; }

void obj_enemy_parent::on_user_event(int n) {
  // Event 12 is fired by the spawner once the slot and position are set. Event 10 is the spared
  // exit and destroys the instance, so code that fires it must not go on as if the enemy were
  // there.
  if (n == 12) {
    scr_enemy_setup(*this);
  } else if (n == 10) {
    scr_spareanim(*this);
    scr_enemydefeat(*this);
    E().destroy(*this);
  } else {
    obj_npc_parent::on_user_event(n);
  }
}

void obj_enemy_parent::on_begin_update() {
  if (global.battle == 0) {
    field_step();
    return;
  }
  // The order matters: the skill and the self-spare can destroy the enemy, and the steps after
  // them test `alive` for that reason.
  if (takes_part()) protocol_take_part();
  protocol_skill();
  protocol_self_spare();
  protocol_act();
}

void obj_enemy_parent::protocol_take_part() {
  const size_t k = slot();
  // 1.
  if (global.enemyhp[k] < global.enemymaxhp[k]) damaged = 1;
  // `damaged` and `talked` switch on the bar and the mercy count in draw_overlays().
  if (global.mercymod[k] > 0) talked = 1;
  // 2. the target of the coming enemy phase
  if (global.mnfight == 0 && global.myfight == 1 && targeted == 0) {
    // `targeted` holds the choice, which would otherwise be drawn again in every frame of this
    // phase.
    scr_randomtarget2(*this);
    target = mytarget;
    targeted = 1;
  }
  // 3.-4.
  if (global.mnfight == 1) global.mnfight = 2;
  // The first enemy to get here turns `mnfight` from 1 to 2 for all of them. The others then see
  // 2, and their own `attacked` lets each start its phase once.
  if (global.mnfight == 2 && attacked == 0) {
    attacked = 1;
    scr_turntimer(420);
    phase_start();
  }
  // 5.
  if (global.mnfight == 2 && !full_mercy())
    enemy_phase_step();
  else
    velX = 0;
  // 6.
  if (global.mnfight == 0) {
    // Full mercy clears the charge, so a spareable enemy makes no timed attack. Otherwise the
    // charge grows while `myfight` is 0 and keeps its value while it is not.
    party_turn_step();
    if (full_mercy()) {
      state = 0;
      atb = btimer = btimer_max = 0;
    } else if (global.myfight == 0) {
      atb_step();
    }
  }
}

// Charges in two stages. `atb` takes 400 frames to reach 100, then `btimer` climbs by 0.5 to the
// drawn limit. The stages share one frame, so a limit of 30 attacks on the 459th. A limit of 0
// means none is drawn yet; if atb_draw() returns 0, it is asked again next frame.
void obj_enemy_parent::atb_step() {
  if (btimer_max == 0) {
    btimer_max = atb_draw();
    if (btimer_max == 0) return;
  }
  atb = std::min(100.0, atb + 0.25);
  if (eng::approx_ge(atb, 100)) btimer = std::min(btimer_max, btimer + 0.5);
  if (eng::approx_eq(btimer, btimer_max)) {
    state = 1;
    atb_attack();
    atb = btimer = btimer_max = 0;
  }
}

void obj_enemy_parent::protocol_skill() {
  // The effect must clear `sparecon` itself, or it is applied again in the next frame.
  if (sparecon != 0) skill_effect(sparecon);
}

void obj_enemy_parent::skill_effect(double code) {
  if (code == 1) charisma_common();
}

void obj_enemy_parent::charisma_common() {
  const size_t k = slot();
  auto& r = E().random();
  // A roll of 1 or 2 adds mercy, and 3 spares the enemy at once.
  sparerandom = static_cast<double>(r.irandom_range(1, 3));
  if (sparerandom <= 2) {
    scr_mercyadd(myself, std::ceil(r.random_range(15, 45)));
    if (at == 0) {
      // Attack is lowered once, with `at` as the mark, and stops at 3: 6 with a roll of 2 gives 2,
      // raised to 3. The outer test keeps an attack already below 3 from being raised.
      if (global.enemyatk[k] > 3) {
        global.enemyatk[k] -= 2 * sparerandom;
        if (global.enemyatk[k] < 3) global.enemyatk[k] = 3;
      }
      at = 1;
    }
  } else {
    global.flag[51 + k] = 2;
    // Cleared before the event, since the event destroys this enemy.
    sparecon = 0;
    E().user_event(*this, 10);
    return;
  }
  sparecon = 0;
}

// Only a counted enemy spares itself: one left after an escape has no slot to record.
void obj_enemy_parent::protocol_self_spare() {
  if (!alive || global.myfight != 1 || !valid_slot(myself) || global.enemy[slot()] != 1) return;
  // Waits for open text to finish, so the enemy doesn't vanish in the middle of a message.
  if (eng::approx_eq(global.mercymod[slot()], global.mercymax[slot()]) && !writer_exists()) {
    global.flag[51 + slot()] = 2;
    E().user_event(*this, 10);
  }
}

void obj_enemy_parent::protocol_act() {
  if (!alive || global.myfight != 3) return;
  // Held at 70 until a reaction starts. The attack phase then follows on the 71st frame at the
  // earliest, later if a text is still open.
  if (actcon == 0) talktimer = 70;
  if (acting > 0 && actcon == 0) {
    ActReaction r;
    // A false return leaves `actcon` at 0, so the act is offered again next frame.
    if (act_reaction(acting, r)) {
      actcon = 1;
      global.msg[0] = scr_lang_get_string(r.msg0);
      // An empty second message leaves the old `global.msg[1]` in place.
      if (!r.msg1.empty()) global.msg[1] = scr_lang_get_string(r.msg1);
      scr_mercyadd(myself, r.mercy);
    }
  }
  if (actcon == 1 && talktimer <= 0 && !writer_exists()) {
    actcon = 0;
    scr_attackphase();
  }
  talktimer -= 1;
}

// ---------------------------------------------------------------- drawing

void obj_enemy_parent::on_draw() {
  // `dir` alone decides the side faced; the sign of `image_xscale` is dropped.
  const double face = dir < 0 ? -1 : 1;
  if (state == 1) {
    hitframe += 0.12;
    eng::draw_sprite_ext(hitsprite, hitframe, x, y, face * std::fabs(image_xscale), image_yscale, 0, eng::c_white,
                         image_alpha);
    // At 0.12 a draw the hit picture ends on the 25th. The tolerance is there because the sum may
    // fall just short of 3.
    if (eng::approx_ge(hitframe, 3)) {
      state = 0;
      hitframe = 0;
    }
  }
  if (state == 3) {
    scr_enemy_drawhurt_generic(0.12);
    // The defeat exit in the hurt drawing can remove the enemy, and the idle drawing below still
    // works on its slot.
    if (!alive) return;
  }
  scr_enemy_drawidle_generic(0.12);
}

void obj_enemy_parent::scr_enemy_drawidle_generic(double speed) {
  const double face = dir < 0 ? -1 : 1;
  const double xs = face * std::fabs(image_xscale);
  if (state == 0) {
    siner += speed;
    int pic = idlesprite;
    // Walking is judged by actual movement since the last frame, not by the wanted speed.
    const bool standing = x == xprevious && eng::approx_zero(velY);
    if (!standing) {
      pic = walksprite;
      siner += 0.04;
    }
    // Overrides the walking picture too, but not in a special battle or while a hurt is still
    // counting.
    if (global.specialbattle == 0 && valid_slot(myself) && full_mercy() && hurttimer <= 0) pic = sparedsprite;
    eng::draw_sprite_ext(pic, siner, x, y, xs, image_yscale, 0, eng::c_white, image_alpha);
  }
  if (state == 4) {
    eng::draw_sprite_ext(dodgesprite, 0, x - face * dodgedir, y, xs, image_yscale, 0, eng::c_white, image_alpha);
    // Slides back 6 px in 4 draws, holds, and returns by 2 px a draw from the 31st, when the timer
    // has run out. State 0 comes back on the 33rd.
    if (dphase == 0) {
      dodgedir += 1.5;
      if (dodgedir >= 6) {
        dodgedir = 6;
        dphase = 1;
      }
    } else if (dodgetimer <= 0) {
      dodgedir -= 2;
      if (dodgedir <= 0) {
        dodgedir = 0;
        state = 0;
      }
    }
    dodgetimer -= 1;
  } else {
    // Being in any other state rearms the dodge, so the next one starts from its first step.
    dphase = dodgedir = 0;
    dodgetimer = 30;
  }
  // Reached in every state, which is why on_draw() calls this function even when no idle picture
  // is due.
  draw_overlays();
  leave_step();
}

void obj_enemy_parent::scr_enemy_drawhurt_generic(double speed) {
  const double face = dir < 0 ? -1 : 1;
  // The hurt time stands still while `global.interact` is set.
  if (global.interact == 0) hurttimer -= 1;
  if (hurttimer <= 0) {
    state = 0;
    jumped_on_enemy = 0;
  } else if (valid_slot(myself) && global.enemy[slot()] == 0 && leave != 1) {
    // Out of the battle while hurt: its exit (an escape empties the slots but takes nobody out).
    scr_defeatrun(*this);
    if (global.battle == 0) scr_winrewards();
    return;
  }
  const double xs = face * std::fabs(image_xscale);
  // In the party's part of a battle the hurt picture shakes; in the field or the enemy phase,
  // where the enemy may be moving, it is tinted instead.
  if (global.battle != 0 && global.mnfight != 2) {
    const double shake = hurttimer >= 15 ? E().random().random(5) : 0;
    eng::draw_sprite_ext(hurtsprite, 0, x + shake, y, xs, image_yscale, 0, eng::c_white, image_alpha);
  } else {
    const int blend = hurttimer >= 15 ? rgb(156, 0, 53) : eng::c_white;
    eng::draw_sprite_ext(hurtsprite, jumped_on_enemy == 1 ? 1 : 0, x, y, xs, image_yscale, 0, blend, image_alpha);
    if (jumped_on_enemy != 1) siner += speed;
  }
}

void obj_enemy_parent::draw_overlays() {
  if (!valid_slot(myself) || global.enemy[slot()] != 1) return;
  const size_t k = slot();
  const double top = E().collision().bbox(*this).top;
  // At least 1, because the bar widths divide by it.
  const double hp = global.enemyhp[k], maxhp = std::max(1.0, global.enemymaxhp[k]);
  const int colour = eng::draw_get_colour();
  const double alpha = eng::draw_get_alpha();
  eng::draw_set_alpha(image_alpha);
  if (damaged == 1) {
    eng::draw_set_colour(eng::c_black);
    eng::draw_rectangle(x - 11, top - 6, x + 11, top - 1, false);
    eng::draw_set_colour(rgb(128, 0, 0));
    eng::draw_rectangle(x - 10, top - 5, x + 10, top - 2, false);
    // The white bar is drawn first and the real one over it, so the white left visible is the
    // recent loss. It shrinks by 0.5 a draw: from 40 to 30 hit points takes 20 draws.
    const double cur = std::clamp(curhp / maxhp, 0.0, 1.0), real = std::clamp(hp / maxhp, 0.0, 1.0);
    eng::draw_set_colour(eng::c_white);
    if (cur > 0) eng::draw_rectangle(x - 10, top - 5, x - 10 + 20 * cur, top - 2, false);
    eng::draw_set_colour(eng::merge_colour(rgb(56, 112, 94), rgb(34, 177, 76), real));
    if (real > 0) eng::draw_rectangle(x - 10, top - 5, x - 10 + 20 * real, top - 2, false);
    if (curhp > hp) curhp = std::max(hp, curhp - 0.5);
    // At 40% of full health or less, the displayed mercy climbs to its maximum. full_mercy() reads
    // `mercymod`, which is not changed here.
    if (hp <= global.enemymaxhp[k] / 2.5) {
      talked = 1;
      if (curmercy < global.mercymax[k]) curmercy = std::min(global.mercymax[k], curmercy + 1);
    }
  }
  if (talked == 1) {
    const int font = eng::draw_get_font();
    eng::draw_set_font(static_cast<int>(global.hpfont));
    eng::draw_set_halign(eng::fa_right);
    // The small addition makes a sum such as 14.999999 show as 15.
    const std::string n = std::to_string(static_cast<long long>(std::floor(curmercy + 0.00001)));
    eng::draw_set_colour(eng::c_black);
    eng::draw_text(x + 5, top - 9, n);
    eng::draw_set_colour(rgb(0, 255, 255));
    eng::draw_text(x + 4, top - 10, n);
    eng::draw_set_halign(eng::fa_left);
    eng::draw_set_font(font);
    const int slash = field::sprite("spr_hpslash");
    eng::draw_sprite_ext(slash, 1, x + 6, top - 9, 1, 1, 0, eng::c_black, image_alpha);
    eng::draw_sprite_ext(slash, 1, x + 5, top - 10, 1, 1, 0, rgb(0, 255, 255), image_alpha);
    if (curmercy < global.mercymod[k]) curmercy = std::min(global.mercymod[k], curmercy + 1);
  }
  if (at == 1) {
    const int icons = field::sprite("spr_equip_items_icons");
    eng::draw_sprite_ext(icons, 0, x - 10, y - 30, 1, 1, 0, eng::c_white, image_alpha);
    eng::draw_sprite_ext(icons, 13, x, y - 30, 1, 1, 0, eng::c_white, image_alpha);
  }
  // Colour and alpha are shared drawing state, so they go back to what the caller had.
  eng::draw_set_colour(colour);
  eng::draw_set_alpha(alpha);
}

void obj_enemy_parent::leave_step() {
  if (leave == 1) {
    image_alpha = 0.6;
    // After about 500 draws the enemy takes its slot again, and from the next draw on it can start
    // a battle.
    if (leave_t >= 500) {
      if (valid_slot(myself)) global.enemy[slot()] = 1;
      image_alpha = 1;
      leave = 0;
      leave_t = 0;
    }
    leave_t += 1;
  } else if (leave == 0 && global.interact == 0 && near_leader(*this, 150)) {
    // Waits for the controls to be free, as the spawner does: no battle under a menu or a conversation.
    type = 1;
    scr_battle_start(global.encounter, global.specialbattle);
    for (eng::InstanceId id : global.einstance)
      if (auto* e = E().find<obj_enemy_parent>(id)) scr_targetall(*e);
    // Matches neither branch above, so this enemy doesn't start the battle again on the next draw.
    leave = -1;
  }
}

// ---------------------------------------------------------------- the spawner

namespace {

struct RoomRow {
  const char* room;
  double enc, spec;
};
// Rooms without a row get encounter 1, not special, from room_encounter().
constexpr RoomRow room_rows[] = {
    {"room_town4A", 1, 0},   {"room_town11", 2, 0},   {"room_hills1", 1, 0},
    {"room_hills2", 2, 0},   {"room_hills4", 5, 0},   {"room_hills7", 2, 0},
    {"room_hills13", 3, 0},  {"room_hills18", 2, 0},  {"room_hills20B_miniboss", 6, 1},
    {"room_forest3", 7, 0},  {"room_forest9", 12, 0}, {"room_forest12", 10, 0},
    {"room_forest13", 11, 0}, {"room_forest14", 13, 0}, {"room_battletest", 7, 0},
};

}  // namespace

RoomEncounter room_encounter(const std::string& room) {
  for (const RoomRow& r : room_rows)
    if (room == r.room) return {r.enc, r.spec};
  if (room == "room_battle_map") return {static_cast<double>(E().random().irandom_range(1, 5)), 0};
  return {1, 0};
}

// Compares positions in the room order, so moving rooms changes the answer. An unknown room gives
// false.
bool room_before_hills26(const std::string& room) {
  const int here = E().room_index(room), hills26 = E().room_index("room_hills26");
  return here >= 0 && hills26 >= 0 && here < hills26;
}

obj_chaseenemy::obj_chaseenemy() { visible = false; }

void obj_chaseenemy::on_create() {
  // 1.
  scr_enemy_obj_init(*this, *this);
  for (size_t f = 50; f <= 53; ++f) global.flag[f] = 0;
  global.flag[63] = 0;
  global.enemygild[3] = global.enemyxp[3] = 0;
  range = 150;
  enc = 1;
  spec = 0;
  alertcon = 1;
  type = 0;
  // 2. after kills the early rooms' enemies stay, but never start a battle
  const std::string& room = E().room_name();
  // There is no return after the removal: event 1 below must still spawn the enemies.
  if ((global.flag[44] > 1 || global.flag[184] > 0) && room_before_hills26(room)) E().destroy(*this);
  // 3.-4.
  const RoomEncounter r = room_encounter(room);
  enc = r.enc;
  spec = r.spec;
  global.encounter = enc;
  const double e = global.encounter;
  // Encounter 5 looks at flag 605; a 1 there keeps the spawner from starting the battle. The range
  // is tested before the flag is read.
  if (e >= 0 && 600 + e < flag_count && global.flag[static_cast<size_t>(600 + e)] == 1) alertcon = 0;
  // 5.
  on_user_event(1);
  visible = false;
}

void obj_chaseenemy::on_user_event(int n) {
  if (n != 1) return;
  global.encounter = enc;
  global.specialbattle = spec;
  // Must come before the spawning, which reads the encounter's type arrays.
  scr_encounter_setup(global.encounter);
  scr_spawn_enemies(x, y);
}

void scr_spawn_enemies(double x, double y) {
  for (size_t k = 0; k < enemy_slot_count; ++k) {
    // (a kind not built yet spawns nothing)
    if (global.enemy_type[k] <= 0 || global.einstance_type[k] == eng::no_kind) continue;
    global.enemy[k] = 1;
    eng::Instance* i = E().create(global.einstance_type[k], x, y - 2);
    global.einstance[k] = i->id;
    // The slot is known only after creation, so on_create() can't rely on it; set-up that needs it
    // belongs in event 12.
    if (auto* e = dynamic_cast<obj_enemy_parent*>(i)) e->myself = static_cast<double>(k);
    i->x = x + 30 * static_cast<double>(k);
    i->y = y;
    // The position was written directly, so the collision data has to be told. Slot 2, for
    // example, now stands 60 px right of slot 0.
    E().collision().moved(*i);
    E().user_event(*i, 12);
  }
}

void obj_chaseenemy::on_end_update() {
  for (size_t k = 0; k < enemy_slot_count; ++k) {
    auto* e = E().find<obj_enemy_parent>(global.einstance[k]);
    if (!e || !near_leader(*e, range) || global.interact != 0 || alertcon != 1) continue;
    scr_battle_start(enc, spec);
    scr_targetall(*e);
    // The loop goes on after a battle start, so `alive` guards against a second removal.
    if (alive) E().destroy(*this);
  }
}

void obj_chaseenemy::on_room_end() {
  // Empties the slots so that the next room doesn't find this room's enemies in them.
  global.einstance_type.fill(eng::no_kind);
  global.enemy_type.fill(0);
  global.einstance.fill(eng::noone);
  global.enemy.fill(0);
}
