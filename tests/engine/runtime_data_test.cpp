// Loaders of the runtime: room files, the room order, paths and input
// scripts, with tables of bad files; the command line.
#include <gtest/gtest.h>

#include "engine/runtime/engine.h"
#include "engine/runtime/input.h"
#include "engine/runtime/log.h"
#include "engine/runtime/path.h"
#include "engine/runtime/room.h"
#include "engine/runtime/runner.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

TEST(RoomFile, ReadsSizesColourViewLayersAndObjectsInOrder) {
  TempDir dir;
  // Room size is given in tiles, so the expected pixels are products: 40 * 16 = 640 wide and 15 *
  // 16 = 240 high. The objects mix "class" and "type" for the kind, and both spellings must load.
  const auto file = dir.write("room_a.tmj", R"({
    "width": 40, "height": 15, "tilewidth": 16, "tileheight": 16, "backgroundcolor": "#102030",
    "properties": [{"name": "view_width", "type": "int", "value": 427}, {"name": "room_speed", "type": "int", "value": 30}],
    "layers": [
      {"type": "imagelayer", "name": "sky", "offsetx": 5, "offsety": -3, "repeatx": true,
       "properties": [{"name": "layer", "type": "int", "value": 2}, {"name": "image", "type": "int", "value": 17},
                      {"name": "hspeed", "type": "float", "value": -0.5}]},
      {"type": "objectgroup", "name": "things", "objects": [
        {"id": 4, "class": "obj_b", "x": 10, "y": 20, "rotation": 90,
         "properties": [{"name": "xscale", "type": "float", "value": -1}, {"name": "flip", "type": "bool", "value": true},
                        {"name": "colour", "type": "color", "value": "#ffff0000"}, {"name": "to", "type": "string", "value": "room_b"}]},
        {"id": 2, "type": "obj_a", "x": -20, "y": 5.5},
        {"id": 7, "class": "obj_tile", "gid": 3, "x": 0, "y": 32, "width": 16, "height": 16}]}]})");
  eng::RoomData room;
  std::string error;
  ASSERT_TRUE(eng::load_room_file(file, room, error)) << error;
  EXPECT_EQ(room.width, 640);
  EXPECT_EQ(room.height, 240);
  // "#102030" is red 10, green 20, blue 30 in hex. The stored number has blue in the high byte,
  // which gives 0x302010.
  EXPECT_EQ(room.background_colour, 0x302010);
  EXPECT_EQ(room.view_w, 427);
  // The file sets view_width but no view_height, and the expected view height equals the room's
  // 240.
  EXPECT_EQ(room.view_h, 240);
  EXPECT_EQ(room.speed, 30);
  // The slot comes from the layer property, 2, not from the layer's place in the file, where it is
  // first.
  const auto& sky = room.backgrounds[2];
  EXPECT_TRUE(sky.visible);
  EXPECT_EQ(sky.image, 17);
  EXPECT_EQ(sky.x, 5);
  EXPECT_EQ(sky.y, -3);
  EXPECT_TRUE(sky.htiled);
  EXPECT_FALSE(sky.vtiled);
  EXPECT_EQ(sky.hspeed, -0.5);
  ASSERT_EQ(room.objects.size(), 3u);
  EXPECT_EQ(room.objects[0].kind, "obj_b");  // file order, not id order
  EXPECT_EQ(room.objects[1].kind, "obj_a");
  EXPECT_EQ(room.objects[1].x, -20);
  const auto& s = room.objects[0].settings;
  EXPECT_EQ(eng::setting_number(s, "xscale"), -1);
  EXPECT_EQ(eng::setting_number(s, "flip"), 1);
  // The file's colour has its alpha first: ff alpha, ff red, 00 green, 00 blue. The alpha is
  // dropped and red lands in the low byte.
  EXPECT_EQ(eng::setting_number(s, "colour"), 0x0000FF);  // red in blue-green-red order
  EXPECT_EQ(eng::setting_string(s, "to"), "room_b");
  EXPECT_EQ(eng::setting_number(s, "angle"), -90);  // Tiled turns clockwise
  // The file's y of 32 is the bottom edge, so the top is 32 - 16 (the object's height) = 16.
  EXPECT_EQ(room.objects[2].y, 16);                   // tile objects hang from their bottom-left corner
}

TEST(RoomFile, TheEditorsOwnFieldsAndOurPrefixedOnesWin) {
  // An editor shows and changes an object's type, visibility and box, and
  // may drop an image layer's repeat fields; the game follows what it shows.
  TempDir dir;
  // Each layer puts the repeat flag somewhere else: in both the field and the property with
  // different values, in the property alone, or in the field alone with unprefixed names. The
  // first object likewise contradicts itself, in "type" against "class" and in its two "visible"
  // values.
  const auto file = dir.write("room_e.tmj", R"({"layers": [
    {"type": "imagelayer", "name": "far", "repeatx": true,
     "properties": [{"name": "bg_layer", "value": 1}, {"name": "bg_image", "value": 4},
                    {"name": "bg_repeat_x", "type": "bool", "value": false}]},
    {"type": "imagelayer", "name": "near",
     "properties": [{"name": "bg_layer", "value": 2}, {"name": "bg_repeat_x", "type": "bool", "value": true}]},
    {"type": "imagelayer", "name": "old", "repeatx": true, "properties": [{"name": "layer", "value": 3}, {"name": "image", "value": 9}]},
    {"type": "objectgroup", "name": "things", "objects": [
      {"id": 1, "type": "fx_boxed", "class": "obj_other", "x": 10, "y": 20, "width": 60, "height": 10, "visible": false,
       "properties": [{"name": "sprite", "value": "spr_box"}, {"name": "visible", "value": true}]},
      {"id": 2, "type": "fx_boxed", "x": 10, "y": 40, "width": 40, "height": 40,
       "properties": [{"name": "sprite", "value": "spr_box"}, {"name": "mirror_x", "type": "bool", "value": true}]},
      {"id": 3, "type": "fx_boxed", "x": 10, "y": 90, "width": 40, "height": 40, "properties": [{"name": "xscale", "value": 3}]},
      {"id": 4, "type": "fx_boxed", "x": 10, "y": 90, "width": 0, "height": 0, "point": true,
       "properties": [{"name": "sprite", "value": "spr_box"}]}]}]})");
  eng::RoomData room;
  std::string error;
  ASSERT_TRUE(eng::load_room_file(file, room, error)) << error;
  EXPECT_FALSE(room.backgrounds[1].htiled);  // our property over the editor's field
  EXPECT_EQ(room.backgrounds[1].image, 4);
  EXPECT_TRUE(room.backgrounds[2].htiled);   // kept where the editor dropped its field
  EXPECT_TRUE(room.backgrounds[3].htiled);   // an older file
  EXPECT_EQ(room.backgrounds[3].image, 9);
  ASSERT_EQ(room.objects.size(), 4u);
  EXPECT_EQ(room.objects[0].kind, "fx_boxed");
  EXPECT_EQ(eng::setting_number(room.objects[0].settings, "visible"), 0);

  eng::Engine engine;
  // The bounding box edges are inclusive, so right 19 and bottom 9 make a box 20 wide and 10 high.
  // The scales expected below divide by these, not by the picture's height of 30.
  eng::SpriteInfo box;
  box.number = 0;
  box.name = "spr_box";
  box.width = 20;
  box.height = 30;  // its box the top 10 rows
  box.bbox_right = 19;
  box.bbox_bottom = 9;
  // The sprite has to be known before the room is entered: the room file holds only the object's
  // size in pixels, and turning that into a scale takes the sprite's box.
  engine.sprites().add(box);
  engine.set_room_order({"room_e"}, dir.path().string());
  ASSERT_TRUE(engine.enter_room(0));
  // The instances are expected in the order of the file's objects, so made[0] to made[3] are the
  // ids 1 to 4.
  std::vector<eng::Instance*> made;
  for (eng::Instance* i : engine.all()) made.push_back(i);
  ASSERT_EQ(made.size(), 4u);
  EXPECT_FALSE(made[0]->visible);
  // 60 / 20 = 3 across and 10 / 10 = 1 down. Dividing by the picture's height would give a third
  // instead of 1.
  EXPECT_EQ(made[0]->image_xscale, 3);  // the box's size
  EXPECT_EQ(made[0]->image_yscale, 1);
  // 40 / 20 = 2, negated by mirror_x. A negative scale extends to the left of x, so x moves from
  // the left edge, 10, to the right edge, 10 + 40 = 50, and the sprite still covers 10 to 50.
  EXPECT_EQ(made[1]->image_xscale, -2);  // turned inside its box
  EXPECT_EQ(made[1]->x, 50);
  EXPECT_EQ(made[1]->image_yscale, 4);
  EXPECT_EQ(made[2]->image_xscale, 3);  // no sprite named: the box is not its size
  EXPECT_EQ(made[3]->image_xscale, 1);  // a point keeps the sprite's size
}

TEST(RoomFile, BadFilesAreRefusedWithTheFileAndObjectNamed) {
  TempDir dir;
  struct Case {
    const char* name;
    const char* text;  // null: no file at all
    const char* says;
  };
  // Each row pairs a file's text with a part of the message it must cause. "array" parses as JSON
  // but is not an object, and it is reported like text that does not parse. "layer_index" shows
  // that an index of 9 is refused just as a missing one would be.
  const std::vector<Case> cases = {
      {"missing", nullptr, "cannot be opened"},
      {"empty", "", "not JSON"},
      {"garbled", "{\"layers\": [", "not JSON"},
      {"binary", "\x01\x02\xff\xfe", "not JSON"},
      {"array", "[1, 2]", "not JSON"},
      {"layers_not_list", R"({"layers": 5})", "layers is not a list"},
      {"no_kind", R"({"layers": [{"type": "objectgroup", "objects": [{"id": 3, "x": 1, "y": 2}]}]})", "object 3 has no kind"},
      {"no_position", R"({"layers": [{"type": "objectgroup", "objects": [{"id": 9, "class": "obj_a", "x": "left"}]}]})",
       "object 9 (obj_a) has no position"},
      {"bad_property", R"({"layers": [{"type": "objectgroup", "objects": [{"id": 5, "class": "obj_a", "x": 1, "y": 2, "properties": [{"value": 1}]}]}]})",
       "object 5 (obj_a) has malformed properties"},
      {"zero_size", R"({"properties": [{"name": "room_width", "type": "int", "value": 0}]})", "size out of range"},
      {"layer_index", R"({"layers": [{"type": "imagelayer", "name": "far", "properties": [{"name": "layer", "value": 9}]}]})",
       "needs a bg_layer property"},
  };
  for (const auto& c : cases) {
    // dir.file only builds a path here and "missing.tmj" is never written, so the load meets a
    // file that does not exist.
    const std::string file = c.text ? dir.write(std::string(c.name) + ".tmj", c.text) : dir.file("missing.tmj");
    // Fresh for each row, so a message left by the row before cannot satisfy the checks.
    eng::RoomData room;
    std::string error;
    EXPECT_FALSE(eng::load_room_file(file, room, error)) << c.name;
    EXPECT_NE(error.find(file), std::string::npos) << c.name << ": " << error;
    EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
  }
}

TEST(RoomFile, UnknownKindIsSkippedWithAMessageAndABadRoomKeepsTheOldOne) {
  TempDir dir;
  dir.write("good.tmj", R"({"layers": [{"type": "objectgroup", "objects": [{"id": 12, "class": "obj_nobody", "x": 1, "y": 2}]}]})");
  dir.write("bad.tmj", "not a room");
  eng::Engine engine;
  engine.set_room_order({"good", "bad"}, dir.path().string());
  eng::log_capture_begin();
  // An unknown kind costs only that object: entering the room still succeeds, and the message
  // names the file and the object's id.
  EXPECT_TRUE(engine.enter_room(0));
  EXPECT_FALSE(engine.enter_room(1));
  const std::string log = eng::log_capture_end();
  EXPECT_NE(log.find("good.tmj: object 12 names an unknown kind \"obj_nobody\""), std::string::npos) << log;
  EXPECT_NE(log.find("bad.tmj: is not JSON"), std::string::npos) << log;
  EXPECT_EQ(engine.room_name(), "good");
}

TEST(RoomOrder, OneNameALineWithComments) {
  TempDir dir;
  std::vector<std::string> names;
  std::string error;
  // The text mixes a carriage return, an empty line and spaces around a name; none of them may end
  // up in a name or add an entry.
  ASSERT_TRUE(eng::load_room_order(dir.write("a.txt", "# rooms\nroom_init\r\n\n  room_intro  \nroom_menu\n"), names, error));
  EXPECT_EQ(names, (std::vector<std::string>{"room_init", "room_intro", "room_menu"}));
  // A room name becomes part of a file path, so one that climbs out of the directory is refused.
  // Lines are counted from 1.
  EXPECT_FALSE(eng::load_room_order(dir.write("b.txt", "room_a\n../etc/passwd\n"), names, error));
  EXPECT_NE(error.find("line 2"), std::string::npos);
  // A file that yields no names is an error, not an empty order.
  EXPECT_FALSE(eng::load_room_order(dir.write("c.txt", "# nothing\n"), names, error));
}

TEST(Paths, RelativePathRunsAtItsSpeedAndEnds) {
  TempDir dir;
  // The last two entries are malformed, one with a text coordinate and one with no name or points.
  // They are dropped while the load as a whole succeeds.
  const auto file = dir.write("paths.json", R"({"paths": [
    {"name": "path_line", "points": [[0, 0], [30, 0], [30, 40]]},
    {"name": "path_round", "smooth": true, "closed": true, "points": [[0, 0], [20, 0], [20, 20], [0, 20]]},
    {"name": "broken", "points": [[1, "x"]]}, {"points": []}]})");
  eng::Engine engine;
  eng::log_capture_begin();
  ASSERT_TRUE(engine.load_paths(file));
  eng::log_capture_end();
  EXPECT_EQ(engine.path_index("broken"), -1);
  const int line = engine.path_index("path_line");
  ASSERT_GE(line, 0);
  // 30 to the right plus 40 down.
  EXPECT_DOUBLE_EQ(engine.path(line)->length, 70);
  const eng::Path* round = engine.path(engine.path_index("path_round"));
  ASSERT_NE(round, nullptr);
  // The straight square would measure 4 * 20 = 80. Smoothing rounds the corners, so the length
  // must come out shorter, and the lower bound catches a curve that has collapsed.
  EXPECT_GT(round->length, 50);
  EXPECT_LT(round->length, 80);
  EXPECT_NEAR(round->at(0).x, round->at(1).x, 1e-9);  // closed: ends where it began

  // The kind is looked up by its registered name at run time, which is why the class can stand
  // further down.
  eng::Instance* plain = engine.create("fx_path_walker", 100, 100);
  ASSERT_NE(plain, nullptr);
  // With false the path is relative: its first point, (0, 0), lies at the instance's position,
  // (100, 100). At 5 pixels a step, 6 steps cover the 30 pixels of the first leg.
  engine.path_start(*plain, line, 5, eng::PathEnd::stop, false);
  for (int i = 0; i < 6; ++i) engine.step();
  EXPECT_DOUBLE_EQ(plain->x, 130);  // 30 pixels right, then down
  EXPECT_DOUBLE_EQ(plain->y, 100);
  // The second leg needs 40 / 5 = 8 steps, so the path ends within these 20 and the remaining
  // steps must leave the instance at its last point.
  for (int i = 0; i < 20; ++i) engine.step();
  EXPECT_DOUBLE_EQ(plain->x, 130);
  EXPECT_DOUBLE_EQ(plain->y, 140);
  // With PathEnd::stop an ended path is detached, and -1 stands for no path.
  EXPECT_EQ(plain->path.path, -1);
}

class fx_path_walker : public eng::Instance {
  QM_KIND(fx_path_walker, eng::Instance)
};
// Registration makes the name available to engine.create. The kind has no handlers, so the
// movement the test sees is the engine's own.
QM_REGISTER_KIND(fx_path_walker);

class fx_boxed : public eng::Instance {
  QM_KIND(fx_boxed, eng::Instance)
};
// room_e.tmj names this kind. Unregistered, its objects would be skipped with a message and the
// count of 4 instances would fail.
QM_REGISTER_KIND(fx_boxed);

TEST(InputScript, PressReleaseTapAndPad) {
  eng::InputScript script;
  std::string error;
  // The lines need not be in frame order. A tap lasts one frame unless a count follows: "2 tap Z
  // 3" holds Z in frames 2, 3 and 4. A press lasts until its release, so Left Shift is held in
  // frames 5 to 7 and is up in 8.
  ASSERT_TRUE(script.parse("# comment\n\n5 press Left Shift\n8 release Left Shift\n2 tap Z 3\n0 tap pad:a\n"
                           "3 tap 1\n4 tap 1 2  # key 1 for two frames\n",
                           error))
      << error;
  EXPECT_TRUE(script.uses_pad());
  eng::DeviceState st;
  std::vector<std::string> held;
  // The state is carried from one frame to the next, so apply runs once for every frame in rising
  // order.
  for (uint64_t f = 0; f < 10; ++f) {
    script.apply(f, st);
    std::string row;
    if (st.keys.count(SDLK_LSHIFT)) row += "S";
    if (st.keys.count(SDLK_z)) row += "Z";
    if (st.keys.count(SDLK_1)) row += "1";
    if (!st.pads.empty() && st.pads[0].buttons[SDL_CONTROLLER_BUTTON_A]) row += "A";
    held.push_back(row);
  }
  // One entry a frame, its letters in the order of the checks above. Key 1 is held in frame 3 by
  // the first tap and in 4 and 5 by the second, with no gap between them.
  EXPECT_EQ(held, (std::vector<std::string>{"A", "", "Z", "Z1", "Z1", "S1", "S", "S", "", ""}));
}

// A tap of no length is a press and release within one poll: held in its
// frame, released in the next, a key held from before is let go after it.
TEST(InputScript, TapOfNoLengthIsPressedForOneFrame) {
  eng::InputScript script;
  std::string error;
  ASSERT_TRUE(script.parse("2 tap Z 0\n4 tap pad:a 0\n6 press X\n7 tap X 0\n9 release X\n", error)) << error;
  eng::DeviceState st;
  eng::InputDevices in;
  std::string pressed, held;
  for (uint64_t f = 0; f < 11; ++f) {
    script.apply(f, st);
    // Runs once a frame after the script: pressed marks the frame in which a key goes down, held
    // every frame in which it is down.
    in.advance(st);
    pressed += in.key_pressed(SDLK_z) ? "z" : in.pad_pressed(0, SDL_CONTROLLER_BUTTON_A) ? "a"
             : in.key_pressed(SDLK_x) ? "x" : ".";
    // The conditional binds looser than ||, so the whole chain is its condition.
    held += in.key_held(SDLK_z) || in.pad_held(0, SDL_CONTROLLER_BUTTON_A) || in.key_held(SDLK_x) ? "H" : ".";
  }
  EXPECT_EQ(pressed, "..z.a.x....");
  // X goes down in frame 6 and is still held in 7, where the tap lets it go. That tap adds no
  // second "x" above, and the release at 9 finds the key already up.
  EXPECT_EQ(held, "..H.H.HH...");
}

TEST(InputScript, BadLinesNameTheirNumber) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"x press Z", "line 1: expected a frame number"},
      {"# ok\n10 hold Z", "line 2: expected press, release or tap"},
      {"1 press", "line 1: expected a key"},
      {"1 press NoSuchKey", "line 1: unknown key"},
      {"1 press pad:nothing", "line 1: unknown key"},
      {"-4 press Z", "line 1: expected a frame number"},
  };
  for (const auto& [text, says] : cases) {
    eng::InputScript s;
    std::string error;
    EXPECT_FALSE(s.parse(text, error)) << text;
    EXPECT_EQ(error.rfind(says, 0), 0u) << text << " -> " << error;
  }
}

TEST(InputRecorder, WritesWhatTheScriptReadsBack) {
  eng::DeviceState a, b;
  b.keys = {SDLK_z, SDLK_LSHIFT};
  eng::InputRecorder rec;
  // The arguments are the frame, the state before and the state after. The recorder writes the
  // difference: two presses at 3, then two releases at 7.
  rec.record(3, a, b);
  rec.record(7, b, a);
  eng::InputScript back;
  std::string error;
  ASSERT_TRUE(back.parse(rec.text(), error)) << error << "\n" << rec.text();
  eng::DeviceState st;
  // Stops at frame 5, between press and release, to see the keys held; the next loop goes on from
  // 6 with the same state.
  for (uint64_t f = 0; f <= 5; ++f) back.apply(f, st);
  EXPECT_EQ(st.keys, b.keys);
  for (uint64_t f = 6; f <= 8; ++f) back.apply(f, st);
  EXPECT_TRUE(st.keys.empty());
}

TEST(CommandLine, OptionsAndErrors) {
  eng::RunOptions o;
  std::string msg;
  const char* good[] = {"qm", "--headless", "--frames", "120", "--seed", "7", "--screenshot", "10:a.png",
                        "--screenshot", "20:b.png", "--room", "room_town2", "--dump-state", "s.json", "--mobile"};
  // 15 is the number of entries in good, program name included, and must change with that list.
  // The parser returns 0 on success and 2 for a bad command line.
  ASSERT_EQ(eng::parse_command_line(15, good, o, msg), 0) << msg;
  EXPECT_TRUE(o.headless);
  EXPECT_EQ(o.frames, 120);
  EXPECT_EQ(o.seed, 7u);
  EXPECT_TRUE(o.mobile);
  ASSERT_EQ(o.screenshots.size(), 2u);
  // A repeated option adds to the list in the order given, and "20:b.png" splits at the colon into
  // the frame and the file.
  EXPECT_EQ(o.screenshots[1].first, 20u);
  EXPECT_EQ(o.renderer, eng::RenderBackend::software);  // headless with screenshots draws in software
  EXPECT_EQ(o.start_room, "room_town2");
  // In order: an unknown option, a missing value, a value that is not a number, a screenshot
  // without a file, an unknown renderer and a negative seed.
  const std::vector<std::vector<const char*>> bad = {
      {"qm", "--fly"}, {"qm", "--frames"}, {"qm", "--frames", "ten"}, {"qm", "--screenshot", "5"},
      {"qm", "--renderer", "vulkan"}, {"qm", "--seed", "-1"}};
  for (const auto& args : bad) {
    EXPECT_EQ(eng::parse_command_line(static_cast<int>(args.size()), args.data(), o, msg), 2) << args[1];
    EXPECT_NE(msg.find("usage:"), std::string::npos);
  }
}

}  // namespace
