#include "overworld/stand_ins.h"

#include <cmath>

#include "core/audio_functions.h"
#include "core/global.h"
#include "core/input.h"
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

eng::Instance* party_instance(int slot) {
  if (slot < 0 || slot >= party_size) return nullptr;
  return eng::engine().find(global.cinstance[static_cast<size_t>(slot)]);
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
    snd_stop(global.batmusic[1]);
    mus_volume(global.currentsong[1], global.flag[16], 20);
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
      snd_play(15);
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
    global.batmusic[0] = mus_init("mus_miniboss.ogg");
    global.batmusic[1] = mus_loop(global.batmusic[0]);
    mus_volume(global.currentsong[1], 0, 14);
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
