#pragma once
// The settings file "true_config.ini" of the save directory, one key at a time.
#include <string>

constexpr const char* config_file_name = "true_config.ini";

double config_read_number(const std::string& section, const std::string& key, double fallback);
std::string config_read_string(const std::string& section, const std::string& key, const std::string& fallback);
// Each write rewrites the file whole; a failed write leaves the old file and logs.
void config_write_number(const std::string& section, const std::string& key, double value);
void config_write_string(const std::string& section, const std::string& key, const std::string& value);
