/*
 * Reads or writes one setting per call through an IniFile that lives only for that call. Nothing
 * is cached here between calls, so saving five settings in a row costs five rewrites of the file.
 */
#include "core/config.h"

#include "engine/io/ini_file.h"

double config_read_number(const std::string& section, const std::string& key, double fallback) {
  return eng::IniFile(config_file_name).read_number(section, key, fallback);
}

std::string config_read_string(const std::string& section, const std::string& key, const std::string& fallback) {
  return eng::IniFile(config_file_name).read_string(section, key, fallback);
}

void config_write_number(const std::string& section, const std::string& key, double value) {
  eng::IniFile ini(config_file_name);
  ini.write_number(section, key, value);
  ini.close();
}

void config_write_string(const std::string& section, const std::string& key, const std::string& value) {
  eng::IniFile ini(config_file_name);
  ini.write_string(section, key, value);
  ini.close();
}
