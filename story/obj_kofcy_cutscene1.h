#pragma once
// Kofcy takes Melphis in the forest: he talks from the air, Melphis walks
// over and is carried off, the two spiders he brought are lowered on their
// threads and let go, and Melphis leaves the party for good.
#include <vector>

#include "story/scene.h"

class obj_kofcy_cutscene1 : public obj_scene {
  QM_KIND(obj_kofcy_cutscene1, obj_scene)
 public:
  double has_avery = 0;  // 1: Avery was in the party when the scene began
  double walking = 0;    // 1 once Melphis set off toward Kofcy
  std::vector<eng::InstanceId> held;  // the spiders lowered by the scene

  obj_kofcy_cutscene1();
  void on_create() override;
  void on_update() override;
  std::string watch_state() const override;

 private:
  bool carrying() const;
  void hold_spiders();
  bool spiders_down();
  void finish();
};
