#pragma once
// The banner at the top of the view for 250 frames: the companions warned
// the enemies (with its second line), or a member learned a skill.
#include <string>

#include "engine/runtime/instance.h"

class obj_battle_msg : public eng::Instance {
  QM_KIND(obj_battle_msg, eng::Instance)
 public:
  // Set by the creator right after creation.
  double n = 0;           // 0 the warning, 1 its second line, 2 a learned skill
  double char_skill = 0;  // the learner's character id
  std::string skill_name;
  double yy2 = 0;  // the window stands 2 × yy2 lower

  double frames = 0;  // drawn frames so far
  std::string text[3];

  void on_create() override;
  void on_draw() override;

  // The text of `n`; the skill text is rebuilt from the fields each time.
  const std::string& current_text();
};
