// Stand-in for the services of other subsystems that the save data and the
// song table call, until they are built: the hooks do nothing.
#include "data/minfo.h"
#include "data/savedata.h"
#include "render/render.h"
#include "src/AM/q840/doll/doll.h"

#include <cstddef> // size_t

void ps2dancerInitHide() {}

