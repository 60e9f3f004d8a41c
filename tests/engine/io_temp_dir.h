#pragma once
#include <string>

#include "engine/runtime/platform.h"
#include "tests/support/temp_dir.h"

// A fresh folder that serves as the save directory while it lives.
struct TempSaveDir {
  testing_support::TempDir temp;
  const std::filesystem::path& dir = temp.path();
  std::string old_save_dir = eng::platform().save_dir();

  TempSaveDir() { eng::platform().set_save_dir(dir.string()); }
  ~TempSaveDir() { eng::platform().set_save_dir(old_save_dir); }
  TempSaveDir(const TempSaveDir&) = delete;
  TempSaveDir& operator=(const TempSaveDir&) = delete;
  std::string path(const std::string& name) const { return temp.file(name); }
};
