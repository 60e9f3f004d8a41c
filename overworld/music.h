#pragma once
// Music zones: invisible objects that start their room's song when none plays.
#include "engine/runtime/instance.h"

class MusicZone : public eng::Instance {
 public:
  void on_create() override;

 protected:
  // The stream's file ("" for the sea waves, a looped sound), its pitch, and
  // whether the zone stands down at once.
  virtual const char* track() const = 0;
  virtual double pitch() const;
  virtual bool removed() const { return false; }
};

#define QM_ZONE(NAME, FILE)                                      \
  class NAME : public MusicZone {                                \
    QM_KIND(NAME, eng::Instance)                                 \
   protected:                                                    \
    const char* track() const override { return FILE; }          \
    double pitch() const override;                               \
    bool removed() const override;                               \
  };
QM_ZONE(obj_musicer_woods, "mus_darkwoods.ogg")
QM_ZONE(obj_musicer_averyhouse, "mus_avery.ogg")
QM_ZONE(obj_musicer_town, "mus_town.ogg")
QM_ZONE(obj_musicer_worldofdarkness, "mus_theworldofdarkness.ogg")
QM_ZONE(obj_musicer_seawaves, "")
QM_ZONE(obj_musicler_chill, "mus_chill.ogg")
QM_ZONE(obj_musicler_forest, "mus_forest.ogg")
QM_ZONE(obj_musicler_fireflies, "mus_forest_fireflies.ogg")
#undef QM_ZONE
