/*
 * Holds an INI file in memory through SimpleIni. The constructor loads it, reads are answered from
 * memory, and the write and remove methods change memory and set changed_. close, which the
 * destructor and move assignment also call, writes the text once through write_file_whole if
 * changed_ is set. After that closed_ stops further changes, while reads still work.
 */
#include "engine/io/ini_file.h"

// Texts stay UTF-8 bytes as they are; no wide-character conversion.
#define SI_NO_CONVERSION
#define SI_IMPLEMENTATION
#include <SimpleIni.h>

#include <algorithm>

#include "engine/io/files.h"
#include "engine/runtime/log.h"

namespace eng {

struct IniFile::Data {
  // With multi-key and multi-line support off, a repeated key keeps one value and a value ends
  // with its line.
  CSimpleIniA ini{false, false, false};
};

IniFile::IniFile(std::string_view name) : data_(std::make_unique<Data>()), path_(save_path(name)) {
  // Quotes around a value are stripped during loading, so this has to come before LoadData.
  data_->ini.SetQuotes(true);
  data_->ini.SetSpaces(false);
  if (!file_exists(path_)) return;
  auto text = read_file(path_, max_bytes);
  if (!text) {
    log_line("ini: " + path_ + " is too large or unreadable; its defaults are used");
    return;
  }
  // A NUL would end the parse early; a line break in its place only ends a line.
  std::replace(text->begin(), text->end(), '\0', '\n');
  if (data_->ini.LoadData(text->data(), text->size()) < 0) {
    // Drops whatever was taken in, so that reads give their fallbacks.
    data_->ini.Reset();
    log_line("ini: " + path_ + " cannot be read; its defaults are used");
  }
}

IniFile::~IniFile() { close(); }
// The source is left with a null data_, so its close does nothing.
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&& other) noexcept {
  if (this != &other) {
    // Pending changes of this file are saved first; the move would lose them.
    close();
    data_ = std::move(other.data_);
    path_ = std::move(other.path_);
    changed_ = other.changed_;
    closed_ = other.closed_;
    other.closed_ = true;
  }
  return *this;
}

namespace {
std::string s(std::string_view v) { return std::string(v); }

// The library takes C strings, so a NUL would cut the text short; it becomes a space like a line
// break.
std::string one_line(std::string_view v) {
  std::string out(v);
  for (char& c : out)
    if (c == '\n' || c == '\r' || c == '\0') c = ' ';
  return out;
}
}  // namespace

std::string IniFile::read_string(std::string_view section, std::string_view key, std::string_view fallback) const {
  if (!data_) return s(fallback);
  // The null default tells an absent key from an empty value, which is returned as it is.
  const char* v = data_->ini.GetValue(s(section).c_str(), s(key).c_str(), nullptr);
  return v ? std::string(v) : s(fallback);
}

double IniFile::read_number(std::string_view section, std::string_view key, double fallback) const {
  if (!data_) return fallback;
  const char* v = data_->ini.GetValue(s(section).c_str(), s(key).c_str(), nullptr);
  if (!v) return fallback;
  return parse_number(v).value_or(fallback);
}

bool IniFile::key_exists(std::string_view section, std::string_view key) const {
  return data_ && data_->ini.KeyExists(s(section).c_str(), s(key).c_str());
}

bool IniFile::section_exists(std::string_view section) const {
  return data_ && data_->ini.SectionExists(s(section).c_str());
}

void IniFile::write_string(std::string_view section, std::string_view key, std::string_view value) {
  if (!data_ || closed_) return;
  std::string sec = one_line(section), k = one_line(key);
  if (sec.empty() || k.empty()) return;
  data_->ini.SetValue(sec.c_str(), k.c_str(), one_line(value).c_str());
  changed_ = true;
}

void IniFile::write_number(std::string_view section, std::string_view key, double value) {
  write_string(section, key, format_number(value));
}

void IniFile::remove_key(std::string_view section, std::string_view key) {
  if (!data_ || closed_) return;
  if (data_->ini.Delete(s(section).c_str(), s(key).c_str())) changed_ = true;
}

void IniFile::remove_section(std::string_view section) {
  if (!data_ || closed_) return;
  // A null key deletes the whole section.
  if (data_->ini.Delete(s(section).c_str(), nullptr)) changed_ = true;
}

std::string IniFile::text() const {
  std::string out;
  if (data_) data_->ini.Save(out, false);
  return out;
}

bool IniFile::close() {
  if (closed_ || !data_) return true;
  // Set before writing, so the destructor does not try a failed write again.
  closed_ = true;
  if (!changed_) return true;
  std::string error;
  if (!write_file_whole(path_, text(), &error)) {
    log_line("ini: " + error);
    return false;
  }
  return true;
}

}  // namespace eng
