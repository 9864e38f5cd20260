// The resident song-banner pack (file 409), as the banner tool writes it
// and the song table's banner registration (data/minfo_banner.cpp) and the
// music select read it: a table of u32 item offsets, one per song row
// (dance number k = 1..67, 67 the random entry, at entry k - 1); each item
// begins with two u32 offsets, from the item, of its LZ-B pictures: the
// wheel's strip first, the information panel's large banner second.
// Every word is little-endian.
#pragma once

#include "platform/types.h"

constexpr int BANNER_PACK_SONGS = 67;
constexpr int BANNER_STRIP_W = 162, BANNER_STRIP_H = 48; // 32 rows on the wheel, 48 on the cursor row
constexpr int BANNER_LARGE_W = 256, BANNER_LARGE_H = 80;
constexpr u32 BANNER_ITEM_HEAD = 8; // the two picture offsets
enum { BANNER_PICTURE_STRIP = 0, BANNER_PICTURE_LARGE = 1 };
