#include "overworld/stand_ins.h"

#include <cmath>

#include "core/global.h"
#include "engine/runtime/engine.h"
#include "overworld/field.h"
#include "overworld/mainchar.h"
#include "overworld/ovcontroller.h"
#include "overworld/party_member.h"

QM_REGISTER_KIND(obj_enemy_parent);
QM_REGISTER_KIND(obj_smallenemy);
QM_REGISTER_KIND(obj_chaseenemy);
QM_REGISTER_KIND(obj_bulletparent);
QM_REGISTER_KIND(obj_battlecontroller);
QM_REGISTER_KIND(obj_battackeffect);
QM_REGISTER_KIND(obj_room_event);
QM_REGISTER_KIND(obj_shaker);
QM_REGISTER_KIND(obj_animation);

eng::Instance* party_instance(int slot) {
  if (slot < 0 || slot >= party_size) return nullptr;
  eng::Instance* i = eng::engine().find(global.cinstance[static_cast<size_t>(slot)]);
  // The leader plays slot 0 even in a room whose controller has not listed it.
  if (!i && slot == 0) i = eng::engine().first<obj_mainchar>();
  return i;
}

PartyMember* party_member(int slot) { return dynamic_cast<PartyMember*>(party_instance(slot)); }

// ---- battle

void obj_battlecontroller::on_create() {
  if (auto* c = eng::engine().first<obj_ovcontroller>()) {
    for (size_t k = 0; k < 5; ++k) {
      havechar[k] = c->havechar[k];
      hpcolor[k] = c->hpcolor[k];
    }
    bcol = c->bcol;
  }
  for (size_t s = 0; s < party_size; ++s) global.charcantarget[s] = global.char_[s] != 0 ? 1 : 0;
}

void obj_battlecontroller::on_timer(int n) {
  if (n == 4 && global.flag[14] == 1) {
    field::snd_stop(global.batmusic[1]);
    field::mus_volume(global.currentsong[1], global.flag[16], 20);
  }
}

void obj_battackeffect::on_end_update() {
  if (image_index >= 3) eng::engine().destroy(*this);
}

void scr_damage_enemy(obj_npc_parent& enemy) {
  auto* e = dynamic_cast<obj_enemy_parent*>(&enemy);
  if (!e) return;
  e->hits += 1;
  if (enemy.jumped_on_enemy == 1) {
    if (auto* leader = eng::engine().first<obj_mainchar>()) {
      leader->velY = -leader->jumpHeight;
      leader->falltimer = 0;
      field::snd_play(15);
    }
  }
  enemy.jumped_on_enemy = 0;
}

void scr_battle_start(double encounter, double specialbattle) {
  global.encounter = encounter;
  global.specialbattle = specialbattle;
  global.battle = 1;
  if (specialbattle == 1) {
    global.flag[14] = 1;
    global.batmusic[0] = field::mus_init("mus_miniboss.ogg");
    global.batmusic[1] = field::mus_loop(global.batmusic[0]);
    field::mus_volume(global.currentsong[1], 0, 14);
  }
  if (auto* c = eng::engine().first<obj_ovcontroller>()) c->on_user_event(0);
}

void scr_battle_leave() {
  global.mnfight = -1;
  global.myfight = -1;
  for (int s = 0; s < party_size; ++s) {
    const auto c = static_cast<size_t>(global.char_[static_cast<size_t>(s)]);
    if (c != 0 && global.hp[c] <= 0) global.hp[c] = std::ceil(global.max_hp[c] / 6);
    if (PartyMember* m = party_member(s)) {
      m->bstate = 0;
      m->battlemode = 0;
    }
    if (eng::Instance* i = party_instance(s)) i->visible = true;
    global.chardead[static_cast<size_t>(s)] = 0;
  }
  eng::engine().with<obj_enemy_parent>([](obj_enemy_parent& e) { e.type = 0; });
  eng::engine().with<obj_bulletparent>([](obj_bulletparent& b) { b.active = 0; });
  for (size_t k = 0; k < enemy_slot_count; ++k) {
    global.enemy[k] = 0;
    global.einstance[k] = eng::noone;
  }
  global.battle = 0;
  global.flag[14] = 0;
}

// ---- effects

void obj_shaker::on_create() {
  const eng::View& v = eng::engine().view;
  vx = v.x;
  vy = v.y;
}

void obj_shaker::on_end_update() {
  // Alternating offsets that shrink by shakespeed, then the view is put back.
  auto& v = eng::engine().view;
  const double side = std::fmod(timer_, 4) < 2 ? 1 : -1;
  v.x = vx + shakex * side;
  v.y = vy + shakey * side;
  timer_ += 1;
  if (std::fmod(timer_, 2) == 0) {
    shakex = std::max(0.0, shakex - shakespeed);
    shakey = std::max(0.0, shakey - shakespeed);
  }
  if (permashake == 0 && shakex <= 0 && shakey <= 0) eng::engine().destroy(*this);
}

void obj_shaker::on_destroy() {
  auto& v = eng::engine().view;
  v.x = vx;
  v.y = vy;
}

void obj_animation::on_animation_end() { eng::engine().destroy(*this); }

void scr_animation(double x, double y, int sprite, double speed) {
  auto* a = eng::engine().create<obj_animation>(x, y);
  a->sprite_index = sprite;
  a->image_speed = speed;
}

// ---- party rules

namespace stand_in {

bool scr_havechar(double c) {
  for (double s : global.char_)
    if (s == c) return true;
  return false;
}

bool scr_skillcheck(double skill) {
  for (size_t k = 0; k < 10; ++k)
    if (global.skill[1][k] == skill) return true;
  return false;
}

void scr_heal(double slot, double amount) {
  const auto c = static_cast<size_t>(global.char_[static_cast<size_t>(slot)]);
  if (c == 0 || global.hp[c] > global.max_hp[c]) return;
  global.hp[c] = std::min(global.hp[c] + amount, global.max_hp[c]);
}

void scr_damage_all_overworld(double damage) {
  if (global.inv >= 0) return;
  for (int s = 0; s < party_size; ++s) {
    const auto c = static_cast<size_t>(global.char_[static_cast<size_t>(s)]);
    if (c == 0) continue;
    if (PartyMember* m = party_member(s)) {
      m->hurt = 1;
      m->hurttimer = 0;
      m->dmgtimer = 360;
    }
    double loss = damage - global.def[c];
    if (loss >= global.hp[c]) loss = global.hp[c] - 1;
    if (loss > 1) global.hp[c] -= loss;
    if (global.hp[c] < 1) global.hp[c] = 1;
  }
  if (auto* ctl = eng::engine().first<obj_ovcontroller>()) ctl->charcon = 1;
  field::snd_play(53);
  global.inv = global.invc * 80;
}

}  // namespace stand_in
