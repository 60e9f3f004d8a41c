// Bad files for the loaders that had no table of them: the sprite manifest,
// the sound manifest and the paths. Each one is refused or cleaned with a
// reason, never crashes, and what it keeps is usable.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/assets/sprite_library.h"
#include "engine/audio/audio.h"
#include "engine/runtime/log.h"
#include "engine/runtime/path.h"
#include "tests/support/temp_dir.h"

namespace {

using testing_support::TempDir;

// Short, long, garbled and out-of-range files every loader is given.
const std::vector<std::pair<const char*, std::string>> garbage = {
    {"empty", ""},
    {"not json", "sprites = yes\n"},
    {"cut short", "{\"sprites\": [{\"number\": 1, \"name\": \"spr_a\""},
    {"binary", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\xff\xfe", 18)},
    {"a list at the top", "[1, 2, 3]"},
    {"a number at the top", "7"},
    {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
};

TEST(BadFiles, SpriteManifest) {
  TempDir dir;
  for (const auto& [what, text] : garbage) {
    eng::SpriteLibrary lib;
    std::string error;
    EXPECT_FALSE(lib.load(dir.write("sprites.json", text), error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
  eng::SpriteLibrary lib;
  std::string error;
  EXPECT_FALSE(lib.load(dir.file("missing.json"), error));
  EXPECT_FALSE(error.empty());

  // Entries of the wrong shape are left out; the good ones load.
  const std::string mixed = R"({"sprites": [
    {"number": 5, "name": "spr_good", "frames": 2, "width": 16, "height": 8, "xorigin": 8, "yorigin": 8, "bbox": [0, 0, 15, 7]},
    {"number": "six", "name": "spr_text_number"},
    {"number": -4, "name": "spr_negative"},
    {"number": 2000000000, "name": "spr_huge_number"},
    {"number": 10000000000, "name": "spr_past_int"},
    {"number": 7, "name": 12},
    {"number": 8, "name": "spr_no_size", "frames": 0, "width": -3, "height": 1e300},
    {"number": 9, "name": "spr_bad_box", "bbox": [1, 2]},
    {"number": 10, "name": "spr_bad_polygon", "polygon": [[1], "x", [2, 3, 4]]},
    17,
    null
  ]})";
  error.clear();
  eng::log_capture_begin();
  lib.load(dir.write("sprites.json", mixed), error);
  const std::string log = eng::log_capture_end();
  const eng::SpriteInfo* good = lib.get(5);
  ASSERT_NE(good, nullptr) << error;
  EXPECT_EQ(good->frames, 2);
  EXPECT_EQ(lib.find("spr_good"), 5);
  EXPECT_EQ(lib.get(-4), nullptr);
  EXPECT_EQ(lib.get(2000000000), nullptr);
  // An entry numbered out of range is left out by name too, and the log says which one.
  for (const char* name : {"spr_negative", "spr_huge_number", "spr_past_int"}) {
    EXPECT_EQ(lib.find(name), -1) << name;
    EXPECT_NE(log.find(name), std::string::npos) << log;
  }
  EXPECT_NE(log.find("sprites.json: sprite entry 3 (spr_negative)"), std::string::npos) << log;
  EXPECT_NE(log.find("sprite entry 2 has no number"), std::string::npos) << log;
  for (const eng::SpriteInfo& s : lib.all()) {
    // Whatever was kept has a size and frames a draw can use.
    EXPECT_GE(s.frames, 1) << s.name;
    EXPECT_GE(s.width, 1) << s.name;
    EXPECT_GE(s.height, 1) << s.name;
  }
}

TEST(BadFiles, SoundManifest) {
  TempDir dir;
  for (const auto& [what, text] : garbage) {
    auto audio = eng::Audio::open(false);
    std::string error;
    EXPECT_FALSE(audio->load_manifest(dir.write("sounds.json", text), error)) << what;
    EXPECT_FALSE(error.empty()) << what;
  }
  auto audio = eng::Audio::open(false);
  std::string error;
  EXPECT_FALSE(audio->load_manifest(dir.file("missing.json"), error));

  // Wrong entries are left out, a good one is kept, and loading the group
  // with a missing file still finishes.
  const std::string mixed = R"({"sounds": [
    {"number": 40, "name": "snd_good", "file": "snd_good.wav"},
    {"number": "x", "name": "snd_text_number", "file": "a.wav"},
    {"number": -1, "name": "snd_negative", "file": "b.wav"},
    {"number": 2000000000, "name": "snd_huge", "file": "c.wav"},
    {"number": 41, "name": ["list"], "file": "d.wav"},
    {"number": 42, "name": "snd_no_file"},
    {"number": 43, "name": "snd_escape", "file": "../../../../etc/passwd"},
    "snd",
    null
  ]})";
  error.clear();
  audio->load_manifest(dir.write("sounds.json", mixed), error);
  EXPECT_EQ(audio->sound_index("snd_good"), 40) << error;
  EXPECT_EQ(audio->sound_index("snd_negative"), -1);
  audio->load_group();
  EXPECT_TRUE(audio->group_loaded());
}

TEST(BadFiles, Paths) {
  TempDir dir;
  for (const auto& [what, text] : garbage) {
    std::vector<eng::Path> paths;
    // A missing or garbled file is refused; a list or number at the top
    // holds no paths either way.
    const bool ok = eng::load_paths(dir.write("paths.json", text), paths);
    EXPECT_TRUE(!ok || paths.empty()) << what;
  }
  std::vector<eng::Path> paths;
  EXPECT_FALSE(eng::load_paths(dir.file("missing.json"), paths));

  const std::string mixed = R"({"paths": [
    {"name": "path_good", "smooth": false, "closed": false, "points": [[0, 0], [10, 0]]},
    {"name": "path_no_points"},
    {"name": "path_text_points", "points": "many"},
    {"name": "path_short_points", "points": [[1], [2, "y"], 5]},
    {"name": "path_huge", "points": [[1e308, -1e308], [1e308, 1e308]]},
    {"name": 5, "points": [[0, 0], [1, 1]]},
    null,
    "path"
  ]})";
  paths.clear();
  EXPECT_TRUE(eng::load_paths(dir.write("paths.json", mixed), paths));
  bool found_good = false;
  for (const eng::Path& p : paths) {
    if (p.name == "path_good") found_good = true;
    // Every kept path has points, and finite ones.
    EXPECT_FALSE(p.points.empty()) << p.name;
    for (const auto& pt : p.points) {
      EXPECT_TRUE(std::isfinite(pt.x) && std::isfinite(pt.y)) << p.name;
    }
  }
  EXPECT_TRUE(found_good);
}

}  // namespace
