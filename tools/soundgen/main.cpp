// Makes the placeholder sounds and music tracks from the recipes of
// assets/sounds.json, every one of them: where a real file exists in the
// source tree (assets/sounds/<file>, music/<file>) the game plays that one,
// and the placeholder stands ready should the real file go.
//
//   soundgen MANIFEST OUT_DIR STAMP
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "synth.h"

namespace fs = std::filesystem;

namespace {

// Refuses the empty name, either kind of slash and a leading dot, so "../a.ogg" fails while
// "a.b.ogg" passes.
bool plain_name(const std::string& n) {
  return !n.empty() && n.find('/') == std::string::npos && n.find('\\') == std::string::npos && n[0] != '.';
}

// The size test comes first because the subtraction would wrap round when s is shorter than end.
// Case counts: "a.OGG" does not end with ".ogg".
bool ends_with(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

// Depends only on the bytes of the name, so a file hands write_ogg the same number on every run.
uint64_t name_hash(const std::string& s) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : s) h = (h ^ c) * 1099511628211ull;
  return h;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: soundgen MANIFEST OUT_DIR STAMP\n");
    return 2;
  }
  const std::string manifest = argv[1];
  const fs::path out = argv[2], stamp = argv[3];
  std::ifstream in(manifest);
  // With exceptions turned off, a parse failure comes back as a discarded value, which the next
  // test catches.
  nlohmann::json j = nlohmann::json::parse(in, nullptr, false);
  if (j.is_discarded() || !j.is_object()) {
    std::fprintf(stderr, "%s: not JSON\n", manifest.c_str());
    return 1;
  }
  std::error_code ec;
  fs::create_directories(out / "sounds", ec);
  fs::create_directories(out / "music", ec);

  // Each job returns false and fills its argument on failure. The list is complete before the
  // threads start, so they read it without a lock.
  std::vector<std::function<bool(std::string&)>> jobs;
  std::vector<std::string> problems;
  for (const auto& s : j.value("sounds", nlohmann::json::array())) {
    const std::string file = s.value("file", "");
    if (!plain_name(file) || !s.contains("recipe")) {
      problems.push_back("sound " + s.value("name", "?") + ": no usable file name or recipe");
      continue;
    }
    const fs::path target = out / "sounds" / file;
    const nlohmann::json recipe = s["recipe"];
    // Captures by value, since the job runs after this pass's locals are gone.
    jobs.emplace_back([target, recipe, file](std::string& error) {
      auto pcm = soundgen::render_sound(recipe);
      return ends_with(file, ".ogg") ? soundgen::write_ogg(target.string(), pcm, name_hash(file), error)
                                     : soundgen::write_wave(target.string(), pcm, error);
    });
  }
  for (const auto& m : j.value("music", nlohmann::json::array())) {
    const std::string file = m.value("file", "");
    if (!plain_name(file) || !ends_with(file, ".ogg")) {
      problems.push_back("music: unusable file name " + file);
      continue;
    }
    const fs::path target = out / "music" / file;
    jobs.emplace_back([target, m, file](std::string& error) {
      return soundgen::write_ogg(target.string(), soundgen::render_tune(m), name_hash(file), error);
    });
  }

  std::atomic<size_t> next{0};
  std::mutex mu;
  auto worker = [&]() {
    // The atomic increment gives each index to one worker; with 3 jobs, whoever draws 3 stops.
    for (size_t i; (i = next++) < jobs.size();) {
      std::string error;
      if (!jobs[i](error)) {
        std::lock_guard lock(mu);
        problems.push_back(error);
      }
    }
  };
  // hardware_concurrency may return 0 when the count is unknown, which becomes 1 here; 16 becomes
  // 8.
  const unsigned n = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> threads;
  for (unsigned t = 0; t < n; ++t) threads.emplace_back(worker);
  // After the joins, problems can be read without the mutex.
  for (auto& t : threads) t.join();

  for (const auto& p : problems) std::fprintf(stderr, "soundgen: %s\n", p.c_str());
  // Skipped entries and failed jobs both end here, before the stamp is written.
  if (!problems.empty()) return 1;
  std::ofstream(stamp) << jobs.size() << " files made\n";
  return 0;
}
