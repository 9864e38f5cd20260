// Stand-in for the 3D modules until they are built: nothing is drawn.
#include "render/render.h"

void gsInit3d() {}
