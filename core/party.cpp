/*
 * Applies the party rules to the shared `global` state and passes their effects on to the objects
 * in the room. A slot arrives as a double, is checked into an index and then turned into a
 * character id: turn flags and battledef are kept by slot, while HP, stats and skills are kept by
 * id. The battle hit runs from scr_damage through hit_member to scr_dead, and both hits end in
 * scr_gameover when too few HP are left. Helpers that reach room objects give null or do nothing
 * while no engine runs, so their callers need no check of their own.
 */
#include "core/party.h"

#include <array>
#include <cmath>
#include <string_view>

#include "battle/obj_battle_msg.h"
#include "battle/obj_dmgwriter.h"
#include "core/audio_functions.h"
#include "core/lang.h"
#include "engine/gfx/colour.h"
#include "engine/runtime/engine.h"
#include "engine/runtime/log.h"

namespace {

// Must stay in ascending order, because level_for_xp takes the last threshold that was reached.
constexpr std::array<double, 19> level_thresholds{
    100,   250,   520,   870,   1150,  2560,  3720,  4990,  7010, 9440,
    12840, 14490, 17000, 21050, 25860, 29910, 33120, 40330, 50000};  // levels 2..20

// The character in a party slot, or 0 for an empty slot or a slot outside 0..2.
int char_in(int slot) {
  // The slot is tested before it is used as an index, so -1 from slot_of can be passed straight
  // in.
  if (slot < 0 || slot >= party_size) return 0;
  const double c = global.char_[slot];
  // Only whole ids in range pass, since callers index HP and stat tables with the result; a stored
  // 2.5 reads as an empty slot.
  return c >= 1 && c < character_count && c == std::floor(c) ? static_cast<int>(c) : 0;
}

// A party slot from a game number; -1 when it names none.
int slot_of(double slot) {
  // NaN fails the comparisons and gives -1 like any other number that names no slot.
  return slot >= 0 && slot < party_size && slot == std::floor(slot) ? static_cast<int>(slot) : -1;
}

bool engine_running() { return eng::Engine::has_current(); }

// The object that plays a slot in this room, if it still exists.
eng::Instance* member_object(int slot) {
  if (!engine_running() || slot < 0 || slot >= party_size) return nullptr;
  return eng::engine().find(global.cinstance[slot]);
}

// The leader: the object of slot 0, or the leader kind while the controller
// has not filled the slot in yet.
eng::Instance* leader_object() {
  if (eng::Instance* m = member_object(0)) return m;
  if (!engine_running()) return nullptr;
  // Looked up by name, so the result is no_kind when the leader's kind is not registered.
  const eng::KindId k = eng::KindRegistry::get().find("obj_mainchar");
  return k == eng::no_kind ? nullptr : eng::engine().first(k);
}

// Every live instance that carries the fields T.
template <class T, class F>
void each_with(F&& fn) {
  if (!engine_running()) return;
  // The cast goes sideways from the instance base to the field struct, so a kind takes part by
  // deriving from T and need not be named here.
  for (eng::Instance* i : eng::engine().all())
    if (T* t = dynamic_cast<T*>(i)) fn(*i, *t);
}

// Kinds of other parts of the game, found by name; those not built yet are
// simply absent.
eng::KindId kind_named(std::string_view name) { return eng::KindRegistry::get().find(name); }

bool exists_named(std::string_view name) {
  const eng::KindId k = kind_named(name);
  return engine_running() && k != eng::no_kind && eng::engine().exists_kind(k);
}

eng::Instance* create_named(std::string_view name, double x, double y) {
  if (!engine_running() || kind_named(name) == eng::no_kind) return nullptr;
  return eng::engine().create(kind_named(name), x, y);
}

void destroy_all_named(std::string_view name) {
  const eng::KindId k = kind_named(name);
  if (!engine_running() || k == eng::no_kind) return;
  for (eng::Instance* i : eng::engine().all(k)) eng::engine().destroy(*i);
}

void show_hp_boxes() {
  each_with<PartyTableFields>([](eng::Instance&, PartyTableFields& c) { c.charcon = 1; });
}

// chartotal, havechar and charpos of every overworld controller.
void rebuild_party_tables(bool clear_faces) {
  // Only scr_losechar asks for this; a joining member leaves the portraits as they are.
  if (clear_faces) global.faceaction.fill(0);
  each_with<PartyTableFields>([](eng::Instance&, PartyTableFields& t) {
    // Counted afresh from the slots. With char_ {1, 3, 0} the total is 2, havechar[0] and
    // havechar[2] are 1, and charpos[2] is 1.
    t.chartotal = 0;
    t.havechar.fill(0);
    for (int slot = 0; slot < party_size; ++slot) {
      const int c = char_in(slot);
      if (c == 0) continue;
      t.chartotal += 1;
      t.havechar[c - 1] = 1;
      t.charpos[c - 1] = slot;
    }
  });
}

void start_hurt(int slot) {
  // A slot without a live object, or whose object lacks these fields, is skipped; the HP loss in
  // `global` does not depend on it.
  if (auto* m = dynamic_cast<PartyMemberFields*>(member_object(slot))) {
    m->hurt = 1;
    m->hurttimer = 0;
    m->dmgtimer = 360;
  }
}

void popup_over(int slot, double dmg, double type) {
  eng::Instance* m = member_object(slot);
  // A non-null member also proves that an engine is running, which create() below relies on.
  if (!m) return;
  auto* p = eng::engine().create<obj_dmgwriter>(m->x, m->y - 7);
  p->dmg = eng::Value(dmg);
  p->type = type;
}

void shake_if_heavy(double loss, int c) {
  // A loss of a third of the maximum or more shakes the screen: 30 of 90 does, 29 does not. A
  // shaker that already exists is not joined by a second one.
  if (loss >= global.max_hp[c] / 3 && !exists_named("obj_shaker")) create_named("obj_shaker", 0, 0);
}

void mana_gain() {
  // One share is a fifteenth of the maximum, rounded: 7 for a maxmana of 100. Nothing is added
  // once the maximum is reached.
  if (global.mana < global.maxmana) global.mana += std::round(global.maxmana / 15);
}

// Steps 3 to 8 of the battle hit, on one member.
void hit_member(int slot, double damage) {
  const int c = char_in(slot);
  if (c == 0) return;
  // Defence never cancels a battle hit: damage 5 against defence 9 still takes 1.
  const double tdamage = std::max(1.0, damage - global.battledef[slot]);
  start_hurt(slot);
  double loss = 0, type = -1;
  double& hp = global.hp[c];
  if (hp <= 0) {
    // A member who is already down loses a quarter and sinks further below 0, which makes reviving
    // harder: tdamage 10 takes 3.
    loss = std::round(tdamage / 4);
    hp -= loss;
    type = 4;
  } else {
    hp -= tdamage;
    if (hp <= 0) {
      // The loss must be worked out before hp is overwritten on the next line. With 5 of 40 HP and
      // tdamage 12, hp is -7, the popup shows 27 and hp is then set to -20.
      loss = std::fabs(hp - global.max_hp[c] / 2);
      hp = std::round(-global.max_hp[c] / 2);
      scr_dead(slot);
      type = 4;
    } else {
      loss = tdamage;
    }
  }
  popup_over(slot, loss, type);
  shake_if_heavy(loss, c);
}

void choose_target(AttackerFields& self) {
  auto& links = party_links();
  // Without the battle's chooser nobody in particular is hit: the whole party.
  if (links.randomtarget2)
    links.randomtarget2(self);
  else
    self.mytarget = 3;
  // The chooser answers in mytarget; the copy turns target into a slot, or 3 for the whole party,
  // before scr_damage branches on it.
  self.target = self.mytarget;
}

// Strictly above: scr_damage asks with 0, the field hit with 1, the floor it leaves to a standing
// member.
bool anyone_above(double hp) {
  for (int slot = 0; slot < party_size; ++slot)
    if (const int c = char_in(slot); c != 0 && global.hp[c] > hp) return true;
  return false;
}

const std::string& skill_key_name(int id, bool desc) {
  // Skills 1 to 3 use the key number id - 1, skills 4 to 8 their id.
  static std::array<std::string, 9> names, descs;
  // Each key is built once and kept for the whole run, so the returned reference stays valid. Id 3
  // gives skill_name_2 and id 4 gives skill_name_4. The id must be 1 to 8, which skill_info checks
  // first.
  std::string& s = (desc ? descs : names)[id];
  if (s.empty()) s = std::string(desc ? "skill_desc_" : "skill_name_") + std::to_string(id <= 3 ? id - 1 : id);
  return s;
}

}  // namespace

PartyLinks& party_links() {
  // Created at the first call, so the battle can fill it in at any moment. An entry may still be
  // empty, and callers test it before they call it.
  static PartyLinks links;
  return links;
}

// ---- membership

void scr_getchar(double char_id) {
  // Written as a negated range so that NaN is refused too.
  if (!(char_id >= 1 && char_id < character_count)) {
    eng::log_line("scr_getchar: no character " + std::to_string(char_id));
    return;
  }
  // Takes the first empty slot and stops. With all three taken nobody is added, and the tables are
  // still rebuilt.
  for (double& c : global.char_)
    if (c == 0) {
      c = char_id;
      break;
    }
  rebuild_party_tables(false);
}

void scr_losechar() {
  // Slot 0 is left alone, so the leader stays when the companions go.
  global.char_[2] = 0;
  global.char_[1] = 0;
  rebuild_party_tables(true);
}

double scr_havechar(double char_id) {
  // Compares raw slot values, so asking for 0 tells whether a slot is empty.
  for (double c : global.char_)
    if (c == char_id) return 1;
  return 0;
}

// ---- heal and the down state

double scr_heal(double slot_number, double amount) {
  const int slot = slot_of(slot_number);
  const int c = char_in(slot);
  if (c == 0) return 0;
  double& hp = global.hp[c];
  const double old = hp, max = global.max_hp[c];
  const bool down = old <= 0;
  // HP already above the maximum is neither raised nor cut down.
  if (old <= max) hp = std::min(old + amount, max);
  // A down member rises only when the heal reaches 0 or more, and then gets at least a sixth of
  // the maximum. With maximum 100, -10 healed by 12 gives 2, is lifted to 17, and 27 is returned;
  // -50 healed by 20 stays down at -30.
  if (down && hp >= 0) {
    hp = std::max(hp, std::ceil(max / 6));
    scr_revive(slot);
  }
  return hp - old;
}

void scr_healall(double amount) {
  for (int slot = 0; slot < party_size; ++slot)
    if (char_in(slot) != 0) scr_heal(slot, amount);
}

void scr_revive(double slot_number) {
  const int slot = slot_of(slot_number);
  if (slot < 0) return;
  // Clears the marks that scr_dead set but does not touch HP; scr_heal has raised it before
  // calling. charaction and charspecial stay at 0.
  global.charmove[slot] = 1;
  global.charcantarget[slot] = 1;
  global.chardead[slot] = 0;
  global.faceaction[slot] = 0;
}

void scr_dead(double slot_number) {
  const int slot = slot_of(slot_number);
  if (slot < 0) return;
  // Sets only the turn and target marks; hit_member has already put HP below 0.
  global.charcantarget[slot] = 0;
  global.chardead[slot] = 1;
  global.charmove[slot] = 0;
  global.charaction[slot] = 0;
  global.faceaction[slot] = 5;  // the down portrait
  global.charspecial[slot] = 0;
}

// ---- damage

void scr_damage(AttackerFields& self) {
  // While inv is 0 or more the hit is ignored entirely. A hit that lands sets it to invc * 80
  // below, which starts the next pause.
  if (!(global.inv < 0)) return;
  // Remembered because choosing overwrites target; both later exits put 4 back, so that the
  // attacker chooses afresh at its next hit.
  const bool chosen_at_hit = self.target == 4;

  // A hit aimed at a down member or an empty slot goes to someone standing.
  if (const int slot = slot_of(self.target); slot >= 0 && (char_in(slot) == 0 || global.hp[char_in(slot)] <= 0)) {
    choose_target(self);
    // The new target's object is shown in its normal colour again. For an answer of 3 slot_of
    // gives -1, no object is found and nothing is recoloured.
    if (eng::Instance* m = member_object(slot_of(self.target))) {
      m->image_blend = eng::c_white;
      if (auto* f = dynamic_cast<PartyMemberFields*>(m)) f->darkify = 0;
    }
  }
  if (self.target == 4) {
    // The chooser runs at most twice here. With 20 of 60 HP the leader is under 21, so it is asked
    // again, and that second answer stands even if it is slot 0.
    choose_target(self);
    // A leader low on HP is spared once.
    if (self.target == 0 && global.hp[char_in(0)] < 0.35 * global.max_hp[char_in(0)]) choose_target(self);
  }

  if (const int slot = slot_of(self.target); slot >= 0) {
    hit_member(slot, self.damage);
  } else if (self.target == 3) {
    // Nobody could be chosen: every member still at 0 HP or more is hit.
    for (int s = 0; s < party_size; ++s)
      if (const int c = char_in(s); c != 0 && global.hp[c] >= 0) hit_member(s, self.damage);
  } else {
    // A target that names nobody costs no HP, brings no mana and starts no pause.
    eng::log_line("scr_damage: no party slot " + std::to_string(self.target));
    if (chosen_at_hit) self.target = 4;
    return;
  }

  // One share for the whole hit, however many members it struck.
  mana_gain();
  snd_play(53);
  show_hp_boxes();
  global.inv = global.invc * 80;
  // Asked only after all damage is applied, since a hit on the whole party can bring down several
  // members in one call.
  if (!anyone_above(0)) scr_gameover();
  if (chosen_at_hit) self.target = 4;
}

void scr_damage_all_overworld(AttackerFields& self) {
  if (!(global.inv < 0)) return;
  for (int slot = 0; slot < party_size; ++slot) {
    // An empty slot has no member: it only brings its share of mana.
    if (const int c = char_in(slot); c != 0) {
      start_hurt(slot);
      double& hp = global.hp[c];
      // The field hit uses the character's own def, by id, where the battle hit uses battledef, by
      // slot.
      double loss = self.damage - global.def[c];
      // Leaves a standing member 1 HP: with 8 HP a loss of 12 becomes 7. For a down member at -20
      // the loss becomes -21, so the next test skips them.
      if (loss >= hp) loss = hp - 1;
      if (loss > 1) {
        hp -= loss;
        popup_over(slot, loss, 0);
        shake_if_heavy(loss, c);
      }
      // A down member stays down; a standing one keeps at least 1 HP.
      if (hp > 0 && hp < 1) hp = 1;
    }
    // Called inside the slot loop, so one field hit can bring three shares.
    mana_gain();
  }
  show_hp_boxes();
  snd_play(53);
  // This hit cannot take a standing member below 1 HP, so game over starts when nobody has more
  // than 1.
  if (!anyone_above(1)) scr_gameover();
  global.inv = global.invc * 80;
}

// ---- levels, rewards, game over

double level_for_xp(double xp) {
  double level = 1;
  // Runs through the whole table and lets later matches win: 600 XP passes 100, 250 and 520, so i
  // ends at 2 and the level is 4.
  for (size_t i = 0; i < level_thresholds.size(); ++i)
    if (xp >= level_thresholds[i]) level = static_cast<double>(i) + 2;
  return level;
}

void scr_levelup() {
  // The cap comes before `old` is taken, so a stored level above 20 counts as 20 in the
  // comparison.
  if (global.lvl > 20) global.lvl = 20;
  const double old = global.lvl;
  // Below the first threshold the current level is kept and not set to 1.
  if (global.xp >= level_thresholds[0]) global.lvl = level_for_xp(global.xp);
  const double L = global.lvl;
  if (L == old) return;

  // While sound 71 still plays, neither the popup nor the sound is started again; the gains below
  // are given all the same.
  if (!snd_is_playing(71)) {
    if (eng::Instance* leader = leader_object()) {
      auto* p = eng::engine().create<obj_dmgwriter>(leader->x - 30, leader->y - 7);
      p->type = 8;
    }
    snd_play(71);
  }

  // The skills of level 2, also when one victory passes it by several levels.
  if (old < 2 && L >= 2) {
    auto knows = [](int c, double skill) {
      // Only places 0 to 9 hold skills; place 10 carries the 999 that scr_skillget writes.
      for (int place = 0; place < 10; ++place)
        if (global.skill[c][place] == skill) return true;
      return false;
    };
    auto banner = [](double c, double skill, double yy2) {
      if (!engine_running()) return;
      SkillInfoFields info;
      skill_info(info, skill);
      auto* b = eng::engine().create<obj_battle_msg>(0, 0);
      b->n = 2;
      b->char_skill = c;
      b->skill_name = info.skillname;
      b->yy2 = yy2;
    };
    if (!knows(1, 6)) {
      banner(1, 6, 0);
      scr_skillget(6, 1);
    }
    if (scr_havechar(2) && !knows(2, 8)) {
      banner(2, 8, 14);
      scr_skillget(8, 2);
    }
  }

  for (int slot = 0; slot < party_size; ++slot) {
    const int c = char_in(slot);
    if (c == 0) continue;
    // The gain depends on the new level alone and is added once per call: reaching level 5 gives
    // 15 HP, 8 attack and 4 defence. HP rises with its maximum, so the missing amount stays the
    // same. Only members now in a slot gain.
    global.max_hp[c] += 3 * L;
    global.hp[c] += 3 * L;
    global.atk[c] += 2 * (L - 1);
    global.def[c] += L - 1;
  }
}

void scr_winrewards() {
  global.gild += global.enemygild[3];
  global.xp += global.enemyxp[3];
  // Must follow the XP line, because the level is worked out from global.xp.
  scr_levelup();
  if (global.gild < 0) global.gild = 0;
  if (global.flag[13] < 2 && global.flag[180] > 0 && (scr_havechar(2) || scr_havechar(4))) {
    // The new object alone plays the comment: placed triggers keep their rules.
    if (auto* c = dynamic_cast<CompanionCommentFields*>(create_named("obj_room_event", 0, 0))) c->spec = 1;
  }
}

void scr_gameover() {
  if (!engine_running()) return;
  auto& e = eng::engine();
  if (eng::Instance* leader = leader_object()) {
    // Kept relative to the view: a leader at x 300 with the view at 200 gives 100.
    global.char0x = leader->x - e.view.x;
    global.char0y = leader->y - e.view.y;
  }
  for (eng::Instance* p : e.all(eng::kind_of<obj_dmgwriter>())) e.destroy(*p);
  destroy_all_named("obj_falling_leaves");
  destroy_all_named("obj_shaker");
  const eng::KindId controller = kind_named("obj_battlecontroller");
  // The command phase is closed only if a battle controller exists, mnfight is not 2 and the
  // battle has supplied endturn.
  if (controller != eng::no_kind && global.mnfight != 2)
    if (eng::Instance* bc = e.first(controller); bc && party_links().endturn) party_links().endturn(*bc);
  // The check keeps a repeated call from making a second game over object.
  if (!exists_named("obj_gameover")) create_named("obj_gameover", 0, 0);
}

// ---- skills

double scr_skillget(NoRoomField& self, double skill_id, double char_id) {
  const int c = static_cast<int>(char_id);
  // An id outside the table is answered like a full list, with noroom at 1.
  if (!(char_id >= 0 && char_id < character_count && c == char_id)) return self.noroom = 1;
  auto& row = global.skill[c];
  // Assumes a full list until a free place is found.
  self.noroom = 1;
  for (int place = 0; place < 10; ++place)
    if (row[place] == 0) {
      row[place] = skill_id;
      self.noroom = 0;
      break;
    }
  // Rewritten on each call that gets this far; the search above stops at place 9 and never fills
  // it.
  row[10] = 999;
  return self.noroom;
}

double scr_skillget(double skill_id, double char_id) {
  // A throwaway field for callers that need only the returned value.
  NoRoomField f;
  return scr_skillget(f, skill_id, char_id);
}

double scr_skillcheck(double skill_id) {
  for (int place = 0; place < 10; ++place)
    if (global.skill[1][place] == skill_id) return 1;
  return 0;
}

void skill_info(SkillInfoFields& self, double skill_id) {
  const int id = static_cast<int>(skill_id);
  if (skill_id == 0) {
    self = {"", "___", 0, 0};
    return;
  }
  // The id must be whole and from 1 to 8, because it indexes the tables below directly; their
  // entry 0 is just padding.
  if (!(id == skill_id && id >= 1 && id <= 8)) {
    self = {" ", "___", 0, 0};
    return;
  }
  constexpr std::array<double, 9> type{0, 0, 1, 0, 1, 0, 0, 0, 0};
  // Costs are shares of the maximum magic points; 0 for the free skills.
  constexpr std::array<double, 9> divisor{0, 0, 0, 4, 0, 2, 3, 5, 2.5};
  self.skillname = scr_lang_get_string(skill_key_name(id, false));
  self.skilldescription = scr_lang_get_string(skill_key_name(id, true));
  // Skill 3's text has a place for the name of character 2.
  if (id == 3) self.skilldescription = scr_get_subst_string(self.skilldescription, global.charname[2]);
  self.skilltype = type[id];
  // A divisor of 0 is caught before dividing. With maxmana 100, skill 3 costs 25, skill 6 costs 33
  // and skill 8 costs 40.
  self.skillcost = divisor[id] == 0 ? 0 : std::round(global.maxmana / divisor[id]);
}

// Fills a cache: costs follow maxmana, so it must run again after maxmana or a skill changes.
void skill_info_all() {
  for (int c = 0; c < character_count; ++c)
    for (int place = 0; place < 10; ++place) {
      SkillInfoFields info;
      skill_info(info, global.skill[c][place]);
      global.skillname[c][place] = info.skillname;
      global.skilltype[c][place] = info.skilltype;
      global.skilldescription[c][place] = info.skilldescription;
      global.skillcost[c][place] = info.skillcost;
    }
}

// The same lookup for the single battle skill of each character, stored on the caller and not in
// `global`.
void battleskill_info_all(BattleSkillFields& self) {
  for (int c = 0; c < character_count; ++c) {
    SkillInfoFields info;
    skill_info(info, global.battleskill[c]);
    self.battleskillname[c] = info.skillname;
    self.battleskilltype[c] = info.skilltype;
    self.battleskilldescription[c] = info.skilldescription;
    self.battleskillcost[c] = info.skillcost;
  }
}
