#pragma once
// What Kofcy's scenes need of the enemies: the spiders that the taking holds
// on their threads and releases, and the boss battle of the arrival.
#include <vector>

#include "engine/runtime/engine.h"

// Every spider in the room.
std::vector<eng::Instance*> scene_spiders();
// Held on its thread at height y (the scene owns it).
void spider_hold(eng::Instance& spider, double y);
// Off its thread and free to move, facing left.
void spider_release(eng::Instance& spider);
// Off its thread and on the ground.
bool spider_landed(const eng::Instance& spider);
// Still held by a scene.
bool spider_held(const eng::Instance& spider);
