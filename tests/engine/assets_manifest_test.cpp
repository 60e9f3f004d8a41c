#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>

#include "engine/assets/sprite_library.h"
#include "engine/gfx/graphics.h"
#include "engine/gfx/image.h"

namespace {

using eng::SpriteInfo;
using eng::SpriteLibrary;

const std::string manifest = std::string(QM_SOURCE_DIR) + "/assets/sprites.json";

SpriteLibrary load_manifest() {
  SpriteLibrary lib;
  std::string error;
  EXPECT_TRUE(lib.load(manifest, error)) << error;
  return lib;
}

TEST(AssetsManifest, EntriesAreWholeAndUnique) {
  std::ifstream in(manifest);
  const nlohmann::json doc = nlohmann::json::parse(in);
  std::set<int> numbers;
  std::set<std::string> names;
  for (const auto& s : doc["sprites"]) {
    const int n = s["number"].get<int>();
    EXPECT_TRUE(numbers.insert(n).second) << "number " << n << " twice";
    if (s.contains("name")) {
      EXPECT_TRUE(names.insert(s["name"].get<std::string>()).second) << s["name"];
    }
    EXPECT_TRUE(s.contains("recipe")) << "number " << n << " has no placeholder recipe";
  }
  const SpriteLibrary lib = load_manifest();
  EXPECT_EQ(lib.all().size(), doc["sprites"].size());
  for (const SpriteInfo& i : lib.all()) {
    EXPECT_GE(i.frames, 1) << i.number;
    EXPECT_TRUE(i.bbox_left >= 0 && i.bbox_top >= 0 && i.bbox_right < i.width && i.bbox_bottom < i.height)
        << "collision box of " << i.number << " " << i.name << " leaves the sprite";
    for (auto [x, y] : i.polygon.points)
      EXPECT_TRUE(x >= 0 && y >= 0 && x <= i.width && y <= i.height) << "polygon of " << i.name;
  }
}

// Every number the game refers to a sprite by.
TEST(AssetsManifest, EveryNumberedSpriteIsListed) {
  std::vector<int> used = {3,   4,   7,   9,   11,  13,  14,  15,  16,  17,  18,  20,  21,  22,  23,  24,  26,  27,
                           28,  29,  30,  31,  34,  36,  43,  46,  61,  64,  65,  67,  68,  69,  70,  75,  82,  83,
                           84,  86,  87,  98,  100, 106, 107, 109, 111, 113, 114, 115, 116, 117, 118, 119, 121, 122,
                           126, 128, 129, 131, 132, 133, 134, 135, 136, 138, 165, 166, 170, 171, 172, 173, 174, 175,
                           177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 189, 190, 196, 197, 198, 199, 200,
                           201, 202, 203, 204, 207, 208, 220, 221, 222, 223, 224, 225, 243, 245, 249, 256, 257, 268,
                           271, 272, 276, 277, 278, 279, 286, 287, 295, 300, 307, 308, 309, 314, 315, 355, 356, 357,
                           358, 359, 360, 378, 379, 390, 394, 395, 396, 397, 411, 413, 416};
  for (int pad = 316; pad <= 348; ++pad) used.push_back(pad);
  EXPECT_EQ(used.size(), 172u);
  const SpriteLibrary lib = load_manifest();
  for (int n : used) EXPECT_NE(lib.get(n), nullptr) << "sprite " << n;
}

// Names and numbers written in the game's code: string literals of sprite
// names, and numbers given to sprite fields and draw calls.
TEST(AssetsManifest, EverySpriteTheCodeUsesIsListed) {
  const SpriteLibrary lib = load_manifest();
  const std::regex name_re(R"re("((?:spr_|IMAGE_LOGO_|mobile_)[A-Za-z0-9_]+|sprite[0-9]+|concept_arts)")re");
  const std::regex number_re(
      R"re((?:sprite_index|mask_index)\s*=\s*([0-9]+)\s*;|draw_sprite(?:_ext|_part|_part_ext|_stretched|_stretched_ext|_flat)?\(\s*([0-9]+)\s*,)re");
  int files = 0;
  for (const char* dir : {"core", "frontend", "dialogue", "overworld", "battle", "story"}) {
    const std::filesystem::path root = std::filesystem::path(QM_SOURCE_DIR) / dir;
    if (!std::filesystem::exists(root)) continue;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
      const std::string ext = entry.path().extension().string();
      if (ext != ".cpp" && ext != ".h") continue;
      ++files;
      std::ifstream in(entry.path());
      std::stringstream text;
      text << in.rdbuf();
      const std::string code = text.str();
      for (std::sregex_iterator it(code.begin(), code.end(), name_re), end; it != end; ++it)
        EXPECT_NE(lib.find((*it)[1]), -1) << (*it)[1] << " in " << entry.path();
      for (std::sregex_iterator it(code.begin(), code.end(), number_re), end; it != end; ++it) {
        const std::string n = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
        EXPECT_NE(lib.get(std::stoi(n)), nullptr) << "sprite " << n << " in " << entry.path();
      }
    }
  }
  EXPECT_GT(files, 0);
}

// Sizes and origins that the game's geometry depends on.
TEST(AssetsManifest, GeometryTheGameDependsOn) {
  const SpriteLibrary lib = load_manifest();
  auto by_name = [&](const std::string& name) {
    const SpriteInfo* i = lib.get(lib.find(name));
    EXPECT_NE(i, nullptr) << name;
    return i ? *i : SpriteInfo{};
  };
  // The leader's figure is 48 pixels tall from a top origin; its feet are the box's bottom row.
  for (int leader : {64, 65, 67, 68, 69, 70, 82, 98}) {
    const SpriteInfo* i = lib.get(leader);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->height, 48) << leader;
    EXPECT_EQ(i->yorigin, 0) << leader;
    EXPECT_EQ(i->bbox_bottom, 47) << leader;
  }
  EXPECT_EQ(lib.find("spr_bon_idle"), 68);
  // Party figures are 26×20 cuts of frame 0 from these corners.
  const std::pair<const char*, std::pair<int, int>> cuts[] = {{"spr_bon_idle", {0, 8}},   {"spr_avery_idle", {0, 2}},
                                                              {"spr_roui_idle", {1, 4}},  {"spr_melphis_idle", {0, 2}},
                                                              {"spr_tix_idle", {0, 2}}};
  for (const auto& [name, corner] : cuts) {
    const SpriteInfo i = by_name(name);
    EXPECT_GE(i.width, corner.first + 26) << name;
    EXPECT_GE(i.height, corner.second + 20) << name;
  }
  // Window pieces: 8 pixels from each corner; the edges are scaled by their length.
  EXPECT_EQ(by_name("spr_textbox_top").height, 8);
  EXPECT_EQ(by_name("spr_textbox_top").width, 1);
  EXPECT_EQ(by_name("spr_textbox_left").width, 8);
  EXPECT_EQ(by_name("spr_textbox_left").height, 1);
  EXPECT_EQ(by_name("spr_textbox_topleft").frames, 2);
  // Story panels are placed by their centres; the title card by its top centre.
  for (const char* centred : {"spr_story", "spr_lightpower_story"}) {
    const SpriteInfo i = by_name(centred);
    EXPECT_EQ(i.xorigin * 2, i.width) << centred;
    EXPECT_EQ(i.yorigin * 2, i.height) << centred;
  }
  for (int card : {307, 308}) {
    const SpriteInfo* i = lib.get(card);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->xorigin * 2, i->width);
    EXPECT_EQ(i->yorigin, 0);
    EXPECT_EQ(i->frames, 5);
  }
  // Only sprites numbered above this one cast drop shadows: every figure but Kofcy's is above it.
  const int shadow_line = lib.find("spr_kofcy_idle");
  for (int figure : {9, 21, 68, 111, 128, 170, 177, 183, 196, 201})
    EXPECT_GT(figure, shadow_line);
  // The sprite fonts' glyph strips.
  EXPECT_EQ(lib.get(276)->frames, 16);
  EXPECT_EQ(lib.get(279)->frames, 12);
  // The HP box draws its numbers and slash at row 14 and its bars from row 19: they must fit between.
  EXPECT_LE(lib.get(279)->height, 5);
  EXPECT_LE(lib.get(lib.find("spr_hpslash"))->height, 5);
}

TEST(AssetsManifest, EveryPlaceholderIsGenerated) {
  const SpriteLibrary lib = load_manifest();
  for (const SpriteInfo& i : lib.all()) {
    const std::string stem = i.name.empty() ? "sprite_" + std::to_string(i.number) : i.name;
    EXPECT_FALSE(eng::find_data_file("sprites/" + stem + ".png").empty()) << stem;
  }
  for (int bg : {5, 6, 7, 8, 10, 11, 14, 17, 25, 26, 27})
    EXPECT_FALSE(eng::find_data_file("backgrounds/bg_" + std::to_string(bg) + ".png").empty()) << bg;
}

}  // namespace

namespace {

// How many rows differ clearly between two columns of a picture.
int rows_apart(const eng::Image& im, int xa, int xb) {
  int n = 0;
  for (int y = 0; y < im.h; ++y) {
    const eng::Pixel a = im.at(xa, y), b = im.at(xb, y);
    int d = 0;
    for (int shift = 0; shift <= 16; shift += 8) d += std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF));
    n += d > 24;
  }
  return n;
}

// Rooms repeat their backdrops side by side: the join of the right edge to the left one
// must differ no more than any two neighbouring columns inside the picture do.
TEST(AssetsManifest, BackdropsJoinAtTheirSides) {
  for (int bg : {5, 6, 7, 8, 10, 11, 17, 25, 26, 27, 32}) {
    eng::Image im;
    std::string error;
    ASSERT_TRUE(eng::load_png(eng::find_data_file("backgrounds/bg_" + std::to_string(bg) + ".png"), im, error))
        << error;
    int inside = 0;
    for (int x = 0; x + 1 < im.w; ++x) inside = std::max(inside, rows_apart(im, x, x + 1));
    EXPECT_LE(rows_apart(im, im.w - 1, 0), inside) << "backdrop " << bg;
  }
}

}  // namespace
