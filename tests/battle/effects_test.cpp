// The battle's fire-and-forget effects live as long as they should.
#include "battle/effects.h"
#include "battle/obj_dmgwriter.h"
#include "tests/battle/battle_fixture.h"

namespace {

using battle_fixture::Battle;

// A kind is created once in a new battle and stepped until no instance of it is left, so one frame
// more or less fails its row.
TEST(BattleEffects, Lifetimes) {
  struct Case {
    const char* kind;
    int frames;
  };
  for (const Case& c : {Case{"obj_battackeffect", 10}, Case{"obj_damage_stars", 16}, Case{"obj_healwriter", 18},
                        Case{"obj_runanim", 60}, Case{"obj_spareanim", 78}}) {
    Battle b;
    const eng::KindId k = eng::KindRegistry::get().find(c.kind);
    ASSERT_NE(k, eng::no_kind) << c.kind;
    b.s.engine.create(k, 100, 100)->sprite_index = 69;  // four frames
    // The limit of 200 lies well above the longest life, 78, so an effect that stays cannot hang
    // the loop.
    const int lived = b.s.step_until([&] { return !b.s.engine.exists_kind(k); }, 200);
    EXPECT_EQ(lived, c.frames) << c.kind;
  }
}

TEST(BattleEffects, SparedExitShowsItsLabelAndTheKilledOneStays) {
  Battle b;
  b.s.engine.create<obj_spareanim>(100, 300)->sprite_index = fixture::actor;
  // No step has run yet, so the label must come from creating the exit itself.
  auto* label = b.s.engine.first<obj_dmgwriter>();
  ASSERT_NE(label, nullptr);
  EXPECT_DOUBLE_EQ(label->type, 7);
  auto* dead = b.s.engine.create<obj_deathanim>(100, 300);
  dead->sprite_index = fixture::actor;
  // 300 frames outlast the 78 of a spared exit.
  b.s.step(300);
  EXPECT_TRUE(b.s.engine.exists_kind(eng::kind_of<obj_deathanim>())) << "until the room is left";
  EXPECT_DOUBLE_EQ(dead->grounded, 1) << "it fell onto the floor";
}

}  // namespace
