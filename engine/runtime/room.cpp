/*
 * Turns a Tiled JSON map into a RoomData and a plain text list into room names. Both loaders fill
 * a local result and move it into the caller's variable as their last step, so a failed load
 * leaves that variable as it was and only sets the error text. In the map loader the map's
 * properties are read first, because the sizes look there before anything else, then each layer
 * becomes a background slot or a run of placed objects. The small helpers decide what counts as
 * malformed and what merely falls back to a default.
 */
#include "engine/runtime/room.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

namespace eng {
namespace {

using json = nlohmann::json;

// "#RRGGBB" or "#AARRGGBB" as a blue-green-red number; -1 when garbled.
int parse_colour(const std::string& text) {
  std::string hex = text;
  // The leading # is optional. Of eight digits the first two, the alpha, are dropped: "#80FF8000"
  // becomes FF8000, so red 255, green 128, blue 0, and the result is 0x0080FF, or 33023.
  if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
  if (hex.size() == 8) hex.erase(0, 2);
  if (hex.size() != 6) return -1;
  // Each digit is checked first because stoi alone would accept a sign or a 0x prefix and would
  // throw on other text.
  for (char c : hex)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return -1;
  const int rgb = std::stoi(hex, nullptr, 16);
  const int r = (rgb >> 16) & 0xFF, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return (b << 16) | (g << 8) | r;
}

// Tiled's property list as settings. False when a property is malformed.
bool read_properties(const json& owner, Settings& out) {
  auto it = owner.find("properties");
  // An owner without properties is normal and leaves the settings empty; only a list of the wrong
  // shape is an error.
  if (it == owner.end()) return true;
  if (!it->is_array()) return false;
  for (const auto& p : *it) {
    if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value")) return false;
    const std::string name = p["name"].get<std::string>();
    // Tiled's type matters here only to tell a colour from other text; numbers and booleans are
    // recognised by their JSON value.
    const std::string type = p.contains("type") && p["type"].is_string() ? p["type"].get<std::string>() : "string";
    const json& v = p["value"];
    if (v.is_boolean()) {
      out[name] = Value(v.get<bool>() ? 1.0 : 0.0);
    } else if (v.is_number()) {
      out[name] = Value(v.get<double>());
    } else if (v.is_string()) {
      if (type == "color") {
        const int c = parse_colour(v.get<std::string>());
        // A garbled colour becomes 0, black, and does not fail the file.
        out[name] = Value(static_cast<double>(c < 0 ? 0 : c));
      } else {
        out[name] = Value(v.get<std::string>());
      }
    } else {
      // Null, a list or an object as value fails the whole load. Entries read before it stay in
      // the settings, which the callers then drop.
      return false;
    }
  }
  return true;
}

// A value of the wrong type counts as missing, so these two helpers never report an error; a field
// that must be there is checked by the caller itself.
double number_or(const json& j, const char* key, double fallback) {
  auto it = j.find(key);
  return it != j.end() && it->is_number() ? it->get<double>() : fallback;
}

std::string text_or(const json& j, const char* key) {
  auto it = j.find(key);
  return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

bool load_room_file(const std::string& file, RoomData& out, std::string& error) {
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    error = file + ": cannot be opened";
    return false;
  }
  // With exceptions switched off, broken JSON comes back as a discarded value, which the next test
  // catches along with a top level that is not an object.
  const json map = json::parse(in, nullptr, false);
  if (map.is_discarded() || !map.is_object()) {
    error = file + ": is not JSON";
    return false;
  }
  RoomData room;
  // The name of the room is not set by this loader; only the file is recorded.
  room.file = file;
  if (!read_properties(map, room.properties)) {
    error = file + ": malformed map properties";
    return false;
  }
  // A map of 40 tiles at 16 pixels is 640 wide unless a room_width property says otherwise. If
  // either factor is missing the product is 0 and the default of 320 or 240 applies.
  const double tiles_w = number_or(map, "width", 0) * number_or(map, "tilewidth", 0);
  const double tiles_h = number_or(map, "height", 0) * number_or(map, "tileheight", 0);
  room.width = setting_number(room.properties, "room_width", tiles_w > 0 ? tiles_w : 320);
  room.height = setting_number(room.properties, "room_height", tiles_h > 0 ? tiles_h : 240);
  room.view_w = setting_number(room.properties, "view_width", 320);
  room.view_h = setting_number(room.properties, "view_height", 240);
  room.speed = setting_number(room.properties, "room_speed", 60);
  if (room.width <= 0 || room.height <= 0 || room.view_w <= 0 || room.view_h <= 0 || room.speed <= 0) {
    error = file + ": room or view size out of range";
    return false;
  }
  if (auto it = map.find("backgroundcolor"); it != map.end() && it->is_string()) {
    const int c = parse_colour(it->get<std::string>());
    // A garbled background colour is ignored and the default 0 stays.
    if (c >= 0) room.background_colour = c;
  }

  auto layers = map.find("layers");
  if (layers != map.end() && !layers->is_array()) {
    error = file + ": layers is not a list";
    return false;
  }
  if (layers != map.end()) {
    for (const auto& layer : *layers) {
      if (!layer.is_object()) {
        error = file + ": a layer is not an object";
        return false;
      }
      // Layers of other types, such as tile layers and groups, are passed over without an error,
      // so objects nested inside a group are not read.
      const std::string type = text_or(layer, "type");
      if (type == "imagelayer") {
        Settings props;
        if (!read_properties(layer, props)) {
          error = file + ": malformed properties of image layer \"" + text_or(layer, "name") + "\"";
          return false;
        }
        // The room's own settings carry a bg_ prefix; the unprefixed names of
        // older files are read when the prefixed ones are missing.
        auto num = [&](const char* key, const char* older, double fallback) {
          // The inner lookup supplies the fallback of the outer one, so the prefixed key wins,
          // then the older one, then the default.
          return setting_number(props, key, setting_number(props, older, fallback));
        };
        // The default -1 lies outside the range on purpose: a layer that names no slot is refused
        // below.
        const int index = static_cast<int>(num("bg_layer", "layer", -1));
        if (index < 0 || index >= background_layer_count) {
          error = file + ": image layer \"" + text_or(layer, "name") + "\" needs a bg_layer property 0-6";
          return false;
        }
        // The slot comes from the property and not from the layer's place in the file. Every field
        // is assigned, so a second layer with the same number replaces the first completely.
        BackgroundLayer& b = room.backgrounds[index];
        // Hidden only when the field is a boolean and false; missing or of another type, the layer
        // shows.
        b.visible = !layer.contains("visible") || !layer["visible"].is_boolean() || layer["visible"].get<bool>();
        b.image = static_cast<int>(num("bg_image", "image", -1));
        b.x = number_or(layer, "offsetx", 0);
        b.y = number_or(layer, "offsety", 0);
        b.hspeed = num("bg_hspeed", "hspeed", 0);
        b.vspeed = num("bg_vspeed", "vspeed", 0);
        b.foreground = num("bg_foreground", "foreground", 0) != 0;
        // The wrap is a property of ours: an editor that does not know the
        // layer's repeat fields drops them on saving. Those fields count
        // only where the property is missing.
        auto repeat = [&](const char* key, const char* field) {
          // Presence decides, not the value: bg_repeat_x set to 0 switches tiling off even where
          // the layer's repeatx is true.
          if (props.count(key)) return setting_number(props, key, 0) != 0;
          return layer.contains(field) && layer[field].is_boolean() && layer[field].get<bool>();
        };
        b.htiled = repeat("bg_repeat_x", "repeatx");
        b.vtiled = repeat("bg_repeat_y", "repeaty");
      } else if (type == "objectgroup") {
        auto objects = layer.find("objects");
        if (objects == layer.end()) continue;
        if (!objects->is_array()) {
          error = file + ": objects of layer \"" + text_or(layer, "name") + "\" is not a list";
          return false;
        }
        for (const auto& o : *objects) {
          // The id is taken before the type check so that messages can name the object; 0 stands
          // for an entry that has none.
          const int id = o.is_object() ? static_cast<int>(number_or(o, "id", 0)) : 0;
          const std::string where = file + ": object " + std::to_string(id);
          if (!o.is_object()) {
            error = where + " is not an object";
            return false;
          }
          // The kind is the object's type; files of newer editors may name it class.
          std::string kind = text_or(o, "type");
          if (kind.empty()) kind = text_or(o, "class");
          if (kind.empty()) {
            error = where + " has no kind (type)";
            return false;
          }
          // Checked before the reads below, since indexing a constant JSON object needs the key to
          // exist.
          if (!o.contains("x") || !o["x"].is_number() || !o.contains("y") || !o["y"].is_number()) {
            error = where + " (" + kind + ") has no position";
            return false;
          }
          PlacedObject placed;
          placed.kind = kind;
          placed.source_id = id;
          placed.x = o["x"].get<double>();
          // For a tile object 32 high at y 160, the next step moves the top edge to 128.
          placed.y = o["y"].get<double>();
          // Tile objects are anchored at their bottom-left corner in Tiled.
          if (o.contains("gid")) placed.y -= number_or(o, "height", 0);
          // Properties are read before the editor's own fields, and that order sets who wins: a
          // visible flag or a non-empty name on the object replaces a property of that name, while
          // an angle property beats the object's rotation.
          if (!read_properties(o, placed.settings)) {
            error = where + " (" + kind + ") has malformed properties";
            return false;
          }
          // What an editor changes on the object itself: whether it shows, and its box.
          if (o.contains("visible") && o["visible"].is_boolean())
            placed.settings["visible"] = Value(o["visible"].get<bool>() ? 1.0 : 0.0);
          if (!(o.contains("point") && o["point"].is_boolean() && o["point"].get<bool>())) {
            placed.width = number_or(o, "width", 0);
            placed.height = number_or(o, "height", 0);
          }
          const double rotation = number_or(o, "rotation", 0);  // clockwise in Tiled
          // The sign turns because settings count angles the other way: 90 degrees clockwise in
          // the file is stored as -90.
          if (rotation != 0 && !placed.settings.count("angle")) placed.settings["angle"] = Value(-rotation);
          if (o.contains("name") && o["name"].is_string() && !o["name"].get<std::string>().empty())
            placed.settings["name"] = Value(o["name"].get<std::string>());
          room.objects.push_back(std::move(placed));
        }
      }
    }
  }
  out = std::move(room);
  return true;
}

bool load_room_order(const std::string& file, std::vector<std::string>& out, std::string& error) {
  std::ifstream in(file);
  if (!in) {
    error = file + ": cannot be opened";
    return false;
  }
  std::vector<std::string> names;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Skipped lines count too, so the number in a message matches the one a text editor shows.
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const auto first = line.find_first_not_of(" \t");
    if (first == std::string::npos || line[first] == '#') continue;
    const auto last = line.find_last_not_of(" \t");
    std::string name = line.substr(first, last - first + 1);
    // Blanks around a name are already trimmed, so "  cave_1  " passes. A blank inside, a slash or
    // a dot is refused, which also rules out paths, file extensions and a comment after the name.
    if (name.find_first_of(" \t/\\.") != std::string::npos) {
      error = file + ": line " + std::to_string(number) + ": not a room name";
      return false;
    }
    names.push_back(std::move(name));
  }
  if (names.empty()) {
    error = file + ": lists no room";
    return false;
  }
  out = std::move(names);
  return true;
}

}  // namespace eng
