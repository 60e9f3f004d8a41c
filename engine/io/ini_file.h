#pragma once
#include <memory>
#include <string>
#include <string_view>

namespace eng {

// An INI file of the save directory, read whole when opened and written whole
// when closed, and only then, and only when something was changed. A missing
// file opens empty; a file that is garbled, binary or too large reads what can
// be read (nothing, for a file too large) and is left as it is unless the game
// writes to it. Section and key names ignore case.
class IniFile {
 public:
  static constexpr size_t max_bytes = 1u << 20;

  explicit IniFile(std::string_view name);
  ~IniFile();  // closes
  IniFile(const IniFile&) = delete;
  IniFile& operator=(const IniFile&) = delete;
  IniFile(IniFile&&) noexcept;
  IniFile& operator=(IniFile&&) noexcept;

  // The text under a key, or the fallback when the key is absent.
  std::string read_string(std::string_view section, std::string_view key, std::string_view fallback) const;
  // The number under a key, or the fallback when the key is absent or holds
  // no number.
  double read_number(std::string_view section, std::string_view key, double fallback) const;
  bool key_exists(std::string_view section, std::string_view key) const;
  bool section_exists(std::string_view section) const;

  // A line break in a text is written as a space: a value is one line.
  void write_string(std::string_view section, std::string_view key, std::string_view value);
  void write_number(std::string_view section, std::string_view key, double value);
  void remove_key(std::string_view section, std::string_view key);
  void remove_section(std::string_view section);

  // Writes the file when anything changed. False (and a log line) when that
  // write failed; the old file is then untouched. Later calls do nothing.
  bool close();
  // The file's whole text as it would be written.
  std::string text() const;
  const std::string& path() const { return path_; }
  bool changed() const { return changed_; }

 private:
  struct Data;
  std::unique_ptr<Data> data_;
  std::string path_;
  bool changed_ = false;
  bool closed_ = false;
};

}  // namespace eng
