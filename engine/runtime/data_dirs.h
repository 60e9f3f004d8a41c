#pragma once
#include <string>

namespace eng {

// Where the game's data lies, found next to the program when it starts, so
// an installed or moved program finds its own: the hand-made files (rooms,
// text, assets, music) and the generated placeholders.
//   installed:  <bin>/../share/quellmarsh, its placeholders in generated/
//   build tree: quellmarsh-data.txt beside the program names both folders,
//               relative to the program's folder
struct DataDirs {
  std::string source;
  std::string generated;
};
const DataDirs& data_dirs();

}  // namespace eng
