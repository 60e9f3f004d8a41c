/*
 * Turns a JSON manifest into SpriteInfo records and serves them by number or name. load checks the
 * document, then hands usable entries to add, which repairs their values and files them. Both
 * indexes hold places in sprites_, so they stay right when the vector grows. Pointers from get do
 * not: a later add may move the records.
 */
#include "engine/assets/sprite_library.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/runtime/log.h"

namespace eng {
namespace {
// Bounds by_number_, which grows to the highest number added.
constexpr int max_sprite_number = 1 << 16;

// A missing or non-numeric field gives the fallback; a fraction is cut, so 31.7 reads as 31.
int int_field(const nlohmann::json& j, const char* key, int fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? static_cast<int>(it->get<double>()) : fallback;
}
std::string text_field(const nlohmann::json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}
}  // namespace

// A reversed box shrinks to one pixel: left 10, right 4 becomes 10 to 10. A repeated number or
// name leads to the newest record, while the older one stays in sprites_.
void SpriteLibrary::add(SpriteInfo info) {
  if (info.bbox_right < info.bbox_left) info.bbox_right = info.bbox_left;
  if (info.bbox_bottom < info.bbox_top) info.bbox_bottom = info.bbox_top;
  if (info.frames < 1) info.frames = 1;
  const size_t at = sprites_.size();
  if (info.number >= 0 && info.number < max_sprite_number) {
    // Gaps are filled with -1: number 68 in an empty table makes 69 slots, 68 of them unknown.
    if (info.number >= static_cast<int>(by_number_.size())) by_number_.resize(info.number + 1, -1);
    by_number_[info.number] = static_cast<int>(at);
  }
  if (!info.name.empty()) by_name_[info.name] = at;
  sprites_.push_back(std::move(info));
}

const SpriteInfo* SpriteLibrary::get(int number) const {
  if (number < 0 || number >= static_cast<int>(by_number_.size()) || by_number_[number] < 0) return nullptr;
  return &sprites_[by_number_[number]];
}

int SpriteLibrary::find(const std::string& name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? -1 : sprites_[it->second].number;
}

bool SpriteLibrary::load(const std::string& file, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be opened";
    return false;
  }
  // With exceptions off, bad JSON comes back as a discarded value.
  nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array()) {
    error = file + ": not a sprite manifest";
    return false;
  }
  int index = 0;
  for (const auto& s : doc["sprites"]) {
    ++index;
    if (!s.is_object() || !s.contains("number") || !s["number"].is_number_integer()) {
      // A bad entry does not fail the load: error keeps the last such message though the result is
      // true.
      error = file + ": sprite entry " + std::to_string(index) + " has no number";
      log_line(error);
      continue;
    }
    // A number outside the table could never be drawn, and find() would hand it out.
    const long long number = s["number"].get<long long>();
    if (number < 0 || number >= max_sprite_number) {
      error = file + ": sprite entry " + std::to_string(index) + " (" + text_field(s, "name") + ") has number " +
              std::to_string(number) + ", outside 0-" + std::to_string(max_sprite_number - 1) + "; left out";
      log_line(error);
      continue;
    }
    SpriteInfo info;
    info.number = static_cast<int>(number);
    info.name = text_field(s, "name");
    info.frames = std::max(1, int_field(s, "frames", 1));
    info.width = std::max(1, int_field(s, "width", 1));
    info.height = std::max(1, int_field(s, "height", 1));
    info.xorigin = int_field(s, "xorigin", 0);
    info.yorigin = int_field(s, "yorigin", 0);
    // The box starts as the whole picture, so a width of 32 gives 0 to 31, and is replaced by four
    // numbers or not at all.
    info.bbox_left = 0;
    info.bbox_top = 0;
    info.bbox_right = info.width - 1;
    info.bbox_bottom = info.height - 1;
    if (s.contains("bbox") && s["bbox"].is_array() && s["bbox"].size() == 4) {
      const auto& b = s["bbox"];
      if (b[0].is_number() && b[1].is_number() && b[2].is_number() && b[3].is_number()) {
        info.bbox_left = static_cast<int>(b[0].get<double>());
        info.bbox_top = static_cast<int>(b[1].get<double>());
        info.bbox_right = static_cast<int>(b[2].get<double>());
        info.bbox_bottom = static_cast<int>(b[3].get<double>());
      }
    }
    if (s.contains("polygon") && s["polygon"].is_array()) {
      for (const auto& p : s["polygon"])
        if (p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number())
          info.polygon.points.emplace_back(p[0].get<double>(), p[1].get<double>());
      // Fewer than three points enclose no area, so the box serves instead.
      if (info.polygon.points.size() < 3) info.polygon.points.clear();
    }
    info.file = text_field(s, "file");
    add(std::move(info));
  }
  return true;
}

}  // namespace eng
