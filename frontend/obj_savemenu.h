#pragma once
// The save dialog a save point opens: choose FILE 1-4 while its summary
// shows, then "Save a game?" over the current game's summary.
#include "core/save.h"
#include "engine/runtime/engine.h"

class obj_savemenu final : public eng::Instance, public SlotSummaryFields {
  QM_KIND(obj_savemenu, eng::Instance)
 public:
  // `coord` on the question.
  static constexpr double yes = 0, no = 1, saved = 2, failed = 3;

  double menu = 0;   // 0 choosing the slot, 1 the question
  double coord = 0;  // 0 Yes, 1 No, 2 saved, 3 the save failed
  double buffer = 3;
  std::string name = "------";
  double wr1 = 0, wg1 = 0, wb1 = 0, wr2 = 0, wg2 = 0, wb2 = 0, wr3 = 0, wg3 = 0, wb3 = 0, wr4 = 0, wg4 = 0, wb4 = 0;
  double wo = 0.75;
  double endme = 0;
  double cur_shine = 0;

  obj_savemenu() { depth = -900; }
  void on_create() override;
  void on_update() override;
  void on_draw() override {}
  void on_draw_end() override;

 private:
  void save();
  void close();
};
