// Every room saved again by the packaged map editor reads the same to the
// game as the file it came from, and the game starts from the saved copies.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>

#include "engine/runtime/room.h"
#include "tests/core/game_fixture.h"

namespace {

namespace fs = std::filesystem;
const fs::path room_dir = fs::path(QM_SOURCE_DIR) / "rooms";

std::string quoted(const fs::path& p) { return "'" + p.string() + "'"; }

// Saves every room of the game through the editor into `into`, as its JSON export.
void save_through_editor(const fs::path& into) {
  const std::string cmd = "cd " + quoted(room_dir) +
                          " && ls *.tmj | QT_QPA_PLATFORM=offscreen xargs -P 4 -I{} tiled --export-map json {} " +
                          quoted(into) + "/{} 2>/dev/null";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  fs::copy_file(room_dir / "order.txt", into / "order.txt");
}

std::string text_of(const eng::Settings& s) {
  std::map<std::string, std::string> sorted;
  for (const auto& [k, v] : s) sorted[k] = v.is_string ? "\"" + v.str + "\"" : std::to_string(v.num);
  std::string out;
  for (const auto& [k, v] : sorted) out += k + "=" + v + " ";
  return out;
}

// What the game reads of a room, as text to compare.
std::string text_of(const eng::RoomData& r) {
  std::ostringstream o;
  o << "size " << r.width << "x" << r.height << " view " << r.view_w << "x" << r.view_h << " speed " << r.speed
    << " colour " << r.background_colour << "\nmap " << text_of(r.properties) << "\n";
  for (size_t i = 0; i < r.backgrounds.size(); ++i) {
    const auto& b = r.backgrounds[i];
    o << "bg " << i << ": " << b.visible << b.foreground << " image " << b.image << " at " << b.x << "," << b.y
      << " speed " << b.hspeed << "," << b.vspeed << " tiled " << b.htiled << b.vtiled << "\n";
  }
  for (const auto& p : r.objects)
    o << p.kind << " " << p.x << "," << p.y << " box " << p.width << "x" << p.height << " " << text_of(p.settings)
      << "\n";
  return o.str();
}

// The first line where two texts differ, or "" when they are the same.
std::string first_difference(const std::string& a, const std::string& b) {
  std::istringstream la(a), lb(b);
  std::string x, y;
  for (int line = 1;; ++line) {
    const bool more_a = static_cast<bool>(std::getline(la, x)), more_b = static_cast<bool>(std::getline(lb, y));
    if (!more_a && !more_b) return "";
    if (!more_a || !more_b || x != y) return "line " + std::to_string(line) + ": saved \"" + x + "\", ours \"" + y + "\"";
  }
}

TEST(RoomsInTheEditor, ASaveChangesNothingTheGameReads) {
  testing_support::TempDir saved;
  save_through_editor(saved.path());
  int rooms = 0;
  for (const auto& entry : fs::directory_iterator(room_dir)) {
    if (entry.path().extension() != ".tmj") continue;
    const std::string name = entry.path().filename().string();
    SCOPED_TRACE(name);
    eng::RoomData ours, theirs;
    std::string error;
    ASSERT_TRUE(eng::load_room_file(entry.path().string(), ours, error)) << error;
    ASSERT_TRUE(eng::load_room_file((saved.path() / name).string(), theirs, error)) << error;
    EXPECT_EQ(first_difference(text_of(theirs), text_of(ours)), "");
    ++rooms;
  }
  EXPECT_GT(rooms, 90);

  // The game starts from the saved copies and reaches its intro.
  core_test::Game g;
  std::string error;
  ASSERT_TRUE(g.engine->load_room_order((saved.path() / "order.txt").string(), saved.path().string(), error))
      << error;
  g.boot();
  EXPECT_EQ(g.engine->room_name(), "room_boot");
  g.steps(2);
  EXPECT_EQ(g.engine->room_name(), "room_intro");
}

}  // namespace
