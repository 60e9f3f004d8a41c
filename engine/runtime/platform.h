#pragma once
#include <memory>
#include <string>

namespace eng {

enum class SystemType { desktop, mobile };

// Everything the game learns from outside the program. Tests replace it.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual int display_width() const;
  virtual int display_height() const;
  virtual std::string system_language() const;  // two letters, "en" when unknown
  virtual SystemType system_type() const { return mobile_ ? SystemType::mobile : SystemType::desktop; }
  virtual std::string env(const std::string& name) const;
  virtual std::string user_name() const;  // USERNAME on Windows, USER elsewhere
  virtual std::string save_dir() const { return save_dir_; }
  // Opens an https address or a file with the system's default handler,
  // without a shell. Returns false when it could not.
  virtual bool open_default(const std::string& target) const;

  void set_mobile(bool m) { mobile_ = m; }
  // Kept absolute, so a name already under it is never put under it again.
  void set_save_dir(std::string dir);

 private:
  bool mobile_ = false;
  std::string save_dir_;
};

Platform& platform();
void set_platform(std::unique_ptr<Platform> p);

}  // namespace eng
