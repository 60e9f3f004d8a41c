// route_driver ROUTE OUT_DIR: plays ROUTE from program start on a fresh save
// folder, writes OUT_DIR/ROUTE.txt (the keys, as an input script),
// OUT_DIR/ROUTE.json (the end state) and OUT_DIR/ROUTE.report.json (the
// rooms passed and what failed); exits 0 when the route reached its end with
// every checkpoint met.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/game_start.h"
#include "tests/route_driver/driver.h"
#include "tests/support/route_summary.h"

namespace {

// "game.ini" as "[Section] key" -> value.
std::map<std::string, std::string> ini_lines(const std::string& file) {
  std::map<std::string, std::string> out;
  std::ifstream in(file);
  std::string line, section;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > 1 && line.front() == '[' && line.back() == ']') section = line;
    else if (const auto eq = line.find('='); eq != std::string::npos)
      out[section + " " + line.substr(0, eq)] = line.substr(eq + 1);
  }
  return out;
}

std::string quoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && std::string(argv[1]) == "--list") {
    for (const auto& r : routes::all_routes()) std::printf("%s\n", r.name.c_str());
    return 0;
  }
  if (argc != 3) {
    std::fprintf(stderr, "usage: route_driver ROUTE OUT_DIR, or route_driver --list\n");
    return 2;
  }
  const routes::Route* found = routes::find_route(argv[1]);
  if (!found) {
    std::fprintf(stderr, "route_driver: no route named %s\n", argv[1]);
    return 2;
  }
  // A route whose luck hangs on the seed (the murderer's kill) tries seeds in
  // turn, each in a process of its own, and keeps the first that plays it whole.
  if (found->seed_tries > 1 && !std::getenv("QM_ROUTE_SEED")) {
    for (uint64_t s = found->seed; s < found->seed + found->seed_tries; ++s) {
      const std::string cmd = "QM_ROUTE_SEED=" + std::to_string(s) + " QM_ROUTE_TRIAL=1 " + quoted(argv[0]) + " " +
                              quoted(argv[1]) + " " + quoted(argv[2]) + (s + 1 < found->seed + found->seed_tries ? " >/dev/null" : "");
      if (std::system(cmd.c_str()) == 0) {
        std::printf("%s: played whole on seed %llu\n", found->name.c_str(), static_cast<unsigned long long>(s));
        return 0;
      }
    }
    std::printf("%s: no seed of %llu tried plays it whole\n", found->name.c_str(),
                static_cast<unsigned long long>(found->seed_tries));
    return 1;
  }
  // QM_ROUTE_END plays a route on past (or short of) its kept end, to try the way further.
  routes::Route tried = *found;
  if (const char* end = std::getenv("QM_ROUTE_END")) tried.end_room = end;
  if (const char* seed = std::getenv("QM_ROUTE_SEED")) tried.seed = std::strtoull(seed, nullptr, 10);
  const routes::Route* route = &tried;
  // The system language is the same for every run; the route picks its own on the title menu.
  setenv("LANG", "C.UTF-8", 1);
  for (const char* v : {"LC_ALL", "LC_MESSAGES", "LANGUAGE"}) unsetenv(v);
  const std::filesystem::path out = argv[2];
  const std::filesystem::path save = out / (route->name + ".save");
  std::filesystem::remove_all(save);
  std::filesystem::create_directories(save);
  if (!route->game_ini_before.empty()) std::ofstream(save / "game.ini") << route->game_ini_before;
  const std::string script = (out / (route->name + ".txt")).string();
  const std::string dump = (out / (route->name + ".json")).string();
  const std::vector<std::string> args = {"route_driver", "--headless", "--renderer", "null",
                                         "--seed", std::to_string(route->seed), "--savedir", save.string(),
                                         "--record", script, "--dump-state", dump,
                                         "--frames", std::to_string(route->frame_limit)};
  std::vector<std::string> pre;  // what a replay passes too
  if (!route->start_room.empty()) pre = {"--room", route->start_room};
  if (route->seed != 1) pre.insert(pre.end(), {"--seed", std::to_string(route->seed)});
  for (const auto& a : route->sets) pre.insert(pre.end(), {"--set", a});
  std::vector<std::string> all = args;
  all.insert(all.end(), pre.begin(), pre.end());
  std::vector<const char*> argv2;
  for (const auto& a : all) argv2.push_back(a.c_str());

  routes::Driver driver(*route);
  eng::GameHooks hooks = game_hooks();
  hooks.drive = [&](eng::Engine& e, eng::DeviceState& s) { driver.drive(e, s); };
  const int rc = eng::run_main(static_cast<int>(argv2.size()), argv2.data(), hooks);

  // The end state: the route's own expectations, and the summary a replay must match.
  std::vector<std::string> failures = driver.failures();
  for (const auto& u : driver.unmet()) failures.push_back(u);
  std::ifstream dump_in(dump);
  const nlohmann::json end = nlohmann::json::parse(dump_in, nullptr, false);
  if (end.is_discarded()) failures.push_back("no state dump");
  for (const auto& [name, want] : route->end_expect) {
    const auto got = end.is_discarded() ? nlohmann::json() : testing_support::global_by_name(end["globals"], name);
    if (got != want) failures.push_back("at the end " + name + " is " + got.dump() + ", the route wants " + want.dump());
  }
  for (const auto& [name, least] : route->end_at_least) {
    const auto got = end.is_discarded() ? nlohmann::json() : testing_support::global_by_name(end["globals"], name);
    if (!got.is_number() || got.get<double>() < least)
      failures.push_back("at the end " + name + " is " + got.dump() + ", the route wants at least " +
                         std::to_string(least));
  }
  // Every route learns Tix's gift, skill 2.
  if (!end.is_discarded()) {
    const auto skills = testing_support::global_by_name(end["globals"], "skill[1]");
    bool knows = false;
    if (skills.is_array())
      for (const auto& k : skills) knows = knows || (k.is_number() && k.get<double>() == 2);
    if (!knows) failures.push_back("at the end the leader does not know skill 2: " + skills.dump());
  }
  const std::map<std::string, std::string> ini = ini_lines((save / "game.ini").string());
  for (const auto& line : route->ini_has) {
    const auto eq = line.find('=');
    const auto it = ini.find(line.substr(0, eq));
    if (it == ini.end() || it->second != line.substr(eq + 1)) failures.push_back("game.ini lacks " + line);
  }
  for (const auto& key : route->ini_lacks)
    if (ini.count(key)) failures.push_back("game.ini holds " + key + "=" + ini.at(key));
  for (const auto& f : route->files_has)
    if (!std::filesystem::exists(save / f)) failures.push_back("the save folder lacks " + f);
  for (const auto& f : route->files_lack)
    if (std::filesystem::exists(save / f)) failures.push_back("the save folder holds " + f);
  if (!end.is_discarded()) {
    nlohmann::json summary = testing_support::route_summary(end, save.string());
    summary["args"] = pre;
    if (!route->game_ini_before.empty()) summary["game.ini before"] = route->game_ini_before;
    std::ofstream(out / (route->name + ".expect.json")) << summary.dump(1) << "\n";
  }

  nlohmann::json report;
  report["route"] = route->name;
  report["reached_end"] = driver.reached_end();
  report["stopped_at"] = driver.where();
  report["note_frame"] = driver.note_frame();  // a frame to take the end note's picture at
  report["failures"] = failures;
  report["rooms"] = driver.rooms_seen();
  std::ofstream(out / (route->name + ".report.json")) << report.dump(1) << "\n";
  std::printf("%s: %s at %s\n", route->name.c_str(), driver.reached_end() ? "reached the end" : "stopped",
              driver.where().c_str());
  for (const auto& f : failures) std::printf("  %s\n", f.c_str());
  return rc == 0 && driver.reached_end() && failures.empty() ? 0 : 1;
}
