/*
 * Runs the rune puzzles that open fences in the hills. A button press appends the button's value
 * to the controller's r and moves cur_r on; the controller's update judges the entry once it is as
 * long as the room's answer, then either opens the gate and sets its flag or wipes the entry. On
 * creation that global flag decides whether the gate is built and whether the buttons look
 * pressed.
 */
#include "story/runes.h"

#include "core/audio_functions.h"
#include "core/effects.h"
#include "core/global.h"
#include "engine/runtime/mathutil.h"
#include "engine/runtime/collision.h"
#include "overworld/mainchar.h"
#include "overworld/scenery.h"
#include "story/flags.h"
#include "story/scene.h"

QM_REGISTER_KIND(obj_runespuzzle);
QM_REGISTER_KIND(obj_runespuzzle_button);

namespace {
eng::Engine& E() { return eng::engine(); }

const std::vector<RuneGate>& gates() {
  static const std::vector<RuneGate> g = {
      {"room_hills8", fl::gate_hills8, 380, 120, 380, 200, {220, 260, 300}, {2, 0, 1, 2}},
      {"room_hills16", fl::gate_hills16, 860, 820, 860, 900, {200, 240, 280, 320}, {2, 1, 3, 0}},
      {"room_hills17", fl::gate_hills17, 720, 140, 720, 220, {540, 580, 620}, {0, 2, 1}},
  };
  return g;
}

constexpr int fence_sprite = 166;

// A gate: the wall stretched by 4 and the fence marker.
std::pair<eng::InstanceId, eng::InstanceId> build_gate(double wx, double wy, double fx, double fy, double facing) {
  // Scale 4 makes the 20 px block 80 px tall, so in room_hills8 the wall from y 120 ends at the
  // fence's y, 200.
  const eng::InstanceId wall = scene_wall(wx, wy, 4);
  obj_marker* f = scr_marker(fx, fy, fence_sprite);
  f->image_xscale = facing;
  f->grav = 0;
  f->depth = 100;
  return {wall, f->id};
}
}  // namespace

const RuneGate* rune_gate(const std::string& room) {
  for (const RuneGate& g : gates())
    if (g.room == room) return &g;
  return nullptr;
}

// In room_hills8 the button at x 300 has value 2, so the answer 2, 0, 1, 2 means pressing x 300,
// 220, 260 and 300.
double rune_value(const RuneGate& gate, double x) {
  for (size_t i = 0; i < gate.button_x.size(); ++i)
    if (eng::approx_eq(gate.button_x[i], x)) return static_cast<double>(i);
  return -1;
}

void obj_runespuzzle::on_create() {
  cur_r = 0;
  r.fill(0);
  won = 0;
  const RuneGate* g = rune_gate(E().room_name());
  if (!g || global.flag[static_cast<size_t>(g->flag)] != 0) return;
  std::tie(f_tile, fence) = build_gate(g->wall_x, g->wall_y, g->fence_x, g->fence_y, 1);
  // The second gate of hills16 (opened from hills19) stands only while the first is shut.
  if (g->flag == fl::gate_hills16 && global.flag[fl::gate_hills16_second] == 0) build_gate(0, 820, 20, 900, -1);
}

void obj_runespuzzle::on_update() {
  const RuneGate* g = rune_gate(E().room_name());
  if (!g) return;
  const size_t n = g->answer.size();
  // After a win cur_r stays at the full length, so no further press is recorded and won stays 1.
  if (cur_r == static_cast<double>(n)) {
    bool same = true;
    for (size_t i = 0; i < n; ++i) same = same && r[i] == g->answer[i];
    if (same) {
      won = 1;
    } else {
      won = 0;
      cur_r = 0;
      r.fill(0);
      E().with<obj_runespuzzle_button>([](obj_runespuzzle_button& b) { b.image_index = 0; });
    }
  }
  double& flag = global.flag[static_cast<size_t>(g->flag)];
  // The flag test lets the opening run once, though won is still 1 on later updates.
  if (won == 1 && flag == 0) {
    scene_remove(f_tile);
    scene_remove(fence);
    snd_play(14);
    E().create<obj_shaker>(0, 0);
    E().with<obj_shaker>([](obj_shaker& s) { s.shakespeed = 1; });
    flag = 1;
  }
  if (won == 1) E().with<obj_runespuzzle_button>([](obj_runespuzzle_button& b) { b.image_index = 1; });
}

obj_runespuzzle_button::obj_runespuzzle_button() {
  image_speed = 0;
  depth = 150;
}

void obj_runespuzzle_button::on_create() {
  sprite_index = E().sprites().find("spr_runespuzzle_button");
  image_speed = 0;
  image_index = 0;
  const std::string room = E().room_name();
  const RuneGate* g = rune_gate(room);
  // room_hills19 has no row in the gate table, so its flag is tested by itself.
  if ((g && global.flag[static_cast<size_t>(g->flag)] == 1) ||
      (room == "room_hills19" && global.flag[fl::gate_hills16_second] == 1))
    image_index = 1;
}

void obj_runespuzzle_button::on_user_event(int n) {
  if (n != 0) return;
  const std::string room = E().room_name();
  const RuneGate* g = rune_gate(room);
  auto* ctl = E().first<obj_runespuzzle>();
  // Has to be worked out before cur_r grows, as frame 2 marks the first entry in room_hills8. A
  // button already showing a pressed frame keeps it but still counts below, which room_hills8
  // needs because its answer starts and ends with the same value.
  if (image_index == 0) image_index = room == "room_hills8" && ctl && ctl->cur_r == 0 ? 2 : 1;
  if (g && ctl) {
    const double v = rune_value(*g, x);
    if (v >= 0 && ctl->cur_r < static_cast<double>(g->answer.size())) {
      ctl->r[static_cast<size_t>(ctl->cur_r)] = v;
      ctl->cur_r += 1;
    }
  }
  if (room == "room_hills19") global.flag[fl::gate_hills16_second] = 1;
  snd_play(41);
  if (auto* leader = E().first<obj_mainchar>()) leader->onebuffer = 2;
}
