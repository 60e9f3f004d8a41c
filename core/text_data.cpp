/*
 * Reads one language's text directory into a new map, then moves the finished map over the shared
 * one, so no key of the previous language remains.
 */
#include "core/text_data.h"

#include "core/global.h"
#include "core/lang_table.h"

namespace {

void load_table(const char* language) {
  lang::TextTable table = lang::read_table_dir(std::string(QM_SOURCE_DIR) + "/text/" + language);
  LangMap map;
  map.reserve(table.entries.size());
  for (auto& e : table.entries) map.emplace(std::move(e.key), std::move(e.text));
  global.lang_map = std::move(map);
}

}  // namespace

void LANG_TEXTDATA_EN() { load_table("en"); }
void LANG_TEXTDATA_RU() { load_table("ru"); }
