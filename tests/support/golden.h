#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/gfx/image.h"

namespace testing_support {

// Compares a picture with the stored one in tests/golden/<name>.png. Pixels
// may differ by `tolerance` per channel; on a mismatch the picture and a
// diff image (differing pixels in red) are written beside the build, and
// the message says where. With QM_UPDATE_GOLDEN=1 the stored picture is
// written instead (look at it before committing).
::testing::AssertionResult matches_golden(const eng::Image& picture, const std::string& name, int tolerance = 2);

}  // namespace testing_support
