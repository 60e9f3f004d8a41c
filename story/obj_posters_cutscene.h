#pragma once
// The middle of day two: Avery and the player character walk through the
// town (town4A, town8), a poster is blown off a wall (town11), townsfolk
// gossip while Melphis listens (town16), and in town6 Melphis meets the
// pair, is named, and Avery joins the party for good. The scene carries
// itself from room to room behind its own fades and ends in the party.
#include "story/scene.h"

class obj_posters_cutscene : public obj_scene {
  QM_KIND(obj_posters_cutscene, obj_scene)
 public:
  eng::InstanceId p1 = eng::noone;  // the poster
  double zone_again = 0;             // town6: the town zone made again after Avery's walk
  double named = 0;                 // the naming screen has opened

  obj_posters_cutscene();
  void on_create() override;
  void on_room_start() override;
  void on_update() override;

 private:
  void hide_party();
  void town4a();
  void town8();
  void town11();
  void town16();
  void town6();
  void go(const char* room);
};

// Where the view pans in a room of the scene: from, to (the wide-mode shift applied).
struct PosterPan {
  double from = 0, to = 0;
};
PosterPan posters_pan(const std::string& room, double ws);
