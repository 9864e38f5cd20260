// The front end's shared helpers the music select draws and reads with.
#pragma once

#include "src/CS/fe_parts/fe_parts.h"
