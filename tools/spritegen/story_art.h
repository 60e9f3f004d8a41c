#pragma once
// The narrated stories' pictures (see story_art.cpp).
#include <string>

// Draws frame f of a story picture into (x0, 0, w, h): kind "storypage" with
// story "history" or "souls", or kind "eclipse". False for other kinds.
bool story_art(const std::string& kind, const std::string& story, double x0, int w, int h, int f);
