/*
 * Works out where the data folders lie, trying the installed layout first and the note of a build
 * tree second, and keeps that one answer for as long as the program runs.
 */
#include "engine/runtime/data_dirs.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <fstream>

#ifndef QM_INSTALL_DATA_REL
#define QM_INSTALL_DATA_REL "../share/quellmarsh"
#endif

namespace eng {
namespace {

namespace fs = std::filesystem;

fs::path program_dir() {
  fs::path dir;
  // SDL hands over a string that the caller must free, so it is copied into the path first.
  if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  }
  std::error_code ec;
  if (dir.empty()) dir = fs::current_path(ec);
  return dir;
}

DataDirs find() {
  const fs::path bin = program_dir();
  std::error_code ec;
  const fs::path installed = (bin / QM_INSTALL_DATA_REL).lexically_normal();
  if (fs::is_regular_file(installed / "rooms" / "order.txt", ec))
    return {installed.string(), (installed / "generated").string()};
  DataDirs dirs{bin.string(), (bin / "generated").string()};
  // A build tree keeps its note at its top; the tools built under it look up
  // from their own folders for it.
  fs::path note_dir = bin;
  // Tries the program's folder and two parents; the test below covers the third.
  for (int up = 0; up < 3 && !fs::is_regular_file(note_dir / "quellmarsh-data.txt", ec); ++up)
    note_dir = note_dir.parent_path();
  if (!fs::is_regular_file(note_dir / "quellmarsh-data.txt", ec)) note_dir = bin;
  std::ifstream in(note_dir / "quellmarsh-data.txt");
  for (std::string line; std::getline(in, line);) {
    const auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    // An entry is read from the note's folder, but an absolute one replaces that folder
    // altogether.
    const fs::path at = (note_dir / line.substr(eq + 1)).lexically_normal();
    if (line.compare(0, eq, "source") == 0) dirs.source = at.string();
    if (line.compare(0, eq, "generated") == 0) dirs.generated = at.string();
  }
  return dirs;
}

}  // namespace

const DataDirs& data_dirs() {
  static const DataDirs dirs = find();
  return dirs;
}

}  // namespace eng
