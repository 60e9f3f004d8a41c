#pragma once
// What the game gives the runner: loading its data, the first room, the state dump.
#include "engine/runtime/runner.h"

eng::GameHooks game_hooks();
