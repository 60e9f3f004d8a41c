/*
 * Answers questions about the machine (display size, language, environment, user) and hands files
 * or web addresses to the desktop's opener. Callers reach it through one process-wide Platform
 * object that set_platform can replace. Queries that can fail fall back to a fixed or empty value
 * instead of reporting an error.
 */
#include "engine/runtime/platform.h"

#include <SDL2/SDL.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <thread>
#include <filesystem>

extern char** environ;

namespace eng {
namespace {
std::unique_ptr<Platform>& slot() {
  static std::unique_ptr<Platform> p = std::make_unique<Platform>();
  return p;
}
}  // namespace

Platform& platform() { return *slot(); }
// Null restores the default platform. The previous object is destroyed here, so a reference kept
// from an earlier platform() call no longer holds.
void set_platform(std::unique_ptr<Platform> p) { slot() = p ? std::move(p) : std::make_unique<Platform>(); }

int Platform::display_width() const {
  SDL_DisplayMode mode;
  // SDL knows the displays only once its video part is running; before that, or if the query
  // fails, the fixed size is returned. Display 0 is the one measured.
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) return mode.w;
  return 1920;
}

int Platform::display_height() const {
  SDL_DisplayMode mode;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetDesktopDisplayMode(0, &mode) == 0) return mode.h;
  return 1080;
}

std::string Platform::system_language() const {
  std::string lang;
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    // The list ends with an entry whose language is null, so an empty list leaves `lang` empty and
    // leads to "en".
    if (locales[0].language) lang = locales[0].language;
    SDL_free(locales);
  }
  if (lang.size() < 2) return "en";
  lang = lang.substr(0, 2);
  for (char& c : lang) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lang;
}

void Platform::set_save_dir(std::string dir) {
  std::error_code ec;
  if (!dir.empty()) {
    // Made absolute now, so a later change of working directory does not move the saves. If that
    // fails, the directory is kept as given; an empty one stays empty.
    const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    if (!ec) dir = absolute.lexically_normal().string();
  }
  save_dir_ = std::move(dir);
}

std::string Platform::env(const std::string& name) const {
  const char* v = std::getenv(name.c_str());
  // An unset variable and an empty one look the same to the caller.
  return v ? v : "";
}

std::string Platform::user_name() const {
#ifdef _WIN32
  return env("USERNAME");
#else
  return env("USER");
#endif
}

bool Platform::open_default(const std::string& target) const {
  // Only web addresses and existing paths; the opener gets one argument and no shell.
  if (target.empty() || target[0] == '-') return false;
  const bool web = target.rfind("https://", 0) == 0;
  if (!web && !std::filesystem::is_regular_file(target)) return false;  // "mailto:", "javascript:", a folder...
  const char* argv[] = {"xdg-open", target.c_str(), nullptr};
  pid_t pid = 0;
  // Returns an error number directly, not -1 with errno, so anything but 0 means the opener was
  // not started.
  if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, const_cast<char* const*>(argv), environ) != 0) return false;
  // The opener ends on its own; a waiting thread collects it so no zombie is left.
  std::thread([pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  // True means the opener was launched, not that it managed to open the target.
  return true;
}

}  // namespace eng
