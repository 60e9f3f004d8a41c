// The game's entry point.
#include "core/game_start.h"

int main(int argc, char** argv) { return eng::run_main(argc, argv, game_hooks()); }
