// The command panel as the player sees it, with the game's own sprites and
// fonts: each menu page, the item page with its arrows, the ACT list, the
// battle text box, the tutorial and the boss bar, in both languages and in
// the wide mode. With QM_SCREENSHOT_DIR set the pictures are written there.
#include <cstdlib>

#include "battle/obj_dmgwriter.h"
#include "core/input.h"
#include "core/lang.h"
#include "core/obj_gamecontroller.h"
#include "dialogue/obj_writer.h"
#include "engine/gfx/draw.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"
#include "overworld/terrain.h"
#include "tests/battle/battle_fixture.h"
#include "tests/support/golden.h"

namespace {

struct Scene {
  eng::Engine engine;
  obj_mainchar* leader = nullptr;
  std::string name;
  bool wide;

  Scene(const std::string& lang, bool wide_mode, std::array<double, 3> chars = {1, 2, 0}) : wide(wide_mode) {
    std::string error;
    EXPECT_TRUE(engine.sprites().load(std::string(QM_SOURCE_DIR) + "/assets/sprites.json", error)) << error;
    engine.set_graphics(eng::make_graphics(eng::RenderBackend::software, wide ? 854 : 640, 480));
    engine.graphics().set_sprites(&engine.sprites());
    global.lang = lang;
    if (lang == "ru")
      LANG_TEXTDATA_RU();
    else
      LANG_TEXTDATA_EN();
    scr_initgame();
    scr_controls_default();
    scr_ascii_input_names();
    global.border_enabled = wide ? 2 : 1;
    engine.view.w = wide ? 427 : 320;
    engine.background_colour = 0x604830;
    global.char_ = chars;
    global.mana = 30;
    global.battleskill[2] = 8;  // Avery's Support
    for (int k = 0; k < 60; ++k) engine.create<obj_tile>(-400 + 20 * k, 200)->sprite_index = 600;
    leader = engine.create<obj_mainchar>(160, 152);
    engine.create<obj_ovcontroller>(0, 0);
    for (int k = 0; k < 2; ++k) {
      auto* e = engine.create<obj_enemy_parent>(230 + 36 * k, 152);
      e->sprite_index = 170;
      e->myself = k;
      global.enemy[static_cast<size_t>(k)] = 1;
      global.einstance[static_cast<size_t>(k)] = e->id;
    }
    engine.step();
    scr_battle_start(0, 0);
    for (int k = 0; k < 2; ++k) {
      global.enemy_type[static_cast<size_t>(k)] = 1;
      scr_enemy_setup(*engine.find<obj_enemy_parent>(global.einstance[static_cast<size_t>(k)]));
    }
    steps(30);
  }
  void steps(int n) {
    for (int f = 0; f < n; ++f) engine.step();
  }
  // Into the command phase with its panel slid in.
  void command_phase() {
    global.turntimer = global.turntimer_max;
    scr_mnendturn();
    battle_controller()->intro = 1;
    steps(45);
  }
  void page(double page, double cursor0, double cursor) {
    global.bmenuno = page;
    global.bmenucoord[static_cast<size_t>(page)][static_cast<size_t>(global.charturn)] = cursor;
    global.bmenucoord[0][static_cast<size_t>(global.charturn)] = cursor0;
    steps(2);
  }
  const eng::Image& picture() { return engine.graphics().picture(); }
  void keep(const std::string& shot) {
    const char* dir = std::getenv("QM_SCREENSHOT_DIR");
    if (!dir) return;
    eng::Image copy = picture();
    for (eng::Pixel& p : copy.px) p |= 0xFF000000;
    std::string error;
    EXPECT_TRUE(eng::save_png(std::string(dir) + "/battle_" + shot + "_" + global.lang + (wide ? "_wide" : "") + ".png",
                              copy, error))
        << error;
  }
  // Light pixels (every channel above 160) in a region of the view, in view pixels.
  int light(int x1, int y1, int x2, int y2) {
    const eng::Image& pic = picture();
    int n = 0;
    for (int y = 2 * y1; y < 2 * y2 && y < pic.h; ++y)
      for (int x = 2 * x1; x < 2 * x2 && x < pic.w; ++x) {
        const eng::Pixel p = pic.px[static_cast<size_t>(y) * pic.w + x];
        if ((p & 0xFF) > 160 && ((p >> 8) & 0xFF) > 160 && ((p >> 16) & 0xFF) > 160) ++n;
      }
    return n;
  }
};

class PanelPictures : public ::testing::TestWithParam<std::tuple<const char*, bool>> {};

TEST_P(PanelPictures, EveryPage) {
  const auto [lang, wide] = GetParam();
  Scene s(lang, wide);
  s.keep("tutorial0");
  EXPECT_GT(s.light(6, 186, 320, 236), 80) << "tutorial text 0 under the field";
  s.command_phase();
  ASSERT_DOUBLE_EQ(global.myfight, 0);
  s.keep("page0");
  EXPECT_GT(s.light(6, 186, 320, 236), 80) << "tutorial text 2";
  EXPECT_GT(testing_support::count_near(s.picture(), 20, 60, 200, 120, 84, 100, 153), 20)
      << "the enemy names previewed in grey-blue";
  s.page(1, 0, 1);
  s.keep("page1_target");
  global.item = {1, 2, 3, 4, 1, 2, 4};
  scr_mnendturn();  // the lists again, from this inventory
  s.steps(2);
  s.page(0, 2, 0);
  s.keep("page0_items_preview");
  s.page(4, 2, 0);
  s.keep("page4_items");
  EXPECT_GT(s.light(10, 10, 200, 60), 60) << "three rows of item names";
  s.page(4, 2, 5);
  s.keep("page4_items_second_view");
  s.page(7, 2, 1);
  s.keep("page7_item_target");
  s.page(9, 1, 0);
  global.bmenucoord[11][0] = 0;
  s.steps(2);
  s.keep("page9_acts");
  EXPECT_GT(s.light(10, 30, 200, 60), 40) << "four ACT names";
  global.enemyhp[1] = 10;  // two fifths or less: spareable
  global.faceaction[1] = 4;  // and Avery's box shows the spare mark
  s.page(12, 3, 1);
  s.keep("page12_spare");
  // Avery's turn with Support under the cursor: the members are previewed, and its cost shows.
  global.charturn = 1;
  s.page(0, 1, 0);
  s.keep("avery_support");
  EXPECT_GT(s.light(150, 50, 211, 66) + testing_support::count_near(s.picture(), 300, 100, 422, 132, 191, 0, 191), 4)
      << "the cost beside the panel";
  // The slide-out after the last commit: the buttons stay, in the last member's colour, without label or list.
  global.charturn = 0;
  global.bmenuno = 0;
  global.myfight = 1;
  s.steps(3);
  s.keep("slide_out");
  EXPECT_EQ(s.light(10, 34, 200, 66), 0) << "no list under the HP boxes";
  EXPECT_EQ(testing_support::count_near(s.picture(), 2 * 40, 2 * 70, 2 * 200, 2 * 180, 218, 21, 37, 40), 0)
      << "no label beside the buttons";
  EXPECT_GT(testing_support::count_near(s.picture(), 0, 2 * 70, 2 * 40, 2 * 180, 218, 21, 37, 60), 0)
      << "the Attack button in the leader's colour";
  global.myfight = 0;
  // The battle text box with an ACT's words.
  global.charturn = 0;
  global.msg[0] = scr_lang_get_string("battle_act_flatter_use0_r");
  global.myfight = 3;
  s.steps(40);
  ASSERT_NE(s.engine.first<obj_writer>(), nullptr);

  s.keep("text_box");
  EXPECT_GT(s.light(6, 186, 320, 236), 100) << "the typed words in the bottom box";
}

TEST_P(PanelPictures, BossBar) {
  const auto [lang, wide] = GetParam();
  Scene s(lang, wide, {1, 0, 0});
  global.specialbattle = 1;
  battle_controller()->rp = 0;
  global.enemymaxhp[0] = 100;
  global.enemyhp[0] = 60;
  s.command_phase();
  s.keep("boss_bar");
  const double right = wide ? 427 : 320;
  EXPECT_GT(testing_support::count_near(s.picture(), static_cast<int>(2 * (right - 100)), 2 * 225,
                                        static_cast<int>(2 * (right - 50)), 2 * 229, 34, 177, 76, 60),
            20)
      << "the green of the HP";
}

TEST_P(PanelPictures, ActionPhaseOverlays) {
  const auto [lang, wide] = GetParam();
  Scene s(lang, wide, {1, 2, 0});
  s.command_phase();
  // The leader is aimed at and shielded, Avery is being healed.
  global.myfight = 1;
  global.targeted = {1, 0, 0};
  s.leader->support = 1;
  PartyMember* avery = party_member(1);
  ASSERT_NE(avery, nullptr);
  avery->heal = 1;
  s.steps(5);
  s.keep("action_phase");
  EXPECT_EQ(s.leader->darkify, 0) << "the one aimed at stays bright";
  EXPECT_EQ(avery->darkify, 1);
  EXPECT_GT(testing_support::count_near(s.picture(), 0, 0, s.picture().w, s.picture().h, 0, 255, 0, 60), 10)
      << "the green of the heal flash";
}

INSTANTIATE_TEST_SUITE_P(Modes, PanelPictures,
                         ::testing::Combine(::testing::Values("en", "ru"), ::testing::Values(false, true)));

}  // namespace
