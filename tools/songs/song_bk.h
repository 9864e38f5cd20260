// A song's background events: which movie clips play behind the lanes, in
// which order, direction and speed, following the song's form.
#pragma once

#include "tools/songs/song.h"

#include <vector>

// The background data of one song: a type-5 chunk (beats, four-byte event
// entries, then the song clips' names) and the end word. The song's clips
// are its base name with "ma", "mb" (and "mc", "md" for the large-clip
// songs), the common clips are clip numbers 20-29.
std::vector<u8> bk_compile(const SongHead& h);
