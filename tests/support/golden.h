#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/image.h"
#include "engine/runtime/engine.h"

namespace testing_support {

// Compares a picture with the stored one in tests/golden/<name>.png. Pixels
// may differ by `tolerance` per channel; on a mismatch the picture and a
// diff image (differing pixels in red) are written beside the build, and
// the message says where. With QM_UPDATE_GOLDEN=1 the stored picture is
// written instead (look at it before committing).
::testing::AssertionResult matches_golden(const eng::Image& picture, const std::string& name, int tolerance = 2);

// Pixels of the region x1..x2, y1..y2 (both ends included) whose red, green
// and blue each lie within `tolerance` of the colour.
int count_near(const eng::Image& picture, int x1, int y1, int x2, int y2, int r, int g, int b, int tolerance = 30);

// Gives the engine the game's own sprites and a software picture of 640 x 480,
// to draw a scene as a player sees it; false with the reason when the sprites
// do not load.
bool use_game_pictures(eng::Engine& engine, std::string& error);

}  // namespace testing_support
