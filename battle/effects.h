#pragma once
// The battle's fire-and-forget effects: the spark, the damage stars, the
// reward label, and the three exits of an enemy that leaves (spared, killed,
// run away). The creator sets a few fields in the frame it makes one.
#include <string>
#include <vector>

#include "engine/runtime/instance.h"
#include "overworld/actor.h"

// A hit spark that plays once (10 frames).
class obj_battackeffect : public eng::Instance {
  QM_KIND(obj_battackeffect, eng::Instance)
 public:
  obj_battackeffect();
  void on_end_update() override;
};

// A star flying off in a random direction and fading (16 frames).
class obj_damage_stars : public eng::Instance {
  QM_KIND(obj_damage_stars, eng::Instance)
 public:
  obj_damage_stars();
  void on_update() override;
};

// The reward label over a leaving enemy: 9 its gild, 10 a dropped item.
class obj_healwriter : public eng::Instance {
  QM_KIND(obj_healwriter, eng::Instance)
 public:
  obj_healwriter();
  double type = 9, gild = 0;
  std::string item;
  void on_draw() override;
};

// The spared exit: a pale flash, stars and two silhouettes sliding away (78 frames).
class obj_spareanim : public eng::Instance {
  QM_KIND(obj_spareanim, eng::Instance)
 public:
  obj_spareanim() { image_speed = 0; }
  double t = 0, tone = 0, tone2 = 0, a = 0;
  int frame_no = 0;
  struct Star {
    double x, y, hs, vs, angle, alpha, frame;
  };
  std::vector<Star> stars;
  void on_create() override;
  void on_draw() override;
};

// The killed exit: a hop and a slide to the ground, over a dark red ring; stays until the room ends.
class obj_deathanim : public eng::Instance, public Mover {
  QM_KIND(obj_deathanim, eng::Instance)
 public:
  obj_deathanim() { image_speed = 0; }
  double first = 1, ring_scale = 0.5, ring_alpha = 1;
  double x0 = 0, y0 = 0;
  void on_create() override;
  void on_update() override;
  void on_draw() override;
};

// The run-away exit: sweat, then a streak that fades (60 frames).
class obj_runanim : public eng::Instance {
  QM_KIND(obj_runanim, eng::Instance)
 public:
  obj_runanim() { image_speed = 0; }
  double frames = 0, t = 0;
  void on_create() override;
  void on_update() override;
  void on_draw() override;
};
