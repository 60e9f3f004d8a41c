// The party rules on the global state, with stand-in party objects and
// controllers in a running engine: membership, heal, the two hits, the down
// state, levels and their skills, rewards and the start of game over.
#include "core/party.h"

#include <gtest/gtest.h>

#include <vector>

#include "battle/obj_battle_msg.h"
#include "battle/obj_dmgwriter.h"
#include "core/audio_functions.h"
#include "core/global.h"
#include "core/lang.h"
#include "engine/audio/audio.h"
#include "engine/gfx/graphics.h"
#include "engine/runtime/engine.h"

namespace {

// The party rules cannot name a class of this unnamed namespace, so they reach its fields through
// the PartyMemberFields base.
class fx_member : public eng::Instance, public PartyMemberFields {
  QM_KIND(fx_member, eng::Instance)
};
QM_REGISTER_KIND(fx_member);

// Carries the party table (chartotal, havechar, charpos) and charcon, so a test can read what the
// rules wrote to a controller.
class fx_controller : public eng::Instance, public PartyTableFields {
  QM_KIND(fx_controller, eng::Instance)
};
QM_REGISTER_KIND(fx_controller);

class fx_comment : public eng::Instance, public CompanionCommentFields {
  QM_KIND(fx_comment, eng::Instance)
};
QM_REGISTER_KIND(fx_comment);

class fx_stand_in : public eng::Instance {
  QM_KIND(fx_stand_in, eng::Instance)
};
QM_REGISTER_KIND(fx_stand_in);

// Kinds other parts of the game own, stood in for while they are not built.
eng::KindId ensure_kind(const char* name) {
  // A kind that is already registered is kept, so repeated calls are harmless. The second find
  // gives the id in both cases.
  auto& reg = eng::KindRegistry::get();
  if (reg.find(name) == eng::no_kind) reg.add(name, "", [] { return std::make_unique<fx_stand_in>(); });
  return reg.find(name);
}

class Party : public ::testing::Test {
 protected:
  eng::Engine engine;
  PartyLinks battle_links = party_links();  // the battle's own, given back after each test

  void SetUp() override {
    // The game's sounds on the virtual backend, so that what plays can be asked.
    eng::set_audio(std::make_unique<eng::Audio>());
    std::string error;
    ASSERT_TRUE(eng::audio().load_manifest(eng::find_data_file("sounds.json"), error)) << error;
    eng::audio().load_group();
    global.lang = "en";
    LANG_TEXTDATA_EN();
    scr_initgame();
    // A new game starts with character 1 alone, so the second member has to be added after
    // scr_initgame.
    set_party({1, 2, 0});
    // With no battle defence a hit takes its full damage, and inv at -1 means that no invulnerable
    // frames are left over from an earlier hit.
    global.battledef.fill(0);
    global.inv = -1;
  }
  void TearDown() override {
    party_links() = battle_links;
    global.lang_map.clear();
    eng::set_audio(nullptr);
  }
  bool playing(double sound) { return snd_is_playing(sound) == 1; }
  // Slots filled with characters and a member object each, all standing.
  void set_party(Numbers<3> chars) {
    // Two numberings meet here. char_, cinstance, charcantarget, chardead and battledef go by slot
    // (0 to 2), while hp, max_hp, atk, def and skill go by character number. With {1, 2, 0}, slot
    // 0 therefore has its HP in hp[1], and slot 2 is empty.
    global.char_ = chars;
    for (int s = 0; s < 3; ++s) {
      if (eng::Instance* old = engine.find(global.cinstance[s])) engine.destroy(*old);
      global.cinstance[s] = eng::noone;
      // An empty slot keeps noone as its instance, and its charcantarget entry stays as it was.
      if (chars[s] == 0) continue;
      global.cinstance[s] = engine.create<fx_member>(100 + 40 * s, 200)->id;
      global.charcantarget[s] = 1;
    }
  }
  // The slot must be filled, since the result of find is dereferenced unchecked.
  fx_member& member(int slot) { return *engine.find<fx_member>(global.cinstance[slot]); }
  // The pointers are gathered before the caller acts on them, so a caller can destroy popups
  // without disturbing the walk over the instances. They are good until the popups are destroyed.
  std::vector<obj_dmgwriter*> popups() {
    std::vector<obj_dmgwriter*> out;
    engine.with<obj_dmgwriter>([&](obj_dmgwriter& p) { out.push_back(&p); });
    return out;
  }
  int count(const char* kind) { return engine.count(ensure_kind(kind)); }
};

// ---- the battle hit

TEST_F(Party, BattleHitTable) {
  // In the second row 5 - 8 is -3, and the member lands on -15, minus half of the maximum of 30.
  // In the third the hit of 8 counts as 8 / 4 = 2, so -15 becomes -17. Type 4 popups show a label,
  // so their dmg is checked here as a field, not as visible text.
  struct Case {
    const char* what;
    double hp, def, damage;
    double hp_after, popup_dmg, popup_type;
    bool shakes, down;
  } cases[] = {
      {"damage not above defence takes 1", 30, 5, 3, 29, 1, -1, false, false},
      {"5 of 30 hit for 8 goes down at -15", 5, 0, 8, -15, 18, 4, true, true},
      {"a down member loses a quarter", -15, 0, 8, -17, 2, 4, false, true},
      {"a hit of a third of the maximum shakes", 30, 0, 10, 20, 10, -1, true, false},
  };
  ensure_kind("obj_shaker");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one fixture, so what the last row left must be undone: HP, party, popups, the
    // shaker, and above all inv, since a hit leaves it at 80 and the next hit would then do
    // nothing.
    scr_initgame();
    set_party({1, 2, 0});  // a second member keeps game over away
    for (obj_dmgwriter* p : popups()) engine.destroy(*p);
    if (eng::Instance* s = engine.first(ensure_kind("obj_shaker"))) engine.destroy(*s);
    global.inv = -1;
    global.hp[1] = c.hp;
    global.battledef[0] = c.def;
    if (c.hp <= 0) {
      // The chooser can give a down member only while it still counts as targetable.
      scr_dead(0);
      // Slot 1 is closed and slot 0 opened again after scr_dead, so that the hit stays on the down
      // member instead of passing to the one standing.
      global.charcantarget = {1, 0, 0};
    }
    fx_member& m = member(0);
    // The first value is the target slot and the second the damage.
    AttackerFields bullet{0, c.damage, 0};
    scr_damage(bullet);
    EXPECT_EQ(global.hp[1], c.hp_after);
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups()[0]->dmg.num, c.popup_dmg);
    EXPECT_EQ(popups()[0]->type, c.popup_type);
    EXPECT_EQ(popups()[0]->x, m.x);
    EXPECT_EQ(popups()[0]->y, m.y - 7);
    EXPECT_EQ(count("obj_shaker"), c.shakes ? 1 : 0);
    EXPECT_EQ(global.chardead[0], c.down ? 1 : 0);
    // A row that starts down had charcantarget set by hand above, so it says nothing about the
    // hit.
    if (c.hp > 0) {
      EXPECT_EQ(global.charcantarget[0], c.down ? 0 : 1);
    }
    EXPECT_EQ(m.hurt, 1);
    EXPECT_EQ(m.dmgtimer, 360);
    EXPECT_EQ(global.inv, 80);
  }
}

TEST_F(Party, SecondHitWithinTheInvulnerableFramesDoesNothing) {
  auto* controller = engine.create<fx_controller>(0, 0);
  AttackerFields bullet{0, 5, 0};
  scr_damage(bullet);
  EXPECT_EQ(controller->charcon, 1);  // the HP boxes slide in
  EXPECT_EQ(global.hp[1], 25);
  scr_damage(bullet);
  EXPECT_EQ(global.hp[1], 25);
  EXPECT_TRUE(playing(53));
  // The one voice is the hurt sound of the first hit; the ignored hit adds none.
  EXPECT_EQ(eng::audio().voices_in_use(), 1);
}

TEST_F(Party, HitGivesManaPastTheMaximumByLessThanOneGain) {
  global.mana = 48;
  AttackerFields bullet{0, 5, 0};
  scr_damage(bullet);
  // One gain is 3 and is added whole: 48 + 3 = 51, with no cut to the maximum.
  EXPECT_EQ(global.mana, 51);
}

TEST_F(Party, HitOnADownMemberGoesToSomeoneStanding) {
  global.hp[2] = -12;
  scr_dead(1);
  // An odd tint and a set darkify make it visible that the hit resets the member it is passed on
  // to. The attacker's own target changes as well, from 1 to 0.
  member(0).image_blend = 0x123456;
  member(0).darkify = 1;
  AttackerFields bullet{1, 5, 0};
  scr_damage(bullet);
  EXPECT_EQ(bullet.target, 0);
  EXPECT_EQ(global.hp[1], 25);
  EXPECT_EQ(global.hp[2], -12);
  EXPECT_EQ(member(0).image_blend, 0xFFFFFF);
  EXPECT_EQ(member(0).darkify, 0);
}

TEST_F(Party, TargetChosenAtTheHitIsFourAgainAfterwards) {
  // Target 4 leaves the choice to the moment of the hit. Putting the 4 back lets the same attacker
  // choose afresh next time.
  AttackerFields bullet{4, 5, 0};
  scr_damage(bullet);
  EXPECT_EQ(bullet.target, 4);
  // Either member may be chosen, so the sum is checked: 30 + 25 - 5 = 50.
  EXPECT_EQ(global.hp[1] + global.hp[2], 30 + 25 - 5);
}

TEST_F(Party, HitWithNobodyTargetableStaysInsideTheParty) {
  // Outside a battle nobody can be targeted; the chooser answers 3.
  global.charcantarget.fill(0);
  for (double target : {2.0, 3.0}) {  // an empty slot, and the whole party
    SCOPED_TRACE(target);
    // The first pass leaves inv running and HP lowered, which would spoil the second.
    global.inv = -1;
    global.hp = global.max_hp;
    AttackerFields bullet{target, 4, 0};
    scr_damage(bullet);
    if (target == 2) {
      // The chooser's 3 is no slot but stands for the whole party, so both members lose 4 (30 to
      // 26, 25 to 21). hp[0] belongs to no character and hp[3] to one outside the party; both must
      // stay.
      EXPECT_EQ(bullet.mytarget, 3);
    }
    EXPECT_EQ(global.hp[0], 0);
    EXPECT_EQ(global.hp[1], 26);
    EXPECT_EQ(global.hp[2], 21);
    EXPECT_EQ(global.hp[3], 40);
  }
}

TEST_F(Party, LastMemberFallingStartsGameOverOnce) {
  ensure_kind("obj_gameover");
  set_party({1, 0, 0});
  global.hp[1] = 1;
  // A popup that the hit did not make shows that game over clears older ones too.
  engine.create<obj_dmgwriter>(0, 0);
  AttackerFields bullet{0, 5, 0};
  scr_damage(bullet);
  EXPECT_EQ(count("obj_gameover"), 1);
  EXPECT_TRUE(popups().empty());  // game over clears the popups, its own one included
  scr_gameover();
  EXPECT_EQ(count("obj_gameover"), 1);
  engine.view.x = 60;
  scr_gameover();
  // A repeated call makes no second object but does store the position again, relative to the
  // view: the member in slot 0 stands at x 100, and the view has moved to 60.
  EXPECT_EQ(global.char0x, 100 - 60);
  EXPECT_EQ(global.char0y, 200);
}

// ---- the field hit

TEST_F(Party, FieldHitTable) {
  // In both rows that take nothing the loss would be just 1: 3 - 2 in the first, and 2 HP cut to
  // leave 1 in the third. The ordinary hit takes 9 - 1 = 8, and 10 at 4 HP stops at 1.
  struct Case {
    const char* what;
    double damage, def, hp, hp_after;
    bool popup;
  } cases[] = {
      {"3 against defence 2 takes nothing", 3, 2, 30, 30, false},
      {"10 at 4 HP leaves 1", 10, 0, 4, 1, true},
      {"2 HP takes nothing", 50, 0, 2, 2, false},
      {"an ordinary hit", 9, 1, 30, 22, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scr_initgame();
    set_party({1, 2, 0});
    // Field hits use def, which goes by character, where battle hits use battledef, which goes by
    // slot. The high value keeps the second member out of the popup count.
    global.def[2] = 100;  // the second member takes nothing
    for (obj_dmgwriter* p : popups()) engine.destroy(*p);
    global.inv = -1;
    global.def[1] = c.def;
    global.hp[1] = c.hp;
    AttackerFields spikes{4, c.damage, 0};
    scr_damage_all_overworld(spikes);
    EXPECT_EQ(global.hp[1], c.hp_after);
    EXPECT_EQ(popups().size(), c.popup ? 1u : 0u);
    if (c.popup) {
      EXPECT_EQ(popups()[0]->type, 0);
    }
    EXPECT_EQ(spikes.target, 4);
    EXPECT_EQ(global.inv, 80);
  }
}

TEST_F(Party, FieldHitLeavesEmptySlotsAloneAndStillGivesThreeManaGains) {
  set_party({1, 0, 0});
  global.mana = 0;
  AttackerFields spikes{4, 5, 0};
  scr_damage_all_overworld(spikes);
  // Three gains of 3 with a single member present: the gains do not depend on how many slots are
  // filled.
  EXPECT_EQ(global.mana, 9);
  EXPECT_EQ(global.hp[0], 0);
  EXPECT_EQ(global.hp[1], 25);
  EXPECT_EQ(eng::audio().voices_in_use(), 1);  // the hurt sound, once
  EXPECT_TRUE(playing(53));
}

TEST_F(Party, FieldHitLeavesADownMemberDown) {
  global.hp[2] = -12;
  scr_dead(1);
  AttackerFields spikes{4, 5, 0};
  scr_damage_all_overworld(spikes);
  EXPECT_EQ(global.hp[2], -12);
  EXPECT_EQ(global.chardead[1], 1);
}

TEST_F(Party, FieldHitWithEveryoneAtOneHpStartsGameOver) {
  ensure_kind("obj_gameover");
  global.hp[1] = global.hp[2] = 1;
  AttackerFields spikes{4, 20, 0};
  scr_damage_all_overworld(spikes);
  // A field hit does not take the last HP, so game over here comes from both members standing at 1
  // and not from anyone falling.
  EXPECT_EQ(global.hp[1], 1);
  EXPECT_EQ(count("obj_gameover"), 1);
}

// ---- heal and the down state

TEST_F(Party, HealTable) {
  // For the second row, -15 + 15 is 0, which revives at a sixth of 30, so HP becomes 5 and the
  // returned change is 5 - (-15) = 20. The returned value is the real change, not the amount asked
  // for.
  struct Case {
    const char* what;
    double hp, amount, hp_after, change;
    bool down_after;
  } cases[] = {
      {"a partial heal leaves a down member down", -15, 10, -5, 10, true},
      {"a heal to exactly 0 revives with a sixth", -15, 15, 5, 20, false},
      {"a heal is cut to the maximum", 25, 10, 30, 5, false},
      {"above the maximum nothing changes", 35, 10, 35, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    global.hp[1] = c.hp;
    // HP was written directly, so the down state and the face must be brought in line with it,
    // which also undoes the row before.
    if (c.hp <= 0)
      scr_dead(0);
    else
      scr_revive(0);
    EXPECT_EQ(scr_heal(0, c.amount), c.change);
    EXPECT_EQ(global.hp[1], c.hp_after);
    EXPECT_EQ(global.chardead[0], c.down_after ? 1 : 0);
    EXPECT_EQ(global.faceaction[0], c.down_after ? 5 : 0);
  }
  EXPECT_EQ(scr_heal(2, 10), 0);  // an empty slot
  EXPECT_EQ(scr_heal(7, 10), 0);
}

// ---- levels

TEST_F(Party, LevelThresholds) {
  // The pairs sit on both sides of a threshold, such as 99 and 100, so an off-by-one in the
  // comparison shows.
  const std::pair<double, double> table[] = {{0, 1},     {99, 1},     {100, 2},    {249, 2},    {250, 3},
                                             {9440, 11}, {49999, 19}, {50000, 20}, {900000, 20}};
  for (auto [xp, level] : table) EXPECT_EQ(level_for_xp(xp), level) << xp;

  global.lvl = 25;  // a stored level above the top
  global.xp = 0;
  scr_levelup();
  // The stored level is cut to the top level, not lowered to the level 1 that 0 XP would give.
  EXPECT_EQ(global.lvl, 20);
}

TEST_F(Party, LevelTwoPaysEveryMemberAndTeachesBothSkills) {
  global.xp = 99;
  scr_levelup();
  EXPECT_EQ(global.lvl, 1);
  EXPECT_FALSE(playing(71));

  global.xp = 100;
  scr_levelup();
  EXPECT_EQ(global.lvl, 2);
  EXPECT_TRUE(playing(71));
  // Level 2 pays 6 HP to the maximum and to the current HP alike: 30 to 36 for character 1, and a
  // maximum of 25 to 31 for character 2.
  EXPECT_EQ(global.max_hp[1], 36);
  EXPECT_EQ(global.hp[1], 36);
  EXPECT_EQ(global.atk[1], 10);
  EXPECT_EQ(global.def[1], 1);
  EXPECT_EQ(global.max_hp[2], 31);
  EXPECT_EQ(global.max_hp[3], 40);  // Roui is not in the party
  EXPECT_EQ(scr_skillcheck(6), 1);
  EXPECT_EQ(global.skill[2][1], 8);
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0]->type, 8);
  EXPECT_EQ(popups()[0]->x, member(0).x - 30);

  std::vector<obj_battle_msg*> banners;
  engine.with<obj_battle_msg>([&](obj_battle_msg& b) { banners.push_back(&b); });
  ASSERT_EQ(banners.size(), 2u);
  EXPECT_EQ(banners[0]->char_skill, 1);
  EXPECT_EQ(banners[0]->skill_name, "Grim Grin");
  EXPECT_EQ(banners[0]->yy2, 0);
  EXPECT_EQ(banners[1]->char_skill, 2);
  EXPECT_EQ(banners[1]->skill_name, "Support");
  // Both banners appear at once, so the second is moved down by 14 to keep clear of the first.
  EXPECT_EQ(banners[1]->yy2, 14);
  EXPECT_EQ(banners[1]->n, 2);
}

TEST_F(Party, JumpPastLevelTwoStillTeachesItsSkills) {
  global.xp = 600;
  scr_levelup();
  EXPECT_EQ(global.lvl, 4);
  EXPECT_EQ(scr_skillcheck(6), 1);
  EXPECT_EQ(global.skill[2][1], 8);
  // 600 XP skips levels 2 and 3, yet the payment is a single 12 at the rate of level 4, not a sum
  // over the levels passed.
  EXPECT_EQ(global.max_hp[1], 30 + 12);  // paid once at the new level's rate
  // A later level teaches nothing again.
  global.xp = 900;
  scr_levelup();
  // Place 2 of both rows is still empty, so the skills were not added a second time.
  EXPECT_EQ(global.skill[1][2], 0);
  EXPECT_EQ(global.skill[2][2], 0);
}

TEST_F(Party, LevelUpLabelWaitsWhileItsSoundPlays) {
  // With the sound already playing, the level still rises, but neither the label nor a second
  // voice is started.
  snd_play(71);
  global.xp = 100;
  scr_levelup();
  EXPECT_EQ(global.lvl, 2);
  EXPECT_TRUE(popups().empty());
  EXPECT_EQ(eng::audio().voices_in_use(), 1);
}

TEST_F(Party, WinRewardsPayTheTotalsAndCallTheComment) {
  ensure_kind("obj_room_event");
  const eng::InstanceId present = engine.create<fx_comment>(0, 0)->id;
  // -50 + 20 would be -30, so this also shows that the gold ends at no less than 0. The 120 XP
  // lies between the thresholds 100 and 250, which gives level 2.
  global.gild = -50;
  global.enemygild[3] = 20;
  global.enemyxp[3] = 120;
  global.flag[180] = 1;
  scr_winrewards();
  EXPECT_EQ(global.gild, 0);
  EXPECT_EQ(global.lvl, 2);
  ASSERT_EQ(count("obj_room_event"), 1);
  // The comment is the new object alone: a trigger already placed keeps its rule.
  EXPECT_EQ(engine.find<fx_comment>(present)->spec, 0);
  EXPECT_EQ(dynamic_cast<CompanionCommentFields*>(engine.first(ensure_kind("obj_room_event")))->spec, 1);
}

// ---- membership

TEST_F(Party, MembershipRebuildsEveryController) {
  // Two controllers show that the rebuild reaches both and does not stop at the first one found.
  auto* a = engine.create<fx_controller>(0, 0);
  auto* b = engine.create<fx_controller>(0, 0);
  scr_getchar(4);
  EXPECT_EQ(global.char_, (Numbers<3>{1, 2, 4}));
  for (fx_controller* c : {a, b}) {
    EXPECT_EQ(c->chartotal, 3);
    // havechar and charpos are indexed by character number minus 1: character 4 sets entry 3, and
    // charpos[3] is its slot, 2.
    EXPECT_EQ(c->havechar, (Numbers<5>{1, 1, 0, 1, 0}));
    EXPECT_EQ(c->charpos[3], 2);
  }
  scr_getchar(5);  // a full party ignores it
  EXPECT_EQ(global.char_, (Numbers<3>{1, 2, 4}));
  EXPECT_EQ(scr_havechar(5), 0);

  global.faceaction = {5, 5, 5};
  scr_losechar();
  // Losing characters empties slots 1 and 2 together and keeps the first; the faces go back to 0
  // with it.
  EXPECT_EQ(global.char_, (Numbers<3>{1, 0, 0}));
  EXPECT_EQ(global.faceaction, (Numbers<3>{0, 0, 0}));
  EXPECT_EQ(a->chartotal, 1);
  EXPECT_EQ(b->havechar, (Numbers<5>{1, 0, 0, 0, 0}));
  scr_getchar(9);  // no such character
  EXPECT_EQ(global.char_, (Numbers<3>{1, 0, 0}));
}

// ---- skills

TEST_F(Party, SkillRowFullSetsNoRoom) {
  NoRoomField artifact;
  // The row holds ten skills, in places 0 to 9, with the mark 999 after them. Talk and nine adds
  // fill it, and the same skill may be added repeatedly.
  for (int i = 0; i < 9; ++i) EXPECT_EQ(scr_skillget(artifact, 2, 1), 0);  // place 0 holds Talk
  EXPECT_EQ(global.skill[1][10], 999);
  EXPECT_EQ(scr_skillget(artifact, 7, 1), 1);
  EXPECT_EQ(scr_skillcheck(7), 0);
  EXPECT_EQ(scr_skillcheck(2), 1);
}

// Id 0 is the empty place and has an empty name, while an unknown or fractional id gives a single
// space.
TEST_F(Party, SkillTable) {
  struct Case {
    double id;
    const char* name;
    double type, cost;
  } cases[] = {{0, "", 0, 0},           {1, "Talk", 0, 0},      {2, "Hand Grab", 1, 0},
               {3, "Charisma", 0, 13},  {4, "Glide", 1, 0},     {5, "Healing Light", 0, 25},
               {6, "Grim Grin", 0, 17}, {7, "Tickling", 0, 10}, {8, "Support", 0, 20},
               {9, " ", 0, 0},          {2.5, " ", 0, 0}};
  global.charname[2] = "Ava";
  for (const Case& c : cases) {
    SkillInfoFields info;
    skill_info(info, c.id);
    EXPECT_EQ(info.skillname, c.name) << c.id;
    EXPECT_EQ(info.skilltype, c.type) << c.id;
    EXPECT_EQ(info.skillcost, c.cost) << c.id;
  }
  SkillInfoFields charisma;
  skill_info(charisma, 3);
  EXPECT_NE(charisma.skilldescription.find("Ava"), std::string::npos);

  skill_info_all();
  EXPECT_EQ(global.skillname[2][0], "Charisma");
  // Character 2 has one skill, so place 1 holds id 0 and shows the text of an empty place.
  EXPECT_EQ(global.skilldescription[2][1], "___");
  BattleSkillFields battle;
  battleskill_info_all(battle);
  EXPECT_EQ(battle.battleskillname[1], "Talk");
  EXPECT_EQ(battle.battleskillcost[2], 13);
}

}  // namespace
