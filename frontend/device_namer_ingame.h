#pragma once
// The naming screen a scene opens in the middle of a conversation: the room
// goes dark, the character's picture, the name as it is typed and a letter
// grid with ERASE and DONE. DONE fades to black and the conversation goes on
// with the message set half a step above the current one.
#include <array>
#include <string>
#include <vector>

#include "engine/runtime/engine.h"

class device_namer_ingame final : public eng::Instance {
  QM_KIND(device_namer_ingame, eng::Instance)
 public:
  static constexpr int columns = 13, rows = 3;
  static constexpr int end_timer = 0;

  double char_ = 1;  // the character id being named
  std::vector<std::string> letter;  // the grid's letters in order, this frame's case
  double letter_count = 26;
  std::array<std::string, 2> text{};  // ERASE, DONE
  std::array<double, 2> pos{};        // column, row
  double m_alpha = 0;
  std::array<double, 1> alpha{};
  std::array<double, 1> condition{1};
  double onebuffer = 0;
  double remfc = 0;
  double cur_shine = 0;

  device_namer_ingame() { depth = -600; }
  void on_create() override;
  void on_update() override;
  void on_timer(int n) override;
  void on_draw() override;

  // Columns of ERASE and DONE on the last row.
  int erase_column() const { return static_cast<int>(letter_count) - 2 * columns; }
  int done_column() const { return erase_column() + 3; }

 private:
  void build_grid(bool capitals);
  bool end_set_ = false;
};

// Names count letters, not bytes.
size_t name_length(const std::string& utf8);
void name_pop(std::string& utf8);
void name_cut(std::string& utf8, size_t letters);
