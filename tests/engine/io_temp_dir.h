#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/runtime/platform.h"

// A fresh folder that serves as the save directory while it lives.
struct TempSaveDir {
  std::filesystem::path dir;
  std::string old_save_dir;

  TempSaveDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "qm_test_XXXXXX").string();
    if (::mkdtemp(tmpl.data())) dir = tmpl;
    old_save_dir = eng::platform().save_dir();
    eng::platform().set_save_dir(dir.string());
  }
  ~TempSaveDir() {
    eng::platform().set_save_dir(old_save_dir);
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
  std::string path(const std::string& name) const { return (dir / name).string(); }
};
