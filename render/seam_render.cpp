// Stand-in for the primitive and 3D modules until they are built: nothing
// is drawn.
#include "render/render.h"

void prim_z_reset() {}
void gsInit3d() {}
