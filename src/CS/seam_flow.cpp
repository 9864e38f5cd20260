// Stand-ins for the boot hooks of the modes that later work builds.
#include "src/CS/game_flow.h"

