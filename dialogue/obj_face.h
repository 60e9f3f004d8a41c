#pragma once
// A portrait beside the text: grows in, changes with the face id and the
// expression, and shrinks away when told to close (its timer 0).
#include "engine/runtime/engine.h"

class obj_face : public eng::Instance {
  QM_KIND(obj_face, eng::Instance)
 public:
  static constexpr int close_timer = 0;

  double face = -1;     // portrait sprite, -1 until first drawn
  double expression = 0;
  double scale = 0;
  double closing = 0;
  double facechange = 2;
  double lastfc = 0;    // face id of the last drawn frame
  double blink = 0, blink2 = 0;  // talk-scene blink timers

  obj_face() { depth = -510; }
  void on_create() override;
  void on_timer(int n) override;
  void on_update() override;
  void on_draw() override;
};

// Portrait sprite of a face id 1..6, -1 for none.
int face_sprite(double fc);
// Tells every portrait to close; the request arrives one frame later.
void close_all_faces();
