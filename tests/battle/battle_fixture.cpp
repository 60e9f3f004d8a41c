/*
 * Sets up a battle for tests with a floor, a leader, a controller and scripted enemies that answer
 * the battle's phases through the shared globals. A test constructs Battle, adds enemies, calls
 * start and then to_command_phase; the enemies must exist before start, which gives them their
 * types back.
 */
#include "tests/battle/battle_fixture.h"

#include "core/input.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/graphics.h"

namespace battle_fixture {

QM_REGISTER_KIND(fx_enemy);
QM_REGISTER_KIND(fx_probe);

void fx_enemy::on_begin_update() {
  if (takes_part()) protocol_take_part();
  if (global.myfight == 3) {
    // Held at 70 until an ACT comes. The text phase then ends 70 frames later at the earliest, and
    // not while a writer still exists.
    if (actcon == 0) talktimer = 70;
    if (acting > 0 && actcon == 0) {
      actcon = 1;
      global.msg[0] = "%%";  // a reaction that closes by itself
    }
    if (actcon == 1 && talktimer <= 0 && !eng::engine().exists_kind(eng::kind_of<obj_writer>())) {
      actcon = 0;
      act_end_frame = eng::engine().frame();
      scr_attackphase();
    }
    talktimer -= 1;
  }
}

void fx_enemy::on_user_event(int n) {
  obj_enemy_parent::on_user_event(n);
}

Battle::Battle(std::array<double, 3> chars, bool sound) : sound_on(sound) {
  if (sound) {
    eng::set_audio(std::make_unique<eng::Audio>());
    std::string error;
    EXPECT_TRUE(eng::audio().load_manifest(eng::find_data_file("sounds.json"), error)) << error;
    eng::audio().load_group();
    s.engine.add_service(&eng::audio());  // its clock runs with the frames
  }
  global.char_ = chars;
  s.solid(-3000, 400, 8000, 16);
  leader = s.engine.create<obj_mainchar>(200, 352);
  ov = s.engine.create<obj_ovcontroller>(0, 0);
  s.step(3);
}

Battle::~Battle() {
  if (!sound_on) return;
  // The engine in s outlives this body and has the audio as a service, so it must let go of it
  // before the audio is deleted.
  s.engine.remove_service(&eng::audio());
  eng::set_audio(nullptr);
}

fx_enemy* Battle::enemy(int slot, double x, double type) {
  auto* e = s.put<fx_enemy>(fixture::actor, x, 380);
  const auto k = static_cast<size_t>(slot);
  e->myself = slot;
  global.enemy[k] = 1;
  global.enemy_type[k] = e->kind_type = type;
  // start finds the enemy through this id to restore its type.
  global.einstance[k] = e->id;
  s.engine.user_event(*e, 12);
  return e;
}

obj_battlecontroller* Battle::start(double kind) {
  scr_battle_start(0, kind);
  // The slots of encounter 0 are empty: give the fixture's types back.
  for (size_t k = 0; k < enemy_slot_count; ++k)
    if (auto* e = s.engine.find<fx_enemy>(global.einstance[k])) global.enemy_type[k] = e->kind_type;
  s.step();
  return bc();
}

void Battle::to_command_phase() {
  s.step_until([] { return global.turntimer >= global.turntimer_max; }, 500);
  s.tap(MENU);
  s.step();
}

}  // namespace battle_fixture
