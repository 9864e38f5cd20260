// Stand-ins for the dancer modules above the loader until they are built:
// the model's setup and drawing state, the placement on the stage and the
// camera. The loader calls them; they keep nothing.
#include "src/AM/q840/doll/doll_int.h"

void dancer_model_setup(int, int) {}
void ps2dancerAdjPos(int) {}
void ps2dancerCameraInit(float, float, float) {}
