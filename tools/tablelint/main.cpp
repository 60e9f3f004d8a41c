// tablelint TEXT_DIR SOURCE_ROOT: checks text/en and text/ru against
// text/keys.txt and against the keys that the game's code looks up. Prints
// every fault and then the notes; fails when any fault was found.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "core/lang_lint.h"

namespace fs = std::filesystem;

// Reads the bytes unchanged, since binary mode does no newline translation. A file that can't be
// opened gives an empty string, so main tests for keys.txt before reading it.
static std::string read_all(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tablelint TEXT_DIR SOURCE_ROOT\n";
    return 2;
  }
  fs::path text = argv[1], root = argv[2];
  // Collects the catalogue's findings first and the table checks' after them, and both passes
  // below print in that order.
  std::vector<lang::Finding> findings;
  if (!fs::exists(text / "keys.txt")) {
    std::cerr << (text / "keys.txt").string() << ": missing\n";
    return 1;
  }
  lang::Catalogue cat = lang::parse_catalogue(read_all(text / "keys.txt"), "keys.txt", findings);
  lang::TextTable en = lang::read_table_dir((text / "en").string());
  lang::TextTable ru = lang::read_table_dir((text / "ru").string());

  std::vector<lang::SourceFile> sources;
  for (const char* dir : {"core", "frontend", "dialogue", "overworld", "battle", "story"}) {
    std::error_code ec;
    // With the error_code overloads a missing folder doesn't throw: it sets ec, adds no sources,
    // and the outer loop goes on with a fresh ec.
    for (fs::recursive_directory_iterator it(root / dir, ec), end; !ec && it != end; it.increment(ec)) {
      fs::path p = it->path();
      if (it->is_regular_file() && (p.extension() == ".cpp" || p.extension() == ".h"))
        sources.push_back({fs::relative(p, root).string(), read_all(p)});
    }
  }
  // Directory iteration order is unspecified, so sorting by path gives lint_tables the same order
  // on every machine.
  std::sort(sources.begin(), sources.end(), [](const auto& a, const auto& b) { return a.path < b.path; });

  std::vector<lang::Finding> more = lang::lint_tables(en, ru, cat, sources);
  findings.insert(findings.end(), more.begin(), more.end());
  int errors = 0;
  for (const lang::Finding& f : findings)
    if (f.error) {
      ++errors;
      std::cout << (f.where.empty() ? "" : f.where + ": ") << f.message << "\n";
    }
  // A second pass keeps notes below all the faults; they aren't counted, so a run with notes alone
  // still returns 0.
  for (const lang::Finding& f : findings)
    if (!f.error) std::cout << "note: " << (f.where.empty() ? "" : f.where + ": ") << f.message << "\n";
  std::cout << "tablelint: " << en.entries.size() << " English and " << ru.entries.size() << " Russian entries, "
            << sources.size() << " source files, " << errors << " fault(s)\n";
  return errors ? 1 : 0;
}
