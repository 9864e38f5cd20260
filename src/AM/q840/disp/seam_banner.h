// The banner cache's resets the result screens call: stand-ins in
// seam_banner.cpp until the music select's banner cache is built.
#pragma once

// Restarts the banner loader's pointer (every frame of a result page).
int banner_load_reset();
// Empties the banner slots (a result screen's entry).
int banner_slots_reset();
