/*
 * Building a Stage resets the game state, registers sprites of known size and box, and loads the
 * swing paths. Each step turns the set of inputs a test holds into the global held, pressed and
 * released arrays, then runs one engine frame. A room order must be set before enter can look a
 * room up by name.
 */
#include "tests/overworld/field_fixture.h"

#include "overworld/actor.h"
#include "tests/support/temp_dir.h"

namespace fixture {

namespace {

eng::SpriteInfo info(int number, const std::string& name, int frames, int w, int h, int xo, int yo,
                     std::array<int, 4> box) {
  eng::SpriteInfo s;
  s.number = number;
  s.name = name;
  s.frames = frames;
  s.width = w;
  s.height = h;
  s.xorigin = xo;
  s.yorigin = yo;
  s.bbox_left = box[0];
  s.bbox_top = box[1];
  s.bbox_right = box[2];
  s.bbox_bottom = box[3];
  return s;
}

}  // namespace

void add_sprites(eng::Engine& e) {
  auto& lib = e.sprites();
  // Party figures: 24x48 from a top-centre origin, an 18-pixel box with the feet at y + 48.
  auto figure = [&](int n, const std::string& name, int frames) {
    // A number already in the library keeps its first sprite. Box edges are inclusive, 3 to 20
    // being 18 pixels, so a figure standing on a floor at 400 has y 352.
    if (!lib.get(n)) lib.add(info(n, name, frames, 24, 48, 12, 0, {3, 4, 20, 47}));
  };
  figure(68, "spr_bon_idle", 2);
  figure(69, "spr_bon_walking", 4);
  figure(70, "", 4);
  figure(67, "", 5);
  figure(82, "", 2);
  figure(98, "", 3);
  figure(83, "", 1);
  figure(64, "", 6);
  figure(65, "", 6);
  figure(422, "spr_bon_grab_f", 7);
  figure(423, "spr_bon_swing", 8);
  figure(424, "spr_bon_hardland", 1);
  figure(420, "spr_bon_idle_b", 4);
  figure(421, "spr_bon_itemuse_b", 6);
  for (int n : {21, 28, 27, 24, 23, 26, 29, 46, 31, 30, 9, 16, 11, 13, 14, 15, 17, 18}) figure(n, "", 4);
  lib.add(info(tile, "spr_tile", 1, 16, 16, 0, 0, {0, 0, 15, 15}));
  eng::SpriteInfo r = info(ramp, "", 1, 16, 16, 0, 0, {0, 0, 15, 15});
  r.polygon.points = {{0, 16}, {16, 0}, {16, 16}};
  lib.add(r);
  lib.add(info(water, "", 1, 16, 16, 0, 0, {0, 0, 15, 15}));
  lib.add(info(tall, "", 1, 16, 48, 0, 0, {0, 0, 15, 47}));
  lib.add(info(point, "", 1, 20, 20, 0, 0, {0, 0, 19, 19}));
  lib.add(info(sign, "", 1, 20, 30, 0, 0, {0, 0, 19, 29}));
  lib.add(info(actor, "", 1, 20, 20, 0, 0, {0, 0, 19, 19}));
}

Stage::Stage() {
  scr_initgame();
  global.border_enabled = 1;  // a shell value: scr_initgame leaves it
  add_sprites(engine);
  EXPECT_TRUE(engine.load_paths(std::string(QM_SOURCE_DIR) + "/assets/paths.json"));
}

Stage::~Stage() {
  // The input arrays are global and outlive the Stage: a key left held would reach the next test,
  // even one that steps an engine without a Stage.
  global.input_pressed.fill(0);
  global.input_held.fill(0);
  global.input_released.fill(0);
}

eng::Instance* Stage::solid(double x, double y, double w, double h) {
  // Scale is size over the tile's 16 pixels: 4000 x 16 becomes 250 x 1.
  return put<obj_tile>(tile, x, y, w / 16, h / 16);
}

void Stage::step(int frames) {
  for (int f = 0; f < frames; ++f) {
    for (int k = 0; k < input_count; ++k) {
      // down_ does not change inside step, so an edge shows only in the first frame; after that
      // before_ equals down_.
      const bool now = down_.count(k) > 0, was = before_.count(k) > 0;
      global.input_held[k] = now;
      global.input_pressed[k] = now && !was;
      global.input_released[k] = !now && was;
    }
    before_ = down_;
    engine.step();
  }
}

void Stage::use_rooms(std::vector<std::string> order) {
  engine.set_room_order(std::move(order), std::string(QM_TEST_DIR) + "/rooms");
}

void Stage::use_blank_rooms(const std::vector<std::string>& order, double w, double h) {
  auto dir = std::make_shared<testing_support::TempDir>();
  for (const std::string& name : order)
    dir->write(name + ".tmj", "{\"type\": \"map\", \"width\": 1, \"height\": 1, \"tilewidth\": 1, \"tileheight\": 1, "
                              "\"properties\": [{\"name\": \"room_width\", \"type\": \"float\", \"value\": " +
                                  std::to_string(w) + "}, {\"name\": \"room_height\", \"type\": \"float\", \"value\": " +
                                  std::to_string(h) + "}], \"layers\": []}");
  engine.set_room_order(order, dir->path().string());
  // Keeps the directory object alive past this call, until the Stage goes or a later call replaces
  // it.
  blank_rooms_ = dir;
}

// The ASSERT returns from enter only; the calling test runs on after a failure.
void Stage::enter(const std::string& room) { ASSERT_TRUE(engine.enter_room(engine.room_index(room))) << room; }

}  // namespace fixture
